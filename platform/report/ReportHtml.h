#pragma once

#include <QString>

namespace kyt::platform {

class ReportLayout;
struct ReportPage;

// A report's pages as one HTML document: each page a sheet of the layout's size on which every text, line and box
// stands where the printed page has it. The document is the head, every page in order, then the tail, so that it
// may be made a page at a time.
namespace ReportHtml {

QString Head(const ReportLayout& layout);
QString PageElement(const ReportPage& page, const ReportLayout& layout);
QString Tail();

}  // namespace ReportHtml
}  // namespace kyt::platform
