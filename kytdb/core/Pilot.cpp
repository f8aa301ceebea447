/*
 * Ties a crew member's name to the stored data: saving, reloading and password checks go through
 * Data by name. A new password waits in the object until Save hands it over.
 */
#include "kytdb/core/Pilot.h"

#include "kytdb/settings/SetupOptionsAll.h"
#include "kytdb/storage/Data.h"

namespace kytdb {

void Pilot::setPassword(const QString& value) {
    m_password = value;
    m_passwordIsSet = true;
}

bool Pilot::PasswordMatches(const QString& strEnteredPassword) const {
    // A crew member that is not in the table has no settings to check against.
    if (!IsSaved()) return false;
    return Data::GetSetupOptions(m_name)->PasswordMatches(strEnteredPassword) != 0;
}

void Pilot::Refresh() {
    Data::RefreshPilot(m_name);
}

void Pilot::Save() {
    // Asked before the save, which adds a new name to the table: asked afterwards it would be
    // true, and a new crew member would get no regulation set up.
    const bool wasSaved = IsSaved();
    Data::SavePilot(*this);
    // Reached only when the save returned; one that throws leaves the password pending for the
    // next try.
    m_passwordIsSet = false;
    if (!wasSaved) Data::SetupNewPilotRegulation(Data::StoredPilotName(m_name));
}

bool Pilot::Equals(const std::shared_ptr<Pilot>& objOtherPilot) const {
    return Equals(objOtherPilot.get());
}

bool Pilot::Equals(const Pilot* objOtherPilot) const {
    return objOtherPilot && m_name.compare(objOtherPilot->m_name, Qt::CaseInsensitive) == 0;
}

bool Pilot::IsSaved() const {
    return Data::PilotExists(m_name);
}

void Pilot::SetPassword(const QString& strPassword) {
    setPassword(strPassword);
    Save();
}

std::shared_ptr<Pilot> NewPilot(const QString& name) {
    return std::make_shared<Pilot>(Pilot::Key{}, name);
}

}  // namespace kytdb
