/*
 * Lays out and fills a portrait report of a crew member's details, aircraft hours and currency
 * checks. The constructor builds the layout with named controls, so that Load can find them by
 * name and set their captions. The check lines take another path: Load turns the checks into a
 * sorted record set, and the text boxes of the detail section are bound to its fields by name.
 * Names therefore have to agree between the building and the filling code. Load comes before Show,
 * as until then the details are blank and no record set is attached.
 */
#include "kyt/reports/rptPilotCurrencyChecks.h"

#include <QLocale>
#include <tuple>

#include "kyt/reports/MPrint.h"
#include "kyt/reports/PromptReportServices.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/CurrencyCheckDate.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

using MPrint::ReportFont;

using platform::ReportAlignment;
using platform::ReportFieldType;
using platform::ReportSection;
using platform::ReportSectionKind;

// Geometry in twips. The page prints portrait between margins of three quarters of an inch.
constexpr int kMargin = 1080;
// 9746 twips are left between the margins: 11906, the width of A4, less twice 1080.
constexpr int kWidth = 11906 - 2 * kMargin;
constexpr int kRow = 270;
constexpr int kValueLeft = 2500;
// The columns of the checks: name, due date, due days, completed.
constexpr int kColumnLeft[] = {0, 3300, 5900, 7300};
// The last column takes what is left, 9746 - 7300 = 2446, so a change of the margin alters the
// width of this one alone.
constexpr int kColumnWidth[] = {3200, 2500, 1300, kWidth - 7300};
// The aircraft block: five columns of names over hours.
constexpr int kAircraftLeft = kValueLeft;
// 7246 twips over five columns give 1449 each, with one twip lost to the integer division.
constexpr int kAircraftColumn = (kWidth - kAircraftLeft) / 5;
constexpr const char* kCaption = "PILOT DETAILS & CURRENCY";

platform::ReportControl& Label(ReportSection& section, const char* name, const QRect& place, const QString& caption,
                               bool bold = false) {
    // A null name gives an empty control name, which suits fixed captions that no later code looks
    // up. The text is 9 points; larger headings replace the font on the returned control.
    return MPrint::AddLabel(section, QString::fromLatin1(name), place, caption, 9, bold);
}

platform::ReportControl& Field(ReportSection& section, const char* name, const QRect& place, const char* field) {
    platform::ReportControl& box = section.AddTextBox(QString::fromLatin1(name), place, QString::fromLatin1(field));
    box.setFont(ReportFont(9));
    return box;
}

QString LongDate(double oleDate) {
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QLocale::LongFormat);
}

// The due days that sort and print the check: the library's count, with a check too far ahead (or behind) to count
// told apart by its alert level.
int DueDays(const kytdb::PilotCurrencyCheck& check, double workDate) {
    // A count of -2 stands for a check outside the span that can be counted, so it must not reach
    // the sort or the printed text as it is. At a high alert it becomes -1, ahead of 0 and the
    // days still to come; otherwise it becomes 32000, behind the counted days.
    const int days = check.DaysDue(workDate);
    if (days != -2) return days;
    return check.AlertLevel(workDate) == kytdb::dbPilotCurrencyCheckAlertHigh
               ? -1
               : rptPilotCurrencyChecks::kFarAheadDueDays;
}

}  // namespace

// Null services fall back to the shared prompting ones; the parameter is moved from only when it
// is set. The layout is built here because Load only fills controls that already exist.
rptPilotCurrencyChecks::rptPilotCurrencyChecks(std::shared_ptr<platform::ReportServices> services)
    : m_report(services ? std::move(services) : PromptReportServices::Shared()) {
    BuildLayout();
    MPrint::EndReportOnError(m_report);
}

void rptPilotCurrencyChecks::BuildLayout() {
    platform::ReportLayout& layout = m_report.Layout();
    layout.setTitle(QStringLiteral("Pilot Currency Checks"));
    layout.setOrientation(platform::ReportOrientation::Portrait);
    layout.setMargins(kMargin, kMargin, kMargin, kMargin);
    BuildReportHeader();
    BuildPageSections();
}

void rptPilotCurrencyChecks::BuildReportHeader() {
    ReportSection& header = m_report.Layout().Section(ReportSectionKind::ReportHeader);
    Label(header, "lblTitle", {0, 0, kWidth, 420}, QString::fromLatin1(kCaption)).setFont(ReportFont(14, true));
    header.Control(QStringLiteral("lblTitle"))->setAlignment(ReportAlignment::Center);
    Label(header, "lblDateAsAt", {0, 600, 2000, kRow}, QStringLiteral("Date as at:"), true);
    Label(header, "txtDate", {kValueLeft, 600, kWidth - kValueLeft, kRow}, QString());
    Label(header, "lblDatePrinted", {0, 600 + kRow, 2000, kRow}, QStringLiteral("Date Printed:"), true);
    Label(header, "txtDatePrinted", {kValueLeft, 600 + kRow, kWidth - kValueLeft, kRow}, QString());
    Label(header, "lblPilotDetails", {0, 1320, 4000, 330}, QStringLiteral("Pilot Details"))
        .setFont(ReportFont(11, true));
    header.AddLine(QStringLiteral("linPilotDetails"), 0, 1680, kWidth, 1680);
    struct Pair {
        const char* caption;
        const char* value;
        int lines;
    };
    static constexpr Pair kPairs[] = {{"Name", "lblName", 1},
                                      {"Seniority", "lblSeniority", 1},
                                      {"Licence No.", "lblLicenceNumber", 1},
                                      {"Comm. Employment", "lblCommencedEmployment", 1},
                                      {"Base / Location", "lblBaseOrLocation", 1},
                                      {"Address", "lblAddress", 2},
                                      {"Parent / Guardian", "lblParentGuardian", 1},
                                      {"Phone", "lblPhone", 1},
                                      {"Fax", "lblFax", 1}};
    // The nine pairs take ten rows, as the address has two: 1780 + 10 * 270 = 4480, and the gap of
    // 160 puts the aircraft block at 4640.
    int top = 1780;
    for (const Pair& pair : kPairs) {
        Label(header, nullptr, {0, top, kValueLeft - 100, kRow}, QString::fromLatin1(pair.caption), true);
        Label(header, pair.value, {kValueLeft, top, kWidth - kValueLeft, kRow * pair.lines}, QString());
        top += kRow * pair.lines;
    }
    top += 160;
    // The aircraft block stays hidden until Load has filled it.
    Label(header, "lblAircraftHours", {0, top + kRow, kValueLeft - 100, kRow}, QStringLiteral("Aircraft Hours"), true)
        .setVisible(false);
    for (int column = 1; column <= 5; ++column) {
        // The fifth column takes the suffix Total in place of a number, so the names run from
        // lblAircraft1 to lblAircraft4 and then lblAircraftTotal. FillAircraft puts together the
        // same names.
        const QString suffix = column <= 4 ? QString::number(column) : QStringLiteral("Total");
        const int left = kAircraftLeft + (column - 1) * kAircraftColumn;
        // Each column gets two controls: the bold name on row 0 and the hours on row 1 under it.
        // Column 5 starts at 2500 + 4 * 1449 = 8296.
        for (const auto& [prefix, row, bold] : {std::tuple{"lbl", 0, true}, std::tuple{"txt", 1, false}}) {
            platform::ReportControl& control =
                header.AddLabel(QLatin1String(prefix) + QStringLiteral("Aircraft") + suffix,
                                {left, top + row * kRow, kAircraftColumn - 100, kRow}, QString());
            control.setFont(ReportFont(9, bold));
            control.setAlignment(ReportAlignment::Right);
            control.setVisible(false);
        }
    }
    header.Control(QStringLiteral("lblAircraftTotal"))->setCaption(QStringLiteral("Total"));
    Label(header, "lblNightVisionGoggleHours", {0, top + 2 * kRow, kValueLeft - 100, kRow},
          QStringLiteral("Night Vision Goggle Hours"), true)
        .setVisible(false);
    Label(header, "txtNightVisionGoggleHours", {kValueLeft, top + 2 * kRow, 1400, kRow}, QString()).setVisible(false);
    header.setHeight(top + 2 * kRow + 300);
}

void rptPilotCurrencyChecks::BuildPageSections() {
    platform::ReportLayout& layout = m_report.Layout();
    static constexpr const char* kHeadings[] = {"Currency Check", "Due Date", "Due Days", "Completed"};
    static constexpr const char* kFields[] = {kCurrencyCheck, kDueDateDescription, kDueDaysDescription, kDateCompleted};
    ReportSection& pageHeader = layout.Section(ReportSectionKind::PageHeader);
    ReportSection& detail = layout.Section(ReportSectionKind::Detail);
    for (int column = 0; column < 4; ++column) {
        Label(pageHeader, nullptr, {kColumnLeft[column], 120, kColumnWidth[column] - 100, kRow},
              QString::fromLatin1(kHeadings[column]), true);
        // The field name serves as both the control's name and its data field. DueDate and DueDays
        // have no box: they are in the record set for the sort, while the description fields carry
        // the printed text.
        Field(detail, kFields[column], {kColumnLeft[column], 45, kColumnWidth[column] - 100, kRow}, kFields[column]);
    }
    pageHeader.AddLine(QStringLiteral("linHeadings"), 0, 120 + kRow + 30, kWidth, 120 + kRow + 30);
    pageHeader.setHeight(120 + kRow + 90);
    detail.setHeight(kRow + 90);

    ReportSection& pageFooter = layout.Section(ReportSectionKind::PageFooter);
    Label(pageFooter, "lblPage", {0, 120, kWidth, kRow}, QStringLiteral("Page: %p of %P"))
        .setAlignment(ReportAlignment::Right);
    pageFooter.setHeight(120 + kRow);

    ReportSection& footer = layout.Section(ReportSectionKind::ReportFooter);
    Label(footer, "lblComments", {0, 240, 2000, kRow}, QStringLiteral("Comments"), true);
    Label(footer, "txtComments", {0, 240 + kRow + 60, kWidth, kRow}, QString()).setCanGrow(true);
    const int line = 240 + 2 * kRow + 120;
    footer.AddLine(QStringLiteral("linComments"), 0, line, kWidth, line);
    footer.setHeight(line + 60);
}

void rptPilotCurrencyChecks::SetCaption(const char* control, const QString& caption) {
    // The lookup covers the whole layout, not one section: txtDate sits in the report header and
    // txtComments in the report footer.
    m_report.Layout().Control(QString::fromLatin1(control)).setCaption(caption);
}

void rptPilotCurrencyChecks::Load(const kytdb::Pilot& pilot, double workDate) {
    FillDetails(pilot, workDate);
    FillAircraft(pilot, workDate);
    m_report.Layout().setDataSource(Checks(pilot, workDate));
}

void rptPilotCurrencyChecks::FillDetails(const kytdb::Pilot& pilot, double workDate) {
    const auto details = pilot.Settings()->Details();
    SetCaption("txtDate", LongDate(workDate));
    // The print date is today by the prompt service's clock, whatever date the report is drawn up
    // for.
    SetCaption("txtDatePrinted", LongDate(kytdb::OleDate::FromDate(Prompts().Now().date())));
    SetCaption("lblName", details->FullName());
    SetCaption("lblSeniority", details->Seniority());
    SetCaption("lblLicenceNumber", details->LicenseNumber());
    SetCaption("lblCommencedEmployment", details->CommencedEmployment());
    SetCaption("lblBaseOrLocation", details->BaseLocation()->Name());
    SetCaption("lblAddress", details->Address());
    SetCaption("lblParentGuardian", details->ParentOrGuardian());
    SetCaption("lblPhone", details->Phone());
    SetCaption("lblFax", details->Fax());
    SetCaption("txtComments", details->Comments());
}

void rptPilotCurrencyChecks::FillAircraft(const kytdb::Pilot& pilot, double workDate) {
    platform::ReportLayout& layout = m_report.Layout();
    layout.Control(QStringLiteral("lblAircraftHours")).setVisible(true);
    for (const char* suffix : {"1", "2", "3", "4", "Total"}) {
        layout.Control(QStringLiteral("lblAircraft") + QLatin1String(suffix)).setVisible(true);
        layout.Control(QStringLiteral("txtAircraft") + QLatin1String(suffix)).setVisible(true);
    }
    int number = 0;
    const auto types = pilot.AircraftTypesKYT()->Enumerator();
    for (const auto& type : *types) {
        // There is room for four types, and further ones are left out of the columns. With fewer
        // than four, the spare columns are visible but get no text.
        if (++number > 4) break;
        layout.Control(QStringLiteral("lblAircraft%1").arg(number)).setCaption(type->TheType());
        layout.Control(QStringLiteral("txtAircraft%1").arg(number))
            .setCaption(DisplayFormat::OneDecimal(type->TotalFlightHours(workDate)));
    }
    // Taken from the day's own record and not added up from the columns, so it does not depend on
    // how many types found room.
    SetCaption("txtAircraftTotal", DisplayFormat::OneDecimal(pilot.Days()->Item(workDate)->TotalFlightHours()));
}

std::shared_ptr<platform::ReportRecordset> rptPilotCurrencyChecks::Checks(const kytdb::Pilot& pilot,
                                                                          double workDate) const {
    auto records = std::make_shared<platform::ReportRecordset>();
    records->AppendField(QString::fromLatin1(kCurrencyCheck), ReportFieldType::Text);
    records->AppendField(QString::fromLatin1(kDueDateDescription), ReportFieldType::Text);
    // DueDate and DueDays are typed so that the sort compares them as a date and a number; as
    // text, 10 would come before 9.
    records->AppendField(QString::fromLatin1(kDueDate), ReportFieldType::Date);
    records->AppendField(QString::fromLatin1(kDueDays), ReportFieldType::Integer);
    records->AppendField(QString::fromLatin1(kDueDaysDescription), ReportFieldType::Text);
    records->AppendField(QString::fromLatin1(kDateCompleted), ReportFieldType::Text);
    const auto settings = pilot.Settings();
    for (const auto& check : *settings->CurrencyChecks()) {
        const int record = records->AddNew();
        const auto field = [&](const char* name, const platform::ReportValue& value) {
            records->SetValue(record, QString::fromLatin1(name), value);
        };
        field(kCurrencyCheck, check->Name());
        field(kDueDateDescription, check->ExpiryDate());
        field(kDateCompleted, check->CompletedDate());
        const auto expiry = kytdb::CurrencyCheckDate::Parse(check->ExpiryDate());
        // An expiry that does not parse as a date still prints as written in the due date column.
        // The values stored here only place the line: 32767 days put it last, and the shared far
        // date leaves the name to order such checks among themselves.
        if (!expiry) {
            field(kDueDate, QDate(9999, 12, 31));
            field(kDueDays, int64_t{kNoDateDueDays});
            field(kDueDaysDescription, QString());
            continue;
        }
        const int days = DueDays(*check, workDate);
        field(kDueDate, kytdb::OleDate::ToDate(*expiry));
        field(kDueDays, int64_t{days});
        // 32000 is a sorting value and not a count, so it prints as a blank; the due date column
        // still tells when the check falls due.
        field(kDueDaysDescription, days == kFarAheadDueDays ? QString() : DisplayFormat::DaysDueText(days));
    }
    // Days decide first, then the date, then the name: checks at 12, -1, 32767 and 32000 come out
    // as -1, 12, 32000, 32767. The date matters among the far-ahead checks, which share 32000.
    records->Sort(QStringLiteral("DueDays, DueDate, CurrencyCheck"));
    return records;
}

void rptPilotCurrencyChecks::Show(QWidget* owner) {
    m_report.Show(owner);
}

}  // namespace kyt
