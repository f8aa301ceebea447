#include "kyt/toolkit/FittingDateEdit.h"

#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>

#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/WindowLook.h"

namespace kyt {
namespace {

// A line edit keeps this many pixels clear on each side of its text, and one for the cursor.
constexpr int kLineEditMargins = 2 * 2 + 1;

}  // namespace

FittingDateEdit::FittingDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(DisplayFormat::EditableShortDatePattern());
}

int FittingDateEdit::TextRoom() const {
    return lineEdit()->contentsRect().width() - kLineEditMargins;
}

QFont FittingDateEdit::TextFont() const {
    return WindowLook::CondensedToFit(font(), WidestDate(), TextRoom());
}

// Measuring the dates of a year shapes each of 365 texts: done once per font, locale and
// format in the program, not at each resize or showing of each picker. Pickers live on the interface's thread only.
QString FittingDateEdit::WidestDate() const {
    static QHash<QString, QString> widestFor;
    const QString measuredFor = font().key() + u'|' + locale().name() + u'|' + displayFormat();
    if (const auto found = widestFor.constFind(measuredFor); found != widestFor.cend()) return found.value();
    // Every day of one year holds every month and weekday name, and two-digit days.
    const QFontMetrics metrics(font());
    QString widest;
    int widestAdvance = 0;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        const QString text = locale().toString(day, displayFormat());
        const int advance = metrics.horizontalAdvance(text);
        if (advance > widestAdvance) widest = text, widestAdvance = advance;
    }
    widestFor.insert(measuredFor, widest);
    return widest;
}

void FittingDateEdit::resizeEvent(QResizeEvent* event) {
    QDateEdit::resizeEvent(event);
    Fit();
}

void FittingDateEdit::showEvent(QShowEvent* event) {
    QDateEdit::showEvent(event);
    Fit();
}

// The field's own font, set apart from the picker's, so that the picker keeps measuring with its own.
void FittingDateEdit::Fit() {
    lineEdit()->setFont(TextFont());
}

}  // namespace kyt
