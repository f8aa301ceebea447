#include "kyt/app/RefusedChange.h"

#include <QDir>

#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/KytError.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/LockedWrites.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kyt::RefusedChange {

QString KnownCause(const QString& dataFolder, const QStringList& crewNames, const QString& reason) {
    for (const QString& name : crewNames) {
        kytdb::CrewMemberLock lock(dataFolder, name);
        if (lock.HeldElsewhere()) return lock.HeldByText() + QStringLiteral(". Please close it there and try again.");
    }
    if (const int failure = kytdb::LockedWrites::FolderLockFailure(dataFolder); failure != 0) {
        return kytdb::LockedWrites::ViewOnlyFolderText(QDir::cleanPath(dataFolder), failure) +
               QStringLiteral(
                   ". To change crew members, use the folder as a user who may write it, on a disk or "
                   "share that is not mounted read-only.");
    }
    if (reason.contains(kytdb::SharedFilesLock::BusyText())) return kytdb::SharedFilesLock::BusyText();
    return QString();
}

bool MayGoOn(const QStringList& crewNames, const QString& title) {
    const QString cause = KnownCause(kytdb::Data::GetDataDirectory(), crewNames);
    if (cause.isEmpty()) return true;
    Prompts().MsgBox(cause, kytExclamation, title);
    return false;
}

bool ToldKnownCause(const QString& notDone, const QStringList& crewNames, const kytdb::KytError& error,
                    const QString& title) {
    const QString cause = KnownCause(kytdb::Data::GetDataDirectory(), crewNames, error.Description());
    if (cause.isEmpty()) return false;
    Prompts().MsgBox(notDone + QStringLiteral(": ") + cause, kytExclamation, title);
    return true;
}

}  // namespace kyt::RefusedChange
