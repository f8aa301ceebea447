#pragma once

#include <cstdint>

namespace kytdb {

// Kind of engine of an aircraft type.
enum EngineTypeEnum : int32_t {
    kytPistonEngine = 0,
    kytTurbineEngine = 1,
};

}  // namespace kytdb
