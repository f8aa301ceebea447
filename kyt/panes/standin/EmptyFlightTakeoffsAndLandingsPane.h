#pragma once

#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/standin/EmptyHoursPane.h"

namespace kyt {

// Stands in for the Flight Takeoffs and Landings pane until it is built: an empty frame that shows and stores nothing.
class EmptyFlightTakeoffsAndLandingsPane : public EmptyHoursPane<IFlightTakeoffsAndLandingsPane> {
public:
    explicit EmptyFlightTakeoffsAndLandingsPane(QWidget* parent = nullptr)
        : EmptyHoursPane(parent, QStringLiteral("flightTakeoffsAndLandingsPane"),
                         QStringLiteral("Flight Takeoffs and Landings"), 6030, 1590) {}

    bool HasTakeOffsOrLandings() const override { return false; }
};

}  // namespace kyt
