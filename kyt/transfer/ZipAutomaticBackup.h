#pragma once

#include "kyt/app/AutomaticBackupService.h"

namespace kyt {

// The automatic backup on the zip writer: the backup window, without its success message, over no owner.
class ZipAutomaticBackup final : public AutomaticBackupService {
public:
    bool IsAvailable() override;
    void Run(const QString& dataFolder, const QString& backupFolder) override;
};

}  // namespace kyt
