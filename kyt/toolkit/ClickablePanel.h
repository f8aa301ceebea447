#pragma once

#include <QLabel>

namespace kyt {

// A sunken status panel of a window that reports a click.
class ClickablePanel : public QLabel {
    Q_OBJECT
public:
    explicit ClickablePanel(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kyt
