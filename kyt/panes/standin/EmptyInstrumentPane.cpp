/*
 * Sets up the Instrument pane at 5220 by 1620 twips with its titled frame.
 */
#include "kyt/panes/standin/EmptyInstrumentPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyInstrumentPane::EmptyInstrumentPane(QWidget* parent) : IInstrumentPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("instrumentPane"), QStringLiteral("Instrument"), 5220, 1620);
}

}  // namespace kyt
