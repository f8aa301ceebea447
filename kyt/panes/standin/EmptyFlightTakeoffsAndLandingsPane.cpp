/*
 * Gives the Flight Takeoffs and Landings pane its object name and a titled frame, 6015 by 1560
 * twips inside 6030 by 1590.
 */
#include "kyt/panes/standin/EmptyFlightTakeoffsAndLandingsPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyFlightTakeoffsAndLandingsPane::EmptyFlightTakeoffsAndLandingsPane(QWidget* parent)
    : IFlightTakeoffsAndLandingsPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("flightTakeoffsAndLandingsPane"),
                      QStringLiteral("Flight Takeoffs and Landings"), 6030, 1590);
}

}  // namespace kyt
