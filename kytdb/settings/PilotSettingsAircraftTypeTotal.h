#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days back the hours on each aircraft type are summed (aircraft-type columns and recency).
class PilotSettingsAircraftTypeTotal : public PilotSettingsTotalDays<0> {
private:
    friend class PilotSettings;
    PilotSettingsAircraftTypeTotal() = default;
};

}  // namespace kytdb
