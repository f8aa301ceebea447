#include "kytdb/records/RemarksFile.h"

#include <optional>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/DayStore.h"
#include "kytdb/records/ReadElsewhere.h"

namespace kytdb {
namespace {

// The remarks file's name in its write-failure text.
const QString kWhat = QStringLiteral("remark");

}  // namespace
}  // namespace kytdb

namespace kytdb::Data {
namespace {

RecordFile RemarksFile(const QString& path) {
    return RecordFile(path, DayRemarksRecord::kLength, kWhat);
}

void ReadRemarksPath(const QString& path, RemarksSet& remarks) {
    const QString readFrom = ReadElsewhere::PathOf(path);
    // Reading writes nothing: a missing file reads as empty, and the first save makes it.
    const RecordFile file = RemarksFile(readFrom);
    // Taken by the read's open: a change made while reading then shows as a change at the next save.
    FileStamp stamp;
    remarks.AssignBytes(file.ReadBytesOrNone(&stamp));
    remarks.setPath(path);
    remarks.setStamp(stamp);
}

// Stores the record through the set, which stands for the file while the file's stamp is the one the set keeps:
// it finds the record the file would be searched for, and takes the change itself instead of reading the whole
// file again. False, with nothing written, when the file changed since.
bool SaveThroughSet(RemarksSet& remarks, const DayRemarksRecord& record) {
    const QString path = remarks.Path();
    if (!remarks.Stamp().Matches(FileStamp::Of(path))) return false;
    const int16_t position = remarks.FindLast(record.TheDate);
    if (position == 0 && Database::IsBlankRemark(record)) return true;
    const RecordFile file = RemarksFile(path);
    // A stamp cannot tell a change of the same length made within the same tick of the system's clock: the record
    // about to be written over must still be of its date.
    if (position != 0 && DayRemarksRecord::FromBytes(file.Read(position)).TheDate != record.TheDate) return false;
    // Until the write is known to have gone through, the set no longer vouches for the file.
    remarks.setStamp(FileStamp());
    std::optional<RecordsDigest> digest = remarks.Digest();
    remarks.setDigest(std::nullopt);
    const int32_t at = position == 0 ? remarks.Count() + 1 : position;
    // Encoded once, for the write and for the digest where one is kept.
    const QByteArray bytes = record.ToBytes();
    Database::WriteRemarksBytes(file, at, bytes, path);
    if (digest) {
        remarks.setDigest(std::move(digest));
        remarks.NoteFileRecord(at, bytes);
    }
    if (position == 0) {
        remarks.Append(record);
    } else {
        remarks.Replace(position, record);
    }
    remarks.setStamp(FileStamp::Of(path));
    return true;
}

}  // namespace

void ReadRemarksFile(const QString& pathStem, RemarksSet& remarks) {
    ReadRemarksPath(PathLookup::ResolvePath(pathStem + DayStore::kRemarksFileExtension), remarks);
}

QString DayRemark(const RemarksSet& remarks, double date) {
    const int16_t position = remarks.FindFirst(date);
    if (position == 0) return QString();
    return Misc::TrimLeadingChar(remarks.Record(position).Remarks.Text(), QStringLiteral(" "));
}

void SaveDayRemark(RemarksSet& remarks, double date, const QString& text) {
    DayRemarksRecord record;
    record.TheDate = date;
    record.Remarks.SetText(text);
    if (SaveThroughSet(remarks, record)) return;
    // Someone else changed the file: it is searched, written and read again whole.
    const QString path = remarks.Path();
    remarks.setDigest(std::nullopt);
    Database::PutDayRemarks(RemarksFile(path), record, path);
    ReadRemarksPath(path, remarks);
}

void RefreshDayRemark(RemarksSet& remarks, double date) {
    const RecordFile file = RemarksFile(remarks.Path());
    const int32_t position = Database::FindRemarksRecord(file, date);
    if (position == 0 || position > remarks.Count()) {
        ReadRemarksPath(remarks.Path(), remarks);
        return;
    }
    const QByteArray bytes = file.Read(position);
    remarks.NoteFileRecord(position, bytes);
    remarks.Replace(position, DayRemarksRecord::FromBytes(bytes));
}

}  // namespace kytdb::Data

namespace kytdb::Database {

int32_t FindRemarksRecord(const RecordFile& file, double date) {
    if (!file.Exists()) return 0;
    const QByteArray bytes = file.ReadBytes();
    for (int32_t n = static_cast<int32_t>(bytes.size() / DayRemarksRecord::kLength); n > 0; --n) {
        if (DecodeRecordAt<DayRemarksRecord>(bytes, (n - 1) * DayRemarksRecord::kLength).TheDate == date) return n;
    }
    return 0;
}

bool IsBlankRemark(const DayRemarksRecord& record) {
    return Misc::IsBlank(record.Remarks.Untrimmed()) && Misc::IsBlank(record.SecondText.Untrimmed());
}

void PutDayRemarks(const RecordFile& file, const DayRemarksRecord& record, const QString& path) {
    int32_t position = FindRemarksRecord(file, record.TheDate);
    if (position == 0) {
        if (IsBlankRemark(record)) return;
        position = file.Count() + 1;
    }
    WriteRemarksRecord(file, position, record, path);
}

void WriteRemarksRecord(const RecordFile& file, int32_t position, const DayRemarksRecord& record, const QString& path) {
    WriteRemarksBytes(file, position, record.ToBytes(), path);
}

void WriteRemarksBytes(const RecordFile& file, int32_t position, const QByteArray& bytes, const QString& path) {
    try {
        file.Write(position, bytes);
    } catch (const KytError& error) {
        // The file's own write error already names it and the system's reason.
        if (error.Number() == ErrorNumber(KytErrorCode::General)) throw;
        RaiseWriteError(kWhat, path);
    }
}

}  // namespace kytdb::Database
