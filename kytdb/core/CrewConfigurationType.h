#pragma once

#include <cstdint>

namespace kytdb {

// How many pilots crewed the day's flights; some rule sets allow longer duties to a multi-pilot crew.
enum CrewConfigurationType : int32_t {
    dbCrewConfigurationSinglePilot = 0,
    dbCrewConfigurationMultiPilot = 1,
};

}  // namespace kytdb
