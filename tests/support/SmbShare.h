#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "tests/support/OwnMountNamespace.h"

namespace kyttest {

// A folder served by a Windows-like file server (Samba's smbd, without its Unix extensions) and reached through
// smbnetfs, the FUSE client over libsmbclient, under "<mount>/127.0.0.1/share" as GNOME's SMB mount reaches
// smb://host/share: such a share refuses to rename or remove a file that any program has open, offers no file without
// a name, and keeps the locks taken through it on this computer. smbd listens on port 445 of a network namespace of
// its own, which smbnetfs shares (libsmbclient asks no other port), so that no other program's server is met; the
// mount is seen by the calling thread alone (a mount namespace of its own). Both end with the object, and with the
// test's process when it dies. Why() says why there is no share (not root, no /dev/fuse, smbd or smbnetfs absent,
// the server not answering), for the test to skip with.
class SmbShare {
public:
    SmbShare() {
        const QString smbd = Find(QStringLiteral("smbd"));
        const QString smbnetfs = Find(QStringLiteral("smbnetfs"));
        if (::geteuid() != 0) {
            m_why = QStringLiteral("an SMB mount through FUSE needs root");
        } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_why = QStringLiteral("no /dev/fuse");
        } else if (smbd.isEmpty() || smbnetfs.isEmpty()) {
            m_why = QStringLiteral("samba or smbnetfs is not installed (scripts/install-deps)");
        } else if (!m_root.isValid() || !WriteConfiguration()) {
            m_why = QStringLiteral("no folder for the server's configuration");
        } else if (!m_namespace.emplace().Why().isEmpty()) {
            m_why = m_namespace->Why();
        } else {
            Start(smbd, smbnetfs);
        }
    }
    ~SmbShare() {
        if (m_child <= 0) return;
        ::umount2(QFile::encodeName(MountPoint()).constData(), MNT_DETACH);
        ::kill(m_child, SIGTERM);
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
    SmbShare(const SmbShare&) = delete;
    SmbShare& operator=(const SmbShare&) = delete;

    // Empty when the share is mounted.
    const QString& Why() const { return m_why; }
    // The share as a program reaches it through the mount.
    QString Path() const { return MountPoint() + QStringLiteral("/127.0.0.1/share"); }
    // The served folder on the server's own disk.
    QString ServedFolder() const { return m_root.filePath(QStringLiteral("share")); }

private:
    static QString Find(const QString& program) {
        const QString found = QStandardPaths::findExecutable(program);
        return found.isEmpty() ? QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin")}) : found;
    }

    QString MountPoint() const { return m_root.filePath(QStringLiteral("mnt")); }

    bool WriteConfiguration() {
        const QDir root(m_root.path());
        for (const char* folder : {"share", "mnt", "private", "state", "home/.smb"}) {
            if (!root.mkpath(QString::fromLatin1(folder))) return false;
        }
        const QString state = root.filePath(QStringLiteral("state"));
        // Every folder of the server's own under the test's: a second server on the machine shares none of them.
        QString server = QStringLiteral(
                             "[global]\n server role = standalone server\n bind interfaces only = yes\n"
                             " interfaces = lo\n smb ports = 445\n map to guest = Bad User\n guest account = root\n"
                             " load printers = no\n disable spoolss = yes\n printcap name = /dev/null\n"
                             " log level = 0\n log file = %1/log\n private dir = %2\n lock directory = %1\n"
                             " state directory = %1\n cache directory = %1\n pid directory = %1\n"
                             " ncalrpc dir = %1/ncalrpc\n"
                             "[share]\n path = %3\n read only = no\n guest ok = yes\n force user = root\n")
                             .arg(state, root.filePath(QStringLiteral("private")), ServedFolder());
        const QString client = QStringLiteral(
            "smb_query_browsers \"false\"\nuse_libsecret \"false\"\nstat_workaround_depth 0\nauth \"guest\" \"\"\n");
        return Put(root.filePath(QStringLiteral("smb.conf")), server) &&
               Put(root.filePath(QStringLiteral("home/.smb/smbnetfs.conf")), client) &&
               Put(root.filePath(QStringLiteral("home/.smb/smb.conf")),
                   QStringLiteral("[global]\n client min protocol = SMB2\n"));
    }

    static bool Put(const QString& path, const QString& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size() &&
               file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The loopback interface of a fresh network namespace is down.
    static bool LoopbackUp() {
        const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (sock < 0) return false;
        struct ifreq request {};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        bool up = ::ioctl(sock, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags |= IFF_UP | IFF_RUNNING;
        up = up && ::ioctl(sock, SIOCSIFFLAGS, &request) == 0;
        ::close(sock);
        return up;
    }

    // The child leaves the test's network namespace, starts smbd there and becomes smbnetfs; smbd ends with it.
    void Start(const QString& smbd, const QString& smbnetfs) {
        const QByteArray server = QFile::encodeName(smbd);
        const QByteArray client = QFile::encodeName(smbnetfs);
        const QByteArray configuration =
            "--configfile=" + QFile::encodeName(m_root.filePath(QStringLiteral("smb.conf")));
        const QByteArray mountPoint = QFile::encodeName(MountPoint());
        const QByteArray home = "HOME=" + QFile::encodeName(m_root.filePath(QStringLiteral("home")));
        const char* serverArguments[] = {server.constData(), "--foreground", "--no-process-group",
                                         configuration.constData(), nullptr};
        const char* clientArguments[] = {client.constData(), "-f", mountPoint.constData(), nullptr};
        const char* clientEnvironment[] = {home.constData(), "PATH=/usr/sbin:/usr/bin:/sbin:/bin", nullptr};
        const pid_t parent = ::getpid();
        m_child = ::fork();
        if (m_child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(1);
            // smbd signals its whole process group as its processes end: the test's process must not be in it.
            if (::setsid() < 0 || ::unshare(CLONE_NEWNET) != 0 || !LoopbackUp()) ::_exit(2);
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            const pid_t self = ::getpid();
            if (::fork() == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (::getppid() != self) ::_exit(1);
                ::execv(server.constData(), const_cast<char* const*>(serverArguments));
                ::_exit(127);
            }
            ::execve(client.constData(), const_cast<char* const*>(clientArguments),
                     const_cast<char* const*>(clientEnvironment));
            ::_exit(127);
        }
        if (m_child < 0) {
            m_why = QStringLiteral("smbnetfs could not be started: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        WaitForShare();
    }

    // Whether the share's folder is listed through the mount: smbnetfs shows the share's name before it reaches smbd.
    bool Listed(const QByteArray& share) const {
        DIR* folder = ::opendir(share.constData());
        if (!folder) return false;
        errno = 0;
        while (::readdir(folder) != nullptr) {
        }
        const bool listed = errno == 0;
        ::closedir(folder);
        return listed;
    }

    // Ready once smbd answers and smbnetfs reaches it.
    void WaitForShare() {
        const QByteArray share = QFile::encodeName(Path());
        // A busy machine may take far longer than the few seconds this takes: a share given up on skips its test.
        for (int tries = 0; tries < 2400; ++tries) {
            if (Listed(share)) return;
            int status = 0;
            if (::waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = -1;
                m_why = QStringLiteral("smbnetfs did not mount the share (status %1)").arg(status);
                return;
            }
            QThread::msleep(50);
        }
        m_why = QStringLiteral("the SMB share was not reached within two minutes");
    }

    QTemporaryDir m_root;
    // Made only once the share can be: the namespace ends after the mount is taken down.
    std::optional<OwnMountNamespace> m_namespace;
    QString m_why;
    pid_t m_child = -1;
};

}  // namespace kyttest
