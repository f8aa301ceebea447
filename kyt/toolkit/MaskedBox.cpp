#include "kyt/toolkit/MaskedBox.h"

#include <QFocusEvent>

#include "kyt/toolkit/TextNumber.h"

namespace kyt {

MaskedBox::MaskedBox(const QString& objectName, const QString& mask, QWidget* parent) : QLineEdit(parent) {
    setObjectName(objectName);
    setInputMask(mask + QStringLiteral(";_"));
}

int16_t MaskedBox::LeadingWhole() const {
    // The shown text keeps the prompts in place, so "8_3_" reads 8 and not 83.
    const QString shown = displayText();
    int32_t value = 0;
    for (const QChar c : shown) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
        if (value > INT16_MAX) return INT16_MAX;
    }
    return static_cast<int16_t>(value);
}

double MaskedBox::LeadingNumber() const {
    return TextNumber::Leading(displayText());
}

void MaskedBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The whole shown text, prompts included: the text without them may be shorter.
    selectAll();
}

void MaskedBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window or a popup taking the keyboard is no move out of the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    emit FocusLost();
}

}  // namespace kyt
