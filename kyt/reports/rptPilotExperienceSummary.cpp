/*
 * Builds a landscape table of a crew member's flight hours, with a line per aircraft type, 21
 * figure columns and totals beneath. The constructor lays out the sections; Load then fills the
 * header, attaches the record set and fills the totals, so it has to run before Show. One column
 * order ties the code together: kFigureFields, the page header's captions and the array from
 * ExperienceFigures::Figures run in the same sequence. A startDate of 0.0 means the hours as at
 * endDate and another value means a range; the header, the lines and the totals each test for it.
 */
#include "kyt/reports/rptPilotExperienceSummary.h"

#include <QFontMetricsF>
#include <QLocale>
#include <array>

#include "kyt/app/ExperienceFigures.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/PromptReportServices.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotExperience.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/report/ReportText.h"

namespace kyt {
namespace {

using MPrint::ReportFont;

using platform::ReportAlignment;
using platform::ReportFieldType;
using platform::ReportSection;
using platform::ReportSectionKind;

// The page is A4 landscape; which margin is which edge is ours to choose: the sides 700 twips, the top 600 and the
// bottom 750.
constexpr int kSideMargin = 700;
constexpr int kTopMargin = 600;
constexpr int kBottomMargin = 750;
constexpr int kWidth = platform::ReportLayout::kA4Height - 2 * kSideMargin;
// The columns: aircraft type, total time, date last flown and remarks, then the figures, each as wide as the others.
constexpr int kTypeWidth = 1250;
constexpr int kTotalWidth = 650;
constexpr int kDateWidth = 750;
constexpr int kRemarksWidth = 1500;
// The four leading columns take 1250 + 650 + 750 + 1500 = 4150 twips.
constexpr int kFiguresLeft = kTypeWidth + kTotalWidth + kDateWidth + kRemarksWidth;
// The integer division can leave some twips over, so the last figure column may end just short of
// kWidth; the table's right-hand border is drawn at kWidth itself.
constexpr int kFigureWidth = (kWidth - kFiguresLeft) / ExperienceFigures::kCount;
// Text keeps this far from the lines between the columns.
constexpr int kInset = 30;
// The three caption rows of the page header.
constexpr int kLevelTop[] = {60, 360, 660};
constexpr int kLevelHeight = 300;
constexpr int kHeadingsBottom = 990;
constexpr int kDetailHeight = 240;
constexpr double kColumnPoints = 6.5;
// The figures are smaller, so that five digits and a decimal fit their columns.
constexpr double kFigurePoints = 6;
constexpr int kFigureInset = 15;

constexpr const char* kAircraftType = "AircraftType";
constexpr const char* kTotalTime = "TotalTime";
constexpr const char* kDateLastFlown = "DateLastFlown";
constexpr const char* kRemarks = "Remarks";
// The figures' fields in the order of their columns.
constexpr std::array<const char*, ExperienceFigures::kCount> kFigureFields = {
    "Instructor1",    "Instructor2",      "Instructor3",     "SEICUSDay",    "SEICUSNight",    "SEDualDay",
    "SEDualNight",    "SECommandDay",     "SECommandNight",  "SECoPilotDay", "SECoPilotNight", "MEICUSDay",
    "MEICUSNight",    "MEDualDay",        "MEDualNight",     "MECommandDay", "MECommandNight", "MECoPilotDay",
    "MECoPilotNight", "InstrumentFlight", "InstrumentGround"};

// Gives a column's left edge and, for position + 1, its right edge; FigureLeft(21) is thus the end
// of the last column.
constexpr int FigureLeft(int position) {
    return kFiguresLeft + position * kFigureWidth;
}

platform::ReportControl& Label(ReportSection& section, const QString& name, const QRect& place, const QString& caption,
                               double points = 9, bool bold = false) {
    return MPrint::AddLabel(section, name, place, caption, points, bold);
}

// A column heading, centred, over the columns from left to right.
void Heading(ReportSection& section, const QString& name, int left, int right, int top, int height,
             const char* caption) {
    // Heading takes both edges where QRect wants a width: between 4150 and 5150 the text starts at
    // 4180 and is 1000 - 60 = 940 wide.
    Label(section, name, {left + kInset, top, right - left - 2 * kInset, height}, QString::fromLatin1(caption),
          kColumnPoints, true)
        .setAlignment(ReportAlignment::Center);
}

QString LongDate(double oleDate) {
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QLocale::LongFormat);
}

// A figure of a detail line: blank when it is nothing, so that only hours flown stand out.
QString DetailHours(float hours) {
    // The test is for exactly zero, so a tiny figure is still printed. The totals in the report
    // footer do not pass through here and show their zeros.
    return hours == 0.0f ? QString() : DisplayFormat::OneDecimal(hours);
}

}  // namespace

// Null services fall back to the shared prompting ones. The layout has to exist before Load,
// because the captions and FitToControl look controls up by name.
rptPilotExperienceSummary::rptPilotExperienceSummary(std::shared_ptr<platform::ReportServices> services)
    : m_report(services ? std::move(services) : PromptReportServices::Shared()) {
    BuildLayout();
    MPrint::EndReportOnError(m_report);
}

void rptPilotExperienceSummary::BuildLayout() {
    platform::ReportLayout& layout = m_report.Layout();
    layout.setTitle(QStringLiteral("Summary of Experience"));
    layout.setOrientation(platform::ReportOrientation::Landscape);
    layout.setMargins(kSideMargin, kTopMargin, kSideMargin, kBottomMargin);
    BuildReportHeader();
    BuildPageHeader();
    BuildDetail();
    BuildFooters();
}

void rptPilotExperienceSummary::BuildReportHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::ReportHeader);
    Label(header, QStringLiteral("lblTitle"), {0, 0, kWidth, 420}, QStringLiteral("SUMMARY OF EXPERIENCE"), 14, true)
        .setAlignment(ReportAlignment::Center);
    constexpr int kValueLeft = 1600;
    const std::array<std::pair<const char*, const char*>, 3> lines = {
        {{"Name:", "txtName"}, {"Date as at:", "txtDate"}, {"Date Printed:", "txtDatePrinted"}}};
    int top = 540;
    for (const auto& [caption, value] : lines) {
        // Of the three captions only this one needs a name, as FillHeader changes it for a date
        // range. Comparing with a QString compares the characters; two plain pointers would
        // compare addresses.
        const QString name = value == QStringLiteral("txtDate") ? QStringLiteral("lblDate") : QString();
        Label(header, name, {0, top, kValueLeft - 100, 270}, QString::fromLatin1(caption), 9, true);
        Label(header, QString::fromLatin1(value), {kValueLeft, top, kWidth - kValueLeft, 270}, QString());
        top += 270;
    }
    header.setHeight(top + 180);
}

void rptPilotExperienceSummary::BuildPageHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::PageHeader);
    const int fullHeight = kLevelTop[2] + kLevelHeight - kLevelTop[0];
    const std::array<std::pair<const char*, int>, 4> leading = {{{"AIRCRAFT TYPE", kTypeWidth},
                                                                 {"TOTAL TIME ON TYPE", kTotalWidth},
                                                                 {"DATE LAST FLOWN", kDateWidth},
                                                                 {"REMARKS", kRemarksWidth}}};
    int left = 0;
    // Each column draws the line at its own left edge, at 0, 1250, 1900 and 2650. left ends at
    // 4150, where the first figure column draws the next one.
    for (const auto& [caption, width] : leading) {
        Heading(header, QString(), left, left + width, kLevelTop[0], fullHeight, caption);
        header.AddLine(QString(), left, 0, left, kHeadingsBottom);
        left += width;
    }
    // Specialist and instructor: the group over the crew member's three titles.
    Heading(header, QString(), FigureLeft(0), FigureLeft(3), kLevelTop[0], 2 * kLevelHeight, "SPECIALIST / INSTRUCTOR");
    // These captions start empty because the titles come from the crew member's settings;
    // FillHeader sets them through the same names, lblInstructor1 to lblInstructor3.
    for (int index = 0; index < ExperienceFigures::kInstructorCount; ++index)
        Heading(header, QStringLiteral("lblInstructor%1").arg(index + 1), FigureLeft(index), FigureLeft(index + 1),
                kLevelTop[2], kLevelHeight, "");
    // The engine groups: each role over day and night.
    for (const auto& [group, first] : {std::pair{"SINGLE-ENGINE", 3}, std::pair{"MULTI-ENGINE", 11}}) {
        // A group is eight columns wide, four roles of two: 3 to 10 for single-engine and 11 to 18
        // for multi-engine. first has to match the place of SEICUSDay or MEICUSDay in
        // kFigureFields.
        Heading(header, QString(), FigureLeft(first), FigureLeft(first + 8), kLevelTop[0], kLevelHeight, group);
        int role = 0;
        for (const char* caption : {"I.C.U.S.", "DUAL", "COMMAND", "CO-PILOT"}) {
            // role is raised after use, so the roles begin 0, 2, 4 and 6 columns into the group.
            // COMMAND under MULTI-ENGINE gives 11 + 4 = 15 for day and 16 for night, where
            // kFigureFields has MECommandDay and MECommandNight.
            const int column = first + 2 * role++;
            Heading(header, QString(), FigureLeft(column), FigureLeft(column + 2), kLevelTop[1], kLevelHeight, caption);
            Heading(header, QString(), FigureLeft(column), FigureLeft(column + 1), kLevelTop[2], kLevelHeight, "Day");
            Heading(header, QString(), FigureLeft(column + 1), FigureLeft(column + 2), kLevelTop[2], kLevelHeight,
                    "Night");
            // A line starts at the row where its columns part: roles from the second row, day and
            // night from the third. Starting higher would cut through the captions that span them.
            header.AddLine(QString(), FigureLeft(column), kLevelTop[1], FigureLeft(column), kHeadingsBottom);
            header.AddLine(QString(), FigureLeft(column + 1), kLevelTop[2], FigureLeft(column + 1), kHeadingsBottom);
        }
        header.AddLine(QString(), FigureLeft(first), 0, FigureLeft(first), kHeadingsBottom);
    }
    // The rule stops at the engine groups, whose names take one row. Carried further, it would run
    // through the two-row captions on either side.
    header.AddLine(QString(), FigureLeft(3), kLevelTop[1], FigureLeft(19), kLevelTop[1]);
    Heading(header, QString(), FigureLeft(19), FigureLeft(21), kLevelTop[0], 2 * kLevelHeight, "INSTRMNT");
    Heading(header, QString(), FigureLeft(19), FigureLeft(20), kLevelTop[2], kLevelHeight, "Flight");
    Heading(header, QString(), FigureLeft(20), FigureLeft(21), kLevelTop[2], kLevelHeight, "Gnd");
    for (int column : {0, 19}) header.AddLine(QString(), FigureLeft(column), 0, FigureLeft(column), kHeadingsBottom);
    for (int column : {1, 2, 20})
        header.AddLine(QString(), FigureLeft(column), kLevelTop[2], FigureLeft(column), kHeadingsBottom);
    header.AddLine(QString(), FigureLeft(0), kLevelTop[2], kWidth, kLevelTop[2]);
    header.AddLine(QString(), kWidth, 0, kWidth, kHeadingsBottom);
    header.AddLine(QString(), 0, 0, kWidth, 0);
    header.AddLine(QStringLiteral("linHeadings"), 0, kHeadingsBottom, kWidth, kHeadingsBottom);
    header.setHeight(kHeadingsBottom + 15);
}

void rptPilotExperienceSummary::BuildDetail() {
    ReportSection& detail = m_report.Layout().Section(ReportSectionKind::Detail);
    // The text, date and remark columns are named "txt" and their field; a figure column by its field alone, as the
    // report footer's totals under it take the "txt" names.
    const auto field = [&](const char* name, int left, int width, ReportAlignment alignment, bool figure = false) {
        // Figures use the narrower inset, which costs the column 2 * 15 twips instead of 2 * 30
        // and leaves more of it for the number.
        const int inset = figure ? kFigureInset : kInset;
        platform::ReportControl& box =
            detail.AddTextBox((figure ? QString() : QStringLiteral("txt")) + QLatin1String(name),
                              {left + inset, 15, width - 2 * inset, kDetailHeight - 30}, QString::fromLatin1(name));
        box.setFont(ReportFont(figure ? kFigurePoints : kColumnPoints));
        box.setAlignment(alignment);
        detail.AddLine(QString(), left, 0, left, kDetailHeight);
    };
    field(kAircraftType, 0, kTypeWidth, ReportAlignment::Left);
    field(kTotalTime, kTypeWidth, kTotalWidth, ReportAlignment::Right);
    field(kDateLastFlown, kTypeWidth + kTotalWidth, kDateWidth, ReportAlignment::Right);
    field(kRemarks, kTypeWidth + kTotalWidth + kDateWidth, kRemarksWidth, ReportAlignment::Left);
    for (int position = 0; position < ExperienceFigures::kCount; ++position)
        field(kFigureFields[position], FigureLeft(position), kFigureWidth, ReportAlignment::Right, true);
    detail.AddLine(QString(), kWidth, 0, kWidth, kDetailHeight);
    detail.setHeight(kDetailHeight);
}

void rptPilotExperienceSummary::BuildFooters() {
    ReportSection& pageFooter = m_report.Layout().Section(ReportSectionKind::PageFooter);
    Label(pageFooter, QStringLiteral("lblPage"), {0, 120, kWidth, 270}, QStringLiteral("Page: %p of %P"))
        .setAlignment(ReportAlignment::Right);
    pageFooter.setHeight(390);

    // The totals stand under their columns.
    ReportSection& footer = m_report.Layout().Section(ReportSectionKind::ReportFooter);
    footer.AddLine(QString(), 0, 0, kWidth, 0);
    Label(footer, QStringLiteral("lblTotalHours"), {kInset, 60, kFiguresLeft - 2 * kInset, 240},
          QStringLiteral("Total Hours:"), kColumnPoints, true);
    for (int position = 0; position < ExperienceFigures::kCount; ++position) {
        // Instrument totals stay plain, as do those before kFirstDayNight. The caption of the
        // grand total below speaks of bold totals, so this range and the hours counted in that
        // figure have to be kept in step.
        const bool bold =
            position >= ExperienceFigures::kFirstDayNight && position < ExperienceFigures::kInstrumentFlight;
        Label(footer, QStringLiteral("txt") + QLatin1String(kFigureFields[position]),
              {FigureLeft(position) + kFigureInset, 60, kFigureWidth - 2 * kFigureInset, 240}, QString(), kFigurePoints,
              bold)
            .setAlignment(ReportAlignment::Right);
    }
    footer.AddLine(QString(), 0, 330, kWidth, 330);
    constexpr int kValueWidth = 1200;
    constexpr int kCaptionWidth = 5400;
    const std::array<std::pair<const char*, const char*>, 2> lines = {
        {{"Total Aeronautical Experience (50% Co-Pilot Time):", "txtTotalAeronauticalExperience"},
         {"Grand Total Flying Hours (Bold Totals):", "txtGrandTotalFlyingHours"}}};
    int top = 480;
    for (const auto& [caption, value] : lines) {
        // The value fills the last 1200 twips of the width and its caption ends 120 before it. The
        // rows sit at 480 and 780, so top finishes at 1080 and the section is 1140 high.
        Label(footer, QString(), {kWidth - kValueWidth - 120 - kCaptionWidth, top, kCaptionWidth, 270},
              QString::fromLatin1(caption), 9, true)
            .setAlignment(ReportAlignment::Right);
        Label(footer, QString::fromLatin1(value), {kWidth - kValueWidth, top, kValueWidth, 270}, QString(), 9, true)
            .setAlignment(ReportAlignment::Right);
        top += 300;
    }
    footer.setHeight(top + 60);
}

void rptPilotExperienceSummary::SetCaption(const QString& control, const QString& caption) {
    // The lookup is over the whole layout, and the prefix decides what it finds: txtSEDualDay is
    // the total in the footer, SEDualDay the box in the detail line.
    m_report.Layout().Control(control).setCaption(caption);
}

// Note the order of the arguments: the end comes before the start. The same pair goes to all three
// steps, so that the heading, the lines and the totals speak of the same period.
void rptPilotExperienceSummary::Load(const kytdb::Pilot& pilot, double endDate, double startDate) {
    FillHeader(pilot, endDate, startDate);
    m_report.Layout().setDataSource(Records(pilot, endDate, startDate));
    FillFooter(pilot, endDate, startDate);
}

void rptPilotExperienceSummary::FillHeader(const kytdb::Pilot& pilot, double endDate, double startDate) {
    SetCaption(QStringLiteral("txtName"), pilot.Name());
    // Both branches set the caption as well as the date, so loading again in the other mode leaves
    // no old wording behind.
    if (startDate == 0.0) {
        SetCaption(QStringLiteral("lblDate"), QStringLiteral("Date as at:"));
        SetCaption(QStringLiteral("txtDate"), LongDate(endDate));
    } else {
        SetCaption(QStringLiteral("lblDate"), QStringLiteral("Date Range:"));
        SetCaption(QStringLiteral("txtDate"), LongDate(startDate) + QStringLiteral(" - ") + LongDate(endDate));
    }
    SetCaption(QStringLiteral("txtDatePrinted"), LongDate(kytdb::OleDate::FromDate(Prompts().Now().date())));
    const auto settings = pilot.Settings();
    for (int16_t index = 1; index <= ExperienceFigures::kInstructorCount; ++index)
        SetCaption(QStringLiteral("lblInstructor%1").arg(index), settings->InstructorTitle(index));
}

std::shared_ptr<platform::ReportRecordset> rptPilotExperienceSummary::Records(const kytdb::Pilot& pilot, double endDate,
                                                                              double startDate) const {
    auto records = std::make_shared<platform::ReportRecordset>();
    for (const char* field : {kAircraftType, kTotalTime, kDateLastFlown, kRemarks})
        records->AppendField(QString::fromLatin1(field), ReportFieldType::Text);
    // The figures are stored as text already formatted by AddRecord, which lets a zero be kept as
    // a blank.
    for (const char* field : kFigureFields) records->AppendField(QString::fromLatin1(field), ReportFieldType::Text);
    const auto settings = pilot.Settings();
    const auto types = pilot.AircraftTypes();
    const bool asAt = startDate == 0.0;
    // Hours brought forward get a line of their own only in the as-at form and only under this
    // setting; a date range leaves them out. The 0.0 passed as the date makes the date column
    // blank, and the reference date goes into the remarks instead.
    if (asAt && settings->PastExperienceHoursTotalling() == kytdb::dbPastExperienceTotalsBroughtForward) {
        AddRecord(*records, QStringLiteral("(Brought Fwd)"), 0.0,
                  QStringLiteral("From: ") +
                      DisplayFormat::ShortDate(kytdb::OleDate::ToDate(settings->PastExperienceReferenceDate())),
                  *types->BroughtForward());
    }
    const int16_t count = types->Count();
    // Item counts from 1, so the loop includes count itself. A type without hours in the period
    // still gets its line, with blank figures.
    for (int16_t position = 1; position <= count; ++position) {
        const auto type = types->Item(position);
        const auto hours = asAt ? type->Experience(endDate) : type->ExperienceBetweenDates(startDate, endDate);
        AddRecord(*records, type->TheType(), type->LastFlown(), type->Remarks(), *hours);
    }
    // The sort comes after all lines are in, so the brought-forward line takes its place by name
    // and not because it was added first.
    records->Sort(QString::fromLatin1(kAircraftType));
    return records;
}

void rptPilotExperienceSummary::AddRecord(platform::ReportRecordset& records, const QString& name, double date,
                                          const QString& remark, const kytdb::PilotFlightHours& hours) const {
    // The types and the brought-forward hours both come through here, so they get the same fitting
    // and blanking. A date of 0.0 or less is stored as a blank.
    const int record = records.AddNew();
    const auto set = [&](const char* field, const QString& value) {
        records.SetValue(record, QString::fromLatin1(field), value);
    };
    set(kAircraftType, FitToControl(name, kAircraftType));
    set(kDateLastFlown, date > 0.0 ? DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)) : QString());
    set(kRemarks, FitToControl(remark, kRemarks));
    set(kTotalTime, DetailHours(hours.TotalFlightHours()));
    // figures is indexed like kFigureFields, so figures[7] is stored under SECommandDay.
    const ExperienceFigures::Line figures = ExperienceFigures::Figures(hours);
    for (int position = 0; position < ExperienceFigures::kCount; ++position)
        set(kFigureFields[position], DetailHours(figures[position]));
}

QString rptPilotExperienceSummary::FitToControl(const QString& text, const char* field) const {
    // This works for AircraftType and Remarks, whose detail boxes carry the txt prefix. A figure's
    // field name would find the total in the report footer instead.
    return MPrint::FitToControl(m_report.Layout().Control(QStringLiteral("txt") + QLatin1String(field)), text);
}

void rptPilotExperienceSummary::FillFooter(const kytdb::Pilot& pilot, double endDate, double startDate) {
    // The totals are asked of the crew member's experience for the same period and not added up
    // from the printed lines, so a change to which lines are printed does not alter them.
    const auto experience =
        startDate == 0.0 ? pilot.Experience(endDate) : pilot.ExperienceBetweenDates(startDate, endDate);
    const ExperienceFigures::Line figures = ExperienceFigures::Figures(*experience->GrandTotals());
    for (int position = 0; position < ExperienceFigures::kCount; ++position) {
        SetCaption(QStringLiteral("txt") + QLatin1String(kFigureFields[position]),
                   DisplayFormat::OneDecimal(figures[position]));
    }
    SetCaption(QStringLiteral("txtGrandTotalFlyingHours"),
               DisplayFormat::OneDecimal(experience->GrandTotalFlyingHours()));
    SetCaption(QStringLiteral("txtTotalAeronauticalExperience"),
               DisplayFormat::OneDecimal(experience->TotalAeronauticalExperience()));
}

void rptPilotExperienceSummary::Show(QWidget* owner) {
    m_report.Show(owner);
}

}  // namespace kyt
