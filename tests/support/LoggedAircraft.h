#pragma once

#include <QString>
#include <cstdint>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"

// Aircraft in the open folder's register and one logbook entry on them, for the tests of what merges a register
// and a crew member's logbook from another folder (restore, package import).
namespace kyttest {

// The day of the one logbook entry these helpers write and read.
inline constexpr double kLoggedFlightDay = 45000.0;

// A C172 of that registration added to the register; its ID.
inline int16_t AddAircraft(const QString& registration) {
    auto aircraft = kytdb::KytDatabase().Aircraft()->Add(registration);
    aircraft->setTheType(QStringLiteral("C172"));
    aircraft->Save();
    return aircraft->ID();
}

// A logbook entry of the crew member on the aircraft of that ID.
inline void Log(const QString& pilot, int16_t aircraftID) {
    auto entry = kytdb::KytDatabase().Pilots()->Item(pilot)->Logbook()->Item(kLoggedFlightDay)->Add();
    entry->setAircraftID(aircraftID);
    entry->Save();
}

// The registration the crew member's first entry of that day names through the register; empty when none holds
// its aircraft's ID.
inline QString LoggedRegistration(const QString& pilot) {
    const auto day = kytdb::KytDatabase().Pilots()->Item(pilot)->Logbook()->Item(kLoggedFlightDay);
    const int16_t id = day->Item(int16_t{1})->AircraftID();
    const auto aircraftSet = kytdb::KytDatabase().Aircraft();
    for (const auto& aircraft : *aircraftSet) {
        if (aircraft->ID() == id) return aircraft->Registration();
    }
    return QString();
}

}  // namespace kyttest
