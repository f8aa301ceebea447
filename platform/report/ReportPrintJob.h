#pragma once

#include <QPainter>
#include <QString>

class QPagedPaintDevice;

namespace kyt::platform {

struct ReportPage;

// One print job on a printer or a PDF writer, page after page: begun with its first page, then ended whole or
// stopped. A stopped job on a printer that writes a file removes that file, so that no half of it is left to look
// like the whole; a printer that cannot call back what it was sent is told how many pages it had.
class ReportPrintJob {
public:
    // The text is what is told when the device cannot be started.
    ReportPrintJob(QPagedPaintDevice& device, QString startFailure);
    // A job neither ended nor stopped is stopped.
    ~ReportPrintJob();
    ReportPrintJob(const ReportPrintJob&) = delete;
    ReportPrintJob& operator=(const ReportPrintJob&) = delete;

    bool Started() const { return m_painter.isActive(); }
    // Paints the page, on a new sheet after the first; empty when it went well, else what went wrong (the job is
    // stopped then).
    QString PaintPage(const ReportPage& page);
    // Ends the job whole; empty when all went well.
    QString End();
    // Stops the job: the pages that had gone to a printer and cannot be called back; 0 when the printer took them
    // back or wrote a file, which is removed.
    int Stop();

private:
    QPagedPaintDevice& m_device;
    QString m_startFailure;
    QPainter m_painter;
    int m_pages = 0;
};

}  // namespace kyt::platform
