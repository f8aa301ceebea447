#pragma once

#include <cstdint>

namespace kytdb {

// How urgently a currency check needs attention on a work date.
enum PilotCurrencyCheckAlertLevelEnum : int32_t {
    dbPilotCurrencyCheckAlertNone = 0,
    dbPilotCurrencyCheckAlertLow = 1,
    dbPilotCurrencyCheckAlertHigh = 2,
};

}  // namespace kytdb
