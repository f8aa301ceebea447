/*
 * Pins down how typed text becomes a number in the setup dialogs: Read takes the leading number,
 * Whole rounds halves to the even neighbour, WholeSetting does both and enforces the 16-bit range,
 * and Shortest turns a number back into text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kyt/setup/SetupNumbers.h"
#include "kytdb/core/KytError.h"

using namespace kyt;

namespace {

TEST(SetupNumbersTest, ReadsTheLeadingNumberWithSpacingIgnoredAnywhere) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks, tabs and line feeds vanish even inside a number, so "3\n5" is 35, but a carriage
    // return is not skipped and "\r5" gives 0. An exponent without digits is ignored: "1e+" is 1.
    const std::
        vector<Case>
            cases{
                {"12", 12},     {"08", 8},     {"12 days", 12}, {" 1 2", 12}, {"\t7\n", 7},     {"3\n5", 35},
                {"- 3", -3},    {"+4", 4},     {"-3.5", -3.5},  {".5", 0.5},  {"5.", 5},        {"1e2", 100},
                {"1 e 2", 100}, {"2E-1", 0.2}, {"1e", 1},       {"1e+", 1},   {"12.5.3", 12.5}, {"1,5", 1},
                {"abc", 0},     {"", 0},       {".", 0},        {"-", 0},     {"--1", 0},       {"\r5", 0},
                {"x5", 0},      {"1e-400", 0}, {"\xd9\xa3", 0},  // an Arabic-Indic digit is no decimal digit here
            };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SetupNumbers::Read(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(SetupNumbers::Read(QStringLiteral("1e400"))));
    // A typed "-0" must lose its sign.
    EXPECT_FALSE(std::signbit(SetupNumbers::Read(QStringLiteral("-0"))));
}

TEST(SetupNumbersTest, WholeNumbersGoHalfToEven) {
    const std::vector<std::pair<double, double>> cases{{7.5, 8}, {6.5, 6}, {12.5, 12}, {13.5, 14},
                                                       {7.4, 7}, {0.4, 0}, {-2.5, -2}, {10000.5, 10000}};
    for (const auto& [value, whole] : cases) EXPECT_EQ(SetupNumbers::Whole(value), whole) << value;
    EXPECT_EQ(SetupNumbers::WholeSetting(QStringLiteral("13.5 hours")), 14);
    EXPECT_EQ(SetupNumbers::WholeSetting(QStringLiteral("-32768")), -32768);
    // 32767.5 lies between 32767 and 32768 and goes to the even 32768, one above the 16-bit
    // maximum, so the limit applies after rounding.
    try {
        SetupNumbers::WholeSetting(QStringLiteral("32767.5"));
        FAIL() << "a number beyond 16 bits was stored";
    } catch (const kytdb::KytError& error) {
        EXPECT_EQ(error.Number(), kytdb::kytRtOverflow);
    }
}

TEST(SetupNumbersTest, AcceptedEntriesShowTheirShortestForm) {
    // Negative zero shows without a minus sign.
    const std::vector<std::pair<double, const char*>> cases{{8, "8"},         {12.5, "12.5"}, {0, "0"},    {-0.0, "0"},
                                                            {10000, "10000"}, {0.25, "0.25"}, {365, "365"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(SetupNumbers::Shortest(value), text) << value;
}

}  // namespace
