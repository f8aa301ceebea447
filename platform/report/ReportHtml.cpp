/*
 * Writes laid-out pages as HTML whose elements stand at absolute positions. A document is Head,
 * then PageElement for each page, then Tail; the style sheet in Head gives the page and its
 * children the positioning that the inline styles rely on. PageElement picks a builder by the
 * item's kind, and the builders join style fragments. Item rectangles count from the corner of the
 * paper, margins included.
 */
#include "platform/report/ReportHtml.h"

#include <QColor>
#include <QRectF>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPage.h"

namespace kyt::platform::ReportHtml {
namespace {

// Twips as CSS points.
QString Points(double twips) {
    // A point is 20 twips, so 1440 twips give 72.00pt.
    return QString::number(twips / 20.0, 'f', 2) + QStringLiteral("pt");
}

QString Place(const QRectF& rect) {
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(Points(rect.left()), Points(rect.top()), Points(rect.width()), Points(rect.height()));
}

QString TextAlign(ReportAlignment alignment) {
    switch (alignment) {
        case ReportAlignment::Center:
            return QStringLiteral("center");
        case ReportAlignment::Right:
            return QStringLiteral("right");
        default:
            return QStringLiteral("left");
    }
}

QString FontStyle(const ReportItem& item) {
    // The line height is the one the item was laid out with, so the lines fill the height reckoned
    // for them. The font must be set in points: pointSizeF gives -1 for a pixel size.
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt;line-height:%3;")
                        .arg(item.font.family().toHtmlEscaped())
                        .arg(item.font.pointSizeF())
                        .arg(Points(item.lineHeight));
    if (item.font.bold()) style += QStringLiteral("font-weight:bold;");
    if (item.font.italic()) style += QStringLiteral("font-style:italic;");
    if (item.font.underline()) style += QStringLiteral("text-decoration:underline;");
    return style;
}

QString Colours(const ReportItem& item) {
    QString style;
    // An invalid colour writes no declaration, which leaves the background transparent.
    if (item.foreColor.isValid()) style += QStringLiteral("color:%1;").arg(item.foreColor.name());
    if (item.backColor.isValid()) style += QStringLiteral("background:%1;").arg(item.backColor.name());
    return style;
}

QString TextElement(const ReportItem& item) {
    QStringList lines;
    // Escaped before the join, so that the line breaks act as markup and the text does not.
    for (const QString& line : item.lines) lines.append(line.toHtmlEscaped());
    // This form of arg() fills the markers in one pass, so a "%1" inside the report's text is
    // printed as it stands.
    return QStringLiteral("<div style=\"%1%2%3text-align:%4\">%5</div>\n")
        .arg(Place(item.rect), FontStyle(item), Colours(item), TextAlign(item.alignment), lines.join("<br>"));
}

QString LineElement(const ReportItem& item) {
    const QString colour = item.foreColor.isValid() ? item.foreColor.name() : QStringLiteral("#000000");
    const double width = item.rect.width();
    const double height = item.rect.height();
    // A level or upright line has no area, so one border of an empty div draws it. For the
    // slanting line further down, the viewBox counts in twips, so width, height and pen go in
    // unconverted.
    if (height == 0 || width == 0) {
        const QString edge = height == 0 ? QStringLiteral("border-top") : QStringLiteral("border-left");
        return QStringLiteral("<div style=\"%1%2:%3 solid %4\"></div>\n")
            .arg(Place(item.rect), edge, Points(item.lineWidth), colour);
    }
    // A slanting line is rare in a report: it is drawn as an SVG line of its own.
    return QStringLiteral(
               "<svg style=\"%1overflow:visible\" viewBox=\"0 0 %2 %3\" preserveAspectRatio=\"none\">"
               "<line x1=\"0\" y1=\"0\" x2=\"%2\" y2=\"%3\" stroke=\"%4\" stroke-width=\"%5\"/></svg>\n")
        .arg(Place(item.rect))
        .arg(width)
        .arg(height)
        .arg(colour)
        .arg(item.lineWidth);
}

QString BoxElement(const ReportItem& item, bool border) {
    QString style = Place(item.rect) + Colours(item);
    if (border) {
        const QString colour = item.foreColor.isValid() ? item.foreColor.name() : QStringLiteral("#000000");
        // The border-box sizing keeps the pen inside the rectangle, so the box does not grow by
        // its border; a pen of 15 twips gives 0.75pt.
        style += QStringLiteral("border:%1 solid %2;box-sizing:border-box;").arg(Points(item.lineWidth), colour);
    } else {
        style += QStringLiteral("background:%1;").arg(item.backColor.name());
    }
    return QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
}

}  // namespace

QString PageElement(const ReportPage& page, const ReportLayout& layout) {
    QString html = QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                       .arg(Points(layout.PageWidth()), Points(layout.PageHeight()));
    for (const ReportItem& item : page.items) {
        // Items are written in order and later ones lie on top, so a fill must come before the
        // controls it backs.
        switch (item.kind) {
            case ReportItem::Kind::Text:
                html += TextElement(item);
                break;
            case ReportItem::Kind::Line:
                html += LineElement(item);
                break;
            case ReportItem::Kind::Box:
                html += BoxElement(item, true);
                break;
            case ReportItem::Kind::Fill:
                html += BoxElement(item, false);
                break;
        }
    }
    return html + QStringLiteral("</div>\n");
}

QString Head(const ReportLayout& layout) {
    // The page is the origin for the positions of its items; "white-space: pre" keeps the browser
    // from wrapping lines that were already fitted, and printing starts a new sheet after each
    // page.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
               "body { background: #808080; margin: 0; padding: 12pt; }\n"
               ".page { position: relative; background: #ffffff; margin: 0 auto 12pt auto; "
               "overflow: hidden; }\n"
               ".page > div, .page > svg { position: absolute; white-space: pre; overflow: hidden; "
               "margin: 0; }\n"
               "@media print { body { background: none; padding: 0; } .page { margin: 0; "
               "page-break-after: always; } }\n"
               "</style>\n</head>\n<body>\n")
        .arg(layout.Title().toHtmlEscaped());
}

QString Tail() {
    return QStringLiteral("</body>\n</html>\n");
}

}  // namespace kyt::platform::ReportHtml
