#include "platform/report/ReportText.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace kyt::platform::ReportText {
namespace {

constexpr double kTwipsPerPoint = 20.0;
// A line counts as fitting when at most this much of it would stick out below the control: fonts leave room above
// and below their letters.
constexpr double kLineFitSlack = 0.25;

QStringList WrapParagraph(const QString& paragraph, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(paragraph) <= width) return {paragraph};
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        // The blank that ended the line belongs to the break, not to the line.
        while (text.endsWith(u' ')) text.chop(1);
        lines.append(text);
    }
    layout.endLayout();
    return lines;
}

// How far a text's font may shrink to print whole, and by how much at a time, in points.
constexpr double kSmallestShare = 0.6;
constexpr double kShrinkStep = 0.1;

// The lines a box of that height holds, as FitLines counts them.
int LineRoom(double height, double lineHeight) {
    return std::max(1, static_cast<int>(std::floor(height / lineHeight + kLineFitSlack)));
}

// Every word of the text fits the width, and with a height, all its lines fit the box.
bool PrintsWhole(const QString& text, const QFont& pointFont, double width, double height) {
    const QFontMetricsF metrics(TwipsFont(pointFont));
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > width) return false;
    }
    return height <= 0.0 || WrapLines(text, pointFont, width).size() <= LineRoom(height, metrics.lineSpacing());
}

}  // namespace

QFont FittingFont(const QString& text, const QFont& pointFont, double width, double height) {
    if (PrintsWhole(text, pointFont, width, height)) return pointFont;
    const double points = pointFont.pointSizeF() > 0 ? pointFont.pointSizeF() : 9.0;
    QFont smallest(pointFont);
    smallest.setPointSizeF(points * kSmallestShare);
    // Most texts that do not fit are long ones that no smaller font saves: they are told at one look.
    if (!PrintsWhole(text, smallest, width, height)) return pointFont;
    QFont smaller(pointFont);
    for (double size = points - kShrinkStep; size > smallest.pointSizeF(); size -= kShrinkStep) {
        smaller.setPointSizeF(size);
        if (PrintsWhole(text, smaller, width, height)) return smaller;
    }
    return smallest;
}

QFont TwipsFont(const QFont& pointFont) {
    QFont font(pointFont);
    const double points = pointFont.pointSizeF() > 0 ? pointFont.pointSizeF() : 9.0;
    font.setPixelSize(static_cast<int>(std::lround(points * kTwipsPerPoint)));
    // Hinting would fit the letters to one device's pixels; the report is measured once for every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double LineHeight(const QFont& pointFont) {
    return QFontMetricsF(TwipsFont(pointFont)).lineSpacing();
}

double TextWidth(const QFont& pointFont, const QString& text) {
    return QFontMetricsF(TwipsFont(pointFont)).horizontalAdvance(text);
}

QStringList WrapLines(const QString& text, const QFont& pointFont, double width) {
    const QFont font = TwipsFont(pointFont);
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    for (const QString& paragraph : plain.split(u'\n')) lines.append(WrapParagraph(paragraph, font, width));
    return lines;
}

QStringList FitLines(const QString& text, const QFont& pointFont, double width, double height) {
    const QFont font = TwipsFont(pointFont);
    const QFontMetricsF metrics(font);
    const bool plainLine = !text.contains(u'\n') && !text.contains(u'\r');
    if (plainLine && metrics.horizontalAdvance(text) <= width) return {text};
    const int room = LineRoom(height, metrics.lineSpacing());
    if (room == 1) {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        return {metrics.elidedText(line, Qt::ElideRight, width)};
    }
    QStringList lines = WrapLines(text, pointFont, width);
    if (lines.size() <= room) return lines;
    // The last line shown takes the rest of the text, so that its ellipsis says something was cut.
    const QString rest = lines.mid(room - 1).join(u' ');
    lines = lines.mid(0, room - 1);
    lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
    return lines;
}

}  // namespace kyt::platform::ReportText
