/*
 * Opens the copy dialog modally over its owner, first initializing it with the source settings and
 * then setting its check names box from the caller's choice.
 */
#include "kyt/setup/SetupCopySettingsWindow.h"

#include <QCheckBox>

#include "kyt/setup/frmSetupCopy.h"
#include "kyt/toolkit/PromptService.h"

namespace kyt {

void SetupCopySettingsWindow::Show(QWidget* owner, std::shared_ptr<kytdb::PilotSettings> source,
                                   bool currencyCheckNames) {
    frmSetupCopy dialog(owner);
    dialog.Initialize(std::move(source));
    dialog.chkCopyCurrencyCheckNames->setChecked(currencyCheckNames);
    Prompts().ShowModal(dialog);
}

}  // namespace kyt
