#include "kytdb/folder/LockFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSysInfo>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <utility>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/SharedFolderMode.h"

namespace kytdb {
namespace {

// The first line of what a holder writes: a file without it (an earlier version's, or one whose holder has not
// written yet) names nobody.
constexpr char kMark[] = "kytlock";
constexpr qint64 kMostRead = 4096;

// Earlier versions took a second lock at this name while they removed a lock file. A file there is no matter now,
// but anything else stands where a lock of those versions would be, and is a lock nobody can take, as at the name.
const QString kOldRemovalSuffix = QStringLiteral(".rmlock");

std::function<int(const char*)>& StepHook() {
    static std::function<int(const char*)> hook;
    return hook;
}

int Step(const char* call) {
    return StepHook() ? StepHook()(call) : 0;
}

// The folders whose file system refused a lock, with the system's reason.
struct Refusals {
    QMutex mutex;
    QHash<QString, int> byFolder;
    std::atomic<bool> any{false};
};

Refusals& TheRefusals() {
    static Refusals refusals;
    return refusals;
}

// The lock paths the library makes are clean and absolute: their folder is their text up to the last slash.
QString FolderOf(const QString& path) {
    if (path.startsWith(u'/') && !path.contains(QStringLiteral("/."))) {
        const qsizetype slash = path.lastIndexOf(u'/');
        return slash == 0 ? QStringLiteral("/") : path.left(slash);
    }
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

void NoteRefusal(const QString& path, int error) {
    Refusals& refusals = TheRefusals();
    QMutexLocker locker(&refusals.mutex);
    refusals.byFolder.insert(FolderOf(path), error);
    refusals.any = true;
}

QString UserNamed(uid_t uid);

// Asked once per process: the user and program do not change while it runs.
QString UserName() {
    static const QString name = UserNamed(::geteuid());
    return name;
}

QString ProgramName() {
    static const QString name = [] {
        char target[4096];
        const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
        if (length <= 0) return QString();
        QString file = QFileInfo(QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)))).fileName();
        const QString deleted = QStringLiteral(" (deleted)");
        if (file.endsWith(deleted)) file.chop(deleted.size());
        return file;
    }();
    return name;
}

QString HostName() {
    static const QString name = QSysInfo::machineHostName();
    return name;
}

// The lines of a holder's text that stay while the program runs (program, computer, user), made once: a taking
// writes them with its process and the time, and nothing else.
const QByteArray& FixedLines() {
    static const QByteArray lines =
        ProgramName().toUtf8() + '\n' + HostName().toUtf8() + '\n' + UserName().toUtf8() + '\n';
    return lines;
}

// The time as a holder's text gives it ("2026-05-04T10:20:30Z"), from the system's clock without a time zone.
QByteArray UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32];
    if (!::gmtime_r(&now, &parts)) return {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return QByteArray(text, static_cast<qsizetype>(length));
}

// The name of the user with that number, or the number where the system knows none.
QString UserNamed(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

LockFile::Holder ReadHolder(int fd) {
    QByteArray text(kMostRead, '\0');
    const ssize_t length = ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    if (length <= 0) return {};
    text.truncate(length);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 5 || lines[0] != kMark) return {};
    return {QString::fromUtf8(lines[3]), QString::fromUtf8(lines[4]), QString::fromUtf8(lines[2])};
}

// What an entry at the lock's name is when it is no lock file of ours.
QString OddKind(const QString& path) {
    const QString kind = EntryKind::NotOwnFile(path);
    return kind.isEmpty() ? QStringLiteral("not a regular file") : kind;
}

QString OddKindOf(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? QStringLiteral("a folder") : QString();
    return info.st_nlink > 1 ? QStringLiteral("a second name of another file (a hard link)") : QString();
}

// The kind of what stands at the name, from the open file's look; the empty text for a lock file.
QString OddKindOfOpen(const struct stat& info, const QString& path) {
    if (S_ISREG(info.st_mode) && info.st_nlink > 1) return OddKindOf(info);
    return S_ISREG(info.st_mode) ? QString() : OddKind(path);
}

// An open of the name that meets something other than a file (a link: ELOOP; a folder: EISDIR; a socket: ENXIO).
bool OpenMetOddEntry(int error) {
    return error == ELOOP || error == EISDIR || error == ENXIO || error == ENOTDIR;
}

// What stands at the old removal lock's name, when it is anything but a file of one name or nothing: a lock of those
// versions could be held through any name of the file.
QString OddOldRemovalLock(const QString& path) {
    const QString removal = path + kOldRemovalSuffix;
    struct stat info {};
    if (::lstat(QFile::encodeName(removal).constData(), &info) != 0) return {};
    if (S_ISREG(info.st_mode) && info.st_nlink == 1) return {};
    const QString kind = S_ISREG(info.st_mode) ? OddKindOf(info) : OddKind(removal);
    return ErrorDescriptions::NotALockFile(removal, kind);
}

// A lock file that this user may not open (another user's, made under a umask that kept the group out, or left so by
// an earlier version), with who can mend it: a taker who owns it gives the group its access back.
QString NotOpenableText(const QString& path, int error) {
    struct stat info {};
    const QString owner = ::stat(QFile::encodeName(path).constData(), &info) == 0
                              ? QStringLiteral(" (its owner '") + UserNamed(info.st_uid) + QStringLiteral("')")
                              : QString();
    return QStringLiteral("the lock file '") + path + QStringLiteral("' may not be opened by this user (") +
           ErrorDescriptions::SystemReason(error) + QStringLiteral("): whoever may write it") + owner +
           QStringLiteral(
               ", or the folder's owner, can give the folder's group read and write access to it (chmod "
               "g+rw); a program of its owner gives it back when it next takes the lock");
}

QString LockCallFailedText(const QString& path, int error) {
    return QStringLiteral("the lock on the lock file '") + path + QStringLiteral("' could not be asked for (") +
           ErrorDescriptions::SystemReason(error) + u')';
}

QString LocksRefusedText(const QString& path, int error) {
    return QStringLiteral("the file system refuses the lock on the lock file '") + path + QStringLiteral("' (") +
           ErrorDescriptions::SystemReason(error) + u')';
}

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

LockFile::LockFile(QString path) : m_path(std::move(path)) {}

LockFile::~LockFile() {
    Release();
}

void LockFile::SetStepHook(std::function<int(const char* call)> hook) {
    StepHook() = std::move(hook);
}

QByteArray LockFile::Contents() {
    // The process is asked each time: a forked child holds its own locks.
    return QByteArray(kMark) + '\n' + QByteArray::number(::getpid()) + '\n' + FixedLines() + UtcNow() + '\n';
}

LockFile::Holder LockFile::ThisProgram() {
    return {HostName(), UserName(), ProgramName()};
}

bool LockFile::RefusesLocks(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

int LockFile::LocksRefusedIn(const QString& folder) {
    Refusals& refusals = TheRefusals();
    if (!refusals.any) return 0;
    QMutexLocker locker(&refusals.mutex);
    return refusals.byFolder.value(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), 0);
}

LockFile::State LockFile::Fail(State state, int fd) {
    if (fd >= 0) ::close(fd);
    return state;
}

LockFile::State LockFile::Take() {
    return TakeAs(F_WRLCK);
}

LockFile::State LockFile::TakeShared() {
    return TakeAs(F_RDLCK);
}

LockFile::State LockFile::TakeAs(short type) {
    if (m_fd >= 0) return State::Held;
    m_holder = {};
    m_problem.clear();
    Step("look-old");
    if (QString odd = OddOldRemovalLock(m_path); !odd.isEmpty()) {
        m_problem = std::move(odd);
        return State::NotALock;
    }
    bool made = false;
    const int fd = OpenToTake(type, &made);
    if (fd >= 0) return Opened(fd, made, type);
    const int error = errno;
    if (OpenMetOddEntry(error)) {
        m_problem = ErrorDescriptions::NotALockFile(m_path, OddKind(m_path));
        return State::NotALock;
    }
    if ((error == EACCES || error == EPERM) && QFileInfo::exists(m_path)) {
        // A program of another user that has just made the file gives the group its access right after; by then
        // it holds it, and is named.
        if (Look(m_path, &m_holder, &m_problem) == State::HeldElsewhere) return State::HeldElsewhere;
        m_problem = NotOpenableText(m_path, error);
        return State::NotWritable;
    }
    // The system's reason tells a full disk, its inodes run out, from a folder refused.
    m_problem = QStringLiteral("the lock file '") + m_path + QStringLiteral("' could not be made (") +
                ErrorDescriptions::SystemReason(error) + u')';
    return State::NotMade;
}

// The lock file opened for the taking (made where it is missing and may be made), or -1 with errno. A shared take
// opens it for reading where this user may not write it.
int LockFile::OpenToTake(short type, bool* made) {
    const QByteArray name = QFile::encodeName(m_path);
    Step("open");
    int fd = ::open(name.constData(), O_RDWR | kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
        // Made once, never with O_EXCL: whoever makes it, or opens the one another program made a moment ago, then
        // takes the system's lock on it, which only one open file gets.
        Step("open");
        fd = ::open(name.constData(), O_RDWR | O_CREAT | kOpenFlags, 0666);
        *made = fd >= 0;
        return fd;
    }
    if (fd < 0 && type == F_RDLCK && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        Step("open");
        fd = ::open(name.constData(), O_RDONLY | kOpenFlags);
    }
    return fd;
}

// The taking, once the lock file is open as `fd`.
LockFile::State LockFile::Opened(int fd, bool made, short type) {
    Step("fstat");
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        m_problem = ErrorDescriptions::NotALockFile(m_path, QStringLiteral("not a regular file"));
        return Fail(State::NotALock, fd);
    }
    if (const QString odd = OddKindOfOpen(info, m_path); !odd.isEmpty()) {
        m_problem = ErrorDescriptions::NotALockFile(m_path, odd);
        return Fail(State::NotALock, fd);
    }
    // Another user of a folder its group shares must be able to open it for writing, to take its lock: a file made
    // now gets the group's access, and one that lacks it (its maker killed before it gave it, an earlier version's,
    // a umask that keeps the group out) gets it back from any taker who owns it.
    constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
    if (made || (info.st_uid == ::geteuid() && (info.st_mode & kGroupReadWrite) != kGroupReadWrite))
        SharedFolderMode::Apply(fd, info, FolderOf(m_path));
    const int injected = Step("lock");
    struct flock lock = WholeFile(type);
    if (injected != 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = injected != 0 ? injected : errno;
        if (error == EAGAIN || error == EACCES) {
            m_holder = ReadHolder(fd);
            return Fail(State::HeldElsewhere, fd);
        }
        if (RefusesLocks(error)) {
            m_problem = LocksRefusedText(m_path, error);
            NoteRefusal(m_path, error);
            return Fail(State::NoLocks, fd);
        }
        // Nothing is known of the other takers: a change made now could be made beside another's.
        m_problem = LockCallFailedText(m_path, error);
        return Fail(State::Failed, fd);
    }
    m_fd = fd;
    if (type != F_WRLCK) return State::Held;
    // Only now, as the holder: a reader of the file before this names nobody, which decides nothing.
    Step("write");
    const QByteArray contents = Contents();
    if (::pwrite(fd, contents.constData(), static_cast<size_t>(contents.size()), 0) == contents.size()) {
        (void)::ftruncate(fd, contents.size());
        // The times the file system gave that write are its clock's, which the stamps of the folder's files are
        // judged settled by: every save, and every check of a view under a lock, follows a taking.
        FileStamp::NoteWritten(fd);
    }
    return State::Held;
}

void LockFile::Release() {
    if (m_fd < 0) return;
    // Closing the only descriptor of the open file lets the system's lock go. The file stays for the next taker.
    ::close(m_fd);
    m_fd = -1;
}

LockFile::State LockFile::Look(const QString& path, Holder* holder, QString* problem) {
    const auto tell = [&](State state, QString text) {
        if (problem) *problem = std::move(text);
        return state;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | kOpenFlags);
    if (fd < 0) {
        const int error = errno;
        // Nobody holds a lock whose file is missing (a taking still meets what stands at the old removal lock's
        // name): one call of the system, as a write that no program holds asks.
        if (error == ENOENT) return State::Free;
        if (OpenMetOddEntry(error)) return tell(State::NotALock, ErrorDescriptions::NotALockFile(path, OddKind(path)));
        // A lock file this user may not read tells nothing of its holders: that cause, with who can mend it.
        if (error == EACCES || error == EPERM) return tell(State::NotWritable, NotOpenableText(path, error));
        return tell(State::Failed, LockCallFailedText(path, error));
    }
    struct stat info {};
    const QString odd = ::fstat(fd, &info) != 0 ? QStringLiteral("not a regular file") : OddKindOfOpen(info, path);
    if (!odd.isEmpty()) {
        ::close(fd);
        return tell(State::NotALock, ErrorDescriptions::NotALockFile(path, odd));
    }
    if (QString oldOdd = OddOldRemovalLock(path); !oldOdd.isEmpty()) {
        ::close(fd);
        return tell(State::NotALock, oldOdd);
    }
    struct flock lock = WholeFile(F_WRLCK);
    State state = State::Free;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) {
        const int error = errno;
        if (RefusesLocks(error)) {
            NoteRefusal(path, error);
            state = tell(State::NoLocks, LocksRefusedText(path, error));
        } else {
            state = tell(State::Failed, LockCallFailedText(path, error));
        }
    } else if (lock.l_type != F_UNLCK) {
        state = State::HeldElsewhere;
        if (holder) *holder = ReadHolder(fd);
    }
    ::close(fd);
    return state;
}

}  // namespace kytdb
