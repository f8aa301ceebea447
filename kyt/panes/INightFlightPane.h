#pragma once

#include "kyt/panes/IHoursPane.h"

namespace kyt {

// The night flight pane: night flight time, night take-offs and landings.
class INightFlightPane : public IHoursPane {
    Q_OBJECT
public:
    using IHoursPane::IHoursPane;

    // Shows its own message and takes the focus when an entry fails.
    virtual bool EntriesAreValid() = 0;
    virtual bool HasTakeOffsOrLandings() const = 0;
    // Hours.
    virtual float NightFlight() const = 0;
    virtual void setNightFlight(float hours) = 0;
};

}  // namespace kyt
