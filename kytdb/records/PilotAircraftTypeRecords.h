#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "kytdb/core/RecordsDigest.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/RecordList.h"

namespace kytdb {

// A crew member's aircraft types in memory: the records of its ".60A" file in file order (position n is record n).
// Every change goes to the file before memory, so a failed write leaves both as they were.
class PilotAircraftTypeRecords {
public:
    // Reads the whole records of the file, creating an empty file when there is none.
    static PilotAircraftTypeRecords ReadFile(const QString& path);

    const QString& Path() const { return m_records.Path(); }
    int16_t Count() const;
    // Positions 1 to Count; any other raises "Subscript out of range".
    const PilotAircraftTypeRecord& Record(int16_t position) const { return m_records.At(position); }
    // What this program last read or wrote of the file, where kept (RecordList::Digest).
    const std::optional<RecordsDigest>& Digest() const { return m_records.Digest(); }
    // The type name of a record with leading and trailing blanks removed.
    QString TypeName(int16_t position) const;

    // The first record whose trimmed type equals the name without regard to letter case (the name itself is
    // compared as given); 0 when none.
    int16_t Find(const QString& name) const;

    // Writes the record at a position (1 to Count + 1) of the file, then into memory.
    void Put(int16_t position, const PilotAircraftTypeRecord& record) { m_records.Put(position, record); }
    // Rewrites the file safely without the record at that position, then drops it from memory.
    void Remove(int16_t position) { m_records.Remove(position); }
    // Drops the record from memory alone (an upgrade that a load makes, which writes nothing); positions then differ
    // from the file's until WriteWhole.
    void DropFromMemory(int16_t position) { m_records.DropFromMemory(position); }
    // Rewrites the file safely as memory holds it.
    void WriteWhole() { m_records.Rewrite(m_records.Records()); }

private:
    RecordList<PilotAircraftTypeRecord> m_records;
};

}  // namespace kytdb
