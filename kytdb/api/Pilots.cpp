#include "kytdb/api/Pilots.h"

#include <QDir>
#include <QFileInfo>

#include "kytdb/api/PilotViews.h"
#include "kytdb/core/ChangeOutcome.h"
#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb {
namespace {

// A change of letter case alone keeps the crew member's own name, which is of course taken already.
void CheckNewName(const QString& oldName, const QString& newName) {
    if (oldName.compare(newName, Qt::CaseInsensitive) != 0 && Data::PilotExists(newName)) {
        ErrorDescriptions::RaiseError(KytErrorCode::PilotExists, newName);
    }
    const QString problem = Data::ValidatePilotRename(oldName, newName);
    if (!problem.isEmpty()) ErrorDescriptions::RaiseError(KytErrorCode::InvalidName, problem);
}

// Renaming or deleting the files of a crew member that another program has open would lose what that program
// writes next: the lock is taken for the change, unless this program itself holds it.
void TakeForChange(CrewMemberLock& lock) {
    if (lock.HeldElsewhere()) ErrorDescriptions::RaiseError(KytErrorCode::General, lock.RefusalText());
}

// A name that is no crew member of the table and has no day file is nothing to rename or delete: refused before its
// lock is taken, which would leave a lock file for a name that never was a crew member's.
bool NoCrewMemberAt(const QString& storedName) {
    return !Data::PilotExists(storedName) &&
           !QFileInfo::exists(Data::PilotFilePath(storedName, QStringLiteral(".60D")));
}

}  // namespace

QString Pilots::NewNameIsValid(const QString& strNewName) const {
    return Data::ValidateNewPilotName(strNewName);
}

QString Pilots::InUseElsewhere(const QString& strName) const {
    CrewMemberLock lock(Data::GetDataDirectory(), Data::StoredPilotName(strName));
    return lock.SeenHeldElsewhere() ? lock.CauseText() : QString();
}

QStringList Pilots::FilesLeftUnder(const QString& strName) const {
    // Only a name that could be a crew member's becomes a path.
    if (!Data::ValidateNewPilotName(strName).isEmpty()) return {};
    return Data::FilesLeftUnderNewName(strName);
}

std::shared_ptr<Collection<Pilot>> Pilots::All() const {
    auto all = std::make_shared<Collection<Pilot>>();
    for (int32_t i = 1; i <= Count(); ++i) all->Add(Item(i));
    return all;
}

std::shared_ptr<Pilot> Pilots::Add(const QString& strPilotName) {
    if (Data::PilotExists(strPilotName)) ErrorDescriptions::RaiseError(KytErrorCode::PilotExists, strPilotName);
    const QString problem = Data::ValidateNewPilotName(strPilotName);
    if (!problem.isEmpty()) ErrorDescriptions::RaiseError(KytErrorCode::InvalidName, problem);
    auto pilot = NewPilot(strPilotName);
    pilot->setMayCreateFiles(true);
    return pilot;
}

std::shared_ptr<Pilot> Pilots::Item(int32_t index) const {
    return PilotViews::GetPilot(Data::GetPilotNameAt(Checked::Int16(index)));
}

std::shared_ptr<Pilot> Pilots::Item(const QString& name) const {
    return PilotViews::GetPilot(name);
}

bool Pilots::Exists(const QString& strPilotName) const {
    return Data::PilotExists(strPilotName);
}

int32_t Pilots::Count() const {
    return Data::GetPilotCount();
}

bool Pilots::Delete(const std::shared_ptr<Pilot>& objPilot) {
    if (!objPilot) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    const QString storedName = Data::StoredPilotName(objPilot->Name());
    if (NoCrewMemberAt(storedName)) {
        ErrorDescriptions::RaiseFileError(
            kytRtFileNotFound,
            QStringLiteral("File not found: ") + Data::PilotFilePath(storedName, QStringLiteral(".60D")));
    }
    CrewMemberLock lock(Data::GetDataDirectory(), storedName);
    TakeForChange(lock);
    // Only the crew member this program read: not one another program made under the name since.
    Data::RefuseChangedPilot(objPilot->Name());
    // What a caller kept of them is refused with this program's own delete as the cause.
    const CrewWhereabouts::Read read = CrewWhereabouts::Of(storedName);
    const ChangeOutcome deleted = Data::DeletePilot(objPilot->Name());
    CrewWhereabouts::NoteChangedHere(read, QString());
    // Done, and what stays of it (its working folder) the user still hears, as a notice rather than a refusal.
    if (deleted.HasText()) ChangeJournal::TellNotice(deleted.Text());
    return true;
}

void Pilots::Rename(const QString& strOldName, const QString& strNewName) {
    const QString oldName = Data::StoredPilotName(strOldName);
    // The folder the rename acts in, as the user knows it, taken before anything of the rename can read the folder
    // again: its refusal names it whatever becomes of the table meanwhile.
    const QString folder = Data::GetDataDirectory();
    CheckNewName(oldName, strNewName);
    if (NoCrewMemberAt(oldName)) ErrorDescriptions::RaiseError(KytErrorCode::PilotNotFound, strOldName);
    CrewMemberLock lock(Data::GetDataDirectory(), oldName);
    TakeForChange(lock);
    // A program that makes or opens a crew member of the new name meanwhile would meet the files coming in.
    CrewMemberLock newLock(Data::GetDataDirectory(), strNewName);
    TakeForChange(newLock);
    Data::RefuseChangedPilot(oldName);
    const CrewWhereabouts::Read read = CrewWhereabouts::Of(oldName);
    const ChangeOutcome renamed = Data::RenamePilotFiles(oldName, strNewName);
    if (renamed.IsRefused()) {
        // A folder opened as the current one is named as the user finds it.
        const QString folderShown = folder.isEmpty() ? QDir::currentPath() + u'/' : folder;
        ErrorDescriptions::RaiseError(KytErrorCode::General, QStringLiteral("Error occurred renaming '") + strOldName +
                                                                 QStringLiteral("' to '") + strNewName +
                                                                 QStringLiteral("' in '") + folderShown +
                                                                 QStringLiteral("': ") + renamed.Text());
    }
    // A window of this program that shows the crew member goes on holding them under the new name, whose lock was
    // taken before the files moved: no other program can take them in between.
    CrewMemberLock::CarryOverRename(Data::GetDataDirectory(), oldName, newLock);
    CrewWhereabouts::NoteChangedHere(read, strNewName);
    Data::RefreshDatabase();
    CrewWhereabouts::NoteMadeHere(strNewName, oldName);
    if (renamed.HasText()) ChangeJournal::TellNotice(renamed.Text());
}

Collection<Pilot>::const_iterator Pilots::begin() {
    m_enumerated = All();
    return m_enumerated->begin();
}

Collection<Pilot>::const_iterator Pilots::end() {
    if (!m_enumerated) m_enumerated = All();
    return m_enumerated->end();
}

std::shared_ptr<Pilots> NewPilots() {
    return std::make_shared<Pilots>(Pilots::Key{});
}

}  // namespace kytdb
