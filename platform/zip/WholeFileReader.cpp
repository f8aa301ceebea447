#include "platform/zip/WholeFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace kyt::platform {
namespace {

// A file rewritten in place again and again is given about four seconds to hold still.
constexpr int kTries = 40;
constexpr qsizetype kChunk = 64 * 1024;
// No data file comes near this; a file that claims more is read in steps, so that a size alone reserves nothing.
constexpr off_t kLargestRoomAtOnce = off_t{256} << 20;
// The system keeps a file's times in ticks of its clock (two seconds on FAT): a change within the tick of the look
// before the read could leave them as they were, so a file changed that lately is read twice and compared.
constexpr int64_t kSettleNs = int64_t{3} * 1000000000;

int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

int64_t Now() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           Nanoseconds(a.st_mtim) == Nanoseconds(b.st_mtim) && Nanoseconds(a.st_ctim) == Nanoseconds(b.st_ctim);
}

bool Settled(const struct stat& info, int64_t lookedAt) {
    return std::max(Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)) < lookedAt - kSettleNs;
}

// Every byte from the start to the end of the file as it is now, in room for the size it had a moment ago and the
// look past its end: a version read whole holds no more memory than its bytes, however many are kept at once. A file
// that grew since takes more room in steps.
bool ReadFromStart(int fd, off_t size, QByteArray& bytes) {
    bytes.clear();
    bytes.reserve(static_cast<qsizetype>(std::clamp<off_t>(size, 0, kLargestRoomAtOnce)) + 1);
    for (;;) {
        const qsizetype done = bytes.size();
        const qsizetype room = bytes.capacity() > done ? bytes.capacity() - done : kChunk;
        bytes.resize(done + room);
        const ssize_t n = ::pread(fd, bytes.data() + done, static_cast<size_t>(room), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            bytes.resize(done);
            continue;
        }
        bytes.resize(done + std::max<ssize_t>(n, 0));
        if (n <= 0) return n == 0;
    }
}

QString Reason(const QString& name, int failure) {
    if (failure == ENXIO) return QStringLiteral("'%1' is not a plain file").arg(name);
    if (failure == ELOOP) return QStringLiteral("'%1' is a link, which is never read").arg(name);
    return QStringLiteral("'%1' could not be read: %2").arg(name, QString::fromLocal8Bit(std::strerror(failure)));
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// One try: the bytes when the file held still while they were read (twice, when it changed lately).
std::optional<QByteArray> ReadOnce(int fd, bool* failed) {
    struct stat before {};
    struct stat after {};
    const int64_t lookedAt = Now();
    QByteArray bytes;
    *failed = ::fstat(fd, &before) != 0 || !ReadFromStart(fd, before.st_size, bytes) || ::fstat(fd, &after) != 0;
    if (*failed || !SameVersion(before, after) || bytes.size() != after.st_size) return std::nullopt;
    if (Settled(before, lookedAt)) return bytes;
    QByteArray again;
    *failed = !ReadFromStart(fd, before.st_size, again) || ::fstat(fd, &after) != 0;
    if (*failed || again != bytes || !SameVersion(before, after)) return std::nullopt;
    return bytes;
}

int64_t Nanoseconds(const struct statx_timestamp& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// What the system tells of the file open as `fd`, in one look; the stamp stays as it was where the look fails.
void StampOf(int fd, WholeFileReader::Stamp& stamp) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return;
    stamp.modified = static_cast<qint64>(info.stx_mtime.tv_sec);
    stamp.permissions = static_cast<unsigned>(info.stx_mode & 07777);
    stamp.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    stamp.inode = info.stx_ino;
    stamp.bornNs = (info.stx_mask & STATX_BTIME) != 0 ? Nanoseconds(info.stx_btime) : WholeFileReader::Stamp::kNoBirth;
    stamp.links = info.stx_nlink;
    stamp.changedNs = Nanoseconds(info.stx_ctime);
}

}  // namespace

WholeFileReader::WholeFileReader(const QString& folder, Opener open)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), m_open(open) {}

WholeFileReader::~WholeFileReader() {
    if (m_fd >= 0) ::close(m_fd);
}

WholeFileReader::Kind WholeFileReader::KindOf(const QString& name) const {
    struct stat info {};
    if (m_fd < 0 || ::fstatat(m_fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode)) return Kind::Link;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

std::optional<QByteArray> WholeFileReader::Read(const QString& name, QString* error, Stamp* stamp, int* failure) const {
    // The opener never waits: a pipe put in a file's place must not stop the program.
    const Descriptor file{m_fd < 0 ? -1 : m_open(m_fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW)};
    if (file.fd < 0) {
        const int reason = m_fd < 0 ? ENOENT : errno;
        if (failure) *failure = reason;
        if (error) *error = Reason(name, reason);
        return std::nullopt;
    }
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        bool failed = false;
        if (auto bytes = ReadOnce(file.fd, &failed)) {
            if (stamp) StampOf(file.fd, *stamp);
            return bytes;
        }
        if (failed) {
            const int reason = errno;
            if (failure) *failure = reason;
            if (error) *error = Reason(name, reason);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * std::min(attempt, 15)));
    }
    if (failure) *failure = 0;
    if (error) *error = QStringLiteral("'%1' kept changing while it was read").arg(name);
    return std::nullopt;
}

}  // namespace kyt::platform
