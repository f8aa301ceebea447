#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "tests/support/OwnMountNamespace.h"

namespace kyttest {

// A folder on a file system of its own whose inodes can be made to run out, as a full disk's do: a tmpfs mounted on
// it (`mount -t tmpfs -o size=64M,nr_inodes=N`) in a mount namespace of the calling thread's own, and mounted again
// with as many inodes as it holds and a few more. No injection: every call of the program meets the system's own
// refusal. Only root may mount; Why() says why not otherwise, for the test to skip with.
class InodesRunningOut {
public:
    static constexpr unsigned long kPlenty = 100000;

    InodesRunningOut() {
        if (!m_namespace.Why().isEmpty()) {
            m_why = m_namespace.Why();
            return;
        }
        if (!m_folder.isValid() || !Mount(0, kPlenty)) {
            m_why = QStringLiteral("no tmpfs could be mounted: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~InodesRunningOut() {
        if (m_mounted) ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    InodesRunningOut(const InodesRunningOut&) = delete;
    InodesRunningOut& operator=(const InodesRunningOut&) = delete;

    // Empty when the folder is mounted.
    const QString& Why() const { return m_why; }
    QString Path() const { return m_folder.path(); }

    // Leaves this many inodes free, whatever the folder holds now; false, with errno, when the system refused.
    bool Leave(unsigned long free) {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(Path()).constData(), &info) != 0) return false;
        return Mount(MS_REMOUNT, info.f_files - info.f_ffree + free);
    }
    // Inodes enough for anything a test does again.
    bool Restore() { return Mount(MS_REMOUNT, kPlenty); }

private:
    bool Mount(unsigned long flags, unsigned long inodes) {
        const QByteArray options = "size=64M,nr_inodes=" + QByteArray::number(static_cast<qulonglong>(inodes));
        return ::mount("tmpfs", QFile::encodeName(Path()).constData(), "tmpfs", flags, options.constData()) == 0;
    }

    OwnMountNamespace m_namespace;
    QTemporaryDir m_folder;
    QString m_why;
    bool m_mounted = false;
};

}  // namespace kyttest
