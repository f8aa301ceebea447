#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>

namespace kyttest {

// The calling thread in a mount namespace of its own, whose mounts reach no other program, for as long as the object
// lives: it goes back to the namespace it came from when the object ends. Only root may have one: Why() says why not.
class OwnMountNamespace {
public:
    OwnMountNamespace() {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("a mount needs root");
            return;
        }
        m_previous = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (m_previous < 0 || ::unshare(CLONE_NEWNS) != 0) {
            m_why = QStringLiteral("no mount namespace of the test's own: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_entered = true;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            m_why = QStringLiteral("mounts are shared with other programs: ") + QString::fromLocal8Bit(strerror(errno));
    }
    ~OwnMountNamespace() {
        if (m_entered) (void)::setns(m_previous, CLONE_NEWNS);
        if (m_previous >= 0) ::close(m_previous);
    }
    OwnMountNamespace(const OwnMountNamespace&) = delete;
    OwnMountNamespace& operator=(const OwnMountNamespace&) = delete;

    // Empty when the thread is in a namespace of its own.
    const QString& Why() const { return m_why; }

private:
    QString m_why;
    int m_previous = -1;
    bool m_entered = false;
};

}  // namespace kyttest
