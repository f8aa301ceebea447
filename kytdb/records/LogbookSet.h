#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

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
        if (std::isnan(start) || std::isnan(end) || start > end) return;
        for (auto it = FirstOn(start); it != ByDate().end() && !(end < it->date); ++it) {
            visit(Records()[static_cast<size_t>(it->position - 1)]);
        }
    }

    // Writes one record at a position (1 to Count + 1) of the file, then into memory.
    void Put(int32_t position, const LogbookEntryRecord& record);
    // Replaces the whole file safely with these records, then memory.
    void Rewrite(std::vector<LogbookEntryRecord> records);

    // Takes the record at a position out of the list; the later entries of its date move down one number.
    static void EraseRenumbering(std::vector<LogbookEntryRecord>& records, int32_t position);

private:
    // A date and the position of an entry of it; a logbook's dates are kept in one sorted list of these rather
    // than in a tree with a node per date, which would take a third as much memory again as the records.
    struct DateEntry {
        double date;
        int32_t position;

        bool operator<(const DateEntry& other) const {
            return date < other.date || (date == other.date && position < other.position);
        }
    };

    // The first entry dated on or after the date.
    std::vector<DateEntry>::const_iterator FirstOn(double date) const;
    // The date list and aircraft counts, made the first time they are needed.
    void EnsureIndexed() const;
    const std::vector<DateEntry>& ByDate() const {
        EnsureIndexed();
        return m_byDate;
    }
    void Index(const LogbookEntryRecord& record, int32_t position);
    void Unindex(const LogbookEntryRecord& record, int32_t position);

    RecordList<LogbookEntryRecord> m_records;
    // Every entry's date (NaN left out, as it equals no date) with its position, by date and then position.
    // Both valid while m_indexed.
    mutable std::vector<DateEntry> m_byDate;
    mutable std::unordered_map<int16_t, int32_t> m_aircraftUse;
    mutable bool m_indexed = false;
};

}  // namespace kytdb
