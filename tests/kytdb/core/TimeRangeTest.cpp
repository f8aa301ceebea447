/*
 * Checks clock times kept as hour-and-minute numbers, such as 2359, and the ranges built from
 * pairs of them. A TimeOnOff holds two bare numbers, while a KytTimeOnOff holds two time objects
 * that also carry a day, so a range can pass midnight. Range builds one with explicit days;
 * Entered goes through Initialize, which picks the day of the sign-off itself. The later tests use
 * both to check duration, containment and overlap at the exact minute where the answer changes.
 */
#include <gtest/gtest.h>
#include <tuple>

#include "kytdb/core/KytTime.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/TimeOnOff.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;

namespace {

using kyttest::Hmd;
using kyttest::Of;
using kyttest::Pair;

// A range of explicit times, as the rule sets build their windows.
std::shared_ptr<KytTimeOnOff> Range(int16_t on, int16_t onDay, int16_t off, int16_t offDay) {
    return Misc::NewKytTime(on, onDay)->ToOffTime(*Misc::NewKytTime(off, offDay));
}

// A range as entered: a sign-off earlier than the sign-on lies on the next day.
std::shared_ptr<KytTimeOnOff> Entered(int16_t on, int16_t off) {
    auto range = std::make_shared<KytTimeOnOff>();
    range->Initialize(Pair(on, off));
    return range;
}

}  // namespace

TEST(TimeOnOff, ValidatesAndKeepsTheOldValue) {
    TimeOnOff pair;
    EXPECT_FALSE(pair.IsSet());
    pair.setTimeOn(2359);
    EXPECT_TRUE(pair.IsSet());
    pair.setTimeOff(0);
    // 1260 and 2360 fail on the minutes, 2400 on the hour; a refused value must leave the stored
    // one alone.
    for (int16_t bad : {2400, 1260, -30, 2360, -100}) {
        const QString text = QStringLiteral("Invalid argument Time is invalid %1").arg(bad);
        kyttest::ExpectKytError([&] { pair.setTimeOn(bad); }, ErrorNumber(KytErrorCode::InvalidArgument), text);
        kyttest::ExpectKytError([&] { pair.setTimeOff(bad); }, ErrorNumber(KytErrorCode::InvalidArgument), text);
    }
    EXPECT_EQ(pair.TimeOn(), 2359);
    EXPECT_EQ(pair.TimeOff(), 0);
    // Both times at 0 count as not set, so a pair from midnight to midnight cannot be told from an
    // empty one.
    pair.setTimeOn(0);
    EXPECT_FALSE(pair.IsSet());
    pair.setTimeOff(5);
    EXPECT_TRUE(pair.IsSet());
}

TEST(TimeOnOff, TimeIsValid) {
    for (int16_t good : {0, 1, 59, 100, 1259, 2300, 2359}) EXPECT_TRUE(TimeOnOff::TimeIsValid(good)) << good;
    for (int16_t bad : {60, 99, 2400, 1260, -1, -30, 32767}) EXPECT_FALSE(TimeOnOff::TimeIsValid(bad)) << bad;
}

TEST(KytTimeOnOff, InitializeMovesAnEarlierSignOffToTheNextDay) {
    const auto night = Entered(2200, 600);
    EXPECT_EQ(Of(night->TimeOn()), Hmd(22, 0, 0));
    EXPECT_EQ(Of(night->TimeOff()), Hmd(6, 0, 1));
    EXPECT_EQ(night->DurationInMinutes(), 480);
    EXPECT_FLOAT_EQ(night->DurationInHours(), 8.0f);
    EXPECT_TRUE(night->OverflowsToTomorrow());

    // An equal sign-off is not earlier, so it stays on day 0 and gives a length of zero, not 24
    // hours.
    const auto same = Entered(800, 800);
    EXPECT_EQ(same->DurationInMinutes(), 0);
    EXPECT_EQ(same->TimeOff()->Day(), 0);
    EXPECT_TRUE(same->IsSet());
    EXPECT_FALSE(same->OverflowsToTomorrow());

    const auto empty = Entered(0, 0);
    EXPECT_FALSE(empty->IsSet());
    // An unset range meets nothing, even a window that covers 0:00, whichever side of the call it
    // is on.
    EXPECT_FALSE(empty->Intersects(*Entered(0, 2359)));
    EXPECT_FALSE(Entered(0, 2359)->Intersects(*empty));
    EXPECT_TRUE(Entered(0, 30)->IsSet());
}

TEST(KytTimeOnOff, InitializeKeepsTheDayOffsets) {
    auto range = Entered(900, 1000);
    range->AddDays(2);
    // Both times are on day 2 by now, and the new sign-off goes one day past that, to day 3.
    range->Initialize(Pair(2300, 100));
    EXPECT_EQ(Of(range->TimeOn()), Hmd(23, 0, 2));
    EXPECT_EQ(Of(range->TimeOff()), Hmd(1, 0, 3));
}

TEST(KytTimeOnOff, TimesAreTheHeldObjects) {
    KytTimeOnOff range;
    const auto on = range.TimeOn();
    on->setValue(730);
    EXPECT_EQ(range.TimeOn()->Value(), 730);
    EXPECT_TRUE(range.IsSet());

    auto shared = Misc::NewKytTime(1500, 0);
    range.setTimeOff(shared);
    EXPECT_EQ(range.TimeOff(), shared);
    // The range holds this same object, so the move to 16:00 shows in its duration: 7:30 to 16:00
    // is 510 minutes.
    shared->AddHours(1);
    EXPECT_EQ(range.DurationInMinutes(), 9 * 60 - 30);

    range.AddDays(1);
    EXPECT_EQ(on->Day(), 1);
    EXPECT_EQ(shared->Day(), 1);

    const QString nothing = QStringLiteral("Object is Nothing");
    kyttest::ExpectKytError([&] { range.setTimeOn(nullptr); }, ErrorNumber(KytErrorCode::ObjectIsNothing), nothing);
    kyttest::ExpectKytError([&] { range.setTimeOff(nullptr); }, ErrorNumber(KytErrorCode::ObjectIsNothing), nothing);
    EXPECT_EQ(range.TimeOn(), on);
    EXPECT_EQ(range.TimeOff(), shared);
}

TEST(KytTimeOnOff, CopyMakesNewTimes) {
    const auto night = Entered(2200, 600);
    // The arguments are hours, minutes and days to add; the 1 and -30 further down move both ends
    // by half an hour.
    const auto copy = night->Copy(0, 0, 1);
    EXPECT_EQ(Of(copy->TimeOn()), Hmd(22, 0, 1));
    EXPECT_EQ(Of(copy->TimeOff()), Hmd(6, 0, 2));
    EXPECT_EQ(Of(night->TimeOn()), Hmd(22, 0, 0));
    EXPECT_EQ(Of(night->TimeOff()), Hmd(6, 0, 1));
    EXPECT_NE(copy->TimeOn(), night->TimeOn());
    EXPECT_FALSE(copy->OverflowsToTomorrow());

    const auto shifted = night->Copy(1, -30, 0);
    EXPECT_EQ(Of(shifted->TimeOn()), Hmd(22, 30, 0));
    EXPECT_EQ(Of(shifted->TimeOff()), Hmd(6, 30, 1));
}

TEST(KytTimeOnOff, DurationIsSignedAndChecked) {
    EXPECT_EQ(Range(1000, 0, 900, 0)->DurationInMinutes(), -60);
    EXPECT_FLOAT_EQ(Range(1000, 0, 915, 0)->DurationInHours(), -0.75f);
    // 22 days are 31680 minutes and 18:07 adds 1087, which gives 32767, the largest int16_t; one
    // minute more must raise the error.
    EXPECT_EQ(Range(0, 0, 1807, 22)->DurationInMinutes(), 32767);
    kyttest::ExpectKytError([] { Range(0, 0, 1808, 22)->DurationInMinutes(); }, kytRtOverflow,
                            QStringLiteral("Overflow"));
    EXPECT_FALSE(Range(2200, 0, 600, 2)->OverflowsToTomorrow());
}

TEST(KytTimeOnOff, ContainsIsInclusive) {
    const auto day = Entered(800, 1700);
    EXPECT_TRUE(day->Contains(*Entered(800, 1700)));
    EXPECT_TRUE(day->Contains(*Entered(900, 1000)));
    EXPECT_FALSE(day->Contains(*Entered(759, 1000)));
    EXPECT_FALSE(day->Contains(*Entered(1600, 1701)));
    EXPECT_TRUE(Entered(2200, 600)->Contains(*Range(100, 1, 500, 1)));
    // The day counts: 1:00 on day 0 lies before the window opens at 22:00.
    EXPECT_FALSE(Entered(2200, 600)->Contains(*Range(100, 0, 500, 0)));
}

TEST(KytTimeOnOff, IntersectsCountsTouchingEnds) {
    struct Case {
        std::shared_ptr<KytTimeOnOff> a;
        std::shared_ptr<KytTimeOnOff> b;
        bool intersects;
    };
    // Ends that touch at 12:00 count, while a gap of one minute does not. A window from 22:00 to
    // 6:00 with both ends on day 0 is taken as 0:00 to 6:00 plus 22:00 to midnight, so 1:00 to
    // 2:00 meets it on day 0 but not on day 1.
    const std::vector<Case> cases = {
        {Entered(800, 1200), Entered(1200, 1400), true},
        {Entered(1200, 1400), Entered(800, 1200), true},
        {Entered(800, 1159), Entered(1200, 1400), false},
        {Entered(800, 1200), Entered(900, 1000), true},
        {Entered(900, 1000), Entered(800, 1200), true},
        {Entered(2000, 200), Entered(2100, 2200), true},
        {Entered(800, 1200), Entered(2200, 200), false},
        // A window across midnight given on day 0 only is split at midnight.
        {Range(100, 0, 200, 0), Range(2200, 0, 600, 0), true},
        {Range(100, 1, 200, 1), Range(2200, 0, 600, 0), false},
        {Range(100, 1, 200, 1), Range(2200, 0, 600, 1), true},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].a->Intersects(*cases[i].b), cases[i].intersects) << i;
}

TEST(KytTimeOnOff, IntersectsForMinimumDuration) {
    const auto lateNight = Range(2300, 0, 530, 1);
    struct Case {
        std::shared_ptr<KytTimeOnOff> duty;
        bool meets;
    };
    // The window is 23:00 to 5:30 and 31 minutes are needed: a duty ending at 23:31 shares 31, one
    // ending at 23:30 shares 30. At the other end a start at 4:59 leaves 31 and a start at 5:00
    // leaves 30.
    const std::vector<Case> cases = {
        {Entered(2000, 2331), true},    {Entered(2000, 2330), false},     {Range(100, 1, 120, 1), false},
        {Range(2200, 0, 600, 1), true}, {Range(459, 1, 600, 1), true},    {Range(500, 1, 600, 1), false},
        {Entered(0, 0), false},         {Range(1000, 1, 1100, 1), false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].duty->IntersectsForMinimumDuration(*lateNight, 31), cases[i].meets) << i;
    }
    EXPECT_FALSE(Entered(2000, 2331)->IntersectsForMinimumDuration(KytTimeOnOff(), 31));

    const QString text = QStringLiteral("Invalid argument Minumum duration not set");
    // The duty is unset, which gives false with a valid minimum, so the error shows that the
    // minimum is checked first.
    for (int16_t minimum : {0, -1}) {
        kyttest::ExpectKytError([&] { Entered(0, 0)->IntersectsForMinimumDuration(*lateNight, minimum); },
                                ErrorNumber(KytErrorCode::InvalidArgument), text);
    }
}
