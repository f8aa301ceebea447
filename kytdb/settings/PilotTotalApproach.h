#pragma once

#include <cstdint>

#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// For how many more days an instrument approach kind or the instrument flight check stays current.
class PilotTotalApproach {
public:
    PilotTotalApproach(PilotTotalsKey, int16_t daysRemaining) : m_daysRemaining(daysRemaining) {}
    int16_t DaysRemaining() const { return m_daysRemaining; }

private:
    int16_t m_daysRemaining;
};

}  // namespace kytdb
