#include "kytdb/core/DateTimeExtensions.h"

#include <QDateTime>

#include "kytdb/core/OleDate.h"

namespace kytdb::DateTimeExtensions {

double NowUtc() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTime time = now.time();
    return OleDate::FromDateTime(now.date(), QTime(time.hour(), time.minute(), time.second()));
}

}  // namespace kytdb::DateTimeExtensions
