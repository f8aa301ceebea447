#include "kytdb/rulesets/DutyTimesCalculator.h"

#include "kytdb/core/Checked.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/rulesets/IDutyTimesCalculatorPredicate.h"
#include "kytdb/rulesets/RuleDays.h"
#include "kytdb/settings/PilotHours.h"

namespace kytdb {
namespace {

using Days = std::vector<std::shared_ptr<PilotHours>>;

// Whole days from the data reference date to the work date.
int64_t DaysInFuture(double workDate, double dataReferenceDate) {
    return static_cast<int64_t>(OleDate::DateOnly(workDate) - OleDate::DateOnly(dataReferenceDate));
}

// How much a day adds to the count: its two periods once when they count in the same day's window, twice when
// they count in two different ones.
int CountOfDay(const PilotHours& day, const DutyTimes& duties, const IDutyTimesCalculatorPredicate& filter) {
    const int16_t first = filter.Intersects(day, *duties.Duty(1));
    const int16_t second = filter.Intersects(day, *duties.Duty(2));
    if (first >= 0) return (second >= 0 && second != first) ? 2 : 1;
    return second >= 0 ? 1 : 0;
}

// The sign-on that ends a rest: that of duty 1, or 0000 when only duty 2 is set.
KytTime RestEnd(const DutyTimes& duties, int16_t dayOffset) {
    KytTime end;
    if (duties.Duty(1)->IsSet()) end = *duties.Duty(1)->TimeOn();
    end.setDay(dayOffset);
    return end;
}

// The rest period may lie anywhere in the gap: "36 hours including 2 local nights" is met by the two nights that
// follow a sign-off at 2330 as well as by the two that follow one at 1800. So the window is tried on the day the
// gap begins and on every later day the gap reaches.
bool RestCounts(const KytTime& lastSignOff, const KytTime& nextSignOn, const KytTimeOnOff& restPeriod,
                int16_t minimumMinutes) {
    if (nextSignOn.MinutesDifference(lastSignOff) < minimumMinutes) return false;
    const auto gap = lastSignOff.ToOffTime(nextSignOn);
    for (int day = 0; day <= nextSignOn.Day() - lastSignOff.Day(); ++day) {
        if (gap->Contains(*restPeriod.Copy(0, 0, Checked::Int16(day)))) return true;
    }
    return false;
}

}  // namespace

std::vector<std::shared_ptr<PilotHours>> DutyTimesCalculator::GetPeriodDays(const QString& strPilotName,
                                                                            double dtWorkDateAtEndOfDay,
                                                                            int16_t intWorkDateBackDays,
                                                                            double dtDataReferenceDateEndOfDay) const {
    const int64_t future = DaysInFuture(dtWorkDateAtEndOfDay, dtDataReferenceDateEndOfDay);
    if (intWorkDateBackDays < 0 || future < 0 || future > intWorkDateBackDays) {
        ErrorDescriptions::RaiseError(
            KytErrorCode::InvalidArgument,
            QStringLiteral("A window of %1 days back from the work date cannot hold %2 days after the data date.")
                .arg(intWorkDateBackDays)
                .arg(future));
    }
    const double referenceDate = OleDate::DateOnly(dtDataReferenceDateEndOfDay);
    Days days = RuleDays::Range(strPilotName, referenceDate, static_cast<int32_t>(intWorkDateBackDays - future + 1));
    days.reserve(static_cast<size_t>(intWorkDateBackDays) + 1);
    for (int64_t day = 1; day <= future; ++day) {
        days.push_back(RuleDays::BlankDay(strPilotName, referenceDate + static_cast<double>(day)));
    }
    return days;
}

int16_t DutyTimesCalculator::GetDutiesIntersectingCount(
    const QString& strPilotName, double dtWorkDateAtEndOfDay, int16_t intWorkDateBackDays,
    double dtDataReferenceDateEndOfDay, const IDutyTimesCalculatorPredicate& objFilter,
    std::shared_ptr<KytTime>& objFirstDutyEntryInPeriodTimeOff) const {
    objFirstDutyEntryInPeriodTimeOff = nullptr;
    const Days days =
        GetPeriodDays(strPilotName, dtWorkDateAtEndOfDay, intWorkDateBackDays, dtDataReferenceDateEndOfDay);

    int64_t count = 0;
    // The day before the window matters only through the part of its duties after midnight.
    const auto dayBefore = days.front()->DutyTimes();
    if (dayBefore->AnySet() && dayBefore->OverflowsToTomorrow()) {
        objFirstDutyEntryInPeriodTimeOff = dayBefore->LastSignOff()->Copy(0, 0, -1);
        if (objFilter.Intersects(*days.front(), *dayBefore->LastEntry()) ==
            IDutyTimesCalculatorPredicate::kCountsOnNextDay) {
            count = 1;
        }
    }
    for (size_t i = 1; i < days.size(); ++i) {
        const auto duties = days[i]->DutyTimes();
        if (!duties->AnySet()) continue;
        count += CountOfDay(*days[i], *duties, objFilter);
        if (!objFirstDutyEntryInPeriodTimeOff) objFirstDutyEntryInPeriodTimeOff = duties->Duty(1)->TimeOff();
    }
    return Checked::Int16(count);
}

int16_t DutyTimesCalculator::GetDutiesRestIntersectingCount(const QString& strPilotName, double dtWorkDateAtEndOfDay,
                                                            int16_t intWorkDateBackDays,
                                                            double dtDataReferenceDateEndOfDay,
                                                            const KytTimeOnOff& objRestPeriod,
                                                            int16_t intMinimumRestDurationInMinutes,
                                                            std::shared_ptr<KytTime>& objLastSignOffResult) const {
    const Days days =
        GetPeriodDays(strPilotName, dtWorkDateAtEndOfDay, intWorkDateBackDays, dtDataReferenceDateEndOfDay);
    const int workIndex = intWorkDateBackDays + 1;  // 1-based, as the day offsets below count

    // The last sign-off has its day offset relative to the base day, the day on which the rest after it begins.
    KytTime lastSignOff;
    const auto dayBefore = days.front()->DutyTimes();
    if (dayBefore->AnySet() && dayBefore->OverflowsToTomorrow()) {
        lastSignOff = *dayBefore->LastSignOff()->Copy(0, 0, -1);
    }
    int base = 2;

    int64_t count = 0;
    for (int i = 2; i <= workIndex; ++i) {
        const auto duties = days[static_cast<size_t>(i - 1)]->DutyTimes();
        if (!duties->AnySet()) continue;
        if (RestCounts(lastSignOff, RestEnd(*duties, Checked::Int16(i - base)), objRestPeriod,
                       intMinimumRestDurationInMinutes)) {
            ++count;
        }
        lastSignOff = *duties->LastSignOff();
        base = i + lastSignOff.Day();
        lastSignOff.setDay(0);
    }

    const auto workDuties = days.back()->DutyTimes();
    if (workDuties->AnySet()) {
        // The work date's own duty closes the window: the gap up to its sign-on is never positive.
        lastSignOff = *workDuties->LastSignOff();
        base = workIndex;
        if (RestCounts(lastSignOff, RestEnd(*workDuties, 0), objRestPeriod, intMinimumRestDurationInMinutes)) {
            ++count;
        }
    } else {
        KytTime endOfWindow;
        endOfWindow.setDay(Checked::Int16(workIndex + 1 - base));
        if (RestCounts(lastSignOff, endOfWindow, objRestPeriod, intMinimumRestDurationInMinutes)) ++count;
    }
    objLastSignOffResult = lastSignOff.Copy(0, 0, Checked::Int16(base - workIndex));
    return Checked::Int16(count);
}

}  // namespace kytdb
