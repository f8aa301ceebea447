/*
 * Shows messages through the prompt service on behalf of the panes, and keeps library errors from
 * leaving a widget's handler.
 */
#include "kyt/panes/PaneMessages.h"

#include <QWidget>

#include "kyt/app/LibraryErrors.h"
#include "kyt/dialogs/frmInformationDialog.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/KytError.h"

namespace kyt::PaneMessages {

void ShowInformation(QWidget* owner, const QString& title, const QString& text) {
    frmInformationDialog dialog(owner);
    dialog.Initialize(title, text, kytInformation, kytMarkdown);
    Prompts().ShowModal(dialog);
}

bool RefuseEntry(const QString& text, QWidget* focus) {
    Prompts().MsgBox(text, kytCritical, QStringLiteral("Invalid Entry"));
    if (focus != nullptr) focus->setFocus();
    return false;
}

// Only kytdb::KytError ends here; any other exception passes on to the caller. What the handler
// did before it threw is not undone.
void Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const kytdb::KytError& error) {
        LibraryErrors::Show(error);
    }
}

}  // namespace kyt::PaneMessages
