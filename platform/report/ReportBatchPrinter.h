#pragma once

#include <QPainter>
#include <QString>

class QPrinter;

namespace kyt::platform {

class Report;

// Prints several reports into one print job, each from a new page, so that a batch sent to a PDF file leaves all of
// them in that file rather than only the last. The reports share the printer's sheet, so they should share their
// orientation.
class ReportBatchPrinter {
public:
    explicit ReportBatchPrinter(QPrinter& printer);
    ~ReportBatchPrinter();

    // Lays out the report and prints every page of it; empty when all went well, else what went wrong (the job
    // cannot go on then).
    QString Print(Report& report);
    // Ends the job; empty when all went well.
    QString End();

private:
    QPrinter& m_printer;
    QPainter m_painter;
    bool m_started = false;
    bool m_failed = false;
};

}  // namespace kyt::platform
