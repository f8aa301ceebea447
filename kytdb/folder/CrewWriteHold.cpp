#include "kytdb/folder/CrewWriteHold.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb {

CrewWriteHold::CrewWriteHold() = default;

CrewWriteHold::CrewWriteHold(PilotTableEntry& entry) : m_storedName(entry.Name), m_entry(&entry) {}

void CrewWriteHold::TakeLock() {
    const QString folder = Data::GetDataDirectory();
    if (CrewMemberLock::HeldHere(folder, m_storedName)) return;
    m_lock = std::make_unique<CrewMemberLock>(folder, m_storedName);
    if (m_lock->HeldElsewhere()) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, m_lock->RefusalText());
    }
}

CrewWriteHold CrewWriteHold::ForSaveOf(const QString& name, const CrewReading& read, uint8_t replaced) {
    if (Data::IsReservedPilotName(name)) return {};
    PilotTableEntry* const entry = Data::FindPilotEntry(name);
    if (!entry) {
        read.RefuseOther(nullptr, name);
        return {};
    }
    return ForSaveOf(*entry, read, replaced);
}

CrewWriteHold CrewWriteHold::ForSaveOf(PilotTableEntry& entry, const CrewReading& read, uint8_t replaced) {
    if (CrewViewCheck::HeldSinceChecked(entry)) {
        // Nobody else changes the files under the hold, but a program through another mount of a share whose locks
        // stay on this computer.
        CrewViewCheck::RefuseChanged(entry, replaced);
        read.RefuseOther(&entry, entry.Name);
        return CrewWriteHold(entry);
    }
    if (Data::IsReservedPilotName(entry.Name)) return {};
    CrewWriteHold hold(entry);
    hold.TakeLock();
    // Under the lock, which a rename, a delete or a save in another program takes too: a crew member renamed,
    // deleted, made again or changed since the table was read gets nothing of what this program read of them, and
    // an object a caller kept across such a change nothing of the one now there.
    CrewViewCheck::RefuseChanged(entry);
    read.RefuseOther(&entry, hold.m_storedName);
    return hold;
}

std::shared_ptr<SetupOptionsAll> CrewWriteHold::Settings(const QString& name) const {
    if (!m_entry || Data::IsReservedPilotName(m_storedName)) return Data::GetSetupOptions(name);
    return SetupOptionsCache::GetSetupOptions(m_storedName);
}

CrewWriteHold::~CrewWriteHold() = default;
CrewWriteHold::CrewWriteHold(CrewWriteHold&&) noexcept = default;
CrewWriteHold& CrewWriteHold::operator=(CrewWriteHold&&) noexcept = default;

}  // namespace kytdb
