#pragma once

#include <QLabel>

namespace kyt {

// A one-line label that asks for no more room than a few characters: where its text is wider than the room the
// layout gives it, the text is drawn cut in its middle with "…", so that how it begins and ends still shows ("Damaged,
// restore … and 34 more"). A status bar's long text then never widens its window past the screen.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kyt
