#pragma once

#include <QDate>
#include <QString>

class QDateEdit;

namespace kyt {

// The dates a report or an export may cover: only days the library can store, and at most kMaxYears from the first
// day to the last. The work and the memory of a report grow with its range, so the range has a bound that the user
// is told before any work starts.
class ReportDateRange {
public:
    static constexpr int kMaxYears = 100;

    // The first and last days the library can store.
    static QDate FirstDate();
    static QDate LastDate();
    // Keeps the picker to those days.
    static void LimitPicker(QDateEdit& picker);
    // Empty when the range may be covered, else the message that refuses it. The dates are in order.
    static QString Refusal(const QDate& beginning, const QDate& ending);
    // Tells the refusal with the title; true when the range may be covered.
    static bool Allowed(const QDate& beginning, const QDate& ending, const QString& title);
};

}  // namespace kyt
