#pragma once

#include <memory>

class QWidget;

namespace kytdb {
class Pilot;
}

// How the two hubs open the notification windows.
namespace kyt::NotificationWindows {

// The operator's list of notices, modal over the owner.
void ShowAdministration(QWidget* owner);

// The crew member's notices not yet accepted, modal over the owner when there are any; whether the crew member may
// open (no pending notice overdue once the window closed).
bool ShowForCrewMember(QWidget* owner, const std::shared_ptr<kytdb::Pilot>& pilot);

}  // namespace kyt::NotificationWindows
