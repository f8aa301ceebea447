#pragma once

#include <cstdint>
#include <memory>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/settings/PilotHours.h"

namespace kyttest {

// Saves a day of one duty period (times as HHMM) and its flight time, as the main window stores a day.
inline void SaveDutyDay(const std::shared_ptr<kytdb::Pilot>& pilot, double date, int16_t on, int16_t off,
                        float flight) {
    const auto hours = pilot->Days()->Item(date)->Hours();
    auto duty = std::make_shared<kytdb::TimeOnOff>();
    duty->setTimeOn(on);
    duty->setTimeOff(off);
    hours->setDuty(1, duty);
    hours->setFlightTime(flight);
    hours->Save(0);
}

}  // namespace kyttest
