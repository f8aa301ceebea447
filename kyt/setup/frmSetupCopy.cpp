/*
 * Lets the user pick a crew group and tick the settings to hand on, then passes both to the
 * library's copy routine. The constructor builds the boxes in display order and loads the group
 * names, so it already needs the database; Initialize has to supply the source settings before the
 * copy button does anything. cmdOK_Click drives the rest: it checks that something is ticked, asks
 * for confirmation, has GetCopyOptions turn the ticks into an options object and closes the dialog
 * once the copy returns. The list m_boxes serves both to place the boxes and to look for a tick.
 */
#include "kyt/setup/frmSetupCopy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"

namespace kyt {
namespace {

using Twips::Place;

constexpr int32_t kLeft = 180;
constexpr int32_t kIndent = 540;
constexpr int32_t kFirstBoxTop = 1035;
// Twips, like the other measures here. The pitch is 30 more than the box height of 255, which
// leaves that much space between two rows.
constexpr int32_t kBoxPitch = 285;
constexpr int32_t kBoxHeight = 255;
constexpr int32_t kBoxWidth = 5175;

}  // namespace

frmSetupCopy::frmSetupCopy(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSetupCopy"));
    setWindowTitle(tr("Copy Settings"));
    setFont(WindowLook::ProgramFont(8));

    lblCrewGroup = Place(new QLabel(tr("Copy the setup to all other crew in group:"), this), "lblCrewGroup",
                         {kLeft, 225, 3735, 255});
    cmbCrewGroup = Place(new QComboBox(this), "cmbCrewGroup", {3960, 180, 1575, 315});
    lblSettings = Place(new QLabel(tr("Indicate which of the following settings should be copied:"), this),
                        "lblSettings", {kLeft, 690, 5355, 255});
    // The order of these calls is the order on screen, since NewBox puts each box below those
    // already made.
    chkCopyRegulation = NewBox(tr("Regulation"), "chkCopyRegulation", false);
    chkCopyDutyTotals = NewBox(tr("Duty Totals (Days and Max Hours)"), "chkCopyDutyTotals", true);
    chkCopyAircraftTypeTotals = NewBox(tr("Aircraft Type Totals"), "chkCopyAircraftTypeTotals", true);
    chkCopyFlightTotals = NewBox(tr("Flight Totals (Days and Max Hours)"), "chkCopyFlightTotals", true);
    chkCopySectors = NewBox(tr("Sectors Totals"), "chkCopySectors", true);
    chkCopyFlightTakeoffsAndLandingsTotals =
        NewBox(tr("Flight Takeoffs and Landings Totals"), "chkCopyFlightTakeoffsAndLandingsTotals", true);
    chkCopyInstrumentTotals = NewBox(tr("Instrument Totals"), "chkCopyInstrumentTotals", true);
    chkCopyNightFlightTotals = NewBox(tr("Night Flight Totals"), "chkCopyNightFlightTotals", true);
    chkCopyNightFlightTakeoffsAndLandingsTotals =
        NewBox(tr("Night Flight Takeoffs and Landings Totals"), "chkCopyNightFlightTakeoffsAndLandingsTotals", true);
    chkCopyInstrumentApproaches = NewBox(tr("Instrument Checks"), "chkCopyInstrumentApproaches", false);
    chkCopyBaseLocation = NewBox(tr("Base Location"), "chkCopyBaseLocation", false);
    chkCopyCurrencyCheckNames = NewBox(tr("Currency Check Names"), "chkCopyCurrencyCheckNames", false);
    chkCopyCurrencyDaysNotice = NewBox(tr("Currency Checks Advanced Days Notice"), "chkCopyCurrencyDaysNotice", false);
    chkCopyDutyUnits = NewBox(tr("Duty Units"), "chkCopyDutyUnits", false);
    // These are the same eight boxes that were made indented. A further detail of the regulation
    // has to be listed here too, or ticking Regulation would pass it by.
    m_regulationDetails = {chkCopyDutyTotals,
                           chkCopyAircraftTypeTotals,
                           chkCopyFlightTotals,
                           chkCopySectors,
                           chkCopyFlightTakeoffsAndLandingsTotals,
                           chkCopyInstrumentTotals,
                           chkCopyNightFlightTotals,
                           chkCopyNightFlightTakeoffsAndLandingsTotals};

    // The hidden "Duty Units" box keeps no room: the buttons stand under the last shown box.
    const int32_t buttonsTop = kFirstBoxTop + 13 * kBoxPitch + 165;
    // With 13 shown boxes buttonsTop is 1035 + 3705 + 165 = 4905, and the window becomes 4905 +
    // 375 + 180 = 5460 high. Another shown box needs the 13 raised.
    cmdOK = Place(new QPushButton(tr("Copy Settings"), this), "cmdOK", {2940, buttonsTop, 1335, 375});
    cmdCancel = Place(new QPushButton(tr("Cancel"), this), "cmdCancel", {4380, buttonsTop, 1155, 375});
    // Push buttons in a QDialog are auto-default unless told otherwise; without these two lines
    // Enter could press one of them.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    Twips::SetWindowSize(*this, 5715, buttonsTop + 375 + 180);
    setFixedSize(size());

    connect(chkCopyRegulation, &QCheckBox::clicked, this, &frmSetupCopy::chkCopyRegulation_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetupCopy::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it hides one of the boxes and fills the combo box, so both must exist.
    Form_Load();
}

// The row follows from the number of boxes made so far: the third box finds two in m_boxes and
// gets the top 1035 + 2 * 285 = 1605. An indented box starts at 720 and is 5175 - 540 = 4635 wide,
// so both kinds end at 5355.
QCheckBox* frmSetupCopy::NewBox(const QString& caption, const char* name, bool indented) {
    const int32_t left = indented ? kLeft + kIndent : kLeft;
    const int32_t top = kFirstBoxTop + static_cast<int32_t>(m_boxes.size()) * kBoxPitch;
    auto* box = Place(new QCheckBox(caption, this), name, {left, top, kBoxWidth - (left - kLeft), kBoxHeight});
    m_boxes.push_back(box);
    return box;
}

void frmSetupCopy::Initialize(std::shared_ptr<kytdb::PilotSettings> objSourceSettings) {
    if (!objSourceSettings) ProgramErrors::RaiseMisuse(QStringLiteral("frmSetupCopy needs the settings to copy"));
    m_source = std::move(objSourceSettings);
}

void frmSetupCopy::Form_Load() {
    // The duty unit names are not set up anywhere yet, so there is nothing of them to copy.
    chkCopyDutyUnits->setVisible(false);
    const auto groups = MKyt::GetDatabase().CrewGroups();
    // The combo box keeps nothing but the names. cmdOK_Click looks the group up again by the text
    // shown, so a name has to identify its group.
    for (const auto& group : *groups) cmbCrewGroup->addItem(group->Name());
    cmbCrewGroup->setCurrentIndex(0);
}

// Ticking Regulation ticks its details, but unticking it leaves them alone, and each can still be
// changed by itself afterwards. The slot hangs on clicked, which setChecked does not emit, so
// ticking the box from code does not bring the details along.
void frmSetupCopy::chkCopyRegulation_Click(bool checked) {
    if (!checked) return;
    for (QCheckBox* box : m_regulationDetails) box->setChecked(true);
}

// The hidden Duty Units box is in the list as well, but nothing in this class ticks it.
bool frmSetupCopy::AnyOptionSelected() const {
    for (const QCheckBox* box : m_boxes) {
        if (box->isChecked()) return true;
    }
    return false;
}

// Each box needs its line here: without one, its tick would satisfy AnyOptionSelected and still
// copy nothing.
std::shared_ptr<kytdb::PilotSettingsCopyOptions> frmSetupCopy::GetCopyOptions() const {
    auto options = std::make_shared<kytdb::PilotSettingsCopyOptions>();
    options->CopyRegulation = chkCopyRegulation->isChecked();
    options->CopyDutyTotals = chkCopyDutyTotals->isChecked();
    options->CopyAircraftTypeTotals = chkCopyAircraftTypeTotals->isChecked();
    options->CopyFlightTotals = chkCopyFlightTotals->isChecked();
    options->CopySectors = chkCopySectors->isChecked();
    options->CopyFlightTakeoffsAndLandingsTotals = chkCopyFlightTakeoffsAndLandingsTotals->isChecked();
    options->CopyInstrumentTotals = chkCopyInstrumentTotals->isChecked();
    options->CopyNightFlightTotals = chkCopyNightFlightTotals->isChecked();
    options->CopyNightFlightTakeoffsAndLandingsTotals = chkCopyNightFlightTakeoffsAndLandingsTotals->isChecked();
    options->CopyInstrumentApproaches = chkCopyInstrumentApproaches->isChecked();
    options->CopyBaseLocation = chkCopyBaseLocation->isChecked();
    options->CopyCurrencyCheckNames = chkCopyCurrencyCheckNames->isChecked();
    options->CopyCurrencyChecksDaysNotice = chkCopyCurrencyDaysNotice->isChecked();
    options->CopyDutyUnits = chkCopyDutyUnits->isChecked();
    return options;
}

void frmSetupCopy::cmdOK_Click() {
    if (!m_source) return;
    if (!AnyOptionSelected()) {
        Prompts().MsgBox(tr("Please select one or more options to copy and then try again."), kytExclamation);
        return;
    }
    // Nothing is asked where nothing can be copied: crew members another program holds are skipped, and told.
    if (!RefusedChange::MayGoOn({}, windowTitle())) return;
    // A return inside the lambda leaves only the lambda. Nothing follows the call, so that ends
    // the click with the dialog still open.
    LibraryErrors::Run([this] {
        const auto group = MKyt::GetDatabase().CrewGroups()->Item(cmbCrewGroup->currentText());
        // A group named Pilots reads "all pilots" in the question. The group of type
        // dbCrewGroupAll goes without the added "all ".
        const QString whom =
            (group->TheType() == kytdb::dbCrewGroupAll ? QString() : QStringLiteral("all ")) + group->Name().toLower();
        const QString question =
            tr("Are you sure you want to copy the selected settings to %1 except yourself?").arg(whom);
        // The second button is the default, and any answer but Yes copies nothing.
        if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2) != kytYes) return;
        // Each target is written as the library reaches it: a failure part-way is told and the dialog stays open.
        const QStringList skipped = m_source->CopyToOthersInGroup(GetCopyOptions(), group);
        // Crew members open in another program keep their settings as that program has them.
        if (!skipped.isEmpty())
            ListedMessage{.items = skipped, .more = QStringLiteral("crew members")}.Show(kytExclamation);
        // Reached whether or not crew members were skipped, so the dialog closes even if some kept
        // their old settings.
        accept();
    });
}

}  // namespace kyt
