#include "kytdb/core/ForeignFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb::ForeignFile {
namespace {

QString Named(const QString& path, const QString& what) {
    return QStringLiteral("the file '") + QFileInfo(path).fileName() + QStringLiteral("' ") + what;
}

QString LinkProblem(const QString& path) {
    return Named(path, QStringLiteral("is a link"));
}

// What the file is when it may not be read, from what the system says of it; empty for a regular file that fits.
QString KindProblem(const QString& path, const struct stat& info, qint64 maxBytes) {
    if (S_ISLNK(info.st_mode)) return LinkProblem(path);
    if (!S_ISREG(info.st_mode)) {
        // A folder there is told as a folder, never as a file.
        if (!S_ISDIR(info.st_mode)) return Named(path, QStringLiteral("is not a regular file"));
        return QStringLiteral("the folder '") + QFileInfo(path).fileName() + QStringLiteral("' is not a regular file");
    }
    if (info.st_size > maxBytes) {
        return Named(path, QStringLiteral("is too large (") + QString::number(info.st_size) +
                               QStringLiteral(" bytes; a data file is at most ") + QString::number(maxBytes) +
                               QStringLiteral(")"));
    }
    return {};
}

QString Unreadable(const QString& path, int failure) {
    return Named(path, QStringLiteral("cannot be read (") + ErrorDescriptions::SystemReason(failure) + u')');
}

// The descriptor of the file when it may be read; else -1, with why in `problem` (empty when nothing is there).
int OpenChecked(const QString& path, qint64 maxBytes, QString& problem) {
    problem.clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT) problem = Unreadable(path, errno);
        return -1;
    }
    problem = KindProblem(path, info, maxBytes);
    if (!problem.isEmpty()) return -1;
    // What lies at the path may have changed since it was looked at: the open neither follows a link nor waits, and
    // what it opened is looked at again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ELOOP ? LinkProblem(path) : Unreadable(path, errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        problem = Unreadable(path, errno);
    } else {
        problem = KindProblem(path, info, maxBytes);
    }
    if (problem.isEmpty()) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

QString LookProblem(const QString& path, qint64* size, qint64 maxBytes) {
    *size = -1;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : Unreadable(path, errno);
    *size = info.st_size;
    return KindProblem(path, info, maxBytes);
}

QString Problem(const QString& path, qint64 maxBytes) {
    QString problem;
    const int fd = OpenChecked(path, maxBytes, problem);
    if (fd >= 0) ::close(fd);
    return problem;
}

}  // namespace kytdb::ForeignFile
