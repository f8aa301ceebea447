/*
 * Loads the summary of experience window from a stored logbook and reads its title, grid and two
 * hour figures back as text. The fixture's helpers write hours and aircraft types into the library
 * first; the window then takes the crew member and an as-at date through Load. Remarks are
 * followed the other way, from a grid cell into the stored aircraft type. Printing goes to a
 * recording printer installed through a static call, so the test that installs it also has to take
 * it out.
 */
#include <QLabel>
#include <QPushButton>

#include "kyt/app/ExperienceSummaryPrinter.h"
#include "kyt/experience/frmPilotExperienceSummary.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "tests/kyt/experience/ExperienceTestSupport.h"

using namespace kyt;
using platform::KytGrid;
using SummaryWindow = kyt::frmPilotExperienceSummary;

namespace {

// Notes what it was asked to print.
class RecordingPrinter final : public ExperienceSummaryPrinter {
public:
    bool IsAvailable() const override { return true; }
    // Takes the end date before the start date. Both are plain doubles, so the compiler would not
    // notice a swap, and the record keeps them under separate names. The owner is kept only as a
    // pointer to compare.
    void Print(const std::shared_ptr<kytdb::Pilot>& pilot, double end, double start, QWidget* owner) override {
        printed.push_back({pilot->Name(), end, start, owner});
    }
    struct Call {
        QString pilot;
        double end;
        double start;
        QWidget* owner;
    };
    std::vector<Call> printed;
};

class frmPilotExperienceSummaryTest : public kyttest::ExperienceTest {
protected:
    static double AsAt() { return Date(2024, 3, 10); }
    static QString Medium(double date) { return DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)); }

    // Uses EXPECT and not ASSERT because an ASSERT can only return from a void function. The
    // window is handed back even when Load fails.
    std::unique_ptr<SummaryWindow> Loaded() {
        auto window = std::make_unique<SummaryWindow>();
        EXPECT_TRUE(window->Load(Ann(), AsAt()));
        return window;
    }
    // Grid rows count from 1, so 0 can stand for "no such row". Rows are looked up by name because
    // their position depends on the sorting.
    static int RowOf(const KytGrid& grid, const QString& name) {
        for (int row = 1; row <= grid.RowCount(); ++row)
            if (grid.CellText(row, SummaryWindow::kAircraftType) == name) return row;
        return 0;
    }
};

TEST_F(frmPilotExperienceSummaryTest, TheRowsTheTotalsAndTheTwoFiguresOfASmallLogbook) {
    LogSmallLogbook();
    const auto window = Loaded();
    const KytGrid& grid = *window->grdTotals;
    EXPECT_EQ(window->windowTitle(), "Summary of Experience - Ann as at " + Medium(AsAt()));
    EXPECT_EQ(grid.ColumnCount(), 25);
    EXPECT_EQ(grid.HeaderLevels(), 3);
    ASSERT_EQ(grid.RowCount(), 5);
    // The brought-forward row sorts by its name among the aircraft types; the totals row comes last.
    EXPECT_EQ(RowTexts(grid, 1, 1, 1) + RowTexts(grid, 2, 1, 1) + RowTexts(grid, 3, 1, 1) + RowTexts(grid, 4, 1, 1) +
                  RowTexts(grid, 5, 1, 1),
              (QStringList{"(Brought Fwd)", "B737", "C172", "Tiger Moth", "Totals:"}));
    // Name, total time on type, date last flown (even after the as-at date; none when never flown), remark.
    EXPECT_EQ(RowTexts(grid, 1, 1, 4), (QStringList{"(Brought Fwd)", "100.0", "", ""}));
    EXPECT_EQ(RowTexts(grid, 2, 1, 4), (QStringList{"B737", "5.5", Medium(Date(2024, 2, 2)), ""}));
    // The hours per type add up to the grand total: 100.0 brought forward, 5.5 for B737, 2.5 for
    // C172 and 0.0 for Tiger Moth give 108.0.
    EXPECT_EQ(RowTexts(grid, 3, 1, 4), (QStringList{"C172", "2.5", Medium(Date(2024, 4, 1)), ""}));
    EXPECT_EQ(RowTexts(grid, 4, 1, 4), (QStringList{"Tiger Moth", "0.0", "", "vintage"}));
    EXPECT_EQ(RowTexts(grid, 3, 5, 25),
              (QStringList{"1.0", "0.0", "0.0", "0.0", "0.5", "0.0", "0.0", "2.0", "0.0", "0.0", "0.0",
                           "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}));
    // The totals row: no time on type, the sixteen figures of the grand total bold on light blue.
    EXPECT_EQ(RowTexts(grid, 5, 2, 4), (QStringList{"", "", ""}));
    // Columns 8 to 23 make the 108.0: 0.5 + 2.0 + 1.5 + 100.0 + 3.0 + 1.0. The 1.0 in column 5 and
    // the 0.7 in column 24 lie outside that range and are not counted.
    EXPECT_EQ(RowTexts(grid, 5, 5, 25),
              (QStringList{"1.0", "0.0", "0.0", "0.0", "0.5", "0.0",   "0.0", "2.0", "0.0", "0.0", "0.0",
                           "0.0", "0.0", "1.5", "0.0", "0.0", "100.0", "3.0", "1.0", "0.7", "0.0"}));
    const QColor lightBlue(223, 248, 255);
    for (int column = 1; column <= 25; ++column) {
        const bool marked = column == 1 || (column >= 8 && column <= 23);
        EXPECT_EQ(grid.CellBold(5, column), marked) << column;
        EXPECT_EQ(grid.CellBackColor(5, column) == lightBlue, marked) << column;
        if (column >= 5) EXPECT_EQ(grid.CellAlignment(3, column), platform::GridAlignment::Right) << column;
    }
    // 108 hours in the sixteen categories; the four co-pilot hours count half.
    EXPECT_EQ(window->lblGrandTotalFlyingHours->text(), "108.0 ");
    // Half of the four co-pilot hours is taken off: 108.0 - 4.0 / 2 = 106.0. The trailing blank
    // belongs to the label's text.
    EXPECT_EQ(window->lblTotalAeronauticalExperience->text(), "106.0 ");
}

TEST_F(frmPilotExperienceSummaryTest, WithoutAircraftTypesPerTypeOnlyTheTotalsRowShows) {
    SetPastExperience(kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward, 0);
    SummaryWindow window;
    // The labels must already read zero before Load, not only after loading an empty logbook.
    EXPECT_EQ(window.lblGrandTotalFlyingHours->text(), "0.0 ");
    EXPECT_EQ(window.lblTotalAeronauticalExperience->text(), "0.0 ");
    ASSERT_TRUE(window.Load(Ann(), AsAt()));
    ASSERT_EQ(window.grdTotals->RowCount(), 1);
    EXPECT_EQ(window.grdTotals->CellText(1, 1), "Totals:");
    EXPECT_EQ(RowTexts(*window.grdTotals, 1, 5, 25), QStringList(21, "0.0"));
    EXPECT_EQ(window.lblGrandTotalFlyingHours->text(), "0.0 ");
    EXPECT_EQ(window.lblTotalAeronauticalExperience->text(), "0.0 ");
}

TEST_F(frmPilotExperienceSummaryTest, ARemarkIsStoredAsItsEditEndsAndTheBroughtForwardRemarkCannotBeEdited) {
    LogSmallLogbook();
    const auto window = Loaded();
    KytGrid& grid = *window->grdTotals;
    EXPECT_FALSE(grid.CellEditable(RowOf(grid, "(Brought Fwd)"), SummaryWindow::kRemarks));
    EXPECT_FALSE(grid.CellEditable(RowOf(grid, "Totals:"), SummaryWindow::kRemarks));
    EXPECT_FALSE(grid.CellEditable(RowOf(grid, "C172"), SummaryWindow::kTotalTime));
    const int cessna = RowOf(grid, "C172");
    // 150 characters are typed and 100 kept, in the cell as well as in the library. The cut is
    // silent: no message is recorded.
    ASSERT_TRUE(TypeInto(grid, cessna, SummaryWindow::kRemarks, QString(150, u'r')));
    EXPECT_EQ(Types()->Item(QStringLiteral("C172"))->Remarks(), QString(100, u'r'));
    EXPECT_EQ(grid.CellText(cessna, SummaryWindow::kRemarks), QString(100, u'r'));
    EXPECT_TRUE(prompts->Records().empty());

    // A character the file cannot hold is refused, not stored as another.
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(TypeInto(grid, cessna, SummaryWindow::kRemarks, QStringLiteral("Flew the \u2708")));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(Types()->Item(QStringLiteral("C172"))->Remarks(), QString(100, u'r'));

    // A type gone from the library since the window loaded: the error is shown and the cell keeps its remark.
    Types()->Delete(Types()->Item(QStringLiteral("Tiger Moth")));
    prompts->AnswerMessage(kytOK);
    // The row is still in the grid although its type is gone from the library, so the edit can
    // start and fails only on storing.
    EXPECT_FALSE(TypeInto(grid, RowOf(grid, "Tiger Moth"), SummaryWindow::kRemarks, "restored"));
    ASSERT_EQ(prompts->Records().size(), 2u);
    EXPECT_TRUE(prompts->Records().back().text.contains("Subscript out of range"));
    EXPECT_EQ(grid.CellText(RowOf(grid, "Tiger Moth"), SummaryWindow::kRemarks), "vintage");
}

TEST_F(frmPilotExperienceSummaryTest, PrintShowsTheReportAsAtTheWindowsDate) {
    {
        // Without a Load there is no crew member to report on, so the button stays disabled.
        SummaryWindow withoutReport;
        EXPECT_FALSE(withoutReport.cmdPrint->isEnabled());
    }
    // The test keeps its own shared pointer to read the recorded calls after the window has
    // printed.
    auto printer = std::make_shared<RecordingPrinter>();
    ExperienceSummaryPrinter::Install(printer);
    {
        const auto window = Loaded();
        window->cmdPrint->click();
        ASSERT_EQ(printer->printed.size(), 1u);
        EXPECT_EQ(printer->printed[0].pilot, "Ann");
        EXPECT_EQ(printer->printed[0].end, AsAt());
        EXPECT_EQ(printer->printed[0].start, 0.0);
        EXPECT_EQ(printer->printed[0].owner, window.get());
    }
    // The installed printer outlives the window, so it is taken out here; otherwise later tests in
    // the same process would print into this one.
    ExperienceSummaryPrinter::Install(nullptr);
}

}  // namespace
