#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "kytdb/folder/LockedWrites.h"

namespace kyttest {

// A folder whose files cannot be written, nor new ones made in it, for as long as it lives; the files named
// unreadable cannot be read either. File permissions do not bind root, whom the tests may run as: the process then
// acts as an unprivileged user meanwhile.
class FolderRefusingWrites {
public:
    explicit FolderRefusingWrites(const QString& folder, const QStringList& unreadable = {})
        : m_folder(QDir(folder).absolutePath()) {
        for (const QString& name : Entries()) chmod(Path(name).constData(), unreadable.contains(name) ? 0 : 0444);
        chmod(QFile::encodeName(m_folder).constData(), 0555);
        if (geteuid() == 0) m_wasRoot = seteuid(kUnprivileged) == 0;
    }
    ~FolderRefusingWrites() {
        if (m_wasRoot) (void)seteuid(0);
        chmod(QFile::encodeName(m_folder).constData(), 0700);
        for (const QString& name : Entries()) chmod(Path(name).constData(), 0600);
    }
    FolderRefusingWrites(const FolderRefusingWrites&) = delete;
    FolderRefusingWrites& operator=(const FolderRefusingWrites&) = delete;

private:
    static constexpr uid_t kUnprivileged = 65534;
    QStringList Entries() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden); }
    QByteArray Path(const QString& name) const { return QFile::encodeName(QDir(m_folder).filePath(name)); }

    QString m_folder;
    bool m_wasRoot = false;
};

// What the windows tell of a change of crew files that such a folder, as the data folder, cannot take: this user may
// not write it.
inline QString ViewOnlyChangeText(const QString& folder) {
    return kytdb::LockedWrites::ViewOnlyFolderText(QDir::cleanPath(folder), EACCES) +
           QStringLiteral(
               ". To change crew members, use the folder as a user who may write it, on a disk or share "
               "that is not mounted read-only.");
}

}  // namespace kyttest
