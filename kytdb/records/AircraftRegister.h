#pragma once

#include <QString>
#include <cstdint>

#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/RecordList.h"

namespace kytdb {

// The records of one aircraft file in file order, held in memory: position n is record n of the file. Every change
// goes to the file before memory, so a failed write leaves both as they were.
class AircraftRegister {
public:
    // The whole records of the file (none when it is missing); nothing is created or written.
    static AircraftRegister ReadFile(const QString& path);

    const QString& Path() const { return m_records.Path(); }
    int16_t Count() const;
    // Positions 1 to Count; any other raises "Subscript out of range".
    const AircraftRecord& Record(int16_t position) const { return m_records.At(position); }

    // The position of the record with that ID, the last one when several have it; 0 when none.
    int16_t FindIndex(int16_t id) const;
    // The highest ID, 0 for an empty register.
    int16_t MaxID() const;
    // The ID of the first record whose registration, trimmed, equals the text without regard to letter case (the
    // text itself is compared as given); 0 when none.
    int16_t FindIDByRegistration(const QString& text) const;

    // Writes the record at a position (1 to Count + 1) of the file, then into memory.
    void Put(int16_t position, const AircraftRecord& record) { m_records.Put(position, record); }
    // Rewrites the file safely without the record at that position, then drops it from memory.
    void Remove(int16_t position) { m_records.Remove(position); }
    // Appends the record to memory alone: a load writes no register, and every change reads the file again first.
    void AppendToMemory(const AircraftRecord& record) { m_records.AppendToMemory(record); }
    // The file's length as read, a partial last record included: 0 for an empty or missing file.
    qint64 ReadLength() const { return m_records.ReadLength(); }

private:
    RecordList<AircraftRecord> m_records;
};

}  // namespace kytdb
