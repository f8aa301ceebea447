#include "kytdb/api/NotificationCrewMember.h"

#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OleDate.h"

namespace kytdb {

NotificationCrewMember::NotificationCrewMember(Key, NotificationCrewMembers& parent) : m_parent(&parent) {}

std::shared_ptr<Notification> NotificationCrewMember::ParentAlert() const {
    return m_parent->Parent().shared_from_this();
}

bool NotificationCrewMember::IsOverdue() const {
    // Today is a whole day, so a due date with a time of day still counts as due on its day.
    return !HasAccepted() && OleDate::Today() > m_parent->Parent().AcceptanceDate();
}

void NotificationCrewMember::Accept() {
    if (!m_parent->Parent().IsSaved() || HasAccepted()) ErrorDescriptions::RaiseError(KytErrorCode::Locked);
    // An acceptance of a notice that is gone would be told as made.
    m_parent->Parent().RequireStored();
    m_acceptedDate = OleDate::Today();
    try {
        m_parent->SaveMember(*this);
    } catch (...) {
        m_acceptedDate = 0;
        throw;
    }
}

void NotificationCrewMember::setPilot(std::shared_ptr<kytdb::Pilot> value) {
    if (!value) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_pilot = std::move(value);
}

}  // namespace kytdb
