#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace kyttest {

// A folder mounted a second time under another path (as `mount --bind` does), seen by the calling thread only: the
// thread moves into a mount namespace of its own, whose mounts reach no other program, and goes back to the one it
// came from when the object ends. Only a thread that may mount (root) can have one: Why() says why not otherwise, for
// the test to skip with.
class SecondMount {
public:
    SecondMount(const QString& folder, const QString& mountPoint) : m_mountPoint(mountPoint) {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("a second mount needs root");
            return;
        }
        m_previous = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (m_previous < 0 || ::unshare(CLONE_NEWNS) != 0) {
            m_why = QStringLiteral("no mount namespace of the test's own: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_inOwnNamespace = true;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND,
                    nullptr) != 0) {
            m_why = QStringLiteral("the folder could not be mounted again: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SecondMount() {
        if (m_mounted) ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        if (m_inOwnNamespace) (void)::setns(m_previous, CLONE_NEWNS);
        if (m_previous >= 0) ::close(m_previous);
    }
    SecondMount(const SecondMount&) = delete;
    SecondMount& operator=(const SecondMount&) = delete;

    // Empty when the folder is mounted there.
    const QString& Why() const { return m_why; }

private:
    QString m_mountPoint;
    QString m_why;
    int m_previous = -1;
    bool m_inOwnNamespace = false;
    bool m_mounted = false;
};

// Two other paths to one folder, in a temporary folder of their own: "linked", a symbolic link to it, and
// "mounted", a second mount of it where the test may mount (Mount().Why() says why not otherwise).
class OtherPathsTo {
public:
    explicit OtherPathsTo(const QString& folder)
        : m_linked(m_other.filePath(QStringLiteral("linked"))),
          m_mounted(m_other.filePath(QStringLiteral("mounted"))),
          m_madeLink(QFile::link(folder, m_linked) && QDir().mkpath(m_mounted)),
          m_mount(folder, m_mounted) {}

    // False when the link or the mount point could not be made.
    bool Made() const { return m_madeLink; }
    const QString& Linked() const { return m_linked; }
    const QString& Mounted() const { return m_mounted; }
    const SecondMount& Mount() const { return m_mount; }
    // A file beside the two paths, in no way the folder.
    QString FilePath(const QString& name) const { return m_other.filePath(name); }

private:
    QTemporaryDir m_other;
    QString m_linked;
    QString m_mounted;
    bool m_madeLink;
    SecondMount m_mount;
};

}  // namespace kyttest
