/*
 * Runs the dialog modally and returns the name caught from its PilotCreated signal, or an empty
 * text when Initialize fails or no signal comes.
 */
#include "kyt/setup/NewPilotDialog.h"

#include "kyt/setup/frmNewPilot.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Pilot.h"

namespace kyt {

QString ShowNewPilotDialog(QWidget* owner) {
    frmNewPilot dialog(owner);
    if (!dialog.Initialize()) return QString();
    QString created;
    QObject::connect(&dialog, &frmNewPilot::PilotCreated,
                     [&created](const std::shared_ptr<kytdb::Pilot>& pilot) { created = pilot->Name(); });
    Prompts().ShowModal(dialog);
    return created;
}

}  // namespace kyt
