/*
 * Lays out the Flight Times pane as one titled frame, 8895 by 1410 twips.
 */
#include "kyt/panes/standin/EmptyFlightTimesPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyFlightTimesPane::EmptyFlightTimesPane(QWidget* parent) : IFlightTimesPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("flightTimesPane"), QStringLiteral("Flight Times"), 8910, 1440);
}

}  // namespace kyt
