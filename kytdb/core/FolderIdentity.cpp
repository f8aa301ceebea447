#include "kytdb/core/FolderIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstring>

namespace kytdb::FolderIdentity {
namespace {

// The folder as the system knows it, following links; false when it is not a folder that can be looked at.
bool Identify(const QString& path, struct stat& info) {
    const QByteArray native = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    return ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QByteArray PathIn(const QString& folder, const QString& name) {
    return QFile::encodeName(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(name));
}

// A hidden name that no file has had before, in any folder: 128 random bits. Being new, it is in no cache of a
// mirror or a share either, so the look through the other path asks the folder itself.
const QString kProbeMark = QStringLiteral(".kytprobe-");
constexpr int kProbeDigits = 32;

QString ProbeName() {
    QRandomGenerator* random = QRandomGenerator::system();
    return kProbeMark + QStringLiteral("%1%2")
                            .arg(random->generate64(), 16, 16, QLatin1Char('0'))
                            .arg(random->generate64(), 16, 16, QLatin1Char('0'));
}

enum class Seen { Yes, No, NotMade };

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Never over a file of the folder's (made only where nothing is) and gone again before the answer is given.
Seen SeenThrough(const QString& madeIn, const QString& lookedIn) {
    const QString name = ProbeName();
    const QByteArray made = PathIn(madeIn, name);
    const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Seen::NotMade;
    ::close(fd);
    struct stat info {};
    const bool seen = ::lstat(PathIn(lookedIn, name).constData(), &info) == 0;
    ::unlink(made.constData());
    return seen ? Seen::Yes : Seen::No;
}

}  // namespace

bool Same(const QString& one, const QString& other) {
    struct stat first {};
    struct stat second {};
    if (!Identify(one, first) || !Identify(other, second)) return false;
    if (first.st_dev == second.st_dev) return first.st_ino == second.st_ino;
    // A folder that only views takes no file: the other path may, where a mirror lets this user write.
    Seen seen = SeenThrough(one, other);
    if (seen == Seen::NotMade) seen = SeenThrough(other, one);
    if (seen != Seen::NotMade) return seen == Seen::Yes;
    // Then nothing can be written through either path, and what the folder shows of itself through both decides:
    // a mirror passes its inode and times on, which another folder does not share to the nanosecond.
    return first.st_ino == second.st_ino && SameTime(first.st_ctim, second.st_ctim) &&
           SameTime(first.st_mtim, second.st_mtim);
}

bool HasProbeMark(const char* fileName) {
    static const QByteArray mark = kProbeMark.toLatin1();
    return std::strncmp(fileName, mark.constData(), static_cast<size_t>(mark.size())) == 0;
}

bool IsProbeName(const QString& fileName) {
    if (!fileName.startsWith(kProbeMark) || fileName.size() != kProbeMark.size() + kProbeDigits) return false;
    for (const QChar c : QStringView(fileName).mid(kProbeMark.size())) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'f')) return false;
    }
    return true;
}

}  // namespace kytdb::FolderIdentity
