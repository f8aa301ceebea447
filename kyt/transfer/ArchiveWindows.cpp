/*
 * Each call builds its own window on the stack, destroyed on return.
 */
#include "kyt/transfer/ArchiveWindows.h"

#include "kyt/toolkit/PromptService.h"
#include "kyt/transfer/frmArchive.h"

namespace kyt::ArchiveWindows {

void ShowArchive(QWidget* owner) {
    frmArchive window(owner);
    // When Initialize returns false, nothing is shown and the caller isn't told.
    if (window.Initialize()) Prompts().ShowModal(window);
}

void ShowArchiveForPilot(const QString& pilotName, QWidget* owner) {
    frmArchive window(owner);
    // Must precede ShowModal, which uses the window as set up here.
    window.setPilotToArchive(pilotName);
    Prompts().ShowModal(window);
}

}  // namespace kyt::ArchiveWindows
