#pragma once

#include <cstdint>

namespace kytdb {

// Where a crew member rested between the two duties of a split duty.
enum DutyRestLocationType : int32_t {
    dbDutyRestNoAccomodation = 0,
    dbDutyRestAtRestingAccomodation = 1,
    dbDutyRestAtSleepingAccomodation = 2,
};

}  // namespace kytdb
