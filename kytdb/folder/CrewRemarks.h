#pragma once

#include <QString>
#include <cstdint>

#include "kytdb/records/RemarksSet.h"

namespace kytdb {
struct PilotTableEntry;
}

// The remarks of a crew member of the open folder's table, by name (any letter case); another name raises
// "Subscript out of range". The file itself is the remarks store's (RemarksFile).
namespace kytdb::Data {

// The remarks set held for a crew member of the table.
RemarksSet& PilotRemarks(PilotTableEntry& entry);

// The day's remark without surrounding blanks; the empty text when the day has none.
QString GetDayRemarks(const QString& pilotName, double date);
// Stores the remark as RemarksFile's SaveDayRemark does.
void SaveDayRemarks(const QString& pilotName, double date, const QString& text);
// The same for the crew member's entry (a save's hold carries it).
void SaveDayRemarks(PilotTableEntry& entry, double date, const QString& text);
// The first position of the date in the crew member's set, 0 when none.
int16_t FindDayRemarks(const QString& pilotName, double date);
// Re-reads the day's remark from the file; the whole file when the day is not where the set expects it.
void RefreshDayRemarks(const QString& pilotName, double date);

}  // namespace kytdb::Data
