#pragma once

#include <QString>

// The rule of the library's WriteGate: a program writes a file of a data folder only where the locks keep other
// programs off it. A folder in which this program can make no lock file (one this user may not write, a read-only
// mount) is only viewed, whatever its files allow: a lock that cannot be made guards nothing, and the rule that
// takes a dead holder's lock there as free lets this program read, never write. A crew member's files are written
// by the program that holds their lock; without it, only while no other program holds it either (a program of
// this library that shows the crew member always holds it, and a save through the library's objects takes it for
// the save: CrewWriteHold). A crew member of the open folder's table whose day file
// another program has renamed or deleted since gets no file of their name from a program that does not hold them.
namespace kytdb::LockedWrites {

// Why this program may not write the file at `path` now, or the empty text.
QString Refusal(const QString& path);

// Whether this program can make lock files in the folder.
bool FolderTakesLocks(const QString& folder);

// 0 where this program can make lock files in the folder and its file system keeps locks, else the system's error
// number that says why not (EACCES, EROFS, EPERM; ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL where a lock was refused there).
int FolderLockFailure(const QString& folder);

// "'<folder>' is open for viewing only: … (<the system's reason>) …", the reason of every write refused in the open
// data folder when it takes no locks. A write refused in another folder (an export's, an archive folder) says the
// system's reason alone: only the data folder is viewed.
QString ViewOnlyFolderText(const QString& folder, int failure);

// Why this program only views the folder as a data folder (the text above), or the empty text where it can make
// its lock files there.
QString ViewOnlyReason(const QString& folder);

// Where the folder's file system keeps the locks on this computer alone (core/LockReach: sshfs, a share that GNOME's
// file manager mounted, bindfs), the words that tell a user what that means, naming the share's kind
// (LockReach::KindInWords): Kyt on another computer, or through another mount on this one, cannot see this program's
// locks, so a change from a stale view is refused by the bytes but saves made through two mounts at once may be lost,
// and the road out (a share that the system's own client mounts, which whoever set up the computer can do). Empty
// elsewhere. Nothing is refused there: through this one mount the locks keep programs apart as ever.
QString LocalLocksWarning(const QString& folder);

}  // namespace kytdb::LockedWrites
