#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "kytdb/core/RecordFile.h"
#include "kytdb/records/DayFields.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRecordList.h"
#include "kytdb/records/DayRecordSet.h"
#include "kytdb/records/DayStore.h"

namespace kytdb {

// How opening a day store reaches the stored database version of the crew member whose store it is, which lives
// in the crew member's settings: `read` gives it, `write` stores a raised one. The caller binds them to the name
// of the crew table, which a path cannot be trusted to give back.
struct DayFileVersionAccess {
    std::function<int16_t()> read;
    std::function<void(int16_t version)> write;
};

// When counted items next fall due within a rolling window, and how many are then missing.
struct DueAndRequired {
    int16_t DueDays = 0;
    int16_t Required = 0;
};

}  // namespace kytdb

// The day files: opening, reading, finding, writing, summing and upgrading a crew member's day records.
// Every operation that takes a DayRecordSet accepts a store or a working list. Dates are OLE dates; a date
// compared with a record's DayNumber is first rounded to a whole day (halves to even). Lookups and sums use the
// date index of the set, so their cost does not grow with the length of the history.
namespace kytdb::Database {

// Sets the stem, opens (with `writes`, creating missing) day and remarks files, reads every record and checks the
// dates; true
// when all of that succeeded, and only then the day file is upgraded by the crew member's database version
// (skipped when `version.read` is empty). A day file that exists but cannot be opened or read raises a read
// error instead of leaving an empty store that a later save would write over.
// Without `writes` (a load, which writes nothing) no file is made and the upgrade changes the records in memory
// alone; `version.write` is still told of a change so held (the version the records are then at).
bool OpenDayStore(const QString& pathStem, DayStore& store, const DayFileVersionAccess& version, bool writes = true);

// The store's day file, whose write failures name the "pilot" data.
RecordFile DayFile(const DayStore& store);

// Creates the day and remarks files when missing; false when that failed (no error raised).
bool OpenDayFiles(DayStore& store);
// Creates the remarks file and then the day file, which lists the crew member, at the stem where missing: a new crew
// member's. Raises the write error naming the file that could not be made and the system's reason.
void MakeDayFiles(const QString& pathStem);
bool CloseDayFiles(DayStore& store);

// Reads every whole record of the day file into the store; an empty or new file receives a blank record for
// today. Raises the read error for an unreadable file and "Overflow" for more than 32767 records, leaving the
// store as it was.
// Without `writes` the blank record is added in memory alone. `fileEmpty`, where given, tells whether the file held
// no whole record.
bool ReadAllDays(DayStore& store, bool writes = true, bool* fileEmpty = nullptr);

// True when every DayNumber names a date from 1 January 100 to 31 December 9999.
bool CheckDayDates(const DayRecordSet& records);

// The position of the record of the date (the later one of a date held twice), 0 when there is none.
int16_t FindDayRecord(const DayRecordSet& records, double date);

// A copy of the date's record, or an all-zero record of the rounded date with notFound set.
DayRecord GetDayRecord(const DayRecordSet& records, double date, bool& notFound);

// Writes the record over the record of its date, or appends it when the date is new, and puts it on the disk.
// Memory changes only after the write succeeded; a failed write raises the "pilot" write error.
void PutDayRecord(const DayRecord& record, DayStore& store);

// Appends the record to the file, on the disk, and then to the store; gives its position. "Overflow" beyond
// 32767 records.
int16_t AppendDayRecord(const DayRecord& record, DayStore& store);

// What a write of a date's record is about to replace: the position it lands at and the record there, or none where
// it will be appended. For a save of several records that takes an earlier one back when a later one fails.
struct DayRecordPlace {
    int16_t position = 0;
    std::optional<DayRecord> before;
};
DayRecordPlace PlaceOfDayRecord(const DayStore& store, double date);
// The record found at the place, or a blank one of the date where there is none.
DayRecord DayRecordAt(const DayRecordPlace& place, double date);
// Writes the record where the place was found (PlaceOfDayRecord, with no change of the store since): over the record
// there, or appended; as PutDayRecord does without a second search.
void PutDayRecordAt(const DayRecord& record, DayStore& store, const DayRecordPlace& place);
// Puts the file and the store back as they were at the place: the old record written again, or the record appended
// there cut off; on the disk when it returns. Raises the "pilot" write error when the system cannot, the store then
// following what the file holds.
void TakeBackDayRecord(DayStore& store, const DayRecordPlace& place);

// Writes the record at a given position of the file and then into the store. For passes over every record
// (upgrades), where writing by date would copy one of two records of a date over the other. The write is left to
// the system's cache: a pass ends with one SyncDayFile.
void RewriteDayRecord(DayStore& store, int16_t position, const DayRecord& record);
// Puts what RewriteDayRecord wrote on the disk; raises the "pilot" write error when the system cannot.
void SyncDayFile(const DayStore& store);

// Stores an all-zero record of the rounded date.
void AddBlankDay(DayStore& store, double date);

// The records dated in the `days` days that end with endDate, by date. With onePerDay, one record per calendar
// day (an all-zero record of that date where none is held, the later record of a date held twice); otherwise
// every record of those days, both of a date held twice in record order. days <= 0 gives an empty list.
DayRecordList GetDayRecordsInRange(const DayRecordSet& records, double endDate, int32_t days, bool onePerDay);

// Ascending by date; records of one date keep their order.
void SortDayRecordsByDate(DayRecordList& list);

// The sum of a selector's stored whole numbers (tenths of hours not divided) over the records dated fromDate to
// toDate; "Overflow" when it leaves 32 bits.
int32_t SumDayRecordElement(const DayRecordSet& records, int32_t field, double fromDate, double toDate);

// One record's value of a field selector; an unknown selector raises error 0x8004000E.
DayFieldValue GetDayFieldValue(const DayRecord& record, int32_t selector);

// The sum of a selector over the records dated fromDate to toDate: whole 0 when none, a double for hours
// (summed exactly in tenths, then divided), a whole number for counts.
DayFieldValue SumFieldInRange(const DayRecordSet& records, int32_t selector, double fromDate, double toDate);

// The sum over the `days` days that end with the date.
DayFieldValue SumFieldOverDays(const DayRecordSet& records, int32_t selector, double date, int32_t days);

// The days whose records a computation over a crew member's whole store may look at, as if the store held only
// those: a span of days that ends on a date reads the store's own date index and sums instead of a copy.
struct DayWindow {
    int64_t firstDay = std::numeric_limits<int64_t>::min();
    int64_t lastDay = std::numeric_limits<int64_t>::max();
};

// How many days after the date the rolling `days`-day total, its magnitude rounded to a 16-bit whole number,
// first falls below the threshold (0: already below on the date). Threshold below 1 raises error 0x8004000E,
// as such a total would never fall below it. Only the records dated within `within` count.
int16_t DaysUntilFieldTotalLapses(const DayRecordSet& records, int32_t selector, double date, int32_t days,
                                  int32_t threshold, const DayWindow& within = {});

// Walks the records of the window (date - days, date] from the latest back, adding the selector's value until
// the sum reaches `required`; the record that reaches it decides when the items fall due and how many are then
// missing. Without one, DueDays is 0 and Required what the window lacks. Only the records dated within `within`
// count.
DueAndRequired GetDueAndRequired(const DayRecordSet& records, int32_t selector, double date, int32_t days,
                                 int32_t required, const DayWindow& within = {});

// Brings the records of a store up to the current day-file version and gives that version: up to version 5
// clears InstrumentGround, up to version 6 stamps unstamped records with their own day, and any version below
// 8 becomes 8. Changed records are written back one by one at their own positions (without `write`, changed in
// memory only). The caller stores the returned version in the crew member's settings when it differs.
int16_t UpgradeDayFile(DayStore& store, int16_t version, bool write = true);

// "An error occurred when writing the <what> data. Check the permissions for file <path>" (0x80040001).
[[noreturn]] void RaiseWriteError(const QString& what, const QString& path);

}  // namespace kytdb::Database
