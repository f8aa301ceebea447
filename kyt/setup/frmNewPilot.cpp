#include "kyt/setup/frmNewPilot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/toolkit/CodePageValidator.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

using Twips::Place;

frmNewPilot::frmNewPilot(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmNewPilot"));
    setWindowTitle(tr("New Crew Member"));
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 4260, 1710);
    setFixedSize(size());

    lblName = Place(new QLabel(tr("Name:"), this), "lblName", {180, 225, 1095, 255});
    txtName = Place(new QLineEdit(this), "txtName", {1320, 180, 2760, 315});
    txtName->setValidator(new CodePageValidator(txtName));
    lblCrewGroup = Place(new QLabel(tr("Crew Group:"), this), "lblCrewGroup", {180, 645, 1095, 255});
    cmbCrewGroup = Place(new QComboBox(this), "cmbCrewGroup", {1320, 600, 2760, 315});
    cmdOK = Place(new QPushButton(tr("OK"), this), "cmdOK", {1620, 1170, 1155, 375});
    cmdCancel = Place(new QPushButton(tr("Cancel"), this), "cmdCancel", {2925, 1170, 1155, 375});
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(false);
    lblName->setBuddy(txtName);
    lblCrewGroup->setBuddy(cmbCrewGroup);

    connect(cmdOK, &QPushButton::clicked, this, &frmNewPilot::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

bool frmNewPilot::Initialize() {
    // The box takes a longer name than the crew table holds: cut as it is typed, it would change without a word,
    // so OK tells the limit instead and gives the name back as typed.
    // A folder in which no crew member can be made is told before a name is asked, as a rename tells it.
    return RefusedChange::MayGoOn({}, windowTitle());
}

void frmNewPilot::Form_Load() {
    // A new crew member always belongs to a group of its own kind; "Everyone" is the group of all of them.
    const auto groups = MKyt::GetDatabase().CrewGroups();
    for (const auto& group : *groups) {
        if (group->TheType() != kytdb::dbCrewGroupAll) cmbCrewGroup->addItem(group->Name());
    }
    cmbCrewGroup->setCurrentIndex(0);
}

void frmNewPilot::cmdOK_Click() {
    const QString name = txtName->text().trimmed();
    const int limit = MKyt::GetDatabase().Constants()->PilotNameLength();
    // A new person must never take over old settings, days or a password hash that were left under the name.
    if (!NameIsValid(name) || !Main_Interact::NoFilesLeftUnder(name)) {
        txtName->setFocus();
        // A name too long stays to be shortened, what lies past the limit selected.
        if (name.size() > limit) {
            txtName->setSelection(static_cast<int>(txtName->text().indexOf(name)) + limit,
                                  static_cast<int>(name.size()) - limit);
        } else {
            txtName->clear();
        }
        return;
    }
    // Only the folder is asked about here: a name another program holds is the library's to tell, since that
    // program is making a crew member of it.
    if (!RefusedChange::MayGoOn({}, windowTitle())) return;
    // A failure to write is told, and the dialog stays open.
    std::shared_ptr<kytdb::Pilot> pilot;
    try {
        pilot = MakePilot(name);
    } catch (const kytdb::KytError& error) {
        const QString notMade = u'\'' + name + QStringLiteral("' was not made");
        if (!RefusedChange::ToldKnownCause(notMade, {}, error, windowTitle())) TellNotMade(name, notMade, error);
        return;
    }
    LibraryErrors::Run([&] { SetUpMade(pilot); });
}

// Whatever stopped the making, the user learns that the crew member was not made, then why: a full disk's words
// alone would leave them to guess.
void frmNewPilot::TellNotMade(const QString& name, const QString& notMade, const kytdb::KytError& error) {
    const QString text = LibraryErrors::Text(error);
    // The library's own refusal of the name says so already.
    if (text.startsWith(u'\'' + name + QStringLiteral("' cannot be made"))) {
        LibraryErrors::Show(error);
        return;
    }
    Prompts().MsgBox(notMade + QStringLiteral(": ") + text, kytCritical);
}

bool frmNewPilot::NameIsValid(const QString& name) {
    if (name.isEmpty()) {
        Prompts().MsgBox(tr("Please enter a pilot name."), kytExclamation, tr("Pilot"));
        return false;
    }
    const QString reason = MKyt::GetDatabase().Pilots()->NewNameIsValid(name);
    if (reason.isEmpty()) return true;
    Prompts().MsgBox(reason, kytExclamation, tr("Error"));
    return false;
}

std::shared_ptr<kytdb::Pilot> frmNewPilot::MakePilot(const QString& name) {
    const auto pilot = MKyt::GetDatabase().Pilots()->Add(name);
    pilot->Save();
    return pilot;
}

void frmNewPilot::SetUpMade(const std::shared_ptr<kytdb::Pilot>& pilot) {
    kytdb::KytDatabase& database = MKyt::GetDatabase();
    const auto settings = pilot->Settings();
    settings->setLastEntryDate(kytdb::OleDate::FromDate(Prompts().Now().date()));
    settings->setCrewGroup(database.CrewGroups()->Item(cmbCrewGroup->currentText()));
    settings->Save();
    emit PilotCreated(pilot);
    accept();
}

}  // namespace kyt
