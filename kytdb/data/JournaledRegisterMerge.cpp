#include "kytdb/data/JournaledRegisterMerge.h"

#include "kytdb/core/PathLookup.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/LogbookSet.h"
#include "kytdb/records/RegisterMerge.h"

namespace kytdb::JournaledRegisterMerge {
namespace {

// The aircraft are noted, then merged, under one hold of the folder's lock.
bool NoteThenMerge(ChangeJournal& journal, const QString& folder, const QString& incomingRegister, QString* error,
                   const std::function<void()>& noted, const std::function<void()>& merge) {
    const SharedFilesLock lock(folder);
    if (!journal.NoteAircraftToAdd(incomingRegister, error)) return false;
    if (noted) noted();
    merge();
    return true;
}

}  // namespace

bool Run(ChangeJournal& journal, const QString& dataFolder, const QString& incomingRegister, QString* error,
         const std::function<void()>& noted) {
    return NoteThenMerge(journal, dataFolder, incomingRegister, error, noted,
                         [&] { NewAircraftSet()->Integrate(incomingRegister); });
}

bool RunInFolder(ChangeJournal& journal, const QString& folder, const QString& incomingRegister,
                 const QStringList& logbooks, QString* error, const std::function<void()>& noted) {
    return NoteThenMerge(journal, folder, incomingRegister, error, noted, [&] {
        const AircraftRegister incoming = RegisterMerge::ReadIncoming(incomingRegister);
        AircraftRegister held = AircraftRegister::ReadFile(PathLookup::Resolve(folder, Data::kAircraftFileName));
        const auto remap = RegisterMerge::Into(held, incoming);
        for (const QString& path : logbooks) {
            LogbookSet logbook = LogbookSet::ReadFile(path);
            RegisterMerge::Renumber(logbook, remap);
        }
    });
}

}  // namespace kytdb::JournaledRegisterMerge
