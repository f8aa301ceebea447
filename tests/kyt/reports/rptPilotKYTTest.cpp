/*
 * Checks the KYT report in its two forms, one crew member over a range of days and all crew on a
 * single day. The fixture saves settings and daily hours to the test database, a report is loaded
 * from them, and the tests compare the texts and rectangles of its named controls. Data must be
 * saved before the report is loaded. Where pdftotext is available, some tests also read the text
 * back from the PDF. The last test goes through the print dialog instead, to see how a library
 * error reaches the user.
 */
#include "kyt/reports/rptPilotKYT.h"

#include <QPushButton>

#include "kyt/reports/PilotReports.h"
#include "kyt/reports/frmPrint.h"

#include "kyt/toolkit/DisplayFormat.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/reports/ReportPages.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;
using kyttest::Printed;

namespace {

// Day of March 2020 as an OLE date, which counts in whole days, so adding a number moves on by
// that many days and may run into April.
double Date(int day) {
    return kytdb::OleDate::FromDate(QDate(2020, 3, day));
}

QString Short(int day) {
    return DisplayFormat::ShortDate(QDate(2020, 3, day));
}

class rptPilotKYTTest : public kyttest::KytWidgetTest {
protected:
    std::shared_ptr<kytdb::Pilot> Crew(const QString& name) { return Database().Pilots()->Item(name); }

    // A crew member whose first duty total counts 7 days against a fixed limit of 20 hours.
    void MakeWithLimit(const QString& name, int days) {
        MakeCrewMember(name);
        const auto settings = Crew(name)->Settings();
        settings->DutyTotal(1)->setDays(static_cast<int16_t>(days));
        settings->DutyTotal(1)->setMaxHours(kytdb::KytCommon::NewTotalItemLimit(20));
        settings->Save();
    }
    // One day to store. Times are clock readings written as numbers: 530 is 05:30, 0 is midnight,
    // and a second duty of 0 to 0 means none. dutyDay is given and not worked out from the times:
    // 0530 to 1730 and 1900 to 2100 span 14 hours, yet Ann's first day says 10.0. remarks must
    // point to a string, empty for no remark.
    struct Day {
        int day;
        int on1, off1, on2, off2;
        float dutyDay;
        int16_t takeoffs;
        kytdb::DutyRestLocationType rest;
        const char* remarks;
    };
    // Fills both duties and the day's figures and saves them as hours; a remark is set on the day
    // itself, outside the hours. The crew member has to exist already.
    void Store(const QString& name, const Day& d) {
        const auto day = Crew(name)->Days()->Item(Date(d.day));
        const auto hours = day->Hours();
        // Each call makes a new period, so the two duties never share one object.
        const auto duty = [](int on, int off) {
            auto period = std::make_shared<kytdb::TimeOnOff>();
            period->setTimeOn(static_cast<int16_t>(on));
            period->setTimeOff(static_cast<int16_t>(off));
            return period;
        };
        hours->setDuty(1, duty(d.on1, d.off1));
        hours->setDuty(2, duty(d.on2, d.off2));
        hours->setDutyDay(d.dutyDay);
        hours->setFlightTakeoffs(d.takeoffs);
        hours->DutyRestLocation = d.rest;
        hours->Save(0.0);
        if (d.remarks[0] != '\0') day->setRemarks(QString::fromLatin1(d.remarks));
    }
    // Ann: a split duty resting at resting accommodation with two take-offs and a remark; a split duty resting at
    // sleeping accommodation that starts at midnight and meets the 20-hour limit exactly; half an hour that goes
    // past it; and a day with nothing.
    void StoreAnnsWeek() {
        MakeWithLimit("Ann", 7);
        Store("Ann", {2, 530, 1730, 1900, 2100, 10.0f, 2, kytdb::dbDutyRestAtRestingAccomodation, "Ferry flight"});
        Store("Ann", {3, 0, 800, 1000, 1200, 10.0f, 0, kytdb::dbDutyRestAtSleepingAccomodation, ""});
        Store("Ann", {4, 1000, 1030, 0, 0, 0.5f, 0, kytdb::dbDutyRestAtRestingAccomodation, ""});
    }
};

// Four days give seven lines. The 2nd takes three (first duty, second duty with the resting place
// in the date column, remark), the 3rd takes two, and the 4th and 5th one each. The same position
// in each seven-item list below belongs to the same printed line.
TEST_F(rptPilotKYTTest, EveryDayHasAFirstDutyLineAndSplitDutiesAndRemarksFollowIt) {
    StoreAnnsWeek();
    rptPilotKYT report;
    report.Load(*Crew("Ann"), Date(2), Date(5), true);
    const auto& pages = report.Report().Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Printed(pages, "txtDate"),
              (QStringList{Short(2), "Rest Acc.", "", Short(3), "Sleep Ac.", Short(4), Short(5)}));
    // The fourth entry is the duty that starts at midnight: an on time of 0 prints blank, while
    // its off time of 0800 still prints.
    EXPECT_EQ(Printed(pages, "txtDutyOn"), (QStringList{"0530", "1900", "", "", "1000", "1000", ""}));
    EXPECT_EQ(Printed(pages, "txtDutyOff"), (QStringList{"1730", "2100", "", "0800", "1200", "1030", ""}));
    EXPECT_EQ(Printed(pages, "txtRemarks"), (QStringList{"", "", "Ferry flight", "", "", "", ""}));
    // Remaining exactly 0 on the 3rd is no excess; -0.5 on the 4th is.
    EXPECT_EQ(Printed(pages, "txtLimitationExceeded"), (QStringList{"", "", "", "", "", "*", "*"}));
    // The 7-day total runs 10.0, then 10.0 + 10.0 = 20.0, then 20.0 + 0.5 = 20.5. It stays at 20.5
    // on the empty 5th, which is why that day carries an asterisk as well.
    EXPECT_EQ(Printed(pages, "txtDutyTotal1"), (QStringList{"10.0", "", "", "20.0", "", "20.5", "20.5"}));
    EXPECT_EQ(Printed(pages, "txtDutyDay"), (QStringList{"10.0", "", "", "10.0", "", "0.5", ""}));
    // The day's take-offs in hours form, blank when none; the total and the night counts as whole numbers, 0 shown.
    EXPECT_EQ(Printed(pages, "txtTakeoffs"), (QStringList{"2.0", "", "", "", "", "", ""}));
    EXPECT_EQ(Printed(pages, "txtNightTakeoffs"), (QStringList{"0", "", "", "0", "", "0", "0"}));
    // These controls may be missing from the page or print blank; the loop accepts both and fails
    // on any text.
    for (const char* never : {"txtDutyTotal3", "txtFlightTotal5", "lblDutyTotal3", "lblFlightTotal5"}) {
        for (const QString& text : Printed(pages, QString::fromLatin1(never))) EXPECT_EQ(text, "") << never;
    }
    EXPECT_EQ(Printed(pages, "txtName"), QStringList{"Ann"});
    EXPECT_EQ(Printed(pages, "txtDateRange"),
              QStringList{kyttest::LongDate(Date(2)) + " - " + kyttest::LongDate(Date(5))});
    // A total's heading is the number of days it counts.
    EXPECT_EQ(Printed(pages, "lblDutyTotal1"), QStringList{"7"});
    EXPECT_EQ(Printed(pages, "lblPage"), QStringList{"Page: 1 of 1"});
    EXPECT_EQ(Printed(pages, "lblCertification"), QStringList{""});

    rptPilotKYT without;
    // The same days without remarks: only the remark line of the 2nd drops out, leaving 7 - 1 = 6
    // lines.
    without.Load(*Crew("Ann"), Date(2), Date(5), false);
    EXPECT_EQ(Printed(without.Report().Pages(), "txtRemarks").join(""), "");
    EXPECT_EQ(Printed(without.Report().Pages(), "txtDate").size(), 6);
}

// The second argument becomes the verb of the sentence: "have" in this report, "has" in the
// logbook. The first check pins the full wording, so the later one can compare the printed text
// with the function's own result.
TEST_F(rptPilotKYTTest, TheCertificationSentencesAreExact) {
    EXPECT_EQ(rptPilotKYT::Certification("Ann", "have"),
              "I, Ann, certify that the above entries have been checked and verified as correct. "
              "_______________________    ____/____/________");
    MakeCrewMember("Ann");
    const auto settings = Crew("Ann")->Settings();
    settings->setDisplayReportCertification(true);
    settings->Save();
    rptPilotKYT report;
    report.Load(*Crew("Ann"), Date(2), Date(2), false);
    EXPECT_EQ(Printed(report.Report().Pages(), "lblCertification"),
              QStringList{rptPilotKYT::Certification("Ann", "have")});
}

// With the certification off the report footer prints nothing: whatever the number of days, no page holds only
// the page header and footer, and the PDF's last page is one of days.
TEST_F(rptPilotKYTTest, WithoutCertificationNoPageIsLeftWithoutDays) {
    MakeCrewMember("Ann");
    const auto settings = Crew("Ann")->Settings();
    settings->setDisplayReportCertification(false);
    settings->Save();
    // 32 days fill the first page; a report footer laid out after 33 to 35 would not fit below them.
    for (int days = 31; days <= 36; ++days) {
        rptPilotKYT report;
        // Both end days are printed, hence the minus 1: 36 days run from 1 March to 5 April.
        report.Load(*Crew("Ann"), Date(1), Date(1) + days - 1, false);
        const auto& pages = report.Report().Pages();
        for (const auto& page : pages)
            EXPECT_FALSE(kyttest::PrintedOn(page, "txtDate").isEmpty()) << days << " days, page " << page.number;
        // Without pdftotext the check on the laid out pages above still runs; only the comparison
        // with the PDF is left out.
        if (!kyttest::HavePdfToText()) continue;
        const QStringList printed = kyttest::PdfPages(report.Report());
        ASSERT_EQ(printed.size(), pages.size());
        for (size_t page = 0; page < pages.size(); ++page) {
            const QStringList dates = kyttest::PrintedOn(pages[page], "txtDate");
            // The emptiness test comes first because front() needs at least one date.
            EXPECT_TRUE(!dates.isEmpty() && printed[page].contains(dates.front()))
                << days << ": " << printed[page].toStdString();
        }
    }
}

// Titles merged over the crew that are wider than their column print whole on more lines, the rule below them
// moving down with them.
TEST_F(rptPilotKYTTest, AllCrewHeadingsWiderThanTheirColumnsPrintWhole) {
    // Three different day counts make the merged heading long; they appear in crew order, joined
    // by commas.
    MakeWithLimit("Ann", 365);
    MakeWithLimit("Bob", 28);
    MakeWithLimit("Cy", 90);
    rptPilotKYT report;
    report.LoadForAllPilots(Date(2));
    const auto& pages = report.Report().Pages();
    const QStringList heading = Printed(pages, "lblDutyTotal1");
    ASSERT_EQ(heading.size(), 1);
    EXPECT_FALSE(heading[0].contains(u'…')) << heading[0].toStdString();
    // The heading may break between the numbers, so line breaks and spaces are removed before
    // comparing.
    EXPECT_EQ(QString(heading[0]).replace(u'\n', u' ').remove(u' '), "365,28,90");
    const auto& items = pages[0].items;
    // Returns a copy of the first item with the name, which has to be on the first page.
    const auto named = [&](const QString& name) {
        return *std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
    };
    // Read from top to bottom: the heading ends no lower than the rule, and the rule lies no lower
    // than the first crew line. A rule that stayed in place under a taller heading would fail
    // here.
    EXPECT_LE(named("lblDutyTotal1").rect.bottom(), named("linHeadings").rect.top());
    EXPECT_LE(named("linHeadings").rect.top(), named("txtDate").rect.top());
    if (!kyttest::HavePdfToText()) return;
    const QString words = kyttest::PdfPages(report.Report()).join(u' ');
    EXPECT_FALSE(words.contains(u'…')) << words.toStdString();
    // The PDF text may split the heading over lines, so only pieces of it are looked for.
    EXPECT_TRUE(words.contains("365,")) << words.toStdString();
    EXPECT_TRUE(words.contains("90")) << words.toStdString();
}

TEST_F(rptPilotKYTTest, TheLayoutFitsAcrossAnA4LandscapePage) {
    StoreAnnsWeek();
    for (const bool allCrew : {false, true}) {
        rptPilotKYT report;
        if (allCrew) {
            report.LoadForAllPilots(Date(2));
        } else {
            // Ann's 31 days print as 34 lines, with two second duties and one remark added.
            report.Load(*Crew("Ann"), Date(1), Date(31), true);
        }
        const auto& layout = report.Report().Layout();
        EXPECT_EQ(layout.Orientation(), platform::ReportOrientation::Landscape);
        // A4 landscape is 16,838 twips wide, and 1,103 + 15,735 = 16,838: margins at this bound
        // leave exactly the required print width.
        EXPECT_LE(layout.LeftMargin() + layout.RightMargin(), 1103);
        EXPECT_GE(layout.PrintWidth(), 15735);
        for (const auto& page : report.Report().Pages()) {
            for (const auto& item : page.items) {
                // One twip of slack on either side allows for rounding.
                EXPECT_LE(item.rect.right(), layout.PageWidth() - layout.RightMargin() + 1) << item.name.toStdString();
                EXPECT_GE(item.rect.left(), layout.LeftMargin() - 1) << item.name.toStdString();
            }
        }
    }
}

// Bob has no stored day, so his line shows what an empty day looks like beside Ann's.
TEST_F(rptPilotKYTTest, AllCrewHaveALineEachWithMergedHeadingsAndTheOtherNumberForms) {
    MakeWithLimit("Ann", 7);
    MakeWithLimit("Bob", 14);
    for (const char* name : {"Ann", "Bob"}) {
        const auto settings = Crew(name)->Settings();
        settings->InstrumentApproach(1)->setName("GPS 1");
        settings->InstrumentApproach(1)->setEnabled(true);
        settings->Save();
    }
    // 12 hours stay below the 20-hour limit, so no asterisk is due. The remark is there to show
    // that this form leaves it out.
    Store("Ann", {2, 600, 1800, 0, 0, 12.0f, 12, kytdb::dbDutyRestNoAccomodation, "not printed"});
    rptPilotKYT report;
    report.LoadForAllPilots(Date(2));
    const auto& pages = report.Report().Pages();
    EXPECT_EQ(Printed(pages, "lblTitle"), QStringList{"KYT - ALL PILOTS"});
    EXPECT_EQ(Printed(pages, "lblName"), QStringList{"Date Selected:"});
    EXPECT_EQ(Printed(pages, "txtName"), QStringList{kyttest::LongDate(Date(2))});
    // An empty list means that the control is not printed at all; a control printed without text
    // would give a list holding one empty string.
    EXPECT_TRUE(Printed(pages, "lblDateRange").isEmpty());
    EXPECT_TRUE(Printed(pages, "lblAsteriskInfo").isEmpty());
    EXPECT_EQ(Printed(pages, "lblDate"), QStringList{"Pilot"});
    EXPECT_TRUE(Printed(pages, "lblDutyOn").isEmpty());
    EXPECT_TRUE(Printed(pages, "lblDutyOff").isEmpty());
    EXPECT_EQ(Printed(pages, "lblDutyTotal1"), QStringList{"7,14"});
    // Both crew members use the same approach name, so it appears once, and the heading drops the
    // space in it.
    EXPECT_EQ(Printed(pages, "lblInstrumentApproach1"), QStringList{"GPS1"});
    EXPECT_EQ(Printed(pages, "txtDate"), (QStringList{"Ann", "Bob"}));
    EXPECT_EQ(Printed(pages, "txtDutyOn"), (QStringList{"", ""}));
    // The number forms are the reverse of the single crew member's report: the day's take-offs are
    // whole numbers with 0 shown, and the total has a decimal and is blank when there is none.
    EXPECT_EQ(Printed(pages, "txtTakeoffs"), (QStringList{"12", "0"}));
    EXPECT_EQ(Printed(pages, "txtTakeoffsTotal1"), (QStringList{"12.0", ""}));
    EXPECT_EQ(Printed(pages, "txtLimitationExceeded"), (QStringList{"", ""}));
    EXPECT_EQ(Printed(pages, "txtRemarks"), (QStringList{"", ""}));
    // The name column holds a long name beside the duty figures.
    const auto& layout = report.Report().Layout();
    EXPECT_LE(layout.Control("txtDate").Geometry().right(), layout.Control("txtDutyDay").Geometry().left());
    EXPECT_EQ(layout.Control("lblDuty").Geometry().left(), layout.Control("lblDutyDay").Geometry().left());
    EXPECT_GE(layout.Control("linDuty").Geometry().left(), layout.Control("txtDate").Geometry().right());
}

// Deleting the crew member while the test still holds the object makes filling the report fail.
// The failure has to end in a message, not in an empty preview.
TEST_F(rptPilotKYTTest, ALibraryErrorWhileAReportIsFilledShowsItsTextAndNoReport) {
    MakeCrewMember("Ann");
    prompts->SetPrinterNames({"Office"});
    const auto gone = Crew("Ann");
    ASSERT_TRUE(Database().Pilots()->Delete(gone));
    for (const int16_t report : {PilotReports::kytReportDutyFlightTimes, PilotReports::kytReportLogbook}) {
        // Answers are queued before DoPrint because it opens its windows during the call. The
        // first one presses OK in the print dates window.
        prompts->AnswerModal([](QDialog& window) { static_cast<frmPrint&>(window).cmdOK->click(); });
        // The duty and flight times report asks one more question before it is filled, so its
        // answer must be queued ahead of the one for the error message.
        if (report == PilotReports::kytReportDutyFlightTimes) prompts->AnswerMessage(kytNo);
        prompts->AnswerMessage(kytOK);
        PilotReports().DoPrint(gone, report, Date(2), nullptr);
        // Nothing left in the queue shows that each expected window and message did appear.
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty()) << report;
        const auto messages = prompts->RecordsOf(PromptKind::Message);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().icon, kytCritical) << report;
        EXPECT_FALSE(messages.back().text.isEmpty()) << report;
        // Only the print dates window was shown: no preview.
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).back().text, "frmPrint");
    }
}

}  // namespace
