#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/folder/PilotTableEntry.h"
#include "kytdb/records/LogbookSet.h"

namespace kytdb {
class PilotLogbookEntry;
}

// A crew member's logbook (".60L"): reading it at load, finding, counting, reading, saving and deleting entries,
// and the day record's flight times that every save and delete brings into line with the logbook. A crew member
// is named in any letter case; a name that is not in the crew table raises "Subscript out of range".
namespace kytdb::Data {

// Reads the crew member's ".60L" file (created empty when missing) into the entry.
void ReadLogbookFile(const QString& storedName, PilotTableEntry& entry);

// The table position of a crew member; "Subscript out of range" when it is not in the table.
int16_t PilotPositionOrSubscriptError(const QString& pilotName);
LogbookSet& LogbookOf(const QString& pilotName);

// The first position of the entry with that date (compared exactly) and index, 0 when none.
int32_t FindLogbookEntry(const LogbookSet& logbook, double date, int16_t index);
int16_t CountLogbookEntries(const QString& pilotName, double date);
// A new entry object read from the stored entry; "Subscript out of range" when the date has no such entry.
std::shared_ptr<PilotLogbookEntry> GetLogbookEntry(const QString& pilotName, double date, int16_t index);

// Stores the entry, under the crew member's lock (refused, with nothing written, while another program holds it).
// A new entry is appended with the next number of its date; a stored one is overwritten in place; a stored one
// whose date changed leaves its old date (the later entries there move down one number) and is appended to its
// new date with the next number, in one safe rewrite. The day record of every date touched then
// takes its flight, night, instrument flight and instrument ground time from the logbook. Those day values are
// checked before anything is written. A day that cannot be stored takes the logbook back (an appended entry is cut
// off the file); what cannot be put back is told in the error and completed by the next load.
void SaveLogbookEntry(PilotLogbookEntry& entry);
// Deletes, under the crew member's lock as a save does, the stored entry the object stands for (a safe rewrite of the
// file), renumbering the later entries of its date, and recomputes that day's times; false when it stands for none.
bool DeleteLogbookEntry(PilotLogbookEntry& entry);
// Sets the day's flight, night, instrument flight and instrument ground time from all logbook entries of the date
// and stores the day (the stored "Other" aircraft hours are kept).
void UpdateDayFromLogbook(const QString& pilotName, double date);
// Brings into line with the logbook the days of a logbook save or delete that did not end (a crash between the
// logbook and the day, or a failure that could not be put back), as that save would have; run by the load for a
// crew member of the table. Only a program that holds the crew member's lock, or takes it now, completes such a
// change: one that another live program holds is that program's, and may still be in progress.
void CompleteInterruptedLogbookChange(PilotTableEntry& pilot);

}  // namespace kytdb::Data
