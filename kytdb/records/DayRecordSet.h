#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRecordIndex.h"

namespace kytdb {

// Day records in a fixed order (record n at position n, from 1) with the date index beside them: what a crew
// member's day store and a working list of days have in common, so every day operation accepts either. At most
// 32767 records, as positions are 16-bit; one more raises "Overflow".
// Not for use from several threads at once.
class DayRecordSet {
public:
    int16_t Count() const;

    // Position 1 to Count; any other raises "Subscript out of range".
    const DayRecord& Record(int32_t position) const;
    const DayRecords& Records() const { return m_records; }
    // The position of the day's record (the later one of a date held twice), 0 when there is none.
    int32_t FindDay(int32_t dayNumber) const;

    // Positions of the records dated fromDay to toDay, by date, equal dates in record order; valid until the
    // records change.
    DayEntries EntriesInRange(int64_t fromDay, int64_t toDay) const;
    // Every record by date, equal dates in record order.
    DayEntries EntriesByDate() const { return Index().Entries(m_records); }

    // The raw sum of a field selector (tenths for hours) over the records dated fromDay to toDay, and how many
    // records that was.
    int64_t RawSum(int32_t selector, int64_t fromDay, int64_t toDay, size_t* records = nullptr) const;
    // The raw value of a field selector of the record at `index` of EntriesByDate.
    int64_t RawByDate(int32_t selector, size_t index) const { return Index().RawAt(m_records, selector, index); }

    // Library-internal changes of the records in memory; the file behind a store is the caller's concern.
    void AssignRecords(DayRecords records);
    void AssignRecords(const std::vector<DayRecord>& records);
    void AppendRecord(const DayRecord& record);
    void ReplaceRecord(int32_t position, const DayRecord& record);
    // The last record taken off (an append taken back); none held is refused as "Subscript out of range".
    void DropLastRecord();

protected:
    // Stable: records of equal dates keep their order.
    void SortRecordsByDate();

private:
    const DayRecordIndex& Index() const;
    // Where the entries dated fromDay to toDay begin and end in the index.
    std::pair<size_t, size_t> Bounds(int64_t fromDay, int64_t toDay) const;
    void CheckPosition(int32_t position) const;
    DayRecords m_records;
    mutable DayRecordIndex m_index;
};

}  // namespace kytdb
