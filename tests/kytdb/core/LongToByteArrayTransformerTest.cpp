/*
 * Checks taking a signed 32-bit value apart and building it byte by byte, where byte 1 is the
 * lowest and byte 4 the highest, holding the sign.
 */
#include "kytdb/core/LongToByteArrayTransformer.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace kytdb;

TEST(LongToByteArrayTransformer, ByteFourCarriesTheSign) {
    LongToByteArrayTransformer bytes;
    bytes.setByteValue(4, 200);
    // 200 is 0xC8, so the pattern is 0xC8000000: 3355443200 unsigned, less 2^32 gives this value.
    EXPECT_EQ(bytes.LongValue(), -939524096);
    EXPECT_EQ(bytes.ByteValue(4), 200);
    for (int16_t i = 1; i <= 3; ++i) EXPECT_EQ(bytes.ByteValue(i), 0);
}

TEST(LongToByteArrayTransformer, NegativeValueKeepsEveryByte) {
    LongToByteArrayTransformer bytes;
    const uint8_t written[] = {10, 20, 30, 130};
    for (int16_t i = 1; i <= 4; ++i) bytes.setByteValue(i, written[i - 1]);
    EXPECT_LT(bytes.LongValue(), 0);
    // The bytes are 0A, 14, 1E and 82 in hex, read here from byte 4 down.
    EXPECT_EQ(static_cast<uint32_t>(bytes.LongValue()), 0x821E140Au);
    for (int16_t i = 1; i <= 4; ++i) EXPECT_EQ(bytes.ByteValue(i), written[i - 1]);
    bytes.setByteValue(2, 255);
    EXPECT_EQ(static_cast<uint32_t>(bytes.LongValue()), 0x821EFF0Au);
}

TEST(LongToByteArrayTransformer, IndexOutsideOneToFour) {
    LongToByteArrayTransformer bytes;
    bytes.setLongValue(17);
    for (const int16_t bad : {int16_t{0}, int16_t{5}}) {
        const QString text = QStringLiteral("Invalid index: %1").arg(bad);
        kyttest::ExpectKytError([&] { bytes.ByteValue(bad); }, 1, text);
        kyttest::ExpectKytError([&] { bytes.setByteValue(bad, 1); }, 1, text);
    }
    EXPECT_EQ(bytes.LongValue(), 17);
}
