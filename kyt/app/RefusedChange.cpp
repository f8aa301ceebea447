#include "kyt/app/RefusedChange.h"

#include "kyt/app/ViewOnlyFolder.h"

#include "kyt/toolkit/DesktopIdentity.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/folder/SharedFilesLock.h"

namespace kyt::RefusedChange {
namespace {

// The cause with what to do ("… Please close it there and try again."), found in the open data folder as it is now
// and in the library's reason for a change that failed (empty before the change); empty when it is none of those.
QString KnownCause(const QStringList& crewNames, const QString& reason = QString()) {
    const QString dataFolder = kytdb::Data::GetDataDirectory();
    for (const QString& name : crewNames) {
        // A look: asking makes no lock file for a name that may never become a crew member's.
        kytdb::CrewMemberLock lock(dataFolder, name);
        if (lock.SeenHeldElsewhere()) return HeldElsewhereText(lock);
    }
    if (const QString viewOnly = kytdb::LockedWrites::ViewOnlyReason(dataFolder); !viewOnly.isEmpty()) {
        if (ViewOnlyFolder::FileSystemRefusesLocks(dataFolder)) {
            return viewOnly + QStringLiteral(
                                  ". To change crew members, keep the data folder on a local disk, or on a network "
                                  "share that carries locks, and open it there.");
        }
        return viewOnly + QStringLiteral(
                              ". To change crew members, use the folder as a user who may write it, on a disk or "
                              "share that is not mounted read-only.");
    }
    if (reason.contains(kytdb::SharedFilesLock::BusyText())) return kytdb::SharedFilesLock::BusyText();
    // A lock that nobody could have (its file not made on a full disk or one whose inodes ran out, not writable):
    // the library's refusal names it, and it is the cause from there on.
    for (const QString& name : crewNames) {
        const qsizetype at = reason.indexOf(kytdb::CrewMemberLock::ViewOnlyLead(name), 0, Qt::CaseInsensitive);
        if (at >= 0) return reason.mid(at);
    }
    // Another program changed the crew member since this one read them: the library has read the list again.
    if (const QString told = kytdb::CrewWhereabouts::LastTold(); !told.isEmpty() && reason.contains(told)) return told;
    for (const QString& name : crewNames) {
        for (const QString& changed : {kytdb::CrewViewCheck::ChangedText(name), kytdb::Data::PilotGoneText(name)}) {
            if (reason.contains(changed)) return changed;
        }
    }
    return QString();
}

}  // namespace

QString HeldElsewhereText(const kytdb::CrewMemberLock& lock, const QString& folder) {
    // Something at the lock's name, or a lock file this user may not write: that cause, not a holder.
    if (!lock.Problem().isEmpty()) return lock.RefusalText();
    // A change of the name that another program, or a program of another computer, left unfinished holds the lock
    // for itself: its own text tells it, not a crew member open there.
    const QString changed = folder.isEmpty() ? kytdb::Data::GetDataDirectory() : folder;
    if (const QString kept = kytdb::ChangeJournal::KeptForChange(changed, lock.Name()); !kept.isEmpty()) return kept;
    const QString program = lock.HeldBy().program;
    if (program == QLatin1String(DesktopIdentity::kProgramEntry)) {
        return lock.HeldByText() +
               QStringLiteral(
                   ": Kyt there has them open in its main window, which may be hidden behind its crew summary. "
                   "Please close Kyt there, or open another crew member in its main window, and try again.");
    }
    if (program == QLatin1String(DesktopIdentity::kPackageImportEntry)) {
        return lock.HeldByText() +
               QStringLiteral(
                   ": a package import there is bringing in their data. Please try again once it has ended.");
    }
    return lock.HeldByText() + QStringLiteral(". Please close it there and try again.");
}

bool StillAsRead(const QString& name, const std::function<void()>& letGo) {
    try {
        kytdb::Data::RefuseChangedPilot(name);
    } catch (const kytdb::KytError& error) {
        // Nothing stays held while the user reads why: another program would be told the crew member is in use.
        letGo();
        Prompts().MsgBox(error.Description(), kytExclamation);
        return false;
    }
    return true;
}

bool MayGoOn(const QStringList& crewNames, const QString& title) {
    const QString cause = KnownCause(crewNames);
    if (cause.isEmpty()) return true;
    Prompts().MsgBox(cause, kytExclamation, title);
    return false;
}

bool ToldKnownCause(const QString& notDone, const QStringList& crewNames, const kytdb::KytError& error,
                    const QString& title) {
    const QString cause = KnownCause(crewNames, error.Description());
    if (cause.isEmpty()) return false;
    Prompts().MsgBox(notDone + QStringLiteral(": ") + cause, kytExclamation, title);
    return true;
}

}  // namespace kyt::RefusedChange
