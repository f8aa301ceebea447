#include "kytdb/records/CrewWriteHold.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DataFolder.h"

namespace kytdb {

CrewWriteHold::CrewWriteHold() = default;

CrewWriteHold::CrewWriteHold(const QString& folder, const QString& storedName) {
    if (CrewMemberLock::HeldHere(folder, storedName)) return;
    m_lock = std::make_unique<CrewMemberLock>(folder, storedName);
    if (m_lock->HeldElsewhere()) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, m_lock->RefusalText());
    }
}

CrewWriteHold CrewWriteHold::ForSaveOf(const QString& name) {
    if (Data::IsReservedPilotName(name) || !Data::PilotExists(name)) return {};
    const QString storedName = Data::StoredPilotName(name);
    CrewWriteHold hold(Data::GetDataDirectory(), storedName);
    // Under the lock, which a rename or a delete in another program takes too: a crew member renamed or deleted
    // since the table was read gets no file of the name they had.
    if (!Data::PilotFilesPresent(storedName, false))
        ErrorDescriptions::RaiseError(KytErrorCode::General, Data::PilotGoneText(storedName));
    return hold;
}

CrewWriteHold::~CrewWriteHold() = default;
CrewWriteHold::CrewWriteHold(CrewWriteHold&&) noexcept = default;
CrewWriteHold& CrewWriteHold::operator=(CrewWriteHold&&) noexcept = default;

}  // namespace kytdb
