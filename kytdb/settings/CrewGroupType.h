#pragma once

#include <cstdint>

namespace kytdb {

// The fixed crew groups a crew member may belong to; Everyone holds every crew member.
enum CrewGroupType : int32_t {
    dbCrewGroupPilots = 0,
    dbCrewGroupCrew = 1,
    dbCrewGroupEngineers = 2,
    dbCrewGroupAll = 3,
};

}  // namespace kytdb
