#pragma once

#include <QString>
#include <cstdint>

#include "kytdb/core/RecordFile.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/RemarksSet.h"

// A crew member's remarks file (".60R"): one free-text remark per day, read whole into the crew member's
// RemarksSet when the crew member is loaded and written through one record at a time.
namespace kytdb::Data {

// Fills the set from the stem's ".60R" file, creating an empty file when there is none. Whole records only.
void ReadRemarksFile(const QString& pathStem, RemarksSet& remarks);

// The day's remark in the set without surrounding blanks; the empty text when the day has none.
QString DayRemark(const RemarksSet& remarks, double date);
// Stores the remark (cut to 80 characters) in the set's file and brings the set up to date with the file: in place
// while no one else changed the file since the set last matched it, else by reading it again. A blank remark for a
// day without one writes nothing; for a day with one it blanks that record.
void SaveDayRemark(RemarksSet& remarks, double date, const QString& text);
// Re-reads the day's remark from the set's file; the whole file when the day is not where the set expects it.
void RefreshDayRemark(RemarksSet& remarks, double date);

}  // namespace kytdb::Data

namespace kytdb::Database {

// The last record of the file whose date equals the date exactly, 0 when none.
int32_t FindRemarksRecord(const RecordFile& file, double date);

// Writes the record over the last record of its date, or appends it when the date has none and the record is not
// blank, and puts it on the disk. A failed write raises "An error occurred when writing the remark data. Check
// the permissions for file <path>" (0x80040001) with the system's reason; `file` is the remarks file of `path`.
void PutDayRemarks(const RecordFile& file, const DayRemarksRecord& record, const QString& path);
// Writes the record at a position (1 to the count + 1) and puts it on the disk, with PutDayRemarks's write error.
void WriteRemarksRecord(const RecordFile& file, int32_t position, const DayRemarksRecord& record, const QString& path);
// The same for a record already encoded.
void WriteRemarksBytes(const RecordFile& file, int32_t position, const QByteArray& bytes, const QString& path);
// A remark of only blanks and NUL characters, in both texts: one that a day without a remark never stores.
bool IsBlankRemark(const DayRemarksRecord& record);

}  // namespace kytdb::Database
