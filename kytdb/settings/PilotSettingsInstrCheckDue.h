#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days an instrument flight check stays valid.
class PilotSettingsInstrCheckDue : public PilotSettingsTotalDays<1> {
private:
    friend class PilotSettings;
    PilotSettingsInstrCheckDue() = default;
};

}  // namespace kytdb
