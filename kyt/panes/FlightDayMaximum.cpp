/*
 * Works out the day's maximum flight hours from the inputs held in the struct, with a new
 * calculator for each call.
 */
#include "kyt/panes/FlightDayMaximum.h"

#include "kyt/panes/DayMaximumDisplay.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"

namespace kyt {

float FlightDayMaximum::Hours(const std::shared_ptr<kytdb::InfoAggregator>& reasons) const {
    if (!regulation || !duties) return 0.0f;
    kytdb::FlightDayMaxHoursCalculator calculator;
    calculator.Initialize(regulation, duties, fitForExtension, musteringOperation, crewConfiguration, sectors);
    return calculator.CalculateMaxFlightHours(reasons);
}

QString FlightDayMaximum::Explanation() const {
    // Hours has to run first, because it fills the aggregator; without duty times the sentence
    // gets 0 hours and no added reasons.
    const auto reasons = std::make_shared<kytdb::InfoAggregator>();
    const float hours = Hours(reasons);
    return DayMaximumDisplay::Explanation(QStringLiteral("flight"), hours, *reasons);
}

}  // namespace kyt
