#pragma once

#include <QString>
#include <chrono>

class QLockFile;

namespace kytdb {
class TakenOverLock;
}

// The lock files of the data folder (QLockFile) name their holder, its process and computer. QLockFile takes over the
// lock of a holder on this computer that has ended only where it may open the file for writing, which in a folder a
// group shares is not so for a file another user made with a private umask; and a holder ended between making the
// file and writing its name in (a kill, a crash) leaves a lock file that names nobody, which QLockFile could only
// clear by its age. Such files are taken over here, by any user who may write the folder.
namespace kytdb::AbandonedLockFile {

// Removes the lock file when its holder is gone: it names a holder on this computer whose process has ended, it is
// older than `staleAfter` (zero: never by its age), or it names no holder once it is older than any holder takes to
// write its name (a younger one is waited for, less than a second); and no process of this computer holds it open.
// True when it was removed. Only the folder changes, so a user who may write the folder removes the file another
// user's ended program left, whatever the file allows. A file another program holds, or a link, is never touched.
bool RemoveIfAbandoned(const QString& path, std::chrono::milliseconds staleAfter);

// The lock QLockFile takes while it removes another (the lock file's name and ".rmlock"), and the age after which
// QLockFile itself takes that one over.
QString RemovalLockPath(const QString& path);
inline const QString kRemovalLockSuffix = QStringLiteral(".rmlock");
constexpr std::chrono::seconds kRemovalLockStaleAfter{30};

// Takes the lock at once if it is free, or once a lock file whose holder is gone is removed as above (by the lock's
// stale time). The lock file taken gets the access a folder its group shares asks for. Where the folder's sticky bit
// keeps another user's abandoned file from being removed, it is taken over where it stands into `inPlace` (when
// given; the lock is then held there, not by `lock`). False, touching nothing, while NotALock names an entry.
bool TryLock(QLockFile& lock, const QString& path, TakenOverLock* inPlace = nullptr);

// What stands at the lock's name or at its removal lock's when it is not a lock file (a folder, a FIFO, a link,
// ...): ErrorDescriptions::NotALockFile naming it; empty when both are lock files or nothing. Such an entry is never
// opened, waited on, or taken for a lock held.
QString NotALock(const QString& path);

// A lock file in a folder this program cannot change (read-only, or a copy on read-only media), which no program
// holds: it names a holder on this computer whose process has ended, or it names no holder and is older than any
// holder takes to write its name, and no process holds it open. Such a file stays for ever, but holds nobody; a
// folder that takes changes has it taken over instead.
bool StaysWithoutHolder(const QString& path);

// Takes the lock over and lets it go, which removes its file (or, where the folder's sticky bit keeps another user's
// file, leaves it naming a holder that has ended), when no program holds it: its holder on this computer
// has ended, it names no holder (as above), or it is older than `staleAfter` (zero: never by its age). True when
// the lock was free, also when it stays without a holder (StaysWithoutHolder); a lock another program holds, or another
// lock of this program, is never touched.
bool RemoveIfUnheld(const QString& path, std::chrono::milliseconds staleAfter);

}  // namespace kytdb::AbandonedLockFile
