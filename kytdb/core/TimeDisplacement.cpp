#include "kytdb/core/TimeDisplacement.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Rounding.h"

namespace kytdb {
namespace {

constexpr uint8_t kWestFlag = 0x80;

}  // namespace

void TimeDisplacement::setHoursOffset(float hours) {
    if (!IsValid(hours)) ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QStringLiteral("Time offset"));
    m_hoursOffset = hours;
}

void TimeDisplacement::Initialize(uint8_t databaseValue) {
    if (databaseValue >= kWestFlag) {
        m_direction = dbDirectionWest;
        m_hoursOffset = static_cast<float>((databaseValue - kWestFlag) / 10.0);
    } else {
        m_direction = dbDirectionEast;
        m_hoursOffset = static_cast<float>(databaseValue / 10.0);
    }
}

uint8_t TimeDisplacement::Serialize() const {
    switch (m_direction) {
        case dbDirectionEast:
            return Tenths();
        case dbDirectionWest:
            return Checked::Byte(int64_t{Tenths()} + kWestFlag);
    }
    return 0;
}

// Worked out in single precision, as the hours are held, so 2.25 hours gives 22 (half to even).
uint8_t TimeDisplacement::Tenths() const {
    return Rounding::ToByte(static_cast<double>(m_hoursOffset * 10.0f));
}

}  // namespace kytdb
