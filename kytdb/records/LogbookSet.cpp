#include "kytdb/records/LogbookSet.h"

#include <algorithm>
#include <limits>

#include "kytdb/core/Checked.h"

namespace kytdb {

LogbookSet LogbookSet::ReadFile(const QString& path) {
    LogbookSet set;
    set.m_records = RecordList<LogbookEntryRecord>::ReadFile(path, QStringLiteral("logbook"), true);
    return set;
}

int32_t LogbookSet::Find(double date, int16_t index) const {
    for (int32_t position : PositionsOn(date)) {
        if (Record(position).Index == index) return position;
    }
    return 0;
}

int16_t LogbookSet::CountOn(double date) const {
    return Checked::Int16(static_cast<int64_t>(PositionsOn(date).size()));
}

std::vector<int32_t> LogbookSet::PositionsOn(double date) const {
    std::vector<int32_t> positions;
    // A date that equals nothing, itself included, is never found by date.
    if (std::isnan(date)) return positions;
    for (auto it = FirstOn(date); it != ByDate().end() && it->date == date; ++it) positions.push_back(it->position);
    return positions;
}

std::vector<LogbookSet::DateEntry>::const_iterator LogbookSet::FirstOn(double date) const {
    return std::lower_bound(ByDate().begin(), ByDate().end(), DateEntry{date, std::numeric_limits<int32_t>::min()});
}

bool LogbookSet::UsesAircraft(int16_t aircraftID) const {
    EnsureIndexed();
    return m_aircraftUse.contains(aircraftID);
}

void LogbookSet::Put(int32_t position, const LogbookEntryRecord& record) {
    const bool replaces = position >= 1 && position <= Count();
    const LogbookEntryRecord before = replaces ? Record(position) : LogbookEntryRecord{};
    m_records.Put(position, record);
    if (replaces) Unindex(before, position);
    Index(record, position);
}

void LogbookSet::Rewrite(std::vector<LogbookEntryRecord> records) {
    m_records.Rewrite(std::move(records));
    m_indexed = false;
}

void LogbookSet::EraseRenumbering(std::vector<LogbookEntryRecord>& records, int32_t position) {
    if (position < 1 || position > static_cast<int32_t>(records.size())) ErrorDescriptions::RaiseSubscriptOutOfRange();
    const LogbookEntryRecord removed = records[static_cast<size_t>(position - 1)];
    records.erase(records.begin() + (position - 1));
    for (size_t i = static_cast<size_t>(position - 1); i < records.size(); ++i) {
        LogbookEntryRecord& later = records[i];
        if (later.TheDate == removed.TheDate && later.Index > removed.Index) --later.Index;
    }
}

void LogbookSet::EnsureIndexed() const {
    if (m_indexed) return;
    m_byDate.clear();
    m_aircraftUse.clear();
    m_byDate.reserve(static_cast<size_t>(Count()));
    for (int32_t position = 1; position <= Count(); ++position) {
        const LogbookEntryRecord& record = Record(position);
        ++m_aircraftUse[record.AircraftID];
        if (!std::isnan(record.TheDate)) m_byDate.push_back({record.TheDate, position});
    }
    // Entries are mostly written day after day, so the file's order is often already the order by date.
    if (!std::is_sorted(m_byDate.begin(), m_byDate.end())) std::sort(m_byDate.begin(), m_byDate.end());
    m_indexed = true;
}

// Index and Unindex keep made lists in step; lists not yet made are made whole when first needed.

void LogbookSet::Index(const LogbookEntryRecord& record, int32_t position) {
    if (!m_indexed) return;
    ++m_aircraftUse[record.AircraftID];
    if (std::isnan(record.TheDate)) return;
    const DateEntry entry{record.TheDate, position};
    m_byDate.insert(std::upper_bound(m_byDate.begin(), m_byDate.end(), entry), entry);
}

void LogbookSet::Unindex(const LogbookEntryRecord& record, int32_t position) {
    if (!m_indexed) return;
    if (--m_aircraftUse[record.AircraftID] == 0) m_aircraftUse.erase(record.AircraftID);
    if (std::isnan(record.TheDate)) return;
    const DateEntry entry{record.TheDate, position};
    const auto found = std::lower_bound(m_byDate.begin(), m_byDate.end(), entry);
    if (found != m_byDate.end() && found->position == position && found->date == entry.date) m_byDate.erase(found);
}

}  // namespace kytdb
