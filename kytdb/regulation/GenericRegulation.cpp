#include "kytdb/regulation/GenericRegulation.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/settings/PilotSettings.h"

namespace kytdb {
namespace {

constexpr float kNoLimitHours = 24.0f;

}  // namespace

float GenericRegulation::GetDutyHoursAdjustment(const DutyTimes& /*objTodaysDuties*/,
                                                DutyRestLocationType /*eRestLocation*/) {
    return 0.0f;
}

std::vector<DutyRestLocationType> GenericRegulation::ApplicableRestTypes(const DutyTimes& /*objDutyTimes*/) {
    return {dbDutyRestNoAccomodation, dbDutyRestAtSleepingAccomodation, dbDutyRestAtRestingAccomodation};
}

float GenericRegulation::GetMaxDutyHoursAll(DutyDayMaxHoursCalculator& /*objDutyDayMaxHoursCalculator*/,
                                            InfoAggregator& /*objInfoAggregator*/,
                                            InfoAggregator& /*objExceedReferenceInfo*/) {
    return kNoLimitHours;
}

float GenericRegulation::GetMaxFlightHoursAll(FlightDayMaxHoursCalculator& /*objFlightDayMaxHoursCalculator*/,
                                              InfoAggregator& /*objInfoAggregator*/) {
    return kNoLimitHours;
}

Collection<EarliestSignOnResult> GenericRegulation::GetEarliestSignOns(const EarliestSignOnInput& /*objInput*/) {
    return {};
}

Collection<LatestSignOffResult> GenericRegulation::GetLatestSignOffs(const LatestSignOffInput& /*objInput*/) {
    return {};
}

Collection<PilotDayWarning> GenericRegulation::GetAllWarningsForDay(const QString& /*strPilotName*/,
                                                                    double /*dtWorkDate*/) {
    return {};
}

// PENDING: the crew member's settings class is not in the library yet. Once it is, this body becomes
// SetupTotals(objSettings) with "kytdb/settings/PilotSettings.h" included; SetupTotals is already tested.
void GenericRegulation::SetupForRegulation(PilotSettings& objSettings) { SetupTotals(objSettings); }

}  // namespace kytdb
