#include "kyt/app/ViewOnlyFolder.h"

#include <QDir>
#include <QFileInfo>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/OneComputerFolder.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/LockedWrites.h"

namespace kyt::ViewOnlyFolder {

bool Viewing() {
    return !MKyt::GetDatabase().ViewOnlyReason().isEmpty();
}

bool FileSystemRefusesLocks(const QString& folder) {
    return kytdb::LockFile::RefusesLocks(kytdb::LockedWrites::FolderLockFailure(folder));
}

QString StartText() {
    const QString reason = MKyt::GetDatabase().ViewOnlyReason();
    if (reason.isEmpty()) return {};
    const QString viewing =
        reason + QStringLiteral(".\n\nYou can look at every crew member, but no change can be saved. ");
    // Write access would not help there: what is missing is the file system's locks.
    if (FileSystemRefusesLocks(kytdb::Data::GetDataDirectory())) {
        return viewing + QStringLiteral(
                             "The file system that holds this folder does not take the locks Kyt needs. To make "
                             "changes, keep the data folder on a local disk, or on a network share that carries "
                             "locks, and open it there.");
    }
    return viewing + QStringLiteral(
                         "To make changes, open a data folder that you may write, or ask whoever looks after this "
                         "folder for write access to it.");
}

QString WindowTitle() {
    const QString title = ProgramInfo::ProgramTitle();
    return Viewing() ? title + QStringLiteral(" - open for viewing only") : title + OneComputerFolder::TitleNote();
}

QString StatusText() {
    return Viewing() ? QStringLiteral("Open for viewing only: changes cannot be saved") : QString();
}

bool BackupIntoDataFolder(const QString& dataFolder, const QString& backupFolder) {
    if (backupFolder.isEmpty()) return true;
    // The data folder or a folder beneath it, by the path as given and, where both are there, as the system resolves
    // them (a link to the data folder, or one inside it to elsewhere).
    const auto below = [](const QString& data, const QString& path) {
        return !path.isEmpty() && !data.isEmpty() && AutomaticBackupFolder::IsBelow(data, path);
    };
    const QFileInfo target(backupFolder);
    const QFileInfo data(dataFolder);
    return below(QDir::cleanPath(data.absoluteFilePath()), QDir::cleanPath(target.absoluteFilePath())) ||
           below(data.canonicalFilePath(), target.canonicalFilePath());
}

}  // namespace kyt::ViewOnlyFolder
