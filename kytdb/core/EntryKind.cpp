#include "kytdb/core/EntryKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "kytdb/core/FileStamp.h"

namespace kytdb::EntryKind {
namespace {

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISLNK(mode)) return QStringLiteral("a link");
    return S_ISREG(mode) ? QString() : QStringLiteral("not a regular file");
}

// What a link leads to, when it is not a regular file.
QString LinkKind(const QByteArray& name) {
    struct stat target {};
    if (::stat(name.constData(), &target) != 0) return QStringLiteral("a link that leads nowhere");
    const QString kind = KindOf(target.st_mode);
    return kind.isEmpty() ? QString() : QStringLiteral("a link to ") + kind;
}

}  // namespace

QString OddEntry(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) return {};
    return S_ISLNK(info.st_mode) ? LinkKind(name) : KindOf(info.st_mode);
}

QString NotOwnFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) return {};
    if (!S_ISLNK(info.st_mode)) return KindOf(info.st_mode);
    const QString kind = LinkKind(name);
    return kind.isEmpty() ? QStringLiteral("a link") : kind;
}

namespace {

// A FUSE program may have the kernel keep a file's pages across opens (sshfs and bindfs with `kernel_cache`): a file
// another mount or computer has changed then reads as it was, the same length or not, and a check by its bytes would
// find the copy this program read. Its pages are dropped before it is read, as FUSE does at each open without that
// option, so that the reads ask the FUSE program. A file system of a disk of this computer (whose device has a major
// number: `fuseblk` too) sees every change of its files through this cache and keeps it, at no cost.
void DropPagesKeptOfShare(int fd, dev_t device) {
    if (major(device) != 0) return;
    if (FileStamp::OnFuse(fd, device)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// OpenRegularAt, with what the open's fstat found in `info`.
int OpenLooked(int folder, const char* name, int flags, unsigned mode, struct stat& info, int64_t* bornNs = nullptr) {
    // Without O_NONBLOCK the opening of a FIFO waits for its other end, and that of a device may wait too.
    const int fd = ::openat(folder, name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return -1;
    const bool looked = bornNs ? FileStamp::Look(fd, QString(), true, info, *bornNs) : ::fstat(fd, &info) == 0;
    if (!looked || !S_ISREG(info.st_mode)) {
        const int failure = S_ISREG(info.st_mode) ? errno : ENXIO;
        ::close(fd);
        errno = failure;
        return -1;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) DropPagesKeptOfShare(fd, info.st_dev);
    // The flag stays: it has no effect on a regular file's reads and writes (open(2)), and taking it off would cost
    // two more calls of the system on every save.
    return fd;
}

// OpenRegular, with what the open's fstat found in `info`.
int OpenRegularLooked(const QString& path, int flags, unsigned mode, struct stat& info, int64_t* bornNs = nullptr) {
    return OpenLooked(AT_FDCWD, QFile::encodeName(path).constData(), flags, mode, info, bornNs);
}

bool OpenDescriptor(QFile& file, const QString& path, int fd, bool unbuffered) {
    if (fd < 0) return false;
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (unbuffered) mode |= QIODevice::Unbuffered;
    file.setFileName(path);
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    errno = EIO;
    return false;
}

}  // namespace

int OpenRegular(const QString& path, int flags, unsigned mode) {
    struct stat info {};
    return OpenRegular(path, flags, info, mode);
}

int OpenRegular(const QString& path, int flags, struct stat& info, unsigned mode) {
    return OpenRegularLooked(path, flags, mode, info);
}

int OpenRegular(const QString& path, int flags, struct stat& info, int64_t* bornNs) {
    return OpenRegularLooked(path, flags, 0666, info, bornNs);
}

int OpenRegularAt(int folder, const char* name, int flags) {
    struct stat info {};
    return OpenLooked(folder, name, flags, 0666, info);
}

bool OpenForReading(QFile& file, const QString& path, bool unbuffered) {
    return OpenDescriptor(file, path, OpenRegular(path, O_RDONLY), unbuffered);
}

}  // namespace kytdb::EntryKind
