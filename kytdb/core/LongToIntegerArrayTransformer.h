#pragma once

#include <cstdint>

namespace kytdb {

// A 32-bit stored field seen as two signed 16-bit halves: 1 is the high half, 2 the low half.
class LongToIntegerArrayTransformer {
public:
    int32_t LongValue() const { return m_value; }
    void setLongValue(int32_t value) { m_value = value; }

    // Both raise "Invalid Index: " with the index (number 1) for an index other than 1 or 2.
    int16_t IntegerValue(int16_t index) const;
    void setIntegerValue(int16_t index, int16_t value);

private:
    int32_t m_value = 0;
};

}  // namespace kytdb
