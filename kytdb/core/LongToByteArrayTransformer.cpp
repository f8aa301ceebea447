#include "kytdb/core/LongToByteArrayTransformer.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

int Shift(int16_t index) {
    if (index < 1 || index > 4) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid index: ") + QString::number(index));
    }
    return 8 * (index - 1);
}

}  // namespace

uint8_t LongToByteArrayTransformer::ByteValue(int16_t index) const {
    return static_cast<uint8_t>(static_cast<uint32_t>(m_value) >> Shift(index));
}

void LongToByteArrayTransformer::setByteValue(int16_t index, uint8_t value) {
    const int shift = Shift(index);
    const uint32_t cleared = static_cast<uint32_t>(m_value) & ~(uint32_t{0xFF} << shift);
    m_value = static_cast<int32_t>(cleared | (uint32_t{value} << shift));
}

}  // namespace kytdb
