#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "kytdb/core/FileStamp.h"
#include "kytdb/folder/PilotTableEntry.h"

namespace kytdb {

// What a crew member's entry of the table holds of one of their files, as the bytes a write would put there. Where
// neither a stamp nor a digest of the reading tells whether a file still holds what the entry was read from (a file
// read settled whose change time moved since: a change of its mode, a move or a rename, a rewrite whose times were put
// back; or one of a file system that gives no birth time), the file's bytes against these do, and go on doing once the
// entry itself is read again.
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

private:
    QByteArray m_bytes;
    // 0: the settings, whose sections are held whole.
    int m_recordLength = 0;
};

}  // namespace kytdb
