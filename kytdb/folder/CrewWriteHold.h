#pragma once

#include <QString>
#include <memory>

#include "kytdb/folder/CrewReading.h"
#include "kytdb/folder/HeldContents.h"

namespace kytdb {

class CrewMemberLock;
struct PilotTableEntry;
class SetupOptionsAll;

// A save made through the library's objects writes a crew member's files only while their lock is held: the
// program's own where it shows the crew member, else one taken for the save and let go when the hold ends. So no
// other program renames, deletes or writes them between the save's checks and its writes. A crew member another
// program holds is refused before any file is touched. Where no lock file can be made the save goes on without one,
// and every write is refused all the same (LockedWrites).
class CrewWriteHold {
public:
    // No crew member: holds nothing.
    CrewWriteHold();
    // The hold for a save of the crew member of the open folder's table by that name (any letter case); an empty one
    // for a name the table does not hold (a crew member being made holds their new name already) or a reserved one.
    // Where this program has held them since their files were last found as read, their entry without a lock of its
    // own. Error 1, "'<name>' is in use on the computer … Please close it there and try again.", when another program
    // holds the crew member. Error 1 where the files under the name are not those the table was read from
    // (CrewViewCheck::RefuseChanged): "'<name>' was renamed or deleted in another program." when their day file is
    // gone, else "'<name>' was changed in another program: …". The same where the object saved was made from another
    // reading of the crew member than the table holds (`read`). Where the folder's locks stay on this computer, a
    // crew member held since checked is refused the same way where the files the save replaces (`replaced`, CrewFile
    // bits) no longer hold what this program last read or wrote, or their day file is gone (CrewViewCheck::
    // RefuseChanged).
    static CrewWriteHold ForSaveOf(const QString& name, const CrewReading& read = {},
                                   uint8_t replaced = kEveryCrewFile);
    // The same for the entry of the table the caller found, which the hold carries to the save's stores.
    static CrewWriteHold ForSaveOf(PilotTableEntry& entry, const CrewReading& read = {},
                                   uint8_t replaced = kEveryCrewFile);
    ~CrewWriteHold();
    CrewWriteHold(CrewWriteHold&&) noexcept;
    CrewWriteHold& operator=(CrewWriteHold&&) noexcept;

    // This program held the crew member before the save: it looked for their files when it took them.
    bool HeldBefore() const { return !m_lock; }
    // The crew member's entry of the table as the hold found it, or null where it holds nobody: the stores of the
    // save write through it, and only a hold of nobody leaves them to find the name themselves (and refuse it).
    PilotTableEntry* Entry() const { return m_entry; }
    // The crew member's name as stored (their files' stem), or the empty text where the hold holds nobody.
    const QString& StoredName() const { return m_storedName; }
    // The settings of the crew member held, by their stored name; those of `name` as Data::GetSetupOptions finds
    // them where the hold holds nobody or a reserved name (the administrator's, or the refusal of no crew member).
    std::shared_ptr<SetupOptionsAll> Settings(const QString& name) const;

private:
    explicit CrewWriteHold(PilotTableEntry& entry);
    // Takes the crew member's lock unless this program holds it already.
    void TakeLock();

    QString m_storedName;
    PilotTableEntry* m_entry = nullptr;
    std::unique_ptr<CrewMemberLock> m_lock;
};

}  // namespace kytdb
