#pragma once

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "tests/support/FuseMirror.h"
#include "tests/support/OwnMountNamespace.h"

namespace kyttest {

// A folder mounted a second time under another path (as `mount --bind` does), seen by the calling thread only: the
// thread moves into a mount namespace of its own, whose mounts reach no other program, and goes back to the one it
// came from when the object ends. Only a thread that may mount (root) can have one: Why() says why not otherwise, for
// the test to skip with.
class SecondMount {
public:
    SecondMount(const QString& folder, const QString& mountPoint) : m_mountPoint(mountPoint) {
        if (!m_namespace.Why().isEmpty()) {
            m_why = m_namespace.Why();
            return;
        }
        if (::mount(QFile::encodeName(folder).constData(), QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND,
                    nullptr) != 0) {
            m_why = QStringLiteral("the folder could not be mounted again: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SecondMount() {
        if (m_mounted) ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    }
    SecondMount(const SecondMount&) = delete;
    SecondMount& operator=(const SecondMount&) = delete;

    // Empty when the folder is mounted there.
    const QString& Why() const { return m_why; }

private:
    OwnMountNamespace m_namespace;
    QString m_mountPoint;
    QString m_why;
    bool m_mounted = false;
};

// Other paths to one folder, in a temporary folder of their own: "linked", a symbolic link to it; "mounted", a second
// mount of it where the test may mount (Mount().Why() says why not otherwise); "mirrored", a FUSE mirror of it, and
// the folder in "parent-mirrored", a FUSE mirror of the folder above it, where the test may make one (Mirror().Why()).
class OtherPathsTo {
public:
    explicit OtherPathsTo(const QString& folder)
        : m_linked(m_other.filePath(QStringLiteral("linked"))),
          m_mounted(m_other.filePath(QStringLiteral("mounted"))),
          m_mirrored(m_other.filePath(QStringLiteral("mirrored"))),
          m_parentMirrored(m_other.filePath(QStringLiteral("parent-mirrored"))),
          m_madeLink(QFile::link(folder, m_linked) && QDir().mkpath(m_mounted)),
          m_mount(folder, m_mounted),
          m_mirror(folder, m_mirrored),
          m_parentMirror(QFileInfo(QDir(folder).absolutePath()).path(), m_parentMirrored) {
        m_parentMirrored += u'/' + QDir(folder).dirName();
    }

    // False when the link or the mount point could not be made.
    bool Made() const { return m_madeLink; }
    const QString& Linked() const { return m_linked; }
    const QString& Mounted() const { return m_mounted; }
    const SecondMount& Mount() const { return m_mount; }
    const QString& Mirrored() const { return m_mirrored; }
    const QString& ParentMirrored() const { return m_parentMirrored; }
    // Why there are no mirrors; empty when both are there.
    QString MirrorsMissing() const { return m_mirror.Why().isEmpty() ? m_parentMirror.Why() : m_mirror.Why(); }
    // A file beside the other paths, in no way the folder.
    QString FilePath(const QString& name) const { return m_other.filePath(name); }

private:
    QTemporaryDir m_other;
    QString m_linked;
    QString m_mounted;
    QString m_mirrored;
    QString m_parentMirrored;
    bool m_madeLink;
    SecondMount m_mount;
    FuseMirror m_mirror;
    FuseMirror m_parentMirror;
};

}  // namespace kyttest
