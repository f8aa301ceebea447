/*
 * Holds the pane's fixed choices as lists of codes and descriptions, and turns a displacement's
 * direction and home-base flag into one code and back. Each list is built on its first use and
 * then shared by all callers.
 */
#include "kyt/panes/DutyLists.h"

#include "kytdb/core/CrewConfigurationType.h"
#include "kytdb/core/DutyRestLocationType.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/TimeDisplacement.h"

namespace kyt::DutyLists {
namespace {

// Codes 1 and 3 are east, 0 and 1 at the home base.
constexpr int16_t kWestAtHome = 0;
constexpr int16_t kEastAtHome = 1;
constexpr int16_t kWestAway = 2;
constexpr int16_t kEastAway = 3;

kytdb::EnumMatrix MakeCrewConfigurations() {
    kytdb::EnumMatrix list;
    list.Add(kytdb::dbCrewConfigurationSinglePilot, QStringLiteral("Single"));
    list.Add(kytdb::dbCrewConfigurationMultiPilot, QStringLiteral("Multi"));
    return list;
}

// DutyTimesPane finds the code again from the shown description, so the descriptions must differ
// from one another.
kytdb::EnumMatrix MakeRestLocations() {
    kytdb::EnumMatrix list;
    list.Add(kytdb::dbDutyRestNoAccomodation, QString());
    list.Add(kytdb::dbDutyRestAtRestingAccomodation, QStringLiteral("Resting Accomodation"));
    list.Add(kytdb::dbDutyRestAtSleepingAccomodation, QStringLiteral("Sleeping Accomodation"));
    return list;
}

// The order counts for more than the display: DutyTimesPane::Store uses the combo box position to
// pick the code from this list.
kytdb::EnumMatrix MakeOffDutyDirections() {
    kytdb::EnumMatrix list;
    list.Add(kEastAway, QStringLiteral("East (Away from Home Base)"));
    list.Add(kWestAway, QStringLiteral("West (Away from Home Base)"));
    list.Add(kEastAtHome, QStringLiteral("East (At Home Base)"));
    list.Add(kWestAtHome, QStringLiteral("West (At Home Base)"));
    return list;
}

}  // namespace

const kytdb::EnumMatrix& CrewConfigurations() {
    static const kytdb::EnumMatrix list = MakeCrewConfigurations();
    return list;
}

const kytdb::EnumMatrix& RestLocations() {
    static const kytdb::EnumMatrix list = MakeRestLocations();
    return list;
}

const kytdb::EnumMatrix& OffDutyDirections() {
    static const kytdb::EnumMatrix list = MakeOffDutyDirections();
    return list;
}

// East away from home gives 3 and west at home gives 0; a direction other than east counts as
// west.
int16_t OffDutyCode(const kytdb::TimeDisplacement& displacement) {
    const bool east = displacement.Direction() == kytdb::dbDirectionEast;
    if (displacement.AtHomeBase()) return east ? kEastAtHome : kWestAtHome;
    return east ? kEastAway : kWestAway;
}

// The reverse of OffDutyCode: 1 gives east at home. A code outside 0 to 3 fails both tests and so
// sets west, away from home.
void ApplyOffDutyCode(int16_t code, kytdb::TimeDisplacement& displacement) {
    const bool east = code == kEastAtHome || code == kEastAway;
    displacement.setDirection(east ? kytdb::dbDirectionEast : kytdb::dbDirectionWest);
    displacement.setAtHomeBase(code == kWestAtHome || code == kEastAtHome);
}

}  // namespace kyt::DutyLists
