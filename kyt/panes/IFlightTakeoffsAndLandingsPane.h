#pragma once

#include "kyt/panes/IHoursPane.h"

namespace kyt {

// The day take-offs and landings pane.
class IFlightTakeoffsAndLandingsPane : public IHoursPane {
    Q_OBJECT
public:
    using IHoursPane::IHoursPane;

    virtual bool HasTakeOffsOrLandings() const = 0;
    // The day check of the pane's own counts; shows its own message and takes the focus when one fails.
    virtual bool EntriesAreValid() = 0;
};

}  // namespace kyt
