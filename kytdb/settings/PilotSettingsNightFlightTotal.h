#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days back the night flight time is summed.
class PilotSettingsNightFlightTotal : public PilotSettingsTotalDays<0> {
private:
    friend class PilotSettings;
    PilotSettingsNightFlightTotal() = default;
};

}  // namespace kytdb
