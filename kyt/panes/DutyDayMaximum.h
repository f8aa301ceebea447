#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/core/CrewConfigurationType.h"
#include "kytdb/core/DutyRestLocationType.h"

namespace kytdb {
class DutyTimes;
class ICAORegulation;
class InfoAggregator;
class Pilot;
}  // namespace kytdb

namespace kyt {

// The day's maximum duty for what the duty times pane holds, and how it is shown and explained.
struct DutyDayMaximum {
    std::shared_ptr<kytdb::ICAORegulation> regulation;
    std::shared_ptr<kytdb::Pilot> pilot;
    double date = 0.0;
    // Null when the boxes do not form duty times.
    std::shared_ptr<kytdb::DutyTimes> duties;
    kytdb::DutyRestLocationType restLocation = kytdb::dbDutyRestNoAccomodation;
    bool fitForExtension = false;
    bool urgentOperation = false;
    kytdb::CrewConfigurationType crewConfiguration = kytdb::dbCrewConfigurationSinglePilot;
    int16_t sectors = 0;

    // The rule set's maximum in hours, its reasons added to the aggregator when one is given. 0 without duty
    // times, before a day was shown, and for the unset date 0, for which the rule sets can say nothing.
    float Hours(const std::shared_ptr<kytdb::InfoAggregator>& reasons = nullptr) const;
    // "Max " with the hours and "hrs", or an empty text when the maximum is not to be shown (0 or less, 24 or more).
    static QString Caption(float hours);
    // The sentence with the maximum, then the rule set's reasons, a blank line between each.
    QString Explanation() const;
};

}  // namespace kyt
