/*
 * Checks the conversion between OLE date numbers and Qt dates and times, the split into day and
 * time, the valid range and comparison by minute. A table of number, date and time rows drives the
 * conversions in both directions, and separate tests cover rounding, refusals and the days before
 * 30 December 1899, where number order and time order differ. Tests that depend on the local zone
 * hold a ZoneGuard, which changes the TZ variable of the whole process until it goes out of scope.
 */
#include "kytdb/core/OleDate.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

struct DateCase {
    double ole;
    QDate date;
    QTime time;
};

// Both directions of the conversion, including the days before 30 December 1899 where the fraction is the time of
// the named day rather than a step back from it.
const std::vector<DateCase> kCases = {
    {0.0, QDate(1899, 12, 30), QTime(0, 0)},
    {1.0, QDate(1899, 12, 31), QTime(0, 0)},
    {-1.0, QDate(1899, 12, 29), QTime(0, 0)},
    {2.0, QDate(1900, 1, 1), QTime(0, 0)},
    {36526.0, QDate(2000, 1, 1), QTime(0, 0)},
    {43535.0, QDate(2019, 3, 11), QTime(0, 0)},
    {1132254.0, QDate(5000, 1, 1), QTime(0, 0)},
    {0.25, QDate(1899, 12, 30), QTime(6, 0)},
    {1.3958333333333333, QDate(1899, 12, 31), QTime(9, 30)},
    {36526.75, QDate(2000, 1, 1), QTime(18, 0)},
    {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
    {-2.5, QDate(1899, 12, 28), QTime(12, 0)},
    {-1.75, QDate(1899, 12, 29), QTime(18, 0)},
    {-657434.0, QDate(100, 1, 1), QTime(0, 0)},
    {2958465.0, QDate(9999, 12, 31), QTime(0, 0)},
    {2958465.5, QDate(9999, 12, 31), QTime(12, 0)},
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// row readably instead of as raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.ole << " = " << c.date.toString(Qt::ISODate).toStdString() << ' ' << c.time.toString().toStdString();
}

class OleDateTable : public ::testing::TestWithParam<DateCase> {};

// Keeps the computer's zone at a zone with daylight saving for the life of a test.
class ZoneGuard {
public:
    // The old value is read in the initializer, before the body overwrites it. The C library takes
    // up a changed TZ reliably only after tzset, so both the constructor and the destructor call
    // it.
    explicit ZoneGuard(const char* zone) : m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard() {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

}  // namespace

TEST_P(OleDateTable, ConvertsBothWays) {
    const DateCase& c = GetParam();
    EXPECT_EQ(OleDate::ToDate(c.ole), c.date);
    EXPECT_EQ(OleDate::ToTime(c.ole), c.time);
    const QDateTime dateTime = OleDate::ToDateTime(c.ole);
    EXPECT_EQ(dateTime.date(), c.date);
    EXPECT_EQ(dateTime.time(), c.time);
    // Fractions such as 9:30 have no exact binary form, so a small difference is allowed; 1e-9 of
    // a day is about 0.09 ms, less than the millisecond that QTime can hold.
    EXPECT_NEAR(OleDate::FromDateTime(c.date, c.time), c.ole, 1e-9);
    EXPECT_NEAR(OleDate::FromDateTime(dateTime), c.ole, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Dates, OleDateTable, ::testing::ValuesIn(kCases));

TEST(OleDate, FromDateGivesWholeDays) {
    EXPECT_EQ(OleDate::FromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(OleDate::FromDate(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(OleDate::FromDate(QDate(2000, 1, 1)), 36526.0);
}

TEST(OleDate, DateAndTimeParts) {
    struct Case {
        double ole;
        double date;
        double time;
    };
    // The day part is cut toward zero and the time is the size of the fraction: -1.25 gives day -1
    // and time 0.25, not day -2 and 0.75.
    const std::vector<Case> cases = {
        {0.0, 0.0, 0.0},   {36526.75, 36526.0, 0.75},   {-1.25, -1.0, 0.25},         {-0.5, 0.0, 0.5},
        {-2.0, -2.0, 0.0}, {2958465.5, 2958465.0, 0.5}, {-657434.5, -657434.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ole);
        EXPECT_EQ(OleDate::DateOnly(c.ole), c.date);
        // Cutting -0.5 toward zero can yield -0.0, which compares equal to 0.0 and would pass the
        // check above; only the sign bit tells them apart.
        EXPECT_FALSE(std::signbit(OleDate::DateOnly(c.ole)) && c.date == 0.0);
        EXPECT_DOUBLE_EQ(OleDate::TimeOnly(c.ole), c.time);
    }
}

TEST(OleDate, RangeEnds) {
    // The fraction runs away from zero on negative days, so -657434.99 is still late on 1 January
    // 100. Both limits, -657435 and 2958466, are themselves outside the range.
    EXPECT_TRUE(OleDate::IsValid(-657434.99));
    EXPECT_TRUE(OleDate::IsValid(2958465.99));
    EXPECT_FALSE(OleDate::IsValid(-657435.0));
    EXPECT_FALSE(OleDate::IsValid(2958466.0));
    EXPECT_FALSE(OleDate::IsValid(std::nan("")));
    EXPECT_FALSE(OleDate::IsValid(INFINITY));
    EXPECT_EQ(OleDate::ToDateTime(-657434.75).time(), QTime(18, 0));
    EXPECT_EQ(OleDate::ToDate(2958465.999), QDate(9999, 12, 31));
}

TEST(OleDate, OutOfRangeRaisesOverflow) {
    // NaN is in the list because every ordered comparison with it is false, so a check written as
    // "below the minimum or above the maximum" would let it through.
    for (const double bad : {-657435.0, -700000.0, 2958466.0, 1e300, std::nan("")}) {
        SCOPED_TRACE(bad);
        kyttest::ExpectKytError([&] { OleDate::ToDate(bad); }, 6, QStringLiteral("Overflow"));
        kyttest::ExpectKytError([&] { OleDate::ToDateTime(bad); }, 6, QStringLiteral("Overflow"));
        kyttest::ExpectKytError([&] { OleDate::DateOnly(bad); }, 6, QStringLiteral("Overflow"));
        kyttest::ExpectKytError([&] { OleDate::CompareMinutes(bad, 0.0); }, 6, QStringLiteral("Overflow"));
    }
    // These are the days just before the first and just after the last one allowed.
    kyttest::ExpectKytError([] { OleDate::FromDate(QDate(99, 12, 31)); }, 6, QStringLiteral("Overflow"));
    kyttest::ExpectKytError([] { OleDate::FromDate(QDate(10000, 1, 1)); }, 6, QStringLiteral("Overflow"));
    // The last moment of 31 December 9999 would round into a day that does not exist.
    kyttest::ExpectKytError([] { OleDate::ToDateTime(2958465.9999999999); }, 6, QStringLiteral("Overflow"));
}

TEST(OleDate, NullInputIsRefused) {
    kyttest::ExpectKytError([] { OleDate::FromDate(QDate()); }, 5, QStringLiteral("Invalid date"));
    kyttest::ExpectKytError([] { OleDate::FromDateTime(QDate(2019, 3, 1), QTime()); }, 5,
                            QStringLiteral("Invalid time"));
    // A null QDateTime lacks both parts, and the error names the date.
    kyttest::ExpectKytError([] { OleDate::FromDateTime(QDateTime()); }, 5, QStringLiteral("Invalid date"));
}

TEST(OleDate, TimeRoundsToMillisecondAndCarriesIntoNextDay) {
    // Sums of hours leave values just short of a minute; the time must not read as a millisecond before it.
    const double nineThirty = 43535.0 + 9.5 / 24.0;
    EXPECT_EQ(OleDate::ToTime(nineThirty), QTime(9, 30));
    // 0.2 ms before midnight rounds up to a full 86400000 ms, which is no time of 11 March, so
    // ToDateTime moves on to 12 March at 0:00.
    const double almostMidnight = 43535.0 + (86400000.0 - 0.2) / 86400000.0;
    EXPECT_EQ(OleDate::ToDateTime(almostMidnight), QDateTime(QDate(2019, 3, 12), QTime(0, 0), Qt::UTC));
    // ToDate does not round, so for such a value it names the day before the one in ToDateTime.
    EXPECT_EQ(OleDate::ToDate(almostMidnight), QDate(2019, 3, 11));
    // Before day 0 the next calendar day is the one with the larger day number.
    const double beforeEpoch = -1.0 - (86400000.0 - 0.2) / 86400000.0;
    EXPECT_EQ(OleDate::ToDateTime(beforeEpoch), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
}

TEST(OleDate, ComparesAtWholeMinutes) {
    const double nineThirty = 43535.0 + 9.5 / 24.0;
    const double oneSecond = 1.0 / 86400.0;
    EXPECT_TRUE(OleDate::SameMinute(nineThirty, nineThirty + 20 * oneSecond));
    // 9:29:40 must count as 9:30, so cutting the seconds off, which gives 9:29, would not do.
    EXPECT_TRUE(OleDate::SameMinute(nineThirty, nineThirty - 20 * oneSecond));
    EXPECT_FALSE(OleDate::SameMinute(nineThirty, nineThirty + 60 * oneSecond));
    EXPECT_EQ(OleDate::CompareMinutes(nineThirty, nineThirty + 60 * oneSecond), -1);
    EXPECT_EQ(OleDate::CompareMinutes(nineThirty + 60 * oneSecond, nineThirty), 1);
    // 570 minutes are 9.5 hours; the same time reached by another sum must compare equal even if
    // the last bits differ.
    EXPECT_EQ(OleDate::CompareMinutes(nineThirty, 43535.0 + 570.0 / 1440.0), 0);
}

TEST(OleDate, ComparesInTimeOrderBeforeDayZero) {
    // -1.75 (29 Dec 18:00) is later than -1.25 (29 Dec 06:00), although it is the smaller number.
    EXPECT_EQ(OleDate::CompareMinutes(-1.75, -1.25), 1);
    EXPECT_EQ(OleDate::CompareMinutes(-1.25, -1.75), -1);
    // -0.5 and 0.5 both name 30 Dec 12:00.
    EXPECT_TRUE(OleDate::SameMinute(-0.5, 0.5));
    // Day 0 starts at midnight on 30 December, six hours after 29 December 18:00.
    EXPECT_EQ(OleDate::CompareMinutes(-1.75, 0.0), -1);
}

TEST(OleDate, WallClockTimesInADaylightSavingGapSurvive) {
    ZoneGuard zone("Australia/Sydney");
    // 6 October 2019 02:30 does not exist in Sydney: clocks went from 02:00 to 03:00.
    const QDateTime local(QDate(2019, 10, 6), QTime(2, 30));
    // Confirms that the zone took effect and the time really falls in the gap; without that the
    // rest would prove nothing.
    ASSERT_FALSE(local.isValid());
    // FromDateTime has to take the date and time as written, without asking whether the QDateTime
    // is valid.
    const double ole = OleDate::FromDateTime(local);
    EXPECT_NEAR(ole, 43744.0 + 2.5 / 24.0, 1e-9);
    const QDateTime back = OleDate::ToDateTime(ole);
    // A result in Sydney local time would fall into the same gap and be invalid.
    EXPECT_TRUE(back.isValid());
    EXPECT_EQ(back.date(), QDate(2019, 10, 6));
    EXPECT_EQ(back.time(), QTime(2, 30));
}

TEST(OleDate, NoZoneConversion) {
    ZoneGuard zone("Europe/Berlin");
    // 23:00 UTC is 01:00 on 2 July in Berlin, so any conversion to local time would change both
    // the number and the day.
    const QDateTime utc(QDate(2019, 7, 1), QTime(23, 0), Qt::UTC);
    const QDateTime local(QDate(2019, 7, 1), QTime(23, 0));
    EXPECT_DOUBLE_EQ(OleDate::FromDateTime(utc), OleDate::FromDateTime(local));
    EXPECT_EQ(OleDate::ToDate(OleDate::FromDateTime(utc)), QDate(2019, 7, 1));
}

TEST(OleDate, TodayAndNowFollowTheLocalClock) {
    ZoneGuard zone("Pacific/Kiritimati");  // UTC+14: its date differs from UTC's for most of the day
    // The clock is read in this order on purpose: the bounds below rely on Now coming after this
    // reading and Today after Now.
    const QDateTime before = QDateTime::currentDateTime();
    const double now = OleDate::Now();
    const double today = OleDate::Today();
    EXPECT_EQ(OleDate::ToTime(now).msec(), 0);
    // The local clock reading is relabelled as UTC to match ToDateTime, so the 14 hours of offset
    // do not enter the difference.
    const qint64 seconds = QDateTime(before.date(), before.time(), Qt::UTC).secsTo(OleDate::ToDateTime(now));
    // Now has no milliseconds while the first reading does, so it may seem slightly earlier.
    EXPECT_GE(seconds, -1);
    EXPECT_LE(seconds, 2);
    EXPECT_EQ(OleDate::TimeOnly(today), 0.0);
    EXPECT_GE(today, OleDate::DateOnly(now));
    // Midnight may pass between the calls to Now and Today, which puts Today one day ahead.
    EXPECT_LE(today, OleDate::DateOnly(now) + 1.0);
}
