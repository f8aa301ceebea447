#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "tests/support/OwnMountNamespace.h"

namespace kyttest {

// A FUSE mirror of a folder (bindfs, or sshfs), mounted under another path and seen by the calling thread only: as a
// mirror or a share mounted twice is, the folder shows there under a device of its own. The thread moves into a mount
// namespace of its own, whose mounts reach no other program; the mirror's program runs there in the foreground and
// ends with the test's process even when the test dies. The mirror is taken down and the thread goes back to the
// namespace it came from when the object ends, whatever the test's outcome. Why() says why there is no mirror (not
// root, no /dev/fuse, the program not installed), for the test to skip with.
class FuseMirror {
public:
    // What serves the mirror: bindfs, or sshfs with its defaults, which talks to the system's SFTP server straight (no
    // ssh, no network) as it would to a file server: it answers looks and listings from what it saw up to 20 s before,
    // keeps whole seconds, numbers files per path and keeps this mount's locks to itself.
    enum class Through { kBindfs, kSshfs };

    // `readOnly`: the mirror lets no one write, as a viewer's mount. `options`: the mount options, such as
    // "attr_timeout=30,entry_timeout=30" for a share whose looks lag behind its files for 30 s, as sshfs's do.
    FuseMirror(const QString& folder, const QString& mountPoint, bool readOnly = false, const QString& options = {},
               Through through = Through::kBindfs)
        : m_mountPoint(mountPoint), m_options(options) {
        const QString program = through == Through::kSshfs ? QStringLiteral("sshfs") : QStringLiteral("bindfs");
        const QString path = QStandardPaths::findExecutable(program);
        if (::geteuid() != 0) {
            m_why = QStringLiteral("a FUSE mirror needs root");
        } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_why = QStringLiteral("no /dev/fuse");
        } else if (path.isEmpty()) {
            m_why = program + QStringLiteral(" is not installed (scripts/install-deps)");
        } else if (through == Through::kSshfs && !QFile::exists(QString::fromLatin1(kSftpServer))) {
            m_why = QStringLiteral("no SFTP server (openssh-sftp-server, scripts/install-deps)");
        } else if (!QDir().mkpath(mountPoint)) {
            m_why = QStringLiteral("no mount point");
        } else if (!m_namespace.emplace().Why().isEmpty()) {
            m_why = m_namespace->Why();
        } else {
            Mount(path, folder, readOnly, through);
        }
    }
    ~FuseMirror() {
        if (m_child <= 0) return;
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        ::kill(m_child, SIGTERM);
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
    FuseMirror(const FuseMirror&) = delete;
    FuseMirror& operator=(const FuseMirror&) = delete;

    // Empty when the folder is mirrored there.
    const QString& Why() const { return m_why; }

    // Waits until the mirror shows the folder's last change, which the kernel may keep from it for a second; false
    // when it still does not after thirty, far more than a busy machine needs.
    bool ShowsLastChange(const QString& folder) const {
        for (int tries = 0; tries < 3000; ++tries) {
            struct stat original {};
            struct stat mirrored {};
            if (::stat(QFile::encodeName(folder).constData(), &original) == 0 &&
                ::stat(QFile::encodeName(m_mountPoint).constData(), &mirrored) == 0 &&
                original.st_ctim.tv_sec == mirrored.st_ctim.tv_sec &&
                original.st_ctim.tv_nsec == mirrored.st_ctim.tv_nsec)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

private:
    // Where Debian's SFTP server is: sshfs starts it in place of ssh, which would start it on the server.
    static constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";

    void Mount(const QString& path, const QString& folder, bool readOnly, Through through) {
        const QByteArray program = QFile::encodeName(path);
        const QByteArray source =
            through == Through::kSshfs ? "localhost:" + QFile::encodeName(folder) : QFile::encodeName(folder);
        const QByteArray target = QFile::encodeName(m_mountPoint);
        std::vector<const char*> arguments = {program.constData(), "-f"};
        QStringList optionList;
        // sshfs adds ssh's arguments after the command, which the server takes for no options of its own.
        if (through == Through::kSshfs)
            optionList << QStringLiteral("ssh_command=%1 --").arg(QLatin1String(kSftpServer));
        if (readOnly) optionList << QStringLiteral("ro");
        if (!m_options.isEmpty()) optionList << m_options;
        const QByteArray options = optionList.join(u',').toLocal8Bit();
        if (!options.isEmpty()) arguments.insert(arguments.end(), {"-o", options.constData()});
        arguments.insert(arguments.end(), {source.constData(), target.constData(), nullptr});
        const pid_t parent = ::getpid();
        m_child = ::fork();
        if (m_child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(1);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDOUT_FILENO);
            ::execv(program.constData(), const_cast<char* const*>(arguments.data()));
            ::_exit(127);
        }
        if (m_child < 0) {
            m_why = path + QStringLiteral(" could not be started: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        WaitForMount(QFile::encodeName(folder), target, program);
    }

    // Mounted once the mount point shows another device than the folder's, and the file system answers as FUSE: just
    // after the mount its statfs may still fail, which a program opening the folder then would take for a folder of
    // this computer, whose locks reach every program. A mount takes a moment; a busy machine may take far longer, and
    // a mirror given up on would skip its test.
    static constexpr int kMountTries = 12'000;  // of 10 ms
    void WaitForMount(const QByteArray& source, const QByteArray& target, const QByteArray& program) {
        constexpr unsigned long kFuseMagic = 0x65735546;
        for (int tries = 0; tries < kMountTries; ++tries) {
            struct stat folder {};
            struct stat mirror {};
            struct statfs system {};
            if (::stat(source.constData(), &folder) == 0 && ::stat(target.constData(), &mirror) == 0 &&
                folder.st_dev != mirror.st_dev && ::statfs(target.constData(), &system) == 0 &&
                static_cast<unsigned long>(system.f_type) == kFuseMagic)
                return;
            int status = 0;
            if (::waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = -1;
                m_why = QFile::decodeName(program) + QStringLiteral(" did not mount the folder");
                return;
            }
            QThread::msleep(10);
        }
        m_why = QFile::decodeName(program) + QStringLiteral(" did not mount the folder within two minutes");
    }

    // Made only once the mirror can be: the namespace ends after the mirror is taken down.
    std::optional<OwnMountNamespace> m_namespace;
    QString m_mountPoint;
    QString m_options;
    QString m_why;
    pid_t m_child = -1;
};

}  // namespace kyttest
