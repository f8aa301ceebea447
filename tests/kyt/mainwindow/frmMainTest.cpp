/*
 * Drives the program's real main window and checks what a user would meet: placement and layout,
 * menus and keys, a day's entries stored and shown again, refusals and view-only opening. Tests
 * load the window through the base fixture, mostly open a crew member through the controller, then
 * act on menus and panes and compare widgets, stored records or settings. The window, the database
 * and the scripted prompts are shared fixture state. A dialog or message holds up the call that
 * raises it, so its answer is queued before that call. Settings, files and permissions are
 * likewise prepared before the load or opening that reads them.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include "kyt/app/MKyt.h"
#include "kyt/dialogs/frmSecurity.h"
#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/FlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/FlightTimesPane.h"
#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kyt/panes/InstrumentChecksPane.h"
#include "kyt/panes/InstrumentPane.h"
#include "kyt/panes/NightFlightPane.h"
#include "kyt/panes/RemarksPane.h"
#include "kyt/panes/SectorsPane.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kyt/toolkit/FittingComboBox.h"
#include "kyt/toolkit/FittingLabel.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// The main window as the program makes it, with the panes it has today.
class frmMainTest : public kyttest::MainWindowTest {
protected:
    void Load() { LoadWindow(); }
    // Leaves the window on 10 March 2024: the last entry date is saved first, and opening takes
    // the working date from it. A failing ASSERT here returns from this helper alone, not from the
    // test that called it.
    void OpenAnn() {
        MakeCrewMember(QStringLiteral("Ann"));
        auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
        settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
        settings->Save();
        const bool skip = true;
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), skip, false));
    }
    // The window's panes as the program makes them.
    struct Panes {
        DutyTimesPane* duty = nullptr;
        FlightTimesPane* flight = nullptr;
        SectorsPane* sectors = nullptr;
        FlightTakeoffsAndLandingsPane* takeoffs = nullptr;
        InstrumentPane* instrument = nullptr;
        NightFlightPane* night = nullptr;
        InstrumentChecksPane* checks = nullptr;
        RemarksPane* remarks = nullptr;
    };
    // The window holds its panes by interface, so the casts reach the concrete boxes a test types
    // into; a pane of another kind gives null and fails the check. The pointers belong to the
    // window: after it is replaced they must be fetched again.
    Panes RealPanes() const {
        Panes panes{dynamic_cast<DutyTimesPane*>(window->DutyTimesPane),
                    dynamic_cast<FlightTimesPane*>(window->FlightTimesPane),
                    dynamic_cast<SectorsPane*>(window->SectorsPane),
                    dynamic_cast<FlightTakeoffsAndLandingsPane*>(window->FlightTakeoffsAndLandingsPane),
                    dynamic_cast<InstrumentPane*>(window->InstrumentPane),
                    dynamic_cast<NightFlightPane*>(window->NightFlightPane),
                    dynamic_cast<InstrumentChecksPane*>(window->InstrumentChecksPane),
                    dynamic_cast<RemarksPane*>(window->RemarksPane)};
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The test
        // therefore goes on after a failure here, with a null among the panes.
        EXPECT_TRUE(panes.duty && panes.flight && panes.sectors && panes.takeoffs && panes.instrument && panes.night &&
                    panes.checks && panes.remarks);
        return panes;
    }
    // Selecting the whole content first makes the inserted text replace what the box shows instead
    // of joining it.
    static void Type(MaskedBox& box, const QString& text) {
        box.selectAll();
        box.insert(text);
    }
    static Twips::Rect Place(const DayPane* pane) { return Twips::Geometry(*pane); }
    // The layout works in twips and the widget rounds to whole pixels: half a pixel either way.
    static void ExpectPlace(const DayPane* pane, const Twips::Rect& twips) {
        const Twips::Rect place = Place(pane);
        const auto near = [](int32_t a, int32_t b) { return std::abs(a - b) <= Twips::kPerPixel / 2; };
        // Only the position gets the rounding allowance. Width and height must match to the twip.
        EXPECT_TRUE(near(place.left, twips.left) && near(place.top, twips.top) && place.width == twips.width &&
                    place.height == twips.height)
            << pane->objectName().toStdString() << " at " << place.left << "," << place.top << " " << place.width << "x"
            << place.height;
    }
};

TEST_F(frmMainTest, LoadingEnlargesASmallRememberedPlacementUpToTheScreen) {
    struct Case {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    // The enlargement stops at the screen's edge (the test screen is smaller than the loading size), less the frame
    // the window manager gave the program's windows where one was shown before; a remembered placement larger than
    // the screen (saved on a larger one) is brought down to it, menus and edges in reach.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Both cases need a screen smaller than the sizes the window aims at. On a larger one nothing
    // would be cut at the edge, and the comparisons with the room on the screen would no longer
    // hold.
    ASSERT_LT(Twips::FromPixels(screen.height()), 12200);
    ASSERT_LT(Twips::FromPixels(screen.width()), 30000);
    // A mark that no real size can equal. It stands for "as much as the screen allows", which is
    // known only once the window is loaded.
    constexpr int32_t kRoom = -1;
    // The first case is widened from 9000 to 11800 while its height stops at the screen; the
    // second, 30000 by 13050, is cut down both ways. Each case is a copy, so its marks can be
    // overwritten below.
    for (Case c : {Case{9000, 8000, 11800, kRoom}, Case{30000, 13050, kRoom, kRoom}}) {
        // The placement is read while the window loads, so both settings must be stored before
        // Load.
        SaveSetting("FormSizePositions\\frmMain", "Width", QString::number(c.width));
        SaveSetting("FormSizePositions\\frmMain", "Height", QString::number(c.height));
        Load();
        const QSize room = WindowLook::RoomOnScreen(*window);
        EXPECT_GE(screen.height() - room.height(), 0);
        // Whatever is held back for a frame has to stay under 50 pixels, or a far too small room
        // would pass as the expected height.
        EXPECT_LT(screen.height() - room.height(), 50);
        if (c.expectedWidth == kRoom) c.expectedWidth = Twips::FromPixels(room.width());
        if (c.expectedHeight == kRoom) c.expectedHeight = Twips::FromPixels(room.height());
        // At least the size asked for, to the pixel above it.
        EXPECT_GE(Twips::WindowWidth(*window), c.expectedWidth);
        // A size in twips need not be a whole number of pixels. The window may be larger than
        // asked by less than one pixel, and never smaller.
        EXPECT_LT(Twips::WindowWidth(*window), c.expectedWidth + Twips::kPerPixel);
        EXPECT_GE(Twips::WindowHeight(*window), c.expectedHeight);
        EXPECT_LT(Twips::WindowHeight(*window), c.expectedHeight + Twips::kPerPixel);
        // Centred, its top left corner on the screen.
        EXPECT_GE(window->x(), 0);
        EXPECT_GE(window->y(), 0);
    }
}

TEST_F(frmMainTest, TheWorkDatePickerShowsEveryDateWhole) {
    Load();
    window->show();
    // The picker's field, a line edit, keeps two pixels clear on each side of its text and one for the cursor.
    const auto* field = window->dtpWorkingDate->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const QFontMetrics metrics(field->font());
    // Texts differ in width from date to date, so each of the 365 days is measured; the loop ends
    // when adding a day reaches 2027.
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        const QString text = window->dtpWorkingDate->locale().toString(day, window->dtpWorkingDate->displayFormat());
        // The 5 pixels are two on each side and one for the cursor. ASSERT stops at the first date
        // that does not fit, instead of reporting one failure after another.
        ASSERT_LE(metrics.horizontalAdvance(text), field->contentsRect().width() - 5) << text.toStdString();
    }
}

TEST_F(frmMainTest, ThePanesLieInTheirRowsAndColumns) {
    Load();
    // Places are relative to the parent, so the figures below mean something only if each pane is
    // a direct child of this tab.
    const auto* day = window->tabDayHours;
    for (const DayPane* pane : std::initializer_list<const DayPane*>{
             window->EarliestSignOnPane, window->DutyTimesPane, window->FlightTimesPane, window->SectorsPane,
             window->FlightTakeoffsAndLandingsPane, window->InstrumentPane, window->NightFlightPane,
             window->InstrumentChecksPane, window->RemarksPane})
        EXPECT_EQ(pane->parentWidget(), day) << pane->objectName().toStdString();
    EXPECT_EQ(window->EarliestSignOnPane->objectName(), "earliestSignOnPane");
    EXPECT_EQ(window->RemarksPane->objectName(), "remarksPane");
    ExpectPlace(window->EarliestSignOnPane, {120, 120, 11340, 1245});
    // Each row starts 50 twips below the one above it: 120 + 1245 + 50 = 1415 for the duty times.
    const int32_t duty = 120 + 1245 + 50;
    ExpectPlace(window->DutyTimesPane, {120, duty, 11340, 3030});
    // 1415 + 3030 + 50 = 4495.
    const int32_t flight = duty + 3030 + 50;
    ExpectPlace(window->FlightTimesPane, {120, flight, 8910, 1440});
    // Panes side by side stand 120 twips apart: 120 + 8910 + 120 = 9150 for the left edge of the
    // sectors.
    ExpectPlace(window->SectorsPane, {120 + 8910 + 120, flight, 2340, 1425});
    // The taller pane of a row decides where the next one starts, here the flight times with 1440
    // against 1425 for the sectors: 4495 + 1440 + 50 = 5985.
    const int32_t takeoffs = flight + 1440 + 50;
    ExpectPlace(window->FlightTakeoffsAndLandingsPane, {120, takeoffs, 6030, 1590});
    ExpectPlace(window->InstrumentPane, {120 + 6030 + 120, takeoffs, 5220, 1620});
    // In this row the instrument pane is the taller, 1620 against 1590: 5985 + 1620 + 50 = 7655.
    const int32_t night = takeoffs + 1620 + 50;
    ExpectPlace(window->NightFlightPane, {120, night, 11340, 1320});
    ExpectPlace(window->InstrumentChecksPane, {120, night + 1320 + 50, 11340, 1125});
    // The checks start at 7655 + 1320 + 50 = 9025, so the remarks start at 9025 + 1125 + 50 =
    // 10200.
    ExpectPlace(window->RemarksPane, {120, night + 1320 + 50 + 1125 + 50, 11355, 450});
    // The scrolled area holds every pane.
    EXPECT_GE(Twips::Geometry(*window->tabDayHours).height, Place(window->RemarksPane).top + 450 + 120 - 7);
    // The 7 twips taken off, here and in the height, leave room for rounding to whole pixels: 120
    // + 11355 - 7 = 11468.
    EXPECT_GE(Twips::Geometry(*window->tabDayHours).width, 120 + 11355 - 7);
}

TEST_F(frmMainTest, OpeningACrewMemberFillsThePanelsAndPicker) {
    Load();
    OpenAnn();
    EXPECT_EQ(window->Pilot()->Name(), "Ann");
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 10));
    // The program's today is 15 March 2024 in these tests, whatever the real date. The expected
    // text is built with the default locale's short format, so the test is not tied to one
    // country's dates.
    EXPECT_EQ(window->pnlDateToday->text(), "Today: " + QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat));
    EXPECT_EQ(window->pnlLastEntry->text(),
              "Last Entry: " + QLocale().toString(QDate(2024, 3, 10), QLocale::ShortFormat));
    EXPECT_TRUE(window->pnlPilotName->text().endsWith(":  Ann"));
    // The administrator has no password, so no crew member is kept out of their setup.
    EXPECT_TRUE(window->mnuSetup->isEnabled());
    EXPECT_EQ(window->mnuSetup->text(), "&Setup");
    // The expectation is worked out from the administrator's password: while an empty one matches,
    // the archive menu has to be hidden.
    EXPECT_EQ(window->mnuArchive->isVisible(), !Database().Administrator()->PasswordMatches(QString()));
}

TEST_F(frmMainTest, OpeningACrewMemberWithAPasswordChangesNoFile) {
    Load();
    MakeCrewMember(QStringLiteral("Ann"));
    const auto ann = Database().Pilots()->Item(QStringLiteral("Ann"));
    auto settings = ann->Settings();
    settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
    settings->Save();
    ann->SetPassword(QStringLiteral("secret"));
    // Start-up saves the installation-wide options (the backup folder) before any crew member is opened.
    Database().Options()->Save();
    // The crew member's own files, by name.
    const auto crewFiles = [this] {
        auto files = kyttest::FolderBytes(DataFolder());
        // Files of the whole installation may change while a crew member opens, so only names
        // beginning with "Ann." are compared.
        std::erase_if(files, [](const auto& file) { return !file.first.startsWith(QStringLiteral("Ann.")); });
        return files;
    };
    // Taken after the settings, the password and the options are saved. A snapshot before any of
    // these would blame the opening for the test's own writes.
    const auto before = crewFiles();
    // With no files to compare, the checks at the end would pass without proving anything.
    ASSERT_GE(before.size(), 2u);

    // Queued before OpenPilot, which does not return until the password prompt is closed. The cast
    // is unchecked, so the dialog raised has to be frmSecurity.
    prompts->AnswerModal([](QDialog& dialog) {
        auto& prompt = static_cast<frmSecurity&>(dialog);
        prompt.txt(1)->setText(QStringLiteral("secret"));
        prompt.cmdOK->click();
    });
    // Unlike in OpenAnn, the password step is not skipped: this is the way a user opens a
    // protected crew member.
    const bool skip = false;
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), skip, false));
    EXPECT_EQ(window->Pilot()->Name(), "Ann");

    const auto after = crewFiles();
    QStringList changed;
    for (const auto& [name, bytes] : after) {
        // A file counts as changed if it is new or its bytes differ. Collecting the names makes a
        // failure tell which files were touched.
        if (!before.count(name) || before.at(name) != bytes) changed << name;
    }
    EXPECT_EQ(changed, QStringList());
    // The loop walks only the files present afterwards, so a deleted file would escape it;
    // comparing the counts catches that.
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(frmMainTest, ActivationBringsTheDayHoursTabToTheFront) {
    Load();
    OpenAnn();
    // The other tab is brought up and a button hidden first, so that the activation has something
    // to put right. On a fresh window these checks could pass without it.
    window->ShowTab(1);
    window->ToolbarButton("Graph")->setVisible(false);
    // Called directly, so the result does not depend on the window system really giving the window
    // the focus.
    window->Form_Activate();
    EXPECT_EQ(window->tabMain->currentIndex(), 0);
    EXPECT_EQ(window->windowTitle(), ProgramInfo::ProgramTitle());
    EXPECT_TRUE(window->ToolbarButton("Graph")->isVisible());
    EXPECT_EQ(window->ToolbarButton("AircraftCheck")->toolTip(), "Summary of Experience");
    EXPECT_EQ(window->ToolbarButton("PilotList")->toolTip(), "Pilot Summary");
    const QStringList reports{"Kyt", "Logbook", "Summary of Experience", "Summary of Experience (Date Range)",
                              "Currency Checks"};
    QStringList dropDown;
    for (QAction* item : window->PrintDropDown()->actions()) dropDown << item->text();
    EXPECT_EQ(dropDown, reports);
    EXPECT_EQ(window->PrintButton()->popupMode(), QToolButton::MenuButtonPopup);
    // The menu array counts from 1, so an upper bound of 5 means the same five reports as in the
    // drop-down list.
    EXPECT_EQ(window->mnuReport->UBound(), 5);
    EXPECT_EQ(window->mnuReport->Item(5)->text(), "Currency Checks");
}

TEST_F(frmMainTest, TheReportMenusOfferTheBuiltReportsAndPilotCurrencyOpensTheChecksWindow) {
    Load();
    OpenAnn();
    window->Form_Activate();
    const QList<QAction*> dropDown = window->PrintDropDown()->actions();
    for (int item = 1; item <= 5; ++item) {
        EXPECT_TRUE(window->mnuReport->Item(item)->isEnabled()) << item;
        // The drop-down's action list counts from 0 and the report menu from 1: menu item 5 is
        // dropDown[4].
        EXPECT_TRUE(dropDown[item - 1]->isEnabled()) << item;
    }
    prompts->SetPrinterNames({"Office"});
    // Used for both ways to the currency report, to show that they lead to the same date window
    // with the same starting date. Rejecting it ends the command without a report.
    const auto datesAsked = [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmPrint");
        EXPECT_EQ(dialog.windowTitle(), "Currency Checks");
        EXPECT_EQ(dialog.findChild<QDateEdit*>("dtpBeginningDate")->date(), QDate(2024, 3, 10));
        dialog.reject();
    };
    prompts->AnswerModal(datesAsked);
    window->mnuReport->Item(5)->trigger();
    // Each answer serves one window, so it is queued again before the next command.
    prompts->AnswerModal(datesAsked);
    dropDown[4]->trigger();
    // The menu entry and the toolbar button must both open the checks window itself, not the print
    // window that the report of a similar name asks for.
    for (QAction* command : {window->mnuPilotCurrency, window->ToolbarButton("PilotCurrency")}) {
        prompts->AnswerModal([](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "frmCurrency");
            EXPECT_TRUE(dialog.windowTitle().startsWith("Pilot/Crew Currency"));
            dialog.reject();
        });
        command->trigger();
    }
    // Two report commands and two checks commands give 2 + 2 = 4 windows. A command that opened
    // nothing would leave its answer unused, and only this count would show it.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 4u);
}

TEST_F(frmMainTest, ComingBackFromAModalWindowIsNoActivation) {
    Load();
    OpenAnn();
    window->show();
    // The window must be active before it is covered; otherwise the first return to it would be an
    // ordinary first activation.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Puts another window in front of tab 1, comes back and returns the tab then shown. Tab 1
    // means that the return was not treated as an activation, tab 0 that it was, since activation
    // brings the day hours forward.
    const auto cover = [this](bool modal) {
        window->ShowTab(1);
        QDialog other;
        other.setModal(modal);
        // show() rather than exec(): exec() would block here, and it would also make the dialog
        // modal whatever the case asks for.
        other.show();
        QApplication::setActiveWindow(&other);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window->tabMain->currentIndex();
    };
    // Closing a modal window must leave the user on the tab they were working on, while coming
    // back from an independent window starts again at the day hours.
    EXPECT_EQ(cover(true), 1);
    EXPECT_EQ(cover(false), 0);
}

TEST_F(frmMainTest, EnterAndKeypadEnterMoveToTheNextFieldExceptInALogbookCell) {
    Load();
    OpenAnn();
    // New widgets join the end of Qt's focus chain, so second directly follows first, whatever
    // fields the panes have. The tab owns both and deletes them.
    auto* first = new QLineEdit(window->tabDayHours);
    auto* second = new QLineEdit(window->tabDayHours);
    for (int column = 1; column <= 3; ++column) window->grdLogbook->AddHeader(QString::number(column), 40);
    window->grdLogbook->AddRow();
    // The cell needs a text editor of its own before StartEdit can open one there; the header
    // columns and the row are added first so that the cell exists.
    window->grdLogbook->setCellEditor(1, 3, platform::GridEditorKind::Text);
    window->show();
    QApplication::setActiveWindow(window.get());
    // The two Enter keys have different key codes in Qt, so both are tried. With Ctrl held, Enter
    // must not move the focus.
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        // The number pad's Enter, as a user typing times there presses it.
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        // The previous round ended on the logbook tab, and a field on a hidden tab cannot take the
        // focus.
        window->ShowTab(0);
        first->setFocus();
        QTest::keyClick(first, c.key, c.modifiers);
        EXPECT_EQ(second->hasFocus(), c.moves) << c.what;

        window->ShowTab(1);
        ASSERT_TRUE(window->grdLogbook->StartEdit(1, 3));
        // Starting the edit gives the focus to the cell's editor, which is how the test gets hold
        // of it.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, c.key, c.modifiers);
        // Holds for all three keys: in a logbook cell, Enter must not carry the user off to a
        // field of the day hours.
        EXPECT_FALSE(second->hasFocus()) << c.what;
        // Ends the edit so that the next key starts with a freshly opened cell.
        window->grdLogbook->CancelEdit();
    }
}

TEST_F(frmMainTest, PreviousAndNextMoveOneDay) {
    Load();
    OpenAnn();
    // Starts from 10 March: one day on gives the 11th, two days back the 9th.
    window->ToolbarButton("Right")->trigger();
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 11));
    window->mnuPreviousRecord->trigger();
    window->mnuPreviousRecord->trigger();
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 9));
    window->mnuTodaysEntry->trigger();
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 15));
    // Moving about stores no new entry, so the last entry is still 10 March.
    window->mnuLastEntry->trigger();
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 10));
}

// What a user does: types a day into the panes, saves, and finds it again in a new window and in the library.
// The logbook's hours reach the panes as the logbook tab writes them.
TEST_F(frmMainTest, ADayTypedIntoThePanesIsStoredAndShownAgain) {
    Load();
    OpenAnn();
    auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
    settings->InstrumentApproach(2)->setName(QStringLiteral("VOR"));
    settings->InstrumentApproach(2)->setEnabled(true);
    settings->Save();
    // The panes were filled when Ann was opened, before the approach got its name. They take up
    // the changed settings only when the window is updated for the pilot again.
    Controller().UpdateMainWindowForPilot(window->Pilot());
    Panes panes = RealPanes();
    Type(*panes.duty->mskDutyOn[0], QStringLiteral("0730"));
    Type(*panes.duty->mskDutyOff[0], QStringLiteral("1615"));
    // This has to come before the sectors are typed: the flight time makes the pane propose 2
    // sectors, and the 3 typed afterwards shows that the user's own figure is the one stored.
    window->FlightTimesPane->setFlightTime(3.5f);
    EXPECT_EQ(panes.sectors->mskSectorsDay->text(), "02");  // proposed for the flight time
    Type(*panes.sectors->mskSectorsDay, QStringLiteral("3"));
    Type(*panes.takeoffs->mskTakeoffs, QStringLiteral("3"));
    Type(*panes.takeoffs->mskLandings, QStringLiteral("2"));
    window->NightFlightPane->setNightFlight(1.5f);
    Type(*panes.night->mskNightTakeoffs, QStringLiteral("1"));
    Type(*panes.night->mskNightLandings, QStringLiteral("1"));
    window->InstrumentPane->DisplayExplicitly(1.0f, 0.5f);
    panes.instrument->chkIFCheck->click();
    // The pane's boxes count from 0 and the record's approaches from 1, so box 1 is approach 2,
    // the one named VOR above. The duty times shift in the same way: box 0 is Duty(1).
    panes.checks->chkInstrumentApproach[1]->click();
    panes.remarks->txtRemarks->setText(QStringLiteral(" Line check "));
    window->mnuSave->trigger();

    const double day = kytdb::OleDate::FromDate(QDate(2024, 3, 10));
    // Read through the library rather than the window, so what is checked is the stored day and
    // not what the panes still hold.
    const auto stored = Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(day);
    const auto hours = stored->Hours();
    EXPECT_EQ(hours->Duty(1)->TimeOn(), 730);
    EXPECT_EQ(hours->Duty(1)->TimeOff(), 1615);
    EXPECT_FLOAT_EQ(hours->FlightTime(), 3.5f);
    EXPECT_EQ(hours->Sectors(), 3);
    EXPECT_EQ(hours->FlightTakeoffs(), 3);
    EXPECT_EQ(hours->FlightLandings(), 2);
    EXPECT_FLOAT_EQ(hours->NightFlightTime(), 1.5f);
    EXPECT_EQ(hours->NightTakeOffs, 1);
    EXPECT_EQ(hours->NightLandings, 1);
    EXPECT_FLOAT_EQ(hours->InstrumentFlightTime(), 1.0f);
    EXPECT_FLOAT_EQ(hours->InstrumentGround(), 0.5f);
    EXPECT_TRUE(hours->InstrumentFlightCheck);
    // All six are checked, so a tick stored one place off fails as surely as a missing one.
    for (int16_t i = 1; i <= 6; ++i) EXPECT_EQ(hours->InstrumentApproach(i), i == 2) << i;
    // The blanks typed around the remark are dropped on the way to the record.
    EXPECT_EQ(stored->Remarks(), "Line check");

    // The old window goes first, so what is shown next can come only from storage. The pane
    // pointers held until now are invalid from here on.
    window.reset();
    Load();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
    panes = RealPanes();
    EXPECT_EQ(panes.duty->mskDutyOn[0]->text(), "0730");
    EXPECT_EQ(panes.duty->mskDutyOff[0]->text(), "1615");
    EXPECT_EQ(panes.flight->mskFlight->text(), "03.5");
    EXPECT_EQ(panes.sectors->mskSectorsDay->text(), "03");
    EXPECT_EQ(panes.takeoffs->mskTakeoffs->text(), "03");
    EXPECT_EQ(panes.takeoffs->mskLandings->text(), "02");
    EXPECT_EQ(panes.night->mskNightFlight->text(), "01.5");
    EXPECT_EQ(panes.night->mskNightTakeoffs->text(), "01");
    EXPECT_EQ(panes.night->mskNightLandings->text(), "01");
    EXPECT_EQ(panes.instrument->mskFlightOrSim->text(), "01.0");
    EXPECT_EQ(panes.instrument->mskInstrumentGround->text(), "00.5");
    EXPECT_TRUE(panes.instrument->chkIFCheck->isChecked());
    EXPECT_TRUE(panes.checks->chkInstrumentApproach[1]->isChecked());
    EXPECT_EQ(panes.checks->chkInstrumentApproach[1]->text(), "VOR");
    EXPECT_EQ(panes.remarks->txtRemarks->text(), "Line check");
    // Filling the panes from a stored day must not count as editing, or merely looking at a day
    // would mark it as changed.
    for (const DayPane* pane : std::initializer_list<const DayPane*>{
             window->DutyTimesPane, window->FlightTimesPane, window->SectorsPane, window->FlightTakeoffsAndLandingsPane,
             window->InstrumentPane, window->NightFlightPane, window->InstrumentChecksPane, window->RemarksPane})
        EXPECT_FALSE(pane->Edited()) << pane->objectName().toStdString();
}

// The day record holds at most 24 take-offs; the day check refuses more before anything is written.
TEST_F(frmMainTest, TooManyTakeoffsAreRefusedAndTheDayStaysAsItWas) {
    Load();
    OpenAnn();
    window->show();
    // The refusal is expected to put the cursor in the faulty box, and Qt reports a focus widget
    // only while one of the program's windows is active.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Panes panes = RealPanes();
    // These duty and flight times are entered so that the test can show that the good entries of a
    // refused day are not stored either.
    Type(*panes.duty->mskDutyOn[0], QStringLiteral("0800"));
    Type(*panes.duty->mskDutyOff[0], QStringLiteral("1200"));
    window->FlightTimesPane->setFlightTime(2.0f);
    Type(*panes.takeoffs->mskTakeoffs, QStringLiteral("30"));
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(window->CommitAndSaveDay());
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().text, "The takeoffs can not exceed 24.");
    EXPECT_EQ(prompts->Records().back().title, "Invalid Entry");
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
    // The user is taken straight to the box that has to be corrected.
    EXPECT_EQ(QApplication::focusWidget(), panes.takeoffs->mskTakeoffs);

    const double day = kytdb::OleDate::FromDate(QDate(2024, 3, 10));
    const auto stored = Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(day)->Hours();
    // A modification time of 0 shows that the day was never written; the zeros below show the same
    // for its single figures.
    EXPECT_EQ(stored->ModifiedDateTimeUTC(), 0.0);
    EXPECT_EQ(stored->Duty(1)->TimeOn(), 0);
    EXPECT_EQ(stored->FlightTime(), 0.0f);
    EXPECT_EQ(stored->FlightTakeoffs(), 0);
    // The entries stay for the user to mend.
    EXPECT_EQ(panes.takeoffs->mskTakeoffs->text(), "30");
    EXPECT_TRUE(window->FlightTakeoffsAndLandingsPane->Edited());
}

// What a user sees at the window's default size and at its smallest: every pane can be scrolled into the part of
// the "Day Hours" tab that lies on the window, and the status panels show their whole texts.
TEST_F(frmMainTest, EveryPaneCanBeReachedAndThePanelsShowTheirWholeTexts) {
    const auto show = [this] {
        window->show();
        window->Form_Activate();
        // Positions and visibility count only once the window is really on the screen. This ASSERT
        // ends the lambda alone, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    };
    Load();
    show();
    const QSize defaultSize = window->size();
    // Brings every widget into the window's own coordinates, so that panes inside the scrolled
    // area can be compared with the viewport around them.
    const auto onWindow = [this](const QWidget& widget) {
        return QRect(widget.mapTo(window.get(), QPoint(0, 0)), widget.size());
    };
    const auto expectAllReachable = [&](const char* layout) {
        // The second size is asked for smaller than the window can go, so it stops at its
        // smallest. The messages therefore give the size it really took.
        for (const QSize asked : {defaultSize, QSize(200, 150)}) {
            window->resize(asked);
            QApplication::processEvents();
            const std::string where =
                std::string(layout) + " at " + std::to_string(window->width()) + "x" + std::to_string(window->height());
            // The form's own area: below the menu bar, inside the window.
            const QRect form = onWindow(*window->centralWidget()) & window->rect();
            QWidget* viewport = window->scrDayHours->viewport();
            ASSERT_TRUE(viewport->isVisible());
            EXPECT_TRUE(form.contains(onWindow(*viewport))) << where;
            for (DayPane* pane : std::initializer_list<DayPane*>{
                     window->EarliestSignOnPane, window->DutyTimesPane, window->FlightTimesPane, window->SectorsPane,
                     window->FlightTakeoffsAndLandingsPane, window->InstrumentPane, window->NightFlightPane,
                     window->InstrumentChecksPane, window->RemarksPane}) {
                // With margins of 0 the area scrolls just far enough to show the pane. The check
                // after it fails if the pane is larger than the viewport either way.
                window->scrDayHours->ensureWidgetVisible(pane, 0, 0);
                EXPECT_TRUE(onWindow(*viewport).contains(onWindow(*pane)))
                    << pane->objectName().toStdString() << ", " << where;
            }
            for (const ClickablePanel* panel : {window->pnlLastEntry, window->pnlDateToday, window->pnlPilotName}) {
                // The font's width for the text is compared with the space inside the panel's
                // frame, because a clipped text would not show up in text().
                EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
                    << panel->text().toStdString() << ", " << where;
                EXPECT_TRUE(form.contains(onWindow(*panel))) << panel->objectName().toStdString() << ", " << where;
            }
            // Every caption and value of the panes reads whole at the font in use.
            for (const QLabel* label : window->tabDayHours->findChildren<QLabel*>()) {
                // A wrapping label may hold a text wider than itself, so comparing widths would
                // say nothing about it; hidden and empty labels have nothing to cut off.
                if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
                // A fitting label can draw another font or text than it was given, so what it
                // really draws is measured. For a plain label that is its own font and text.
                const auto* fitting = qobject_cast<const FittingLabel*>(label);
                const QFont drawn = fitting ? fitting->TextFont() : label->font();
                const QString shown = fitting ? fitting->ShownText() : label->text();
                EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(shown), label->contentsRect().width())
                    << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\", " << where;
            }
            for (const QComboBox* list : window->tabDayHours->findChildren<QComboBox*>()) {
                if (!list->isVisible() || list->currentText().isEmpty()) continue;
                QStyleOptionComboBox option;
                option.initFrom(list);
                // The style is asked for the part of the box that holds the text; the full width
                // would count the arrow button as room.
                const QRect field =
                    list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
                const auto* fitting = qobject_cast<const FittingComboBox*>(list);
                const QFont drawn = fitting ? fitting->TextFont() : list->font();
                EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(list->currentText()), field.width())
                    << list->objectName().toStdString() << " \"" << list->currentText().toStdString() << "\", "
                    << where;
            }
            // The crew member's panel follows the window's width at its designed margin.
            EXPECT_NEAR(window->width() - onWindow(*window->pnlPilotName).right() - 1, Twips::ToPixels(75), 1) << where;
        }
    };
    // Before a crew member is open the duty times pane shows every row its rule sets may ask for: the tallest.
    expectAllReachable("every row");
    // As at start-up: the crew member opened in the window before it is first shown.
    window.reset();
    Load();
    OpenAnn();
    show();
    // An empty panel would pass the width check without proving anything, so Ann must have given
    // it a text.
    ASSERT_FALSE(window->pnlLastEntry->text().isEmpty());
    expectAllReachable("a crew member open");
}

// On a screen wide enough for the panes (ctest runs this at 1366x768 and 1024x768, the offscreen platform giving each
// window a frame), the window opens centred, whole on the screen with its frame, and wide enough for the panes:
// nothing scrolls sideways at its first size, before and after a crew member is open, and the lowest pane scrolls
// into sight on the screen. It stores its place on the screen. A remembered size wider than that stays.
TEST_F(frmMainTest, AtItsFirstSizeItFitsCentredAndNothingScrollsSidewaysOnAWideEnoughScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a narrower screen the window cannot be wide enough for the panes, so the expectations
    // below would not apply.
    if (screen.width() < 1024) GTEST_SKIP() << "needs a screen 1024 pixels wide or more (KYT_TEST_SCREEN=1366x768)";
    const auto open = [this](bool crewMember) {
        // The window of the previous round is gone before the next loads, so each round measures a
        // first opening.
        window.reset();
        Load();
        if (crewMember) OpenAnn();
        window->show();
        window->Form_Activate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    };
    // The round with Ann comes last: the steps after the loop rely on her window still being open.
    for (const bool crewMember : {false, true}) {
        open(crewMember);
        const QRect frame = window->frameGeometry();
        const std::string where = (crewMember ? "a crew member open, " : "no crew member, ") +
                                  std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
                                  std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " on " +
                                  std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        // Without a frame, the checks on the framed window would say no more than checks on its
        // inside, so the platform must provide one.
        ASSERT_NE(frame.size(), window->size()) << "the test platform gives windows a frame";
        EXPECT_TRUE(screen.contains(frame)) << where;
        // Halving whole pixels can leave the two centres one apart, so a difference of 1 is
        // allowed.
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << where;
        EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << where;
        EXPECT_FALSE(window->scrDayHours->horizontalScrollBar()->isVisible()) << where;
        EXPECT_GE(window->scrDayHours->viewport()->width(), window->tabDayHours->width()) << where;
        // Room stays for the vertical scroll bar: a window that a window manager's frame makes shorter still needs
        // no scrolling sideways.
        const QScrollBar& bar = *window->scrDayHours->verticalScrollBar();
        // A hidden bar takes nothing from the viewport yet, so its width is subtracted. If the
        // viewport is 800 wide and the hidden bar would need 14, the panes must fit into 786.
        EXPECT_GE(window->scrDayHours->viewport()->width() - (bar.isVisible() ? 0 : bar.sizeHint().width()),
                  window->tabDayHours->width())
            << where;
        window->scrDayHours->ensureWidgetVisible(window->RemarksPane, 0, 0);
        const QWidget& remarks = *window->RemarksPane;
        EXPECT_TRUE(screen.contains(QRect(remarks.mapToGlobal(QPoint(0, 0)), remarks.size()))) << where;
    }
    Screenshot(*window, QStringLiteral("frmMain-%1x%2").arg(screen.width()).arg(screen.height()));
    // Closed with its title bar above the screen, it stores the place where it comes whole onto it.
    const QRect fitted = window->frameGeometry();
    // Kept as a number because the window is destroyed before the width is needed again.
    const int fittedWidth = window->width();
    window->move(fitted.x(), screen.top() - 20);
    // Closing is what stores the placement, so the move has to come before it.
    window->close();
    // With Ann open, the placement goes to a section of her own, not to the general one that is
    // changed below.
    const QString section = QStringLiteral("FormSizePositions\\frmMain\\Ann");
    // The window was left 20 pixels above the screen, yet the screen's top is stored; the left
    // edge needed no correction and is stored as it was.
    EXPECT_EQ(Setting(section, "Top"), QString::number(Twips::FromPixels(screen.top())));
    EXPECT_EQ(Setting(section, "Left"), QString::number(Twips::FromPixels(fitted.x())));
    window.reset();
    // Written while no window exists, then read by the next one as it loads. No crew member is
    // opened there, so the general section is the one that counts.
    SaveSetting("FormSizePositions\\frmMain", "Width", QString::number(Twips::FromPixels(fittedWidth + 40)));
    open(false);
    EXPECT_EQ(window->width(), fittedWidth + 40);
}

// A crew member whose lock file is another user's, who let nobody else open it, opens for viewing only in a folder
// that may change: the reason is told as they open, and the title says so while they are shown.
TEST_F(frmMainTest, ACrewMemberWhoseLockFileThisUserMayNotOpenIsToldAtOnceAndInTheTitle) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Bob"));
    const QString lockFile = DataFolder() + kytdb::CrewMemberLock::FileName(QStringLiteral("Ann"));
    // The temporary object is gone at the end of the statement. What the test needs is the lock
    // file it leaves behind, whose permissions are changed below.
    kytdb::CrewMemberLock(DataFolder(), QStringLiteral("Ann")).TryAcquire();
    const auto mode = [&](const QString& path, mode_t bits) { ::chmod(QFile::encodeName(path).constData(), bits); };
    // The folder and its files are opened to everybody, so that the lock file alone keeps the crew
    // member from being changed.
    mode(DataFolder(), 0777);
    for (const QString& name : QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden))
        mode(DataFolder() + name, 0666);
    // Must follow the loop, which gives 0666 to every file, the lock file included, and would open
    // it to others again.
    mode(lockFile, 0600);
    // File permissions do not bind root: the test acts as another user meanwhile.
    const bool wasRoot = ::geteuid() == 0 && ::seteuid(65534) == 0;
    // Opened again only after the change of user, so the folder is judged with the rights the test
    // now has.
    Database().OpenDatabase(DataFolder());
    Load();
    const std::size_t before = prompts->Records().size();
    prompts->AnswerMessage(kytOK);
    const bool opened = Controller().OpenPilot(QStringLiteral("Ann"), true, false);
    const QString title = window->windowTitle();
    // Copied before Bob is opened, so that the count below covers Ann's opening alone.
    const auto records = prompts->Records();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), true, false));
    const QString bobsTitle = window->windowTitle();
    window.reset();
    // Root comes back before the folder's mode is reset, because only the owner or root may change
    // it.
    if (wasRoot) (void)::seteuid(0);
    mode(DataFolder(), 0700);
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, "Kyt - 'Ann' open for viewing only");
    // Bob's lock file can be opened, so the note must go from the title as soon as he is shown.
    EXPECT_EQ(bobsTitle, "Kyt");
    // One message and no more: the reason is told once as Ann opens.
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_TRUE(records.back().text.startsWith(QStringLiteral("'Ann' is open for viewing only: the lock file '") +
                                               lockFile + QStringLiteral("' may not be opened by this user")))
        << records.back().text.toStdString();
}

// A folder that is only viewed says so in the window's title while it is open; one that may change does not.
TEST_F(frmMainTest, AFolderOnlyViewedSaysSoInTheTitle) {
    MakeCrewMember(QStringLiteral("Ann"));
    {
        // Stands in for a folder in which no locks can be taken, for as long as this block lasts.
        const kyttest::FolderTakingNoLocks viewer(DataFolder());
        Database().OpenDatabase(DataFolder());
        Load();
        EXPECT_EQ(window->windowTitle(), "Kyt - open for viewing only");
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
        // Activation sets the title too, so it is checked again afterwards: the note must outlast
        // it. As the whole folder is only viewed, the title names no crew member.
        window->Form_Activate();
        EXPECT_EQ(window->windowTitle(), "Kyt - open for viewing only");
        // The window goes while the folder still takes no locks, so it never lives on into the
        // ordinary folder opened next.
        window.reset();
    }
    // Opening the folder again lets the program find out afresh that it may change it.
    Database().OpenDatabase(DataFolder());
    Load();
    window->Form_Activate();
    EXPECT_EQ(window->windowTitle(), "Kyt");
}

// Leaves a picture for a person to look at. It compares nothing, and fails only if loading or
// opening does.
TEST_F(frmMainTest, TheMainWindowAsItLooks) {
    Load();
    OpenAnn();
    window->Form_Activate();
    Screenshot(*window, "frmMain");
    SUCCEED();
}

}  // namespace
