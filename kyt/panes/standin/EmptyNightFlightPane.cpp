/*
 * Draws the Night Flight pane as a bare titled frame, 11325 by 1290 twips.
 */
#include "kyt/panes/standin/EmptyNightFlightPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyNightFlightPane::EmptyNightFlightPane(QWidget* parent) : INightFlightPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("nightFlightPane"), QStringLiteral("Night Flight"), 11340, 1320);
}

}  // namespace kyt
