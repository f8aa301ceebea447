#include "kytdb/records/AbandonedLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <chrono>

namespace kytdb::AbandonedLockFile {
namespace {

// A holder writes its name into the lock file a moment after making it: far less than this.
constexpr qint64 kNamelessForMs = 1000;

bool NamesAHolder(const QString& path) {
    qint64 pid = 0;
    QString host;
    QString application;
    return QLockFile(path).getLockInfo(&pid, &host, &application);
}

bool SameFile(int fd, const QString& path) {
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The process of the lock file's holder, which lives on this computer, has ended. A process of another user still
// answers (with "not permitted"): only a process that is gone counts.
bool HolderProcessEnded(const QString& path) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(path).getLockInfo(&pid, &host, &application)) return false;
    return pid > 0 && host == QSysInfo::machineHostName() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Nobody keeps the file locked by the system, as every living holder does.
bool HeldOpenByNobody(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

bool StaysWithoutHolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink()) return false;
    // Checked as this process acts (its effective user), which is what a removal would meet.
    if (::faccessat(AT_FDCWD, QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return false;
    const bool ended = NamesAHolder(path) ? HolderProcessEnded(path)
                                          : info.lastModified().msecsTo(QDateTime::currentDateTime()) >= kNamelessForMs;
    return ended && HeldOpenByNobody(path);
}

bool RemoveIfAbandoned(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || NamesAHolder(path)) return false;
    // A file made a moment ago may be a living holder's that has not written its name yet: it gets that moment.
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    // A time stamp ahead of this computer's clock is another computer's: QLockFile's age rule stays for it.
    if (age < 0) return false;
    if (age < kNamelessForMs) {
        QThread::msleep(static_cast<unsigned long>(kNamelessForMs - age));
        if (NamesAHolder(path)) return false;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Every holder keeps its lock file locked by the system while it lives; the system lets go when it ends.
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // One remover at a time, as QLockFile does it, and only the file looked at, not one made since.
        QLockFile removing(path + QStringLiteral(".rmlock"));
        if (removing.tryLock(std::chrono::milliseconds(0)) && SameFile(fd, path) && !NamesAHolder(path)) {
            removed = ::unlink(QFile::encodeName(path).constData()) == 0;
        }
    }
    ::close(fd);
    return removed;
}

bool TryLock(QLockFile& lock, const QString& path) {
    constexpr std::chrono::milliseconds kAtOnce{0};
    return lock.tryLock(kAtOnce) ||
           (lock.error() == QLockFile::LockFailedError && RemoveIfAbandoned(path) && lock.tryLock(kAtOnce));
}

bool RemoveIfUnheld(const QString& path, std::chrono::milliseconds staleAfter) {
    QLockFile lock(path);
    lock.setStaleLockTime(staleAfter);
    if (!TryLock(lock, path)) return lock.error() == QLockFile::LockFailedError && StaysWithoutHolder(path);
    lock.unlock();
    return true;
}

}  // namespace kytdb::AbandonedLockFile
