#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace kyt::platform {

class ReportLayout;
class ReportProgress;
class ReportPrintJob;
struct ReportPage;

// Puts laid-out pages on paper or into files, telling the progress (when given) before every page. A file is written
// whole or not at all: a failed or stopped export leaves any file of that name as it was.
namespace ReportOutput {

// How putting the pages out ended.
struct Outcome {
    // What went wrong, for the report's error signal; empty when nothing did.
    QString error;
    // The user stopped it.
    bool stopped = false;
    // Of a stopped print: the pages that had gone to the printer, which cannot call them back.
    int pagesSent = 0;

    bool Done() const { return error.isEmpty() && !stopped; }
};

// A4 in the layout's orientation, the whole sheet addressable (the layout keeps its own margins), the document named.
void PreparePrinter(QPrinter& printer, const ReportLayout& layout);
// The laid-out page of a number from 1, asked for one after another while the pages go out; the reference holds
// until the next page is asked for.
using PageSource = std::function<const ReportPage&(int number)>;

// Prints the printer's page range (every page when it has none) of the pageCount pages.
Outcome Print(int pageCount, const PageSource& page, const ReportLayout& layout, QPrinter& printer,
              ReportProgress* progress = nullptr);
Outcome WritePdf(int pageCount, const PageSource& page, const ReportLayout& layout, const QString& path,
                 ReportProgress* progress = nullptr);
Outcome WriteHtml(int pageCount, const PageSource& page, const ReportLayout& layout, const QString& path,
                  ReportProgress* progress = nullptr);

}  // namespace ReportOutput
}  // namespace kyt::platform
