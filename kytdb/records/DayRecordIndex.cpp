#include "kytdb/records/DayRecordIndex.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kytdb {
namespace {

DayRecordIndex::Entry EntryOf(const std::vector<DayRecord>& records, size_t index) {
    return {records[index].DayNumber, static_cast<int32_t>(index + 1)};
}

// Every selector's raw value of the record, by selector.
std::array<int64_t, DayFields::kSelectorCount> RawRow(const DayRecord& record) {
    std::array<int64_t, DayFields::kSelectorCount> row{};
    for (size_t s = 0; s < row.size(); ++s) row[s] = DayFields::Raw(record, static_cast<int32_t>(s));
    return row;
}

// The most days a table by day may span: a few per entry, and enough slack (4 bytes a day) for a short history
// with a blank day for today years after it.
size_t MaxTableDays(size_t entries) {
    constexpr size_t kDaysPerEntry = 4;
    constexpr size_t kSlackDays = 16384;
    return kDaysPerEntry * entries + kSlackDays;
}

}  // namespace

void DayRecordIndex::Invalidate() {
    m_built = false;
    m_entries.clear();
    m_dayStarts.clear();
    DropSums();
}

void DayRecordIndex::DropSums() {
    m_sums.reset();
}

void DayRecordIndex::Build(const std::vector<DayRecord>& records) {
    DropSums();
    m_entries.clear();
    m_entries.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) m_entries.push_back(EntryOf(records, i));
    if (!std::is_sorted(m_entries.begin(), m_entries.end())) std::sort(m_entries.begin(), m_entries.end());
    RebuildDayStarts();
    m_built = true;
}

void DayRecordIndex::RebuildDayStarts() {
    m_dayStarts.clear();
    if (m_entries.empty()) return;
    m_firstDay = m_entries.front().day;
    // One row per day from the first to one past the last.
    const auto days = static_cast<size_t>(int64_t{m_entries.back().day} - m_firstDay + 2);
    if (days > MaxTableDays(m_entries.size())) return;
    m_dayStarts.resize(days);
    size_t index = 0;
    for (size_t row = 0; row < days; ++row) {
        const int64_t day = m_firstDay + static_cast<int64_t>(row);
        while (index < m_entries.size() && m_entries[index].day < day) ++index;
        m_dayStarts[row] = static_cast<uint32_t>(index);
    }
}

void DayRecordIndex::Appended(const std::vector<DayRecord>& records) {
    if (!m_built) return;
    const Entry entry = EntryOf(records, records.size() - 1);
    if (m_entries.empty() || m_entries.back() < entry) {
        m_entries.push_back(entry);
        // The latest day: rows up to it begin where the new entry is, and one past it after all the entries.
        const auto days = static_cast<size_t>(int64_t{entry.day} - m_firstDay + 2);
        if (!m_dayStarts.empty() && days <= MaxTableDays(m_entries.size())) {
            m_dayStarts.resize(days, m_dayStarts.back());
            m_dayStarts.back() = static_cast<uint32_t>(m_entries.size());
        } else {
            RebuildDayStarts();
        }
        if (m_sums) m_sums->Append(RawRow(records.back()));
        return;
    }
    // A day earlier than the latest one: the sorted order shifts, so the sums are rebuilt when next asked for.
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry), entry);
    RebuildDayStarts();
    DropSums();
}

void DayRecordIndex::Replaced(const std::vector<DayRecord>& records, int32_t position, const DayRecord& previous) {
    if (!m_built) return;
    const DayRecord& current = records[static_cast<size_t>(position - 1)];
    const Entry before{previous.DayNumber, position};
    if (current.DayNumber != previous.DayNumber) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(IndexOf(before)));
        const Entry after{current.DayNumber, position};
        m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), after), after);
        RebuildDayStarts();
        DropSums();
        return;
    }
    if (!m_sums) return;
    const size_t index = IndexOf(before);
    const auto now = RawRow(current);
    const auto was = RawRow(previous);
    for (size_t s = 0; s < now.size(); ++s) {
        if (now[s] != was[s]) m_sums->Add(index, s, now[s] - was[s]);
    }
}

size_t DayRecordIndex::IndexOf(const Entry& entry) const {
    return static_cast<size_t>(std::lower_bound(m_entries.begin(), m_entries.end(), entry) - m_entries.begin());
}

int32_t DayRecordIndex::FindLast(int32_t day) const {
    const size_t after = UpperBound(day);
    if (after == 0 || m_entries[after - 1].day != day) return 0;
    return m_entries[after - 1].position;
}

size_t DayRecordIndex::LowerBound(int64_t day) const {
    if (m_dayStarts.empty()) return SearchLowerBound(day);
    if (day <= m_firstDay) return 0;
    const auto row = static_cast<uint64_t>(day - m_firstDay);
    return row < m_dayStarts.size() ? m_dayStarts[row] : m_entries.size();
}

size_t DayRecordIndex::UpperBound(int64_t day) const {
    if (day >= std::numeric_limits<int32_t>::max()) return m_entries.size();
    return LowerBound(day + 1);
}

size_t DayRecordIndex::SearchLowerBound(int64_t day) const {
    if (day < std::numeric_limits<int32_t>::min()) return 0;
    if (day > std::numeric_limits<int32_t>::max()) return m_entries.size();
    const Entry key{static_cast<int32_t>(day), std::numeric_limits<int32_t>::min()};
    return static_cast<size_t>(std::lower_bound(m_entries.begin(), m_entries.end(), key) - m_entries.begin());
}

int64_t DayRecordIndex::SumOfFirst(const std::vector<DayRecord>& records, int32_t selector, size_t count) const {
    DayFields::Check(selector);
    if (count == 0) return 0;
    return Sums(records).Prefix(count, static_cast<size_t>(selector));
}

int64_t DayRecordIndex::SumBetween(const std::vector<DayRecord>& records, int32_t selector, size_t first,
                                   size_t last) const {
    DayFields::Check(selector);
    if (last <= first) return 0;
    const RunningSums& sums = Sums(records);
    // Both ends read before either is used, so that their loads overlap.
    const int64_t upTo = sums.Prefix(last, static_cast<size_t>(selector));
    const int64_t before = sums.Prefix(first, static_cast<size_t>(selector));
    return upTo - before;
}

int64_t DayRecordIndex::RawAt(const std::vector<DayRecord>& records, int32_t selector, size_t index) const {
    DayFields::Check(selector);
    return Sums(records).Value(index, static_cast<size_t>(selector));
}

const RunningSums& DayRecordIndex::Sums(const std::vector<DayRecord>& records) const {
    if (!m_sums) {
        std::vector<int64_t> values;
        values.reserve(m_entries.size() * DayFields::kSelectorCount);
        for (const Entry& entry : m_entries) {
            const auto row = RawRow(records[static_cast<size_t>(entry.position - 1)]);
            values.insert(values.end(), row.begin(), row.end());
        }
        m_sums.emplace(DayFields::kSelectorCount, values);
    }
    return *m_sums;
}

}  // namespace kytdb
