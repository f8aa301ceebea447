#include "kytdb/core/LockReach.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArrayList>
#include <QFile>
#include <cstdint>

namespace kytdb::LockReach {
namespace {

// The system's numbers of the file systems whose mount table line decides (linux/magic.h). A FUSE file system over a
// block device has the same number as any other.
constexpr uint32_t kFuse = 0x65735546;
constexpr uint32_t kNfs = 0x6969;
constexpr uint32_t kCifs = 0xFF534D42;
constexpr uint32_t kSmb2 = 0xFE534D42;

// Where the NFS client keeps POSIX locks on this computer ("nolock" shows as local_lock=all), and where the SMB
// client sends no byte-range lock to the server.
const QByteArrayList kNfsLocalLocks = {"local_lock=all", "local_lock=posix"};
const QByteArrayList kSmbLocalLocks = {"nobrl"};

// The first of `wanted` among the comma-separated options, or the empty text.
QByteArray FirstOption(const QByteArrayList& options, const QByteArrayList& wanted) {
    for (const QByteArray& option : options) {
        if (wanted.contains(option)) return option;
    }
    return {};
}

// The whole of a file of the system's (/proc), which tells no length ahead of its reading; empty where it cannot be
// read.
QByteArray ReadWhole(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray bytes;
    char buffer[16 * 1024];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

// The line of this thread's mount table for the mount of that device. A thread may have a mount namespace of its
// own, whose table /proc/self, which is the main thread's, would not show.
QByteArray MountLineOf(dev_t device) {
    QByteArray table = ReadWhole("/proc/thread-self/mountinfo");
    if (table.isEmpty()) table = ReadWhole("/proc/self/mountinfo");
    const QByteArray field = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray& line : table.split('\n')) {
        // The third field is the device: "36 35 0:41 / /mnt rw - fuse.sshfs …".
        const QByteArrayList fields = line.split(' ');
        if (fields.size() > 2 && fields[2] == field) return line;
    }
    return {};
}

}  // namespace

QString KeptHereIn(QByteArrayView mountInfoLine) {
    const QByteArrayList fields = mountInfoLine.toByteArray().split(' ');
    // The mount's own options are the sixth field; after a varying number of optional fields, a lone "-" comes
    // before the file system's type, its source and the options of the file system itself.
    const qsizetype separator = fields.indexOf("-", 6);
    if (fields.size() < 6 || separator < 0 || separator + 1 >= fields.size()) return {};
    const QByteArray type = fields[separator + 1];
    QByteArrayList options = fields[5].split(',');
    if (separator + 3 < fields.size()) options += fields[separator + 3].split(',');
    if (type == "fuseblk" || type.startsWith("fuseblk.")) return {};
    if (type == "fuse" || type.startsWith("fuse.")) return QString::fromUtf8(type);
    QByteArray local;
    if (type == "nfs" || type == "nfs4") local = FirstOption(options, kNfsLocalLocks);
    if (type == "cifs" || type == "smb3") local = FirstOption(options, kSmbLocalLocks);
    return local.isEmpty() ? QString() : QString::fromUtf8(type + ", " + local);
}

QString KindInWords(const QString& keptHereBy) {
    const QString type = keptHereBy.section(u',', 0, 0);
    const QString option = keptHereBy.section(u',', 1).trimmed();
    if (type == QLatin1String("fuse.sshfs"))
        return QStringLiteral("a folder of another computer mounted over SSH (sshfs)");
    if (type == QLatin1String("fuse.gvfsd-fuse"))
        return QStringLiteral("a share that the file manager mounted (GNOME's gvfs)");
    if (type == QLatin1String("fuse.smbnetfs")) return QStringLiteral("a Windows (SMB) share mounted by smbnetfs");
    if (type == QLatin1String("fuse.rclone")) return QStringLiteral("a network or cloud drive mounted by rclone");
    if (type.startsWith(QLatin1String("fuse."))) {
        return QStringLiteral("a folder mounted by the FUSE program '") + type.mid(5) + u'\'';
    }
    if (type.startsWith(QLatin1String("nfs")))
        return QStringLiteral("an NFS share mounted without its lock service (") + option + u')';
    if (type == QLatin1String("cifs") || type == QLatin1String("smb3"))
        return QStringLiteral("a Windows (SMB) share mounted with '") + option + u'\'';
    return QStringLiteral("a folder mounted by a FUSE program (such as bindfs)");
}

QString OwnCopiesInWords(const QString& keptHereBy) {
    if (keptHereBy != QLatin1String("fuse.rclone")) return {};
    return QStringLiteral(
        "rclone answers from copies of the files that it keeps for minutes, which Kyt cannot look past: for that long "
        "a "
        "change saved on another computer may not show here, and Kyt cannot tell that a crew member it changes here "
        "was changed there meanwhile.");
}

bool IsFuse(int64_t fileSystemType) {
    return static_cast<uint32_t>(fileSystemType) == kFuse;
}

QString KeptHereBy(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct statfs system {};
    if (::statfs(path.constData(), &system) != 0) return {};
    const auto magic = static_cast<uint32_t>(system.f_type);
    if (!IsFuse(system.f_type) && magic != kNfs && magic != kCifs && magic != kSmb2) return {};
    struct stat info {};
    const QByteArray line = ::stat(path.constData(), &info) == 0 ? MountLineOf(info.st_dev) : QByteArray();
    // A FUSE mount the table does not show is taken as one that keeps its locks, as most do.
    if (line.isEmpty()) return IsFuse(system.f_type) ? QStringLiteral("FUSE") : QString();
    return KeptHereIn(line);
}

}  // namespace kytdb::LockReach
