#include "kyt/app/AutomaticBackupFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "kytdb/core/SharedFolderMode.h"

#include "kytdb/core/FolderIdentity.h"

namespace kyt::AutomaticBackupFolder {

namespace {

// The path below the data folder, "." for the folder itself; empty when the folder is not inside it. Each folder above
// the one chosen is asked whether it is the data folder, by what it is: through a link, another spelling, a second
// mount or a mirror, the data folder's own backup folder stays its own, and a copy of the data folder backs up into
// its own one.
QString BelowDataFolder(const QString& dataFolder, const QString& folder) {
    if (IsBelow(dataFolder, folder)) {
        const QString relative = QDir(dataFolder).relativeFilePath(folder);
        return relative.isEmpty() ? QStringLiteral(".") : relative;
    }
    for (QString above = folder;; above = QFileInfo(above).path()) {
        if (kytdb::FolderIdentity::Same(above, dataFolder)) {
            const QString below = QDir(above).relativeFilePath(folder);
            return below.isEmpty() ? QStringLiteral(".") : below;
        }
        if (QFileInfo(above).path() == above) return {};
    }
}

}  // namespace

QString ToStored(const QString& dataFolder, const QString& folder) {
    if (folder.isEmpty() || QDir::isRelativePath(folder)) return folder;
    const QString below = BelowDataFolder(dataFolder, QDir::cleanPath(folder));
    return below.isEmpty() ? folder : below;
}

bool IsBelow(const QString& folder, const QString& path) {
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative != QStringLiteral("..") && !relative.startsWith(QStringLiteral("../")) &&
           !QDir::isAbsolutePath(relative);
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
