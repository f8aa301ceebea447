/*
 * Stacks two arrow buttons that together fill the widget and passes their clicks on to the
 * widget's own members.
 */
#include "kyt/toolkit/UpDownButtons.h"

#include <QToolButton>

namespace kyt {
namespace {

QToolButton* NewArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding the button down repeats the click.
    button->setAutoRepeat(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent), m_up(NewArrow(this, Qt::UpArrow)), m_down(NewArrow(this, Qt::DownArrow)) {
    connect(m_up, &QToolButton::clicked, this, &UpDownButtons::Up);
    connect(m_down, &QToolButton::clicked, this, &UpDownButtons::Down);
}

void UpDownButtons::resizeEvent(QResizeEvent* event) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}

}  // namespace kyt
