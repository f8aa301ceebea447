#include "kytdb/records/DayRecordSet.h"

#include <algorithm>
#include <limits>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

constexpr size_t kMaxRecords = std::numeric_limits<int16_t>::max();

}  // namespace

int16_t DayRecordSet::Count() const {
    return static_cast<int16_t>(m_records.size());
}

const DayRecord& DayRecordSet::Record(int32_t position) const {
    CheckPosition(position);
    return Records()[static_cast<size_t>(position - 1)];
}

void DayRecordSet::CheckPosition(int32_t position) const {
    if (position < 1 || position > Count()) ErrorDescriptions::RaiseSubscriptOutOfRange();
}

int32_t DayRecordSet::FindDay(int32_t dayNumber) const {
    return Index().FindLast(m_records, dayNumber);
}

std::pair<size_t, size_t> DayRecordSet::Bounds(int64_t fromDay, int64_t toDay) const {
    const DayRecordIndex& index = Index();
    const size_t first = index.LowerBound(m_records, fromDay);
    return {first, std::max(first, index.UpperBound(m_records, toDay))};
}

DayEntries DayRecordSet::EntriesInRange(int64_t fromDay, int64_t toDay) const {
    const auto [first, last] = Bounds(fromDay, toDay);
    return EntriesByDate().subspan(first, last - first);
}

int64_t DayRecordSet::RawSum(int32_t selector, int64_t fromDay, int64_t toDay, size_t* records) const {
    const auto [first, last] = Bounds(fromDay, toDay);
    if (records) *records = last - first;
    if (last == first) return 0;
    return Index().SumBetween(m_records, selector, first, last);
}

void DayRecordSet::AssignRecords(DayRecords records) {
    if (records.size() > kMaxRecords) ErrorDescriptions::RaiseOverflow();
    m_records = std::move(records);
    m_index.Invalidate();
}

void DayRecordSet::AssignRecords(const std::vector<DayRecord>& records) {
    AssignRecords(DayRecords(records.begin(), records.end()));
}

void DayRecordSet::AppendRecord(const DayRecord& record) {
    if (m_records.size() >= kMaxRecords) ErrorDescriptions::RaiseOverflow();
    m_records.push_back(record);
    m_index.Appended(m_records);
}

void DayRecordSet::ReplaceRecord(int32_t position, const DayRecord& record) {
    CheckPosition(position);
    DayRecord& held = m_records[static_cast<size_t>(position - 1)];
    const DayRecord previous = held;
    held = record;
    m_index.Replaced(m_records, position, previous);
}

void DayRecordSet::DropLastRecord() {
    CheckPosition(Count());
    m_records.pop_back();
    m_index.Invalidate();
}

void DayRecordSet::SortRecordsByDate() {
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const DayRecord& a, const DayRecord& b) { return a.DayNumber < b.DayNumber; });
    m_index.Invalidate();
}

const DayRecordIndex& DayRecordSet::Index() const {
    if (!m_index.IsBuilt()) m_index.Build(m_records);
    return m_index;
}

}  // namespace kytdb
