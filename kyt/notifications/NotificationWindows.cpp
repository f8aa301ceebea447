/*
 * Opens each notice window as a local object that lives until its modal run has ended.
 */
#include "kyt/notifications/NotificationWindows.h"

#include "kyt/app/MKyt.h"
#include "kyt/notifications/frmNotificationsAdministration.h"
#include "kyt/notifications/frmNotificationsForCrewMember.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/KytDatabase.h"

namespace kyt::NotificationWindows {

void ShowAdministration(QWidget* owner) {
    frmNotificationsAdministration window(owner);
    Prompts().ShowModal(window);
}

bool ShowForCrewMember(QWidget* owner, const std::shared_ptr<kytdb::Pilot>& pilot) {
    frmNotificationsForCrewMember window(owner);
    // With nothing to show, the window stays closed, yet the answer below is still asked of it.
    if (window.Load(MKyt::GetDatabase().Notifications(), pilot) > 0) Prompts().ShowModal(window);
    return window.NotificationsCleared();
}

}  // namespace kyt::NotificationWindows
