#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "kytdb/core/RecordsDigest.h"
#include "kytdb/records/DayRecordSet.h"

namespace kytdb {

// One crew member's day records held in memory in the order of the day file (position n is record n of the
// file, never sorted in place), with the paths of the crew member's day and remarks files.
class DayStore : public DayRecordSet {
public:
    static inline const QString kDayFileExtension = QStringLiteral(".60D");
    static inline const QString kRemarksFileExtension = QStringLiteral(".60R");

    // Data folder and crew member's name without extension. The file paths take the spelling stored on disk
    // when a file of that name exists in another letter case.
    const QString& PathStem() const { return m_pathStem; }
    void setPathStem(const QString& pathStem);

    const QString& DayFilePath() const { return m_dayFilePath; }
    const QString& RemarksFilePath() const { return m_remarksFilePath; }

    // Between opening and closing the store's files.
    bool FilesOpen() const { return m_filesOpen; }
    void setFilesOpen(bool open) { m_filesOpen = open; }

    // What this program last read or wrote of the day file, where readings keep it (RecordsDigest::Kept); none where
    // they do not, or where a write's outcome is not known.
    const std::optional<RecordsDigest>& Digest() const { return m_digest; }
    void setDigest(std::optional<RecordsDigest> digest) { m_digest = digest; }
    // The day file holds the bytes at the position (1 to Count + 1) now, as this program just read or wrote them: the
    // digest, where kept, follows. Before the store takes the record there, while it holds the one the file held.
    void NoteFileRecord(int32_t position, const QByteArray& bytes);
    // The last record cut off the day file and then off the store: the digest, where kept, follows.
    void DropLastRecord();

private:
    QString m_pathStem;
    QString m_dayFilePath;
    QString m_remarksFilePath;
    bool m_filesOpen = false;
    std::optional<RecordsDigest> m_digest;
};

}  // namespace kytdb
