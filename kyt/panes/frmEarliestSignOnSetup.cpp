/*
 * Shows a small fixed-size dialog that edits the base location held in the crew member's settings.
 * Initialize must run before OK can be pressed, because it supplies the settings that the OK
 * handler dereferences. OK checks the entry in two steps, writes it into the same location object
 * that was displayed, saves, and only then closes.
 */
#include "kyt/panes/frmEarliestSignOnSetup.h"

#include <QLabel>
#include <QPushButton>

#include "kyt/dialogs/BaseLocation.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

frmEarliestSignOnSetup::frmEarliestSignOnSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // Stating the hints one by one leaves the window with just a title and a close button. The
    // size set in twips is then frozen, so it must come before setFixedSize.
    setObjectName(QStringLiteral("frmEarliestSignOnSetup"));
    setFont(PaneLook::PaneFont());
    setWindowTitle(tr("Earliest Sign On Configuration"));
    Twips::SetWindowSize(*this, 4950, 5415);
    setFixedSize(size());

    lblInfo = Twips::Place(
        new QLabel(tr("Please set the following so that the earliest sign on values can be calculated."), this),
        "lblInfo", {180, 180, 4635, 615});
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBaseLocation = Twips::Place(new QLabel(tr("Base Location:"), this), "lblBaseLocation", {180, 780, 1395, 195});
    // The class needs its namespace here because the member of the same name hides it.
    BaseLocation = Twips::Place(new kyt::BaseLocation(this), "BaseLocation", {180, 1080, 4515, 1215});
    cmdOK = Twips::Place(new QPushButton(tr("OK"), this), "cmdOK", {2520, 4860, 1095, 375});
    cmdCancel = Twips::Place(new QPushButton(tr("Cancel"), this), "cmdCancel", {3720, 4860, 1035, 375});

    connect(cmdOK, &QPushButton::clicked, this, [this] { PaneMessages::Run([this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEarliestSignOnSetup::Initialize(std::shared_ptr<kytdb::PilotSettings> objSettings) {
    m_settings = std::move(objSettings);
    BaseLocation->Display(*m_settings->Details()->BaseLocation());
}

void frmEarliestSignOnSetup::cmdOK_Click() {
    // A missing position is tested first, so it gets its own message instead of being called
    // invalid.
    if (!BaseLocation->PositionIsSet()) {
        Prompts().MsgBox(tr("Please set the base latitude and longitude coordinates and try again."), kytExclamation);
        return;
    }
    if (!BaseLocation->PositionIsValid()) {
        Prompts().MsgBox(tr("Please ensure that the latitude and longitude coordinates are valid and try again."),
                         kytExclamation);
        return;
    }
    BaseLocation->Store(*m_settings->Details()->BaseLocation());
    // A failed save leaves the dialog open with the entry, and the file as it was.
    m_settings->Save();
    accept();
}

}  // namespace kyt
