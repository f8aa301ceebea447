/*
 * Builds the Duty Times frame, 11325 by 3000 twips inside the pane, and answers every request for
 * duties with a new, default-built object.
 */
#include "kyt/panes/standin/EmptyDutyTimesPane.h"

#include "kyt/panes/standin/EmptyFrame.h"
#include "kytdb/core/DutyTimes.h"

namespace kyt {

EmptyDutyTimesPane::EmptyDutyTimesPane(QWidget* parent) : IDutyTimesPane(parent) {
    EmptyFrame::Build(*this, QStringLiteral("dutyTimesPane"), QStringLiteral("Duty Times"), 11340, 3030);
}

std::shared_ptr<kytdb::DutyTimes> EmptyDutyTimesPane::GetDutyTimes() const {
    return std::make_shared<kytdb::DutyTimes>();
}

}  // namespace kyt
