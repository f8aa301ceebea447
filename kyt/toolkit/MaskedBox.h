#pragma once

#include <QLineEdit>
#include <cstdint>

namespace kyt {

// A day-entry box with an input mask whose empty positions show "_": its whole text is selected when it gets the
// focus, it tells when the user moves the focus out of it (not when another window takes the keyboard), and it
// reads the number at the start of what it shows.
class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    // The mask in the input-mask form, without the blank character ("0000", "00", "xxxx").
    MaskedBox(const QString& objectName, const QString& mask, QWidget* parent);

    // The whole number formed by the leading digits, the first prompt or other character ending it; 0 without one.
    int16_t LeadingWhole() const;
    // The decimal number at the start of the text; 0 without one.
    double LeadingNumber() const;

signals:
    void FocusLost();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kyt
