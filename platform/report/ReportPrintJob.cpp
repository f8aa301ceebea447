/*
 * Sends pages to one paint device through a single painter, whose active state marks the job as
 * running. The first PaintPage opens the painter; End or Stop closes it, and both do nothing on an
 * inactive one. The page count is never reset, so one object serves one job.
 */
#include "platform/report/ReportPrintJob.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPrinter>

#include "platform/report/ReportPainter.h"

namespace kyt::platform {

ReportPrintJob::ReportPrintJob(QPagedPaintDevice& device, QString startFailure)
    : m_device(device), m_startFailure(std::move(startFailure)) {}

ReportPrintJob::~ReportPrintJob() {
    Stop();
}

QString ReportPrintJob::PaintPage(const ReportPage& page) {
    if (m_pages == 0) {
        // A failed begin leaves m_pages at 0, so another call would try to begin again.
        if (!m_painter.begin(&m_device)) return m_startFailure;
        ReportPainter::ScaleToTwips(m_painter, m_device);
    } else if (!m_device.newPage()) {
        Stop();
        return QStringLiteral("A new page could not be started");
    }
    ReportPainter::PaintPage(m_painter, page);
    ++m_pages;
    return QString();
}

QString ReportPrintJob::End() {
    if (!m_painter.isActive()) return QString();
    if (!m_painter.end()) return QStringLiteral("The output could not be finished");
    return QString();
}

int ReportPrintJob::Stop() {
    if (!m_painter.isActive()) return 0;
    // Null for a device that is no QPrinter, such as a PDF writer; Stop then returns 0.
    auto* printer = dynamic_cast<QPrinter*>(&m_device);
    // A printer that can call the job back sends nothing when the painter ends.
    const bool calledBack = printer != nullptr && printer->abort();
    m_painter.end();
    if (printer == nullptr || calledBack) return 0;
    if (!printer->outputFileName().isEmpty()) {
        QFile::remove(printer->outputFileName());
        return 0;
    }
    return m_pages;
}

}  // namespace kyt::platform
