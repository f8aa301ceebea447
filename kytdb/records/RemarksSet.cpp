#include "kytdb/records/RemarksSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

constexpr size_t kMaxRecords = std::numeric_limits<int16_t>::max();

}  // namespace

const DayRemarksRecord& RemarksSet::Record(int32_t position) const {
    if (position < 1 || position > Count()) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return m_records.Records()[static_cast<size_t>(position - 1)];
}

int16_t RemarksSet::FindFirst(double date) const {
    const auto entries = ByDate().On(date);
    return entries.empty() ? int16_t{0} : entries.front().position;
}

int16_t RemarksSet::FindLast(double date) const {
    const auto entries = ByDate().On(date);
    return entries.empty() ? int16_t{0} : entries.back().position;
}

void RemarksSet::Assign(std::vector<DayRemarksRecord> records) {
    if (records.size() > kMaxRecords) ErrorDescriptions::RaiseOverflow();
    m_records.AssignRecords(std::move(records));
    m_indexed = false;
    m_digest.reset();
}

void RemarksSet::AssignBytes(QByteArray bytes) {
    if (static_cast<size_t>(bytes.size() / DayRemarksRecord::kLength) > kMaxRecords) ErrorDescriptions::RaiseOverflow();
    if (RecordsDigest::Kept()) {
        m_digest = RecordsDigest::Of(bytes, DayRemarksRecord::kLength);
    } else {
        m_digest.reset();
    }
    m_records.AssignBytes(std::move(bytes));
    m_indexed = false;
}

void RemarksSet::NoteFileRecord(int32_t position, const QByteArray& bytes) {
    if (!m_digest) return;
    // The record held there is what the file held: the set takes only what this program read or wrote there.
    m_digest->Put(position, position <= Count() ? Record(position).ToBytes() : QByteArray(), bytes);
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

const DateIndex<int16_t>& RemarksSet::ByDate() const {
    if (!m_indexed) {
        m_byDate.Build(Count(), [this](int16_t position) { return Record(position).TheDate; });
        m_indexed = true;
    }
    return m_byDate;
}

void RemarksSet::Index(int16_t position) {
    if (m_indexed) m_byDate.Add(Record(position).TheDate, position);
}

void RemarksSet::Unindex(int16_t position) {
    if (m_indexed) m_byDate.Remove(Record(position).TheDate, position);
}

}  // namespace kytdb
