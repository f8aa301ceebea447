#include "kytdb/folder/HeldContents.h"

#include <cerrno>
#include <utility>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb {
namespace {

// Of a record file: the digest of its records that the reading kept and each write kept in step, where it was kept
// (nothing encoded: a long record reads and writes no slower for this); else the records encoded.
template <class Set>
void HoldRecords(const Set& records, int recordLength, std::optional<RecordsDigest>& digest, QByteArray& bytes,
                 int& heldLength) {
    heldLength = recordLength;
    digest = records.Digest();
    if (digest) return;
    for (decltype(records.Count()) position = 1; position <= records.Count(); ++position)
        bytes += records.Record(position).ToBytes();
}

}  // namespace

std::optional<HeldContents> HeldContents::Of(const PilotTableEntry& entry, const QString& extension) {
    if (entry.UpgradesInMemory) return std::nullopt;
    HeldContents held;
    if (extension == QStringLiteral(".60D")) {
        HoldRecords(entry.DayStore, DayRecord::kLength, held.m_records, held.m_bytes, held.m_recordLength);
    } else if (extension == QStringLiteral(".60R")) {
        HoldRecords(entry.Remarks, DayRemarksRecord::kLength, held.m_records, held.m_bytes, held.m_recordLength);
    } else if (extension == QStringLiteral(".60L")) {
        HoldRecords(entry.Logbook, LogbookEntryRecord::kLength, held.m_records, held.m_bytes, held.m_recordLength);
    } else if (extension == QStringLiteral(".60A")) {
        HoldRecords(entry.AircraftTypes, PilotAircraftTypeRecord::kLength, held.m_records, held.m_bytes,
                    held.m_recordLength);
    } else {
        const auto settings = SetupOptionsCache::Cached(entry.Name);
        std::optional<QByteArray> bytes = settings ? settings->BytesAsStoodFor() : std::nullopt;
        if (!bytes) return std::nullopt;
        held.m_digest = settings->StoodForDigest();
        held.m_bytes = std::move(*bytes);
    }
    return held;
}

CrewFileStamps HeldContents::StampsOf(const PilotTableEntry& entry) {
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    if (!settings || settings->StoodFor().IsEmpty()) return entry.Stamps;
    return entry.Stamps.With(SetupOptionsAll::ConfigExtension(), settings->StoodFor(), settings->StoodForDigest());
}

bool HeldContents::Holds(QByteArray bytes) const {
    if (FileDigest::Of(bytes) == (m_digest ? *m_digest : FileDigest::Of(m_bytes))) return true;
    // A file that ends inside a record (a write cut short), or settings followed by bytes of their own: only the whole
    // records, or the sections, are held, and they decide.
    bytes.truncate(m_recordLength > 0 ? bytes.size() / m_recordLength * m_recordLength : m_bytes.size());
    return bytes == m_bytes;
}

bool HeldContents::In(const QString& path, const FileStamp& now) const {
    if (m_records) {
        FileStamp opened;
        const std::optional<RecordsDigest> found = RecordsDigest::OfFile(path, m_recordLength, &opened);
        return found && opened.Matches(now) && *found == *m_records;
    }
    ReadOnlyFile file(path);
    QByteArray bytes;
    return file.IsOpen() && file.ReadAll(bytes) && file.Stamp().Matches(now) && Holds(std::move(bytes));
}

HeldContents::Found HeldContents::At(const QString& path) const {
    if (m_records) {
        int failure = 0;
        const std::optional<RecordsDigest> found = RecordsDigest::OfFile(path, m_recordLength, nullptr, &failure);
        if (!found) return failure == ENOENT ? Found::Missing : Found::Differs;
        return *found == *m_records ? Found::Same : Found::Differs;
    }
    ReadOnlyFile file(path);
    if (!file.IsOpen()) return file.Failure() == ENOENT ? Found::Missing : Found::Differs;
    QByteArray bytes;
    return file.ReadAll(bytes) && Holds(std::move(bytes)) ? Found::Same : Found::Differs;
}

}  // namespace kytdb
