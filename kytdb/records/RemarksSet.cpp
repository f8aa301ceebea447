#include "kytdb/records/RemarksSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

constexpr size_t kMaxRecords = std::numeric_limits<int16_t>::max();

template <class Entry>
bool Before(const Entry& a, const Entry& b) {
    return a.date < b.date || (a.date == b.date && a.position < b.position);
}

}  // namespace

const DayRemarksRecord& RemarksSet::Record(int32_t position) const {
    if (position < 1 || position > Count()) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return m_records.Records()[static_cast<size_t>(position - 1)];
}

std::pair<std::vector<RemarksSet::Entry>::const_iterator, std::vector<RemarksSet::Entry>::const_iterator>
RemarksSet::EntriesOn(double date) const {
    return std::equal_range(ByDate().begin(), ByDate().end(), Entry{date, 0},
                            [](const Entry& a, const Entry& b) { return a.date < b.date; });
}

int16_t RemarksSet::FindFirst(double date) const {
    const auto [first, last] = EntriesOn(date);
    return first == last ? int16_t{0} : first->position;
}

int16_t RemarksSet::FindLast(double date) const {
    const auto [first, last] = EntriesOn(date);
    return first == last ? int16_t{0} : std::prev(last)->position;
}

void RemarksSet::Assign(std::vector<DayRemarksRecord> records) {
    if (records.size() > kMaxRecords) ErrorDescriptions::RaiseOverflow();
    m_records.AssignRecords(std::move(records));
    m_byDate.clear();
    m_indexed = false;
}

void RemarksSet::AssignBytes(QByteArray bytes) {
    if (static_cast<size_t>(bytes.size() / DayRemarksRecord::kLength) > kMaxRecords) ErrorDescriptions::RaiseOverflow();
    m_records.AssignBytes(std::move(bytes));
    m_byDate.clear();
    m_indexed = false;
}

void RemarksSet::Replace(int32_t position, const DayRemarksRecord& record) {
    Record(position);
    const auto at = static_cast<int16_t>(position);
    Unindex(at);
    m_records.RecordsForChange()[static_cast<size_t>(position - 1)] = record;
    Index(at);
}

void RemarksSet::Append(const DayRemarksRecord& record) {
    if (m_records.Size() >= kMaxRecords) ErrorDescriptions::RaiseOverflow();
    m_records.RecordsForChange().push_back(record);
    Index(Count());
}

const std::vector<RemarksSet::Entry>& RemarksSet::ByDate() const {
    if (m_indexed) return m_byDate;
    const std::vector<DayRemarksRecord>& records = m_records.Records();
    m_byDate.clear();
    m_byDate.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const double date = records[i].TheDate;
        if (!std::isnan(date)) m_byDate.push_back({date, static_cast<int16_t>(i + 1)});
    }
    // Remarks are mostly written day after day, so the file's order is often already the order by date.
    if (!std::is_sorted(m_byDate.begin(), m_byDate.end(), Before<Entry>)) {
        std::sort(m_byDate.begin(), m_byDate.end(), Before<Entry>);
    }
    m_indexed = true;
    return m_byDate;
}

// Index and Unindex keep a sorted list in step; one not yet sorted is sorted whole when first needed.
void RemarksSet::Index(int16_t position) {
    if (!m_indexed) return;
    const Entry entry{Record(position).TheDate, position};
    if (std::isnan(entry.date)) return;
    m_byDate.insert(std::upper_bound(m_byDate.begin(), m_byDate.end(), entry, Before<Entry>), entry);
}

void RemarksSet::Unindex(int16_t position) {
    if (!m_indexed) return;
    const Entry entry{Record(position).TheDate, position};
    if (std::isnan(entry.date)) return;
    const auto found = std::lower_bound(m_byDate.begin(), m_byDate.end(), entry, Before<Entry>);
    if (found != m_byDate.end() && found->position == position) m_byDate.erase(found);
}

}  // namespace kytdb
