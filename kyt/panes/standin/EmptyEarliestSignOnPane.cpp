/*
 * Sizes the Earliest Sign On pane at 11340 by 1245 twips and puts a titled frame inside.
 */
#include "kyt/panes/standin/EmptyEarliestSignOnPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptyEarliestSignOnPane::EmptyEarliestSignOnPane(QWidget* parent) : IEarliestSignOnPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("earliestSignOnPane"), QStringLiteral("Earliest Sign On"), 11340, 1245);
}

}  // namespace kyt
