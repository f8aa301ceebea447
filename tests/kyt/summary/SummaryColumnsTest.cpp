/*
 * Checks two pure helpers of the crew summary by value, without a window or database: a flat,
 * ordered list of columns becomes grouped headings, and a crew count becomes a sentence.
 */
#include <gtest/gtest.h>

#include "kyt/summary/SummaryColumns.h"
#include "tests/support/TestSupport.h"

using kyt::SummaryColumns::Heading;
using kyt::SummaryColumns::Item;

namespace {

// Only neighbouring columns merge, so the order of the input matters: duty1, flight, duty2 gives
// Duty, Flight and Duty again, not one Duty with two titles.
TEST(SummaryColumnsTest, EachRunOfOneTypeGroupHasOneHeadingWithItsTitledColumnsUnder) {
    const Item duty1{1, "Duty", "7 Day"};
    const Item duty2{1, "Duty", "28 Day"};
    const Item flight{2, "Flight", "30 Day"};
    // Without a title the heading stays but its list of columns is empty.
    const Item lastEntry{3, "Last Entry", std::nullopt};
    const Item regulation{4, "Regulation", std::nullopt};
    const struct {
        const char* name;
        std::vector<Item> items;
        std::vector<Heading> headings;
    } cases[] = {
        {"none", {}, {}},
        {"one run", {duty1, duty2}, {{"Duty", {"7 Day", "28 Day"}}}},
        {"untitled columns stand alone", {lastEntry, regulation}, {{"Last Entry", {}}, {"Regulation", {}}}},
        {"a group apart is a new heading",
         {duty1, flight, duty2},
         {{"Duty", {"7 Day"}}, {"Flight", {"30 Day"}}, {"Duty", {"28 Day"}}}},
        {"mixed",
         {regulation, duty1, duty2, lastEntry, flight},
         {{"Regulation", {}}, {"Duty", {"7 Day", "28 Day"}}, {"Last Entry", {}}, {"Flight", {"30 Day"}}}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the name tells which case failed.
    for (const auto& c : cases) EXPECT_EQ(kyt::SummaryColumns::Headings(c.items), c.headings) << c.name;
}

TEST(SummaryColumnsTest, TheCrewCountSaysNoneAndTakesThePluralFromTwo) {
    EXPECT_EQ(kyt::SummaryColumns::CrewCountText(0), "No crew members.");
    EXPECT_EQ(kyt::SummaryColumns::CrewCountText(1), "1 crew member.");
    EXPECT_EQ(kyt::SummaryColumns::CrewCountText(2), "2 crew members.");
}

}  // namespace
