#pragma once

#include <QString>
#include <array>

#include "kytdb/core/PilotFlightHours.h"

namespace kytdb {
class PilotAircraftType;
}

// A crew member's experience figures, worked out on demand from the logbook, the past experience of each aircraft
// type and the brought-forward totals. Which past experience counts follows the crew member's past-experience
// totalling (0: the brought-forward block, 1: each type's own); logbook hours count from the day after the
// past-experience reference date. Each query walks the loaded logbook once, whatever the number of types.
namespace kytdb::Data {

// The second date that asks for the experience as at the first date.
inline constexpr double kAsAtDate = -1.0;

// Experience on one type: as at `first` when `second` is kAsAtDate (past experience when totalled per type, plus
// logbook hours after the reference date), otherwise the logbook hours from `first` to `second`, both included.
PilotFlightHours GetAircraftTypeExperience(const QString& pilotName, const QString& type, double first, double second);
// Every type of the crew member: as at `endDate` when `startDate` is 0 (past experience included), otherwise the
// logbook hours of the period.
PilotFlightHours GetPilotGrandTotals(const QString& pilotName, double endDate, double startDate);
// The grand totals' flight hours with co-pilot time at one half.
double GetTotalAeronauticalExperience(const QString& pilotName, double endDate, double startDate);
double GetGrandTotalFlyingHours(const QString& pilotName, double endDate, double startDate);

// The latest date the crew member logged the type, whatever the hours; 0 when never.
double GetAircraftTypeLastFlown(const QString& pilotName, const QString& type);
// Logged or past flight hours on the type; "Subscript out of range" when the crew member has no record of it.
bool GetAircraftTypeHasFlown(const QString& pilotName, const QString& type);
// The logbook flight hours on the type over the crew member's two aircraft-type total periods ending on the date:
// element 0 for period 1, element 1 for period 2, each D + 2 days long for look-back days D.
std::array<float, 2> GetTotalledFlightHours(const PilotAircraftType& type, double date);

}  // namespace kytdb::Data
