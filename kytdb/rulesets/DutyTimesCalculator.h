#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kytdb {

class IDutyTimesCalculatorPredicate;
class KytTime;
class KytTimeOnOff;
class PilotHours;

// Counts, over a window of days that ends with a work date, the duty periods that a predicate accepts or the rest
// gaps between duties that are long enough and enclose a window of the clock. Days after the data reference date
// are taken as days off, which is how the earliest sign-on searches look into the future.
class DutyTimesCalculator {
public:
    // The duty periods among the intWorkDateBackDays days up to the work date that the filter accepts; two periods
    // of one day that count in the same day's window count once. The output is the sign-off of the first duty
    // met (a duty of the day before the window that runs past midnight is moved onto the window's first day), or
    // null when there is none.
    int16_t GetDutiesIntersectingCount(const QString& strPilotName, double dtWorkDateAtEndOfDay,
                                       int16_t intWorkDateBackDays, double dtDataReferenceDateEndOfDay,
                                       const IDutyTimesCalculatorPredicate& objFilter,
                                       std::shared_ptr<KytTime>& objFirstDutyEntryInPeriodTimeOff) const;

    // The rest gaps among those days that last at least the minimum and enclose objRestPeriod placed on the day on
    // which they begin or on a later day they reach; the gap after the last duty runs to the end of the work date. The
    // output is the last sign-off of the window relative to the work date.
    int16_t GetDutiesRestIntersectingCount(const QString& strPilotName, double dtWorkDateAtEndOfDay,
                                           int16_t intWorkDateBackDays, double dtDataReferenceDateEndOfDay,
                                           const KytTimeOnOff& objRestPeriod, int16_t intMinimumRestDurationInMinutes,
                                           std::shared_ptr<KytTime>& objLastSignOffResult) const;

    // Library-internal. The intWorkDateBackDays + 1 days from the work date less the back days to the work date,
    // oldest first (the first is the day before the counted days). Days after the data reference date are blank
    // whatever is stored for them. A data reference date after the work date, or more days after it than back
    // days, raises library error 14.
    std::vector<std::shared_ptr<PilotHours>> GetPeriodDays(const QString& strPilotName, double dtWorkDateAtEndOfDay,
                                                           int16_t intWorkDateBackDays,
                                                           double dtDataReferenceDateEndOfDay) const;
};

}  // namespace kytdb
