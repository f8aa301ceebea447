#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace kyt {

// A chart of one month: a bar per day with the day's number under it and its value in hours, an optional limit
// drawn as a line across at the same height on every day, a title over it and a bottom title under it. Drawn with
// the painter alone, so that the same picture goes on the screen and on paper.
class GraphChart : public QWidget {
    Q_OBJECT

public:
    explicit GraphChart(QWidget* parent = nullptr);

    // One point per day, labelled 1 upwards.
    void setValues(std::vector<float> values);
    const std::vector<float>& Values() const { return m_values; }
    // The second series: the limit on every day, or none.
    void setLimit(std::optional<int> limit);
    const std::optional<int>& Limit() const { return m_limit; }
    int SeriesCount() const { return m_limit ? 2 : 1; }
    void setTitle(const QString& title);
    const QString& Title() const { return m_title; }
    void setBottomTitle(const QString& title);
    const QString& BottomTitle() const { return m_bottomTitle; }

    // The chart as it stands, drawn at that size.
    QImage Picture(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, const QRect& area) const;
    // The highest value the axis shows: above every value and the limit, rounded up to a whole step.
    double AxisTop(int& step) const;

    std::vector<float> m_values;
    std::optional<int> m_limit;
    QString m_title;
    QString m_bottomTitle;
};

}  // namespace kyt
