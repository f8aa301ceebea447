#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "kytdb/folder/LockFile.h"

namespace kytdb {

// Held around one change of a shared file of the data folder (global options, aircraft register, notices), so
// that programs sharing the folder change those files one after another; the change re-reads the file under it.
// A thread that already holds it may take it again. Waits a few seconds for another program's change to end, with
// the program's wait sign shown, then raises "the data folder is busy" (error 1). It is the system's lock on a lock
// file (LockFile), which the system lets go when its holder ends. Anything at its name that is no lock file, a
// lock file this user may not write, or a lock call that fails for any reason but a holder, refuses every change of
// the shared files (error 1, naming it). Where no lock file can be made at all, or the file system takes no locks,
// the change goes on at once to its write, which the library refuses (LockedWrites): a load that writes nothing
// passes, and a user who may only view the folder waits for nobody.
class SharedFilesLock {
public:
    // A change of the shared files holds the lock alone; a reading of them as of one moment (a backup's or a
    // restore's source) shares it with other readers, and needs no right to write the folder: where no lock file
    // can be opened there, the files are read as they stand.
    enum class Use { Change, Read };

    explicit SharedFilesLock(const QString& folder, Use use = Use::Change);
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
    LockFile::State TakeWaiting(const QString& folder, Use use);
    void Refuse(LockFile::State state, Use use);

    QString m_path;
    std::unique_ptr<LockFile> m_lock;
    // Whether this object counts among this thread's holds of the folder's lock for changes.
    bool m_counted = false;
};

}  // namespace kytdb
