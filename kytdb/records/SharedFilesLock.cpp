#include "kytdb/records/SharedFilesLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QThread>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/LeftoverFiles.h"
#include "kytdb/records/LockFile.h"

namespace kytdb {
namespace {

constexpr std::chrono::seconds kWaitAtMost{10};
// A change of a shared file takes milliseconds: the lock is tried again this often while another program holds it.
constexpr unsigned long kBetweenTriesMs = 20;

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
    m_lock = std::make_unique<LockFile>(m_path);
    if (const LockFile::State state = TakeWaiting(); state != LockFile::State::Held) {
        const QString problem = m_lock->Problem();
        m_lock.reset();
        if (state == LockFile::State::HeldElsewhere) ErrorDescriptions::RaiseError(KytErrorCode::General, BusyText());
        // A folder, a FIFO or a link at the lock's name would let changes of the shared files go unguarded, and a
        // lock file this user may not write cannot be taken.
        if (state == LockFile::State::NotALock || state == LockFile::State::NotWritable)
            ErrorDescriptions::RaiseError(KytErrorCode::General, problem);
        // Where no lock file can be made (a full disk, a folder this user may not write) or the file system takes no
        // locks, the change goes on to its write, which the library refuses in a folder that takes no locks
        // (LockedWrites) and which fails, if it must, with the file's own error elsewhere: a load that writes nothing
        // passes.
    } else {
        LeftoverFiles::RemoveUnder(m_path);
    }
    Depths()[m_path] = 1;
}

QString SharedFilesLock::BusyText() {
    return QStringLiteral("The data folder is busy: another program is changing its shared files. Please try again.");
}

// Held, or why not once the holder did not let go in time or the lock cannot be had at all.
LockFile::State SharedFilesLock::TakeWaiting() {
    LockFile::State state = m_lock->Take();
    if (state != LockFile::State::HeldElsewhere) return state;
    const WaitSign& sign = InstalledWaitSign();
    const std::shared_ptr<void> shown = sign ? sign() : nullptr;
    const QDeadlineTimer deadline(kWaitAtMost);
    while (state == LockFile::State::HeldElsewhere && !deadline.hasExpired()) {
        QThread::msleep(kBetweenTriesMs);
        state = m_lock->Take();
    }
    return state;
}

SharedFilesLock::WaitSign SharedFilesLock::SetWaitSign(WaitSign sign) {
    return std::exchange(InstalledWaitSign(), std::move(sign));
}

SharedFilesLock::~SharedFilesLock() {
    if (--Depths()[m_path] == 0) Depths().remove(m_path);
}

QString SharedFilesLock::FileName() {
    return QStringLiteral(".kytfolder.lock");
}

QString SharedFilesLock::LockPath(const QString& folder) {
    return QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath(FileName()));
}

bool SharedFilesLock::IsFree(const QString& folder) {
    const QString path = LockPath(folder);
    return Depths().value(path) > 0 || LockFile::Look(path) == LockFile::State::Free;
}

}  // namespace kytdb
