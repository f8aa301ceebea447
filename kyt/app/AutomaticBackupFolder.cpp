#include "kyt/app/AutomaticBackupFolder.h"

#include <QDir>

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

}  // namespace kyt::AutomaticBackupFolder
