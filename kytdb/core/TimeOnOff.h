#pragma once

#include <cstdint>

namespace kytdb {

// A duty period as entered and stored: sign-on and sign-off as HHMM values; both 0 means not entered.
class TimeOnOff {
public:
    TimeOnOff() = default;

    int16_t TimeOn() const { return m_timeOn; }
    void setTimeOn(int16_t hhmm);
    int16_t TimeOff() const { return m_timeOff; }
    void setTimeOff(int16_t hhmm);

    bool IsSet() const { return m_timeOn != 0 || m_timeOff != 0; }

    // Hours 0 to 23 and minutes 0 to 59 of an HHMM value.
    static bool TimeIsValid(int16_t hhmm);

private:
    int16_t m_timeOn = 0;
    int16_t m_timeOff = 0;
};

}  // namespace kytdb
