#pragma once

#include "kytdb/settings/PilotSettingsTotalDays.h"

namespace kytdb {

// How many days back the sectors flown are counted.
class PilotSettingsSectorTotal : public PilotSettingsTotalDays<0> {
private:
    friend class PilotSettings;
    PilotSettingsSectorTotal() = default;
};

}  // namespace kytdb
