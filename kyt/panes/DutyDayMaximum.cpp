/*
 * Feeds the duty inputs and the previous day's hours to the rule set's calculator, and hands the
 * result to DayMaximumDisplay for its wording.
 */
#include "kyt/panes/DutyDayMaximum.h"

#include "kyt/panes/DayMaximumDisplay.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/settings/PilotHours.h"

namespace kyt {

float DutyDayMaximum::Hours(const std::shared_ptr<kytdb::InfoAggregator>& reasons) const {
    if (!regulation || !pilot || !duties || date == 0.0) return 0.0f;
    // Dates count in days, so date - 1.0 is the day before.
    const auto yesterday = pilot->Days()->Item(date - 1.0)->Hours();
    kytdb::DutyDayMaxHoursCalculator calculator;
    calculator.Initialize2(regulation, date, duties, restLocation, fitForExtension, urgentOperation, crewConfiguration,
                           sectors, *yesterday);
    return calculator.CalculateMaxDutyHours(reasons, nullptr);
}

QString DutyDayMaximum::Caption(float hours) {
    return DayMaximumDisplay::Caption(hours);
}

QString DutyDayMaximum::Explanation() const {
    const auto reasons = std::make_shared<kytdb::InfoAggregator>();
    // Hours has to run before the text is built, because it fills the aggregator that the
    // explanation is joined from.
    const float hours = Hours(reasons);
    return DayMaximumDisplay::Explanation(QStringLiteral("duty"), hours, *reasons);
}

}  // namespace kyt
