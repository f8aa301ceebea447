#pragma once

#include <QDateEdit>
#include <QFont>
#include <QString>

namespace kyt {

// A date picker that never cuts a date: when the widest date of its display format is wider than its text field at
// the picker's font, the field shows every date in that font condensed just enough to fit (the same face and size),
// so a picker laid out for one face reads whole in another. It starts on the locale's short date with a four-digit
// year, so that a whole year can be typed into it.
class FittingDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit FittingDateEdit(QWidget* parent = nullptr);

    // The font the dates are shown in: the picker's own, or that condensed to fit.
    QFont TextFont() const;
    // The width in pixels that a date's text may take in the field.
    int TextRoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fit();
    // The widest date of a year in the display format at the picker's font.
    QString WidestDate() const;
};

}  // namespace kyt
