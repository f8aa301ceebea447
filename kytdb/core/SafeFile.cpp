#include "kytdb/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb::SafeFile {
namespace {

// A temporary file of a rewrite is named ".kyt-save-<target>-<random part>": hidden, with the library's own mark and
// a random part, so that no name a user gives a file (a copy "Ann.60L.backup", "Ann.60L.before") is ever taken for
// one, and a load removes only what the library made.
const QString kTemporaryMark = QStringLiteral(".kyt-save-");
constexpr qsizetype kRandomLength = 8;
// Tries at a fresh name when one is taken; the random part makes even a second one almost never needed.
constexpr int kNameAttempts = 64;

bool IsAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString RandomPart() {
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (qsizetype i = 0; i < kRandomLength; ++i) {
        part += QLatin1Char(kCharacters[QRandomGenerator::system()->bounded(int(sizeof(kCharacters) - 1))]);
    }
    return part;
}

// Makes a new temporary file beside the target, with the target's permissions when it exists (a new file gets what
// the user's umask gives). The descriptor, with the file's path in `temporary`, or -1 with errno telling why.
int CreateTemporary(const QString& path, QString& temporary) {
    const QFileInfo target(path);
    struct stat existing {};
    const bool replaces = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = target.dir().filePath(kTemporaryMark + target.fileName() + u'-' + RandomPart());
        const int fd = ::open(QFile::encodeName(temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0 && replaces && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            const int failure = errno;
            ::close(fd);
            ::unlink(QFile::encodeName(temporary).constData());
            errno = failure;
            return -1;
        }
        return fd;
    }
    return -1;
}

// Writes the bytes to the descriptor and puts them on the disk before it is closed: renaming a file whose bytes may
// still be only in memory could leave an empty file after a power cut. 0, or the system's error number.
int WriteAndClose(int fd, const QByteArray& bytes) {
    int failure = WriteAllAt(fd, 0, bytes) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return failure;
}

bool Refuse(const QString& path, QString* error) {
    if (error) *error = ErrorDescriptions::LinkRefusal(path);
    return false;
}

}  // namespace

bool Write(const QString& path, const QByteArray& bytes, QString* error) {
    if (IsLink(path)) return Refuse(path, error);
    // A file this user may not write stays as it is, as it would for a write in place: a rename would go round its
    // permissions.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        if (error) *error = ErrorDescriptions::SystemReason(errno);
        return false;
    }
    QString temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        if (error) *error = ErrorDescriptions::SystemReason(errno);
        return false;
    }
    const int failure = WriteAndClose(fd, bytes);
    QString reason = failure == 0 ? QString() : ErrorDescriptions::SystemReason(failure);
    // A link put in the file's place after the look above would be replaced by the rename, not written through; it
    // is refused all the same, as links are.
    const bool linked = failure == 0 && IsLink(path);
    if (failure == 0 && !linked && Rename(temporary, path, &reason)) return true;
    ::unlink(QFile::encodeName(temporary).constData());
    if (linked) return Refuse(path, error);
    if (error) *error = reason;
    return false;
}

bool IsLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

int OpenForWriting(const QString& path, int flags) {
    return ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
}

QString FailureReason(const QString& path, int failure) {
    return failure == ELOOP && IsLink(path) ? ErrorDescriptions::LinkRefusal(path)
                                            : ErrorDescriptions::SystemReason(failure);
}

void SyncFolder(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Rename(const QString& from, const QString& to, QString* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error) *error = ErrorDescriptions::SystemReason(errno);
        return false;
    }
    SyncFolder(to);
    if (QFileInfo(from).absolutePath() != QFileInfo(to).absolutePath()) SyncFolder(from);
    return true;
}

bool WriteAllAt(int fd, qint64 offset, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

QString LeftoverTarget(const QString& fileName) {
    const qsizetype dash = fileName.size() - kRandomLength - 1;
    if (!fileName.startsWith(kTemporaryMark) || dash <= kTemporaryMark.size() || fileName[dash] != u'-') return {};
    for (qsizetype i = dash + 1; i < fileName.size(); ++i) {
        if (!IsAsciiLetterOrDigit(fileName[i])) return {};
    }
    return fileName.mid(kTemporaryMark.size(), dash - kTemporaryMark.size());
}

}  // namespace kytdb::SafeFile
