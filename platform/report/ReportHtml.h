#pragma once

#include <QString>
#include <vector>

namespace kyt::platform {

class ReportLayout;
struct ReportPage;

// A report's pages as one HTML document: each page a sheet of the layout's size on which every text, line and box
// stands where the printed page has it.
namespace ReportHtml {

QString Document(const std::vector<ReportPage>& pages, const ReportLayout& layout);

}  // namespace ReportHtml
}  // namespace kyt::platform
