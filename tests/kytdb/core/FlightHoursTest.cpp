// The columns of the experience figures: pairs of day and night hours and a set of them.

#include <gtest/gtest.h>

#include "kytdb/core/HoursDayNight.h"
#include "kytdb/core/PilotFlightHours.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;
using kyttest::ExpectKytError;

namespace {

TEST(HoursDayNight, TotalsAndAddsInSinglePrecision) {
    auto pair = NewHoursDayNight();
    pair->setDay(1.1f);
    pair->setNight(2.2f);
    // The comparison is exact, so the sum must be rounded to float as the expected one is; a sum
    // kept in double would differ in its last bits.
    EXPECT_EQ(pair->TotalDayNight(), 1.1f + 2.2f);
    const auto copy = pair->Duplicate();
    // The pair is its own argument here: each column must double once, 1.1 to 2.2 and 2.2 to 4.4,
    // while the copy taken before keeps 1.1. Doubling a float is exact, so no tolerance is needed.
    pair->Add(pair);
    EXPECT_EQ(pair->Day(), 2.2f);
    EXPECT_EQ(pair->Night(), 4.4f);
    EXPECT_EQ(copy->Day(), 1.1f);
    ExpectKytError([&] { pair->Add(std::shared_ptr<HoursDayNight>()); }, static_cast<int32_t>(0x80040009),
                   "Object is Nothing");
}

TEST(PilotFlightHours, InstrumentTimeIsAddedToTheFlightHoursNotPartOfThem) {
    PilotFlightHours hours;
    EXPECT_EQ(hours.TotalFlightHours(), 0.0f);
    EXPECT_EQ(hours.TotalHours(), 0.0f);
    hours.SingleEngineCommand()->setDay(1.0f);  // the returned pair is the object's own
    hours.setInstrumentFlight(1.0f);
    // Instructor hours count in neither total: with 1 command hour and 1 instrument hour, the
    // flight hours stay 1 and the total is 2, despite these 5.
    hours.setInstructor(1, 5.0f);
    EXPECT_EQ(hours.TotalFlightHours(), 1.0f);
    EXPECT_EQ(hours.TotalHours(), 2.0f);
}

TEST(PilotFlightHours, TotalsOfACapacityAreNewPairs) {
    PilotFlightHours hours;
    hours.SingleEngineICUS()->setDay(1.0f);
    hours.MultiEngineICUS()->setDay(2.0f);
    hours.MultiEngineICUS()->setNight(0.5f);
    const auto total = hours.TotalICUS();
    EXPECT_EQ(total->Day(), 3.0f);
    EXPECT_EQ(total->Night(), 0.5f);
    // Writing to the total must not reach the single-engine or multi-engine pair it was summed
    // from.
    total->setDay(9.0f);
    EXPECT_EQ(hours.SingleEngineICUS()->Day(), 1.0f);
    EXPECT_EQ(hours.MultiEngineICUS()->Day(), 2.0f);
}

TEST(PilotFlightHours, AddingTwiceAddsTwiceAndLeavesTheArgument) {
    PilotFlightHours hours;
    auto other = std::make_shared<PilotFlightHours>();
    other->MultiEngineCoPilot()->setNight(1.5f);
    other->setInstrumentGround(0.5f);
    other->setInstructor(3, 2.0f);
    hours.Add(other);
    hours.Add(other);
    EXPECT_EQ(hours.MultiEngineCoPilot()->Night(), 3.0f);
    EXPECT_EQ(hours.InstrumentGround(), 1.0f);
    EXPECT_EQ(hours.Instructor(3), 4.0f);
    EXPECT_EQ(other->MultiEngineCoPilot()->Night(), 1.5f);
    // Adding the set to itself doubles each column once, so the 4 hours from two additions of 2
    // become 8.
    hours.Add(hours);
    EXPECT_EQ(hours.Instructor(3), 8.0f);
}

TEST(PilotFlightHours, InstructorColumnsAreOneToThree) {
    PilotFlightHours hours;
    // The nearest indexes outside the range on either side; reading and writing must both refuse
    // them, with the index in the message.
    for (int16_t index : {0, 4}) {
        ExpectKytError([&] { hours.Instructor(index); }, static_cast<int32_t>(0x80040007),
                       "Invalid index: " + QString::number(index));
        ExpectKytError([&] { hours.setInstructor(index, 1.0f); }, static_cast<int32_t>(0x80040007),
                       "Invalid index: " + QString::number(index));
    }
}

}  // namespace
