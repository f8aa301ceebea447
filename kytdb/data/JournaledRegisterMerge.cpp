#include "kytdb/data/JournaledRegisterMerge.h"

#include "kytdb/data/AircraftSet.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kytdb::JournaledRegisterMerge {

bool Run(ChangeJournal& journal, const QString& dataFolder, const QString& incomingRegister, QString* error,
         const std::function<void()>& noted) {
    const SharedFilesLock lock(dataFolder);
    if (!journal.NoteAircraftToAdd(incomingRegister, error)) return false;
    if (noted) noted();
    NewAircraftSet()->Integrate(incomingRegister);
    return true;
}

}  // namespace kytdb::JournaledRegisterMerge
