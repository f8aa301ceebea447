#pragma once

#include <QString>
#include <memory>

namespace kyt {

// The automatic backup as shut-down starts it: whether the zip writer can be used, and the backup window that
// makes the dated zip of the data folder. The backup's own code installs the real one; until then there is no
// zip writer and so no automatic backup.
class AutomaticBackupService {
public:
    virtual ~AutomaticBackupService();

    // The service in force: none available unless one was installed.
    static AutomaticBackupService& Current();
    // Puts a service in force; nullptr goes back to none.
    static void Install(std::shared_ptr<AutomaticBackupService> service);

    // The zip writer's availability test.
    virtual bool IsAvailable() = 0;
    // Shows the backup window modally on the data folder and the backup folder; it backs up and closes itself.
    virtual void Run(const QString& dataFolder, const QString& backupFolder) = 0;
};

}  // namespace kyt
