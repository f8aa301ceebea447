/*
 * Makes the Planned Sectors pane a narrow titled frame, 2325 by 1395 twips.
 */
#include "kyt/panes/standin/EmptySectorsPane.h"

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

EmptySectorsPane::EmptySectorsPane(QWidget* parent) : ISectorsPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("sectorsPane"), QStringLiteral("Planned Sectors"), 2340, 1425);
}

}  // namespace kyt
