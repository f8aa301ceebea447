/*
 * Builds temporary names for zips and settles by a file lock whether a writer or a finder has the
 * file. A writer calls NameFor, creates the file exclusively and then passes it to Hold; a finder
 * picks names with IsMarked and calls WhileUnwritten. No state is kept here: the name and the lock
 * carry it all between programs.
 */
#include "platform/zip/TemporaryZip.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

namespace kyt::platform {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLetterCount = int(sizeof kLetters) - 1;
constexpr int kNameLetters = 6;
constexpr int kMarkLetters = 3;

}  // namespace

QByteArray TemporaryZip::MarkOf(const QString& owner) {
    const QByteArray digest = QCryptographicHash::hash(owner.toUtf8(), QCryptographicHash::Sha256);
    QByteArray mark;
    // The cast keeps the index from going negative where char is signed: a byte of 200 gives 200 %
    // 62 = 14, the letter O.
    for (int i = 0; i < kMarkLetters; ++i) mark += kLetters[quint8(digest[i]) % kLetterCount];
    return mark;
}

QByteArray TemporaryZip::NameFor(const QByteArray& target, const QByteArray& mark) {
    QByteArray name = target + '.' + mark.left(kNameLetters);
    while (name.size() < target.size() + 1 + kNameLetters)
        name += kLetters[QRandomGenerator::global()->bounded(kLetterCount)];
    return name;
}

bool TemporaryZip::IsMarked(const QString& fileName, const QByteArray& mark) {
    // For "a.zip.AbC123", 12 - 6 - 1 = 5, the last dot; a name too short gives zero or less and is
    // turned down below.
    const qsizetype dot = fileName.size() - kNameLetters - 1;
    return !mark.isEmpty() && dot > 0 && fileName[dot] == u'.' &&
           fileName.mid(dot + 1, mark.size()) == QLatin1String(mark);
}

bool TemporaryZip::Hold(int fd, const QByteArray& name) {
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // Where the file system keeps no locks, a finder falls back on the file's age.
    if (locked != 0) return true;
    struct stat named {};
    struct stat held {};
    // Device and inode together tell a file, so a new file under the same name does not pass for
    // this one.
    return ::stat(name.constData(), &named) == 0 && ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

TemporaryZip::Writer TemporaryZip::WhileUnwritten(const QString& path, const std::function<void()>& act) {
    const QByteArray name = QFile::encodeName(path);
    // Some file systems lock a file only for a program that may write it.
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return Writer::Unknown;
    const int held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    // Before the close, which would release the lock and let a waiting Hold find the name still
    // there.
    if (held == 0) act();
    ::close(fd);
    if (held == 0) return Writer::None;
    return held == EWOULDBLOCK ? Writer::Writing : Writer::Unknown;
}

}  // namespace kyt::platform
