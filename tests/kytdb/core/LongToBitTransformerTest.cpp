/*
 * Checks reading and changing single bits of a signed 32-bit value by an index from 1, the lowest
 * bit, to 31. A value goes in through setLongValue or setBit, and the whole number is read back to
 * show that the other bits stayed.
 */
#include "kytdb/core/LongToBitTransformer.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

TEST(LongToBitTransformer, ReadsAndChangesSingleBits) {
    LongToBitTransformer bits;
    EXPECT_EQ(bits.LongValue(), 0);
    bits.setLongValue(5);
    EXPECT_TRUE(bits.Bit(1));
    EXPECT_FALSE(bits.Bit(2));
    EXPECT_TRUE(bits.Bit(3));
    bits.setBit(2, true);
    EXPECT_EQ(bits.LongValue(), 7);
    bits.setBit(1, false);
    EXPECT_EQ(bits.LongValue(), 6);
    // Clearing a clear bit must change nothing; subtracting its weight again would give 5.
    bits.setBit(1, false);
    EXPECT_EQ(bits.LongValue(), 6);
}

TEST(LongToBitTransformer, HighestBitAndTheSixteenBitField) {
    LongToBitTransformer bits;
    bits.setBit(31, true);
    // Bit n weighs 2^(n-1), so bit 31 is 2^30 and the sign bit has no index.
    EXPECT_EQ(bits.LongValue(), 1073741824);
    EXPECT_TRUE(bits.Bit(31));
    bits.setLongValue(0);
    bits.setBit(16, true);
    EXPECT_EQ(bits.LongValue(), 0x8000);
    bits.setLongValue(65535);
    bits.setBit(16, false);
    EXPECT_EQ(bits.LongValue(), 0x7FFF);
}

TEST(LongToBitTransformer, NegativeValueReadsItsPattern) {
    LongToBitTransformer bits;
    bits.setLongValue(-1);
    EXPECT_TRUE(bits.Bit(31));
    bits.setBit(1, false);
    EXPECT_EQ(bits.LongValue(), -2);
}

TEST(LongToBitTransformer, IndexOutsideOneToThirtyOne) {
    LongToBitTransformer bits;
    bits.setLongValue(9);
    for (const int16_t bad : {int16_t{0}, int16_t{32}, int16_t{-1}}) {
        const QString text = QStringLiteral("Invalid index: %1").arg(bad);
        kyttest::ExpectKytError([&] { bits.Bit(bad); }, 1, text);
        kyttest::ExpectKytError([&] { bits.setBit(bad, true); }, 1, text);
    }
    EXPECT_EQ(bits.LongValue(), 9);
}
