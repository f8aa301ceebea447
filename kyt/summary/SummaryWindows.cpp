/*
 * Supplies the openers behind the crew summary's menu entries; one left unset here, such as
 * helpContents, keeps its entry disabled.
 */
#include "kyt/summary/SummaryWindows.h"

#include "kyt/notifications/NotificationWindows.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/setup/frmGlobalOptions.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/transfer/ArchiveWindows.h"
#include "kyt/transfer/ExportWindows.h"

namespace kyt {

frmPilotSum::LaterWindows SummaryWindows() {
    frmPilotSum::LaterWindows windows;
    // No opener asks for the administrator itself: the summary's commands do so before calling it.
    windows.faidExport = [](QWidget* owner) { ExportWindows::ShowFAIDExport(owner); };
    windows.exportAllData = [](QWidget* owner) { ExportWindows::ShowDataExportForAllPilots(owner); };
    windows.aircraft = [](QWidget* owner) {
        frmAircraft window(owner);
        Prompts().ShowModal(window);
    };
    // The summary refreshes its list as soon as this returns, so the call has to last until the
    // window is done.
    windows.options = [](QWidget* owner) {
        frmGlobalOptions window(owner);
        Prompts().ShowModal(window);
    };
    windows.notifications = [](QWidget* owner) { NotificationWindows::ShowAdministration(owner); };
    windows.archive = [](QWidget* owner) { ArchiveWindows::ShowArchive(owner); };
    return windows;
}

}  // namespace kyt
