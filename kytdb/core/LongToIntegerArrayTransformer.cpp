#include "kytdb/core/LongToIntegerArrayTransformer.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

int Shift(int16_t index) {
    if (index != 1 && index != 2) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid Index: ") + QString::number(index));
    }
    return index == 1 ? 16 : 0;
}

}  // namespace

int16_t LongToIntegerArrayTransformer::IntegerValue(int16_t index) const {
    const uint32_t pattern = static_cast<uint32_t>(m_value);
    return static_cast<int16_t>(static_cast<uint16_t>(pattern >> Shift(index)));
}

void LongToIntegerArrayTransformer::setIntegerValue(int16_t index, int16_t value) {
    const int shift = Shift(index);
    const uint32_t cleared = static_cast<uint32_t>(m_value) & ~(uint32_t{0xFFFF} << shift);
    m_value = static_cast<int32_t>(cleared | (uint32_t{static_cast<uint16_t>(value)} << shift));
}

}  // namespace kytdb
