#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days back instrument flight and instrument ground time are summed together.
class PilotSettingsInstrTimeTotal : public PilotSettingsTotalDays<1> {
private:
    friend class PilotSettings;
    PilotSettingsInstrTimeTotal() = default;
};

}  // namespace kytdb
