/*
 * Builds a small report in code that touches five section kinds, so tests can check paging,
 * headings and totals of pages against predictable text. The layout is filled first, then a
 * recordset made in memory is attached to it as its data source, and the caller gets sole
 * ownership of the finished report.
 */
#include "tests/platform/report/ReportTestSupport.h"

namespace kyttest {

using namespace kyt::platform;

std::unique_ptr<Report> RowsReport(int rows, std::shared_ptr<ReportServices> services) {
    auto report = std::make_unique<Report>(std::move(services));
    ReportLayout& layout = report->Layout();
    layout.setTitle(QStringLiteral("Rows"));
    layout.setMargins(1000, 1000, 1000, 1000);
    ReportSection& header = layout.Section(ReportSectionKind::ReportHeader);
    header.AddLabel(QStringLiteral("lblTitle"), {0, 0, 6000, 400}, QStringLiteral("THE ROWS"));
    header.setHeight(500);
    ReportSection& pageHeader = layout.Section(ReportSectionKind::PageHeader);
    pageHeader.AddLabel(QStringLiteral("lblHeading"), {0, 0, 3000, 300}, QStringLiteral("Name"));
    pageHeader.AddLine(QStringLiteral("linHeading"), 0, 320, 9000, 320);
    pageHeader.setHeight(400);
    ReportSection& detail = layout.Section(ReportSectionKind::Detail);
    // The last argument matches a field name appended to the recordset below; rename both
    // together.
    detail.AddTextBox(QStringLiteral("txtName"), {0, 0, 3000, 300}, QStringLiteral("Name"));
    // Starts at 3100, leaving a gap of 100 after the name box, which ends at 3000.
    detail.AddTextBox(QStringLiteral("txtNumber"), {3100, 0, 1500, 300}, QStringLiteral("Number"))
        .setAlignment(ReportAlignment::Right);
    detail.setHeight(300);
    ReportSection& pageFooter = layout.Section(ReportSectionKind::PageFooter);
    // The label's top of 100 plus its height of 300 exactly fills the section's 400.
    pageFooter.AddLabel(QStringLiteral("lblPage"), {0, 100, 9000, 300}, QStringLiteral("Page: %p of %P"));
    pageFooter.setHeight(400);
    ReportSection& footer = layout.Section(ReportSectionKind::ReportFooter);
    footer.AddLabel(QStringLiteral("lblEnd"), {0, 100, 3000, 300}, QStringLiteral("The end"));
    footer.setHeight(400);
    auto records = std::make_shared<ReportRecordset>();
    records->AppendField(QStringLiteral("Name"), ReportFieldType::Text);
    records->AppendField(QStringLiteral("Number"), ReportFieldType::Integer);
    // With zero or negative rows the loop adds nothing, leaving a recordset with fields but no
    // records.
    for (int row = 1; row <= rows; ++row) {
        const int record = records->AddNew();
        // Pads to at least three digits: 7 gives "Row 007", while 1000 stays "Row 1000".
        records->SetValue(record, QStringLiteral("Name"), QStringLiteral("Row %1").arg(row, 3, 10, QLatin1Char('0')));
        records->SetValue(record, QStringLiteral("Number"), int64_t{row});
    }
    layout.setDataSource(records);
    return report;
}

}  // namespace kyttest
