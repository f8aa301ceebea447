/*
 * Prints reports one after another into a single job, which starts with the first page and is
 * shared by later calls. Print lays out a report and paints its pages; a stop or an error goes
 * through StopWith, which marks the batch as failed, so that later Print calls return an error at
 * once. End closes the job if one was started.
 */
#include "platform/report/ReportBatchPrinter.h"

#include <QPrinter>

#include "platform/report/Report.h"
#include "platform/report/ReportPrintJob.h"
#include "platform/report/ReportProgress.h"

namespace kyt::platform {

ReportBatchPrinter::ReportBatchPrinter(QPrinter& printer) : m_printer(printer) {}

ReportBatchPrinter::~ReportBatchPrinter() = default;

ReportOutput::Outcome ReportBatchPrinter::Print(Report& report, ReportProgress* progress) {
    if (m_failed) return {QStringLiteral("The print job has already failed")};
    int count = 0;
    if (progress == nullptr) {
        count = report.LayOutAll();
    } else if (report.LayOutAll(*progress)) {
        count = report.PageCount();
    } else {
        return StopWith(QString());
    }
    for (int number = 1; number <= count; ++number) {
        if (progress != nullptr && !progress->Reached(ReportProgress::Stage::Printing, number, count))
            return StopWith(QString());
        // Started late, so a batch stopped before its first page has no job to undo; the first
        // report's layout sets up the sheet.
        if (!m_job) {
            ReportOutput::PreparePrinter(m_printer, report.Layout());
            m_job = std::make_unique<ReportPrintJob>(
                m_printer, QStringLiteral("The printer '%1' could not be started").arg(m_printer.printerName()));
        }
        const QString error = m_job->PaintPage(report.Page(number));
        if (!error.isEmpty()) return StopWith(error);
    }
    return {};
}

ReportOutput::Outcome ReportBatchPrinter::StopWith(QString error) {
    m_failed = true;
    const int sent = m_job ? m_job->Stop() : 0;
    // Read before the move below takes the error away.
    const bool stopped = error.isEmpty();
    return {std::move(error), stopped, sent};
}

QString ReportBatchPrinter::End() {
    if (!m_job) return QString();
    return m_job->End();
}

}  // namespace kyt::platform
