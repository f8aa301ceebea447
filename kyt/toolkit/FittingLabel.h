#pragma once

#include <QFont>
#include <QLabel>

namespace kyt {

// A label that never cuts its text: a plain one-line text wider than the label at its font is drawn just narrow
// enough to fit (the same face and size, condensed), so captions laid out for one face read whole in another.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The font the text is drawn with: the label's own, or that condensed to fit.
    QFont TextFont() const;
    // The text as drawn: with a buddy, without the "&" that marks its access key.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextRoom() const;
};

}  // namespace kyt
