#include "platform/report/ReportPainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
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

// The font a page's texts were last drawn in, and how far its letters reach above the baseline.
struct DrawnFont {
    QFont pointFont;
    double ascent = 0.0;
    bool decorated = false;
};

// A line of Latin letters that the text layout would set as one run from its start: no tab, break, other control
// character or soft hyphen.
bool IsPlainRun(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return code >= 0x20 && code < 0x250 && (code < 0x7f || code > 0x9f) && code != 0xad;
    });
}

// Draws a line where the text layout of its box would put it, at its top left. A line of a plain run in a font
// without lines through or under it, set left to right from the box's left, is drawn straight at the baseline the
// layout gives it (its box's top and the font's ascent): the layout of a box, built for every line painted, would
// only find the same place again. A painter whose layout runs right to left turns the box's left to its right.
void DrawLine(QPainter& painter, const QRectF& place, int flags, const QString& line, const DrawnFont& font) {
    const bool fromLeft =
        (flags & Qt::AlignHorizontal_Mask) == Qt::AlignLeft && painter.layoutDirection() == Qt::LeftToRight;
    if (font.decorated || !fromLeft || !IsPlainRun(line)) {
        painter.drawText(place, flags, line);
        return;
    }
    painter.drawText(QPointF(place.left(), place.top() + font.ascent), line);
}

// The painter's font is set again only where a text's font differs from the one the text before it was drawn in:
// each setting is looked up among the system's fonts afresh at its first text, and a page's columns repeat a few.
void PaintText(QPainter& painter, const ReportItem& item, std::optional<DrawnFont>& drawnIn) {
    if (item.backColor.isValid()) painter.fillRect(item.rect, item.backColor);
    if (!drawnIn || !TwipsFonts::Alike(drawnIn->pointFont, item.font)) {
        const QFont font = ReportText::TwipsFont(item.font);
        painter.setFont(font);
        const bool decorated = font.underline() || font.strikeOut() || font.overline();
        drawnIn = DrawnFont{item.font, QFontMetricsF(painter.font()).ascent(), decorated};
    }
    painter.setPen(item.foreColor);
    const int flags =
        static_cast<int>(AlignmentOf(item.alignment)) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    for (qsizetype line = 0; line < item.lines.size(); ++line) {
        const QRectF place(item.rect.left(), item.rect.top() + line * item.lineHeight, item.rect.width(),
                           item.lineHeight);
        DrawLine(painter, place, flags, item.lines[line], *drawnIn);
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
    std::optional<DrawnFont> drawnIn;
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
