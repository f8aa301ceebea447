/*
 * Checks the experience summary report by loading it for the crew member Ann and comparing the
 * text its named controls print with expected values. The report runs either as at a date, where a
 * brought forward line can lead, or over a date range, where there is none. Each test stores its
 * logbook or aircraft type first, because Load fills the report from what is stored at that
 * moment. Pages, layout and the HTML export are all reached through the loaded report.
 */
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QTemporaryDir>

#include "kyt/reports/rptPilotExperienceSummary.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "platform/report/ReportText.h"
#include "tests/kyt/experience/ExperienceTestSupport.h"
#include "tests/kyt/reports/ReportPages.h"

using namespace kyt;
using kyt::platform::ReportPage;

namespace {

using kyttest::Printed;

class rptPilotExperienceSummaryTest : public kyttest::ExperienceTest {
protected:
    static QString Long(double date) { return kyttest::LongDate(date); }
    // Load takes the end date before the start date, and a start of 0 asks for the as-at form. The
    // pages come back as a copy; the report stays with the caller, who can still read its layout.
    std::vector<ReportPage> Laid(rptPilotExperienceSummary& report, double end, double start) {
        report.Load(*Ann(), end, start);
        return report.Report().Pages();
    }
};

TEST_F(rptPilotExperienceSummaryTest, AsAtADateTheBroughtForwardLineLeadsAndCountsInTheFooter) {
    LogSmallLogbook();
    const auto settings = Ann()->Settings();
    settings->setInstructorTitle(1, "Check Pilot");
    settings->Save();
    rptPilotExperienceSummary report;
    const auto pages = Laid(report, Date(2024, 3, 10), 0);
    ASSERT_EQ(pages.size(), 1u);
    const auto& layout = report.Report().Layout();
    EXPECT_EQ(layout.Orientation(), platform::ReportOrientation::Landscape);
    EXPECT_EQ(QList<int>({layout.LeftMargin(), layout.TopMargin(), layout.RightMargin(), layout.BottomMargin()}),
              QList<int>({700, 600, 700, 750}));
    EXPECT_EQ(Printed(pages, "txtName"), QStringList{"Ann"});
    EXPECT_EQ(Printed(pages, "lblDate"), QStringList{"Date as at:"});
    EXPECT_EQ(Printed(pages, "txtDate"), QStringList{Long(Date(2024, 3, 10))});
    // The print date is the test's own today, 15 March, and not the report's end of 10 March.
    EXPECT_EQ(Printed(pages, "txtDatePrinted"), QStringList{Long(Date(2024, 3, 15))});
    // The heading may wrap in its narrow column, so line breaks become spaces before the
    // comparison.
    EXPECT_EQ(Printed(pages, "lblInstructor1").join(u' ').replace(u'\n', u' '), "Check Pilot");
    EXPECT_EQ(Printed(pages, "txtAircraftType"), (QStringList{"(Brought Fwd)", "B737", "C172", "Tiger Moth"}));
    EXPECT_EQ(Printed(pages, "txtRemarks"),
              (QStringList{"From: " + DisplayFormat::ShortDate(QDate(2024, 1, 1)), "", "", "vintage"}));
    // The C172 date of 1 April lies after the report's end, so this column is not cut off there as
    // the hours are: the type shows 2.5 hours here and 4.0 when the range runs to 30 April.
    EXPECT_EQ(Printed(pages, "txtDateLastFlown"), (QStringList{"", DisplayFormat::MediumDate(QDate(2024, 2, 2)),
                                                               DisplayFormat::MediumDate(QDate(2024, 4, 1)), ""}));
    // Nothing flown prints blank on a line; the footer prints every total.
    EXPECT_EQ(Printed(pages, "txtTotalTime"), (QStringList{"100.0", "5.5", "2.5", ""}));
    EXPECT_EQ(Printed(pages, "MECommandNight"), (QStringList{"100.0", "", "", ""}));
    EXPECT_EQ(Printed(pages, "Instructor1"), (QStringList{"", "", "1.0", ""}));
    EXPECT_EQ(Printed(pages, "txtMECommandNight"), QStringList{"100.0"});
    EXPECT_EQ(Printed(pages, "txtMECoPilotDay"), QStringList{"3.0"});
    EXPECT_EQ(Printed(pages, "txtSEDualDay"), QStringList{"0.0"});
    EXPECT_EQ(Printed(pages, "txtInstrumentFlight"), QStringList{"0.7"});
    // 100.0 + 5.5 + 2.5 = 108.0. Co-pilot time counts at half in the next total, so the 2.0 hours
    // between 108.0 and 106.0 stand for 4.0 co-pilot hours.
    EXPECT_EQ(Printed(pages, "txtGrandTotalFlyingHours"), QStringList{"108.0"});
    EXPECT_EQ(Printed(pages, "txtTotalAeronauticalExperience"), QStringList{"106.0"});
    EXPECT_EQ(Printed(pages, "lblPage"), QStringList{"Page: 1 of 1"});
}

TEST_F(rptPilotExperienceSummaryTest, ARangeHasNoBroughtForwardLineAndCountsOnlyTheRange) {
    LogSmallLogbook();
    rptPilotExperienceSummary report;
    // The B737 was last flown on the day this range starts and its 5.5 hours still count, so the
    // start day is included.
    const auto pages = Laid(report, Date(2024, 4, 30), Date(2024, 2, 2));
    EXPECT_EQ(Printed(pages, "lblDate"), QStringList{"Date Range:"});
    EXPECT_EQ(Printed(pages, "txtDate"), QStringList{Long(Date(2024, 2, 2)) + " - " + Long(Date(2024, 4, 30))});
    EXPECT_EQ(Printed(pages, "txtAircraftType"), (QStringList{"B737", "C172", "Tiger Moth"}));
    EXPECT_EQ(Printed(pages, "txtTotalTime"), (QStringList{"5.5", "4.0", ""}));
    EXPECT_EQ(Printed(pages, "txtMECommandNight"), QStringList{"0.0"});
    // 5.5 + 4.0 = 9.5, with nothing from the 100.0 brought forward; the Tiger Moth keeps its line
    // although it adds no hours.
    EXPECT_EQ(Printed(pages, "txtGrandTotalFlyingHours"), QStringList{"9.5"});
    EXPECT_EQ(Printed(pages, "txtTotalAeronauticalExperience"), QStringList{"7.5"});
}

TEST_F(rptPilotExperienceSummaryTest, AnOverlongTypeAndRemarkEndInAnEllipsisWithinTheirColumns) {
    // With 0 brought forward that line is left out, so each control below prints exactly once.
    SetPastExperience(kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward, 0);
    SaveType(QString(20, u'W'), 1.0f, QString(100, u'M'));
    rptPilotExperienceSummary report;
    const auto pages = Laid(report, Date(2024, 3, 10), 0);
    for (const char* name : {"txtAircraftType", "txtRemarks"}) {
        const auto& control = report.Report().Layout().Control(QString::fromLatin1(name));
        const QStringList printed = Printed(pages, name);
        ASSERT_EQ(printed.size(), 1) << name;
        EXPECT_TRUE(printed[0].endsWith(u'…')) << name;
        // An ellipsis alone would also fit the column, so some of the text must remain in front of
        // it.
        EXPECT_GT(printed[0].size(), 2) << name;
        // The font is scaled to twips, the unit of the control's geometry, which makes the two
        // widths comparable.
        EXPECT_LE(QFontMetricsF(platform::ReportText::TwipsFont(control.Font())).horizontalAdvance(printed[0]),
                  control.Geometry().width())
            << name;
    }
}

TEST_F(rptPilotExperienceSummaryTest, TheHtmlExportHoldsEveryLineAndTheTotals) {
    LogSmallLogbook();
    rptPilotExperienceSummary report;
    report.Load(*Ann(), Date(2024, 3, 10), 0);
    // Declared before the file, so the file is closed before the folder is removed with its
    // contents.
    QTemporaryDir folder;
    const QString path = folder.filePath("summary.html");
    ASSERT_TRUE(report.Report().ExportHtml(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The logbook and date are those of the as-at test, hence the same 108.0 and 106.0. Only the
    // presence of each text is checked, not its place.
    for (const char* text : {"SUMMARY OF EXPERIENCE", "(Brought Fwd)", "B737", "C172", "Tiger Moth", "vintage",
                             "Total Hours:", "Grand Total Flying Hours (Bold Totals):", "108.0",
                             "Total Aeronautical Experience (50% Co-Pilot Time):", "106.0"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(text))) << text;
}

}  // namespace
