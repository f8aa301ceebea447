#include "kyt/toolkit/ReportDateRange.h"

#include <QDateEdit>

#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/OleDate.h"

namespace kyt {
namespace {

// Years before 1000 without leading zeros.
QString LongDate(const QDate& date) {
    return date.toString(QStringLiteral("d MMMM ")) + QString::number(date.year());
}

// The day that many years after the date. A 29 February's comes in a year without one on 1 March: the years from
// it are whole only once 28 February is past.
QDate Anniversary(const QDate& date, int years) {
    const QDate later = date.addYears(years);
    return later.day() < date.day() ? later.addDays(1) : later;
}

}  // namespace

QDate ReportDateRange::FirstDate() {
    return kytdb::OleDate::ToDate(kytdb::OleDate::kFirstDay);
}

QDate ReportDateRange::LastDate() {
    return kytdb::OleDate::ToDate(kytdb::OleDate::kLastDay);
}

void ReportDateRange::LimitPicker(QDateEdit& picker) {
    picker.setDateRange(FirstDate(), LastDate());
}

QString ReportDateRange::Refusal(const QDate& beginning, const QDate& ending) {
    if (!beginning.isValid() || !ending.isValid() || beginning < FirstDate() || ending > LastDate()) {
        return QStringLiteral("The dates must lie between ") + LongDate(FirstDate()) + QStringLiteral(" and ") +
               LongDate(LastDate()) + u'.';
    }
    if (ending >= Anniversary(beginning, kMaxYears)) {
        return QStringLiteral("The date range can not be longer than %1 years. Please choose a shorter range.")
            .arg(kMaxYears);
    }
    return QString();
}

bool ReportDateRange::Allowed(const QDate& beginning, const QDate& ending, const QString& title) {
    const QString refusal = Refusal(beginning, ending);
    if (refusal.isEmpty()) return true;
    Prompts().MsgBox(refusal, kytExclamation, title);
    return false;
}

}  // namespace kyt
