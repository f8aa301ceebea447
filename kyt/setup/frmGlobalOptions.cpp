/*
 * Builds a dialog with two tab pages, fills it from the database's options and the list of
 * regulation modules, and writes changes that reach every pilot. The constructor makes the
 * controls, connects them and calls Form_Load last. The two buttons on the first page act at once
 * on each pilot's own data after a question, so Cancel does not take back what they did. The check
 * box on the second page is written only through StoreAllowCrewToModifySetup, which both OK and a
 * completed regulation change call. Library calls made by the buttons run inside
 * LibraryErrors::Run, whose result decides whether OK closes the dialog.
 */
#include "kyt/setup/frmGlobalOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WaitCursor.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytCommon.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

using Twips::Place;

// The matrix counts its items from 1, so the loop runs from 1 up to and including Count(). Texts
// come back in the matrix's order, and an empty matrix gives an empty list, which Form_Load uses
// to turn controls off.
QStringList Descriptions(const kytdb::EnumMatrix& list) {
    QStringList texts;
    for (int16_t i = 1; i <= list.Count(); ++i) texts << list.Description(list.Item(i));
    return texts;
}

}  // namespace

frmGlobalOptions::frmGlobalOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmGlobalOptions"));
    setWindowTitle(tr("Options"));
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 7455, 3795);
    // The size is frozen at what SetWindowSize has just set, so this has to follow it.
    setFixedSize(size());

    tabMain = Place(new QTabWidget(this), "tabMain", {120, 120, 7215, 3000});
    MakeRegulationsPage();
    MakeMiscPage();
    cmdOK = Place(new QPushButton(tr("&OK"), this), "cmdOK", {4860, 3270, 1155, 375});
    cmdCancel = Place(new QPushButton(tr("&Cancel"), this), "cmdCancel", {6180, 3270, 1155, 375});

    // Connected before Form_Load runs, so filling the box may already call the slot; the button
    // caption it reads exists by then because the pages are made first.
    connect(cmbRegulation, &QComboBox::currentIndexChanged, this, &frmGlobalOptions::cmbRegulation_Click);
    connect(cmdApplyRegulation, &QPushButton::clicked, this, &frmGlobalOptions::cmdApplyRegulation_Click);
    connect(cmdPart61RegulationsConfiguration, &QPushButton::clicked, this,
            &frmGlobalOptions::cmdPart61RegulationsConfiguration_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmGlobalOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmGlobalOptions::MakeRegulationsPage() {
    auto* page = new QWidget(tabMain);
    lblRegulation =
        Place(new QLabel(tr("Select the regulation you want to apply to all pilots. Pilots can subsequently "
                            "change their regulation if necessary."),
                         page),
              "lblRegulation", {180, 150, 6750, 480});
    lblRegulation->setWordWrap(true);
    lblRegulation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmbRegulation = Place(new QComboBox(page), "cmbRegulation", {180, 720, 2535, 315});
    // The {0} is a placeholder that cmbRegulation_Click replaces with the chosen rule set. A
    // translation has to keep it, or the button would not name the choice.
    cmdApplyRegulation =
        Place(new QPushButton(tr("Setup all Pilots for {0}"), page), "cmdApplyRegulation", {2835, 690, 4095, 375});
    linDivider = Place(new QFrame(page), "linDivider", {180, 1365, 6750, 30});
    linDivider->setFrameShape(QFrame::HLine);
    linDivider->setFrameShadow(QFrame::Sunken);
    cmdPart61RegulationsConfiguration = Place(new QPushButton(tr("Setup all Pilots for Part 61 Regulations"), page),
                                              "cmdPart61RegulationsConfiguration", {180, 1620, 3375, 375});
    tabMain->addTab(page, tr("Regulations"));
}

void frmGlobalOptions::MakeMiscPage() {
    auto* page = new QWidget(tabMain);
    // The caption is longer than a line: a label beside the box wraps it, and a click on it ticks the box.
    chkAllowCrewToModifySetup = Place(new QCheckBox(page), "chkAllowCrewToModifySetup", {180, 195, 270, 255});
    lblAllowCrewToModifySetup =
        Place(new QLabel(tr("Allow all crew members to modify their own setup options (only applies when Admin "
                            "password is set)."),
                         page),
              "lblAllowCrewToModifySetup", {480, 195, 6450, 480});
    lblAllowCrewToModifySetup->setWordWrap(true);
    lblAllowCrewToModifySetup->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel has no clicked signal, so the dialog watches the label's events and handles the
    // mouse release in eventFilter.
    lblAllowCrewToModifySetup->installEventFilter(this);
    tabMain->addTab(page, tr("Misc"));
}

bool frmGlobalOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblAllowCrewToModifySetup && event->type() == QEvent::MouseButtonRelease) {
        chkAllowCrewToModifySetup->toggle();
        // True ends the event here, so the label does not handle the release as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmGlobalOptions::Form_Load() {
    chkAllowCrewToModifySetup->setChecked(MKyt::GetDatabase().Options()->AllowCrewToModifySetupOptions());
    const QStringList rules = Descriptions(*kytdb::KytCommon::GetRegulationModules());
    if (rules.isEmpty()) {
        // Without any module there is nothing to apply, so the label, list and button go off
        // together. The Part 61 button does not depend on this list and stays on.
        for (QWidget* control : {static_cast<QWidget*>(lblRegulation), static_cast<QWidget*>(cmbRegulation),
                                 static_cast<QWidget*>(cmdApplyRegulation)}) {
            control->setEnabled(false);
        }
    } else {
        WindowHelpers::FillComboBox(rules, *cmbRegulation);
        // Called outright so that the caption is filled in whether or not filling the box raised
        // currentIndexChanged. A second call does no harm, as the caption is built from the
        // template each time.
        cmbRegulation_Click();
    }
    tabMain->setCurrentIndex(0);
}

void frmGlobalOptions::cmbRegulation_Click() {
    // The caption is kept before its first replacement. Once {0} has become one rule set's name,
    // no placeholder would be left in the button for the next choice: with A chosen and then B,
    // the button would go on naming A.
    if (m_applyCaptionTemplate.isEmpty()) m_applyCaptionTemplate = cmdApplyRegulation->text();
    QString caption = m_applyCaptionTemplate;
    cmdApplyRegulation->setText(caption.replace(QStringLiteral("{0}"), cmbRegulation->currentText()));
}

void frmGlobalOptions::cmdApplyRegulation_Click() {
    if (cmbRegulation->currentIndex() < 0) return;
    LibraryErrors::Run([this] {
        // The box holds descriptions only, so the text is turned back into its enum value through
        // the same matrix that filled the box.
        const auto setup = static_cast<kytdb::CAOSetupEnum>(
            kytdb::KytCommon::GetRegulationModules()->EnumValue(cmbRegulation->currentText()));
        ApplyRegulationToAllPilots(setup);
    });
}

// Each pilot is changed and saved in turn. An error leaves the loop at once and goes up to
// cmdApplyRegulation_Click: pilots before it have been saved, those after it are untouched, and
// the dialog stays open because accept() is not reached.
void frmGlobalOptions::ApplyRegulationToAllPilots(kytdb::CAOSetupEnum eSetup) {
    const QString question = tr("Are you sure you want to change the settings for all pilots to use '%1' duty and "
                                "flight hour settings?")
                                 .arg(kytdb::KytCommon::GetRegulationChoices()->Description(eSetup));
    if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton1) != kytYes) return;
    {
        // The inner block ends the wait cursor's life before the closing message is shown.
        WaitCursor hourglass;
        const auto crew = MKyt::GetDatabase().Pilots()->All();
        for (const auto& pilot : *crew) {
            const auto settings = pilot->Settings();
            settings->SetupForRegulation(eSetup);
            settings->Save();
        }
    }
    // The box on the other page is the user's choice too, and closing here must not drop it.
    StoreAllowCrewToModifySetup();
    Prompts().MsgBox(tr("The settings have been successfully changed."), kytInformation);
    accept();
}

void frmGlobalOptions::cmdPart61RegulationsConfiguration_Click() {
    if (Prompts().MsgBox(tr("Applying Australian Part 61 changes will automatically adjust the names and hours of the "
                            "instrument approaches. Are you sure you want to apply the setup changes?"),
                         kytYesNo | kytQuestion | kytDefaultButton2) != kytYes) {
        return;
    }
    // Turned off after the first yes and not turned on again here, even if the second question is
    // answered with no.
    cmdPart61RegulationsConfiguration->setEnabled(false);
    LibraryErrors::Run([this] {
        // With every pilot already upgraded there is nothing to update, so the second question is
        // not asked.
        if (AllPilotsPart61Upgraded()) return;
        const QString question =
            tr("Do you want to also update each pilot's instrument approaches, resetting CDI 2D for a DGA and Azimuth "
               "2D for an RNAV? ") +
            tr("This only applies to Australian Part 61 rules. ") + QStringLiteral("\r\n\r\n") +
            tr("WARNING: CANNOT BE UNDONE!");
        if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton1) != kytYes) return;
        UpgradeAllPilotsToPart61();
    });
}

// One pilot not yet upgraded is enough for false. An empty crew gives true, so no update is
// offered then.
bool frmGlobalOptions::AllPilotsPart61Upgraded() {
    const auto crew = MKyt::GetDatabase().Pilots()->All();
    for (const auto& pilot : *crew) {
        if (!pilot->Settings()->Part61DataUpgraded()) return false;
    }
    return true;
}

void frmGlobalOptions::UpgradeAllPilotsToPart61() {
    QStringList updated;
    // Those upgraded before a failure stay upgraded, so the user is told of them either way.
    const auto tell = [&updated] {
        ListedMessage{
            .head = tr("The following pilots have been updated:"), .items = updated, .separator = QStringLiteral(", ")}
            .Show(kytInformation);
    };
    try {
        const auto crew = MKyt::GetDatabase().Pilots()->All();
        for (const auto& pilot : *crew) {
            // Pilots upgraded earlier are passed over and do not appear in the list shown, so a
            // run after a failure takes up only those that remain.
            if (pilot->Settings()->Part61DataUpgraded()) continue;
            pilot->UpgradePart61Data();
            updated << pilot->Name();
        }
    } catch (const kytdb::KytError&) {
        // A failure on the first pilot leaves the list empty, and a message naming nobody would
        // only confuse. The error is then thrown on unchanged, for LibraryErrors::Run in the
        // button's handler to deal with.
        if (!updated.isEmpty()) tell();
        throw;
    }
    tell();
}

void frmGlobalOptions::StoreAllowCrewToModifySetup() {
    // One options object is held for both the change and the save.
    const auto options = MKyt::GetDatabase().Options();
    options->setAllowCrewToModifySetupOptions(chkAllowCrewToModifySetup->isChecked());
    options->Save();
}

void frmGlobalOptions::cmdOK_Click() {
    // The dialog closes only if the store succeeded; otherwise it stays open with the box as the
    // user left it.
    if (LibraryErrors::Run([this] { StoreAllowCrewToModifySetup(); })) accept();
}

}  // namespace kyt
