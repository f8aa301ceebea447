/*
 * Draws a bar chart with an optional limit line, one routine serving both the widget on screen and
 * an off-screen picture. The setters only store their value and ask for a repaint; the scale is
 * worked out when Draw runs and calls AxisTop. Draw paints in layers, grid first, then bars, then
 * the limit and the axes, so a later step covers an earlier one.
 */
#include "kyt/reports/GraphChart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace kyt {
namespace {

const QColor kBarColour(0x33, 0x66, 0xCC);
const QColor kLimitColour(0xCC, 0x22, 0x22);
const QColor kGridColour(0xD0, 0xD0, 0xD0);

}  // namespace

GraphChart::GraphChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 220);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
}

void GraphChart::setValues(std::vector<float> values) {
    m_values = std::move(values);
    update();
}

void GraphChart::setLimit(std::optional<int> limit) {
    m_limit = limit;
    update();
}

void GraphChart::setTitle(const QString& title) {
    m_title = title;
    update();
}

void GraphChart::setBottomTitle(const QString& title) {
    m_bottomTitle = title;
    update();
}

// The picture is filled first because a new QImage holds uninitialised pixels. The painter is
// given the widget's font, by whose line height Draw sizes the whole layout.
QImage GraphChart::Picture(const QSize& size) const {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font());
    Draw(painter, picture.rect());
    return picture;
}

void GraphChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter, rect());
}

// Takes the smallest step that needs at most five intervals and rounds the highest value up to a
// whole number of them. A highest value of 12.5 needs 6.25 intervals at step 2 but 2.5 at step 5,
// so the step is 5 and the top is ceil(2.5) * 5 = 15.
double GraphChart::AxisTop(int& step) const {
    double highest = m_limit ? *m_limit : 0.0;
    for (const float value : m_values) highest = std::max(highest, static_cast<double>(value));
    // Steps of 1, 2, 5, 10, 20, 50 ... hours, at most five of them up the axis.
    static constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    // Stands when the loop finds no step, above 50000; the axis then has more than five intervals.
    step = kSteps[std::size(kSteps) - 1];
    for (const int candidate : kSteps) {
        if (highest / candidate <= 5) {
            step = candidate;
            break;
        }
    }
    // With no values and no limit the highest is 0; the floor of 1 keeps Draw from dividing by
    // zero.
    return std::max(1.0, std::ceil(highest / step) * step);
}

void GraphChart::Draw(QPainter& painter, const QRect& area) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    QFont titleFont = painter.font();
    titleFont.setBold(true);
    painter.save();
    painter.setFont(titleFont);
    painter.drawText(QRect(area.left(), area.top() + line / 2, area.width(), line), Qt::AlignCenter, m_title);
    painter.restore();
    painter.drawText(QRect(area.left(), area.bottom() - line - line / 2, area.width(), line), Qt::AlignCenter,
                     m_bottomTitle);
    const int axisWidth = metrics.horizontalAdvance(QStringLiteral("0000")) + line / 2;
    // Two text lines stay free above the plot and three below it, for the titles and the day
    // numbers. An area too small for that ends with the titles alone.
    const QRect plot(area.left() + axisWidth, area.top() + 2 * line, area.width() - axisWidth - line,
                     area.height() - 5 * line);
    if (plot.width() <= 0 || plot.height() <= 0) return;
    int step = 1;
    const double top = AxisTop(step);
    const auto yOf = [&](double value) { return plot.bottom() - value / top * plot.height(); };
    for (int mark = 0; mark <= top; mark += step) {
        const double y = yOf(mark);
        painter.setPen(kGridColour);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2.0, axisWidth - line / 4.0, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
    }
    const int days = static_cast<int>(m_values.size());
    const double slot = days > 0 ? static_cast<double>(plot.width()) / days : plot.width();
    for (int day = 0; day < days; ++day) {
        const double left = plot.left() + day * slot;
        const double y = yOf(m_values[static_cast<size_t>(day)]);
        // The bar takes the middle 70% of its slot: in a slot 10 wide it starts 1.5 in and is 7
        // wide.
        painter.fillRect(QRectF(left + slot * 0.15, y, slot * 0.7, plot.bottom() - y), kBarColour);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(left, plot.bottom() + 2, slot, line), Qt::AlignCenter, QString::number(day + 1));
    }
    if (m_limit) {
        painter.setPen(QPen(kLimitColour, 2));
        const double y = yOf(*m_limit);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

}  // namespace kyt
