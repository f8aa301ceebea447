#pragma once

#include <cstdint>
#include <memory>

#include "kytdb/core/KytTime.h"

namespace kytdb {

class TimeOnOff;

// The working form of a span between a sign-on and a sign-off: two shared times with day offsets, so that a
// sign-off after midnight lies on the next day.
class KytTimeOnOff {
public:
    KytTimeOnOff();

    // Takes an entered pair; a sign-off earlier on the clock than the sign-on moves to the next day.
    void Initialize(const TimeOnOff& timeOnOff);

    // The held objects themselves: changing them changes the range.
    const std::shared_ptr<KytTime>& TimeOn() const { return m_timeOn; }
    void setTimeOn(std::shared_ptr<KytTime> time);
    const std::shared_ptr<KytTime>& TimeOff() const { return m_timeOff; }
    void setTimeOff(std::shared_ptr<KytTime> time);

    void AddDays(int16_t days);
    bool IsSet() const;
    std::shared_ptr<KytTimeOnOff> Copy(int16_t addHours = 0, int16_t addMinutes = 0, int16_t addDays = 0) const;

    int16_t DurationInMinutes() const;
    float DurationInHours() const;
    bool OverflowsToTomorrow() const;

    bool Contains(const KytTimeOnOff& innerRange) const;
    // Ranges that only touch intersect; an unset range intersects nothing.
    bool Intersects(const KytTimeOnOff& subsequent) const;
    bool IntersectsForMinimumDuration(const KytTimeOnOff& other, int16_t minimumDuration) const;

private:
    std::shared_ptr<KytTime> m_timeOn;
    std::shared_ptr<KytTime> m_timeOff;
};

}  // namespace kytdb
