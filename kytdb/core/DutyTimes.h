#pragma once

#include <cstdint>
#include <memory>

#include "kytdb/core/KytTime.h"
#include "kytdb/core/KytTimeOnOff.h"

namespace kytdb {

class TimeOnOff;

// The up to two duty periods of one day (duty 2 only for a split duty) in their working form.
class DutyTimes {
public:
    DutyTimes();

    // Duty 1 or 2, the held object itself; any other index raises "Subscript out of range".
    const std::shared_ptr<KytTimeOnOff>& Duty(int16_t index) const;
    // Each duty takes its own day offsets; duty 2 is not moved relative to duty 1.
    void Initialize(const TimeOnOff& duty1, const TimeOnOff& duty2);

    // The last duty is duty 2 when set, else duty 1 when set.
    std::shared_ptr<KytTimeOnOff> LastEntry() const;
    std::shared_ptr<KytTimeOnOff> LastEntryOrNothing() const;
    std::shared_ptr<KytTime> LastSignOff() const;
    std::shared_ptr<KytTime> LastSignOffOrNothing() const;

    void AddDays(int16_t days);
    bool IsSameDayAs(const DutyTimes& other) const;
    bool OverflowsToTomorrow() const;
    std::shared_ptr<DutyTimes> Copy(int16_t addDays) const;
    // Unset duties take no part.
    bool Intersects(const KytTimeOnOff& range) const;
    bool AnySet() const;
    bool AllSet() const;

    // The rest between the duties from their own day offsets (may be negative); 0 without duty 2.
    float SplitDutyRestPeriodHours() const;
    float SplitDutyRestPeriodMinutes() const;
    // The rest between the duties from their clock times alone, ending on day 1 when it crosses midnight.
    std::shared_ptr<KytTimeOnOff> SplitDutyOffDutyTime() const;
    // First sign-on to last sign-off, the split rest included.
    float TotalHours() const;

private:
    std::shared_ptr<KytTimeOnOff> m_duty1;
    std::shared_ptr<KytTimeOnOff> m_duty2;
};

}  // namespace kytdb
