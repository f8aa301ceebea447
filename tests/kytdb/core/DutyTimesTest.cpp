/*
 * Checks a day made of up to two duties: which entry is last, the total hours, the rest between
 * the duties, and moving or comparing whole days. Times go in as clock numbers such as 1430 and
 * are compared as hour, minute and day, where day 0 is the duty's own day and 1 the next. Duties
 * hands out the objects it holds, so changes made through them alter the day itself.
 */
#include "kytdb/core/DutyTimes.h"

#include <gtest/gtest.h>
#include <tuple>

#include "kytdb/core/Misc.h"
#include "kytdb/core/TimeOnOff.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;

namespace {

using kyttest::Hmd;
using kyttest::Of;
using kyttest::Pair;

// Builds a day from clock numbers. Leaving out the second pair, or passing 0 and 0, makes a duty
// that counts as not set.
std::shared_ptr<DutyTimes> Duties(int16_t on1, int16_t off1, int16_t on2 = 0, int16_t off2 = 0) {
    auto duties = std::make_shared<DutyTimes>();
    duties->Initialize(Pair(on1, off1), Pair(on2, off2));
    return duties;
}

const int32_t kLocked = ErrorNumber(KytErrorCode::Locked);
const QString kLockedText = QStringLiteral("The Method/Property is locked");

}  // namespace

// On an empty day the forms ending in OrNothing return null, while the plain ones and the rest
// range raise the locked error. The hour counts simply give 0.
TEST(DutyTimes, EmptyDay) {
    const DutyTimes duties;
    EXPECT_FALSE(duties.AnySet());
    EXPECT_FALSE(duties.AllSet());
    EXPECT_EQ(duties.LastEntryOrNothing(), nullptr);
    EXPECT_EQ(duties.LastSignOffOrNothing(), nullptr);
    EXPECT_EQ(duties.TotalHours(), 0.0f);
    EXPECT_EQ(duties.SplitDutyRestPeriodHours(), 0.0f);
    EXPECT_EQ(duties.SplitDutyRestPeriodMinutes(), 0.0f);
    EXPECT_FALSE(duties.OverflowsToTomorrow());
    kyttest::ExpectKytError([&] { duties.LastEntry(); }, kLocked, kLockedText);
    kyttest::ExpectKytError([&] { duties.LastSignOff(); }, kLocked, kLockedText);
    kyttest::ExpectKytError([&] { duties.SplitDutyOffDutyTime(); }, kLocked, kLockedText);
}

// The total runs from the first sign-on to the last sign-off with the break included: 06:00 to
// 19:00 is 13 hours. The break from 10:00 to 14:00 gives the 4 hours of rest.
TEST(DutyTimes, SplitDay) {
    const auto duties = Duties(600, 1000, 1400, 1900);
    EXPECT_TRUE(duties->AnySet());
    EXPECT_TRUE(duties->AllSet());
    EXPECT_EQ(duties->LastEntry(), duties->Duty(2));
    EXPECT_EQ(duties->LastSignOff(), duties->Duty(2)->TimeOff());
    EXPECT_EQ(Of(duties->LastSignOff()), Hmd(19, 0, 0));
    EXPECT_FLOAT_EQ(duties->SplitDutyRestPeriodHours(), 4.0f);
    EXPECT_FLOAT_EQ(duties->SplitDutyRestPeriodMinutes(), 240.0f);
    EXPECT_FLOAT_EQ(duties->TotalHours(), 13.0f);
    EXPECT_FALSE(duties->OverflowsToTomorrow());

    const auto rest = duties->SplitDutyOffDutyTime();
    EXPECT_EQ(Of(rest->TimeOn()), Hmd(10, 0, 0));
    EXPECT_EQ(Of(rest->TimeOff()), Hmd(14, 0, 0));
    // The rest range is a new object at each call with times of its own, so changing it leaves the
    // duties alone.
    EXPECT_NE(rest, duties->SplitDutyOffDutyTime());
    EXPECT_NE(rest->TimeOn(), duties->Duty(1)->TimeOff());
}

// A sign-off earlier than its sign-on falls on the next day: 22:00 to 03:00 ends on day 1 and
// lasts 5 hours. With a single duty there is no rest to count.
TEST(DutyTimes, DayAcrossMidnight) {
    const auto duties = Duties(2200, 300);
    EXPECT_TRUE(duties->OverflowsToTomorrow());
    EXPECT_FALSE(duties->AllSet());
    EXPECT_EQ(duties->LastEntry(), duties->Duty(1));
    EXPECT_EQ(Of(duties->LastSignOff()), Hmd(3, 0, 1));
    EXPECT_FLOAT_EQ(duties->TotalHours(), 5.0f);
    EXPECT_EQ(duties->SplitDutyRestPeriodHours(), 0.0f);

    EXPECT_TRUE(Duties(800, 1200, 2200, 200)->OverflowsToTomorrow());
    EXPECT_FLOAT_EQ(Duties(800, 1200, 2200, 200)->TotalHours(), 18.0f);
}

// The rest range moves duty 2's sign-on to the next day, so 23:00 to 01:00 lasts 2 hours. The rest
// period takes the two clock times as they stand, 1 - 23 = -22 hours, or -1320 minutes.
TEST(DutyTimes, RestRangeAndRestPeriodCanDiffer) {
    const auto duties = Duties(1800, 2300, 100, 500);
    const auto rest = duties->SplitDutyOffDutyTime();
    EXPECT_EQ(Of(rest->TimeOn()), Hmd(23, 0, 0));
    EXPECT_EQ(Of(rest->TimeOff()), Hmd(1, 0, 1));
    EXPECT_FLOAT_EQ(rest->DurationInHours(), 2.0f);
    EXPECT_FLOAT_EQ(duties->SplitDutyRestPeriodHours(), -22.0f);
    EXPECT_FLOAT_EQ(duties->SplitDutyRestPeriodMinutes(), -1320.0f);
}

TEST(DutyTimes, DutyTwoWithoutDutyOne) {
    const auto duties = Duties(0, 0, 1400, 1900);
    EXPECT_EQ(duties->LastEntry(), duties->Duty(2));
    EXPECT_TRUE(duties->AnySet());
    EXPECT_FALSE(duties->AllSet());
    // Counted from duty 1's empty sign-on at 00:00.
    EXPECT_FLOAT_EQ(duties->TotalHours(), 19.0f);
}

// Duties are numbered from 1, and 0, 3 and -1 are out of range.
TEST(DutyTimes, DutyIndexAndHeldObjects) {
    DutyTimes duties;
    EXPECT_EQ(duties.Duty(1), duties.Duty(1));
    EXPECT_NE(duties.Duty(1), duties.Duty(2));
    for (int16_t index : {0, 3, -1}) {
        kyttest::ExpectKytError([&] { duties.Duty(index); }, kytRtSubscriptOutOfRange,
                                QStringLiteral("Subscript out of range"));
    }
    // A sign-on alone makes the day count as set, so LastSignOff no longer raises and its object
    // can be given 09:00, two hours after 07:00.
    duties.Duty(1)->TimeOn()->setValue(700);
    EXPECT_TRUE(duties.AnySet());
    duties.LastSignOff()->setValue(900);
    EXPECT_FLOAT_EQ(duties.TotalHours(), 2.0f);
}

// Copy moves all times of a new day, even those of the unset duty 2, and leaves the source as it
// was; AddDays moves the day itself. Moved back by one, the sign-off at 03:00 falls on day 0 and
// no longer counts as tomorrow.
TEST(DutyTimes, CopyAndAddDaysMoveBetweenDays) {
    const auto today = Duties(2200, 300);
    const auto yesterday = today->Copy(-1);
    EXPECT_EQ(Of(yesterday->Duty(1)->TimeOn()), Hmd(22, 0, -1));
    EXPECT_EQ(Of(yesterday->Duty(1)->TimeOff()), Hmd(3, 0, 0));
    EXPECT_EQ(yesterday->Duty(2)->TimeOn()->Day(), -1);
    EXPECT_EQ(Of(today->Duty(1)->TimeOn()), Hmd(22, 0, 0));
    EXPECT_NE(yesterday->Duty(1), today->Duty(1));
    EXPECT_FALSE(yesterday->OverflowsToTomorrow());
    // The clock times are equal, but the day numbers are part of the comparison.
    EXPECT_FALSE(today->IsSameDayAs(*yesterday));
    today->AddDays(-1);
    EXPECT_TRUE(today->IsSameDayAs(*yesterday));
    EXPECT_EQ(today->Duty(2)->TimeOff()->Day(), -1);
}

// The window runs from 22:00 to 06:00 the next day. A duty that ends at 22:00 exactly still meets
// it, so touching ends count.
TEST(DutyTimes, IntersectsIgnoresUnsetDuties) {
    const auto lateNight = Misc::NewKytTime(2200, 0)->ToOffTime(*Misc::NewKytTime(600, 1));
    EXPECT_FALSE(Duties(800, 1000)->Intersects(*lateNight));
    EXPECT_TRUE(Duties(2300, 100)->Intersects(*lateNight));
    EXPECT_TRUE(Duties(800, 1000, 2130, 2200)->Intersects(*lateNight));
    EXPECT_FALSE(DutyTimes().Intersects(*lateNight));
    // An unset duty 2 sits at 00:00, inside a window split at midnight of day 0.
    const auto splitWindow = Misc::NewKytTime(2300, 0)->ToOffTime(*Misc::NewKytTime(100, 0));
    EXPECT_FALSE(Duties(1500, 1600)->Duty(2)->Intersects(*splitWindow));
    EXPECT_FALSE(Duties(0, 0, 0, 0)->Intersects(*splitWindow));
}
