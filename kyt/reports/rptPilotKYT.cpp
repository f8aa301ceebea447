/*
 * Fills and shows a landscape report of duty, flight, take-off, landing, night and instrument
 * figures, either day by day for one crew member or one line per crew member for a single day. A
 * table of column groups, built once, gives the names and places of the detail boxes, their
 * headings and the record set's fields, and later steps find them by those names. The constructor
 * builds the layout; Load or LoadForAllPilots then sets the captions, fits the headings, fills a
 * new record set and hands it to the layout, and Show comes last. LoadForAllPilots reshapes the
 * layout and nothing turns it back, so one report object serves one of the two forms.
 */
#include "kyt/reports/rptPilotKYT.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <vector>

#include "kyt/app/MKyt.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/PromptReportServices.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/WorkProgress.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/SummaryItemTitles.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotTotalApproach.h"
#include "kytdb/settings/PilotTotalCompleted.h"
#include "kytdb/settings/PilotTotalFlightCompleted.h"
#include "kytdb/settings/PilotTotalHoursCompleted.h"
#include "kytdb/settings/PilotTotalHoursRemaining.h"
#include "kytdb/settings/PilotTotals.h"
#include "platform/report/ReportText.h"

namespace kyt {
namespace {

using MPrint::ReportFont;

using platform::ReportAlignment;
using platform::ReportFieldType;
using platform::ReportSection;
using platform::ReportSectionKind;

// The layout is 15,735 twips wide: with 550 and 553 twips at the sides it fills an A4 landscape page.
constexpr int kWidth = 15735;
constexpr int kLeftMargin = 550;
// The right margin is what the width and left margin leave over. The page lies on its side, so
// A4's height is the measure across.
constexpr int kRightMargin = platform::ReportLayout::kA4Height - kWidth - kLeftMargin;
constexpr int kTopMargin = 600;
constexpr int kBottomMargin = 600;
constexpr int kMarkerWidth = 120;
constexpr int kDateWidth = 1000;
// Wide enough for a crew member's name; it runs over the hidden sign-on and sign-off columns.
constexpr int kNameWidth = 1890;
constexpr int kTimeWidth = 440;
constexpr int kNumberWidth = 470;
// The instrument checks' columns are a little wider for the names of the approaches over them.
constexpr int kCheckWidth = 540;
constexpr int kRemarksWidth = 10000;
// Taken off both sides of a column, so that text keeps clear of the rules on the column edges: a
// 470 twip column holds a box 430 wide.
constexpr int kInset = 20;
constexpr int kRow = 220;
constexpr double kPoints = 7;
// The column headings are smaller, so that a title such as an approach's name fits its column.
constexpr double kHeadingPoints = 5.5;
// The three heading rows and the rule under them.
constexpr int kTopRow = 0;
// The rows are 220 high and 10 apart, starting at 0, 230 and 460. The last ends at 680, which
// leaves 40 above the rule at 720.
constexpr int kGroupRow = 230;
constexpr int kColumnRow = 460;
constexpr int kRuleTop = 720;

// These two counts make the columns, while SetHeadings and FillFigures run to MaxDutyTotals and
// MaxFlightTotals and look up controls and fields by number. The columns must reach at least as
// far as those loops.
constexpr int kDutyTotals = 3;
constexpr int kFlightTotals = 5;

// One column of the detail lines: its field, its heading label and caption, and its width.
struct Column {
    // The field names the record set's field and, with "txt" before it, the text box of the detail
    // line. An empty heading means that no label is made, as for the asterisk's column.
    QString field;
    QString heading;
    QString caption;
    int width = kNumberWidth;
    bool leftAligned = false;
    // Distance from the left edge of the layout in twips, set at the end of MakeGroups once the
    // widths and the order are settled.
    int left = 0;
};

// A group of columns under one heading of the middle row; the night groups stand under "NIGHT" too.
struct Group {
    // The label's name must begin with three letters that BuildDetail can replace: "lblDuty" also
    // gives the rules "lblDutyRule" in the page header and "linDuty" in the detail.
    QString name;
    QString caption;
    bool night = false;
    std::vector<Column> columns;
};

// Numbers count from 1, as the totals do: "DutyTotal" and 2 give "DutyTotal2". Layout, headings
// and figures go through this one form, so their names agree.
QString Numbered(const char* stem, int n) {
    return QLatin1String(stem) + QString::number(n);
}

// A group of the day's value and its totals.
Group DayAndTotals(const char* name, const char* caption, bool night, const char* dayField, const char* dayCaption,
                   const char* totalStem, int totals) {
    Group group{QLatin1String(name), QLatin1String(caption), night, {}};
    // The day's label takes its name from the group, so "lblDuty" gives "lblDutyDay", which
    // LoadForAllPilots looks up by that name.
    group.columns.push_back(
        {QLatin1String(dayField), QLatin1String(name) + QStringLiteral("Day"), QLatin1String(dayCaption)});
    // The totals' captions stay empty here; SetHeadings fills them from the summary titles, which
    // can differ between crew members.
    for (int n = 1; n <= totals; ++n)
        group.columns.push_back({Numbered(totalStem, n), QStringLiteral("lbl") + Numbered(totalStem, n), QString()});
    return group;
}

// The order of the groups is their order on paper. The three night groups must stay side by side,
// because the "NIGHT" heading spans from the first of them to the last.
std::vector<Group> MakeGroups() {
    const kytdb::Constants counts;
    std::vector<Group> groups;
    // This group has no name or caption, so it gets neither a group heading nor a rule before it.
    groups.push_back({QString(),
                      QString(),
                      false,
                      {{QStringLiteral("LimitationExceeded"), QString(), QString(), kMarkerWidth, true},
                       {QStringLiteral("Date"), QStringLiteral("lblDate"), QStringLiteral("Date"), kDateWidth, true}}});
    Group duty = DayAndTotals("lblDuty", "DUTY", false, "DutyDay", "Day", "DutyTotal", kDutyTotals);
    // On and Off go before the day's hours, so the duty columns read On, Off, Day and then the
    // totals. LoadForAllPilots relies on On and Off lying next to the date, since the names run
    // over them.
    duty.columns.insert(
        duty.columns.begin(),
        {{QStringLiteral("DutyOn"), QStringLiteral("lblDutyOn"), QStringLiteral("On"), kTimeWidth, true},
         {QStringLiteral("DutyOff"), QStringLiteral("lblDutyOff"), QStringLiteral("Off"), kTimeWidth, true}});
    groups.push_back(duty);
    groups.push_back(DayAndTotals("lblFlight", "FLIGHT", false, "FlightTime", "Day", "FlightTotal", kFlightTotals));
    groups.push_back(DayAndTotals("lblTakeoffs", "TakeOff", false, "Takeoffs", "Day", "TakeoffsTotal",
                                  counts.MaxFlightTakeoffAndLandingsTotals()));
    groups.push_back(DayAndTotals("lblLandings", "Landing", false, "Landings", "Day", "LandingsTotal",
                                  counts.MaxFlightTakeoffAndLandingsTotals()));
    groups.push_back(DayAndTotals("lblInstrument", "INSTR.", false, "InstrumentTime", "Time", "InstrumentTimeTotal",
                                  counts.MaxInstrumentTimeTotals()));
    groups.push_back(DayAndTotals("lblNightFlight", "Flight", true, "NightFlightTime", "Day", "NightFlightTotal",
                                  counts.MaxNightFlightTotals()));
    groups.push_back(DayAndTotals("lblNightTakeoffs", "TakeOff", true, "NightTakeoffs", "Day", "NightTakeoffsTotal",
                                  counts.MaxNightTakeoffAndLandingsTotals()));
    groups.push_back(DayAndTotals("lblNightLandings", "Landing", true, "NightLandings", "Day", "NightLandingsTotal",
                                  counts.MaxNightTakeoffAndLandingsTotals()));
    // The checks have no value of the day, only a column for each approach, so they are not made
    // with DayAndTotals.
    Group checks{QStringLiteral("lblInstrumentChecks"), QStringLiteral("INSTR. CHECKS - DUE DAYS"), false, {}};
    for (int n = 1; n <= counts.MaxInstrumentApproaches(); ++n)
        checks.columns.push_back({Numbered("InstrumentApproach", n),
                                  QStringLiteral("lbl") + Numbered("InstrumentApproach", n), QString(), kCheckWidth});
    groups.push_back(checks);
    // Each column starts where the one before it ends, across group borders too: the marker at 0,
    // Date at 120, DutyOn at 1120, DutyOff at 1560, DutyDay at 2000, and the flight group at 3880
    // after four columns of 470.
    int left = 0;
    for (Group& group : groups) {
        for (Column& column : group.columns) {
            column.left = left;
            left += column.width;
        }
    }
    return groups;
}

// Built at the first call and then shared by all reports. It must not change afterwards, because
// layouts and record sets made at different times have to use the same names.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = MakeGroups();
    return groups;
}

// Returns the new control so that a caller can go on to set its alignment in the same statement.
platform::ReportControl& Label(ReportSection& section, const QString& name, const QRect& place, const QString& caption,
                               double points = kPoints, bool bold = false) {
    return MPrint::AddLabel(section, name, place, caption, points, bold);
}

QString LongDate(double oleDate) {
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QLocale::LongFormat);
}

// Hours and times print blank when they are nothing, so that only what was recorded stands out.
QString Hours(double hours) {
    return hours == 0.0 ? QString() : DisplayFormat::OneDecimal(hours);
}

// The time is a number of hours and minutes written together and padded to four digits, so 730
// prints as "0730".
QString Time(int hhmm) {
    return hhmm == 0 ? QString() : QStringLiteral("%1").arg(hhmm, 4, 10, QLatin1Char('0'));
}

// Unlike Hours, this prints a 0, so a count of nothing shows as "0" and not as a blank.
QString Whole(int count) {
    return QString::number(count);
}

// A heading from a summary title: "7 Day" gives "7", "7, 14 Day" gives "7,14", "GPS 1" gives "GPS1".
QString HeadingText(const kytdb::SummaryItemTitles& titles, kytdb::SummaryItemTypeEnum type, int n) {
    if (!titles.Exists(type, static_cast<int16_t>(n))) return QString();
    const auto title = titles.Item(type, static_cast<int16_t>(n));
    if (!title) return QString();
    return title->Value().remove(QStringLiteral("Day")).remove(u' ');
}

// The record set of the detail lines: every column's field and the remarks, all text.
std::shared_ptr<platform::ReportRecordset> NewRecordset() {
    auto records = std::make_shared<platform::ReportRecordset>();
    for (const Group& group : Groups()) {
        for (const Column& column : group.columns) records->AppendField(column.field, ReportFieldType::Text);
    }
    records->AppendField(QStringLiteral("Remarks"), ReportFieldType::Text);
    return records;
}

// How the day's figures and totals are written: a crew member's report and the all-crew report differ in the
// take-off and landing columns.
struct NumberForms {
    QString (*dayCount)(double);
    QString (*totalCount)(double);
};

QString HoursForm(double value) {
    return Hours(value);
}

// The cast drops any fraction and does not round, so 2.9 gives "2".
QString WholeForm(double value) {
    return Whole(static_cast<int>(value));
}

// The figures of the day and its totals, shared by both forms of the report.
void FillFigures(platform::ReportRecordset& records, int record, const kytdb::PilotHours& hours,
                 kytdb::PilotTotals& totals, const NumberForms& forms) {
    const kytdb::Constants counts;
    const auto set = [&](const QString& field, const QString& text) { records.SetValue(record, field, text); };
    set(QStringLiteral("DutyDay"), Hours(hours.DutyDay()));
    for (int n = 1; n <= counts.MaxDutyTotals(); ++n) {
        if (const auto total = totals.DutyCompleted(static_cast<int16_t>(n)))
            set(Numbered("DutyTotal", n), Hours(total->Hours()));
    }
    set(QStringLiteral("FlightTime"), Hours(hours.FlightTime()));
    for (int n = 1; n <= counts.MaxFlightTotals(); ++n) {
        if (const auto total = totals.FlightCompleted(static_cast<int16_t>(n)))
            set(Numbered("FlightTotal", n), Hours(total->Hours()));
    }
    set(QStringLiteral("InstrumentTime"), Hours(hours.InstrumentTime()));
    set(QStringLiteral("Takeoffs"), forms.dayCount(hours.FlightTakeoffs()));
    set(QStringLiteral("Landings"), forms.dayCount(hours.FlightLandings()));
    set(QStringLiteral("NightFlightTime"), Hours(hours.NightFlightTime()));
    set(QStringLiteral("NightTakeoffs"), Whole(hours.NightTakeOffs));
    set(QStringLiteral("NightLandings"), Whole(hours.NightLandings));
    for (int n = 1; n <= counts.MaxInstrumentTimeTotals(); ++n) {
        if (const auto total = totals.InstrumentTimeTotal(static_cast<int16_t>(n)))
            set(Numbered("InstrumentTimeTotal", n), Hours(total->Hours()));
    }
    // Only these day take-off and landing columns follow the caller's forms; the night counts
    // below are written as whole numbers in both reports.
    for (int n = 1; n <= counts.MaxFlightTakeoffAndLandingsTotals(); ++n) {
        const auto index = static_cast<int16_t>(n);
        if (const auto total = totals.FlightTakeoffsTotal(index))
            set(Numbered("TakeoffsTotal", n), forms.totalCount(total->Completed()));
        if (const auto total = totals.FlightLandingsTotal(index))
            set(Numbered("LandingsTotal", n), forms.totalCount(total->Completed()));
    }
    for (int n = 1; n <= counts.MaxNightFlightTotals(); ++n) {
        if (const auto total = totals.NightFlightTotal(static_cast<int16_t>(n)))
            set(Numbered("NightFlightTotal", n), Hours(total->Hours()));
    }
    for (int n = 1; n <= counts.MaxNightTakeoffAndLandingsTotals(); ++n) {
        const auto index = static_cast<int16_t>(n);
        if (const auto total = totals.NightTakeoffsTotal(index))
            set(Numbered("NightTakeoffsTotal", n), Whole(total->Completed()));
        if (const auto total = totals.NightLandingsTotal(index))
            set(Numbered("NightLandingsTotal", n), Whole(total->Completed()));
    }
    // These columns hold days remaining and not a completed amount, in line with the "DUE DAYS"
    // heading over them.
    for (int n = 1; n <= counts.MaxInstrumentApproaches(); ++n) {
        if (const auto approach = totals.InstrumentApproach(static_cast<int16_t>(n)))
            set(Numbered("InstrumentApproach", n), Whole(approach->DaysRemaining()));
    }
}

// Whether any duty or flight total the crew member keeps was overrun on the day; exactly at the limit is no excess.
bool LimitationExceeded(const kytdb::PilotTotals& totals) {
    const kytdb::Constants counts;
    for (int n = 1; n <= counts.MaxDutyTotals(); ++n) {
        const auto remaining = totals.DutyRemaining(static_cast<int16_t>(n));
        if (remaining && remaining->Hours() < 0.0f) return true;
    }
    for (int n = 1; n <= counts.MaxFlightTotals(); ++n) {
        const auto remaining = totals.FlightRemaining(static_cast<int16_t>(n));
        if (remaining && remaining->Hours() < 0.0f) return true;
    }
    return false;
}

// The text goes into the Date column of a day's further duty lines, so it has to fit a box of 960
// twips. Other locations give an empty text and leave the column blank.
QString RestAbbreviation(kytdb::DutyRestLocationType location) {
    switch (location) {
        case kytdb::dbDutyRestAtRestingAccomodation:
            return QStringLiteral("Rest Acc.");
        case kytdb::dbDutyRestAtSleepingAccomodation:
            return QStringLiteral("Sleep Ac.");
        default:
            return QString();
    }
}

}  // namespace

// Without services the shared prompting ones are used. The layout is complete when the constructor
// returns, because both ways of loading look up its controls by name.
rptPilotKYT::rptPilotKYT(std::shared_ptr<platform::ReportServices> services)
    : m_report(services ? std::move(services) : PromptReportServices::Shared()) {
    BuildLayout();
    MPrint::EndReportOnError(m_report);
}

// The verb is put in as it stands, so the caller must give a form that fits "the above entries",
// as Load does with "have". The blanks for signature and date are part of the text.
QString rptPilotKYT::Certification(const QString& name, const QString& verb) {
    return QStringLiteral("I, ") + name + QStringLiteral(", certify that the above entries ") + verb +
           QStringLiteral(" been checked and verified as correct. _______________________    ____/____/________");
}

void rptPilotKYT::BuildLayout() {
    platform::ReportLayout& layout = m_report.Layout();
    layout.setTitle(QStringLiteral("Kyt"));
    layout.setOrientation(platform::ReportOrientation::Landscape);
    layout.setMargins(kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
    BuildReportHeader();
    BuildPageHeader();
    BuildDetail();
    BuildFooters();
}

void rptPilotKYT::BuildReportHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::ReportHeader);
    Label(header, QStringLiteral("lblTitle"), {0, 0, kWidth, 420}, QStringLiteral("KYT"), 14, true)
        .setAlignment(ReportAlignment::Center);
    constexpr int kValueLeft = 1900;
    // The second text of each pair names both controls, so "Name" gives the label "lblName" and
    // the value "txtName", whose caption is set on loading.
    const std::pair<const char*, const char*> lines[] = {
        {"Name:", "Name"}, {"Date Printed:", "DatePrinted"}, {"Date Range:", "DateRange"}};
    int top = 480;
    for (const auto& [caption, stem] : lines) {
        Label(header, QStringLiteral("lbl") + QLatin1String(stem), {0, top, kValueLeft - 100, 250},
              QLatin1String(caption), 9, true);
        Label(header, QStringLiteral("txt") + QLatin1String(stem), {kValueLeft, top, kWidth - kValueLeft, 250},
              QString(), 9);
        top += 250;
    }
    // After three lines of 250 from 480, top is 1230. The note therefore stands at 1290 and ends
    // at 1540, inside a section 1630 high.
    Label(header, QStringLiteral("lblAsteriskInfo"), {0, top + 60, kWidth, 250},
          QStringLiteral("An asterisk (*) characters denotes a flight or duty time limitation has been exceeded. "
                         "Details are only available via the KYT screen and are not included in the report."),
          8);
    header.setHeight(top + 400);
}

void rptPilotKYT::BuildPageHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::PageHeader);
    // -1 stands for no night group met yet; 0 would not do, as it is a possible left edge.
    int nightLeft = -1;
    int nightRight = 0;
    for (const Group& group : Groups()) {
        const int left = group.columns.front().left;
        const int right = group.columns.back().left + group.columns.back().width;
        if (!group.caption.isEmpty()) {
            Label(header, group.name, {left + kInset, kGroupRow, right - left - 2 * kInset, kRow}, group.caption,
                  kPoints, true)
                .setAlignment(ReportAlignment::Center);
            // The rule runs only from the group row down to the heading rule, so it does not cut
            // through the "NIGHT" heading in the row above. MakeRoomForHeadings finds it by this
            // name to lengthen it.
            header.AddLine(group.name + QStringLiteral("Rule"), left, kGroupRow, left, kRuleTop);
        }
        // The left edge is kept from the first night group and the right edge is moved on by each
        // one, so the heading ends up spanning them all.
        if (group.night) {
            if (nightLeft < 0) nightLeft = left;
            nightRight = right;
        }
        for (const Column& column : group.columns) {
            if (column.heading.isEmpty()) continue;
            Label(header, column.heading, {column.left + kInset, kColumnRow, column.width - 2 * kInset, kRow},
                  column.caption, kHeadingPoints, true)
                .setAlignment(column.leftAligned ? ReportAlignment::Left : ReportAlignment::Right);
        }
    }
    Label(header, QStringLiteral("lblNight"), {nightLeft, kTopRow, nightRight - nightLeft, kRow},
          QStringLiteral("NIGHT"), kPoints, true)
        .setAlignment(ReportAlignment::Center);
    header.AddLine(QStringLiteral("linHeadings"), 0, kRuleTop, kWidth, kRuleTop);
    header.setHeight(kRuleTop + 40);
}

void rptPilotKYT::BuildDetail() {
    ReportSection& detail = m_report.Layout().Section(ReportSectionKind::Detail);
    for (const Group& group : Groups()) {
        if (!group.caption.isEmpty()) {
            const int left = group.columns.front().left;
            // Dropping the first three letters turns "lblDuty" into "linDuty", the name by which
            // LoadForAllPilots moves this rule. It is as high as the line, so on successive lines
            // the pieces join up.
            detail.AddLine(QStringLiteral("lin") + group.name.mid(3), left, 0, left, kRow);
        }
        for (const Column& column : group.columns) {
            platform::ReportControl& box =
                detail.AddTextBox(QStringLiteral("txt") + column.field,
                                  {column.left + kInset, 0, column.width - 2 * kInset, kRow}, column.field);
            box.setFont(ReportFont(kPoints));
            box.setAlignment(column.leftAligned ? ReportAlignment::Left : ReportAlignment::Right);
        }
    }
    // A remarks line runs across the first columns, which are empty on it.
    platform::ReportControl& remarks = detail.AddTextBox(
        QStringLiteral("txtRemarks"), {kMarkerWidth + kInset, 0, kRemarksWidth, kRow}, QStringLiteral("Remarks"));
    remarks.setFont(ReportFont(kPoints));
    detail.setHeight(kRow);
}

void rptPilotKYT::BuildFooters() {
    ReportSection& pageFooter = m_report.Layout().Section(ReportSectionKind::PageFooter);
    Label(pageFooter, QStringLiteral("lblPage"), {0, 120, kWidth, 250}, QStringLiteral("Page: %p of %P"), 8)
        .setAlignment(ReportAlignment::Right);
    pageFooter.setHeight(400);
    ReportSection& footer = m_report.Layout().Section(ReportSectionKind::ReportFooter);
    // Starts empty and is filled by Load when the crew member's settings ask for it; the all-crew
    // report leaves it blank.
    Label(footer, QStringLiteral("lblCertification"), {0, 360, kWidth, 250}, QString(), 9);
    footer.setHeight(700);
}

void rptPilotKYT::SetCaption(const char* control, const QString& caption) {
    m_report.Layout().Control(QLatin1String(control)).setCaption(caption);
}

// Each stem must match a label that MakeGroups named, and each count must not exceed the columns
// made for it, as the controls are fetched by name. Every numbered heading is written, also with
// an empty text, so none keeps a caption from an earlier load.
void rptPilotKYT::SetHeadings(const kytdb::SummaryItemTitles& titles) {
    const kytdb::Constants counts;
    struct Headings {
        const char* stem;
        kytdb::SummaryItemTypeEnum type;
        int count;
    };
    const Headings headings[] = {
        {"lblDutyTotal", kytdb::dbSummaryItemDutyCompletedTime, counts.MaxDutyTotals()},
        {"lblFlightTotal", kytdb::dbSummaryItemFlightCompletedTime, counts.MaxFlightTotals()},
        {"lblInstrumentTimeTotal", kytdb::dbSummaryItemInstrumentTime, counts.MaxInstrumentTimeTotals()},
        {"lblTakeoffsTotal", kytdb::dbSummaryItemFlightTakeoffs, counts.MaxFlightTakeoffAndLandingsTotals()},
        {"lblLandingsTotal", kytdb::dbSummaryItemFlightLandings, counts.MaxFlightTakeoffAndLandingsTotals()},
        {"lblNightFlightTotal", kytdb::dbSummaryItemNightFlightTime, counts.MaxNightFlightTotals()},
        {"lblNightTakeoffsTotal", kytdb::dbSummaryItemNightTakeOffs, counts.MaxNightTakeoffAndLandingsTotals()},
        {"lblNightLandingsTotal", kytdb::dbSummaryItemNightLandings, counts.MaxNightTakeoffAndLandingsTotals()},
        {"lblInstrumentApproach", kytdb::dbSummaryItemInstrumentApproach, counts.MaxInstrumentApproaches()},
    };
    for (const Headings& heading : headings) {
        for (int n = 1; n <= heading.count; ++n)
            m_report.Layout().Control(Numbered(heading.stem, n)).setCaption(HeadingText(titles, heading.type, n));
    }
    // Must follow the captions, since it measures them.
    MakeRoomForHeadings();
}

// A heading wider than its column, as titles merged over the crew can be ("365,28,90"), breaks after its commas
// onto as many lines as it needs, and the row of headings grows to hold the tallest with the rules beside it.
void rptPilotKYT::MakeRoomForHeadings() {
    platform::ReportLayout& layout = m_report.Layout();
    double tallest = kRow;
    for (const Group& group : Groups()) {
        for (const Column& column : group.columns) {
            if (column.heading.isEmpty()) continue;
            platform::ReportControl& label = layout.Control(column.heading);
            const int width = label.Geometry().width();
            // A caption that fits keeps its form. In one that is too wide, the space put after
            // each comma gives WrapLines a place to break.
            if (platform::ReportText::TextWidth(label.Font(), label.Caption()) > width)
                label.setCaption(QString(label.Caption()).replace(u',', QStringLiteral(", ")));
            const auto lines = platform::ReportText::WrapLines(label.Caption(), label.Font(), width).size();
            tallest = std::max(tallest, lines * platform::ReportText::LineHeight(label.Font()));
        }
    }
    // Rounded up so that the last line is not cut. As tallest starts at the normal row height, the
    // result is never below 0, and 0 means the layout can stay as it is.
    const int grown = static_cast<int>(std::ceil(tallest)) - kRow;
    if (grown <= 0) return;
    for (const Group& group : Groups()) {
        for (const Column& column : group.columns) {
            if (!column.heading.isEmpty()) layout.Control(column.heading).setHeight(kRow + grown);
        }
        if (!group.caption.isEmpty())
            layout.Control(group.name + QStringLiteral("Rule")).setHeight(kRuleTop - kGroupRow + grown);
    }
    // The rule and the section's height move by the same amount as the headings, or the taller
    // headings would run across the rule and out of the section.
    layout.Control(QStringLiteral("linHeadings")).setTop(kRuleTop + grown);
    ReportSection& header = layout.Section(ReportSectionKind::PageHeader);
    header.setHeight(kRuleTop + 40 + grown);
}

// For a report of its own: it makes a WorkProgress titled after the report. The other overload
// takes one from the caller, who can thus use it for more than this report.
bool rptPilotKYT::Load(const kytdb::Pilot& pilot, double startDate, double endDate, bool includeRemarks) {
    WorkProgress progress(m_report.Layout().Title(), 1);
    return Load(pilot, startDate, endDate, includeRemarks, progress);
}

// Captions and headings are set before the days are read, so they have changed even when the
// result is false. Settings and summary titles must not be null, because both are used without a
// check.
bool rptPilotKYT::Load(const kytdb::Pilot& pilot, double startDate, double endDate, bool includeRemarks,
                       WorkProgress& progress, const QString& subject) {
    SetCaption("txtName", pilot.Name());
    SetCaption("txtDatePrinted", LongDate(kytdb::OleDate::FromDate(Prompts().Now().date())));
    SetCaption("txtDateRange", LongDate(startDate) + QStringLiteral(" - ") + LongDate(endDate));
    if (pilot.Settings()->DisplayReportCertification())
        SetCaption("lblCertification", Certification(pilot.Name(), QStringLiteral("have")));
    SetHeadings(*pilot.SummaryItemTitles());
    auto records = NewRecordset();
    // The subject replaces the crew member's name in the progress text when the caller gives one.
    // The days are read inside this call, so the record set is complete when it returns true.
    const bool done = WorkProgress::EachDay(
        progress, QStringLiteral("Reading the days of ") + (subject.isEmpty() ? pilot.Name() : subject), startDate,
        endDate, [&](double date) { AddDayLines(*records, pilot, date, includeRemarks); });
    // Records of an unfinished run are dropped and the layout keeps the data source it had, so
    // half a date range is not printed as if it were whole.
    if (done) m_report.Layout().setDataSource(std::move(records));
    return done;
}

// Adds one to several records for a day. With two duties set and a remark there are three: the
// first has the date, first duty and figures, the second the other duty's times with the rest
// location in the Date column, and the third only the remark.
void rptPilotKYT::AddDayLines(platform::ReportRecordset& records, const kytdb::Pilot& pilot, double date,
                              bool includeRemarks) const {
    static constexpr NumberForms kForms{&HoursForm, &WholeForm};
    const auto day = pilot.Days()->Item(date);
    const auto hours = day->Hours();
    const kytdb::Constants counts;
    for (int16_t i = 1; i <= counts.MaxDuties(); ++i) {
        const auto& duty = hours->Duty(i);
        // The first line is written even without a duty, since it carries the date and the day's
        // figures. Further duties get a line only when they are set.
        if (i > 1 && !(duty && duty->IsSet())) continue;
        const int record = records.AddNew();
        records.SetValue(record, QStringLiteral("DutyOn"), Time(duty ? duty->TimeOn() : 0));
        records.SetValue(record, QStringLiteral("DutyOff"), Time(duty ? duty->TimeOff() : 0));
        if (i > 1) {
            records.SetValue(record, QStringLiteral("Date"), RestAbbreviation(hours->DutyRestLocation));
            // Ends the line here, so the figures and totals, which belong to the whole day, are
            // not repeated beside each further duty.
            continue;
        }
        records.SetValue(record, QStringLiteral("Date"), DisplayFormat::ShortDate(kytdb::OleDate::ToDate(date)));
        const auto totals = day->Totals();
        FillFigures(records, record, *hours, *totals, kForms);
        if (LimitationExceeded(*totals))
            records.SetValue(record, QStringLiteral("LimitationExceeded"), QStringLiteral("*"));
    }
    // Being last, the remark comes under all the duty lines of its day.
    if (!includeRemarks) return;
    const QString remarks = day->Remarks();
    if (remarks.isEmpty()) return;
    records.SetValue(records.AddNew(), QStringLiteral("Remarks"), remarks);
}

// Turns the one-member layout into a list of the crew before filling it. The title is read and
// added to, so a second call on the same object would add the suffix again.
void rptPilotKYT::LoadForAllPilots(double date) {
    platform::ReportLayout& layout = m_report.Layout();
    const QString title = layout.Control(QStringLiteral("lblTitle")).Caption();
    SetCaption("lblTitle", title + QStringLiteral(" - ALL PILOTS"));
    SetCaption("lblName", QStringLiteral("Date Selected:"));
    SetCaption("txtName", LongDate(date));
    SetCaption("txtDatePrinted", LongDate(kytdb::OleDate::FromDate(Prompts().Now().date())));
    layout.Control(QStringLiteral("lblDateRange")).setVisible(false);
    layout.Control(QStringLiteral("txtDateRange")).setVisible(false);
    // The note goes because this form does not fill the asterisk's field.
    layout.Control(QStringLiteral("lblAsteriskInfo")).setVisible(false);
    // The Date column now carries the name, in both the heading and the field below.
    SetCaption("lblDate", QStringLiteral("Pilot"));
    layout.Control(QStringLiteral("lblDutyOn")).setVisible(false);
    layout.Control(QStringLiteral("lblDutyOff")).setVisible(false);
    platform::ReportControl& duty = layout.Control(QStringLiteral("lblDuty"));
    // QRect's right() is left + width - 1, hence the + 1 further down. The heading runs from 1140
    // to 3860; its left goes to 2020 and its width becomes 3859 - 2020 + 1 = 1840, so it still
    // ends at 3860.
    const int right = duty.Geometry().right();
    duty.setLeft(layout.Control(QStringLiteral("lblDutyDay")).Geometry().left());
    duty.setWidth(right - duty.Geometry().left() + 1);
    // The rule before the duty columns moves with their heading, clear of the names.
    const int dutyLeft = layout.Control(QStringLiteral("txtDutyDay")).Geometry().left() - kInset;
    layout.Control(QStringLiteral("lblDutyRule")).setLeft(dutyLeft);
    layout.Control(QStringLiteral("linDuty")).setLeft(dutyLeft);
    // The box starts at 140 and is now 1850 wide, so names end at 1990, just short of the duty
    // hours' column at 2000. The On and Off boxes beneath stay empty, because their fields are not
    // set here.
    layout.Control(QStringLiteral("txtDate")).setWidth(kNameWidth - 2 * kInset);

    kytdb::KytDatabase& database = MKyt::GetDatabase();
    const auto pilots = database.Pilots()->All();
    // The headings come from titles gathered over all the crew, so one column may stand for
    // different periods and its caption may need several lines.
    SetHeadings(*database.SummaryItemTitles(pilots));
    static constexpr NumberForms kForms{&WholeForm, &HoursForm};
    auto records = NewRecordset();
    // Each crew member gets exactly one record, in the order the database gives them, even when
    // nothing was recorded on the day.
    for (const auto& pilot : *pilots) {
        const auto day = pilot->Days()->Item(date);
        const int record = records->AddNew();
        records->SetValue(record, QStringLiteral("Date"), pilot->Name());
        FillFigures(*records, record, *day->Hours(), *day->Totals(), kForms);
    }
    layout.setDataSource(std::move(records));
}

// Call this after Load has returned true or after LoadForAllPilots, as those give the layout its
// records.
void rptPilotKYT::Show(QWidget* owner) {
    m_report.Show(owner);
}

}  // namespace kyt
