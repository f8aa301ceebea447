#include "kyt/app/ViewOnlyFolder.h"

#include <QDir>
#include <QFileInfo>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/MKyt.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kytdb/api/KytDatabase.h"

namespace kyt::ViewOnlyFolder {

bool Viewing() {
    return !MKyt::GetDatabase().ViewOnlyReason().isEmpty();
}

QString StartText() {
    const QString reason = MKyt::GetDatabase().ViewOnlyReason();
    if (reason.isEmpty()) return {};
    return reason + QStringLiteral(
                        ".\n\nYou can look at every crew member, but no change can be saved. To make changes, open "
                        "a data folder that you may write, or ask whoever looks after this folder for write access "
                        "to it.");
}

QString WindowTitle() {
    const QString title = ProgramInfo::ProgramTitle();
    return Viewing() ? title + QStringLiteral(" - open for viewing only") : title;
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
