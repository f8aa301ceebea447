#include "kytdb/folder/SharedFilesLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QThread>
#include <utility>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/LeftoverFiles.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/records/SharedFilesHold.h"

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

// The notice files' stores hold the folder's shared files through this lock.
const bool kHoldInstalled = [] {
    SharedFilesHold::Install(
        [](const QString& folder) -> std::shared_ptr<void> { return std::make_shared<SharedFilesLock>(folder); });
    return true;
}();

}  // namespace

SharedFilesLock::SharedFilesLock(const QString& folder, Use use) : m_path(LockPath(folder)) {
    if (Depths().value(m_path) > 0) {
        ++Depths()[m_path];
        m_counted = true;
        return;
    }
    m_lock = std::make_unique<LockFile>(m_path);
    if (const LockFile::State state = TakeWaiting(folder, use); state != LockFile::State::Held) {
        Refuse(state, use);
    } else if (use == Use::Change) {
        LeftoverFiles::RemoveUnder(m_path);
    }
    if (use == Use::Read) return;
    Depths()[m_path] = 1;
    m_counted = true;
}

// A lock that could not be had: the change (or reading) is refused where the cause says it must be, and otherwise
// goes on without it.
void SharedFilesLock::Refuse(LockFile::State state, Use use) {
    const QString problem = m_lock->Problem();
    m_lock.reset();
    if (state == LockFile::State::HeldElsewhere) ErrorDescriptions::RaiseError(KytErrorCode::General, BusyText());
    // A folder, a FIFO or a link at the lock's name would let changes of the shared files go unguarded, and so would
    // a lock call that failed: nothing is known of the other holders.
    if (state == LockFile::State::NotALock || state == LockFile::State::Failed)
        ErrorDescriptions::RaiseError(KytErrorCode::General, problem);
    // A lock file this user may not open cannot be taken; a reader reads the folder as it stands.
    if (state == LockFile::State::NotWritable && use == Use::Change)
        ErrorDescriptions::RaiseError(KytErrorCode::General, problem);
    // Where no lock file can be made (a full disk, a folder this user may not write) or the file system takes no
    // locks, the change goes on to its write, which the library refuses in a folder that takes no locks
    // (LockedWrites) and which fails, if it must, with the file's own error elsewhere: a load that writes nothing
    // passes.
}

QString SharedFilesLock::BusyText() {
    return QStringLiteral("The data folder is busy: another program is changing its shared files. Please try again.");
}

// Held, or why not once the holder did not let go in time or the lock cannot be had at all.
LockFile::State SharedFilesLock::TakeWaiting(const QString& folder, Use use) {
    const auto take = [&] { return use == Use::Read ? m_lock->TakeShared() : m_lock->Take(); };
    LockFile::State state = take();
    if (state == LockFile::State::Held) return state;
    // A folder this program only views is written by none of its changes: they go on to the write, which tells
    // that cause, rather than wait for a holder or name a lock file this user could never take.
    if (use == Use::Change && (state == LockFile::State::HeldElsewhere || state == LockFile::State::NotWritable) &&
        LockedWrites::FolderLockFailure(folder) != 0)
        return LockFile::State::NotMade;
    if (state != LockFile::State::HeldElsewhere) return state;
    const WaitSign& sign = InstalledWaitSign();
    const std::shared_ptr<void> shown = sign ? sign() : nullptr;
    const QDeadlineTimer deadline(kWaitAtMost);
    while (state == LockFile::State::HeldElsewhere && !deadline.hasExpired()) {
        QThread::msleep(kBetweenTriesMs);
        state = take();
    }
    return state;
}

SharedFilesLock::WaitSign SharedFilesLock::SetWaitSign(WaitSign sign) {
    return std::exchange(InstalledWaitSign(), std::move(sign));
}

SharedFilesLock::~SharedFilesLock() {
    if (m_counted && --Depths()[m_path] == 0) Depths().remove(m_path);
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
