/*
 * Checks the pilot logbook report: entries in order, hours placed by engine type, a new page for
 * each year, and long texts that are either cut or wrapped. Each test logs its entries for Ann,
 * loads the report over a date range and reads the printed texts of its named controls, from all
 * pages or from one. Settings such as the certification have to be saved before the report is
 * loaded. One test also compares the layout with the text of the PDF.
 */
#include "kyt/reports/rptPilotLogbook.h"

#include <QFontMetricsF>

#include "kyt/reports/rptPilotKYT.h"
#include "platform/report/ReportText.h"
#include "tests/kyt/experience/ExperienceTestSupport.h"
#include "tests/kyt/reports/ReportPages.h"

using namespace kyt;
using kyttest::Printed;
using kyttest::PrintedOn;

namespace {

// Adds a logbook that crosses a year end to the shared experience fixture. The entries of 15
// December share a date, so their printed order cannot come from the date alone.
class rptPilotLogbookTest : public kyttest::ExperienceTest {
protected:
    // Three entries on 15 December 2019 (single-engine, multi-engine, single-engine) and one on 10 January 2020.
    void LogYearEnd() {
        const int16_t cessna = AddAircraft("VH-ONE", "C172", kytdb::kytSingleEngine);
        const int16_t boeing = AddAircraft("VH-TWO", "B737", kytdb::kytMultiEngine);
        // The callback fills in the new entry; whatever it leaves alone stays unset and prints
        // blank.
        Log(Date(2019, 12, 15), cessna, [](kytdb::PilotLogbookEntry& entry) {
            entry.setPilotInCommand("Self");
            entry.Command()->setDay(1.5f);
            entry.setDetails("first");
        });
        Log(Date(2019, 12, 15), boeing, [](kytdb::PilotLogbookEntry& entry) {
            // Sixty wide letters overflow the name column, which the test of cut names relies on.
            entry.setPilotInCommand(QString(60, u'W'));
            entry.Command()->setDay(2.0f);
            entry.CoPilot()->setNight(0.7f);
            entry.setInstructor(1, 1.0f);
            entry.setDetails("Sydney to Melbourne and back again, with a long delay at the gate for the weather");
        });
        Log(Date(2019, 12, 15), cessna, [](kytdb::PilotLogbookEntry& entry) {
            entry.setDetails("third");
            entry.setInstrumentGround(0.5f);
        });
        Log(Date(2020, 1, 10), cessna, [](kytdb::PilotLogbookEntry& entry) { entry.Dual()->setDay(1.2f); });
    }
};

// Four entries would fit on one page, so the second page comes from the change of year alone.
TEST_F(rptPilotLogbookTest, EntriesPrintInOrderWithTheirEngineColumnsAndEachYearOnItsOwnPage) {
    LogYearEnd();
    const auto settings = Ann()->Settings();
    settings->setInstructorTitle(1, "Check Pilot");
    settings->setDisplayReportCertification(true);
    settings->Save();
    rptPilotLogbook report;
    // Load takes the start date before the end date here, the other way round from the experience
    // summary. The first entries fall on the start day itself and are included.
    report.Load(*Ann(), Date(2019, 12, 15), Date(2020, 1, 15));
    const auto& pages = report.Report().Pages();
    ASSERT_EQ(pages.size(), 2u);
    // Each page header shows the year of its own lines.
    EXPECT_EQ(PrintedOn(pages[0], "txtYear"), QStringList{"2019"});
    EXPECT_EQ(PrintedOn(pages[0], "txtDay"), (QStringList{"15", "15", "15"}));
    EXPECT_EQ(PrintedOn(pages[0], "txtMonth"), (QStringList{"Dec", "Dec", "Dec"}));
    EXPECT_EQ(PrintedOn(pages[1], "txtYear"), QStringList{"2020"});
    EXPECT_EQ(PrintedOn(pages[1], "txtDay"), QStringList{"10"});
    EXPECT_EQ(PrintedOn(pages[1], "txtMonth"), QStringList{"Jan"});
    EXPECT_EQ(Printed(pages, "txtAircraftRego"), (QStringList{"VH-ONE", "VH-TWO", "VH-ONE", "VH-ONE"}));
    EXPECT_EQ(Printed(pages, "txtAircraftType"), (QStringList{"C172", "B737", "C172", "C172"}));
    // The multi-engine entry fills only multi-engine columns; hours of 0 are blank.
    EXPECT_EQ(Printed(pages, "SECommandDay"), (QStringList{"1.5", "", "", ""}));
    EXPECT_EQ(Printed(pages, "MECommandDay"), (QStringList{"", "2.0", "", ""}));
    EXPECT_EQ(Printed(pages, "MECoPilotNight"), (QStringList{"", "0.7", "", ""}));
    EXPECT_EQ(Printed(pages, "SEDualDay"), (QStringList{"", "", "", "1.2"}));
    EXPECT_EQ(Printed(pages, "InstrumentGround"), (QStringList{"", "", "0.5", ""}));
    EXPECT_EQ(PrintedOn(pages[0], "txtInstructor1").join(u' ').replace(u'\n', u' '), "Check Pilot");
    EXPECT_EQ(Printed(pages, "Instructor1"), (QStringList{"", "1.0", "", ""}));
    // The logbook passes "has" where the KYT report passes "have"; the next line pins that wording
    // in the printed text.
    EXPECT_EQ(Printed(pages, "lblCertification"), QStringList{rptPilotKYT::Certification("Ann", "has")});
    EXPECT_TRUE(Printed(pages, "lblCertification")[0].contains("entries has been checked"));
    // Page numbers run through the whole report and do not start again with a new year.
    EXPECT_EQ(Printed(pages, "lblPage"), (QStringList{"Page: 1 of 2", "Page: 2 of 2"}));
    // A4 landscape, the 15,095-twip layout between the margins.
    const auto& layout = report.Report().Layout();
    EXPECT_EQ(layout.Orientation(), platform::ReportOrientation::Landscape);
    // 16,838 twips of A4 landscape width less the 15,095 of the layout leaves 1,743 for both
    // margins.
    EXPECT_LE(layout.LeftMargin() + layout.RightMargin(), 1743);
    for (const auto& page : pages) {
        for (const auto& item : page.items)
            EXPECT_LE(item.rect.right(), layout.PageWidth() - layout.RightMargin() + 1) << item.name.toStdString();
    }
}

// Two ways of handling text that is too wide: the name stays on one line and ends in an ellipsis,
// while the details wrap and lose nothing.
TEST_F(rptPilotLogbookTest, ANameWiderThanItsColumnIsCutAndTheDetailsGrow) {
    LogYearEnd();
    rptPilotLogbook report;
    report.Load(*Ann(), Date(2019, 12, 15), Date(2019, 12, 15));
    const auto& pages = report.Report().Pages();
    const QStringList names = Printed(pages, "txtPilotInCommand");
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], "Self");
    EXPECT_TRUE(names[1].endsWith(u'…'));
    const auto& control = report.Report().Layout().Control("txtPilotInCommand");
    // Measured with the font in twips, the unit of the control's width.
    EXPECT_LE(QFontMetricsF(platform::ReportText::TwipsFont(control.Font())).horizontalAdvance(names[1]),
              control.Geometry().width());
    for (const auto& item : pages[0].items) {
        if (item.name == "txtDetails" && item.Text().startsWith("Sydney")) {
            EXPECT_GT(item.lines.size(), 1) << "the details print whole, on several lines";
            // Wrapping breaks at spaces, so joining the lines with a space restores the original
            // text.
            EXPECT_EQ(item.lines.join(u' '),
                      "Sydney to Melbourne and back again, with a long delay at the gate for "
                      "the weather");
        }
    }
    EXPECT_EQ(Printed(pages, "lblCertification"), QStringList{""});
}

// Details print whole on as many lines as they need, on paper as in the layout, on every page.
TEST_F(rptPilotLogbookTest, LongDetailsPrintWholeInThePdf) {
    // The point of this test is the PDF text, so it is skipped as a whole without the tool.
    if (!kyttest::HavePdfToText()) GTEST_SKIP() << "pdftotext is missing";
    const int16_t cessna = AddAircraft("VH-ONE", "C172", kytdb::kytSingleEngine);
    QStringList all;
    // Twenty-eight wrapped entries, one a day, make the report long enough to test wrapping beyond
    // a few lines.
    for (int day = 1; day <= 28; ++day) {
        // As long as the logbook keeps: 100 characters.
        const QString details = QStringLiteral(
                                    "Day%1 circuits, a full ILS approach to runway 16R, a missed approach "
                                    "and the hold at BOREE NDB end%1")
                                    .arg(day, 2, 10, QLatin1Char('0'));
        // The day number replaces both %1 marks, giving Day01 at the start and end01 at the end.
        // These two words differ from entry to entry, so a lost beginning or a cut end shows up.
        // Two digits keep each text at 100 characters.
        ASSERT_EQ(details.size(), 100);
        all << details;
        Log(Date(2019, 11, day), cessna, [&](kytdb::PilotLogbookEntry& entry) {
            entry.setDetails(details);
            entry.Command()->setDay(1.0f);
        });
    }
    rptPilotLogbook report;
    report.Load(*Ann(), Date(2019, 11, 1), Date(2019, 11, 28));
    QStringList printed = Printed(report.Report().Pages(), "txtDetails");
    for (QString& text : printed) text.replace(u'\n', u' ');
    // One comparison covers order, completeness and the absence of duplicates.
    EXPECT_EQ(printed, all);
    // The PDF text may break lines elsewhere than the layout does, so it is searched word by word
    // and not for whole sentences.
    const QString words = kyttest::PdfPages(report.Report()).join(u' ');
    for (const QString& details : all)
        for (const QString& word : details.split(u' '))
            EXPECT_TRUE(words.contains(word)) << word.toStdString() << " of " << details.toStdString();
}

TEST_F(rptPilotLogbookTest, AnEndBeforeTheStartOrADayWithoutEntriesGivesNoLines) {
    LogYearEnd();
    // The first range, 16 December to 9 January, fits exactly between the logged dates. The second
    // is reversed; the right way round it would take in all four entries, so an empty result shows
    // that the dates are not swapped.
    for (const auto& [start, end] :
         {std::pair{Date(2019, 12, 16), Date(2020, 1, 9)}, std::pair{Date(2020, 1, 15), Date(2019, 12, 1)}}) {
        rptPilotLogbook report;
        report.Load(*Ann(), start, end);
        // Each entry prints one day, so no txtDay means no entry lines.
        EXPECT_TRUE(Printed(report.Report().Pages(), "txtDay").isEmpty());
    }
}

}  // namespace
