#pragma once

#include <cstdint>
#include <limits>

#include "kytdb/core/ErrorDescriptions.h"

// Range-checked narrowing: a value that leaves its field's range raises "Overflow" instead of wrapping.
namespace kytdb::Checked {

inline int16_t Int16(int64_t value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
        ErrorDescriptions::RaiseOverflow();
    }
    return static_cast<int16_t>(value);
}

inline int32_t Int32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        ErrorDescriptions::RaiseOverflow();
    }
    return static_cast<int32_t>(value);
}

inline uint8_t Byte(int64_t value) {
    if (value < 0 || value > 255) ErrorDescriptions::RaiseOverflow();
    return static_cast<uint8_t>(value);
}

}  // namespace kytdb::Checked
