/*
 * Checks the graph window from the values handed to its chart to the pages it prints. The fixture
 * gives one crew member a single day of hours, 3 February 2020, and a seven-day duty limit of 60,
 * so each expected value can be worked out by hand. Tests choose a type, refresh, and read the
 * values, the series count and the limit. Printing goes to a recorder in place of a printer, which
 * keeps lines, picture positions and page counts in memory.
 */
#include <QComboBox>
#include <QSpinBox>

#include "kyt/reports/GraphChart.h"
#include "kyt/reports/frmGraph.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/report/TextPrinter.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;
using kytdb::OleDate::FromDate;

namespace {

// Notes the header lines, the pictures and the pages.
class PageRecorder : public platform::TextPrinter {
public:
    int CurrentX() const override { return x; }
    void SetCurrentX(int twips) override { x = twips; }
    int CurrentY() const override { return y; }
    void SetCurrentY(int twips) override { y = twips; }
    QFont Font() const override { return font; }
    void SetFont(const QFont& f) override { font = f; }
    bool Underline() const override { return underline; }
    void SetUnderline(bool on) override { underline = on; }
    // Pieces gather in one line until endLine is set, and underlined ones are wrapped in
    // underscores: an underlined "Pilot:" followed by a plain " Ann" is noted as "_Pilot:_ Ann".
    void Print(const QString& text, bool endLine) override {
        line += underline ? "_" + text + "_" : text;
        if (!endLine) return;
        lines << QStringLiteral("%1:%2").arg(lineX).arg(line);
        line.clear();
        // Each finished line moves down 240 twips; the expected top of the chart is reckoned from
        // this step.
        y += 240;
        x = 0;
    }
    // Leaves the position alone. The second chart can reach the same top as the first only if the
    // printing code sets the position itself on each page.
    void NewPage() override { ++pages; }
    void PaintPicture(const QImage&, const QRect& twips) override { pictures << twips; }
    QString EndDoc() override {
        ++ended;
        return {};
    }

    int x = 0;
    int y = 0;
    int lineX = 1440;
    QFont font;
    bool underline = false;
    QString line;
    QStringList lines;
    QList<QRect> pictures;
    // Starts at 1 because the first page is there without a call to NewPage.
    int pages = 1;
    int ended = 0;
};

class frmGraphTest : public kyttest::KytWidgetTest {
protected:
    // The settings are saved before the hours. The total of 7 days gives the second graph type its
    // name, and the limit of 60 gives it a second line.
    void SetUp() override {
        KytWidgetTest::SetUp();
        MakeCrewMember("Ann");
        const auto settings = Ann()->Settings();
        settings->DutyTotal(1)->setDays(7);
        settings->DutyTotal(1)->setMaxHours(kytdb::KytCommon::NewTotalItemLimit(60));
        settings->Save();
        const auto hours = Ann()->Days()->Item(FromDate({2020, 2, 3}))->Hours();
        hours->setDutyDay(9.5f);
        hours->setFlightTime(4.0f);
        hours->Save(0.0);
    }
    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }
    // Refreshes explicitly after the choice, so that the chart's values can be read straight away.
    void Choose(frmGraph& window, const QString& type) {
        window.cmbGraphType->setCurrentText(type);
        window.RefreshGraph();
    }
};

TEST_F(frmGraphTest, TheTypesListTheTotalsInOrderAndEachDrawsTheMonthsDays) {
    frmGraph window;
    window.Initialize(Ann(), FromDate({2020, 2, 14}));
    QStringList types;
    for (int i = 0; i < window.cmbGraphType->count(); ++i) types << window.cmbGraphType->itemText(i);
    ASSERT_EQ(types.size(), 8);
    EXPECT_EQ(types[0], "Duty - Day");
    EXPECT_EQ(types[1], "Duty - 7 Day");
    // The fixture does not set this total's number of days, so only the form of the name is
    // compared.
    EXPECT_TRUE(types[2].startsWith("Duty - ") && types[2].endsWith(" Day"));
    EXPECT_EQ(types[3], "Flight - Day");
    for (int i = 4; i < 8; ++i) EXPECT_TRUE(types[i].startsWith("Flight - ")) << i;
    EXPECT_EQ(window.cmbMonths->currentText(), "February");
    EXPECT_EQ(window.udYear->value(), 2020);

    // The day's own hours: one series, no limit.
    EXPECT_EQ(window.windowTitle(), "Duty - Day");
    EXPECT_EQ(window.gphHours->Title(), "Duty - Day Totals");
    EXPECT_EQ(window.gphHours->BottomTitle(), "February 2020");
    // 2020 is a leap year, hence 29 values. The first of the month is at index 0, which puts 3
    // February at index 2.
    ASSERT_EQ(window.gphHours->Values().size(), 29u);
    EXPECT_FLOAT_EQ(window.gphHours->Values()[2], 9.5f);
    EXPECT_EQ(window.gphHours->SeriesCount(), 1);
    Choose(window, "Flight - Day");
    EXPECT_FLOAT_EQ(window.gphHours->Values()[2], 4.0f);
    EXPECT_EQ(window.gphHours->SeriesCount(), 1);
    // A total with a fixed limit adds the limit's line; its values run on through the week.
    Choose(window, "Duty - 7 Day");
    EXPECT_EQ(window.gphHours->Limit(), std::optional<int>(60));
    // The 9.5 hours of 3 February count in the seven-day totals of 3 to 9 February. Index 8 is the
    // 9th, the last day to include them, and index 9 is the 10th, back at 0.
    EXPECT_FLOAT_EQ(window.gphHours->Values()[8], 9.5f);
    EXPECT_FLOAT_EQ(window.gphHours->Values()[9], 0.0f);
    // The year box redraws at once: February 2019 has 28 days.
    window.udYear->setValue(2019);
    EXPECT_EQ(window.gphHours->Values().size(), 28u);
    EXPECT_EQ(window.gphHours->BottomTitle(), "February 2019");
    // Every type, month and year draws, including a total the crew member does not keep.
    for (int i = 0; i < window.cmbGraphType->count(); ++i) {
        window.cmbGraphType->setCurrentIndex(i);
        // Index 11 is December, so 31 values are expected for each type.
        window.cmbMonths->setCurrentIndex(11);
        window.RefreshGraph();
        EXPECT_EQ(window.gphHours->Values().size(), 31u) << i;
        EXPECT_FALSE(window.gphHours->Picture(QSize(400, 300)).isNull());
    }
    window.show();
    Screenshot(window, "frmGraph");
}

TEST_F(frmGraphTest, ALimitWorkedOutFromEachDayDrawsNoLimitLine) {
    const auto settings = Ann()->Settings();
    settings->SetupForRegulation(kytdb::dbCAO481Appendix4B);
    // Makes sure of what the test rests on: if this total had a fixed limit, a single series would
    // be the wrong thing to expect.
    settings->Save();
    // Appendix 4B works the first duty total's limit out from each day.
    ASSERT_EQ(dynamic_cast<const kytdb::TotalItemLimit*>(Ann()->Settings()->DutyTotal(1)->MaxHours().get()), nullptr);
    frmGraph window;
    window.Initialize(Ann(), FromDate({2020, 2, 14}));
    // Index 1 is the first duty total, the same entry that draws a limit line under the fixture's
    // own settings.
    window.cmbGraphType->setCurrentIndex(1);
    window.RefreshGraph();
    EXPECT_EQ(window.gphHours->SeriesCount(), 1);
    EXPECT_EQ(window.gphHours->Values().size(), 29u);
}

TEST_F(frmGraphTest, EachCopyIsAPageWithTheHeaderAndTheChartBelowIt) {
    frmGraph window;
    window.Initialize(Ann(), FromDate({2020, 2, 14}));
    PageRecorder printer;
    // Comes to 11186 twips. Less 1440 on either side the chart is 8306 wide, and three quarters of
    // that is 6229, as the integer division drops the half.
    const int pageWidth = 11906 - 2 * 360;
    window.PrintGraphPages(printer, 2, pageWidth, QDate(2024, 3, 15));
    EXPECT_EQ(printer.pages, 2);
    EXPECT_EQ(printer.ended, 1) << "one job";
    const QString today = QLocale().toString(QDate(2024, 3, 15), QLocale::LongFormat);
    // Five lines, the last two empty, so the chart starts at 720 + 1200 = 1920 twips. Both copies
    // must repeat them word for word.
    const QStringList header = {"1440:_Graph:_ Duty - Day Totals - February 2020", "1440:_Pilot:_ Ann",
                                "1440:_Date Printed: _ " + today, "1440:", "1440:"};
    EXPECT_EQ(printer.lines, header + header);
    ASSERT_EQ(printer.pictures.size(), 2);
    for (const QRect& picture : printer.pictures) {
        EXPECT_EQ(picture.left(), 1440);
        EXPECT_EQ(picture.top(), 720 + 5 * 240);
        EXPECT_EQ(picture.width(), pageWidth - 2880);
        EXPECT_EQ(picture.height(), (pageWidth - 2880) * 3 / 4);
    }
}

}  // namespace
