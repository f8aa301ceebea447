#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days back the instrument flight time is summed.
class PilotSettingsInstrFlightTotal : public PilotSettingsTotalDays<1> {
private:
    friend class PilotSettings;
    PilotSettingsInstrFlightTotal() = default;
};

}  // namespace kytdb
