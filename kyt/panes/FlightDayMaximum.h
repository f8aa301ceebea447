#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/core/CrewConfigurationType.h"

namespace kytdb {
class DutyTimes;
class ICAORegulation;
class InfoAggregator;
}  // namespace kytdb

namespace kyt {

// The day's maximum flight hours for what the duty times and sectors panes hold, and its explanation.
struct FlightDayMaximum {
    std::shared_ptr<kytdb::ICAORegulation> regulation;
    // Null when the duty boxes do not form duty times.
    std::shared_ptr<kytdb::DutyTimes> duties;
    bool fitForExtension = false;
    bool musteringOperation = false;
    kytdb::CrewConfigurationType crewConfiguration = kytdb::dbCrewConfigurationSinglePilot;
    int16_t sectors = 0;

    // The rule set's maximum in hours, its reasons added to the aggregator when one is given; 0 without duty times
    // or before a day was shown.
    float Hours(const std::shared_ptr<kytdb::InfoAggregator>& reasons = nullptr) const;
    // The sentence with the maximum, then the rule set's reasons.
    QString Explanation() const;
};

}  // namespace kyt
