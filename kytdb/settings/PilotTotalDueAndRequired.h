#pragma once

#include <cstdint>

#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// When counted items (take-offs, landings, approaches) next fall due and how many will then be missing.
class PilotTotalDueAndRequired {
public:
    PilotTotalDueAndRequired(PilotTotalsKey, int16_t dueDays, int16_t required)
        : m_dueDays(dueDays), m_required(required) {}

    // Days until the item that completes the required count leaves the window; 0 when the window holds too few.
    int16_t DueDays() const { return m_dueDays; }
    int16_t Required() const { return m_required; }

private:
    int16_t m_dueDays;
    int16_t m_required;
};

}  // namespace kytdb
