#pragma once

#include <QString>
#include <functional>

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
// The laid-out page of a number from 1, asked for one after another while the pages go out; the reference holds
// until the next page is asked for.
using PageSource = std::function<const ReportPage&(int number)>;

// Prints the printer's page range (every page when it has none) of the pageCount pages.
QString Print(int pageCount, const PageSource& page, const ReportLayout& layout, QPrinter& printer);
QString WritePdf(int pageCount, const PageSource& page, const ReportLayout& layout, const QString& path);
QString WriteHtml(int pageCount, const PageSource& page, const ReportLayout& layout, const QString& path);

}  // namespace ReportOutput
}  // namespace kyt::platform
