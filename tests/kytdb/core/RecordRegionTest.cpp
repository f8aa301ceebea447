// The region that day records are kept in: blocks handed out, given back and handed out again without one
// touching another.
#include "kytdb/core/RecordRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kytdb;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

struct Block {
    char* at;
    std::size_t bytes;
    char fill;
};

Block Take(std::size_t bytes, char fill) {
    auto* at = static_cast<char*>(RecordRegion::Allocate(bytes));
    std::memset(at, fill, bytes);
    return {at, bytes, fill};
}

bool Intact(const Block& block) {
    for (std::size_t i = 0; i < block.bytes; ++i) {
        if (block.at[i] != block.fill) return false;
    }
    return true;
}

TEST(RecordRegionTest, BlocksGivenBackAreJoinedAndTakenAgainWithoutTouchingTheirNeighbours) {
    const std::size_t before = RecordRegion::BytesInUse();
    const Block first = Take(1 * kMiB, 'a');
    const Block second = Take(1 * kMiB + 100, 'b');
    const Block third = Take(2 * kMiB, 'c');
    const Block fourth = Take(1 * kMiB, 'd');
    EXPECT_GE(RecordRegion::BytesInUse() - before, 5 * kMiB + 100);

    // Two neighbours given back make one run, which a block of their joint size fits into.
    RecordRegion::Release(second.at, second.bytes);
    RecordRegion::Release(third.at, third.bytes);
    const Block joined = Take(3 * kMiB, 'e');
    EXPECT_EQ(joined.at, second.at);
    EXPECT_TRUE(Intact(first));
    EXPECT_TRUE(Intact(joined));
    EXPECT_TRUE(Intact(fourth));

    for (const Block& block : {first, joined, fourth}) RecordRegion::Release(block.at, block.bytes);
    EXPECT_EQ(RecordRegion::BytesInUse(), before);
    // What was given back at the end is handed out again from where it began.
    const Block again = Take(4 * kMiB, 'f');
    EXPECT_EQ(again.at, first.at);
    RecordRegion::Release(again.at, again.bytes);
}

TEST(RecordRegionTest, SmallBlocksAndContainersWork) {
    const std::size_t before = RecordRegion::BytesInUse();
    std::vector<int, RegionAllocator<int>> numbers;
    for (int i = 0; i < 200000; ++i) numbers.push_back(i);  // grows from heap blocks into region blocks
    EXPECT_GT(RecordRegion::BytesInUse(), before);
    for (int i = 0; i < 200000; ++i) ASSERT_EQ(numbers[static_cast<std::size_t>(i)], i);
    decltype(numbers)().swap(numbers);
    EXPECT_EQ(RecordRegion::BytesInUse(), before);
}

}  // namespace
