#pragma once

#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace kyt::platform {

class ReportLayout;
struct ReportPage;

// Puts laid-out pages on paper or into files. Each routine returns an empty text when all went well, otherwise what
// went wrong, for the report's error signal. A file is written whole or not at all: a failed export leaves any file
// of that name as it was.
namespace ReportOutput {

// A4 in the layout's orientation, the whole sheet addressable (the layout keeps its own margins), the document named.
void PreparePrinter(QPrinter& printer, const ReportLayout& layout);
// Prints the printer's page range (every page when it has none).
QString Print(const std::vector<ReportPage>& pages, const ReportLayout& layout, QPrinter& printer);
QString WritePdf(const std::vector<ReportPage>& pages, const ReportLayout& layout, const QString& path);
QString WriteHtml(const std::vector<ReportPage>& pages, const ReportLayout& layout, const QString& path);

}  // namespace ReportOutput
}  // namespace kyt::platform
