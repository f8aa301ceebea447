#include "kyt/toolkit/FittingComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "kyt/toolkit/WindowLook.h"

namespace kyt {

FittingComboBox::FittingComboBox(QWidget* parent) : QComboBox(parent) {}

QFont FittingComboBox::TextFont() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style draws the entry a pixel in from each side of the field: an entry that needs the whole field would
    // lose its last pixels under the arrow.
    constexpr int kLabelInset = 2;
    return WindowLook::CondensedToFit(font(), currentText(), field.width() - kLabelInset);
}

// As QComboBox paints a list that cannot be typed into, with the shown entry in its fitting font.
void FittingComboBox::paintEvent(QPaintEvent* event) {
    const QFont textFont = TextFont();
    if (isEditable() || textFont == font()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setFont(textFont);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace kyt
