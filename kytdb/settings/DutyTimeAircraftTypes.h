#pragma once

#include <QString>
#include <cstdint>

namespace kytdb {
class PilotAircraftTypeKYT;
class SetupOptionsAll;
}  // namespace kytdb

// The storage side of the duty-time aircraft types: a crew member's four slots in its settings record and the
// running totals of the hours that the day records give each slot.
namespace kytdb::Data {

// Replaces the slot (0 to 3) in the crew member's settings by the object's values and writes the settings file.
// An unset reference date is stored as today.
void SavePilotAircraftTypeKYT(const QString& pilotName, int16_t slot, PilotAircraftTypeKYT& type);

// The slot's stored brought-forward hours plus its day-record hours after the stored reference date up to the
// date; 0 for a date before the reference date. Slot 0 ("Other") adds up the days' "Other" shares.
float GetAircraftTypeTotalFlightHours(const QString& pilotName, double date, int16_t slot);

// The slot's day-record hours after the stored reference date up to the date (0 for an empty range).
float GetAircraftTypeHoursSinceReference(const QString& pilotName, double date, int16_t slot);

// The first named slot (1 to 3) whose stored name equals the name without its surrounding blanks, letter case
// ignored; -1 when none does.
int16_t FindAircraftTypeSlot(const SetupOptionsAll& settings, const QString& name);

}  // namespace kytdb::Data
