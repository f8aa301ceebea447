/*
 * Checks a 32-bit value handled as two signed 16-bit halves, where index 1 is the high half and 2
 * the low one. Writing one half must leave the other alone, even when the new half is negative.
 */
#include "kytdb/core/LongToIntegerArrayTransformer.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

TEST(LongToIntegerArrayTransformer, HalvesAsSignedSixteenBit) {
    LongToIntegerArrayTransformer halves;
    EXPECT_EQ(halves.LongValue(), 0);
    halves.setIntegerValue(2, -1);
    // The low half is stored as 0xFFFF without spreading its sign; otherwise the whole value would
    // be -1 already.
    EXPECT_EQ(halves.LongValue(), 65535);
    halves.setIntegerValue(1, -1);
    EXPECT_EQ(halves.LongValue(), -1);
    EXPECT_EQ(halves.IntegerValue(1), -1);
    EXPECT_EQ(halves.IntegerValue(2), -1);
}

TEST(LongToIntegerArrayTransformer, OneIsTheHighHalf) {
    LongToIntegerArrayTransformer halves;
    halves.setLongValue(0x12345678);
    EXPECT_EQ(halves.IntegerValue(1), 0x1234);
    EXPECT_EQ(halves.IntegerValue(2), 0x5678);
    halves.setIntegerValue(1, 7);
    EXPECT_EQ(halves.LongValue(), 0x00075678);
    halves.setIntegerValue(2, -32768);
    // -32768 has the pattern 0x8000, and the 7 above it must survive.
    EXPECT_EQ(halves.LongValue(), 0x00078000);
    EXPECT_EQ(halves.IntegerValue(2), -32768);
}

TEST(LongToIntegerArrayTransformer, IndexOtherThanOneOrTwo) {
    LongToIntegerArrayTransformer halves;
    halves.setLongValue(3);
    for (const int16_t bad : {int16_t{0}, int16_t{3}}) {
        const QString text = QStringLiteral("Invalid Index: %1").arg(bad);
        kyttest::ExpectKytError([&] { halves.IntegerValue(bad); }, 1, text);
        kyttest::ExpectKytError([&] { halves.setIntegerValue(bad, 1); }, 1, text);
    }
    EXPECT_EQ(halves.LongValue(), 3);
}
