/*
 * Prints text and pictures at a current position kept in twips. Each output call goes through
 * Begin, which starts the painter once and scales it to twips. Print moves the position along and
 * turns the page when a line no longer fits. The first failure to start is kept in the error text
 * that EndDoc returns after closing the painter.
 */
#include "platform/report/PainterTextPrinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <cmath>

#include "platform/report/ReportPainter.h"
#include "platform/report/ReportText.h"

namespace kyt::platform {

PainterTextPrinter::PainterTextPrinter(QPagedPaintDevice& device)
    : m_device(device), m_font(QStringLiteral("Arial"), 10) {}

PainterTextPrinter::~PainterTextPrinter() {
    if (m_painter.isActive()) m_painter.end();
}

bool PainterTextPrinter::Begin() {
    if (m_painter.isActive()) return true;
    // A start that failed is not tried again, so later output is dropped and the first error
    // stays.
    if (!m_error.isEmpty()) return false;
    if (!m_painter.begin(&m_device)) {
        m_error = QStringLiteral("The printer could not be started");
        return false;
    }
    ReportPainter::ScaleToTwips(m_painter, m_device);
    return true;
}

int PainterTextPrinter::PageHeight() const {
    // An inch has 1440 twips: 6600 dots at 600 dpi give 15840.
    return static_cast<int>(std::lround(m_device.height() * 1440.0 / m_device.logicalDpiY()));
}

void PainterTextPrinter::Print(const QString& text, bool endLine) {
    if (!Begin()) return;
    const QFont font = ReportText::TwipsFont(m_font);
    const QFontMetricsF metrics(font);
    if (m_y + metrics.lineSpacing() > PageHeight()) NewPage();
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    // drawText places the baseline, while the current position is the line's top, so the ascent is
    // added.
    m_painter.drawText(QPointF(m_x, m_y + metrics.ascent()), text);
    m_x += static_cast<int>(std::lround(metrics.horizontalAdvance(text)));
    if (!endLine) return;
    m_x = 0;
    m_y += static_cast<int>(std::lround(metrics.lineSpacing()));
}

void PainterTextPrinter::NewPage() {
    if (!Begin()) return;
    if (!m_device.newPage()) m_error = QStringLiteral("A new page could not be started");
    m_x = 0;
    m_y = 0;
}

void PainterTextPrinter::PaintPicture(const QImage& picture, const QRect& twips) {
    if (Begin()) m_painter.drawImage(twips, picture);
}

QString PainterTextPrinter::EndDoc() {
    if (m_painter.isActive() && !m_painter.end() && m_error.isEmpty())
        m_error = QStringLiteral("The output could not be finished");
    return m_error;
}

}  // namespace kyt::platform
