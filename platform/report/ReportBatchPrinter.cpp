#include "platform/report/ReportBatchPrinter.h"

#include <QPrinter>

#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPainter.h"

namespace kyt::platform {

ReportBatchPrinter::ReportBatchPrinter(QPrinter& printer) : m_printer(printer) {}

ReportBatchPrinter::~ReportBatchPrinter() {
    if (m_painter.isActive()) m_painter.end();
}

QString ReportBatchPrinter::Print(Report& report) {
    if (m_failed) return QStringLiteral("The print job has already failed");
    const int count = report.LayOutAll();
    for (int number = 1; number <= count; ++number) {
        if (!m_started) {
            ReportOutput::PreparePrinter(m_printer, report.Layout());
            if (!m_painter.begin(&m_printer)) {
                m_failed = true;
                return QStringLiteral("The printer '%1' could not be started").arg(m_printer.printerName());
            }
            ReportPainter::ScaleToTwips(m_painter, m_printer);
            m_started = true;
        } else if (!m_printer.newPage()) {
            m_failed = true;
            return QStringLiteral("A new page could not be started");
        }
        ReportPainter::PaintPage(m_painter, report.Page(number));
    }
    return QString();
}

QString ReportBatchPrinter::End() {
    if (!m_painter.isActive()) return QString();
    if (!m_painter.end()) return QStringLiteral("The output could not be finished");
    return QString();
}

}  // namespace kyt::platform
