/*
 * Drives the currency window through its own widgets and then compares what it shows with what the
 * crew member's file holds. A test stores a list of checks, opens the window at the work date,
 * edits through the grid and the buttons, and reads back the stored checks, the window or the
 * recorded prompts. Answers to messages and modal dialogs must be queued before the click that
 * raises them. The expected dates rest on two different days, a work date of 2024-03-10 and a
 * today of 2024-03-15.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "kyt/app/CopySettingsWindow.h"
#include "kyt/reports/frmCurrency.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/settings/PilotDetails.h"
#include "platform/grid/KytGrid.h"
#include "platform/report/ReportPreview.h"
#include "tests/kyt/reports/CurrencyTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace kyt;
using kyttest::CheckRow;

namespace {

class frmCurrencyTest : public kyttest::CurrencyTest {
protected:
    // The caller owns the window, so leaving a scope destroys it. Load comes before show, and a
    // refused load fails the test but still returns the window.
    std::unique_ptr<frmCurrency> Open(bool usedAdminPassword = false, const QString& name = "Ann") {
        auto window = std::make_unique<frmCurrency>(WorkDate(), usedAdminPassword);
        EXPECT_TRUE(window->Load(Database().Pilots()->Item(name), WorkDate()));
        window->show();
        return window;
    }
    // Grid rows and columns count from 1. A row's tag of "True" marks a required check, which lets
    // the result compare directly with the list handed to StoreChecks.
    static std::vector<CheckRow> Rows(const frmCurrency& window) {
        std::vector<CheckRow> rows;
        platform::KytGrid& grid = *window.grdCurrency;
        for (int row = 1; row <= grid.RowCount(); ++row)
            rows.push_back({grid.CellText(row, 1), grid.CellText(row, 2), grid.CellText(row, 3), grid.CellText(row, 4),
                            grid.RowTag(row) == "True"});
        return rows;
    }
    // Drops the old selection first, so that the next row command has just this row to work on.
    static void Select(frmCurrency& window, int row) {
        window.grdCurrency->ClearSelection();
        window.grdCurrency->setCurrentCell(row, 1);
    }
    // The fields are name, expiry, date completed, a free text and whether the check is required.
    // Tests pick rows by index: the first and last are required, so deletions use the Simulator on
    // row 2.
    const std::vector<CheckRow> fourChecks{{"Medical Expiry", "2024-06-01", "2023-06-01", "Class 1", true},
                                           {"Simulator", "2024-04-20"},
                                           {"Line Check", "N/A"},
                                           {"Dangerous Goods", "2025-01-01", "", "", true}};
};

// The 21 given to StoreChecks is the warning period in days. Counted from 10 March, 31 March is
// day 21 and still orange, while 1 April is day 22 and plain. The work date itself is orange too;
// red starts with the day before it.
TEST_F(frmCurrencyTest, ExpiriesDueOrPastAreHighlightedAsAtTheWorkDate) {
    StoreChecks({{"Today", "2024-03-10"},
                 {"In 21 days", "2024-03-31"},
                 {"In 22 days", "2024-04-01"},
                 {"Yesterday", "2024-03-09"},
                 {"Not a date", "N/A"}},
                21);
    const auto window = Open();
    const QColor orange(255, 153, 51);
    const QColor red(255, 0, 0);
    // A default QColor is invalid, which here means no highlight. The loop therefore takes
    // isValid() as the answer to whether the cell must be bold with white text.
    const QColor none;
    const QColor expected[] = {orange, orange, none, red, none};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(window->grdCurrency->CellBackColor(row, 2), expected[row - 1]) << "row " << row;
        EXPECT_EQ(window->grdCurrency->CellBold(row, 2), expected[row - 1].isValid()) << "row " << row;
        if (expected[row - 1].isValid()) {
            EXPECT_EQ(window->grdCurrency->CellForeColor(row, 2), QColor(Qt::white));
        }
        // The highlight belongs to the expiry cell alone; the name beside it keeps its plain
        // background.
        EXPECT_FALSE(window->grdCurrency->CellBackColor(row, 1).isValid());
    }
    EXPECT_EQ(window->lblCalculationInfo->text(),
              "Calculations are based on the work date: " + DisplayFormat::ShortDate(QDate(2024, 3, 10)));
    EXPECT_EQ(window->windowTitle(), "Pilot/Crew Currency");
    kyttest::KytWidgetTest::Screenshot(*window, "frmCurrency");
}

TEST_F(frmCurrencyTest, CellsTakeWhatTheFileHoldsAndRequiredNamesCannotBeChanged) {
    StoreChecks(fourChecks);
    const auto window = Open();
    platform::KytGrid& grid = *window->grdCurrency;
    EXPECT_EQ(Rows(*window), fourChecks);
    // Indexed by column - 1, so the date completed in column 3 is the one that takes 19
    // characters.
    const int lengths[] = {20, 20, 19, 50};
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(grid.CellMaxLength(2, column), lengths[column - 1]);
    // Being required locks the name and nothing else: the same row's expiry stays editable, and so
    // does the name of row 2, which is not required.
    EXPECT_FALSE(grid.CellEditable(1, 1)) << "a required name";
    EXPECT_TRUE(grid.CellEditable(1, 2));
    EXPECT_TRUE(grid.CellEditable(2, 1));
    window->txtComments->setPlainText(QString(401, 'x'));
    EXPECT_EQ(window->txtComments->toPlainText().size(), 400);
    // A line break takes two characters of the file.
    window->txtComments->setPlainText(QString(398, 'x') + "\nyz");
    // The 398 letters and the 2 counted for the break use up the 400, so both y and z are cut,
    // although the text box itself holds just 399 characters.
    EXPECT_EQ(window->txtComments->toPlainText(), QString(398, 'x') + "\n");
}

TEST_F(frmCurrencyTest, OkStoresTheGridInItsOrderWithTodayAsTheLastUpdate) {
    StoreChecks(fourChecks);
    const auto window = Open();
    // The order runs from Medical, Simulator, Line, Dangerous to Medical, Line, Simulator,
    // Dangerous after the move up, and to Line, Medical, Simulator, Dangerous after the move down.
    Select(*window, 3);
    window->cmdCurrencyMoveUp->click();
    Select(*window, 1);
    window->cmdCurrencyMoveDown->click();
    Select(*window, 4);
    window->cmdCurrencyMoveDown->click();  // already last: nothing
    Select(*window, 3);
    window->cmdDeleteCheck->click();  // the Simulator, which the moves left on row 3
    window->cmdAddCheck->click();
    // Three rows are left after the deletion, so the added check lands on row 4 with its default
    // name.
    window->grdCurrency->setCellText(4, 2, "2024-12-24");
    window->txtComments->setPlainText("First line\nSecond line");
    window->cmdSave->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(StoredChecks(), (std::vector<CheckRow>{
                                  fourChecks[2], fourChecks[0], fourChecks[3], {"New Currency Check", "2024-12-24"}}));
    const auto settings = Ann()->Settings();
    // The stamp is today, 15 March, and not the work date of 10 March that the highlights are
    // reckoned from.
    EXPECT_EQ(settings->CurrencyChecks()->LastUpdated(), kytdb::OleDate::FromDate(QDate(2024, 3, 15)));
    // The text box works with a bare line feed while the file keeps a carriage return and line
    // feed; reopening below has to turn it back.
    EXPECT_EQ(settings->Details()->Comments(), "First line\r\nSecond line");

    const auto again = Open();
    EXPECT_EQ(again->windowTitle(),
              "Pilot/Crew Currency - Last Updated " + DisplayFormat::ShortDate(QDate(2024, 3, 15)));
    EXPECT_EQ(again->txtComments->toPlainText(), "First line\nSecond line");
}

TEST_F(frmCurrencyTest, CancelStoresNothingAndPrintStoresEvenIfCancelledAfter) {
    StoreChecks(fourChecks);
    {
        // The braces destroy this window before the second one is opened on the same crew member.
        const auto window = Open();
        Select(*window, 2);
        window->cmdDeleteCheck->click();
        window->cmdAddCheck->click();
        window->cmdCancel->click();
    }
    EXPECT_EQ(StoredChecks(), fourChecks);
    // StoreChecks leaves the last update at 0, so a 0 here shows that Cancel did not even write
    // the date.
    EXPECT_EQ(Ann()->Settings()->CurrencyChecks()->LastUpdated(), 0);

    const auto window = Open();
    Select(*window, 2);
    window->cmdDeleteCheck->click();
    QStringList shown;
    // Queued before the click, because the preview is modal and the handler has to close it. The
    // page label is read only once the layout is done, as the page count is not settled earlier.
    prompts->AnswerModal([&shown](QDialog& dialog) {
        auto& preview = static_cast<platform::ReportPreview&>(dialog);
        while (!preview.LayoutDone()) QCoreApplication::processEvents();
        shown.append(preview.lblPage->text());
        preview.reject();
    });
    window->cmdPrint->click();
    EXPECT_TRUE(window->isVisible()) << "the window stays open after printing";
    EXPECT_EQ(shown, QStringList{"Page 1 of 1"});
    window->cmdCancel->click();
    // The Simulator is gone although the window was cancelled: printing had already stored the
    // deletion.
    EXPECT_EQ(StoredChecks(), (std::vector<CheckRow>{fourChecks[0], fourChecks[2], fourChecks[3]}));
}

TEST_F(frmCurrencyTest, TheCommandsTellWhatTheyCannotDo) {
    std::vector<CheckRow> many;
    // 49 numbered checks and the required one make exactly 50, the limit, with the required check
    // on row 50.
    for (int i = 1; i <= 49; ++i) many.push_back({QStringLiteral("Check %1").arg(i), "N/A"});
    many.push_back({"Medical Expiry", "N/A", "", "", true});
    StoreChecks(many);
    const auto window = Open();
    // An empty title means that the title is not compared for that case.
    struct Case {
        const char* what;
        std::function<void()> act;
        QString text;
        QString title;
        int32_t icon;
    };
    const QString checksTitle = "Currency Checks";
    const Case cases[] = {
        {"add the 51st", [&] { window->cmdAddCheck->click(); },
         "The maximum limit of 50 currency checks has been reached.\nPlease delete a currency check and try again.",
         checksTitle, kytInformation},
        {"delete without a row", [&] { window->cmdDeleteCheck->click(); }, "Please select a currency check to delete.",
         checksTitle, kytInformation},
        {"move without a row", [&] { window->cmdCurrencyMoveUp->click(); },
         "Please select a row to move and then try again", "", kytExclamation},
        {"delete a required check",
         [&] {
             Select(*window, 50);
             window->cmdDeleteCheck->click();
         },
         "'Medical Expiry' is a required currency check and cannot be deleted.", checksTitle, kytInformation},
    };
    // The first three cases need a grid with neither a selection nor a current cell. The last case
    // selects row 50 itself, so it has to stay at the end.
    window->grdCurrency->ClearSelection();
    window->grdCurrency->ClearCurrentCell();
    for (const Case& c : cases) {
        prompts->AnswerMessage(kytOK);
        c.act();
        const PromptRequest told = prompts->Records().back();
        EXPECT_EQ(told.text, c.text) << c.what;
        if (!c.title.isEmpty()) {
            EXPECT_EQ(told.title, c.title) << c.what;
        }
        EXPECT_EQ(told.icon, c.icon) << c.what;
        // A refused command must leave the grid as it was, whichever of the four it is.
        EXPECT_EQ(window->grdCurrency->RowCount(), 50) << c.what;
    }
    // Moving the first row up or the last down says nothing.
    Select(*window, 1);
    window->cmdCurrencyMoveUp->click();
    Select(*window, 50);
    window->cmdCurrencyMoveDown->click();
    EXPECT_EQ(Rows(*window), many);
}

TEST_F(frmCurrencyTest, ANameLeftEmptyIsRefusedWithItsRowMadeCurrent) {
    StoreChecks(fourChecks);
    const auto window = Open();
    // Two faults at once: a name of spaces, which counts as empty, on row 3, and characters the
    // file cannot hold on row 2. The characters are reported first.
    window->grdCurrency->setCellText(3, 1, "   ");
    window->grdCurrency->setCellText(2, 4, QString::fromUtf8("\u6F22\u5B57"));
    for (QPushButton* command : {window->cmdSave, window->cmdPrint}) {
        // Starting each round on the second tab proves that the refusal brings the grid's tab back
        // to the front, not just the cell.
        window->tabCurrency->setCurrentIndex(1);
        prompts->AnswerMessage(kytOK);
        command->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(prompts->Records().back().text,
                  "'\u6F22\u5B57' holds characters that cannot be stored. Please change "
                  "them and try again.");
        EXPECT_EQ(window->grdCurrency->CurrentRow(), 2);
        EXPECT_EQ(window->grdCurrency->CurrentColumn(), 4);
        EXPECT_EQ(window->tabCurrency->currentIndex(), 0);
    }
    // With the characters replaced, the same click gets as far as the empty name on row 3.
    window->grdCurrency->setCellText(2, 4, "Fine");
    prompts->AnswerMessage(kytOK);
    window->cmdSave->click();
    EXPECT_EQ(prompts->Records().back().text, "Please enter a name for every currency check.");
    EXPECT_EQ(prompts->Records().back().title, "Currency Checks");
    EXPECT_EQ(window->grdCurrency->CurrentRow(), 3);
    EXPECT_EQ(window->grdCurrency->SelectedRow(), 3);
    EXPECT_EQ(StoredChecks(), fourChecks) << "nothing stored";
    EXPECT_EQ(Ann()->Settings()->CurrencyChecks()->LastUpdated(), 0);
}

TEST_F(frmCurrencyTest, ALibraryErrorOnSavingIsShownAndTheWindowKeepsTheEdits) {
    StoreChecks(fourChecks);
    const auto window = Open();
    window->grdCurrency->setCellText(2, 2, "2025-02-02");
    prompts->AnswerMessage(kytOK);
    {
        // The limit lasts as long as this object, so only the first save runs under it and the
        // second one, after the braces, can succeed.
        const kyttest::FileSizeLimit full(64);
        window->cmdSave->click();
    }
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->grdCurrency->CellText(2, 2), "2025-02-02");
    EXPECT_EQ(StoredChecks(), fourChecks);
    window->cmdSave->click();
    EXPECT_EQ(StoredChecks()[1].expiry, "2025-02-02") << "the same edits store once the disk takes them";
}

// Takes the place of the real copy window. It notes the names at the moment of the call, so they
// can be compared after the currency window has moved on.
class RecordingCopyWindow : public CopySettingsWindow {
public:
    bool IsAvailable() const override { return true; }
    void Show(QWidget* owner, std::shared_ptr<kytdb::PilotSettings> source, bool names) override {
        this->owner = owner;
        for (const auto& check : *source->CurrencyChecks()) copied.append(check->Name());
        currencyCheckNames = names;
    }
    QWidget* owner = nullptr;
    QStringList copied;
    bool currencyCheckNames = false;
};

TEST_F(frmCurrencyTest, CheckNamesAreCopiedOnlyAfterTheAdministratorsPasswordAndAsTheGridShowsThem) {
    StoreChecks(fourChecks);
    EXPECT_FALSE(Open(true)->cmdCopyChecks->isEnabled()) << "no copy window installed";
    const auto copy = std::make_shared<RecordingCopyWindow>();
    // The installed window is shared by the whole program, so it is taken out again below before
    // the test ends.
    CopySettingsWindow::Install(copy);
    EXPECT_FALSE(Open(false)->cmdCopyChecks->isEnabled());
    const auto window = Open(true);
    ASSERT_TRUE(window->cmdCopyChecks->isEnabled());
    Select(*window, 2);
    window->cmdDeleteCheck->click();
    // Deleting row 2 moves the Line Check up into its place, and that is the row renamed here.
    // Neither edit is saved, so the copied names can only have come from the grid.
    window->grdCurrency->setCellText(2, 1, "Line Check 2");
    window->cmdCopyChecks->click();
    CopySettingsWindow::Install(nullptr);
    EXPECT_EQ(copy->copied, (QStringList{"Medical Expiry", "Line Check 2", "Dangerous Goods"}));
    EXPECT_TRUE(copy->currencyCheckNames);
    EXPECT_EQ(copy->owner, window.get());
    EXPECT_EQ(StoredChecks(), fourChecks) << "the crew member's own checks are not saved";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(frmCurrencyTest, SizeAndColumnWidthsAreKeptPerCrewMember) {
    StoreChecks(fourChecks);
    MakeCrewMember("Bob");
    QSize designed;
    {
        const auto window = Open();
        designed = window->size();
        // Within the test's screen, which brings down a size saved larger than itself.
        ASSERT_LT(designed.width() + 100, window->screen()->availableGeometry().width());
        window->resize(designed + QSize(100, 100));
        // The header counts sections from 0 and the grid counts columns from 1, so section 1 is
        // the column read as ColumnWidth(2) below.
        window->grdCurrency->View()->horizontalHeader()->resizeSection(1, 180);
        window->cmdCancel->click();
    }
    // The size and the widths were kept although the window was left through Cancel, which stores
    // no checks.
    const auto ann = Open();
    EXPECT_EQ(ann->size(), designed + QSize(100, 100));
    EXPECT_EQ(ann->grdCurrency->ColumnWidth(2), 180);
    // Stretched with the window: the grid and the buttons keep their distances to the edges.
    EXPECT_EQ(ann->cmdCancel->x() + ann->cmdCancel->width(), ann->width() - Twips::ToPixels(120));
    // Bob has no size of his own yet, so he gets the designed one and the default width of 110,
    // not Ann's 180.
    const auto bob = Open(false, "Bob");
    EXPECT_EQ(bob->size(), designed);
    EXPECT_EQ(bob->grdCurrency->ColumnWidth(2), 110);
    bob->resize(designed - QSize(300, 300));
    QCoreApplication::processEvents();
    EXPECT_EQ(bob->size(), designed) << "never smaller than designed";
}

}  // namespace
