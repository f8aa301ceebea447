/*
 * Checks how an offset in hours with an east or west direction is packed into one byte and read
 * back. The lower seven bits hold tenths of an hour and the top bit, worth 128, means west, so 153
 * is 128 + 25, or 2.5 hours west. Loading a byte accepts up to 12.7 hours while the setter stops
 * at 12, so the two ways in are tested apart.
 */
#include "kytdb/core/TimeDisplacement.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

struct ByteCase {
    uint8_t stored;
    LatitudeDirection direction;
    float hours;
    bool specified;
};

}  // namespace

// With no hours set the byte is still 128, not 0, because a new object points west.
TEST(TimeDisplacement, NewObject) {
    const TimeDisplacement displacement;
    EXPECT_EQ(displacement.Direction(), dbDirectionWest);
    EXPECT_FALSE(displacement.AtHomeBase());
    EXPECT_EQ(displacement.HoursOffset(), 0.0f);
    EXPECT_FALSE(displacement.IsSpecified());
    EXPECT_EQ(displacement.Serialize(), 128);
}

TEST(TimeDisplacement, InitializeFromStoredByte) {
    const std::vector<ByteCase> cases = {
        {25, dbDirectionEast, 2.5f, true},   {153, dbDirectionWest, 2.5f, true},  {128, dbDirectionWest, 0.0f, false},
        {0, dbDirectionEast, 0.0f, false},   {127, dbDirectionEast, 12.7f, true}, {255, dbDirectionWest, 12.7f, true},
        {120, dbDirectionEast, 12.0f, true},
    };
    for (const ByteCase& c : cases) {
        // A uint8_t would be streamed as a character, so it is widened to show its number.
        SCOPED_TRACE(int{c.stored});
        TimeDisplacement displacement;
        displacement.setAtHomeBase(true);
        displacement.Initialize(c.stored);
        EXPECT_EQ(displacement.Direction(), c.direction);
        EXPECT_FLOAT_EQ(displacement.HoursOffset(), c.hours);
        EXPECT_EQ(displacement.IsSpecified(), c.specified);
        EXPECT_TRUE(displacement.AtHomeBase());  // kept apart in the record; loading the byte leaves it
        EXPECT_EQ(displacement.Serialize(), c.stored);
    }
}

TEST(TimeDisplacement, EveryStoredByteRoundTrips) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int stored = 0; stored <= 255; ++stored) {
        TimeDisplacement displacement;
        displacement.Initialize(static_cast<uint8_t>(stored));
        EXPECT_EQ(displacement.Serialize(), stored);
    }
}

TEST(TimeDisplacement, SerializeRoundsTenthsHalfToEven) {
    // These fractions are exact in binary, so the ties are real: 22.5 tenths goes down to 22 and
    // 27.5 goes up to 28.
    const std::vector<std::pair<float, uint8_t>> cases = {{2.25f, 22}, {2.75f, 28}, {0.25f, 2}, {12.0f, 120}};
    for (const auto& [hours, tenths] : cases) {
        SCOPED_TRACE(hours);
        TimeDisplacement displacement;
        displacement.setHoursOffset(hours);
        displacement.setDirection(dbDirectionEast);
        EXPECT_EQ(displacement.Serialize(), tenths);
        displacement.setDirection(dbDirectionWest);
        EXPECT_EQ(displacement.Serialize(), tenths + 128);
    }
}

TEST(TimeDisplacement, UnknownDirectionStoresZero) {
    TimeDisplacement displacement;
    displacement.setHoursOffset(3.0f);
    // The cast makes a value that is neither east nor west; the 3 hours then do not reach the
    // byte.
    displacement.setDirection(static_cast<LatitudeDirection>(2));
    EXPECT_EQ(displacement.Serialize(), 0);
}

TEST(TimeDisplacement, HoursOffsetSetterChecksRange) {
    TimeDisplacement displacement;
    displacement.setHoursOffset(12.0f);
    EXPECT_EQ(displacement.HoursOffset(), 12.0f);
    displacement.setHoursOffset(0.0f);
    displacement.setHoursOffset(4.5f);
    // 12.7 is refused here although the stored byte 127 loads as 12.7. After each refusal the
    // earlier 4.5 must remain.
    for (const float bad : {12.05f, -0.5f, 12.7f, std::nanf("")}) {
        SCOPED_TRACE(bad);
        kyttest::ExpectKytError([&] { displacement.setHoursOffset(bad); }, static_cast<int32_t>(0x8004000E),
                                QStringLiteral("Invalid argument Time offset"));
        EXPECT_EQ(displacement.HoursOffset(), 4.5f);
    }
}

TEST(TimeDisplacement, IsValidIncludesBothEnds) {
    EXPECT_TRUE(TimeDisplacement::IsValid(0.0f));
    EXPECT_TRUE(TimeDisplacement::IsValid(12.0f));
    EXPECT_FALSE(TimeDisplacement::IsValid(-0.01f));
    EXPECT_FALSE(TimeDisplacement::IsValid(12.01f));
}
