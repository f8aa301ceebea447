/*
 * Makes the Remarks pane a low strip, its frame 11340 by 420 twips.
 */
#include "kyt/panes/standin/EmptyRemarksPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyRemarksPane::EmptyRemarksPane(QWidget* parent) : IRemarksPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("remarksPane"), QStringLiteral("Remarks"), 11355, 450);
}

}  // namespace kyt
