#include "kytdb/folder/LockedWrites.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kytdb/core/BoundedMemo.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/LockReach.h"
#include "kytdb/core/WriteGate.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/folder/SharedFilesLock.h"

namespace kytdb::LockedWrites {
namespace {

// The crew member a file of theirs belongs to ("Ann.60D", "Ann.60L.pending"), or the empty text.
QString CrewOfFile(const QString& fileName) {
    const QString pendingSuffix = LogbookPendingDays::NamePattern().mid(QStringLiteral("*.60L").size());
    if (fileName.endsWith(pendingSuffix, Qt::CaseInsensitive))
        return Data::CrewMemberOfFile(fileName.chopped(pendingSuffix.size()));
    return Data::CrewMemberOfFile(fileName);
}

// What the rule needs of a path, all from its text: its folder, the crew member whose file it is (or the empty
// text), and that crew member's lock file.
struct Target {
    QString folder;
    QString crew;
    QString lockPath;
};

Target TargetOf(const QString& path) {
    const QFileInfo info(path);
    Target target{QDir::cleanPath(info.absolutePath()), CrewOfFile(info.fileName()), {}};
    if (!target.crew.isEmpty()) target.lockPath = CrewMemberLock::PathOf(target.folder, target.crew);
    return target;
}

// More than the files a program writes over and over (a crew member's five, the shared ones, a few journals).
constexpr qsizetype kKnownTargets = 1024;

// Every write asks the rule, and working a path out costs more than a small save's own work in memory: what an
// absolute path gives is kept. A relative one depends on the working folder, and is worked out at each write.
Target KnownTarget(const QString& path) {
    if (!path.startsWith(u'/')) return TargetOf(path);
    static BoundedMemo<QString, Target> known(kKnownTargets);
    return known.Get(path, [&] { return TargetOf(path); });
}

// A lock of the crew member that another program holds, or that nobody can take: its reason. A lock no program
// holds is only looked at, so that a write of a program that takes no locks goes ahead as before.
QString CrewLockRefusal(const QString& folder, const QString& crew, const QString& lockPath) {
    // The common answer first, at the cost of one look: nobody holds it.
    if (LockFile::Look(lockPath) == LockFile::State::Free) return {};
    CrewMemberLock lock(folder, crew);
    if (lock.Look() || lock.HeldByThisProgram()) return {};
    if (!lock.Problem().isEmpty()) return lock.RefusalText();
    return lock.HeldByText() + QStringLiteral(": this program only views their files");
}

// Whether the system refuses locks in the folder, as a look at the folder's lock file tells where there is one.
void LookForLocks(const QString& folder) {
    (void)LockFile::Look(SharedFilesLock::PathOf(folder));
}

// A crew member of the open folder's table whose day file is gone: another program renamed or deleted them after
// their entry was read, and a write now would make a file under the name they had. A crew member being made is not
// in the table yet, and a folder other than the open one (an archive, a working folder) has no table here.
// One look at the disk: the day file under the spelling the load found it by.
QString GoneCrewMemberRefusal(const QString& folder, const QString& crew) {
    const int16_t index = Data::FindPilotIndex(crew);
    if (index == 0) return {};
    const PilotTableEntry& entry = Data::GetPilotEntry(index);
    const QFileInfo dayFile(entry.DayStore.DayFilePath());
    if (dayFile.filePath().isEmpty() || QDir::cleanPath(dayFile.absolutePath()) != folder) return {};
    return dayFile.isFile() ? QString() : Data::PilotGoneText(entry.Name);
}

[[maybe_unused]] const bool kInstalled = [] {
    WriteGate::Install(&Refusal);
    return true;
}();

}  // namespace

bool FolderTakesLocks(const QString& folder) {
    return FolderLockFailure(folder) == 0;
}

int FolderLockFailure(const QString& folder) {
    // As this process acts (its effective user), which is what making a lock file meets. A folder that is not there
    // is left to the write itself, which fails with the system's reason.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return LockFile::LocksRefusedIn(folder);
    const int failure = errno;
    return failure == EACCES || failure == EROFS || failure == EPERM ? failure : 0;
}

QString ViewOnlyFolderText(const QString& folder, int failure) {
    if (LockFile::RefusesLocks(failure)) {
        return u'\'' + QDir::toNativeSeparators(folder) +
               QStringLiteral(
                   "' is open for viewing only: its file system does not keep the locks that keep two programs from "
                   "writing the same file (") +
               ErrorDescriptions::SystemReason(failure) +
               QStringLiteral(
                   "), so this program changes none of the folder's files. Open it from a disk or a share "
                   "that keeps locks (see the README)");
    }
    return u'\'' + QDir::toNativeSeparators(folder) +
           QStringLiteral(
               "' is open for viewing only: this program may not make the lock files there that keep two "
               "programs from writing the same file (") +
           ErrorDescriptions::SystemReason(failure) + QStringLiteral("), so it changes none of the folder's files");
}

QString ViewOnlyReason(const QString& folder) {
    if (folder.isEmpty()) return {};
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    LookForLocks(clean);
    const int failure = FolderLockFailure(clean);
    return failure == 0 ? QString() : ViewOnlyFolderText(clean, failure);
}

namespace {

// What the check of a crew member's files before a change sees through the mount, up to the words that follow.
QString WhatTheCheckSees(const QString& fileSystem) {
    // Where the mount answers from copies of its own, the check cannot promise what it does elsewhere.
    const QString copies = LockReach::OwnCopiesInWords(fileSystem);
    if (!copies.isEmpty()) return copies + QStringLiteral(" And if");
    return QStringLiteral(
        "Kyt compares a crew member's files with what it last read or wrote there before it changes them, and refuses "
        "a change made from a view that another program has changed since; but if");
}

}  // namespace

QString LocalLocksWarning(const QString& folder) {
    if (folder.isEmpty()) return {};
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString fileSystem = LockReach::KeptHereBy(clean);
    if (fileSystem.isEmpty()) return {};
    const bool fuse = fileSystem.startsWith(QLatin1String("fuse")) || fileSystem == QLatin1String("FUSE");
    // Where the system's own client mounted the share without its locks, the road out is the same client with them.
    const QString remedy =
        fuse ? QStringLiteral(
                   "mount the share with the system's own client for it (SMB for a Windows share, or NFS), "
                   "which carries the locks to the file server")
             : QStringLiteral("mount the share again with its locks (without '") +
                   (fileSystem.startsWith(QLatin1String("nfs")) ? QStringLiteral("nolock") : QStringLiteral("nobrl")) +
                   QStringLiteral("')");
    return u'\'' + QDir::toNativeSeparators(clean) + QStringLiteral("' is ") + LockReach::KindInWords(fileSystem) +
           QStringLiteral(
               ". Kyt's locks there stay with this one mount on this computer: Kyt on another computer, or Kyt on "
               "this computer through another mount of the same folder, does not see them. ") +
           WhatTheCheckSees(fileSystem) +
           QStringLiteral(
               " two programs change the same crew member at the same time, changes saved in one can be lost without "
               "a word.\n\n"
               "Work in this folder from one computer at a time, through one mount of it. Whoever set up this "
               "computer can ") +
           remedy + QStringLiteral(": then Kyt keeps every computer apart.");
}

QString Refusal(const QString& path) {
    const Target target = KnownTarget(path);
    if (!target.crew.isEmpty() && CrewMemberLock::HeldHereAt(target.lockPath)) return {};
    if (const int failure = FolderLockFailure(target.folder); failure != 0) {
        // Looked at only once a write is refused, so that a write that goes ahead costs nothing more.
        return Data::IsDataFolder(target.folder) ? ViewOnlyFolderText(target.folder, failure)
                                                 : ErrorDescriptions::SystemReason(failure);
    }
    if (target.crew.isEmpty()) return {};
    if (QString gone = GoneCrewMemberRefusal(target.folder, target.crew); !gone.isEmpty()) return gone;
    return CrewLockRefusal(target.folder, target.crew, target.lockPath);
}

}  // namespace kytdb::LockedWrites
