/*
 * A sunken, centred label that emits Click when the left button is released inside it; dragging
 * off before release cancels the click.
 */
#include "kyt/toolkit/ClickablePanel.h"

#include <QMouseEvent>

namespace kyt {

ClickablePanel::ClickablePanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
}

void ClickablePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace kyt
