/*
 * A label whose tag sets its look and which reports left clicks.
 */
#include "kyt/toolkit/LinkLabel.h"

#include <QMouseEvent>

namespace kyt {

LinkLabel::LinkLabel(const QString& objectName, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
}

void LinkLabel::SetLinkLook(bool link) {
    QFont look = font();
    look.setUnderline(link);
    setFont(look);
    if (link) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

// Read from the font itself, so an underline set by other means counts as well.
bool LinkLabel::HasLinkLook() const {
    return font().underline();
}

void LinkLabel::SetTag(const QString& tag) {
    m_tag = tag;
    SetLinkLook(!tag.isEmpty());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

}  // namespace kyt
