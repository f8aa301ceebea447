#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "kytdb/core/FileStamp.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/folder/PilotTableEntry.h"

namespace kytdb {

// A crew member's files by kind, as bits in the order of FileTypes: which of them a save replaces.
enum CrewFile : uint8_t {
    kDayFile = 1,
    kRemarksFile = 2,
    kSettingsFile = 4,
    kLogbookFile = 8,
    kAircraftTypesFile = 16,
    kEveryCrewFile = 31,
};

// What this program last read or wrote of one of a crew member's files, as their entry of the table holds it: of a
// record file, the digest of its records that the reading kept and each write kept in step (RecordsDigest, on a folder
// whose locks stay on this computer), else the bytes a write of the entry's records would put there; of the settings,
// the bytes and digest their object read or last wrote. Where neither a stamp nor a digest of the reading tells whether
// a file still holds what the entry was read from (a file read settled whose change time moved since: a change of its
// mode, a move or a rename, a rewrite whose times were put back; or one of a file system that gives no birth time), the
// file against these does, and goes on doing once the entry itself is read again.
class HeldContents {
public:
    // Of the entry's file of that extension (of FileTypes); none where memory holds what the file does not (a blank
    // day of an empty day file, upgrades not yet written).
    static std::optional<HeldContents> Of(const PilotTableEntry& entry, const QString& extension);

    // The stamps of the entry's files as it was read from them, the settings file's as the settings object read or
    // last wrote it: what this program wrote of them is its own, whichever road wrote it.
    static CrewFileStamps StampsOf(const PilotTableEntry& entry);

    // Whether the file at the path, which the look that could not prove it stamped `now`, holds these bytes: only
    // whole records count, and of the settings their sections, which come first in their file.
    bool In(const QString& path, const FileStamp& now) const;

    // What an open of the file at the path finds against these, the file read once. The open reaches the file itself
    // where a share answers looks from what it saw a while before (sshfs), as a digest's does (FileDigest).
    enum class Found { Same, Differs, Missing };
    Found At(const QString& path) const;
    // Whether this holds no byte of the file: a file never made (a crew member without remarks) holds as many.
    bool Empty() const { return m_records ? m_records->Count() == 0 : m_bytes.isEmpty(); }

private:
    // Whether the file's bytes hold these: only whole records count, and of the settings their sections.
    bool Holds(QByteArray bytes) const;

    // Of a record file whose reading kept it: what this program last read or wrote there, in place of the bytes.
    std::optional<RecordsDigest> m_records;
    QByteArray m_bytes;
    // 0: the settings, whose sections are held whole.
    int m_recordLength = 0;
    // Of the settings, the digest of the whole file their object read or last wrote, where it kept one.
    std::optional<quint64> m_digest;
};

}  // namespace kytdb
