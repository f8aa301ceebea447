#include "platform/report/ReportPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <optional>

#include "platform/report/ReportPage.h"
#include "platform/report/ReportText.h"
#include "platform/report/TwipsFonts.h"

namespace kyt::platform::ReportPainter {
namespace {

constexpr double kTwipsPerInch = 1440.0;

Qt::Alignment AlignmentOf(ReportAlignment alignment) {
    switch (alignment) {
        case ReportAlignment::Center:
            return Qt::AlignHCenter;
        case ReportAlignment::Right:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

// The painter's font is set again only where a text's font differs from the one the text before it was drawn in:
// each setting is looked up among the system's fonts afresh at its first text, and a page's columns repeat a few.
void PaintText(QPainter& painter, const ReportItem& item, std::optional<QFont>& drawnIn) {
    if (item.backColor.isValid()) painter.fillRect(item.rect, item.backColor);
    if (!drawnIn || !TwipsFonts::Alike(*drawnIn, item.font)) {
        painter.setFont(ReportText::TwipsFont(item.font));
        drawnIn = item.font;
    }
    painter.setPen(item.foreColor);
    const int flags =
        static_cast<int>(AlignmentOf(item.alignment)) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    for (qsizetype line = 0; line < item.lines.size(); ++line) {
        const QRectF place(item.rect.left(), item.rect.top() + line * item.lineHeight, item.rect.width(),
                           item.lineHeight);
        painter.drawText(place, flags, item.lines[line]);
    }
}

void PaintLine(QPainter& painter, const ReportItem& item, bool box) {
    QPen pen(item.foreColor.isValid() ? item.foreColor : QColor(Qt::black));
    pen.setWidthF(item.lineWidth);
    painter.setPen(pen);
    painter.setBrush(box && item.backColor.isValid() ? QBrush(item.backColor) : QBrush(Qt::NoBrush));
    const QPointF from = item.rect.topLeft();
    const QPointF to(item.rect.left() + item.rect.width(), item.rect.top() + item.rect.height());
    if (box) {
        painter.drawRect(QRectF(from, to));
    } else {
        painter.drawLine(from, to);
    }
}

}  // namespace

void ScaleToTwips(QPainter& painter, const QPaintDevice& device) {
    painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
}

void PaintPage(QPainter& painter, const ReportPage& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    std::optional<QFont> drawnIn;
    for (const ReportItem& item : page.items) {
        switch (item.kind) {
            case ReportItem::Kind::Text:
                PaintText(painter, item, drawnIn);
                break;
            case ReportItem::Kind::Line:
                PaintLine(painter, item, false);
                break;
            case ReportItem::Kind::Box:
                PaintLine(painter, item, true);
                break;
            case ReportItem::Kind::Fill:
                painter.fillRect(item.rect, item.backColor);
                break;
        }
    }
    painter.restore();
}

}  // namespace kyt::platform::ReportPainter
