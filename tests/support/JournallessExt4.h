#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "tests/support/OwnMountNamespace.h"

namespace kyttest {

// A folder on ext4 made without a journal (`mkfs.ext4 -O ^has_journal`), an image file on a loop device mounted in a
// mount namespace of the calling thread's own, and what a power cut leaves of it: a copy of the image as it stands on
// the "disk" at that instant (what the file system had written out, nothing it held only in memory), checked with
// `e2fsck -fy` as a boot checks it and mounted read-only. Only root with loop devices, mkfs.ext4 and e2fsck may have
// one; Why() says why not otherwise, for the test to skip with.
class JournallessExt4 {
public:
    JournallessExt4() {
        if (!m_namespace.Why().isEmpty()) {
            m_why = m_namespace.Why();
            return;
        }
        for (const char* tool : {"mkfs.ext4", "e2fsck", "losetup"}) {
            if (Tool(tool).isEmpty()) {
                m_why = QString::fromLatin1(tool) + QStringLiteral(" is not installed");
                return;
            }
        }
        QFile image(ImagePath());
        if (!m_work.isValid() || !image.open(QIODevice::WriteOnly) || !image.resize(64 << 20)) {
            m_why = QStringLiteral("no image file could be made");
            return;
        }
        image.close();
        if (!Run("mkfs.ext4", {"-q", "-F", "-O", "^has_journal", ImagePath()})) {
            m_why = QStringLiteral("mkfs.ext4 failed");
            return;
        }
        m_device = Attach(ImagePath());
        if (!QDir().mkpath(Path()) || m_device.isEmpty() || !Mount(m_device, Path(), 0)) {
            m_why = QStringLiteral("the image could not be mounted on a loop device: ") +
                    QString::fromLocal8Bit(strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~JournallessExt4() {
        if (m_mounted) ::umount2(QFile::encodeName(Path()).constData(), MNT_DETACH);
        Detach(m_device);
    }
    JournallessExt4(const JournallessExt4&) = delete;
    JournallessExt4& operator=(const JournallessExt4&) = delete;

    // Empty when the folder is mounted.
    const QString& Why() const { return m_why; }
    QString Path() const { return m_work.filePath(QStringLiteral("mounted")); }

    // Every change made so far on the disk, as after a long wait.
    void SyncAll() const {
        const int fd = ::open(QFile::encodeName(Path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::syncfs(fd);
        ::close(fd);
    }

    // Copies the image as the disk holds it now: taken at once, before the file system writes anything more out.
    bool CutPower() const {
        QFile::remove(CopyPath());
        return QFile::copy(ImagePath(), CopyPath());
    }

    // The bytes of the file at `name` on the copy once `e2fsck -fy` has checked it; none where it is gone, or where
    // the check or the mount failed (`*problem` says which).
    std::optional<QByteArray> AfterTheCut(const QString& name, QString* problem) const {
        QProcess check;
        check.start(Tool("e2fsck"), {"-fy", CopyPath()});
        check.waitForFinished(60000);
        // 0: clean; 1: errors corrected, as a cut without a journal leaves them.
        if (check.exitStatus() != QProcess::NormalExit || check.exitCode() > 1) {
            *problem = QStringLiteral("e2fsck: ") + QString::fromLocal8Bit(check.readAll());
            return std::nullopt;
        }
        const QString device = Attach(CopyPath());
        const QString mounted = m_work.filePath(QStringLiteral("after"));
        std::optional<QByteArray> bytes;
        if (QDir().mkpath(mounted) && !device.isEmpty() && Mount(device, mounted, MS_RDONLY)) {
            QFile file(QDir(mounted).filePath(name));
            if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
            ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        } else {
            *problem = QStringLiteral("the checked copy could not be mounted");
        }
        Detach(device);
        return bytes;
    }

private:
    QString ImagePath() const { return m_work.filePath(QStringLiteral("ext4.img")); }
    QString CopyPath() const { return m_work.filePath(QStringLiteral("cut.img")); }

    static QString Tool(const char* name) {
        const QString tool = QString::fromLatin1(name);
        QString found = QStandardPaths::findExecutable(tool);
        if (found.isEmpty()) found = QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin"});
        return found;
    }
    static bool Run(const char* tool, const QStringList& arguments, QByteArray* output = nullptr) {
        QProcess process;
        process.start(Tool(tool), arguments);
        if (!process.waitForFinished(60000)) return false;
        if (output) *output = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    static QString Attach(const QString& image) {
        QByteArray output;
        if (!Run("losetup", {"-f", "--show", image}, &output)) return {};
        return QString::fromLocal8Bit(output).trimmed();
    }
    static void Detach(const QString& device) {
        if (!device.isEmpty()) Run("losetup", {"-d", device});
    }
    static bool Mount(const QString& device, const QString& folder, unsigned long flags) {
        return ::mount(QFile::encodeName(device).constData(), QFile::encodeName(folder).constData(), "ext4", flags,
                       nullptr) == 0;
    }

    OwnMountNamespace m_namespace;
    QTemporaryDir m_work;
    QString m_why;
    QString m_device;
    bool m_mounted = false;
};

}  // namespace kyttest
