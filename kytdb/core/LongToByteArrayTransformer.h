#pragma once

#include <cstdint>

namespace kytdb {

// A 32-bit stored field seen as four bytes, 1 the least significant; byte 4 holds the sign bit.
class LongToByteArrayTransformer {
public:
    int32_t LongValue() const { return m_value; }
    void setLongValue(int32_t value) { m_value = value; }

    // Both raise "Invalid index: " with the index (number 1) outside 1 to 4.
    uint8_t ByteValue(int16_t index) const;
    void setByteValue(int16_t index, uint8_t value);

private:
    int32_t m_value = 0;
};

}  // namespace kytdb
