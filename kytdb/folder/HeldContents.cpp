#include "kytdb/folder/HeldContents.h"

#include <cerrno>
#include <utility>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb {
namespace {

template <class Set>
QByteArray EncodedRecords(const Set& records) {
    QByteArray bytes;
    for (decltype(records.Count()) position = 1; position <= records.Count(); ++position)
        bytes += records.Record(position).ToBytes();
    return bytes;
}

std::optional<QByteArray> HeldBytes(const PilotTableEntry& entry, const QString& extension, int& recordLength,
                                    std::optional<quint64>& digest) {
    if (entry.UpgradesInMemory) return std::nullopt;
    if (extension == QStringLiteral(".60D")) {
        recordLength = DayRecord::kLength;
        QByteArray bytes;
        for (const DayRecord& record : entry.DayStore.Records()) bytes += record.ToBytes();
        return bytes;
    }
    if (extension == QStringLiteral(".60R")) {
        recordLength = DayRemarksRecord::kLength;
        return EncodedRecords(entry.Remarks);
    }
    if (extension == QStringLiteral(".60L")) {
        recordLength = LogbookEntryRecord::kLength;
        return EncodedRecords(entry.Logbook);
    }
    if (extension == QStringLiteral(".60A")) {
        recordLength = PilotAircraftTypeRecord::kLength;
        return EncodedRecords(entry.AircraftTypes);
    }
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    if (!settings) return std::nullopt;
    recordLength = 0;
    digest = settings->StoodForDigest();
    return settings->BytesAsStoodFor();
}

}  // namespace

std::optional<HeldContents> HeldContents::Of(const PilotTableEntry& entry, const QString& extension) {
    HeldContents held;
    std::optional<QByteArray> bytes = HeldBytes(entry, extension, held.m_recordLength, held.m_digest);
    if (!bytes) return std::nullopt;
    held.m_bytes = std::move(*bytes);
    return held;
}

CrewFileStamps HeldContents::StampsOf(const PilotTableEntry& entry) {
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    if (!settings || settings->StoodFor().IsEmpty()) return entry.Stamps;
    return entry.Stamps.With(SetupOptionsAll::ConfigExtension(), settings->StoodFor(), settings->StoodForDigest());
}

bool HeldContents::In(const QString& path, const FileStamp& now) const {
    ReadOnlyFile file(path);
    QByteArray bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes) || !file.Stamp().Matches(now)) return false;
    bytes.truncate(m_recordLength > 0 ? bytes.size() / m_recordLength * m_recordLength : m_bytes.size());
    return bytes == m_bytes;
}

HeldContents::Found HeldContents::At(const QString& path) const {
    FileStamp opened;
    const std::optional<quint64> digest = FileDigest::OfFile(path, &opened);
    if (!digest) {
        const ReadOnlyFile file(path);
        return !file.IsOpen() && file.Failure() == ENOENT ? Found::Missing : Found::Differs;
    }
    if (*digest == (m_digest ? *m_digest : FileDigest::Of(m_bytes))) return Found::Same;
    // A file that ends inside a record (a write cut short), or settings followed by bytes of their own: only the whole
    // records, or the sections, are held, and they decide. Only then is the file read a second time, which a share's
    // cache may answer.
    const bool moreThanHeld = m_recordLength > 0 ? opened.Size() % m_recordLength != 0 : opened.Size() > m_bytes.size();
    return moreThanHeld && In(path, opened) ? Found::Same : Found::Differs;
}

}  // namespace kytdb
