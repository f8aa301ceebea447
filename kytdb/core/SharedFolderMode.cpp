#include "kytdb/core/SharedFolderMode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kytdb/core/BoundedMemo.h"

namespace kytdb::SharedFolderMode {
namespace {

struct Folder {
    bool shared = false;
    gid_t group = 0;
    bool setGroup = false;
};

// The working folders of changes are made with fresh names: the table is let go now and then rather than grow.
constexpr qsizetype kMaxFoldersKept = 256;

QString Key(const QString& folder) {
    // The library's own paths are clean and absolute already: every lock taking asks.
    if (folder.startsWith(u'/') && !folder.contains(QStringLiteral("/.")) && !folder.contains(QStringLiteral("//")) &&
        (folder.size() == 1 || !folder.endsWith(u'/')))
        return folder;
    return QDir::cleanPath(QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath());
}

Folder LookAt(const QString& key) {
    struct stat info {};
    if (::stat(QFile::encodeName(key).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    return {(info.st_mode & S_IWGRP) != 0, info.st_gid, (info.st_mode & S_ISGID) != 0};
}

Folder Of(const QString& folder) {
    static BoundedMemo<QString, Folder> known(kMaxFoldersKept);
    const QString key = Key(folder);
    return known.Get(key, [&] { return LookAt(key); });
}

// The group gets what the owner has: read and write for a file, and search too for a folder or a program.
mode_t SharedMode(const struct stat& made, const Folder& folder) {
    const mode_t mode = made.st_mode & 07777;
    mode_t shared = mode | ((mode & S_IRWXU) >> 3);
    if (S_ISDIR(made.st_mode) && folder.setGroup) shared |= S_ISGID;
    return shared;
}

void Give(int fd, const struct stat& made, const Folder& folder) {
    if (made.st_uid != ::geteuid()) return;
    const mode_t shared = SharedMode(made, folder);
    if (made.st_gid == folder.group && (made.st_mode & 07777) == shared) return;
    // A member of the group may give it; the system gives it already in a folder with the set-group bit. Where it
    // cannot be given, the access stays as the umask made it: the group the entry has is not the one sharing the
    // folder, and may be everyone's.
    if (made.st_gid != folder.group && ::fchown(fd, static_cast<uid_t>(-1), folder.group) != 0) return;
    // Last: a change of group clears the set-group bit.
    (void)::fchmod(fd, shared);
}

}  // namespace

void Apply(int fd, const QString& folder) {
    const Folder in = Of(folder);
    if (!in.shared) return;
    struct stat made {};
    if (::fstat(fd, &made) == 0) Give(fd, made, in);
}

void Apply(int fd, const struct stat& made, const QString& folder) {
    const Folder in = Of(folder);
    if (in.shared) Give(fd, made, in);
}

void ApplyTo(const QString& path) {
    const Folder in = Of(QFileInfo(path).absolutePath());
    if (!in.shared) return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat made {};
    const bool ours =
        ::fstat(fd, &made) == 0 && (S_ISDIR(made.st_mode) || (S_ISREG(made.st_mode) && made.st_nlink == 1));
    if (ours) Give(fd, made, in);
    ::close(fd);
}

bool MakeFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) return false;
    ApplyTo(path);
    return true;
}

}  // namespace kytdb::SharedFolderMode
