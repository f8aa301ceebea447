#pragma once

#include <cmath>
#include <cstdint>

#include "kytdb/core/Checked.h"

// Rounding to whole numbers the way the stored files expect: halves go to the even neighbour.
namespace kytdb::Rounding {

// std::nearbyint in the default rounding mode rounds half to even.
inline double HalfEven(double value) {
    return std::nearbyint(value);
}

// Whole number, half to even, raising "Overflow" outside the 16-bit range.
inline int16_t ToInt16(double value) {
    const double rounded = HalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) ErrorDescriptions::RaiseOverflow();
    return static_cast<int16_t>(rounded);
}

inline int32_t ToInt32(double value) {
    const double rounded = HalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) ErrorDescriptions::RaiseOverflow();
    return static_cast<int32_t>(rounded);
}

inline uint8_t ToByte(double value) {
    const double rounded = HalfEven(value);
    if (!(rounded >= 0.0 && rounded <= 255.0)) ErrorDescriptions::RaiseOverflow();
    return static_cast<uint8_t>(rounded);
}

// Hours held as whole tenths, computed in single precision like the hours themselves.
inline int16_t HoursToTenths(float hours) {
    return ToInt16(static_cast<double>(hours * 10.0f));
}
inline float TenthsToHours(int32_t tenths) {
    return static_cast<float>(tenths) / 10.0f;
}

}  // namespace kytdb::Rounding
