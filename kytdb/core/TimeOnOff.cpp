#include "kytdb/core/TimeOnOff.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

void CheckTime(int16_t hhmm) {
    if (!TimeOnOff::TimeIsValid(hhmm)) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QStringLiteral("Time is invalid %1").arg(hhmm));
    }
}

}  // namespace

void TimeOnOff::setTimeOn(int16_t hhmm) {
    CheckTime(hhmm);
    m_timeOn = hhmm;
}

void TimeOnOff::setTimeOff(int16_t hhmm) {
    CheckTime(hhmm);
    m_timeOff = hhmm;
}

bool TimeOnOff::TimeIsValid(int16_t hhmm) {
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59;
}

}  // namespace kytdb
