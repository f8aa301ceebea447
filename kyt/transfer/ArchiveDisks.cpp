#include "kyt/transfer/ArchiveDisks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <QFileInfo>
#include <limits>

#include "kytdb/core/Misc.h"

namespace kyt {
namespace {

// Whether the folder is where a volume is mounted: the system says so of the folder itself where it can
// (STATX_ATTR_MOUNT_ROOT), else a parent on another device tells it. Nothing here reads the table of mounts, whose
// length is whatever else the computer has mounted.
bool IsMountRoot(const QString& folder, const QString& parent) {
    const QByteArray path = QFile::encodeName(folder);
    struct statx look {};
    if (::statx(AT_FDCWD, path.constData(), AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &look) != 0) return false;
    if (look.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (look.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat above {};
    return ::stat(QFile::encodeName(parent).constData(), &above) == 0 &&
           above.st_dev != ::makedev(look.stx_dev_major, look.stx_dev_minor);
}

}  // namespace

double ArchiveDisks::FreeBytes(const QString& folder) const {
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0) return 0.0;
    // A volume of no size tells no room at all (smbnetfs passes none of the server's figures on, as /proc has
    // none): it is not taken for full, and a write the server has no room for fails and tells so itself.
    if (volume.f_blocks == 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(volume.f_bavail) * static_cast<double>(volume.f_frsize);
}

QString ArchiveDisks::RootOf(const QString& folder) const {
    // Links followed first, as the system follows them to the volume.
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) return QStringLiteral("/");
    while (path != QStringLiteral("/")) {
        QString parent = path.left(path.lastIndexOf(u'/'));
        if (parent.isEmpty()) parent = QStringLiteral("/");
        if (IsMountRoot(path, parent)) break;
        path = parent;
    }
    return kytdb::Misc::EnsureTrailingBackslash(path);
}

}  // namespace kyt
