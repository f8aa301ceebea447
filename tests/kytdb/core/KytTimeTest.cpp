/*
 * Checks KytTime, a clock time with a signed day offset, from its setters through carrying
 * arithmetic and copies to comparison, ranges and text. At builds a time from clock digits and a
 * day, the test acts on it, and Of reads back hours, minutes and day together, so a wrong carry
 * shows. Failures fall into two groups: a part out of range gives error 1 with its valid range,
 * while a result that doesn't fit gives an overflow error. Several tests also pin down what the
 * time holds after a failure, because that differs between setters.
 */
#include "kytdb/core/KytTime.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>

#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/Misc.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

using Hmd = std::tuple<int, int, int>;  // hours, minutes, day

// Putting the three parts into one tuple lets a single comparison also catch a day that changed
// unexpectedly.
Hmd Of(const KytTime& time) {
    return {time.Hours(), time.Minutes(), time.Day()};
}

// Takes clock digits, not minutes: 815 is 08:15 and 59 is 00:59. The pointed-to time is copied
// out, so tests can change the result freely.
KytTime At(int16_t hhmm, int16_t day = 0) {
    return *Misc::NewKytTime(hhmm, day);
}

QString HourError(int value) {
    return QStringLiteral("Invalid hour: %1 - valid range 0 to 23").arg(value);
}
QString MinuteError(int value) {
    return QStringLiteral("Invalid minutes: %1 - valid range 0 to 59").arg(value);
}

template <typename F>
void ExpectOverflow(F&& call) {
    kyttest::ExpectKytError(std::forward<F>(call), kytRtOverflow, QStringLiteral("Overflow"));
}

}  // namespace

TEST(KytTime, NewTimeIsMidnightOfDayZero) {
    const KytTime time;
    EXPECT_EQ(Of(time), Hmd(0, 0, 0));
    EXPECT_EQ(time.Value(), 0);
    EXPECT_TRUE(time.IsZero());
    EXPECT_EQ(time.toString(), QStringLiteral("0000"));
    EXPECT_EQ(time.TotalHours(), 0.0f);
    EXPECT_TRUE(time.IsMorning());
    EXPECT_FALSE(time.IsAfternoon());
}

TEST(KytTime, SettersRefuseOutOfRangeAndKeepTheOldValue) {
    KytTime time = At(1530, 2);
    kyttest::ExpectKytError([&] { time.setHours(24); }, 1, HourError(24));
    kyttest::ExpectKytError([&] { time.setHours(-1); }, 1, HourError(-1));
    kyttest::ExpectKytError([&] { time.setMinutes(60); }, 1, MinuteError(60));
    kyttest::ExpectKytError([&] { time.setMinutes(-5); }, 1, MinuteError(-5));
    // After four refused calls the time is still 15:30 of day 2, so these setters check before
    // they store.
    EXPECT_EQ(Of(time), Hmd(15, 30, 2));
    time.setHours(23);
    time.setMinutes(0);
    // The day is an offset that may be negative, and this setter takes it without the range check
    // that hours and minutes have.
    time.setDay(-400);
    EXPECT_EQ(Of(time), Hmd(23, 0, -400));
}

TEST(KytTime, ValueSplitsHHMMAndKeepsWhatWasStoredBeforeAFailure) {
    KytTime time = At(815, 3);
    time.setValue(1745);
    EXPECT_EQ(Of(time), Hmd(17, 45, 3));

    // 2400 splits into hour 24 and minute 0. The hour is checked first, so nothing has been stored
    // when it fails.
    kyttest::ExpectKytError([&] { time.setValue(2400); }, 1, HourError(24));
    EXPECT_EQ(Of(time), Hmd(17, 45, 3));
    // 1260 splits into 12 and 60. The hour is stored before the minute is refused, which leaves
    // the new 12 beside the old 45.
    kyttest::ExpectKytError([&] { time.setValue(1260); }, 1, MinuteError(60));
    EXPECT_EQ(Of(time), Hmd(12, 45, 3));
    // Division truncates toward zero, so -5 splits into hour 0 and minute -5: the hour becomes 0,
    // then the minute fails. By the same split -130 gives hour -1 and fails at once.
    kyttest::ExpectKytError([&] { time.setValue(-5); }, 1, MinuteError(-5));
    EXPECT_EQ(Of(time), Hmd(0, 45, 3));
    kyttest::ExpectKytError([&] { time.setValue(-130); }, 1, HourError(-1));
}

TEST(KytTime, TotalHoursLetSplitsWithHalfEvenMinutes) {
    // Whole hours beyond 23 go to the day, and the fraction becomes minutes rounded with ties to
    // even: 2.125 leaves 7.5 minutes and gives 8, while 2.375 leaves 22.5 and gives 22. 25.3
    // becomes 01:18 of day 1.
    const std::vector<std::pair<float, Hmd>> cases = {
        {2.5f, {2, 30, 0}},  {23.5f, {23, 30, 0}}, {25.3f, {1, 18, 1}},  {24.0f, {0, 0, 1}},   {0.0f, {0, 0, 0}},
        {2.125f, {2, 8, 0}}, {2.375f, {2, 22, 0}}, {2.625f, {2, 38, 0}}, {2.875f, {2, 52, 0}}, {49.99f, {1, 59, 2}},
    };
    for (const auto& [hours, expected] : cases) {
        // Starting from 11:11 of day 9 exposes a part that the setter fails to replace.
        KytTime time = At(1111, 9);
        time.setTotalHours(hours);
        EXPECT_EQ(Of(time), expected) << hours;
    }
    KytTime time;
    time.setTotalHours(23.5f);
    EXPECT_EQ(time.TotalHours(), 23.5f);
}

TEST(KytTime, TotalHoursLetFailures) {
    KytTime time = At(1111, 9);
    // The fraction 0.999 is 59.94 minutes and rounds to 60, which isn't carried into the hour but
    // refused. Day 0 and hour 1 are stored by then, so the old minute 11 remains beside them.
    kyttest::ExpectKytError([&] { time.setTotalHours(1.999f); }, 1, MinuteError(60));
    EXPECT_EQ(Of(time), Hmd(1, 11, 0));
    // Hours are rounded down, not toward zero, so -1.5 gives hour -2.
    kyttest::ExpectKytError([&] { time.setTotalHours(-1.5f); }, 1, HourError(-2));

    KytTime kept = At(1111, 9);
    // 786456 hours are 32769 days, outside the 16-bit day in either direction. Infinity and NaN
    // fail the same way, and in all four cases before anything is stored.
    for (float hours :
         {786456.0f, -786456.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        ExpectOverflow([&] { kept.setTotalHours(hours); });
    }
    EXPECT_EQ(Of(kept), Hmd(11, 11, 9));
}

TEST(KytTime, TotalsInSixteenBitArithmetic) {
    EXPECT_FLOAT_EQ(At(2330, -1).TotalHours(), -0.5f);
    // The whole hours are summed in 16 bits and the minutes added afterwards: 1365 * 24 + 7 is
    // exactly 32767, and 45 minutes add 0.75. One hour more, or day 1366, overflows.
    EXPECT_FLOAT_EQ(At(745, 1365).TotalHours(), 32767.75f);
    ExpectOverflow([] { At(800, 1365).TotalHours(); });
    ExpectOverflow([] { At(0, 1366).TotalHours(); });

    EXPECT_EQ(At(130, 1).TotalMinutes(), 1530);
    // 22 days are 31680 minutes and still fit in 16 bits. Another 1439 minutes make 33119, and 23
    // days back make -33120, so both of those overflow.
    EXPECT_EQ(At(0, 22).TotalMinutes(), 31680);
    EXPECT_EQ(At(0, -22).TotalMinutes(), -31680);
    ExpectOverflow([] { At(2359, 22).TotalMinutes(); });
    ExpectOverflow([] { At(0, -23).TotalMinutes(); });

    // The 32-bit form never overflows for any day offset.
    EXPECT_EQ(At(2359, 32767).MinutesPastMidnight(), 32767 * 1440 + 1439);
    EXPECT_EQ(At(0, -32768).MinutesPastMidnight(), -32768 * 1440);
    EXPECT_FLOAT_EQ(At(130, 1).HoursPastMidnight(), 25.5f);
}

TEST(KytTime, MinutesPastMidnightLetUndoesTheGetter) {
    // Negative totals round down to the earlier day: -90 is day -1 with 1350 minutes left, which
    // is 22:30. 32767 is 22 days and 1087 minutes, or 18:07.
    const std::vector<std::pair<int32_t, Hmd>> cases = {
        {0, {0, 0, 0}}, {1500, {1, 0, 1}}, {-90, {22, 30, -1}}, {1439, {23, 59, 0}}, {32767, {18, 7, 22}},
    };
    for (const auto& [minutes, expected] : cases) {
        KytTime time = At(1234, 5);
        time.setMinutesPastMidnight(minutes);
        EXPECT_EQ(Of(time), expected) << minutes;
        EXPECT_EQ(time.MinutesPastMidnight(), minutes);
    }
    KytTime time = At(1234, 5);
    // The setter stops at the 16-bit limit although the getter returns far larger totals, so not
    // every value read from one time can be set on another.
    ExpectOverflow([&] { time.setMinutesPastMidnight(32768); });
    EXPECT_EQ(Of(time), Hmd(12, 34, 5));
}

TEST(KytTime, ArithmeticCarriesAcrossMidnightBothWays) {
    struct Case {
        const char* what;
        Hmd start;
        void (*step)(KytTime&);
        Hmd expected;
    };
    // Carries may cross several midnights: 22:00 is minute 1320, and 3000 more make 4320, exactly
    // three days. Add counts the argument's day as well, so adding 23:00 of day -1 takes away one
    // hour.
    const std::vector<Case> cases = {
        {"+45 min", {23, 30, 0}, [](KytTime& t) { t.AddMinutes(45); }, {0, 15, 1}},
        {"-20 min", {0, 10, 0}, [](KytTime& t) { t.AddMinutes(-20); }, {23, 50, -1}},
        {"-1441 min", {0, 0, 0}, [](KytTime& t) { t.AddMinutes(-1441); }, {23, 59, -2}},
        {"+3000 min", {22, 0, 0}, [](KytTime& t) { t.AddMinutes(3000); }, {0, 0, 3}},
        {"+49 h", {1, 0, 0}, [](KytTime& t) { t.AddHours(49); }, {2, 0, 2}},
        {"-25 h", {0, 0, 0}, [](KytTime& t) { t.AddHours(-25); }, {23, 0, -2}},
        {"+0 h", {5, 5, 5}, [](KytTime& t) { t.AddHours(0); }, {5, 5, 5}},
        {"-3 days", {5, 5, 1}, [](KytTime& t) { t.AddDays(-3); }, {5, 5, -2}},
        {"add 01:30+1", {10, 0, 0}, [](KytTime& t) { t.Add(At(130, 1)); }, {11, 30, 1}},
        {"add 23:00-1", {10, 0, 0}, [](KytTime& t) { t.Add(At(2300, -1)); }, {9, 0, 0}},
    };
    for (const Case& c : cases) {
        KytTime time;
        time.setHours(static_cast<int16_t>(std::get<0>(c.start)));
        time.setMinutes(static_cast<int16_t>(std::get<1>(c.start)));
        time.setDay(static_cast<int16_t>(std::get<2>(c.start)));
        c.step(time);
        EXPECT_EQ(Of(time), c.expected) << c.what;
    }
}

TEST(KytTime, ArithmeticOverflowRaisesAndLeavesTheTimeUnchanged) {
    // Some cases overflow in the sum itself, such as 59 + 32767 minutes, others in the day after
    // the carry, such as 23:00 of day 32767 plus an hour. Adding 23 days fails because they are
    // 33120 minutes, though day 46 would fit.
    const std::vector<std::pair<KytTime, void (*)(KytTime&)>> cases = {
        {At(59), [](KytTime& t) { t.AddMinutes(32767); }},     {At(2300, 32767), [](KytTime& t) { t.AddMinutes(60); }},
        {At(0, -32768), [](KytTime& t) { t.AddMinutes(-1); }}, {At(2300), [](KytTime& t) { t.AddHours(32767); }},
        {At(2300, 32767), [](KytTime& t) { t.AddHours(1); }},  {At(0, 32767), [](KytTime& t) { t.AddDays(1); }},
        {At(0, 23), [](KytTime& t) { t.Add(At(0, 23)); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Changes a copy, so the stored case remains as the value to compare with after the
        // failure.
        KytTime time = cases[i].first;
        ExpectOverflow([&] { cases[i].second(time); });
        EXPECT_TRUE(time.Equal(cases[i].first));
    }
}

TEST(KytTime, CopyMakesANewTimeAndLeavesTheOriginal) {
    const KytTime twoAm = At(200);
    const auto nextDay = twoAm.Copy(0, 0, 1);
    EXPECT_EQ(Of(*nextDay), Hmd(2, 0, 1));
    EXPECT_TRUE(nextDay->GreaterThan(At(2300)));
    EXPECT_EQ(Of(twoAm), Hmd(2, 0, 0));
    // The arguments are hours, minutes and days, and they act together: 24 hours less one minute
    // from midnight is 23:59 of the same day.
    EXPECT_EQ(Of(*KytTime().Copy(24, -1, 0)), Hmd(23, 59, 0));
    EXPECT_EQ(Of(*At(2330).Copy(1, 45, -1)), Hmd(1, 15, 0));
}

TEST(KytTime, CopyWithHoursFloorsAndRoundsHalfEven) {
    // The hours are rounded down and the rest added as minutes: -1.5 goes back two hours and
    // forward 30 minutes, from 22:00 to 20:30. Unlike setTotalHours, a fraction that rounds to 60
    // minutes carries, so 0.999 gives 23:00.
    const std::vector<std::pair<float, Hmd>> cases = {
        {3.5f, {1, 30, 1}},   {-1.5f, {20, 30, 0}},  {0.999f, {23, 0, 0}},
        {2.375f, {0, 22, 1}}, {-0.25f, {21, 45, 0}}, {-24.0f, {22, 0, -1}},
    };
    const KytTime tenPm = At(2200);
    for (const auto& [hours, expected] : cases) EXPECT_EQ(Of(*tenPm.CopyWithHours(hours)), expected) << hours;
    EXPECT_EQ(Of(tenPm), Hmd(22, 0, 0));
    ExpectOverflow([&] { tenPm.CopyWithHours(std::numeric_limits<float>::quiet_NaN()); });
}

TEST(KytTime, OrderingIsDayThenHourThenMinute) {
    struct Case {
        KytTime a;
        KytTime b;
        int order;
    };
    const std::vector<Case> cases = {
        {At(1000), At(1000), 0},    {At(1000), At(1001), -1},      {At(1059), At(1100), -1},
        {At(200, 1), At(2300), 1},  {At(2300, -1), At(0), -1},     {At(1000, 1), At(1000), 1},
        {At(0, 1), At(2359, 0), 1}, {At(1000, 2), At(1000, 2), 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Running all five comparisons on the same pair shows that they agree with one another,
        // equal times included.
        EXPECT_EQ(c.a.Equal(c.b), c.order == 0);
        EXPECT_EQ(c.a.LessThan(c.b), c.order < 0);
        EXPECT_EQ(c.a.LessThanEqual(c.b), c.order <= 0);
        EXPECT_EQ(c.a.GreaterThan(c.b), c.order > 0);
        EXPECT_EQ(c.a.GreaterThanEqual(c.b), c.order >= 0);
    }
}

TEST(KytTime, InRangeSplitsAtMidnightOnlyWhenStartIsLater) {
    struct Case {
        KytTime start;
        KytTime end;
        KytTime time;
        bool inRange;
    };
    // Both ends count as inside. In the last two cases the start, 01:00 of day 1, lies after 23:59
    // of day 0, where the first piece ends, so just 00:00 to 23:00 of day 0 can match.
    const std::vector<Case> cases = {
        // 22:00 to 06:00, both day 0: split into 22:00-23:59 and 00:00-06:00 of day 0.
        {At(2200), At(600), At(2330), true},
        {At(2200), At(600), At(600), true},
        {At(2200), At(600), At(2200), true},
        {At(2200), At(600), At(601), false},
        {At(2200), At(600), At(1200), false},
        {At(2200), At(600), At(100, 1), false},
        {At(2200), At(600), At(2330, -1), false},
        // The same span given with day offsets is one unsplit span.
        {At(2200), At(600, 1), At(100, 1), true},
        {At(2200), At(600, 1), At(100), false},
        {At(2200), At(600, 1), At(2330), true},
        {At(2200), At(600, 1), At(601, 1), false},
        // Limit bands of the rule sets.
        {At(500), At(559), At(559), true},
        {At(500), At(559), At(600), false},
        {At(500), At(559), At(459), false},
        {At(2300), At(459), At(2300), true},
        {At(2300), At(459), At(2359), true},
        {At(2300), At(459), At(0), true},
        {At(2300), At(459), At(459), true},
        {At(2300), At(459), At(500), false},
        {At(2300), At(459), At(2259), false},
        // A start on the next day is later than an end on day 0 as well.
        {At(100, 1), At(2300), At(2200), true},
        {At(100, 1), At(2300), At(200, 1), false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.time.InRange(c.start, c.end), c.inRange)
            << i << ": " << c.time.toString().toStdString() << "+" << c.time.Day();
    }
}

TEST(KytTime, IntersectsTestsTheRangeEnds) {
    // Both ends lie on day 0, so 01:00 is found only because the range is split at midnight.
    const auto night = At(2200).ToOffTime(At(600));
    EXPECT_TRUE(At(100).Intersects(*night));
    EXPECT_FALSE(At(700).Intersects(*night));
}

TEST(KytTime, IsDayAfterAndIsDayPriorTo) {
    struct Case {
        KytTime today;
        KytTime yesterday;
        bool dayAfter;
    };
    // Today counts as the day after when it is the earlier of the two times, day offset included:
    // 09:00 follows 11:00. 01:00 of day 1 is already later than 23:00 of day 0 and so doesn't
    // follow it.
    const std::vector<Case> cases = {
        {At(800), At(2200), true},   {At(900), At(1100), true},     {At(1100), At(900), false},
        {At(1400), At(1000), false}, {At(1000), At(1400), true},    {At(1300), At(2300), true},
        {At(2300), At(1300), false}, {At(1000), At(1000), false},   {At(1200), At(1159), false},
        {At(1159), At(1200), true},  {At(100, 1), At(2300), false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.today.IsDayAfter(c.yesterday), c.dayAfter) << i;
        EXPECT_EQ(c.yesterday.IsDayPriorTo(c.today), c.dayAfter) << i;
    }
}

TEST(KytTime, HalvesOfTheDayIncludeTheDayOffset) {
    // The halves are divided at noon of day 0, not at noon of the time's own day: 01:00 of day 1
    // is afternoon and 23:00 of day -1 is morning.
    const std::vector<std::pair<KytTime, bool>> cases = {
        {At(1159), true}, {At(1200), false}, {At(2359), false}, {At(100, 1), false}, {At(2300, -1), true},
    };
    for (const auto& [time, morning] : cases) {
        EXPECT_EQ(time.IsMorning(), morning) << time.toString().toStdString();
        EXPECT_EQ(time.IsAfternoon(), !morning) << time.toString().toStdString();
    }
    // In contrast to the halves, IsZero looks at hours and minutes alone, so midnight of day 3 is
    // zero too.
    EXPECT_TRUE(At(0, 3).IsZero());
    EXPECT_FALSE(At(1, 0).IsZero());
}

TEST(KytTime, Differences) {
    // The argument is subtracted from the time itself: 01:00 of day 1 is minute 1500, less 1380
    // gives 120. Swapping the two turns the sign.
    EXPECT_EQ(At(100, 1).MinutesDifference(At(2300)), 120);
    EXPECT_FLOAT_EQ(At(100, 1).HoursDifference(At(2300)), 2.0f);
    EXPECT_EQ(At(2300).MinutesDifference(At(100, 1)), -120);
    EXPECT_FLOAT_EQ(At(1000).HoursDifference(At(815)), 1.75f);
    // The widest span of days, 65535, is over 94 million minutes, so the difference needs 32 bits.
    EXPECT_EQ(At(0, 32767).MinutesDifference(At(0, -32768)), 65535 * 1440);
}

TEST(KytTime, TextAndDateForms) {
    // The text and Value leave out the day, so times on different days can read alike.
    EXPECT_EQ(At(705, 1).toString(), QStringLiteral("0705"));
    EXPECT_EQ(At(2359).toString(), QStringLiteral("2359"));
    EXPECT_EQ(At(705, 1).Value(), 705);
    EXPECT_DOUBLE_EQ(At(930, 1).ToDate(), 1.0 + 570.0 / 1440.0);
    // The date is days plus the fraction of a day, also before day 0: -1 + 0.75 is -0.25.
    EXPECT_DOUBLE_EQ(At(1800, -1).ToDate(), -0.25);
    EXPECT_DOUBLE_EQ(KytTime().ToDate(), 0.0);
}

TEST(KytTime, ToOffTimeCopiesBothEnds) {
    KytTime on = At(2200);
    KytTime off = At(600, 1);
    const auto range = on.ToOffTime(off);
    EXPECT_EQ(Of(*range->TimeOn()), Hmd(22, 0, 0));
    EXPECT_EQ(Of(*range->TimeOff()), Hmd(6, 0, 1));
    // Moving both originals after the range is built must not move its ends, so the range has to
    // hold copies.
    on.AddHours(1);
    off.AddHours(1);
    EXPECT_EQ(Of(*range->TimeOn()), Hmd(22, 0, 0));
    EXPECT_EQ(Of(*range->TimeOff()), Hmd(6, 0, 1));
    EXPECT_NE(range, on.ToOffTime(off));
}
