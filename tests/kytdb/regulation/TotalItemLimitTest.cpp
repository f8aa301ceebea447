#include "kytdb/regulation/TotalItemLimit.h"

#include <gtest/gtest.h>

#include "kytdb/regulation/InfoAggregator.h"

using namespace kytdb;

TEST(TotalItemLimit, AnswersItsNumberForAnyDayAndAddsNoText) {
    TotalItemLimit limit;
    EXPECT_EQ(limit.Value(nullptr, nullptr), 0);
    for (int16_t number : {int16_t{60}, int16_t{0}, int16_t{-5}, int16_t{32767}}) {
        limit.Initialize(number);
        auto info = std::make_shared<InfoAggregator>();
        EXPECT_EQ(limit.Value(nullptr, info), number);
        EXPECT_EQ(limit.Value(nullptr, nullptr), number);
        EXPECT_TRUE(info->IsEmpty());
        EXPECT_EQ(limit.Information(), "");
    }
}

TEST(TotalItemLimit, NewTotalItemLimitIsAPlainLimit) {
    const auto limit = KytCommon::NewTotalItemLimit(100);
    ASSERT_NE(std::dynamic_pointer_cast<TotalItemLimit>(limit), nullptr);
    EXPECT_EQ(limit->Value(nullptr, nullptr), 100);
    EXPECT_EQ(limit->Information(), "");
    EXPECT_NE(KytCommon::NewTotalItemLimit(100), limit);
}
