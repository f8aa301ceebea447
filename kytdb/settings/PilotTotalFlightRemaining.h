#pragma once

#include "kytdb/settings/ITotalHours.h"
#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// Flight hours still available under a limit. Part of the library's interface only: the remaining flight hours
// of a day's totals come as PilotTotalHoursRemaining.
class PilotTotalFlightRemaining : public ITotalHours {
public:
    PilotTotalFlightRemaining(PilotTotalsKey, float hours) : m_hours(hours) {}
    float Hours() const override { return m_hours; }

private:
    float m_hours;
};

}  // namespace kytdb
