#include "kytdb/core/LongToBitTransformer.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

uint32_t Mask(int16_t index) {
    if (index < 1 || index > 31) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid index: ") + QString::number(index));
    }
    return uint32_t{1} << (index - 1);
}

}  // namespace

bool LongToBitTransformer::Bit(int16_t index) const {
    return (static_cast<uint32_t>(m_value) & Mask(index)) != 0;
}

void LongToBitTransformer::setBit(int16_t index, bool value) {
    const uint32_t mask = Mask(index);
    const uint32_t pattern = static_cast<uint32_t>(m_value);
    m_value = static_cast<int32_t>(value ? (pattern | mask) : (pattern & ~mask));
}

}  // namespace kytdb
