/*
 * Each function builds its window on the stack, fills it before showing it, and keeps it for the
 * length of the modal call, so no window or entered value outlives its door.
 */
#include "kyt/transfer/ExportWindows.h"

#include "kyt/toolkit/PromptService.h"
#include "kyt/transfer/frmDataExport.h"
#include "kyt/transfer/frmFAIDExport.h"

namespace kyt::ExportWindows {

void ShowDataExport(std::shared_ptr<kytdb::Pilot> pilot, QWidget* owner) {
    frmDataExport window(owner);
    window.Initialize(std::move(pilot));
    Prompts().ShowModal(window);
}

void ShowDataExportForAllPilots(QWidget* owner) {
    frmDataExport window(owner);
    window.InitializeForAllPilots();
    Prompts().ShowModal(window);
}

void ShowFAIDExport(QWidget* owner) {
    frmFAIDExport window(owner);
    window.Load();
    Prompts().ShowModal(window);
}

}  // namespace kyt::ExportWindows
