#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kytdb/records/DayFields.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/RunningSums.h"

namespace kytdb {

// Finds a crew member's days without walking the whole history: the records' dates sorted (equal dates in
// record order, as a stable sort leaves them) with running sums of every field over that order, built the first
// time a field is summed and kept up to date as records change. Where the dates lie close together, as a crew
// member's days do, a table by day gives where each day's entries begin with one read.
class DayRecordIndex {
public:
    struct Entry {
        int32_t day;
        int32_t position;  // record number, from 1

        auto operator<=>(const Entry&) const = default;
    };

    bool IsBuilt() const { return m_built; }
    void Invalidate();
    void Build(const std::vector<DayRecord>& records);

    // Keep a built index in step with the records; an unbuilt one stays unbuilt.
    void Appended(const std::vector<DayRecord>& records);
    void Replaced(const std::vector<DayRecord>& records, int32_t position, const DayRecord& previous);

    // The record number of the last record of the day in record order, 0 when there is none.
    int32_t FindLast(int32_t day) const;

    std::span<const Entry> Entries() const { return m_entries; }
    // Index of the first entry dated on or after / after the day.
    size_t LowerBound(int64_t day) const;
    size_t UpperBound(int64_t day) const;

    // The raw sum of the selector over the first `count` entries, and over the entries from `first` to before
    // `last`.
    int64_t SumOfFirst(const std::vector<DayRecord>& records, int32_t selector, size_t count) const;
    int64_t SumBetween(const std::vector<DayRecord>& records, int32_t selector, size_t first, size_t last) const;
    // The raw value of the selector of the entry at `index`, read from the running sums: they lie close together,
    // where the records themselves spread over the whole history.
    int64_t RawAt(const std::vector<DayRecord>& records, int32_t selector, size_t index) const;

private:
    size_t IndexOf(const Entry& entry) const;
    size_t SearchLowerBound(int64_t day) const;
    void RebuildDayStarts();
    void DropSums();
    // The sums of every selector, one column each: a day's totals read most of them at the same few entries.
    const RunningSums& Sums(const std::vector<DayRecord>& records) const;

    bool m_built = false;
    std::vector<Entry> m_entries;
    // m_dayStarts[d - m_firstDay]: the index of the first entry dated on or after day d, for d from the first
    // entry's day to one past the last's. Empty when there are no entries or their dates spread too thinly for
    // a table (a few far-off dates), and the bounds are searched for.
    std::vector<uint32_t> m_dayStarts;
    int64_t m_firstDay = 0;
    mutable std::optional<RunningSums> m_sums;
};

}  // namespace kytdb
