#include "kytdb/records/SharedFilesLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QLockFile>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/records/AbandonedLockFile.h"

namespace kytdb {
namespace {

// A change of a shared file takes milliseconds; one still held after this long belongs to a program that hangs.
constexpr std::chrono::seconds kStaleAfter{30};
constexpr std::chrono::seconds kWaitAtMost{10};
constexpr std::chrono::milliseconds kTryFor{200};

// How many times this thread holds each folder's lock, so that a change made inside another takes it again freely.
QHash<QString, int>& Depths() {
    thread_local QHash<QString, int> depths;
    return depths;
}

SharedFilesLock::WaitSign& InstalledWaitSign() {
    static SharedFilesLock::WaitSign sign;
    return sign;
}

}  // namespace

SharedFilesLock::SharedFilesLock(const QString& folder) : m_path(LockPath(folder)) {
    if (Depths().value(m_path) > 0) {
        ++Depths()[m_path];
        return;
    }
    // A folder, a FIFO or a link at the lock's name would let changes of the shared files go unguarded.
    if (const QString odd = AbandonedLockFile::NotALock(m_path); !odd.isEmpty())
        ErrorDescriptions::RaiseError(KytErrorCode::General, odd);
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(kStaleAfter);
    if (!TryLock()) {
        const bool busy =
            m_lock->error() == QLockFile::LockFailedError && !AbandonedLockFile::StaysWithoutHolder(m_path);
        m_lock.reset();
        // Where no lock file can be made (a full disk, a folder this user may not write), the change goes on to its
        // write, which the library refuses in a folder that takes no locks (LockedWrites) and which fails, if it
        // must, with the file's own error elsewhere: a load that writes nothing passes.
        if (busy) ErrorDescriptions::RaiseError(KytErrorCode::General, BusyText());
    }
    Depths()[m_path] = 1;
}

QString SharedFilesLock::BusyText() {
    return QStringLiteral("The data folder is busy: another program is changing its shared files. Please try again.");
}

// The lock of a holder on this computer that has ended, one of another computer by its age, and a lock file that names
// no holder are taken over (AbandonedLockFile), whichever user's program left them.
bool SharedFilesLock::TryLock() {
    if (AbandonedLockFile::TryLock(*m_lock, m_path, &m_inPlace)) return true;
    // A holder that has ended, whose file cannot be removed, is not waited for.
    if (m_lock->error() != QLockFile::LockFailedError || AbandonedLockFile::StaysWithoutHolder(m_path)) return false;
    const WaitSign& sign = InstalledWaitSign();
    const std::shared_ptr<void> shown = sign ? sign() : nullptr;
    const QDeadlineTimer deadline(kWaitAtMost);
    for (;;) {
        if (m_lock->tryLock(kTryFor)) {
            SharedFolderMode::ApplyTo(m_path);
            return true;
        }
        if (m_lock->error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
        if (AbandonedLockFile::TryLock(*m_lock, m_path, &m_inPlace)) return true;
    }
}

SharedFilesLock::WaitSign SharedFilesLock::SetWaitSign(WaitSign sign) {
    return std::exchange(InstalledWaitSign(), std::move(sign));
}

SharedFilesLock::~SharedFilesLock() {
    if (--Depths()[m_path] == 0) Depths().remove(m_path);
    if (m_lock) m_lock->unlock();
}

QString SharedFilesLock::FileName() {
    return QStringLiteral(".kytfolder.lock");
}

QString SharedFilesLock::LockPath(const QString& folder) {
    return QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath(FileName()));
}

bool SharedFilesLock::IsFree(const QString& folder) {
    const QString path = LockPath(folder);
    return Depths().value(path) > 0 || AbandonedLockFile::RemoveIfUnheld(path, kStaleAfter);
}

}  // namespace kytdb
