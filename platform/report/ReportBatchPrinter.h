#pragma once

#include <QString>
#include <memory>

#include "platform/report/ReportOutput.h"

class QPrinter;

namespace kyt::platform {

class Report;
class ReportPrintJob;
class ReportProgress;

// Prints several reports into one print job, each from a new page, so that a batch sent to a PDF file leaves all of
// them in that file rather than only the last. The reports share the printer's sheet, so they should share their
// orientation. A batch that is not ended is stopped: a file it was writing is removed.
class ReportBatchPrinter {
public:
    explicit ReportBatchPrinter(QPrinter& printer);
    ~ReportBatchPrinter();

    // Lays out the report and prints every page of it, telling the progress when given. When the user stopped it
    // or something went wrong (the job cannot go on then), the job is stopped, and the outcome says how many of
    // the batch's pages had gone to a printer that cannot call them back.
    ReportOutput::Outcome Print(Report& report, ReportProgress* progress = nullptr);
    // Ends the job; empty when all went well.
    QString End();
    // Stops the job as the user asked; the outcome says how many pages had gone to a printer.
    ReportOutput::Outcome Stop() { return StopWith(QString()); }

private:
    ReportOutput::Outcome StopWith(QString error);

    QPrinter& m_printer;
    std::unique_ptr<ReportPrintJob> m_job;
    bool m_failed = false;
};

}  // namespace kyt::platform
