#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "kytdb/records/BlockSums.h"
#include "kytdb/records/DayFields.h"
#include "kytdb/records/DayRecordIndex.h"

using namespace kytdb;

namespace {

constexpr int32_t kFirst = 40000;

TEST(BlockSums, EveryRunMatchesAPlainSumThroughChanges) {
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    constexpr size_t kColumns = 3;
    constexpr size_t kBlock = BlockSums::kBlock;
    // Lengths around the block size and several blocks long, each then grown and changed; the runs are asked for in
    // a random order, so that blocks are made at any time: before, between and after the changes.
    for (const size_t length : {size_t{0}, size_t{1}, kBlock - 1, kBlock, kBlock + 1, 5 * kBlock + 3}) {
        SCOPED_TRACE(length);
        std::vector<int64_t> values(length * kColumns);  // row after row
        for (int64_t& v : values) v = pick(-500, 500);
        BlockSums sums(kColumns);
        sums.Reset(length);
        for (int round = 0; round < 200; ++round) {
            if (values.empty() || pick(0, 2) == 0) {
                for (size_t c = 0; c < kColumns; ++c) values.push_back(pick(-500, 500));
                sums.Appended();
            } else {
                const auto row = static_cast<size_t>(pick(0, static_cast<int>(values.size() / kColumns) - 1));
                const auto column = static_cast<size_t>(pick(0, kColumns - 1));
                const int64_t delta = pick(-300, 300);
                values[row * kColumns + column] += delta;
                sums.Changed(row, column, delta);
            }
            const size_t rows = values.size() / kColumns;
            ASSERT_EQ(sums.Rows(), rows);
            for (int ask = 0; ask < 40; ++ask) {
                const auto column = static_cast<size_t>(pick(0, kColumns - 1));
                auto first = static_cast<size_t>(pick(0, static_cast<int>(rows)));
                auto last = static_cast<size_t>(pick(0, static_cast<int>(rows)));
                if (pick(0, 3) == 0) first = 0;
                if (pick(0, 3) == 0) last = rows;
                int64_t expected = 0;
                for (size_t row = first; row < last; ++row) expected += values[row * kColumns + column];
                const int64_t sum =
                    sums.Between(first, last, column, [&](size_t row) { return values[row * kColumns + column]; });
                ASSERT_EQ(sum, expected) << "round " << round << " rows " << first << " to " << last;
            }
        }
    }
}

// The index's answers worked out the plain way: its entries sorted, bounds by search, sums added up.
struct Plain {
    std::vector<DayRecordIndex::Entry> entries;

    explicit Plain(const DayRecords& records) {
        for (size_t i = 0; i < records.size(); ++i)
            entries.push_back({records[i].DayNumber, static_cast<int32_t>(i + 1)});
        std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.day < b.day; });
    }
    size_t LowerBound(int64_t day) const {
        return static_cast<size_t>(
            std::partition_point(entries.begin(), entries.end(), [&](auto& e) { return e.day < day; }) -
            entries.begin());
    }
    size_t UpperBound(int64_t day) const {
        return static_cast<size_t>(
            std::partition_point(entries.begin(), entries.end(), [&](auto& e) { return e.day <= day; }) -
            entries.begin());
    }
};

// The sums of every `step`th selector from `firstSelector`: each sum over the whole history is worth checking at
// every length, and a round need not check them all.
void ExpectAgrees(const DayRecordIndex& index, const DayRecords& records, const std::vector<int64_t>& days,
                  int32_t firstSelector = 0, int32_t step = 1) {
    const Plain plain(records);
    const DayEntries entries = index.Entries(records);
    ASSERT_TRUE(std::equal(entries.begin(), entries.end(), plain.entries.begin(), plain.entries.end()));
    for (const int64_t day : days) {
        ASSERT_EQ(index.LowerBound(records, day), plain.LowerBound(day)) << day;
        ASSERT_EQ(index.UpperBound(records, day), plain.UpperBound(day)) << day;
    }
    for (int32_t selector = firstSelector; selector < DayFields::kSelectorCount; selector += step) {
        int64_t expected = 0;
        for (size_t count = 0; count <= plain.entries.size(); ++count) {
            ASSERT_EQ(index.SumOfFirst(records, selector, count), expected)
                << "selector " << selector << " count " << count;
            if (count == plain.entries.size()) break;
            const DayRecord& r = records[static_cast<size_t>(plain.entries[count].position - 1)];
            ASSERT_EQ(index.RawAt(records, selector, count), DayFields::Raw(r, selector));
            expected += DayFields::Raw(r, selector);
        }
        for (size_t first = 0; first <= plain.entries.size(); first += 37) {
            for (size_t last = 0; last <= plain.entries.size(); last += 41) {
                const int64_t expectedBetween = last <= first ? 0
                                                              : index.SumOfFirst(records, selector, last) -
                                                                    index.SumOfFirst(records, selector, first);
                ASSERT_EQ(index.SumBetween(records, selector, first, last), expectedBetween);
            }
        }
    }
}

DayRecord RandomRecord(std::mt19937& random, int32_t day) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    DayRecord r;
    r.DayNumber = day;
    r.DutyDay = pick(0, 140);
    r.FlightTime = pick(0, 90);
    r.NightLandings = pick(0, 3);
    r.Sectors = pick(0, 6);
    r.InstrumentFlightCheck = -pick(0, 1);
    r.setApproach(static_cast<int16_t>(pick(1, 6)), -1);
    return r;
}

// A history of one record a day with gaps, in date order to begin with, then every kind of change a day store sees,
// with the sums of every block made so that they are kept up to date rather than made again: each bound and every
// sum must stay exact.
TEST(DayRecordIndex, BoundsAndSumsStayExactThroughRandomChanges) {
    std::mt19937 random(25);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    DayRecords records;
    for (int32_t day = kFirst; records.size() < 400; day += pick(0, 9) == 0 ? pick(2, 6) : 1) {
        records.push_back(RandomRecord(random, day));
    }
    // Far-off dates (a mistyped year; a blank day for today long after the history) come and go, so that the
    // bounds are found both with and without a table by day.
    const std::vector<int32_t> farOff{kFirst - 80000, kFirst + 90000};
    const int32_t yearsLater = kFirst + 9000;
    std::vector<int64_t> days{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (const int32_t day : {farOff[0], farOff[1], yearsLater}) days.insert(days.end(), {day - 1, day, day + 1});
    for (int32_t day = kFirst - 3; day < kFirst + 560; ++day) days.push_back(day);
    for (int32_t day = yearsLater; day < yearsLater + 40; ++day) days.push_back(day);

    DayRecordIndex index;
    index.Build(records);
    ExpectAgrees(index, records, days);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        auto latest = [&] {
            return std::max_element(records.begin(), records.end(),
                                    [](auto& a, auto& b) { return a.DayNumber < b.DayNumber; })
                ->DayNumber;
        };
        auto append = [&](int32_t day) {
            records.push_back(RandomRecord(random, day));
            index.Appended(records);
        };
        auto replace = [&](int32_t position, int32_t day) {
            DayRecord& held = records[static_cast<size_t>(position - 1)];
            const DayRecord previous = held;
            held = RandomRecord(random, day);
            index.Replaced(records, position, previous);
        };
        const auto position = pick(1, static_cast<int>(records.size()));
        const int32_t heldDay = records[static_cast<size_t>(position - 1)].DayNumber;
        switch (pick(0, 6)) {
            case 0:  // the next day, or after a gap
                append(latest() + pick(1, 3));
                break;
            case 1:  // the latest day again
                append(latest());
                break;
            case 2:  // an earlier day, often one held
                append(kFirst + pick(0, 500));
                break;
            case 3:  // years after the history, and held again
                append(yearsLater);
                break;
            case 4:  // new values for the same day
                replace(position, heldDay);
                break;
            case 5:  // a record re-read with another date
                replace(position, kFirst + pick(0, 500));
                break;
            default: {  // a far-off date for a while, with a day added meanwhile, then corrected
                const int32_t far = farOff[static_cast<size_t>(pick(0, 1))];
                replace(position, far);
                ExpectAgrees(index, records, days, round % 4, 4);
                // After the history while one lies long before it; within it while one lies long after.
                append(far < kFirst ? latest() + 1 : kFirst + pick(0, 500));
                ExpectAgrees(index, records, days, round % 4, 4);
                replace(position, heldDay);
                break;
            }
        }
        ExpectAgrees(index, records, days, round % 4, 4);
    }
}

}  // namespace
