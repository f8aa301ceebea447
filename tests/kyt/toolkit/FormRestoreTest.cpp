/*
 * Checks that windows and grid columns come back as they were left, by way of the settings store.
 * The window tests write a placement or close a window, open another of the same name and compare;
 * the column tests do the same with widths. The section is built from the name of the window or
 * grid and an optional id, so two objects share their settings exactly when both agree. Values are
 * stored in twips, 15 to the pixel, and the tests convert wherever they touch Qt geometry.
 */
#include "kyt/toolkit/FormRestore.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "kyt/toolkit/FormSizeRestrictor.h"
#include "kyt/toolkit/HeaderViewColumns.h"
#include "kyt/toolkit/HeadersRestore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowState.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

// A window as a window of the program is designed: 6000 by 4500 twips at 1500, 1200.
const Twips::Rect kDesigned{1500, 1200, 6000, 4500};

// Holds the FormRestore of the window opened last. Opening another window replaces it, so a test
// that wants the placement written must close the first window before it opens the next.
class FormRestoreTest : public kyttest::KytWidgetTest {
protected:
    // A window of that name, designed, with a FormRestore bound as its load handler would.
    std::unique_ptr<QWidget> Open(const QString& name, const QString& id = QString(), bool position = true,
                                  bool size = true) {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        // The designed placement must be in force before Initialize, which applies the stored
        // values over it; whatever the store lacks stays as set here.
        window->move(Twips::ToPixels(kDesigned.left), Twips::ToPixels(kDesigned.top));
        Twips::SetWindowSize(*window, kDesigned.width, kDesigned.height);
        restore = std::make_unique<FormRestore>();
        // The id stands between the two flags in this call, unlike in the parameters of Open,
        // where it comes before both.
        restore->Initialize(window.get(), "Kyt", position, id, size);
        return window;
    }

    // The position comes from pos(), which for a top-level window is the corner of its frame, not
    // of its content.
    static Twips::Rect Placement(const QWidget& window) {
        return {Twips::FromPixels(window.pos().x()), Twips::FromPixels(window.pos().y()), Twips::WindowWidth(window),
                Twips::WindowHeight(window)};
    }

    // Top comes before left here, the reverse of Twips::Rect: the arguments 0, 900, 2400 mean a
    // normal window at left 2400, top 900. The states are 0 normal, 1 minimised and 2 maximised.
    static void StorePlacement(const QString& section, int state, int top, int left, int width, int height) {
        SaveSetting(section, "WindowState", QString::number(state));
        SaveSetting(section, "Top", QString::number(top));
        SaveSetting(section, "Left", QString::number(left));
        SaveSetting(section, "Width", QString::number(width));
        SaveSetting(section, "Height", QString::number(height));
    }

    // The whole screen in twips; the tests that compare frames use availableGeometry in pixels
    // instead, which leaves out the space kept for panels.
    static int32_t ScreenWidth() { return Twips::FromPixels(QGuiApplication::primaryScreen()->geometry().width()); }
    static int32_t ScreenHeight() { return Twips::FromPixels(QGuiApplication::primaryScreen()->geometry().height()); }

    std::unique_ptr<FormRestore> restore;
};

TEST_F(FormRestoreTest, AFirstStartShowsTheDesignedPlacementAndClosingWritesIt) {
    auto window = Open("frmAircraft");
    window->show();
    EXPECT_EQ(Placement(*window), kDesigned);
    // 2400 and 900 twips are 160 and 60 pixels. Multiples of 15 survive the way to pixels and back
    // unchanged, so the stored texts can be compared exactly.
    window->move(Twips::ToPixels(2400), Twips::ToPixels(900));
    Twips::SetWindowSize(*window, 7500, 5100);
    window->close();
    const QString section = "FormSizePositions\\frmAircraft";
    EXPECT_EQ(Setting(section, "WindowState"), "0");
    EXPECT_EQ(Setting(section, "Top"), "900");
    EXPECT_EQ(Setting(section, "Left"), "2400");
    EXPECT_EQ(Setting(section, "Width"), "7500");
    EXPECT_EQ(Setting(section, "Height"), "5100");

    auto again = Open("frmAircraft");
    // Checked without showing the window: Initialize has already applied the stored placement.
    EXPECT_EQ(Placement(*again), (Twips::Rect{2400, 900, 7500, 5100}));
}

TEST_F(FormRestoreTest, AMaximisedWindowKeepsItsLastNormalPlacement) {
    StorePlacement("FormSizePositions\\frmGraph", 0, 900, 2400, 7500, 5100);
    auto window = Open("frmGraph");
    window->show();
    window->setWindowState(Qt::WindowMaximized);
    window->close();
    // Closing a maximised window replaces the state alone; the 2400 stored before remains, not the
    // position of the maximised window.
    EXPECT_EQ(Setting("FormSizePositions\\frmGraph", "WindowState"), "2");
    EXPECT_EQ(Setting("FormSizePositions\\frmGraph", "Left"), "2400");

    // It opens maximised, and un-maximising gives its designed placement, not the stored one.
    auto again = Open("frmGraph");
    EXPECT_EQ(WindowState::Of(*again), WindowState::kytMaximized);
    again->show();
    again->showNormal();
    EXPECT_EQ(Placement(*again), kDesigned);
    // This close writes state 0 and the designed placement over the stored 2400, 900, which is why
    // the third window is expected at the designed place.
    again->close();
    // Closed in the normal state, the next opening applies the stored placement again.
    auto third = Open("frmGraph");
    EXPECT_EQ(WindowState::Of(*third), WindowState::kytNormal);
    EXPECT_EQ(Placement(*third), kDesigned);
}

TEST_F(FormRestoreTest, AMinimisedWindowOpensMinimised) {
    auto window = Open("frmPilotPastExperience", "Alice");
    window->show();
    window->setWindowState(Qt::WindowMinimized);
    window->close();
    EXPECT_EQ(Setting("FormSizePositions\\frmPilotPastExperience\\Alice", "WindowState"), "1");
    // The default "none" comes back because the key was never written: a window closed minimised,
    // with nothing stored before, leaves its state and no position.
    EXPECT_EQ(Setting("FormSizePositions\\frmPilotPastExperience\\Alice", "Top", "none"), "none");
    auto again = Open("frmPilotPastExperience", "Alice");
    EXPECT_EQ(WindowState::Of(*again), WindowState::kytMinimized);
}

TEST_F(FormRestoreTest, APlacementOffTheScreenOpensAtTheTopLeftCorner) {
    struct Case {
        const char* what;
        int32_t left;
        int32_t top;
        Twips::Rect expected;
    };
    const int32_t w = ScreenWidth();
    const int32_t h = ScreenHeight();
    // At w - 1005 there are 1005 twips of the window on the screen, and it is pulled in to w -
    // 6000. One pixel further, at w - 990, it counts as lost and goes to 0, 0. A negative value
    // drops out for its own coordinate only: with left -1500 and top 600, the designed left is
    // used together with the stored top.
    const std::vector<Case> cases{
        {"on the screen", 3000, 1500, {3000, 1500, 6000, 4500}},
        // Partly past the edge, it comes in whole.
        {"at the right limit", w - 1005, 1500, {w - 6000, 1500, 6000, 4500}},
        {"past the right limit", w - 990, 1500, {0, 0, 6000, 4500}},
        {"past the bottom limit", 3000, h - 990, {0, 0, 6000, 4500}},
        // A negative stored value is not applied: the designed one stays.
        {"negative left", -1500, 600, {kDesigned.left, 600, 6000, 4500}},
        {"negative top", 3000, -15, {3000, kDesigned.top, 6000, 4500}},
    };
    for (const Case& c : cases) {
        StorePlacement("FormSizePositions\\frmMain", 0, c.top, c.left, 6000, 4500);
        auto window = Open("frmMain");
        EXPECT_EQ(Placement(*window), c.expected) << c.what;
    }
}

// A placement saved on a larger screen, or of a window its content once widened, opens whole on this screen: 3000
// pixels wide at x = -500, or past the right edge.
TEST_F(FormRestoreTest, APlacementLargerThanTheScreenOrPartlyOffItOpensWholeOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The third case leaves 100 pixels, or 1500 twips, on the screen. That is more than the 1005
    // of the test above, so the window is shifted in and not sent to the corner.
    const struct {
        const char* what;
        int32_t left;
        int32_t width;
        bool position;
    } cases[] = {
        {"3000 pixels wide at -500", Twips::FromPixels(-500), Twips::FromPixels(3000), true},
        {"3000 pixels wide, size alone", Twips::FromPixels(-500), Twips::FromPixels(3000), false},
        {"past the right edge", Twips::FromPixels(screen.width() - 100), 6000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlacement("FormSizePositions\\frmPilotSum", 0, 600, c.left, c.width, Twips::FromPixels(2000));
        auto window = Open("frmPilotSum", QString(), c.position, true);
        // Shown first, because the frame around the content is known only once the window is on
        // the screen, and it is the frame that has to fit.
        window->show();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->frameGeometry().x() << " " << window->frameGeometry().width();
    }
}

// A window closed partly off the screen (its title bar above it, an edge past one side) stores the place where its
// frame comes whole onto the screen, as its next opening would bring it.
TEST_F(FormRestoreTest, AWindowClosedPartlyOffTheScreenStoresAPlaceOnIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        QPoint place;
    } cases[] = {
        {"above the top", {300, screen.top() - 20}},
        {"left of the left edge", {screen.left() - 50, 200}},
        {"past the right edge", {screen.right() - 100, 200}},
        {"past the bottom edge", {300, screen.bottom() - 100}},
    };
    // All cases use one section, so each window after the first opens where the one before it was
    // stored, and only then is moved to its own place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = Open("frmAircraft");
        window->show();
        // Taken while the window is still whole on the screen; the stored corner is later combined
        // with this size to see where the frame would lie.
        const QSize frame = window->frameGeometry().size();
        window->move(c.place);
        window->close();
        const QPoint stored(Twips::ToPixels(Setting("FormSizePositions\\frmAircraft", "Left").toInt()),
                            Twips::ToPixels(Setting("FormSizePositions\\frmAircraft", "Top").toInt()));
        EXPECT_TRUE(screen.contains(QRect(stored, frame))) << stored.x() << "," << stored.y();
    }
}

TEST_F(FormRestoreTest, AWindowThatKeepsOnlyItsSizeNeverMoves) {
    // 99000 twips are 6600 pixels. The position is switched off for this window, so the value is
    // neither applied nor pulled onto the screen, while the stored size is applied.
    StorePlacement("FormSizePositions\\frmCurrency\\Alice", 0, 99000, 99000, 7500, 5100);
    auto window = Open("frmCurrency", "Alice", false, true);
    EXPECT_EQ(Placement(*window), (Twips::Rect{kDesigned.left, kDesigned.top, 7500, 5100}));
    window->show();
    window->move(Twips::ToPixels(3000), 0);
    window->close();
    // Closing leaves the position keys alone as well: neither the 3000 the window was moved to nor
    // its designed left replaces the 99000.
    EXPECT_EQ(Setting("FormSizePositions\\frmCurrency\\Alice", "Left"), "99000");
}

TEST_F(FormRestoreTest, StoredTextsThatAreNoNumbersCountAsZero) {
    // A text that is present but unreadable differs from a missing key: it gives 0, which is
    // applied, whereas a missing key leaves the designed value.
    SaveSetting("FormSizePositions\\frmMain", "WindowState", "maximised");
    SaveSetting("FormSizePositions\\frmMain", "Left", "far left");
    SaveSetting("FormSizePositions\\frmMain", "Width", "wide");
    auto window = Open("frmMain");
    EXPECT_EQ(WindowState::Of(*window), WindowState::kytNormal);
    EXPECT_EQ(Twips::FromPixels(window->pos().x()), 0);
    // The stored "wide" became a width of 0 and replaced the designed 6000, with no minimum to
    // hold it up.
    EXPECT_EQ(window->frameGeometry().width(), 0);
}

TEST_F(FormRestoreTest, TheMainWindowKeepsOnePlacementPerCrewMember) {
    // The name comes back as the library keeps it and serves as the id below, so the section ends
    // in that name with its dot intact.
    const QString crew = MakeCrewMember("Crew.7");
    StorePlacement("FormSizePositions\\frmMain\\Crew.7", 0, 600, 750, 9000, 6000);
    auto window = Open("frmMain");
    window->show();
    EXPECT_EQ(Placement(*window), kDesigned);
    // Opening a crew member: what the window had goes under the id in force (none), then the crew member's.
    restore->Save();
    // Save has to come first. Restore changes the id in force, and a Save after it would write
    // under the crew member and leave the shared section without a placement.
    restore->Restore(crew);
    EXPECT_EQ(restore->Section(), "FormSizePositions\\frmMain\\Crew.7");
    EXPECT_EQ(Placement(*window), (Twips::Rect{750, 600, 9000, 6000}));
    EXPECT_EQ(Setting("FormSizePositions\\frmMain", "Left"), QString::number(kDesigned.left));
    window->move(Twips::ToPixels(1500), Twips::ToPixels(1500));
    window->close();
    // After the switch, closing writes to the crew member's section only; the shared section keeps
    // what Save put there.
    EXPECT_EQ(Setting("FormSizePositions\\frmMain\\Crew.7", "Left"), "1500");
    EXPECT_EQ(Setting("FormSizePositions\\frmMain", "Left"), QString::number(kDesigned.left));

    // The logbook's column widths of the same crew member lose the ".".
    QStandardItemModel model(0, 2);
    QTableView logbook;
    logbook.setObjectName("grdLogbook");
    logbook.setModel(&model);
    HeadersRestore headers;
    headers.Initialize(new HeaderViewColumns(logbook.horizontalHeader()), "Kyt", crew);
    // Section 1 in Qt is column 2 in the store, which counts from 1; 90 pixels are 1350 twips.
    logbook.horizontalHeader()->resizeSection(1, 90);
    EXPECT_EQ(Setting("HeaderWidths\\grdLogbook\\Crew7", "2"), "1350");
}

TEST_F(FormRestoreTest, ARestrictedWindowSpringsBackToItsMinimum) {
    auto window = Open("frmCurrencyChk", QString(), false, true);
    FormSizeRestrictor restrictor;
    // The minimum is the size the window has at this moment, so the restrictor is bound while the
    // designed 6000 by 4500 is in force.
    restrictor.Initialize(window.get());
    window->show();
    EXPECT_EQ(restrictor.MinimumWidth(), 6000);
    // Width and height are held separately: 3000 by 6000 becomes 6000 by 6000, and 9000 by 1500
    // below becomes 9000 by 4500. The side that is large enough is left as it was set.
    Twips::SetWindowSize(*window, 3000, 6000);
    EXPECT_EQ(Twips::WindowWidth(*window), 6000);
    EXPECT_EQ(Twips::WindowHeight(*window), 6000);
    Twips::SetWindowSize(*window, 9000, 1500);
    EXPECT_EQ(Twips::WindowWidth(*window), 9000);
    EXPECT_EQ(Twips::WindowHeight(*window), 4500);
    // Minimising and maximising are not hindered.
    window->showMaximized();
    EXPECT_EQ(WindowState::Of(*window), WindowState::kytMaximized);
}

// Column widths, against a Qt table view standing in for the grid.
class HeadersRestoreTest : public kyttest::KytWidgetTest {
protected:
    // Gives each of the four columns 100 pixels, or 1500 twips, the value that shows further down
    // whether a column was left alone. The model is declared before the view and so outlives it.
    HeadersRestoreTest() : model(0, 4) {
        view.setObjectName("grdLogbook");
        view.setModel(&model);
        for (int column = 0; column < 4; ++column) view.horizontalHeader()->resizeSection(column, 100);
        columns = new HeaderViewColumns(view.horizontalHeader());
    }

    QStandardItemModel model;
    QTableView view;
    HeaderViewColumns* columns;
};

TEST_F(HeadersRestoreTest, WidthsAreWrittenAsTheyChangeAndPutBack) {
    // Three kinds of stored width: 750 is applied, 0 is applied too and gives the column no width,
    // and -1 means no width is stored. Column 4 has no key at all and behaves like the -1.
    SaveSetting("HeaderWidths\\grdLogbook\\Crew7", "1", "750");
    SaveSetting("HeaderWidths\\grdLogbook\\Crew7", "2", "0");
    SaveSetting("HeaderWidths\\grdLogbook\\Crew7", "3", "-1");
    HeadersRestore headers;
    // The id loses its "." and its surrounding spaces: Crew.7 keeps its widths under Crew7.
    headers.Initialize(columns, "Kyt", " Crew.7 ");
    EXPECT_EQ(headers.Section(), "HeaderWidths\\grdLogbook\\Crew7");
    EXPECT_EQ(columns->ColumnWidth(1), 750);
    EXPECT_EQ(columns->ColumnWidth(2), 0);
    EXPECT_EQ(columns->ColumnWidth(3), 1500);  // -1 leaves the grid's own width
    EXPECT_EQ(columns->ColumnWidth(4), 1500);
    // Putting the widths back wrote nothing.
    EXPECT_EQ(Setting("HeaderWidths\\grdLogbook\\Crew7", "4", "none"), "none");

    // A change made after Initialize is written at once, with no closing or saving: 80 pixels go
    // into key 4 as 1200 twips.
    view.horizontalHeader()->resizeSection(3, 80);
    EXPECT_EQ(Setting("HeaderWidths\\grdLogbook\\Crew7", "4"), "1200");

    // Rebuilt columns get the stored widths again.
    view.horizontalHeader()->resizeSection(0, 100);
    // Reads the store again and not the widths Initialize found, so column 1 is expected at 1500
    // and not at its first 750.
    headers.Restore();
    EXPECT_EQ(columns->ColumnWidth(1), 1500);  // the change by the user was written: 100 px
    EXPECT_EQ(columns->ColumnWidth(4), 1200);
}

TEST_F(HeadersRestoreTest, GridsWithoutAnIdShareOneSection) {
    view.setObjectName("grdNotifications");
    // The grid's name is passed explicitly here. The second table further down has no object name,
    // and this argument is what brings both to the same section.
    HeaderViewColumns named(view.horizontalHeader(), "grdNotifications");
    HeadersRestore first;
    // With an empty id the section ends at the grid's name, so nothing tells the two grids apart.
    first.Initialize(&named, "Kyt", "");
    view.horizontalHeader()->resizeSection(1, 60);
    EXPECT_EQ(Setting("HeaderWidths\\grdNotifications", "2"), "900");

    QStandardItemModel otherModel(0, 3);
    QTableView other;
    other.setModel(&otherModel);
    HeaderViewColumns otherColumns(other.horizontalHeader(), "grdNotifications");
    HeadersRestore second;
    second.Initialize(&otherColumns, "Kyt", "");
    // The second grid takes up the 900 twips (60 pixels) that the first one wrote, although its
    // model has three columns and not four: widths are matched by column number.
    EXPECT_EQ(otherColumns.ColumnWidth(2), 900);
}

}  // namespace
