#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "kytdb/records/LockFile.h"

namespace kytdb {

// Held around one change of a shared file of the data folder (global options, aircraft register, notices), so
// that programs sharing the folder change those files one after another; the change re-reads the file under it.
// A thread that already holds it may take it again. Waits a few seconds for another program's change to end, with
// the program's wait sign shown, then raises "the data folder is busy" (error 1). It is the system's lock on a lock
// file (LockFile), which the system lets go when its holder ends. Anything at its name that is no lock file, or a
// lock file this user may not write, refuses every change of the shared files (error 1, naming it). Where no lock
// file can be made at all, or the file system takes no locks, the change goes on to its write, which the library
// refuses (LockedWrites): a load that writes nothing passes.
class SharedFilesLock {
public:
    explicit SharedFilesLock(const QString& folder);
    ~SharedFilesLock();
    SharedFilesLock(const SharedFilesLock&) = delete;
    SharedFilesLock& operator=(const SharedFilesLock&) = delete;

    // What a program shows its user while a change waits for another program's (the library knows no windows):
    // made when the lock is found held elsewhere and the wait begins, let go when the wait ends, however it ends.
    using WaitSign = std::function<std::shared_ptr<void>()>;
    // Puts the program's sign in force for every lock of the process; returns the one it replaces. None at first.
    static WaitSign SetWaitSign(WaitSign sign);

    // What a change that gave up waiting raises, so that a caller may tell that cause from the others.
    static QString BusyText();
    // The lock file's name: hidden, and matching no pattern of the crew files or of the shared files.
    static QString FileName();
    // The full path of the folder's lock file.
    static QString PathOf(const QString& folder) { return LockPath(folder); }
    // True when no program changes the folder's shared files now (this thread may hold the lock): a look, which
    // takes nothing and makes, opens for writing or removes no file; a missing lock file is free.
    static bool IsFree(const QString& folder);

private:
    static QString LockPath(const QString& folder);
    LockFile::State TakeWaiting();

    QString m_path;
    std::unique_ptr<LockFile> m_lock;
};

}  // namespace kytdb
