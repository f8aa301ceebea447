#include "kytdb/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb::SafeFile {
namespace {

// The six characters Qt puts after the target's name and a dot when it names a temporary file.
constexpr qsizetype kTemporarySuffixLength = 6;

bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool Refuse(const QString& path, QString* error) {
    if (error) *error = ErrorDescriptions::LinkRefusal(path);
    return false;
}

}  // namespace

bool Write(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile follows a link to write and replace what it points to.
    if (IsLink(path)) return Refuse(path, error);
    QSaveFile file(path);
    // Without this a read-only folder would make QSaveFile write the target in place.
    file.setDirectWriteFallback(false);
    QString reason;
    bool ok = file.open(QIODevice::WriteOnly);
    // A link put in the file's place after the look above was followed by the open: its target is not replaced.
    if (ok && IsLink(path)) {
        file.cancelWriting();
        return Refuse(path, error);
    }
    if (!ok) reason = file.errorString();
    // Written and synced on the descriptor itself, so that a failure keeps the system's own reason. Renaming a
    // file whose bytes may still be only in memory could leave an empty file after a power cut.
    if (ok && (!WriteAllAt(file.handle(), 0, bytes) || ::fsync(file.handle()) != 0)) {
        ok = false;
        reason = ErrorDescriptions::SystemReason(errno);
    }
    if (ok) {
        ok = file.commit();
        if (!ok) reason = file.errorString();
    } else {
        file.cancelWriting();
    }
    if (!ok) {
        if (error) *error = reason;
        return false;
    }
    SyncFolder(path);
    return true;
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
    const qsizetype dot = fileName.size() - kTemporarySuffixLength - 1;
    if (dot < 1 || fileName[dot] != QLatin1Char('.')) return {};
    for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
        if (!IsAsciiLetter(fileName[i])) return {};
    }
    return fileName.left(dot);
}

}  // namespace kytdb::SafeFile
