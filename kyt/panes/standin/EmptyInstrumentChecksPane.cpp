/*
 * Fills the Instrument Checks pane with a titled frame of 11325 by 1095 twips, nothing else.
 */
#include "kyt/panes/standin/EmptyInstrumentChecksPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyInstrumentChecksPane::EmptyInstrumentChecksPane(QWidget* parent) : IInstrumentChecksPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("instrumentChecksPane"), QStringLiteral("Instrument Checks"), 11340, 1125);
}

}  // namespace kyt
