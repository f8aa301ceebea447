#pragma once

#include "kytdb/settings/PilotSettingsRequiredTotal.h"

namespace kytdb {

// The recency of take-offs and landings.
class PilotSettingsFlightTLTotal : public PilotSettingsRequiredTotal {
private:
    friend class PilotSettings;
    PilotSettingsFlightTLTotal() = default;
};

}  // namespace kytdb
