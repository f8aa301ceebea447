#pragma once

#include "kytdb/settings/PilotSettingsRequiredTotal.h"

namespace kytdb {

// The recency of night take-offs and night landings.
class PilotSettingsNightTLTotal : public PilotSettingsRequiredTotal {
private:
    friend class PilotSettings;
    PilotSettingsNightTLTotal() = default;
};

}  // namespace kytdb
