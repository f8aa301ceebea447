#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kytdb {

class InfoAggregator;
class PilotHours;

// The maximum of a duty or flight total: a plain number, or a rule that depends on the day.
class ITotalItemLimit {
public:
    virtual ~ITotalItemLimit() = default;

    // The most hours the total may hold on the day of objPilotHours, with the reasons added to the aggregator.
    // Either argument may be null; a rule-based limit needs the day.
    virtual int16_t Value(const std::shared_ptr<PilotHours>& objPilotHours,
                          const std::shared_ptr<InfoAggregator>& objInfoAggregator) const = 0;
    // Explains a limit that is not a plain number; empty for a plain number.
    virtual QString Information() const = 0;
};

}  // namespace kytdb
