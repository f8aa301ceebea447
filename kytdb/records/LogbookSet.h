#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kytdb/core/RecordsDigest.h"
#include "kytdb/records/DateIndex.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/RecordList.h"

namespace kytdb {

// A crew member's logbook in memory: the records of its ".60L" file in file order (position n is record n), with
// an index by date and a count of the entries of each aircraft, so that no question about one date or one
// aircraft walks the whole logbook. Every change goes to the file before memory, so a failed write leaves both as
// they were. Dates are compared exactly, as whole doubles. The entries read from the file, and the index and
// counts over them, are worked out the first time they are asked for. Not for use from several threads at once.
class LogbookSet {
public:
    // Reads the whole records of the file, creating an empty file when there is none.
    static LogbookSet ReadFile(const QString& path);

    const QString& Path() const { return m_records.Path(); }
    int32_t Count() const { return m_records.Size(); }
    // Positions 1 to Count; any other raises "Subscript out of range".
    const LogbookEntryRecord& Record(int32_t position) const { return m_records.At(position); }
    const std::vector<LogbookEntryRecord>& Records() const { return m_records.Records(); }
    // What this program last read or wrote of the file, where kept (RecordList::Digest).
    const std::optional<RecordsDigest>& Digest() const { return m_records.Digest(); }

    // The first position, in file order, of the entry with that date and index; 0 when none.
    int32_t Find(double date, int16_t index) const;
    // The number of entries of the date.
    int16_t CountOn(double date) const;
    // The positions of the entries of the date, in file order.
    std::vector<int32_t> PositionsOn(double date) const;
    // Whether any entry names the aircraft.
    bool UsesAircraft(int16_t aircraftID) const;

    // Calls visit(record) for every entry dated from start to end, both included, by date (file order within a
    // date); nothing when start is after end.
    template <class Visit>
    void ForEachBetween(double start, double end, Visit&& visit) const {
        for (const auto& entry : Indexed().byDate.Between(start, end)) {
            visit(Records()[static_cast<size_t>(entry.position - 1)]);
        }
    }

    // Writes one record at a position (1 to Count + 1) of the file, then into memory.
    void Put(int32_t position, const LogbookEntryRecord& record);
    // Replaces the whole file safely with these records, then memory.
    void Rewrite(std::vector<LogbookEntryRecord> records);
    // Takes the last record off the end of the file, then out of memory; needs no new space on the disk.
    void RemoveLast();

    // Takes the record at a position out of the list; the later entries of its date move down one number.
    static void EraseRenumbering(std::vector<LogbookEntryRecord>& records, int32_t position);

private:
    struct Indexes {
        DateIndex<int32_t> byDate;
        // How many entries name each aircraft.
        std::unordered_map<int16_t, int32_t> aircraftUse;
    };

    // The indexes, made the first time they are needed.
    const Indexes& Indexed() const;
    // Keep made indexes in step; indexes not yet made are made whole when first needed.
    void Index(const LogbookEntryRecord& record, int32_t position);
    void Unindex(const LogbookEntryRecord& record, int32_t position);

    RecordList<LogbookEntryRecord> m_records;
    // Valid while m_indexed.
    mutable Indexes m_indexes;
    mutable bool m_indexed = false;
};

}  // namespace kytdb
