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
#include <cstdlib>
#include <limits>
#include <optional>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/records/TakenOverLock.h"

namespace kytdb::AbandonedLockFile {
namespace {

// A holder writes its name into the lock file a moment after making it: far less than this.
constexpr qint64 kNamelessForMs = 1000;

// No system numbers its processes beyond 32 bits.
constexpr qint64 kLargestProcessNumber = std::numeric_limits<quint32>::max();

// A holder names its process and its computer, which QLockFile always writes: a file that names no computer, or a
// process number no system gives, names nobody that could be found, and would otherwise hold the lock for ever.
bool NamesAHolder(const QString& path) {
    qint64 pid = 0;
    QString host;
    QString application;
    return QLockFile(path).getLockInfo(&pid, &host, &application) && !host.isEmpty() && pid <= kLargestProcessNumber;
}

bool SameFile(int fd, const QString& path) {
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Whether the lock file was made on this computer before it last started, as the computer's and the start's ids that
// QLockFile writes after the holder's name tell: its holder is gone, whatever process has its number now (after a
// power cut, a number is soon another process's, of another user, which still answers).
bool MadeBeforeThisStart(const QString& path) {
    QFile file;
    if (!EntryKind::OpenForReading(file, path)) return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    if (lines.size() < 5 || lines[3].isEmpty() || lines[4].isEmpty()) return false;
    return lines[3] == QSysInfo::machineUniqueId() && lines[4] != QSysInfo::bootUniqueId();
}

// The process of the lock file's holder, which lives on this computer, has ended. A process of another user still
// answers (with "not permitted"): only a process that is gone counts, or one of an earlier start of the computer.
bool HolderProcessEnded(const QString& path) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(path).getLockInfo(&pid, &host, &application)) return false;
    if (pid <= 0 || host != QSysInfo::machineHostName()) return false;
    // No process of this computer has a number beyond its own type, which would ask another process (or all of them).
    if (pid > std::numeric_limits<pid_t>::max()) return true;
    return (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) || MadeBeforeThisStart(path);
}

// Nobody keeps the file locked by the system, as every living holder does.
bool HeldOpenByNobody(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// The file's last change, in milliseconds before now (negative: ahead of this computer's clock).
qint64 AgeOf(const struct stat& info) {
    const QDateTime changed =
        QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec).addMSecs(info.st_mtim.tv_nsec / 1000000);
    return changed.msecsTo(QDateTime::currentDateTime());
}

bool SameStamp(const struct stat& before, const struct stat& now) {
    return before.st_dev == now.st_dev && before.st_ino == now.st_ino && before.st_size == now.st_size &&
           before.st_mtim.tv_sec == now.st_mtim.tv_sec && before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

// A file that names no holder gets the moment a holder takes to write its name after making it. Its age tells when
// that moment is over; a time stamp ahead of this computer's clock (another computer's, or one set by hand) tells no
// age, and would hold the lock until that time came: such a file is watched through the moment instead. The stamp
// from before the wait, for a file that was watched.
std::optional<struct stat> WaitTheNamingMoment(const QString& path, const struct stat& info) {
    if (NamesAHolder(path)) return std::nullopt;
    const qint64 age = AgeOf(info);
    if (age >= kNamelessForMs) return std::nullopt;
    QThread::msleep(static_cast<unsigned long>(age >= 0 ? kNamelessForMs - age : kNamelessForMs));
    return age < 0 ? std::optional<struct stat>(info) : std::nullopt;
}

// Whether the lock file's holder is gone, as its content and age tell: a holder of this computer whose process has
// ended, one older than `staleAfter` (zero: never by its age), or a file that has named nobody for longer than any
// holder takes to write its name: by its age, or, watched from `watched`, unchanged through that moment.
bool HolderGone(const QString& path, const struct stat& info, std::chrono::milliseconds staleAfter,
                const std::optional<struct stat>& watched) {
    const qint64 age = AgeOf(info);
    if (staleAfter.count() > 0 && std::abs(age) > staleAfter.count()) return true;
    if (NamesAHolder(path)) return HolderProcessEnded(path);
    return age >= kNamelessForMs || (watched && SameStamp(*watched, info));
}

bool TakeRemovalLock(QLockFile& removing, const QString& path, TakenOverLock& removingInPlace);

// Whether the descriptor may write the file it is open on.
bool Writable(int fd) {
    return (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
}

// Removes the lock file at the path when its holder is gone. Only the folder is changed (the file is unlinked, never
// written), so that any user who may write the folder takes over the lock of another user's ended program.
// Every remover first locks the file by the system, as every living holder keeps it locked: of two programs that
// take over the same lock at once, only one removes it, and a file made since is never the one removed.
// In a folder with the sticky bit, where only the file's owner may remove it, the file is taken over where it stands
// instead (into `inPlace`, when given), still under the same look: of two takers, only the one that holds it by the
// system writes its name in.
bool RemoveIfGone(const QString& path, std::chrono::milliseconds staleAfter, bool underRemovalLock,
                  TakenOverLock* inPlace) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // A file made a moment ago may be a living holder's that has not written its name yet: it gets that moment.
    const std::optional<struct stat> watched = WaitTheNamingMoment(path, info);
    // Opened to be written where it may have to be taken over in place and the file lets this user write it.
    int fd = inPlace ? EntryKind::OpenRegular(path, O_RDWR | O_NOFOLLOW) : -1;
    if (fd < 0) fd = EntryKind::OpenRegular(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    bool removed = false;
    bool kept = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // One remover at a time, as QLockFile does it, so that its own removal never meets this one half way.
        QLockFile removing(RemovalLockPath(path));
        TakenOverLock removingInPlace;
        struct stat held {};
        if ((!underRemovalLock || TakeRemovalLock(removing, path, removingInPlace)) && SameFile(fd, path) &&
            ::fstat(fd, &held) == 0 && HolderGone(path, held, staleAfter, watched) && SameFile(fd, path)) {
            removed = ::unlink(name.constData()) == 0;
            if (!removed && (errno == EPERM || errno == EACCES) && inPlace && Writable(fd)) {
                kept = true;
                removed = inPlace->Take(fd);
            }
        }
    }
    if (!kept) ::close(fd);
    return removed;
}

// The lock of the removal itself, taken over in the same way when a remover ended while holding it. A living remover
// holds it for a moment (QLockFile's own, in another program that tries the same lock, too): that moment is waited.
bool TakeRemovalLock(QLockFile& removing, const QString& path, TakenOverLock& removingInPlace) {
    constexpr std::chrono::milliseconds kAtOnce{0};
    constexpr std::chrono::milliseconds kRemoverMoment{300};
    const QString removalPath = RemovalLockPath(path);
    // QLockFile would wait on a FIFO at the name for ever, reading who holds it.
    if (!EntryKind::NotOwnFile(removalPath).isEmpty()) return false;
    removing.setStaleLockTime(kRemovalLockStaleAfter);
    if (removing.tryLock(kRemoverMoment)) {
        SharedFolderMode::ApplyTo(removalPath);
        return true;
    }
    if (removing.error() != QLockFile::LockFailedError ||
        !RemoveIfGone(removalPath, kRemovalLockStaleAfter, false, &removingInPlace))
        return false;
    if (removingInPlace.IsHeld()) return true;
    const bool taken = removing.tryLock(kAtOnce);
    if (taken) SharedFolderMode::ApplyTo(removalPath);
    return taken;
}

}  // namespace

QString RemovalLockPath(const QString& path) {
    return path + kRemovalLockSuffix;
}

bool StaysWithoutHolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Checked as this process acts (its effective user), which is what a removal would meet.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0) return false;
    const std::optional<struct stat> watched = WaitTheNamingMoment(path, info);
    struct stat now {};
    constexpr std::chrono::milliseconds kNeverByAge{0};
    return ::lstat(name.constData(), &now) == 0 && HolderGone(path, now, kNeverByAge, watched) &&
           HeldOpenByNobody(path);
}

bool RemoveIfAbandoned(const QString& path, std::chrono::milliseconds staleAfter) {
    return RemoveIfGone(path, staleAfter, true, nullptr);
}

QString NotALock(const QString& path) {
    for (const QString& name : {path, RemovalLockPath(path)}) {
        if (const QString odd = EntryKind::NotOwnFile(name); !odd.isEmpty())
            return ErrorDescriptions::NotALockFile(name, odd);
    }
    return {};
}

bool TryLock(QLockFile& lock, const QString& path, TakenOverLock* inPlace) {
    constexpr std::chrono::milliseconds kAtOnce{0};
    // QLockFile would wait for ever on a FIFO at either name, and take a folder or a link for a lock held.
    if (!NotALock(path).isEmpty()) return false;
    if (lock.tryLock(kAtOnce)) {
        // Made with the user's umask; a kill before this leaves a file that is taken over all the same.
        SharedFolderMode::ApplyTo(path);
        return true;
    }
    if (lock.error() != QLockFile::LockFailedError ||
        !RemoveIfGone(path, lock.staleLockTimeAsDuration(), true, inPlace))
        return false;
    if (inPlace && inPlace->IsHeld()) return true;
    const bool taken = lock.tryLock(kAtOnce);
    if (taken) SharedFolderMode::ApplyTo(path);
    return taken;
}

bool RemoveIfUnheld(const QString& path, std::chrono::milliseconds staleAfter) {
    QLockFile lock(path);
    lock.setStaleLockTime(staleAfter);
    // Where the sticky bit keeps the file, it is taken over where it stands and let go, which leaves it naming a holder
    // that has ended.
    TakenOverLock inPlace;
    if (!TryLock(lock, path, &inPlace)) return lock.error() == QLockFile::LockFailedError && StaysWithoutHolder(path);
    lock.unlock();
    return true;
}

}  // namespace kytdb::AbandonedLockFile
