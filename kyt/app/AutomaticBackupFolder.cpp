#include "kyt/app/AutomaticBackupFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "kytdb/core/SharedFolderMode.h"

namespace kyt::AutomaticBackupFolder {

QString ToStored(const QString& dataFolder, const QString& folder) {
    if (folder.isEmpty() || QDir::isRelativePath(folder)) return folder;
    const QString relative = QDir(dataFolder).relativeFilePath(QDir::cleanPath(folder));
    if (relative == QStringLiteral("..") || relative.startsWith(QStringLiteral("../")) ||
        QDir::isAbsolutePath(relative))
        return folder;
    return relative.isEmpty() ? QStringLiteral(".") : relative;
}

QString Resolve(const QString& dataFolder, const QString& stored) {
    if (stored.isEmpty() || QDir::isAbsolutePath(stored)) return stored;
    return QDir::cleanPath(QDir(dataFolder).filePath(stored));
}

bool Make(const QString& folder, QString* failedFolder, QString* reason) {
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !Make(parent, failedFolder, reason)) return false;
    if (kytdb::SharedFolderMode::MakeFolder(path)) return true;
    const int error = errno;
    // Another program may have made it meanwhile.
    if (QFileInfo(path).isDir()) return true;
    *failedFolder = path;
    *reason = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

}  // namespace kyt::AutomaticBackupFolder
