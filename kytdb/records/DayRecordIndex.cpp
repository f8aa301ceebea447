#include "kytdb/records/DayRecordIndex.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <numeric>

namespace kytdb {
namespace {

// Every selector's raw value of the record, by selector.
std::array<int64_t, DayFields::kSelectorCount> RawRow(const DayRecord& record) {
    std::array<int64_t, DayFields::kSelectorCount> row{};
    for (size_t s = 0; s < row.size(); ++s) row[s] = DayFields::Raw(record, static_cast<int32_t>(s));
    return row;
}

// The most days a table by day may span: a few per entry, and enough slack (2 bytes a day) for a short history
// with a blank day for today years after it.
size_t MaxTableDays(size_t entries) {
    constexpr size_t kDaysPerEntry = 4;
    constexpr size_t kSlackDays = 16384;
    return kDaysPerEntry * entries + kSlackDays;
}

}  // namespace

void DayRecordIndex::Invalidate() {
    m_built = false;
    m_count = 0;
    m_order.clear();
    m_dayStarts.clear();
    DropSums();
}

void DayRecordIndex::DropSums() {
    m_sums.reset();
}

void DayRecordIndex::Build(const DayRecords& records) {
    assert(records.size() <= static_cast<size_t>(std::numeric_limits<int16_t>::max()));
    Invalidate();
    m_count = records.size();
    const bool inDateOrder = std::is_sorted(records.begin(), records.end(), [](const DayRecord& a, const DayRecord& b) {
        return a.DayNumber < b.DayNumber;
    });
    if (!inDateOrder) {
        ListOrder(m_count);
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int16_t a, int16_t b) { return DayOf(records, a) < DayOf(records, b); });
    }
    RebuildDayStarts(records);
    m_built = true;
}

void DayRecordIndex::ListOrder(size_t count) {
    if (!InRecordOrder()) return;
    m_order.resize(count);
    std::iota(m_order.begin(), m_order.end(), int16_t{1});
}

void DayRecordIndex::Insert(const DayRecords& records, int32_t position) {
    const Entry entry{DayOf(records, position), position};
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), entry, [&](const Entry& e, int16_t p) {
        return e < Entry{DayOf(records, p), p};
    });
    m_order.insert(at, static_cast<int16_t>(position));
}

void DayRecordIndex::RebuildDayStarts(const DayRecords& records) {
    m_dayStarts.clear();
    if (m_count == 0) return;
    m_firstDay = DayOf(records, PositionAt(0));
    // One row per day from the first to one past the last.
    const auto days = static_cast<size_t>(int64_t{DayOf(records, PositionAt(m_count - 1))} - m_firstDay + 2);
    if (days > MaxTableDays(m_count)) return;
    m_dayStarts.resize(days);
    size_t index = 0;
    for (size_t row = 0; row < days; ++row) {
        const int64_t day = m_firstDay + static_cast<int64_t>(row);
        while (index < m_count && DayOf(records, PositionAt(index)) < day) ++index;
        m_dayStarts[row] = static_cast<uint16_t>(index);
    }
}

void DayRecordIndex::Appended(const DayRecords& records) {
    if (!m_built) return;
    const auto position = static_cast<int32_t>(records.size());
    const int32_t day = DayOf(records, position);
    const bool latest = m_count == 0 || DayOf(records, PositionAt(m_count - 1)) <= day;
    ++m_count;
    if (latest) {
        if (!InRecordOrder()) m_order.push_back(static_cast<int16_t>(position));
        // The latest day: rows up to it begin where the new entry is, and one past it after all the entries.
        const auto days = static_cast<size_t>(int64_t{day} - m_firstDay + 2);
        if (!m_dayStarts.empty() && days <= MaxTableDays(m_count)) {
            m_dayStarts.resize(days, m_dayStarts.back());
            m_dayStarts.back() = static_cast<uint16_t>(m_count);
        } else {
            RebuildDayStarts(records);
        }
        if (m_sums) m_sums->Appended();
        return;
    }
    // A day earlier than the latest one: the order by date is no longer the records' own, and it shifts, so the
    // sums are made again when next asked for.
    ListOrder(m_count - 1);
    Insert(records, position);
    RebuildDayStarts(records);
    DropSums();
}

void DayRecordIndex::Replaced(const DayRecords& records, int32_t position, const DayRecord& previous) {
    if (!m_built) return;
    const DayRecord& current = records[static_cast<size_t>(position - 1)];
    if (current.DayNumber != previous.DayNumber) {
        const auto index = static_cast<size_t>(position - 1);
        const bool stillInOrder = InRecordOrder() &&
                                  (index == 0 || records[index - 1].DayNumber <= current.DayNumber) &&
                                  (index + 1 == m_count || current.DayNumber <= records[index + 1].DayNumber);
        if (!stillInOrder) {
            ListOrder(m_count);
            // Found by its number: the list is in order of the days as they were, and this one's day has changed.
            m_order.erase(std::find(m_order.begin(), m_order.end(), static_cast<int16_t>(position)));
            Insert(records, position);
        }
        RebuildDayStarts(records);
        DropSums();
        return;
    }
    if (!m_sums) return;
    // The entry's index: the first of the day's entries, then on to its own among records of the same date.
    size_t index = LowerBound(records, current.DayNumber);
    while (PositionAt(index) != position) ++index;
    const auto now = RawRow(current);
    const auto was = RawRow(previous);
    for (size_t s = 0; s < now.size(); ++s) {
        if (now[s] != was[s]) m_sums->Changed(index, s, now[s] - was[s]);
    }
}

int32_t DayRecordIndex::FindLast(const DayRecords& records, int32_t day) const {
    const size_t after = UpperBound(records, day);
    if (after == 0 || DayOf(records, PositionAt(after - 1)) != day) return 0;
    return PositionAt(after - 1);
}

DayEntries DayRecordIndex::Entries(const DayRecords& records) const {
    return DayEntries(&records, InRecordOrder() ? nullptr : m_order.data(), 0, m_count);
}

size_t DayRecordIndex::LowerBound(const DayRecords& records, int64_t day) const {
    if (m_dayStarts.empty()) return SearchLowerBound(records, day);
    if (day <= m_firstDay) return 0;
    const auto row = static_cast<uint64_t>(day - m_firstDay);
    return row < m_dayStarts.size() ? m_dayStarts[row] : m_count;
}

size_t DayRecordIndex::UpperBound(const DayRecords& records, int64_t day) const {
    if (day >= std::numeric_limits<int32_t>::max()) return m_count;
    return LowerBound(records, day + 1);
}

size_t DayRecordIndex::SearchLowerBound(const DayRecords& records, int64_t day) const {
    size_t low = 0;
    size_t high = m_count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (DayOf(records, PositionAt(middle)) < day) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

int64_t DayRecordIndex::SumOfFirst(const DayRecords& records, int32_t selector, size_t count) const {
    return SumBetween(records, selector, 0, count);
}

int64_t DayRecordIndex::SumBetween(const DayRecords& records, int32_t selector, size_t first, size_t last) const {
    DayFields::Check(selector);
    return Sums().Between(first, last, static_cast<size_t>(selector), [&](size_t index) {
        return DayFields::Raw(records[static_cast<size_t>(PositionAt(index) - 1)], selector);
    });
}

int64_t DayRecordIndex::RawAt(const DayRecords& records, int32_t selector, size_t index) const {
    DayFields::Check(selector);
    return DayFields::Raw(records[static_cast<size_t>(PositionAt(index) - 1)], selector);
}

BlockSums& DayRecordIndex::Sums() const {
    if (!m_sums) {
        m_sums.emplace(DayFields::kSelectorCount);
        m_sums->Reset(m_count);
    }
    return *m_sums;
}

}  // namespace kytdb
