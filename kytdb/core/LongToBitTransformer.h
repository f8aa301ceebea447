#pragma once

#include <cstdint>

namespace kytdb {

// A 32-bit stored field seen as single flags, numbered 1 (value 1) to 31 (value 2^30); the sign bit is not one.
class LongToBitTransformer {
public:
    int32_t LongValue() const { return m_value; }
    void setLongValue(int32_t value) { m_value = value; }

    // Both raise "Invalid index: " with the index (number 1) outside 1 to 31, leaving the value as it was.
    bool Bit(int16_t index) const;
    void setBit(int16_t index, bool value);

private:
    int32_t m_value = 0;
};

}  // namespace kytdb
