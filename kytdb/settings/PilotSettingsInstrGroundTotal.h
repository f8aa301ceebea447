#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days back the instrument ground time is summed.
class PilotSettingsInstrGroundTotal : public PilotSettingsTotalDays<1> {
private:
    friend class PilotSettings;
    PilotSettingsInstrGroundTotal() = default;
};

}  // namespace kytdb
