#pragma once

#include <cstdint>

namespace kytdb {
class EnumMatrix;
class TimeDisplacement;
}  // namespace kytdb

// The fixed lists of the duty times pane, each a list of values and descriptions in the order shown.
namespace kyt::DutyLists {

// 0 "Single", 1 "Multi".
const kytdb::EnumMatrix& CrewConfigurations();
// 0 with an empty description (no rest at accommodation), 1 "Resting Accomodation", 2 "Sleeping Accomodation".
const kytdb::EnumMatrix& RestLocations();
// 3 "East (Away from Home Base)", 2 "West (Away from Home Base)", 1 "East (At Home Base)", 0 "West (At Home Base)".
const kytdb::EnumMatrix& OffDutyDirections();

// The off-duty direction code of a displacement's direction and home-base flag.
int16_t OffDutyCode(const kytdb::TimeDisplacement& displacement);
// Sets the displacement's direction and home-base flag from a code; the hours stay.
void ApplyOffDutyCode(int16_t code, kytdb::TimeDisplacement& displacement);

}  // namespace kyt::DutyLists
