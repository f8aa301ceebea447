#pragma once

#include <memory>

#include "kytdb/settings/ITotalHours.h"
#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

class InfoAggregator;

// The hours still available under a total's limit; below zero when the limit is exceeded.
class PilotTotalHoursRemaining : public ITotalHours {
public:
    PilotTotalHoursRemaining(PilotTotalsKey, float hours, std::shared_ptr<InfoAggregator> info)
        : m_hours(hours), m_info(std::move(info)) {}

    float Hours() const override { return m_hours; }
    // Why the limit is what it is, as the limit explained it; null where no reasons were asked for.
    const std::shared_ptr<InfoAggregator>& Info() const { return m_info; }

private:
    float m_hours;
    std::shared_ptr<InfoAggregator> m_info;
};

}  // namespace kytdb
