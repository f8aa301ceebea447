#pragma once

#include <cstdint>

namespace kytdb {

// Number of engines of an aircraft type.
enum EngineConfigurationEnum : int32_t {
    kytSingleEngine = 0,
    kytMultiEngine = 1,
};

}  // namespace kytdb
