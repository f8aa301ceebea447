#include "kytdb/records/Database.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kytdb/core/Checked.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/records/ReadElsewhere.h"

namespace kytdb::Database {
namespace {

const QString kWhat = QStringLiteral("pilot");

// The day version whose layout this code writes.
constexpr int16_t kCurrentDayFileVersion = 8;

[[noreturn]] void RaiseReadError(const QString& path) {
    ErrorDescriptions::RaiseError(KytErrorCode::General, QStringLiteral("An error occurred when reading the ") + kWhat +
                                                             QStringLiteral(" data. Check the permissions for file ") +
                                                             path);
}

// The day a date names, halves to even; a date beyond the 32-bit day range raises "Overflow".
int64_t WholeDay(double date) {
    return Rounding::ToInt32(date);
}

// Empty when both files exist or could be created, else the path of the first that could not. Without `create`
// nothing is made: a missing file reads as empty, and what is no regular file a load lists as damaged beforehand.
QString FileThatCannotBeOpened(const DayStore& store, bool create = true) {
    // The day file, which lists a crew member, is made last.
    for (const QString& own : {store.RemarksFilePath(), store.DayFilePath()}) {
        // A file read from elsewhere (a crew member shown as before a change cut short) is only read, never made.
        const QString path = ReadElsewhere::PathOf(own);
        if (path != own) {
            if (!QFileInfo(path).isFile()) return path;
            continue;
        }
        if (!create) continue;
        try {
            RecordFile(path, DayRecord::kLength, kWhat).EnsureExists();
        } catch (const KytError&) {
            // A link that the file would have been made through, or what is no file at all (a folder, a FIFO): the
            // refusal names it and says what to do about it.
            if (SafeFile::IsLink(path) || !EntryKind::OddEntry(path).isEmpty()) throw;
            return path;
        }
    }
    return QString();
}

void WriteAt(DayStore& store, int16_t position, const DayRecord& record, RecordFile::SyncMode sync) {
    const QByteArray bytes = record.ToBytes();
    // Until the write is known to have gone through, what the file holds is not known.
    std::optional<RecordsDigest> digest = store.Digest();
    store.setDigest(std::nullopt);
    try {
        DayFile(store).Write(position, bytes, sync);
    } catch (const KytError& error) {
        // The day file's own write error already names it and the system's reason.
        if (error.Number() == ErrorNumber(KytErrorCode::General)) throw;
        RaiseWriteError(kWhat, store.DayFilePath());
    }
    store.setDigest(std::move(digest));
    store.NoteFileRecord(position, bytes);
}

void ReplaceAt(DayStore& store, int16_t position, const DayRecord& record, RecordFile::SyncMode sync) {
    store.Record(position);  // a position the store does not hold is refused before the file is touched
    WriteAt(store, position, record, sync);
    store.ReplaceRecord(position, record);
}

DayFieldValue SumDays(const DayRecordSet& records, int32_t selector, int64_t fromDay, int64_t toDay) {
    DayFields::Check(selector);
    size_t count = 0;
    const int64_t raw = records.RawSum(selector, fromDay, toDay, &count);
    return DayFields::SumValue(selector, raw, count);
}

// The rounded magnitude of a raw sum, as the lapse test compares it.
int16_t Magnitude(int32_t selector, int64_t rawSum) {
    const double value =
        DayFields::IsHours(selector) ? static_cast<double>(rawSum) / 10.0 : static_cast<double>(rawSum);
    return Rounding::ToInt16(std::fabs(value));
}

}  // namespace

bool OpenDayStore(const QString& pathStem, DayStore& store, const DayFileVersionAccess& version, bool writes) {
    store.setPathStem(pathStem);
    CloseDayFiles(store);
    const QString unopened = FileThatCannotBeOpened(store, writes);
    if (!unopened.isEmpty()) {
        if (QFileInfo::exists(ReadElsewhere::PathOf(store.DayFilePath()))) RaiseReadError(unopened);
        return false;
    }
    store.setFilesOpen(true);
    bool empty = false;
    if (!ReadAllDays(store, writes, &empty) || !CheckDayDates(store)) return false;
    if (version.read) {
        const int16_t current = version.read();
        const int16_t upgraded = UpgradeDayFile(store, current, writes);
        if (upgraded != current && version.write) version.write(upgraded);
        // The blank day of an empty file is held in memory alone too.
        if (empty && !writes && version.write) version.write(current);
    }
    return true;
}

RecordFile DayFile(const DayStore& store) {
    return RecordFile(store.DayFilePath(), DayRecord::kLength, kWhat);
}

bool OpenDayFiles(DayStore& store) {
    CloseDayFiles(store);
    if (!FileThatCannotBeOpened(store).isEmpty()) return false;
    store.setFilesOpen(true);
    return true;
}

void MakeDayFiles(const QString& pathStem) {
    DayStore paths;
    paths.setPathStem(pathStem);
    for (const QString& path : {paths.RemarksFilePath(), paths.DayFilePath()})
        RecordFile(path, DayRecord::kLength, kWhat).EnsureExists();
}

bool CloseDayFiles(DayStore& store) {
    store.setFilesOpen(false);
    return true;
}

bool ReadAllDays(DayStore& store, bool writes, bool* fileEmpty) {
    const RecordFile file(ReadElsewhere::PathOf(store.DayFilePath()), DayRecord::kLength, kWhat);
    DayRecords records;
    std::optional<RecordsDigest> digest;
    if (RecordsDigest::Kept()) digest.emplace();
    try {
        // No records where nothing, or no regular file, is there: the open tells both, and the count.
        // Decoded as they come in, into memory of their own: a copy of the file's bytes kept beside them, or one
        // that they were decoded from later, would take as much memory again for a while.
        file.ReadInPieces(
            [&](const QByteArray& piece, int count) {
                if (digest) digest->Add(digest->Count() + 1, piece.constData(), DayRecord::kLength, count);
                for (int i = 0; i < count; ++i) {
                    RecordReader reader(piece, i * DayRecord::kLength);
                    WalkFields(reader, records.emplace_back());
                }
            },
            [&](int32_t count) { records.reserve(static_cast<size_t>(count)); }, true);
    } catch (const KytError&) {
        if (!EntryKind::OddEntry(file.Path()).isEmpty()) throw;
        RaiseReadError(file.Path());
    }
    if (fileEmpty) *fileEmpty = records.empty();
    store.AssignRecords(std::move(records));
    // What the file held as read, whatever memory adds to it (a blank day held in memory alone).
    store.setDigest(std::move(digest));
    if (store.Count() > 0) return true;
    if (writes) {
        AddBlankDay(store, OleDate::Today());
    } else {
        DayRecord blank;
        blank.DayNumber = static_cast<int32_t>(WholeDay(OleDate::Today()));
        store.AppendRecord(blank);
    }
    return true;
}

bool CheckDayDates(const DayRecordSet& records) {
    return std::all_of(records.Records().begin(), records.Records().end(),
                       [](const DayRecord& r) { return OleDate::IsValidDay(r.DayNumber); });
}

int16_t FindDayRecord(const DayRecordSet& records, double date) {
    return static_cast<int16_t>(records.FindDay(static_cast<int32_t>(WholeDay(date))));
}

DayRecord GetDayRecord(const DayRecordSet& records, double date, bool& notFound) {
    const int16_t position = FindDayRecord(records, date);
    notFound = position == 0;
    if (!notFound) return records.Record(position);
    DayRecord blank;
    blank.DayNumber = static_cast<int32_t>(WholeDay(date));
    return blank;
}

void PutDayRecord(const DayRecord& record, DayStore& store) {
    const int16_t position = FindDayRecord(store, record.DayNumber);
    if (position == 0) {
        AppendDayRecord(record, store);
    } else {
        ReplaceAt(store, position, record, RecordFile::kSyncNow);
    }
}

void PutDayRecordAt(const DayRecord& record, DayStore& store, const DayRecordPlace& place) {
    if (place.before) {
        ReplaceAt(store, place.position, record, RecordFile::kSyncNow);
    } else {
        AppendDayRecord(record, store);
    }
}

int16_t AppendDayRecord(const DayRecord& record, DayStore& store) {
    const int16_t position = Checked::Int16(static_cast<int64_t>(store.Count()) + 1);
    WriteAt(store, position, record, RecordFile::kSyncNow);
    store.AppendRecord(record);
    return position;
}

DayRecordPlace PlaceOfDayRecord(const DayStore& store, double date) {
    const int16_t position = FindDayRecord(store, date);
    if (position == 0) return {Checked::Int16(static_cast<int64_t>(store.Count()) + 1), std::nullopt};
    return {position, store.Record(position)};
}

DayRecord DayRecordAt(const DayRecordPlace& place, double date) {
    if (place.before) return *place.before;
    DayRecord blank;
    blank.DayNumber = static_cast<int32_t>(WholeDay(date));
    return blank;
}

void TakeBackDayRecord(DayStore& store, const DayRecordPlace& place) {
    if (place.before) return ReplaceAt(store, place.position, *place.before, RecordFile::kSyncNow);
    // Only the record appended at the place is cut off, which needs no room on a full disk.
    if (store.Count() != place.position) return;
    try {
        DayFile(store).Truncate(place.position - 1);
    } catch (const KytError&) {
        // A cut that the disk reported an error on stands all the same: memory follows what the file holds.
        if (DayFile(store).Count() < place.position) store.DropLastRecord();
        throw;
    }
    store.DropLastRecord();
}

void RewriteDayRecord(DayStore& store, int16_t position, const DayRecord& record) {
    ReplaceAt(store, position, record, RecordFile::kSyncLater);
}

void SyncDayFile(const DayStore& store) {
    DayFile(store).Sync();
}

void AddBlankDay(DayStore& store, double date) {
    DayRecord blank;
    blank.DayNumber = static_cast<int32_t>(WholeDay(date));
    PutDayRecord(blank, store);
}

DayRecordList GetDayRecordsInRange(const DayRecordSet& records, double endDate, int32_t days, bool onePerDay) {
    DayRecordList list;
    const int64_t end = WholeDay(endDate);
    if (days <= 0) return list;
    const int64_t start = end - days;  // the range is start < date <= end
    DayRecords found;
    if (onePerDay) {
        Checked::Int16(days);
        found.resize(static_cast<size_t>(days));
        for (int32_t i = 0; i < days; ++i) found[static_cast<size_t>(i)].DayNumber = Checked::Int32(start + 1 + i);
    }
    for (const DayEntries::Entry entry : records.EntriesInRange(start + 1, end)) {
        const DayRecord& record = records.Record(entry.position);
        if (onePerDay) {
            found[static_cast<size_t>(entry.day - start - 1)] = record;  // the later record of a date wins
        } else {
            found.push_back(record);
        }
    }
    list.AssignRecords(std::move(found));
    return list;
}

void SortDayRecordsByDate(DayRecordList& list) {
    list.SortByDate();
}

int32_t SumDayRecordElement(const DayRecordSet& records, int32_t field, double fromDate, double toDate) {
    DayFields::Check(field);
    return Checked::Int32(records.RawSum(field, WholeDay(fromDate), WholeDay(toDate)));
}

DayFieldValue GetDayFieldValue(const DayRecord& record, int32_t selector) {
    return DayFields::Value(record, selector);
}

DayFieldValue SumFieldInRange(const DayRecordSet& records, int32_t selector, double fromDate, double toDate) {
    return SumDays(records, selector, WholeDay(fromDate), WholeDay(toDate));
}

DayFieldValue SumFieldOverDays(const DayRecordSet& records, int32_t selector, double date, int32_t days) {
    const int64_t end = WholeDay(date);
    return SumDays(records, selector, end - days + 1, end);
}

int16_t DaysUntilFieldTotalLapses(const DayRecordSet& records, int32_t selector, double date, int32_t days,
                                  int32_t threshold, const DayWindow& within) {
    DayFields::Check(selector);
    if (threshold < 1) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("Threshold must be at least 1: ") + QString::number(threshold));
    }
    const int64_t end = WholeDay(date);
    if (days <= 0) return 0;

    // The window of day k is (end + k - days, end + k]. Its sum changes only where a record enters (its day is
    // end + k) or leaves (its day is end + k - days), so only those k need testing: between two of them the
    // total stays as it was. Entries are counted from the first, so a record dated before `within` neither
    // enters nor leaves, and one dated after it never enters.
    constexpr int64_t kEarliest = std::numeric_limits<int64_t>::min();
    const auto byDate = records.EntriesByDate();
    const size_t n = records.EntriesInRange(kEarliest, within.lastDay).size();
    const int64_t firstIn = std::max(end - days + 1, within.firstDay);
    size_t entering = std::min(n, records.EntriesInRange(kEarliest, end).size());
    size_t leaving = std::min(n, records.EntriesInRange(kEarliest, firstIn - 1).size());
    int64_t sum = records.RawSum(selector, firstIn, std::min(end, within.lastDay));
    auto raw = [&](size_t i) { return records.RawByDate(selector, i); };

    int64_t k = 0;
    while (Magnitude(selector, sum) >= threshold) {
        constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
        const int64_t nextEnter = entering < n ? byDate[entering].day - end : kNever;
        const int64_t nextLeave = leaving < n ? byDate[leaving].day - end + days : kNever;
        k = std::min(nextEnter, nextLeave);
        for (; entering < n && byDate[entering].day - end == k; ++entering) sum += raw(entering);
        for (; leaving < n && byDate[leaving].day - end + days == k; ++leaving) sum -= raw(leaving);
    }
    return Checked::Int16(k);
}

DueAndRequired GetDueAndRequired(const DayRecordSet& records, int32_t selector, double date, int32_t days,
                                 int32_t required, const DayWindow& within) {
    DayFields::Check(selector);
    const int64_t end = WholeDay(date);
    const auto window =
        records.EntriesInRange(std::max(end - days + 1, within.firstDay), std::min(end, within.lastDay));
    const size_t first = window.Offset();
    int32_t sum = 0;
    for (size_t i = first + window.size(); i > first; --i) {
        const double value = DayFields::ToDouble(DayFields::ValueOfRaw(selector, records.RawByDate(selector, i - 1)));
        sum = Rounding::ToInt32(static_cast<double>(sum) + value);
        if (sum >= required) {
            return {Checked::Int16(static_cast<int64_t>(days) - (end - window[i - 1 - first].day)),
                    Rounding::ToInt16(static_cast<double>(required) - (static_cast<double>(sum) - value))};
        }
    }
    return {0, Checked::Int16(static_cast<int64_t>(required) - sum)};
}

int16_t UpgradeDayFile(DayStore& store, int16_t version, bool write) {
    const bool clearInstrumentGround = version >= 1 && version <= 5;
    const bool stampUnstamped = version <= 6;
    // A file already at version 7 or later has nothing to change, and this runs at every load.
    if (!clearInstrumentGround && !stampUnstamped) return std::max(version, kCurrentDayFileVersion);
    bool rewritten = false;
    for (int32_t position = 1; position <= store.Count(); ++position) {
        DayRecord record = store.Record(position);
        if (clearInstrumentGround) record.InstrumentGround = 0;
        if (stampUnstamped && record.ModifiedDateTimeUTC == 0.0) record.ModifiedDateTimeUTC = record.DayNumber;
        if (record == store.Record(position)) continue;
        if (!write) {
            store.ReplaceRecord(position, record);
            continue;
        }
        RewriteDayRecord(store, static_cast<int16_t>(position), record);
        rewritten = true;
    }
    // On the disk before the caller records the new version.
    if (rewritten) SyncDayFile(store);
    return std::max(version, kCurrentDayFileVersion);
}

void RaiseWriteError(const QString& what, const QString& path) {
    ErrorDescriptions::RaiseWriteError(what, path);
}

}  // namespace kytdb::Database
