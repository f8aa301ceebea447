#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/report/ReportPage.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportText.h"

using namespace kyt::platform;

namespace {

// Pixels per twip: large enough that a line placed a fraction of a twip off shows in its letters' edges.
constexpr double kZoom = 0.5;

ReportItem TextItem(const QFont& font, QRectF rect, QStringList lines, ReportAlignment alignment) {
    ReportItem item;
    item.rect = rect;
    item.font = font;
    item.lines = std::move(lines);
    item.lineHeight = ReportText::LineHeight(font);
    item.foreColor = Qt::black;
    item.alignment = alignment;
    return item;
}

QFont Font(const char* family, double points, bool bold = false, bool italic = false, bool underline = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Texts of several fonts and sizes, at tops and lefts that fall between the text layout's 64ths of a twip, and
// lines that a plain run does not cover (accents, a mark, tabs, a right-to-left word, trailing blanks).
ReportPage Page() {
    ReportPage page;
    const struct {
        QFont font;
        QStringList lines;
        ReportAlignment alignment;
    } texts[] = {
        {Font("DejaVu Sans", 9), {"Emergency procedures recurrent", "training 17 r3"}, ReportAlignment::Left},
        {Font("DejaVu Sans", 9, true), {"PILOT DETAILS & CURRENCY"}, ReportAlignment::Left},
        {Font("DejaVu Serif", 7.3, false, true), {"Ça déjà vu: naïve façade  ", "2024-03-01"}, ReportAlignment::Left},
        {Font("DejaVu Sans", 13.7), {"Page: 12 of 300", "x"}, ReportAlignment::Left},
        {Font("DejaVu Sans", 8), {"Right 123", "Right 4"}, ReportAlignment::Right},
        {Font("DejaVu Serif", 11), {"Centred"}, ReportAlignment::Center},
        {Font("DejaVu Sans", 10, false, false, true), {"Underlined"}, ReportAlignment::Left},
        {Font("DejaVu Sans", 6), {"Tab\there", "\u05E9\u05DC\u05D5\u05DD abc", ""}, ReportAlignment::Left},
        {Font("Lato", 9.4),
         {"fi ffl AVA Wa To", "\u0236\u01C4 \u0101", "soft\u00ADhyphen \u0085"},
         ReportAlignment::Left},
    };
    double top = 37.3;
    for (const auto& text : texts) {
        page.items.push_back(TextItem(text.font, QRectF(111.17, top, 6000, 270), text.lines, text.alignment));
        top += 270.0 * text.lines.size() + 53.29;
    }
    return page;
}

QImage Painted(Qt::LayoutDirection direction, const std::function<void(QPainter&)>& paint) {
    QImage image(1600, 2800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(kZoom, kZoom);
    paint(painter);
    return image;
}

// Every line drawn as the text layout of its box sets it: the place a page's texts must keep on every device.
void PaintByBoxes(QPainter& painter, const ReportPage& page) {
    for (const ReportItem& item : page.items) {
        painter.setFont(ReportText::TwipsFont(item.font));
        painter.setPen(item.foreColor);
        const Qt::Alignment alignment = item.alignment == ReportAlignment::Right    ? Qt::AlignRight
                                        : item.alignment == ReportAlignment::Center ? Qt::AlignHCenter
                                                                                    : Qt::AlignLeft;
        const int flags = static_cast<int>(alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        for (qsizetype line = 0; line < item.lines.size(); ++line) {
            const QRectF place(item.rect.left(), item.rect.top() + line * item.lineHeight, item.rect.width(),
                               item.lineHeight);
            painter.drawText(place, flags, item.lines[line]);
        }
    }
}

// On a painter whose layout runs right to left (a window in such a language), a box's left is its right.
TEST(ReportPainterTest, EveryLineStandsWhereTheLayoutOfItsBoxPutsIt) {
    const ReportPage page = Page();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        const QImage painted = Painted(direction, [&](QPainter& painter) { ReportPainter::PaintPage(painter, page); });
        const QImage byBoxes = Painted(direction, [&](QPainter& painter) { PaintByBoxes(painter, page); });
        ASSERT_EQ(painted.size(), byBoxes.size());
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) differing += painted.pixel(x, y) != byBoxes.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
        // The page is not blank: the comparison saw letters.
        EXPECT_NE(painted, Painted(direction, [](QPainter&) {}));
    }
}

}  // namespace
