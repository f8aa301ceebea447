#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace kyttest {

// A folder in which this process can make no lock file, for as long as it lives: one it may not write, whose files
// it may write (as another user's data folder that shares its files with a group) or, with `filesWritable` false,
// may not (as a read-only mount). File permissions do not bind root, whom the tests may run as: the process then
// acts as an unprivileged user meanwhile.
class FolderTakingNoLocks {
public:
    explicit FolderTakingNoLocks(const QString& folder, bool filesWritable = true)
        : m_folder(QDir(folder).absolutePath()) {
        for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            chmod(QFile::encodeName(QDir(m_folder).filePath(name)).constData(), filesWritable ? 0666 : 0444);
        chmod(QFile::encodeName(m_folder).constData(), 0555);
        if (geteuid() == 0) m_wasRoot = seteuid(kUnprivileged) == 0;
    }
    ~FolderTakingNoLocks() {
        if (m_wasRoot) (void)seteuid(0);
        chmod(QFile::encodeName(m_folder).constData(), 0700);
        for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            chmod(QFile::encodeName(QDir(m_folder).filePath(name)).constData(), 0600);
    }
    FolderTakingNoLocks(const FolderTakingNoLocks&) = delete;
    FolderTakingNoLocks& operator=(const FolderTakingNoLocks&) = delete;

private:
    static constexpr uid_t kUnprivileged = 65534;
    QString m_folder;
    bool m_wasRoot = false;
};

}  // namespace kyttest
