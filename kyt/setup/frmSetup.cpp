/*
 * Lets the user edit one crew member's setup on five tab pages and writes it back on OK. The
 * constructor builds the pages and Form_Load fills the fixed lists; Initialize must then be called
 * once with the crew member before the buttons do anything. Two settings objects are held:
 * m_settings is edited and saved by OK, while m_settingsForCopying is filled from the same
 * controls for the copy dialog. The three aircraft slots share one set of boxes, which are stored
 * and refilled whenever another slot is picked. Values are remembered as displayed, so that
 * untouched ones are not written back in rounded form.
 */
#include "kyt/setup/frmSetup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/dialogs/BaseLocation.h"
#include "kyt/setup/SetupNumbers.h"
#include "kyt/setup/frmSetupCopy.h"
#include "kyt/setup/frmSetupRegulation.h"
#include "kyt/toolkit/CodePageValidator.h"
#include "kyt/toolkit/FittingDateEdit.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/KytCommon.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridAlignment;
using platform::GridEditorKind;
using Twips::Place;

// Grid columns are counted from 1: column 1 holds the row's caption and column 2 the title that
// the user edits.
constexpr int kTitleColumn = 2;
constexpr int32_t kLabelLeft = 240;
constexpr int32_t kBoxLeft = 2160;
constexpr int32_t kFrameWidth = 7260;
// 7260 - 2160 - 180 = 4920, so a box of this width ends 180 units before the right edge of its
// frame.
constexpr int32_t kBoxWidth = kFrameWidth - kBoxLeft - 180;
constexpr int32_t kRowHeight = 315;

// Asked of the database at each use instead of being kept, so the limits are those of the database
// in use at that moment.
std::shared_ptr<kytdb::Constants> Limits() {
    return MKyt::GetDatabase().Constants();
}

QStringList Descriptions(const kytdb::EnumMatrix& list) {
    QStringList texts;
    // Items are counted from 1, while a combo box counts from 0; DisplayOptions makes up the
    // difference when it selects a rule set.
    for (int16_t i = 1; i <= list.Count(); ++i) texts << list.Description(list.Item(i));
    return texts;
}

// Multi-line texts are kept with the line breaks of the data files.
QString ShownText(QString stored) {
    // Pairs go first, then single carriage returns. The other way round, the pair in "A\r\nB"
    // would become two line breaks instead of one.
    return stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Expects text with plain \n breaks, as the text box gives it. Each break grows by one character,
// so "A\nB" is 3 characters shown and 4 stored, which matters when a length is checked.
QString StoredText(QString shown) {
    return shown.replace(u'\n', QStringLiteral("\r\n"));
}

QLabel* NewLabel(QWidget* parent, const QString& text, const char* name, int32_t left, int32_t top, int32_t width) {
    // The label sits 45 units below the top passed in, so callers give the label and its box the
    // same top and the texts still line up.
    return Place(new QLabel(text, parent), name, {left, top + 45, width, 255});
}

QLineEdit* NewBox(QWidget* parent, const char* name, const Twips::Rect& place) {
    auto* box = Place(new QLineEdit(parent), name, place);
    // The box is the validator's parent, so the validator is deleted with it.
    box->setValidator(new CodePageValidator(box));
    return box;
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name, const Twips::Rect& place) {
    auto* picker = Place(new FittingDateEdit(parent), name, place);
    picker->setCalendarPopup(true);
    // QDateEdit starts at 1752 by default. An OLE date can go back to the year 100, and an earlier
    // stored date could not be shown unless the range is widened before the date is set.
    picker->setMinimumDate(QDate(100, 1, 1));
    return picker;
}

// The days of notice as stored: the typed number rounded, a half to the even neighbour; nothing sensible (none,
// 0 or less, or beyond the 16-bit field) gives the installation's default.
int16_t DaysNotice(const QString& text) {
    const double days = SetupNumbers::Whole(SetupNumbers::Read(text));
    // Written as !(days > 0) so that a value that is not a number also gets the default. The upper
    // bound has to be tested before the cast, since converting a double that does not fit is
    // undefined in C++. A typed 2.5 gives 2 and 3.5 gives 4, while 0.5 rounds to 0 and so gives
    // the default.
    if (!(days > 0) || days > INT16_MAX) return Limits()->DefaultCurrencyCheckDaysNotice();
    return static_cast<int16_t>(days);
}

// The text made here is both shown and remembered, and the store methods compare against it to see
// whether the user changed the hours.
QString HoursText(double hours) {
    return kytdb::Misc::FormatHours(static_cast<float>(hours));
}

}  // namespace

frmSetup::frmSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSetup"));
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 7800, 6840);
    setFixedSize(size());
    WindowLook::CentreOnScreen(*this);

    SSTabSetup = Place(new QTabWidget(this), "SSTabSetup", {120, 120, 7560, 6030});
    // The k...Page constants address the tabs by position, so the order of these calls has to
    // agree with them.
    MakePersonalDetailsPage();
    MakeOptionsPage();
    MakeAircraftPage();
    MakeFlightHoursPage();
    MakeLogbookPage();

    cmdCopySettings = Place(new QPushButton(tr("Copy Settings"), this), "cmdCopySettings", {120, 6300, 1455, 375});
    cmdCopySettings->setToolTip(tr("Copy the current settings to other pilots"));
    cmdOK = Place(new QPushButton(tr("OK"), this), "cmdOK", {5205, 6300, 1155, 375});
    cmdCancel = Place(new QPushButton(tr("Cancel"), this), "cmdCancel", {6525, 6300, 1155, 375});
    // No button takes Enter: Enter in a box must not open another window or close this one.
    for (QPushButton* button : {cmdCopySettings, cmdOK, cmdCancel, cmdRegulationAdvanced})
        button->setAutoDefault(false);

    connect(cmbRegulations, &QComboBox::currentIndexChanged, this, &frmSetup::cmbRegulations_Click);
    connect(cmdRegulationAdvanced, &QPushButton::clicked, this, &frmSetup::cmdRegulationAdvanced_Click);
    connect(cmbAircraftSelection, &QComboBox::currentIndexChanged, this, &frmSetup::cmbAircraftSelection_Click);
    connect(grdInstructorTitles, &platform::KytGrid::editEnding, this, &frmSetup::grdInstructorTitles_EditEnding);
    connect(cmdCopySettings, &QPushButton::clicked, this, &frmSetup::cmdCopySettings_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after the connections, so filling the lists can call the slots. They return early as
    // long as no crew member is set.
    Form_Load();
}

frmSetup::~frmSetup() = default;

QWidget* frmSetup::NewPage(const QString& caption) {
    auto* page = new QWidget(SSTabSetup);
    SSTabSetup->addTab(page, caption);
    return page;
}

void frmSetup::MakePersonalDetailsPage() {
    QWidget* page = NewPage(tr("Personal Details "));
    auto* crew =
        Place(new QGroupBox(tr("Pilot/Crew Member Details"), page), "fraCrewDetails", {120, 90, kFrameWidth, 3285});
    const std::array<QString, 4> firstCaptions{tr("Name:"), tr("Seniority:"), tr("Licence No.:"),
                                               tr("Comm. Employment:")};
    for (int i = 0; i < 4; ++i) {
        // Rows are 390 apart: 330, 720, 1110 and 1500. The base location that follows at 1890 is
        // the next step of the same row.
        const int32_t top = 330 + i * 390;
        NewLabel(crew, firstCaptions[static_cast<size_t>(i)], "lblDetails", kLabelLeft, top, 1890);
        m_txtDetails[static_cast<size_t>(i)] = NewBox(crew, "txtDetails", {kBoxLeft, top, kBoxWidth, kRowHeight});
    }
    NewLabel(crew, tr("Base / Location:"), "lblBaseLocation", kLabelLeft, 1890, 1890);
    BaseLocation = Place(new kyt::BaseLocation(crew), "BaseLocation", {kBoxLeft, 1890, kBoxWidth, 1215});

    auto* personal =
        Place(new QGroupBox(tr("Personal Details"), page), "fraPersonalDetails", {120, 3465, kFrameWidth, 2025});
    NewLabel(personal, tr("Address:"), "lblDetails", kLabelLeft, 330, 1700);
    txtAddress = Place(new QPlainTextEdit(personal), "txtAddress", {kBoxLeft, 330, kBoxWidth, 645});
    // Tab moves on to the next control instead of putting a tab character into the address.
    txtAddress->setTabChangesFocus(true);
    NewLabel(personal, tr("Parent / Guardian:"), "lblDetails", kLabelLeft, 1065, 1700);
    // Field numbers run from 1 and the array from 0, so fields 6 to 8 go into places 5 to 7. Field
    // 5 is the address, which is a multi-line box and is held in txtAddress instead.
    m_txtDetails[5] = NewBox(personal, "txtDetails", {kBoxLeft, 1065, kBoxWidth, kRowHeight});
    NewLabel(personal, tr("Phone:"), "lblDetails", kLabelLeft, 1455, 1700);
    m_txtDetails[6] = NewBox(personal, "txtDetails", {kBoxLeft, 1455, 2100, kRowHeight});
    NewLabel(personal, tr("Fax:"), "lblDetails", 4380, 1455, 600);
    m_txtDetails[7] = NewBox(personal, "txtDetails", {5040, 1455, kFrameWidth - 5040 - 180, kRowHeight});
    for (int i = 1; i <= kDetails; ++i) {
        // Field 5 has to be chosen separately, because txtDetails(5) raises an error.
        QWidget* box = i == 5 ? static_cast<QWidget*>(txtAddress) : txtDetails(i);
        box->setObjectName(QStringLiteral("txtDetails(%1)").arg(i));
        box->installEventFilter(this);
    }
    // A QPlainTextEdit has neither a maximum length nor a validator, so the text is checked after
    // each change, whether it was typed, pasted or set by DisplayDetails.
    connect(txtAddress, &QPlainTextEdit::textChanged, this, [this] {
        // The field's width and code page hold what the box may keep; what went past them goes again.
        const QString shown = txtAddress->toPlainText();
        QString kept;
        for (const QChar c : shown) {
            if (!kytdb::Windows1252::CanEncode(QString(c))) continue;
            // The length is measured in stored form, where a line break counts as two characters.
            // With a limit of 5, "AB\nCD" would need 6, so the D goes. A character that cannot be
            // encoded is only skipped, but the first one past the limit ends the text.
            if (StoredText(kept + c).size() > Limits()->PilotCurrencyDetailsLength()) break;
            kept += c;
        }
        // Leaving unchanged text alone keeps the cursor where the user is typing.
        if (kept == shown) return;
        // setPlainText would otherwise raise textChanged again from inside its own handler. It
        // also moves the cursor to the start, hence the move to the end afterwards.
        const QSignalBlocker quiet(txtAddress);
        txtAddress->setPlainText(kept);
        txtAddress->moveCursor(QTextCursor::End);
    });
}

void frmSetup::MakeOptionsPage() {
    QWidget* page = NewPage(tr("Options "));
    auto* frame = Place(new QGroupBox(tr("Options"), page), "fraOptions", {120, 90, kFrameWidth, 2430});
    NewLabel(frame, tr("Regulation:"), "lblRegulation", kLabelLeft, 330, 1700);
    cmbRegulations = Place(new QComboBox(frame), "cmbRegulations", {kBoxLeft, 330, 3135, kRowHeight});
    // The box ends at 2160 + 3135 = 5295 and the button starts at 2160 + 3195 = 5355, which leaves
    // a gap of 60.
    cmdRegulationAdvanced =
        Place(new QPushButton(tr("..."), frame), "cmdRegulationAdvanced", {kBoxLeft + 3195, 315, 435, 345});
    NewLabel(frame, tr("Crew Group:"), "lblCrewGroup", kLabelLeft, 720, 1700);
    cmbCrewGroup = Place(new QComboBox(frame), "cmbCrewGroup", {kBoxLeft, 720, 3135, kRowHeight});
    NewLabel(frame, tr("No. of days advance notice on currency checks:"), "lblDaysAdvance", kLabelLeft, 1110, 3960);
    txtDaysAdvance = Place(new QLineEdit(frame), "txtDaysAdvance", {4260, 1110, 555, kRowHeight});
    txtDaysAdvance->setMaxLength(3);
    txtDaysAdvance->setAlignment(Qt::AlignRight);
    NewLabel(frame, tr("Open to record:"), "lblOpenToRecord", kLabelLeft, 1500, 1700);
    cmbOpenToRecord = Place(new QComboBox(frame), "cmbOpenToRecord", {kBoxLeft, 1500, 3135, kRowHeight});
    chkDisplayReportCertification = Place(new QCheckBox(tr("Include certification at end of hourly reports"), frame),
                                          "chkDisplayReportCertification", {kLabelLeft, 1935, 5000, 255});
}

void frmSetup::MakeAircraftPage() {
    QWidget* page = NewPage(tr("Aircraft"));
    cmbAircraftSelection = Place(new QComboBox(page), "cmbAircraftSelection", {120, 150, 2400, kRowHeight});
    auto* frame = Place(new QGroupBox(tr("Aircraft Setup"), page), "fraAircraftSetup", {120, 600, kFrameWidth, 2520});
    NewLabel(frame, tr("Aircraft Type:"), "lblAircraftType", kLabelLeft, 330, 1700);
    txtName = NewBox(frame, "txtName", {kBoxLeft, 330, 2400, kRowHeight});
    txtName->setMaxLength(15);
    txtName->installEventFilter(this);
    NewLabel(frame, tr("Aircraft:"), "lblAircraft", kLabelLeft, 720, 1700);
    // Radio buttons with the same parent exclude one another. Each pair gets its own container, so
    // that choosing Turbine or Piston does not clear Multi or Single.
    auto* engineType = new QWidget(frame);
    auto* engines = new QWidget(frame);
    Twips::SetGeometry(*engineType, {kBoxLeft, 720, 2400, kRowHeight});
    Twips::SetGeometry(*engines, {kBoxLeft, 1050, 2400, kRowHeight});
    // Index 1 is the button for true and index 0 the one for false; DisplayAircraftType picks the
    // button from a bool and StoreAircraftType reads only index 1.
    optTurbine[1] = Place(new QRadioButton(tr("Turbine"), engineType), "optTurbine(1)", {0, 0, 1100, kRowHeight});
    optTurbine[0] = Place(new QRadioButton(tr("Piston"), engineType), "optTurbine(0)", {1200, 0, 1100, kRowHeight});
    optMulti[1] = Place(new QRadioButton(tr("Multi"), engines), "optMulti(1)", {0, 0, 1100, kRowHeight});
    optMulti[0] = Place(new QRadioButton(tr("Single"), engines), "optMulti(0)", {1200, 0, 1100, kRowHeight});
    NewLabel(frame, tr("Starting hours:"), "lblStartHours", kLabelLeft, 1440, 1700);
    txtStartHours = Place(new QLineEdit(frame), "txtStartHours", {kBoxLeft, 1440, 1000, kRowHeight});
    txtStartHours->setMaxLength(7);
    txtStartHours->setAlignment(Qt::AlignRight);
    txtStartHours->installEventFilter(this);
    NewLabel(frame, tr("Date for starting hours:"), "lblHoursRefDate", kLabelLeft, 1830, 1700);
    dtpHoursRefDate = NewDatePicker(frame, "dtpHoursRefDate", {kBoxLeft, 1830, 1800, kRowHeight});
    chkAircraftDef =
        Place(new QCheckBox(tr("Set as default Aircraft:"), frame), "chkAircraftDef", {kLabelLeft, 2190, 2500, 255});
    // Puts the tick box to the right of its caption, in line with the other captions that stand
    // before their boxes.
    chkAircraftDef->setLayoutDirection(Qt::RightToLeft);
}

void frmSetup::MakeFlightHoursPage() {
    QWidget* page = NewPage(tr("Flight Hours "));
    auto* frame =
        Place(new QGroupBox(tr("Starting Flight Hours"), page), "fraStartingFlightHours", {120, 90, kFrameWidth, 1200});
    NewLabel(frame, tr("Starting Grand Total Flight Hours:"), "lblTotalFlightHrs", kLabelLeft, 330, 2900);
    txtTotalFlightHrs = Place(new QLineEdit(frame), "txtTotalFlightHrs", {3240, 330, 1000, kRowHeight});
    txtTotalFlightHrs->setMaxLength(7);
    txtTotalFlightHrs->setAlignment(Qt::AlignRight);
    txtTotalFlightHrs->installEventFilter(this);
    NewLabel(frame, tr("Date this Grand Total is based on:"), "lblFlightTotalDate", kLabelLeft, 720, 2900);
    dtpFlightTotalDate = NewDatePicker(frame, "dtpFlightTotalDate", {3240, 720, 1800, kRowHeight});
}

void frmSetup::MakeLogbookPage() {
    QWidget* page = NewPage(tr("Logbook "));
    Place(new QLabel(tr("Specialist/Instructor Titles:"), page), "lblInstructorTitles", {180, 180, 3000, 255});
    grdInstructorTitles = Place(new platform::KytGrid(page), "grdInstructorTitles", {180, 480, 5175, 2010});
    // Headers are added in column order, so the second one becomes kTitleColumn.
    grdInstructorTitles->AddHeader(tr("Specialist/Instructor"), 125);
    grdInstructorTitles->AddHeader(tr("Specialist/Instructor Title"), 200);
}

void frmSetup::Form_Load() {
    m_loading = true;
    // The two pages are hidden but not removed: their controls exist, and the display and store
    // methods go on using them.
    SSTabSetup->setTabVisible(kAircraftPage, false);
    SSTabSetup->setTabVisible(kFlightHoursPage, false);
    WindowHelpers::FillComboBox(Descriptions(*kytdb::KytCommon::GetRegulationChoices()), *cmbRegulations);
    // The position in this list is used directly as the OpenToRecord value by DisplayOptions and
    // StoreOptions, so the entries cannot be reordered on their own.
    WindowHelpers::FillComboBox({tr("Lastest Record by Date"), tr("Today")}, *cmbOpenToRecord);
    for (int slot = 1; slot <= 3; ++slot) cmbAircraftSelection->addItem(tr("Aircraft %1").arg(slot));
    // Adding the first item to an empty combo box selects it. With the selection cleared, setting
    // index 0 in Initialize is a real change, and that signal is what displays the first aircraft.
    cmbAircraftSelection->setCurrentIndex(-1);
    cmdCopySettings->setEnabled(false);
    m_loading = false;
}

// Takes field numbers from 1 and gives the box one place lower in the array, so 6 gives
// m_txtDetails[5]. Number 5 is refused because the address is not a QLineEdit.
QLineEdit* frmSetup::txtDetails(int index) const {
    if (index < 1 || index > kDetails || index == 5) ProgramErrors::RaiseSubscriptOutOfRange();
    return m_txtDetails[static_cast<size_t>(index - 1)];
}

// Needs a crew member and may be called only once; anything else is raised as misuse before a
// control is touched. Copying to others is enabled only if the admin password was used.
void frmSetup::Initialize(std::shared_ptr<kytdb::Pilot> objPilot, bool usedAdminPassword) {
    if (!objPilot) ProgramErrors::RaiseMisuse(QStringLiteral("frmSetup needs a crew member"));
    if (m_pilot) ProgramErrors::RaiseMisuse(QStringLiteral("frmSetup is initialised once"));
    cmdCopySettings->setEnabled(usedAdminPassword);
    SSTabSetup->setCurrentIndex(kLogbookPage);
    // Stops cmbRegulations_Click while DisplayOptions selects the stored rule set. Otherwise
    // merely opening the dialog would set the settings up afresh for that rule set.
    m_loading = true;
    m_pilot = std::move(objPilot);
    setWindowTitle(m_pilot->Name() + tr(" Setup"));
    m_settings = m_pilot->Settings();
    // Fetched separately from m_settings, because "Copy Settings" writes the controls into this
    // one without going through OK.
    m_settingsForCopying = m_pilot->Settings();
    DisplayCrewGroup(*m_settings);
    const auto types = m_pilot->AircraftTypesKYT();
    for (int slot = 1; slot <= 3; ++slot) {
        m_aircraft[static_cast<size_t>(slot - 1)] = types->Item(slot);
        // If more than one slot were marked as default, the last would count.
        if (m_aircraft[static_cast<size_t>(slot - 1)]->IsDefault()) m_defaultAircraft = slot;
    }
    m_defaultAircraftShown = m_defaultAircraft;
    DisplayDetails(*m_settings->Details());
    DisplayOptions(*m_settings);
    // The change from -1 to 0 calls cmbAircraftSelection_Click, which shows slot 1. The three
    // aircraft and the default slot have to be loaded before this; m_loading does not hold that
    // slot back.
    cmbAircraftSelection->setCurrentIndex(0);
    m_loading = false;
}

void frmSetup::DisplayCrewGroup(const kytdb::PilotSettings& settings) {
    // The crew member's own group is selected. A member of "Everyone", which the list does not offer, is shown
    // with no group and keeps "Everyone" unless the user picks one.
    cmbCrewGroup->clear();
    const auto groups = MKyt::GetDatabase().CrewGroups();
    for (const auto& group : *groups) {
        if (group->TheType() == kytdb::dbCrewGroupAll) continue;
        cmbCrewGroup->addItem(group->Name());
        // Groups are matched by type and not by name.
        if (settings.CrewGroup() && group->TheType() == settings.CrewGroup()->TheType()) {
            cmbCrewGroup->setCurrentIndex(cmbCrewGroup->count() - 1);
        }
    }
    // The box selects its first item by itself when items are added, so the selection has to be
    // cleared explicitly. StoreOptions takes an index below 0 as a sign to leave the group alone.
    if (!settings.CrewGroup() || settings.CrewGroup()->TheType() == kytdb::dbCrewGroupAll) {
        cmbCrewGroup->setCurrentIndex(-1);
    }
}

void frmSetup::DisplayDetails(const kytdb::PilotDetails& details) {
    // The order is that of the field numbers, the address being fifth, and has to agree with the
    // numbers that StoreDetails reads.
    const std::array<QString, kDetails> texts{
        details.FullName(), details.Seniority(),        details.LicenseNumber(), details.CommencedEmployment(),
        details.Address(),  details.ParentOrGuardian(), details.Phone(),         details.Fax()};
    const int16_t length = Limits()->PilotCurrencyDetailsLength();
    for (int i = 1; i <= kDetails; ++i) {
        const QString& text = texts[static_cast<size_t>(i - 1)];
        if (i == 5) {
            txtAddress->setPlainText(ShownText(text));
            continue;
        }
        txtDetails(i)->setMaxLength(length);
        txtDetails(i)->setText(text);
    }
    BaseLocation->Display(*details.BaseLocation());
}

void frmSetup::DisplayOptions(kytdb::PilotSettings& settings) {
    txtDaysAdvance->setText(QString::number(settings.CurrencyCheckPriorDaysNotice()));
    // A rule set the list does not offer leaves the list without a choice, and the rule set as it is.
    const auto choices = kytdb::KytCommon::GetRegulationChoices();
    // Ordinal counts from 1 and the list from 0, so ordinal 3 selects index 2.
    cmbRegulations->setCurrentIndex(
        choices->Exists(static_cast<int32_t>(settings.CAOSetup())) ? choices->Ordinal(settings.CAOSetup()) - 1 : -1);
    cmbOpenToRecord->setCurrentIndex(settings.OpenToRecord());
    chkDisplayReportCertification->setChecked(settings.DisplayReportCertification());
    // The displayed text is remembered as the mark against which StoreOptions detects a change;
    // the date below is treated the same way.
    m_totalFlightHoursShown = HoursText(settings.StartingFlightHours());
    txtTotalFlightHrs->setText(m_totalFlightHoursShown);
    m_flightTotalDateShown = kytdb::OleDate::ToDate(settings.StartingFlightHoursReferenceDate());
    dtpFlightTotalDate->setDate(m_flightTotalDateShown);
    // Old rows go first, because StoreOptions expects title i in row i.
    grdInstructorTitles->ClearRows();
    const int16_t titleLength = Limits()->InstructorTitleLength();
    for (int16_t i = 1; i <= Limits()->MaxInstructor(); ++i) {
        const int row = grdInstructorTitles->AddRow();
        grdInstructorTitles->setCellText(row, 1, tr("Instructor Title %1:").arg(i));
        grdInstructorTitles->setCellText(row, kTitleColumn, settings.InstructorTitle(i));
        grdInstructorTitles->setCellEditor(row, kTitleColumn, GridEditorKind::Text, titleLength);
    }
}

void frmSetup::DisplayAircraftType(int slot) {
    const auto& type = m_aircraft[static_cast<size_t>(slot - 1)];
    SlotShown& shown = m_slotShown[static_cast<size_t>(slot - 1)];
    // Replaces what was remembered for this slot with what the boxes are about to show. It has to
    // be the displayed form, since StoreAircraftType compares it with the boxes.
    shown = {type->TheType(), type->EngineType() == kytdb::kytTurbineEngine,
             type->EngineConfiguration() == kytdb::kytMultiEngine, HoursText(type->StartingHours()),
             kytdb::OleDate::ToDate(type->StartingHoursReferenceDate())};
    txtName->setText(shown.name);
    // Only the button that applies is set; its container clears the other one.
    optTurbine[shown.turbine ? 1 : 0]->setChecked(true);
    optMulti[shown.multi ? 1 : 0]->setChecked(true);
    txtStartHours->setText(shown.hours);
    dtpHoursRefDate->setDate(shown.date);
    chkAircraftDef->setChecked(slot == m_defaultAircraft);
}

void frmSetup::StoreAircraftType(int slot) {
    // Only what the user changed goes into the slot: a value read back from its display would not be the stored
    // one (hours cut to one decimal, a blank name shown as its substitute).
    const auto& type = m_aircraft[static_cast<size_t>(slot - 1)];
    const SlotShown& shown = m_slotShown[static_cast<size_t>(slot - 1)];
    // Once set, the mark is not cleared by a later call, so a slot changed earlier is still saved
    // after the user has moved on to another. As an example of the comparison, 12.34 hours shown
    // as 12.3 and left alone count as unchanged, and 12.34 stays stored.
    bool& changed = m_slotChanged[static_cast<size_t>(slot - 1)];
    if (txtName->text() != shown.name) {
        type->setTheType(txtName->text());
        changed = true;
    }
    if (optTurbine[1]->isChecked() != shown.turbine) {
        type->setEngineType(optTurbine[1]->isChecked() ? kytdb::kytTurbineEngine : kytdb::kytPistonEngine);
        changed = true;
    }
    if (optMulti[1]->isChecked() != shown.multi) {
        type->setEngineConfiguration(optMulti[1]->isChecked() ? kytdb::kytMultiEngine : kytdb::kytSingleEngine);
        changed = true;
    }
    if (txtStartHours->text() != shown.hours) {
        type->setStartingHours(SetupNumbers::Read(txtStartHours->text()));
        changed = true;
    }
    if (dtpHoursRefDate->date() != shown.date) {
        type->setStartingHoursReferenceDate(kytdb::OleDate::FromDate(dtpHoursRefDate->date()));
        changed = true;
    }
}

void frmSetup::cmbAircraftSelection_Click(int position) {
    // An index below 0 comes from clearing the selection, and without a crew member there are no
    // aircraft to show.
    if (position < 0 || !m_pilot) return;
    if (m_aircraftShown > 0) {
        // Has to be read before DisplayAircraftType sets the tick for the next slot. Only a tick
        // moves the default: if slot 2 is ticked and slot 3 then picked, 2 is the default and the
        // box shows unticked for 3. Removing a tick leaves the default as it was.
        if (chkAircraftDef->isChecked()) m_defaultAircraft = m_aircraftShown;
        StoreAircraftType(m_aircraftShown);
    }
    DisplayAircraftType(position + 1);
    m_aircraftShown = position + 1;
}

// Serves both settings objects: SaveSetup passes the one that is saved and cmdCopySettings_Click
// the one for copying. The rule set is not handled here, because cmbRegulations_Click has already
// applied it to both.
void frmSetup::StoreOptions(kytdb::PilotSettings& settings) {
    settings.setCurrencyCheckPriorDaysNotice(DaysNotice(txtDaysAdvance->text()));
    for (int16_t i = 1; i <= Limits()->MaxInstructor(); ++i) {
        settings.setInstructorTitle(i, grdInstructorTitles->CellText(i, kTitleColumn));
    }
    if (cmbCrewGroup->currentIndex() >= 0) {
        settings.setCrewGroup(MKyt::GetDatabase().CrewGroups()->Item(cmbCrewGroup->currentText()));
    }
    settings.setDisplayReportCertification(chkDisplayReportCertification->isChecked());
    // With nothing selected the index is -1, which max turns into 0, the first entry.
    settings.setOpenToRecord(static_cast<kytdb::OpenToRecordMode>(std::max(0, cmbOpenToRecord->currentIndex())));
    // As with the aircraft slots, unchanged text leaves the stored hours alone, so their hidden
    // decimals are kept.
    if (txtTotalFlightHrs->text() != m_totalFlightHoursShown) {
        settings.setStartingFlightHours(SetupNumbers::Read(txtTotalFlightHrs->text()));
    }
    if (dtpFlightTotalDate->date() != m_flightTotalDateShown) {
        settings.setStartingFlightHoursReferenceDate(kytdb::OleDate::FromDate(dtpFlightTotalDate->date()));
    }
}

void frmSetup::StoreDetails(kytdb::PilotDetails& details) const {
    details.setFullName(txtDetails(1)->text());
    details.setSeniority(txtDetails(2)->text());
    details.setLicenseNumber(txtDetails(3)->text());
    details.setCommencedEmployment(txtDetails(4)->text());
    // The box works with plain \n breaks, so the stored form has to be restored here, the reverse
    // of what DisplayDetails did.
    details.setAddress(StoredText(txtAddress->toPlainText()));
    details.setParentOrGuardian(txtDetails(6)->text());
    details.setPhone(txtDetails(7)->text());
    details.setFax(txtDetails(8)->text());
    BaseLocation->Store(*details.BaseLocation());
}

void frmSetup::SaveSetup() {
    // The slot on view has not been stored yet, since that otherwise happens only when another
    // slot is picked. Without this its last edits would be lost.
    if (m_aircraftShown > 0) StoreAircraftType(m_aircraftShown);
    for (int slot = 1; slot <= 3; ++slot) {
        if (m_slotChanged[static_cast<size_t>(slot - 1)]) m_aircraft[static_cast<size_t>(slot - 1)]->Save();
    }
    StoreOptions(*m_settings);
    StoreDetails(*m_settings->Details());
    m_settings->Save();
    // Written only if the default differs from the one found at opening.
    if (m_defaultAircraft != m_defaultAircraftShown) {
        m_pilot->AircraftTypesKYT()->setDefaultIndex(static_cast<int16_t>(m_defaultAircraft));
    }
}

void frmSetup::cmbRegulations_Click() {
    // Selections made by the program while loading, and a cleared selection, must not set anything
    // up.
    if (m_loading || !m_settings || cmbRegulations->currentIndex() < 0) return;
    LibraryErrors::Run([this] {
        const auto setup = static_cast<kytdb::CAOSetupEnum>(
            kytdb::KytCommon::GetRegulationChoices()->EnumValue(cmbRegulations->currentText()));
        // Changes the object in memory only; the data is written when OK calls SaveSetup, so
        // Cancel drops the choice.
        m_settings->SetupForRegulation(setup);
        // What "Copy Settings" copies must be one rule set with its own totals, never the rule set read at opening
        // with the totals of another.
        m_settingsForCopying->SetupForRegulation(setup);
    });
}

void frmSetup::cmdRegulationAdvanced_Click() {
    if (!m_settings) return;
    const QString custom = kytdb::KytCommon::GetRegulationChoices()->Description(kytdb::dbGenericRegulation);
    frmSetupRegulation dialog(this);
    // The dialog receives both settings objects, so the one for copying can be kept in step with
    // the one being edited. The last argument tells whether the entry now selected is
    // dbGenericRegulation, compared by its description.
    dialog.Initialize(m_settings, m_settingsForCopying, cmbRegulations->currentText() == custom);
    dialog.setWindowTitle(windowTitle() + tr(" Regulation"));
    Prompts().ShowModal(dialog);
}

void frmSetup::cmdCopySettings_Click() {
    // The checks run from left to right: an open title edit is finished first, because its text is
    // needed from the grid, and then the coordinates are checked.
    if (!m_settings || !TitleEditCommitted() || !BaseLocationValid()) return;
    if (!LibraryErrors::Run([this] {
            // Writes into the object for copying and leaves m_settings as it is, so copying does
            // not save this crew member's own changes. If it fails, the copy dialog is not opened.
            StoreOptions(*m_settingsForCopying);
            StoreDetails(*m_settingsForCopying->Details());
        })) {
        return;
    }
    frmSetupCopy dialog(this);
    dialog.Initialize(m_settingsForCopying);
    Prompts().ShowModal(dialog);
}

void frmSetup::cmdOK_Click() {
    if (!m_settings || !TitleEditCommitted() || !BaseLocationValid()) return;
    // A failure to write is told and the dialog stays open with what was entered.
    if (LibraryErrors::Run([this] { SaveSetup(); })) accept();
}

bool frmSetup::TitleEditCommitted() {
    // Text in an open cell editor is not yet in the cell that StoreOptions reads, so it has to be
    // committed first. If the commit is refused, the caller stops and the user can correct the
    // title.
    return !grdInstructorTitles->IsEditing() || grdInstructorTitles->CommitEdit();
}

bool frmSetup::BaseLocationValid() {
    // Coordinates out of range would give every sunrise and sign-on worked out from them wrong.
    if (BaseLocation->PositionIsValid()) return true;
    // The page is brought to the front before the message, so that the user sees the boxes it
    // speaks of and the focus set afterwards lands in a visible one.
    SSTabSetup->setCurrentIndex(kPersonalDetailsPage);
    Prompts().MsgBox(tr("Please ensure that the latitude and longitude coordinates are valid and try again."),
                     kytExclamation);
    BaseLocation->txtLatitude->setFocus();
    return false;
}

void frmSetup::grdInstructorTitles_EditEnding(platform::GridEditEnding* edit) {
    if (!kytdb::Windows1252::CanEncode(edit->text)) {
        Prompts().MsgBox(tr("The title holds characters that cannot be stored. Please change them and try again."),
                         kytExclamation);
        // Refuses the edit and returns before the next cell is asked for.
        edit->cancel = true;
        return;
    }
    // Passes on the cell one row down in the same column, so after row 2 it is row 3.
    WindowHelpers::GetGridCell(*grdInstructorTitles, edit->row + 1, edit->column);
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
    // Reached for the boxes on which the page makers installed this filter.
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus, which would otherwise place the cursor over the selection.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // A delay of 0 runs the call once the events already waiting are done. Giving the box
            // as context drops the call if the box is destroyed before then.
            QTimer::singleShot(0, box, [box] { WindowHelpers::SelectAllText(*box); });
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) {
            QTimer::singleShot(0, text, [text] { text->selectAll(); });
        }
    }
    // The focus event is not consumed, so the box still handles it in its normal way.
    return QDialog::eventFilter(watched, event);
}

}  // namespace kyt
