#pragma once

#include <cstdint>

#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// A count over a total's window: take-offs, landings or sectors.
class PilotTotalCompleted {
public:
    PilotTotalCompleted(PilotTotalsKey, int16_t completed) : m_completed(completed) {}
    int16_t Completed() const { return m_completed; }

private:
    int16_t m_completed;
};

}  // namespace kytdb
