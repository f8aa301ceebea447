#include "kytdb/records/LogbookSet.h"

#include <algorithm>
#include <limits>

#include "kytdb/core/Checked.h"
#include "kytdb/records/ReadElsewhere.h"

namespace kytdb {

LogbookSet LogbookSet::ReadFile(const QString& path) {
    LogbookSet set;
    set.m_records =
        RecordList<LogbookEntryRecord>::ReadFile(path, QStringLiteral("logbook"), false, ReadElsewhere::PathOf(path));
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
    for (const auto& entry : Indexed().byDate.On(date)) positions.push_back(entry.position);
    return positions;
}

bool LogbookSet::UsesAircraft(int16_t aircraftID) const {
    return Indexed().aircraftUse.contains(aircraftID);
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

void LogbookSet::RemoveLast() {
    const int32_t position = Count();
    const LogbookEntryRecord removed = Record(position);
    try {
        m_records.Truncate(position - 1);
    } catch (const KytError&) {
        // A cut that stands with the disk's error leaves memory as the file: the indexes follow it.
        if (Count() < position) Unindex(removed, position);
        throw;
    }
    Unindex(removed, position);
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

const LogbookSet::Indexes& LogbookSet::Indexed() const {
    if (!m_indexed) {
        m_indexes.aircraftUse.clear();
        for (const LogbookEntryRecord& record : Records()) ++m_indexes.aircraftUse[record.AircraftID];
        m_indexes.byDate.Build(Count(), [this](int32_t position) { return Record(position).TheDate; });
        m_indexed = true;
    }
    return m_indexes;
}

void LogbookSet::Index(const LogbookEntryRecord& record, int32_t position) {
    if (!m_indexed) return;
    ++m_indexes.aircraftUse[record.AircraftID];
    m_indexes.byDate.Add(record.TheDate, position);
}

void LogbookSet::Unindex(const LogbookEntryRecord& record, int32_t position) {
    if (!m_indexed) return;
    if (--m_indexes.aircraftUse[record.AircraftID] == 0) m_indexes.aircraftUse.erase(record.AircraftID);
    m_indexes.byDate.Remove(record.TheDate, position);
}

}  // namespace kytdb
