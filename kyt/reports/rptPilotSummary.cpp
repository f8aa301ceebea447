/*
 * Prints a table with one line per crew member and one column per summary item, all as at a single
 * date. The constructor builds a fixed number of numbered columns with empty headings. Load then
 * fetches the summary items of all crew members once and uses that list twice: SetUpHeadings
 * writes the headings from it and Records the values. Item k of the list belongs to "lblHeader",
 * "lblSubHeader" and "Field" number k, so both walks must keep its order and stop at the same
 * column. Load has to come before Show.
 */
#include "kyt/reports/rptPilotSummary.h"

#include <QLocale>
#include <optional>

#include "kyt/app/MKyt.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/PromptReportServices.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItem.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/api/SummaryItemTitle.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/SummaryItemSetup.h"

namespace kyt {
namespace {

using platform::ReportAlignment;
using platform::ReportFieldType;
using platform::ReportSection;
using platform::ReportSectionKind;

// The report is 15,150 twips wide; the sides take 700 twips each of the A4 landscape page, the top 600 and the
// bottom 750.
constexpr int kWidth = 15150;
constexpr int kNameLeft = 113;
constexpr int kNameWidth = 1815;
// The name column ends at 113 + 1815 = 1928, so the first value column starts 56 twips after it.
constexpr int kColumnLeft = 1984;
// From one column's left edge to the next. With a width of 900 this leaves a gap of 120 twips. A
// thirteenth column runs from 1984 + 12 * 1020 = 14224 to 15124, just inside kWidth.
constexpr int kColumnPitch = 1020;
constexpr int kColumnWidth = 900;
constexpr int kRow = 240;
constexpr int kHeaderTop = 60;
// 60 + 240 + 30 = 330: the item titles stand 30 twips below the row of group headings.
constexpr int kTitleTop = kHeaderTop + kRow + 30;
// The heading of the columns of one kind.
const QColor kLightGrey(0xE0, 0xE0, 0xE0);

platform::ReportControl& Label(ReportSection& section, const QString& name, const QRect& place, const QString& caption,
                               bool bold = true) {
    return MPrint::AddLabel(section, name, place, caption, bold ? 8.4 : 8.25, bold);
}

// Columns count from 1, so ColumnLeft(1) is 1984 and ColumnLeft(3) is 1984 + 2 * 1020 = 4024.
int ColumnLeft(int k) {
    return kColumnLeft + kColumnPitch * (k - 1);
}

QString Numbered(const char* stem, int n) {
    return QLatin1String(stem) + QString::number(n);
}

QString LongDate(double oleDate) {
    return QLocale().toString(kytdb::OleDate::ToDate(oleDate), QLocale::LongFormat);
}

}  // namespace

rptPilotSummary::rptPilotSummary(std::shared_ptr<platform::ReportServices> services)
    : m_report(services ? std::move(services) : PromptReportServices::Shared()) {
    BuildLayout();
    MPrint::EndReportOnError(m_report);
}

// Creates every column whether or not an item will use it, since the items are known only in Load.
// Unused columns keep empty headings and unset fields.
void rptPilotSummary::BuildLayout() {
    platform::ReportLayout& layout = m_report.Layout();
    layout.setTitle(QStringLiteral("Pilot Summary"));
    layout.setOrientation(platform::ReportOrientation::Landscape);
    layout.setMargins(700, 600, 700, 750);
    ReportSection& header = layout.Section(ReportSectionKind::ReportHeader);
    Label(header, QString(), {kNameLeft, 0, 1300, kRow}, QStringLiteral("Date Printed:"));
    Label(header, QStringLiteral("txtDatePrinted"), {kNameLeft + 1300, 0, 4000, kRow}, QString(), false);
    platform::ReportControl& title =
        Label(header, QStringLiteral("txtTitle"), {0, 300, kWidth, 420}, QStringLiteral("PILOT SUMMARY"));
    title.setFont(MPrint::ReportFont(15.6, true));
    title.setAlignment(ReportAlignment::Center);
    Label(header, QString(), {kNameLeft, 780, 1300, kRow}, QStringLiteral("Date as at:"));
    Label(header, QStringLiteral("txtDateAsAt"), {kNameLeft + 1300, 780, 4000, kRow}, QString(), false);
    header.setHeight(1140);

    ReportSection& pageHeader = layout.Section(ReportSectionKind::PageHeader);
    ReportSection& detail = layout.Section(ReportSectionKind::Detail);
    Label(pageHeader, QStringLiteral("lblPilotName"), {kNameLeft, kTitleTop, kNameWidth, kRow},
          QStringLiteral("Pilot Name"));
    detail.AddTextBox(QStringLiteral("Text1"), {kNameLeft, 30, kNameWidth, kRow}, QStringLiteral("PilotName"))
        .setFont(MPrint::ReportFont(8.25, false));
    for (int k = 1; k <= kColumns; ++k) {
        const int left = ColumnLeft(k);
        // A kind's heading that its column cannot hold on one line takes a second one, and the titles move down.
        platform::ReportControl& heading =
            Label(pageHeader, Numbered("lblHeader", k), {left, kHeaderTop, kColumnWidth, kRow}, QString());
        heading.setAlignment(ReportAlignment::Center);
        heading.setCanGrow(true);
        // Titles merged over the crew ("365, 28, 90 Day") wrap rather than lose their end.
        platform::ReportControl& title =
            Label(pageHeader, Numbered("lblSubHeader", k), {left, kTitleTop, kColumnWidth, kRow}, QString());
        title.setAlignment(ReportAlignment::Right);
        title.setCanGrow(true);
        // The box numbers run one ahead of the fields because "Text1" is the name column: "Text2"
        // shows "Field1".
        platform::ReportControl& field =
            detail.AddTextBox(Numbered("Text", k + 1), {left, 30, kColumnWidth, kRow}, Numbered("Field", k));
        field.setFont(MPrint::ReportFont(8.25, false));
        field.setAlignment(ReportAlignment::Right);
    }
    pageHeader.AddLine(QString(), 0, kTitleTop + kRow + 40, kWidth, kTitleTop + kRow + 40);
    pageHeader.setHeight(kTitleTop + kRow + 80);
    detail.setHeight(kRow + 60);
    ReportSection& footer = layout.Section(ReportSectionKind::PageFooter);
    Label(footer, QStringLiteral("lblPage"), {0, 120, kWidth, kRow}, QStringLiteral("Page: %p of %P"), false)
        .setAlignment(ReportAlignment::Right);
    footer.setHeight(120 + kRow);
}

// Hands out a control that can be changed although the method is const. The names are those given
// in BuildLayout.
platform::ReportControl& rptPilotSummary::Control(const QString& name) const {
    return m_report.Layout().Control(name);
}

// Headings and records come from the same item list, which keeps them in step. The headings go
// first, so a message about too many items appears before the days are read.
void rptPilotSummary::Load(double workDate) {
    kytdb::KytDatabase& database = MKyt::GetDatabase();
    const auto items = database.PilotsSummaryItems(database.Pilots()->All());
    SetUpHeadings(workDate, *items);
    m_report.Layout().setDataSource(Records(workDate, *items));
}

// Walks the items once, writing each column's title and opening a grey heading wherever the group
// changes. Only neighbouring items share a heading: a group that comes back later in the list
// opens a new one.
void rptPilotSummary::SetUpHeadings(double workDate, kytdb::PilotsSummaryItems& items) {
    Control(QStringLiteral("txtDatePrinted")).setCaption(LongDate(kytdb::OleDate::FromDate(Prompts().Now().date())));
    Control(QStringLiteral("txtDateAsAt")).setCaption(LongDate(workDate));
    int i = 1;
    int opened = 0;
    // Empty before the first item, so it equals no group and the first column always opens a
    // heading. That also sets "opened" before it is used.
    std::optional<kytdb::SummaryItemTypeEnum> previous;
    for (const auto& item : items) {
        const kytdb::SummaryItemTypeEnum group = item->SummaryItem()->TheTypeGroup();
        if (previous == group) {
            // The heading that opened the group spans this column too.
            platform::ReportControl& heading = Control(Numbered("lblHeader", opened));
            // Stretches the heading to the right edge of column i. One opened at column 2 (left
            // 3004) and reaching column 4 becomes 5044 + 900 - 3004 = 2940 twips wide. The
            // headings of the columns it covers keep no caption and no grey.
            heading.setWidth(ColumnLeft(i) + kColumnWidth - heading.Geometry().left());
        } else {
            platform::ReportControl& heading = Control(Numbered("lblHeader", i));
            heading.setBackColor(kLightGrey);
            heading.setCaption(item->SummaryItem()->TypeDescription());
            opened = i;
        }
        // An item without a title leaves its column's title empty; the group heading still stands
        // above it.
        if (item->Title()) Control(Numbered("lblSubHeader", i)).setCaption(item->Title()->Value());
        previous = group;
        // The walk ends on the 13th column, so a thirteenth column brings the message as well.
        if (++i > kColumns) {
            Prompts().MsgBox(QStringLiteral("The report can only display the first ") + QString::number(kColumns) +
                                 QStringLiteral(" fields, any additional fields will not be printed."),
                             kytInformation);
            break;
        }
    }
}

// Adds one record per crew member of the item list, each value taken from that person's day at the
// work date and formatted as text. Fields beyond the last item are declared but left unset.
std::shared_ptr<platform::ReportRecordset> rptPilotSummary::Records(double workDate,
                                                                    kytdb::PilotsSummaryItems& items) const {
    auto records = std::make_shared<platform::ReportRecordset>();
    records->AppendField(QStringLiteral("PilotName"), ReportFieldType::Text);
    for (int k = 1; k <= kColumns; ++k) records->AppendField(Numbered("Field", k), ReportFieldType::Text);
    for (const auto& pilot : *items.Pilots()) {
        const auto day = pilot->Days()->Item(workDate);
        const int record = records->AddNew();
        records->SetValue(record, QStringLiteral("PilotName"), pilot->Name());
        int k = 0;
        for (const auto& item : items) {
            // Checked before the value is written, as only the fields up to kColumns exist.
            // Further items are passed over without a word here, since SetUpHeadings has already
            // told the user.
            if (++k > kColumns) break;
            records->SetValue(record, Numbered("Field", k),
                              DisplayFormat::FormatSummaryValue(day->SummaryItem(*item->SummaryItem())));
        }
    }
    return records;
}

void rptPilotSummary::Show(QWidget* owner) {
    m_report.Show(owner);
}

}  // namespace kyt
