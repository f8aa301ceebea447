#pragma once

#include <cstdint>

namespace kytdb {

// What the crew member can declare about the next duty; each choice is kept in a flag of the day record.
enum EarliestSignOnOptions : int32_t {
    kytSubsequentDutyOver2LocalNights = 1,  // SubsequentRestOver2LocalNights
    kytSubsequentDutyOverALocalNight = 2,   // SubsequentRestOverALocalNight
    kytTomorrowWillBeLateNight = 3,         // TomorrowWillBeLateNightOperation
    kytSubsequentRestOver1Day = 4,          // SubsequentRest1Day
};

}  // namespace kytdb
