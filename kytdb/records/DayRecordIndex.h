#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kytdb/records/BlockSums.h"
#include "kytdb/records/DayEntries.h"
#include "kytdb/records/DayFields.h"
#include "kytdb/records/DayRecord.h"

namespace kytdb {

// Finds a crew member's days without walking the whole history: the records by date (equal dates in record order,
// as a stable sort leaves them) with sums of every field over blocks of that order, each made the first time a sum
// covers it and kept up to date as records change. Where the records already lie in date order, as a day file
// written day after day does, that order is the records' own and the index keeps no list of them. Where the dates
// lie close together, as a crew member's days do, a table by day gives where each day's entries begin with one
// read.
//
// The index holds no reference to the records: each call is handed the records it was built over, as they are now.
class DayRecordIndex {
public:
    using Entry = DayEntries::Entry;

    bool IsBuilt() const { return m_built; }
    void Invalidate();
    void Build(const DayRecords& records);

    // Keep a built index in step with the records; an unbuilt one stays unbuilt. `previous` is the replaced
    // record as it was.
    void Appended(const DayRecords& records);
    void Replaced(const DayRecords& records, int32_t position, const DayRecord& previous);

    // The record number of the last record of the day in record order, 0 when there is none.
    int32_t FindLast(const DayRecords& records, int32_t day) const;

    DayEntries Entries(const DayRecords& records) const;
    // Index of the first entry dated on or after / after the day.
    size_t LowerBound(const DayRecords& records, int64_t day) const;
    size_t UpperBound(const DayRecords& records, int64_t day) const;

    // The raw sum of the selector over the first `count` entries, and over the entries from `first` to before
    // `last`.
    int64_t SumOfFirst(const DayRecords& records, int32_t selector, size_t count) const;
    int64_t SumBetween(const DayRecords& records, int32_t selector, size_t first, size_t last) const;
    // The raw value of the selector of the entry at `index`.
    int64_t RawAt(const DayRecords& records, int32_t selector, size_t index) const;

private:
    bool InRecordOrder() const { return m_order.empty(); }
    // The record number of the entry at `index`, from 1.
    int32_t PositionAt(size_t index) const {
        return InRecordOrder() ? static_cast<int32_t>(index + 1) : m_order[index];
    }
    static int32_t DayOf(const DayRecords& records, int32_t position) {
        return records[static_cast<size_t>(position - 1)].DayNumber;
    }
    // From the records' own order to a list of their numbers by date, before a change that leaves them out of
    // date order.
    void ListOrder(size_t count);
    // Puts the record at `position` into the list by date.
    void Insert(const DayRecords& records, int32_t position);
    size_t SearchLowerBound(const DayRecords& records, int64_t day) const;
    void RebuildDayStarts(const DayRecords& records);
    void DropSums();
    // The block sums of every selector, one column each, made empty when first asked for.
    BlockSums& Sums() const;

    bool m_built = false;
    size_t m_count = 0;
    // The record numbers by date; empty while the records lie in date order.
    std::vector<int16_t> m_order;
    // m_dayStarts[d - m_firstDay]: the index of the first entry dated on or after day d, for d from the first
    // entry's day to one past the last's (a day store holds at most 32767 records). Empty when there are no entries
    // or their dates spread too thinly for a table (a few far-off dates), and the bounds are searched for.
    std::vector<uint16_t> m_dayStarts;
    int64_t m_firstDay = 0;
    mutable std::optional<BlockSums> m_sums;
};

}  // namespace kytdb
