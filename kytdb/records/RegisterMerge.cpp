#include "kytdb/records/RegisterMerge.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KeptFile.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/records/LogbookSet.h"

namespace kytdb {
namespace {

[[noreturn]] void RaiseDamagedRegister(const QString& path) {
    ErrorDescriptions::RaiseError(KytErrorCode::General,
                                  QStringLiteral("The aircraft register '") + path + QStringLiteral("' is damaged"));
}

// Merges one incoming record, noting its remap when its ID changes.
void MergeRecord(AircraftRegister& destination, AircraftRecord incoming, std::vector<AircraftUnIntegrated>& remap) {
    const int16_t known = destination.FindIDByRegistration(incoming.TrimmedRegistration());
    if (known != 0) {
        if (known != incoming.ID) remap.push_back({incoming.ID, known});
        return;
    }
    if (destination.FindIndex(incoming.ID) != 0) {
        const int16_t freeID = Checked::Int16(int64_t{destination.MaxID()} + 1);
        remap.push_back({incoming.ID, freeID});
        incoming.ID = freeID;
    }
    destination.Put(static_cast<int16_t>(destination.Count() + 1), incoming);
}

// Less than one record stands for an empty register, as a file of no aircraft always has.
void CheckLength(const QString& path, qint64 size) {
    if (size >= AircraftRecord::kLength && size % AircraftRecord::kLength != 0) RaiseDamagedRegister(path);
}

void CheckRecords(const QString& path, const AircraftRegister& incoming) {
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        if (!incoming.Record(position).NamesAnAircraft()) RaiseDamagedRegister(path);
    }
}

}  // namespace

AircraftRegister RegisterMerge::ReadIncoming(const QString& path) {
    const QString resolved = PathLookup::ResolvePath(path);
    CheckLength(path, QFileInfo(resolved).size());
    AircraftRegister incoming = AircraftRegister::ReadFile(resolved);
    CheckRecords(path, incoming);
    return incoming;
}

AircraftRegister RegisterMerge::ReadKept(const QString& path) {
    ReadOnlyFile file(path, true);
    QByteArray bytes;
    if (!file.IsOpen()) KeptFile::RaiseUnreadable(path, file.Failure());
    if (!file.ReadAll(bytes)) KeptFile::RaiseUnreadable(path, errno);
    CheckLength(path, bytes.size());
    AircraftRegister incoming;
    for (qsizetype at = 0; at + AircraftRecord::kLength <= bytes.size(); at += AircraftRecord::kLength)
        incoming.AppendToMemory(AircraftRecord::FromBytes(bytes.mid(at, AircraftRecord::kLength)));
    CheckRecords(path, incoming);
    return incoming;
}

std::vector<AircraftUnIntegrated> RegisterMerge::Into(AircraftRegister& destination, const AircraftRegister& incoming) {
    std::vector<AircraftUnIntegrated> remap;
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        MergeRecord(destination, incoming.Record(position), remap);
    }
    return remap;
}

QByteArray RegisterMerge::NamedBy(const AircraftRegister& incoming, const QStringList& logbookPaths) {
    QSet<int16_t> named;
    for (const QString& path : logbookPaths) {
        const LogbookSet logbook = LogbookSet::ReadFile(path);
        for (const LogbookEntryRecord& entry : logbook.Records()) named.insert(entry.AircraftID);
    }
    QByteArray bytes;
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        if (named.contains(incoming.Record(position).ID)) bytes += incoming.Record(position).ToBytes();
    }
    return bytes;
}

bool RegisterMerge::KeepsEveryNumber(const AircraftRegister& held, const AircraftRegister& incoming) {
    for (int16_t position = 1; position <= held.Count(); ++position) {
        const AircraftRecord& aircraft = held.Record(position);
        const int16_t same = incoming.FindIndex(aircraft.ID);
        if (same == 0) return false;
        const QString registration = incoming.Record(same).TrimmedRegistration();
        if (registration.compare(aircraft.TrimmedRegistration(), Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

void RegisterMerge::Renumber(LogbookSet& logbook, const std::vector<AircraftUnIntegrated>& remap) {
    std::vector<LogbookEntryRecord> records = logbook.Records();
    bool changed = false;
    for (LogbookEntryRecord& record : records) {
        const auto line = std::find_if(remap.begin(), remap.end(), [&](const AircraftUnIntegrated& entry) {
            return entry.OriginalAircraftID == record.AircraftID;
        });
        if (line == remap.end()) continue;
        changed = changed || line->AircraftID != record.AircraftID;
        record.AircraftID = line->AircraftID;
    }
    if (changed) logbook.Rewrite(std::move(records));
}

}  // namespace kytdb
