/*
 * Runs the automatic backup by showing its window modally with both folders filled in, and reports
 * itself available exactly when the zip writer does.
 */
#include "kyt/transfer/ZipAutomaticBackup.h"

#include "kyt/toolkit/PromptService.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "platform/zip/ZipWriter.h"

namespace kyt {

bool ZipAutomaticBackup::IsAvailable() {
    return platform::ZipWriter::IsAvailable();
}

void ZipAutomaticBackup::Run(const QString& dataFolder, const QString& backupFolder) {
    frmAutomaticBackup window;
    window.DataFolder = dataFolder;
    window.BackupFolder = backupFolder;
    window.DisplayMessageOnComplete = false;
    Prompts().ShowModal(window);
}

}  // namespace kyt
