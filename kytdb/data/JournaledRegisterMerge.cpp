#include "kytdb/data/JournaledRegisterMerge.h"

#include "kytdb/core/KeptFile.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/LogbookSet.h"
#include "kytdb/records/RegisterMerge.h"

namespace kytdb::JournaledRegisterMerge {
namespace {

// The register the change kept is read once, before anything is noted: the aircraft noted are those the merge adds,
// whatever becomes of the file meanwhile. The aircraft are noted, then merged, under one hold of the folder's lock.
bool NoteThenMerge(ChangeJournal& journal, const QString& folder, const AircraftRegister& incoming, QString* error,
                   const std::function<void()>& noted, const std::function<void()>& merge) {
    const SharedFilesLock lock(folder);
    if (!journal.NoteAircraftToAdd(incoming, error)) return false;
    if (noted) noted();
    merge();
    return true;
}

}  // namespace

bool RunInFolder(ChangeJournal& journal, const QString& folder, const QString& incomingRegister,
                 const QStringList& logbooks, QString* error, const std::function<void()>& noted) {
    const AircraftRegister incoming = RegisterMerge::ReadKept(incomingRegister);
    // A logbook gone from the working folder is refused by name before any aircraft is merged: read as one of no
    // entries, it would name none.
    for (const QString& path : logbooks) KeptFile::Require(path);
    return NoteThenMerge(journal, folder, incoming, error, noted, [&] {
        AircraftRegister held = AircraftRegister::ReadFile(PathLookup::Resolve(folder, Data::kAircraftFileName));
        const auto remap = RegisterMerge::Into(held, incoming);
        for (const QString& path : logbooks) {
            LogbookSet logbook = LogbookSet::ReadFile(path);
            RegisterMerge::Renumber(logbook, remap);
        }
    });
}

}  // namespace kytdb::JournaledRegisterMerge
