#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "kytdb/core/FileStamp.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/core/StoredRecords.h"
#include "kytdb/records/DateIndex.h"
#include "kytdb/records/DayRemarksRecord.h"

namespace kytdb {

// One crew member's remarks held in memory in the order of the remarks file (position n is record n, from 1),
// with their dates sorted beside them so a day's remark is found without a scan, and the stamp of the file as it
// was when the set last matched it. Remarks taken as the file's bytes are decoded, and their dates sorted, the
// first time one is asked for (see StoredRecords). Not for use from several threads at once.
class RemarksSet {
public:
    const QString& Path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    int16_t Count() const { return static_cast<int16_t>(m_records.Size()); }
    // Position 1 to Count; any other raises "Subscript out of range".
    const DayRemarksRecord& Record(int32_t position) const;

    // The first / last position whose date equals the date exactly, 0 when there is none.
    int16_t FindFirst(double date) const;
    int16_t FindLast(double date) const;

    // More than 32767 records raise "Overflow" and leave the set as it was.
    void Assign(std::vector<DayRemarksRecord> records);
    // The remarks file's bytes, whole records only (a trailing part record is dropped); "Overflow" as Assign.
    void AssignBytes(QByteArray bytes);
    void Replace(int32_t position, const DayRemarksRecord& record);
    // "Overflow" beyond 32767 records.
    void Append(const DayRemarksRecord& record);

    // What this program last read or wrote of the file, where readings keep it (RecordsDigest::Kept: AssignBytes takes
    // it of the bytes); none where they do not, or where a write's outcome is not known.
    const std::optional<RecordsDigest>& Digest() const { return m_digest; }
    void setDigest(std::optional<RecordsDigest> digest) { m_digest = digest; }
    // The file holds the bytes at the position (1 to Count + 1) now, as this program just read or wrote them: the
    // digest, where kept, follows. Before the set takes the record there, while it holds the one the file held.
    void NoteFileRecord(int32_t position, const QByteArray& bytes);

    // The file's stamp when the set was read from it or last wrote to it; empty when the set may differ from it.
    const FileStamp& Stamp() const { return m_stamp; }
    void setStamp(const FileStamp& stamp) { m_stamp = stamp; }

private:
    // The date index, made the first time it is needed.
    const DateIndex<int16_t>& ByDate() const;
    // Keep a made index in step; one not yet made is made whole when first needed.
    void Index(int16_t position);
    void Unindex(int16_t position);

    QString m_path;
    StoredRecords<DayRemarksRecord> m_records;
    // Valid while m_indexed.
    mutable DateIndex<int16_t> m_byDate;
    mutable bool m_indexed = false;
    FileStamp m_stamp;
    std::optional<RecordsDigest> m_digest;
};

}  // namespace kytdb
