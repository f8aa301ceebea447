#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "kytdb/records/TakenOverLock.h"

class QLockFile;

namespace kytdb {

// Held around one change of a shared file of the data folder (global options, aircraft register, notices), so
// that programs sharing the folder change those files one after another; the change re-reads the file under it.
// A thread that already holds it may take it again. Waits a few seconds for another program's change to end, with
// the program's wait sign shown, then raises "the data folder is busy" (error 1); where no lock file can be made at
// all, the change goes ahead without.
// The lock file names its holder (process, computer): the lock of a program of this computer that ended without
// letting go (a crash, a kill) is taken over at once, one of another computer after 30 seconds.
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
    // True when no program changes the folder's shared files now (this thread may hold the lock). A lock file
    // whose holder ended is taken over and let go, which removes it; a held one is not waited for.
    static bool IsFree(const QString& folder);

private:
    static QString LockPath(const QString& folder);
    bool TryLock();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    // The lock of a holder that has ended, taken over where its file stands (a folder with the sticky bit).
    TakenOverLock m_inPlace;
};

}  // namespace kytdb
