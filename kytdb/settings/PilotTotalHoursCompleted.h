#pragma once

#include "kytdb/settings/ITotalHours.h"
#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// The hours summed over a total's window.
class PilotTotalHoursCompleted : public ITotalHours {
public:
    PilotTotalHoursCompleted(PilotTotalsKey, float hours) : m_hours(hours) {}
    float Hours() const override { return m_hours; }

private:
    float m_hours;
};

}  // namespace kytdb
