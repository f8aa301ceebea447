#include "kytdb/data/JournaledRegisterMerge.h"

#include "kytdb/core/PathLookup.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/LogbookSet.h"
#include "kytdb/records/RegisterMerge.h"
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

bool RunInFolder(ChangeJournal& journal, const QString& folder, const QString& incomingRegister,
                 const QStringList& logbooks, QString* error, const std::function<void()>& noted) {
    const SharedFilesLock lock(folder);
    if (!journal.NoteAircraftToAdd(incomingRegister, error)) return false;
    if (noted) noted();
    const AircraftRegister incoming = RegisterMerge::ReadIncoming(incomingRegister);
    AircraftRegister held = AircraftRegister::ReadFile(PathLookup::Resolve(folder, Data::kAircraftFileName));
    const auto remap = RegisterMerge::Into(held, incoming);
    for (const QString& path : logbooks) {
        LogbookSet logbook = LogbookSet::ReadFile(path);
        RegisterMerge::Renumber(logbook, remap);
    }
    return true;
}

}  // namespace kytdb::JournaledRegisterMerge
