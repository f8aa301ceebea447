#pragma once

#include <QString>
#include <functional>

namespace kyt::platform {

class ReportLayout;
struct ReportPage;

// A report's pages as one HTML document: each page a sheet of the layout's size on which every text, line and box
// stands where the printed page has it. The pages are asked for one after another, from 1.
namespace ReportHtml {

QString Document(int pageCount, const std::function<const ReportPage&(int number)>& page, const ReportLayout& layout);

}  // namespace ReportHtml
}  // namespace kyt::platform
