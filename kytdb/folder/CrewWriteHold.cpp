#include "kytdb/folder/CrewWriteHold.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/DataFolder.h"

namespace kytdb {

CrewWriteHold::CrewWriteHold() = default;

CrewWriteHold::CrewWriteHold(const QString& folder, const QString& storedName) {
    if (CrewMemberLock::HeldHere(folder, storedName)) return;
    m_lock = std::make_unique<CrewMemberLock>(folder, storedName);
    if (m_lock->HeldElsewhere()) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, m_lock->RefusalText());
    }
}

CrewWriteHold CrewWriteHold::ForSaveOf(const QString& name, const CrewReading& read) {
    if (Data::IsReservedPilotName(name)) return {};
    const int16_t index = Data::FindPilotIndex(name);
    if (index == 0 || CrewViewCheck::HeldSinceChecked(Data::GetPilotEntry(index))) {
        read.RefuseOther(name);
        return {};
    }
    // A copy: a refusal reads the table again.
    const QString storedName = Data::GetPilotEntry(index).Name;
    CrewWriteHold hold(Data::GetDataDirectory(), storedName);
    // Under the lock, which a rename, a delete or a save in another program takes too: a crew member renamed,
    // deleted, made again or changed since the table was read gets nothing of what this program read of them, and
    // an object a caller kept across such a change nothing of the one now there.
    CrewViewCheck::RefuseChanged(storedName);
    read.RefuseOther(storedName);
    return hold;
}

CrewWriteHold::~CrewWriteHold() = default;
CrewWriteHold::CrewWriteHold(CrewWriteHold&&) noexcept = default;
CrewWriteHold& CrewWriteHold::operator=(CrewWriteHold&&) noexcept = default;

}  // namespace kytdb
