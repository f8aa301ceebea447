/*
 * Checks that NowUtc follows UTC whatever the local time zone is, and that it carries whole
 * seconds only.
 */
#include "kytdb/core/DateTimeExtensions.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <cmath>
#include <ctime>

#include "kytdb/core/OleDate.h"

using namespace kytdb;

TEST(DateTimeExtensions, NowUtcIsTheUtcClockToTheSecond) {
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati");  // far from UTC, so a local clock would be caught
    tzset();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const double now = DateTimeExtensions::NowUtc();
    qputenv("TZ", oldZone);
    tzset();

    const double seconds = OleDate::TimeOnly(now) * 86400.0;
    EXPECT_NEAR(seconds, std::nearbyint(seconds), 1e-4);
    EXPECT_EQ(OleDate::ToTime(now).msec(), 0);
    // NowUtc drops the milliseconds that the earlier reading still has, so it may seem slightly
    // older; the upper bound leaves time for the calls.
    const qint64 apart = QDateTime(before.date(), before.time(), Qt::UTC).secsTo(OleDate::ToDateTime(now));
    EXPECT_GE(apart, -1);
    EXPECT_LE(apart, 2);
}
