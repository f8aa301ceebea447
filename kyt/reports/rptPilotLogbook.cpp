/*
 * Lays out and fills a printed logbook grid. The constructor builds the layout once, and the twips
 * constants at the top place both the headings and the detail boxes, so that a column's heading
 * stands over its figures. Load then writes the captions that depend on the crew member, declares
 * the record fields and adds a record per logbook entry through AddEntry. Field names tie these
 * steps together: a name must be spelt alike in BuildDetail, Load and AddEntry. The records reach
 * the layout only when the reading ran to its end, so Load has to come before Show.
 */
#include "kyt/reports/rptPilotLogbook.h"

#include <QLocale>
#include <array>

#include "kyt/reports/MPrint.h"
#include "kyt/reports/PromptReportServices.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/WorkProgress.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/HoursDayNight.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

using MPrint::ReportFont;

using platform::ReportAlignment;
using platform::ReportFieldType;
using platform::ReportSection;
using platform::ReportSectionKind;

// The layout is 15,095 twips wide: with 870 and 873 twips at the sides it fills an A4 landscape page.
constexpr int kWidth = 15095;
constexpr int kLeftMargin = 870;
constexpr int kRightMargin = platform::ReportLayout::kA4Height - kWidth - kLeftMargin;
constexpr int kTopMargin = 600;
constexpr int kBottomMargin = 600;
// Kept free at both sides of a detail box so that the text stays clear of the vertical lines: an
// hours column of 380 twips leaves 380 - 2 * 25 = 330 for its figure.
constexpr int kInset = 25;
constexpr int kRow = 220;
constexpr double kPoints = 6.5;
// The headings are smaller than the lines, so that each fits its narrow column.
constexpr double kHeadingPoints = 5.5;
constexpr int kHeadingInset = 10;
constexpr int kHoursWidth = 380;
constexpr int kInstructorWidth = 500;
constexpr int kInstrumentWidth = 440;
constexpr int kInstructors = 3;
// The heading rows: the groups, the columns, and day and night under the hours.
constexpr int kGroupTop = 0;
constexpr int kColumnTop = 240;
constexpr int kHalfTop = 500;
constexpr int kHeadingsBottom = 740;
// Height of the instructors' group title, which needs more than one kRow. The instructors' own
// titles start where it ends and get 740 - 300 = 440 twips.
constexpr int kTwoLines = 300;

// The columns before the hours, left to right: field, heading, width.
struct Column {
    // Names the record field and, with "txt" before it, the detail box bound to that field.
    const char* field;
    const char* heading;
    // In twips with the insets included. A column has no stored position: its left edge is the sum
    // of the widths before it, so the order of the table is the order on the page.
    int width;
};
constexpr std::array<Column, 7> kLeading = {{{"Month", "MTH", 380},
                                             {"Day", "DAY", 330},
                                             {"AircraftType", "TYPE", 850},
                                             {"AircraftRego", "REG.", 750},
                                             {"PilotInCommand", "PILOT IN COMMAND", 1300},
                                             {"OtherPilotOrCrew", "OTHER PILOT or CREW", 1300},
                                             {"Details", "DETAILS", 1725}}};
// Repeats the widths of kLeading by hand, 6635 in all, so the two must be changed together. The
// static_assert below checks this sum against the page but does not look at the table.
constexpr int kLeadingWidth = 380 + 330 + 850 + 750 + 1300 + 1300 + 1725;
constexpr int kInstructorLeft = kLeadingWidth;
constexpr int kEnginesLeft = kInstructorLeft + kInstructors * kInstructorWidth;
// The four kinds of hours, each a day and a night column, once single-engine and once multi-engine.
constexpr std::array<std::pair<const char*, const char*>, 4> kKinds = {
    {{"ICUS", "I.C.U.S."}, {"Dual", "DUAL"}, {"Command", "COMMAND"}, {"CoPilot", "CO-PILOT"}}};
// Four kinds times day and night: 8 * 380 = 3040 twips for one engine group.
constexpr int kEngineWidth = 8 * kHoursWidth;
constexpr int kInstrumentLeft = kEnginesLeft + 2 * kEngineWidth;
// 6635 + 3 * 500 + 2 * 3040 + 2 * 440 = 15095. Widening one column therefore means narrowing
// another or changing kWidth, or the build stops here.
static_assert(kInstrumentLeft + 2 * kInstrumentWidth == kWidth);

// Adds a label with this report's defaults: centred, bold and in the small heading size. It
// returns the control so that a caller can override the alignment, as the report header and the
// footers do.
platform::ReportControl& Label(ReportSection& section, const QString& name, const QRect& place, const QString& caption,
                               double points = kHeadingPoints, bool bold = true) {
    platform::ReportControl& label = MPrint::AddLabel(section, name, place, caption, points, bold);
    label.setAlignment(ReportAlignment::Center);
    return label;
}

// Follows the default locale of the program, unlike the month names in the lines, which AddEntry
// takes from the C locale.
QString LongDate(double oleDate) {
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QLocale::LongFormat);
}

// Leaves a zero blank, so that a line shows figures only where time was logged. The test is for
// exactly zero.
QString Hours(float hours) {
    return hours == 0.0f ? QString() : DisplayFormat::OneDecimal(hours);
}

// Builds the numbered names from a stem, so Field("Instructor", 2) is "Instructor2". The numbers
// start at 1.
QString Field(const char* stem, int n) {
    return QLatin1String(stem) + QString::number(n);
}

}  // namespace

// Without services the report uses the shared prompt services. The layout is built here because
// Load and AddEntry look its controls up by name.
rptPilotLogbook::rptPilotLogbook(std::shared_ptr<platform::ReportServices> services)
    : m_report(services ? std::move(services) : PromptReportServices::Shared()) {
    BuildLayout();
    MPrint::EndReportOnError(m_report);
}

void rptPilotLogbook::BuildLayout() {
    platform::ReportLayout& layout = m_report.Layout();
    layout.setTitle(QStringLiteral("Logbook"));
    layout.setOrientation(platform::ReportOrientation::Landscape);
    layout.setMargins(kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
    // A page holds the lines of one year only, so that the year over them is theirs.
    layout.setPageBreakField(QStringLiteral("Year"));
    BuildReportHeader();
    BuildPageHeader();
    BuildDetail();
    BuildFooters();
}

// Stacks three caption and value pairs under the title, at 480, 730 and 980 twips. The values stay
// empty until Load fills them through their control names.
void rptPilotLogbook::BuildReportHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::ReportHeader);
    Label(header, QStringLiteral("lblTitle"), {0, 0, kWidth, 420}, QStringLiteral("LOGBOOK"), 14);
    constexpr int kValueLeft = 1900;
    const std::pair<const char*, const char*> lines[] = {
        {"Name:", "txtName"}, {"Date Printed:", "txtDatePrinted"}, {"Entries from:", "txtDateRange"}};
    int top = 480;
    for (const auto& [caption, value] : lines) {
        // Label centres its text, so both halves of the line are set back to the left.
        Label(header, QString(), {0, top, kValueLeft - 100, 250}, QLatin1String(caption), 9)
            .setAlignment(ReportAlignment::Left);
        Label(header, QLatin1String(value), {kValueLeft, top, kWidth - kValueLeft, 250}, QString(), 9, false)
            .setAlignment(ReportAlignment::Left);
        top += 250;
    }
    header.setHeight(top + 150);
}

// Draws the heading grid in three rows: groups at 0, columns at 240 and the day and night halves
// at 500. The x positions are computed from the same constants as in BuildDetail, so a moved
// column has to move in both.
void rptPilotLogbook::BuildPageHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::PageHeader);
    // Places a group title in the top row, inset at both sides so that it stays clear of the
    // neighbouring lines.
    const auto group = [&](const QString& name, int left, int width, const char* caption) {
        Label(header, name, {left + kHeadingInset, kGroupTop, width - 2 * kHeadingInset, kRow}, QLatin1String(caption));
    };
    group(QStringLiteral("lblYear"), 0, 250, "YR");
    // Bound to the Year field instead of captioned by Load, so it changes from page to page. With
    // "YR" it takes 250 + 460 = 710 twips, the width of the month and day columns.
    platform::ReportControl& year = header.AddTextBox(
        QStringLiteral("txtYear"), {250 + kInset, kGroupTop, 460 - 2 * kInset, kRow}, QStringLiteral("Year"));
    year.setFont(ReportFont(kPoints, true));
    // Spans the type and registration columns: it starts at 380 + 330 = 710 and is 850 + 750 =
    // 1600 wide.
    group(QString(), 710, 1600, "AIRCRAFT");
    // Two lines over the instructors' titles, which stand below them.
    Label(header, QString(),
          {kInstructorLeft + kHeadingInset, kGroupTop, kInstructors * kInstructorWidth - 2 * kHeadingInset, kTwoLines},
          QStringLiteral("SPECIALIST / INSTRUCTOR"));
    group(QString(), kEnginesLeft, kEngineWidth, "SINGLE-ENGINE");
    group(QString(), kEnginesLeft + kEngineWidth, kEngineWidth, "MULTI-ENGINE");
    group(QString(), kInstrumentLeft, 2 * kInstrumentWidth, "INSTRMNT");
    int left = 0;
    for (const Column& column : kLeading) {
        Label(header, QString(),
              {left + kHeadingInset, kColumnTop, column.width - 2 * kHeadingInset, kHeadingsBottom - kColumnTop},
              QLatin1String(column.heading));
        header.AddLine(QString(), left, 0, left, kHeadingsBottom);
        left += column.width;
    }
    // The titles come from the crew member's settings, so the labels are created empty and named
    // for Load to fill. Their vertical lines start below the group title so as not to cut through
    // it.
    for (int n = 1; n <= kInstructors; ++n) {
        const int x = kInstructorLeft + (n - 1) * kInstructorWidth;
        Label(header, Field("txtInstructor", n),
              {x + kHeadingInset, kTwoLines, kInstructorWidth - 2 * kHeadingInset, kHeadingsBottom - kTwoLines},
              QString(), 5.5, false);
        header.AddLine(QString(), x, kTwoLines, x, kHeadingsBottom);
    }
    for (int engine = 0; engine < 2; ++engine) {
        for (size_t kind = 0; kind < kKinds.size(); ++kind) {
            // Each kind takes two hours columns. Multi-engine COMMAND, with engine 1 and kind 2,
            // starts at 8135 + 3040 + 2 * 2 * 380 = 12695, where BuildDetail puts the box
            // "MECommandDay".
            const int x = kEnginesLeft + engine * kEngineWidth + static_cast<int>(kind) * 2 * kHoursWidth;
            Label(header, QString(), {x + kHeadingInset, kColumnTop, 2 * kHoursWidth - 2 * kHeadingInset, kRow},
                  QLatin1String(kKinds[kind].second));
            Label(header, QString(), {x + kHeadingInset, kHalfTop, kHoursWidth - 2 * kHeadingInset, kRow},
                  QStringLiteral("Day"), kHeadingPoints, false);
            Label(header, QString(), {x + kHoursWidth + kHeadingInset, kHalfTop, kHoursWidth - 2 * kHeadingInset, kRow},
                  QStringLiteral("Night"), kHeadingPoints, false);
            header.AddLine(QString(), x, kGroupTop + kRow, x, kHeadingsBottom);
        }
    }
    Label(header, QString(), {kInstrumentLeft + kHeadingInset, kColumnTop, kInstrumentWidth - 2 * kHeadingInset, kRow},
          QStringLiteral("Flight"), kHeadingPoints, false);
    Label(header, QString(),
          {kInstrumentLeft + kInstrumentWidth + kHeadingInset, kColumnTop, kInstrumentWidth - 2 * kHeadingInset, kRow},
          QStringLiteral("Gnd"), kHeadingPoints, false);
    header.AddLine(QString(), kInstrumentLeft, 0, kInstrumentLeft, kHeadingsBottom);
    header.AddLine(QString(), kWidth, 0, kWidth, kHeadingsBottom);
    header.AddLine(QString(), 0, 0, kWidth, 0);
    header.AddLine(QString(), 0, kHeadingsBottom, kWidth, kHeadingsBottom);
    header.setHeight(kHeadingsBottom + 20);
}

// Creates one box per column, bound to the record field of the same name, with a vertical line at
// its left edge. The right edge of the grid and the line under the row are added at the end.
void rptPilotLogbook::BuildDetail() {
    ReportSection& detail = m_report.Layout().Section(ReportSectionKind::Detail);
    // The leading columns' boxes are named "txt" and their field; the hours' boxes by their field alone, as the
    // page header's instructor titles already take the names "txtInstructor1" to "txtInstructor3".
    const auto box = [&](const QString& field, int left, int width, ReportAlignment alignment) {
        // Tells the hours from the leading columns by their alignment. Day is the one leading
        // column aligned right, so it is excepted by name and still becomes "txtDay".
        const bool hours = alignment == ReportAlignment::Right && field != QStringLiteral("Day");
        platform::ReportControl& control = detail.AddTextBox(hours ? field : QStringLiteral("txt") + field,
                                                             {left + kInset, 0, width - 2 * kInset, kRow}, field);
        control.setFont(ReportFont(kPoints));
        control.setAlignment(alignment);
        detail.AddLine(QString(), left, 0, left, kRow);
        return &control;
    };
    int left = 0;
    for (const Column& column : kLeading) {
        const QString field = QLatin1String(column.field);
        const bool right = field == QStringLiteral("Day");
        platform::ReportControl* control =
            box(field, left, column.width, right ? ReportAlignment::Right : ReportAlignment::Left);
        // Details is the one free text that AddEntry does not fit to its box, so its box grows
        // with a long text.
        if (field == QStringLiteral("Details")) control->setCanGrow(true);
        left += column.width;
    }
    for (int n = 1; n <= kInstructors; ++n)
        box(Field("Instructor", n), kInstructorLeft + (n - 1) * kInstructorWidth, kInstructorWidth,
            ReportAlignment::Right);
    // Runs on through all sixteen hours columns, single-engine first, then by kind, then day
    // before night. This must stay the order of the headings in BuildPageHeader, which carry no
    // field names to check against.
    int x = kEnginesLeft;
    for (const char* engine : {"SE", "ME"}) {
        for (const auto& [kind, heading] : kKinds) {
            for (const char* half : {"Day", "Night"}) {
                box(QLatin1String(engine) + QLatin1String(kind) + QLatin1String(half), x, kHoursWidth,
                    ReportAlignment::Right);
                x += kHoursWidth;
            }
        }
    }
    box(QStringLiteral("InstrumentFlight"), kInstrumentLeft, kInstrumentWidth, ReportAlignment::Right);
    box(QStringLiteral("InstrumentGround"), kInstrumentLeft + kInstrumentWidth, kInstrumentWidth,
        ReportAlignment::Right);
    detail.AddLine(QString(), kWidth, 0, kWidth, kRow);
    detail.AddLine(QString(), 0, kRow, kWidth, kRow);
    detail.setHeight(kRow + 10);
}

void rptPilotLogbook::BuildFooters() {
    ReportSection& pageFooter = m_report.Layout().Section(ReportSectionKind::PageFooter);
    Label(pageFooter, QStringLiteral("lblPage"), {0, 120, kWidth, 250}, QStringLiteral("Page: %p of %P"), 8, false)
        .setAlignment(ReportAlignment::Right);
    pageFooter.setHeight(400);
    ReportSection& footer = m_report.Layout().Section(ReportSectionKind::ReportFooter);
    // Stays empty unless Load finds that the crew member's settings ask for the certification.
    Label(footer, QStringLiteral("lblCertification"), {0, 360, kWidth, 250}, QString(), 9, false)
        .setAlignment(ReportAlignment::Left);
    footer.setHeight(700);
}

void rptPilotLogbook::SetCaption(const QString& control, const QString& caption) {
    m_report.Layout().Control(control).setCaption(caption);
}

// Opens a progress window of its own under the report's title and leaves the rest to the overload
// below.
bool rptPilotLogbook::Load(const kytdb::Pilot& pilot, double startDate, double endDate) {
    WorkProgress progress(m_report.Layout().Title(), 1);
    return Load(pilot, startDate, endDate, progress);
}

// Sets the captions first, then declares the fields, then reads day by day. The captions are
// already changed when the user cancels; only the records are held back.
bool rptPilotLogbook::Load(const kytdb::Pilot& pilot, double startDate, double endDate, WorkProgress& progress) {
    SetCaption(QStringLiteral("txtName"), pilot.Name());
    SetCaption(QStringLiteral("txtDatePrinted"), LongDate(kytdb::OleDate::FromDate(Prompts().Now().date())));
    SetCaption(QStringLiteral("txtDateRange"), LongDate(startDate) + QStringLiteral(" - ") + LongDate(endDate));
    const auto settings = pilot.Settings();
    for (int n = 1; n <= kInstructors; ++n)
        SetCaption(Field("txtInstructor", n), settings->InstructorTitle(static_cast<int16_t>(n)));
    if (settings->DisplayReportCertification())
        SetCaption(QStringLiteral("lblCertification"), rptPilotKYT::Certification(pilot.Name(), QStringLiteral("has")));

    auto records = std::make_shared<platform::ReportRecordset>();
    records->AppendField(QStringLiteral("Year"), ReportFieldType::Text);
    for (const Column& column : kLeading) {
        const QString field = QLatin1String(column.field);
        // Day is the only number among the fields. The hours are text because AddEntry formats
        // them itself and writes an empty string for zero.
        records->AppendField(field, field == QStringLiteral("Day") ? ReportFieldType::Integer : ReportFieldType::Text);
    }
    for (int n = 1; n <= kInstructors; ++n) records->AppendField(Field("Instructor", n), ReportFieldType::Text);
    // Composes the names as BuildDetail does, from engine, kind and half, for example
    // "SEDualNight".
    for (const char* engine : {"SE", "ME"}) {
        for (const auto& [kind, heading] : kKinds) {
            for (const char* half : {"Day", "Night"})
                records->AppendField(QLatin1String(engine) + QLatin1String(kind) + QLatin1String(half),
                                     ReportFieldType::Text);
        }
    }
    records->AppendField(QStringLiteral("InstrumentFlight"), ReportFieldType::Text);
    records->AppendField(QStringLiteral("InstrumentGround"), ReportFieldType::Text);
    const auto logbook = pilot.Logbook();
    const QString reading = QStringLiteral("Reading the logbook of ") + pilot.Name();
    // Both the days and the entries within a day are read in order, and that is the order of the
    // printed lines, as nothing sorts the records later. A day without entries adds none.
    const bool done = WorkProgress::EachDay(progress, reading, startDate, endDate, [&](double date) {
        const auto day = logbook->Item(date);
        for (int16_t i = 1; i <= day->Count(); ++i) AddEntry(*records, *day->Item(i));
    });
    // A cancelled reading drops the partly filled records here, so that an incomplete logbook is
    // never shown as a whole one.
    if (done) m_report.Layout().setDataSource(std::move(records));
    return done;
}

// Turns one entry into one record. Of the sixteen hours fields it sets the eight of the aircraft's
// engine group; the other eight are left unset.
void rptPilotLogbook::AddEntry(platform::ReportRecordset& records, const kytdb::PilotLogbookEntry& entry) const {
    const int record = records.AddNew();
    const auto set = [&](const QString& field, const platform::ReportValue& value) {
        records.SetValue(record, field, value);
    };
    const QDate date = kytdb::OleDate::ToDate(entry.TheDate());
    set(QStringLiteral("Year"), QString::number(date.year()));
    set(QStringLiteral("Month"), QLocale::c().monthName(date.month(), QLocale::ShortFormat));
    set(QStringLiteral("Day"), int64_t{date.day()});
    // An entry may have no aircraft. Type and registration are then blank, and its hours go to the
    // single-engine columns.
    const auto aircraft = entry.Aircraft();
    set(QStringLiteral("AircraftType"), aircraft ? aircraft->TheType() : QString());
    set(QStringLiteral("AircraftRego"), aircraft ? aircraft->Registration() : QString());
    // The two crew names are fitted to the boxes they print in, which are found by name. The boxes
    // built in BuildDetail must therefore keep the names "txtPilotInCommand" and
    // "txtOtherPilotOrCrew".
    const platform::ReportLayout& layout = m_report.Layout();
    set(QStringLiteral("PilotInCommand"),
        MPrint::FitToControl(layout.Control(QStringLiteral("txtPilotInCommand")), entry.PilotInCommand()));
    set(QStringLiteral("OtherPilotOrCrew"),
        MPrint::FitToControl(layout.Control(QStringLiteral("txtOtherPilotOrCrew")), entry.OtherPilotOrCrew()));
    set(QStringLiteral("Details"), entry.Details());
    for (int n = 1; n <= kInstructors; ++n) {
        const float hours = entry.Instructor(static_cast<int16_t>(n));
        set(Field("Instructor", n), hours > 0.0f ? DisplayFormat::OneDecimal(hours) : QString());
    }
    const bool multiEngine = aircraft && aircraft->Engines() == kytdb::kytMultiEngine;
    const QString engine = multiEngine ? QStringLiteral("ME") : QStringLiteral("SE");
    // Must list the kinds in the order of kKinds, since the loop below pairs the two by index. A
    // swap would print hours under the wrong heading without any error.
    const std::array<const kytdb::HoursDayNight*, 4> kinds = {entry.ICUS().get(), entry.Dual().get(),
                                                              entry.Command().get(), entry.CoPilot().get()};
    for (size_t kind = 0; kind < kKinds.size(); ++kind) {
        // With 1.5 command hours by day in a multi-engine aircraft the stem is "MECommand":
        // "MECommandDay" gets 1.5 to one decimal and "MECommandNight" stays blank.
        const QString stem = engine + QLatin1String(kKinds[kind].first);
        set(stem + QStringLiteral("Day"), Hours(kinds[kind]->Day()));
        set(stem + QStringLiteral("Night"), Hours(kinds[kind]->Night()));
    }
    set(QStringLiteral("InstrumentFlight"), Hours(entry.InstrumentFlight()));
    set(QStringLiteral("InstrumentGround"), Hours(entry.InstrumentGround()));
}

void rptPilotLogbook::Show(QWidget* owner) {
    m_report.Show(owner);
}

}  // namespace kyt
