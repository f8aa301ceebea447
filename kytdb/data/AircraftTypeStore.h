#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/folder/CrewReading.h"
#include "kytdb/folder/PilotTableEntry.h"
#include "kytdb/records/PilotAircraftTypeRecords.h"

namespace kytdb {
class PilotAircraftType;
class SetupOptionsAll;
}  // namespace kytdb

// A crew member's aircraft types (".60A") with their remarks and past experience, the brought-forward totals of
// the settings file, and the logbook sums by aircraft and period that the experience figures rest on. Whenever the
// types are listed or looked up, every register type on which the crew member has logged hours but no record first
// gets a record of its own. A crew member is named in any letter case; a name that is not in the crew table raises
// "Subscript out of range".
namespace kytdb::Data {

// 1 January 100 and 31 December 9999: the widest period the experience figures look at.
inline constexpr double kEarliestLogbookDate = -657434.0;
inline constexpr double kLatestLogbookDate = 2958465.0;

// Reads the crew member's ".60A" file (created empty when missing) into the entry.
void ReadAircraftTypeFile(const QString& storedName, PilotTableEntry& entry);
PilotAircraftTypeRecords& AircraftTypesOf(const QString& pilotName);

// The position of the first record whose trimmed type equals the name without regard to letter case, 0 when none.
int16_t FindAircraftTypeRecord(const PilotAircraftTypeRecords& records, const QString& name);
// Adds or overwrites the record of the object's current type name; an empty name raises "Invalid index: Aircraft
// type is null" and writes nothing.
void SavePilotAircraftType(const PilotAircraftType& type);
// Removes the record of the object's type name (a safe rewrite); an empty name raises "Invalid index: Aircraft
// type is null", a name without a record "Subscript out of range".
void DeletePilotAircraftType(const PilotAircraftType& type);

// Each of these first gives the logged register types their records.
int16_t GetPilotAircraftTypeCount(const QString& pilotName);
// The trimmed type name of a record; "Invalid index: <index>" outside 1 to the count.
QString GetPilotAircraftTypeName(const QString& pilotName, int16_t index);
bool PilotAircraftTypeExists(const QString& pilotName, const QString& name);
// A new type object with the name as given and the stored remark and past experience; "Subscript out of range"
// for a name without a record.
std::shared_ptr<PilotAircraftType> GetPilotAircraftType(const QString& pilotName, const QString& name);
// Gives every register type that the crew member has logged flight or instrument time on (instructor time alone
// does not count), and that has no record, a record with no remark and no past experience.
void AddLoggedAircraftTypes(const QString& pilotName);

// The crew member's logbook figures dated from start to end (both included), each entry in the single- or
// multi-engine columns of its aircraft; with `aircraftIDs` only entries of those aircraft count. An entry whose
// aircraft is not in the register raises the register's error 14 when every entry counts.
PilotFlightHours GetLogbookFlightHours(const QString& pilotName, double start, double end,
                                       const std::optional<std::vector<int16_t>>& aircraftIDs = std::nullopt);

// The brought-forward totals of the crew member's settings file.
PilotFlightHours GetBroughtForwardHours(const QString& pilotName);
// Replaces the whole brought-forward block (its type text and remark become empty, its instructor 4 and 5 zero) and
// writes the settings file.
// `read`: the reading of the crew member the hours were read from, where a caller kept them (CrewReading).
void SaveBroughtForwardHours(const QString& pilotName, const PilotFlightHours& hours, const CrewReading& read = {});
// The same into a settings object in memory, written by its next WriteOptions.
void PutBroughtForwardHours(SetupOptionsAll& settings, const PilotFlightHours& hours);

}  // namespace kytdb::Data
