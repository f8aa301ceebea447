#pragma once

#include <cstdint>

#include "kytdb/settings/ITotalHours.h"
#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// The flight hours of a flight total over the window that a run of days of rest may have shortened.
class PilotTotalFlightCompleted : public ITotalHours {
public:
    PilotTotalFlightCompleted(PilotTotalsKey, float hours, int16_t dynamicDays, int16_t resetInDays)
        : m_hours(hours), m_dynamicDays(dynamicDays), m_resetInDays(resetInDays) {}

    float Hours() const override { return m_hours; }
    // The days the window covers, the working date included.
    int16_t DynamicDays() const { return m_dynamicDays; }
    // 0: the total starts afresh on the day after the working date unless duty hours are recorded; n: n days
    // after that; -1: it has already started afresh.
    int16_t ResetInDays() const { return m_resetInDays; }

private:
    float m_hours;
    int16_t m_dynamicDays;
    int16_t m_resetInDays;
};

}  // namespace kytdb
