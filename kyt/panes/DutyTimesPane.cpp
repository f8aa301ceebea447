/*
 * Holds one day's duty inputs as widgets and carries them between the screen and a PilotHours
 * record: Display fills the boxes, Store writes them back, and CheckDutyTimesValid tells the user
 * of the first bad entry. A change that bears on the day's maximum has it worked out again from
 * the current boxes through DutyDayMaximum. Initialize and Display change the widgets under
 * m_loading, which keeps the handlers from taking those changes for the user's. Initialize must
 * fill the fixed lists before Display can select in them, and Display brings the regulation and
 * pilot without which the maximum is 0.
 */
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "kyt/app/MKyt.h"
#include "kyt/app/Misc.h"
#include "kyt/panes/DayMaximumDisplay.h"
#include "kyt/panes/DutyDayMaximum.h"
#include "kyt/panes/DutyLists.h"
#include "kyt/panes/DutyTotalsDisplay.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/FittingComboBox.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/settings/PilotHours.h"

namespace kyt {
namespace {

constexpr int kPaneWidth = 11340;
constexpr int kPaneHeight = 3030;
constexpr int kBoxWidth = 675;
constexpr int kBoxHeight = 255;
constexpr int kLabelHeight = 195;
constexpr int kComboHeight = 315;
constexpr std::array<int, 2> kDutyTops = {480, 840};
const QString kParagraph = QStringLiteral("\r\n\r\n");

// Times are whole numbers read as hours and minutes, so the leading zeros have to be put back for
// the four-digit box: 730 becomes "0730" and 0 becomes "0000".
QString Hhmm(int16_t value) {
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

QComboBox* NewList(QWidget& parent, const QString& objectName, const Twips::Rect& place) {
    // Its width was designed for one face; at another the shown entry is condensed to it rather than cut.
    auto* list = new FittingComboBox(&parent);
    list->setObjectName(objectName);
    list->setEditable(false);
    QFont plain = list->font();
    plain.setBold(false);
    list->setFont(plain);
    Twips::SetGeometry(*list, place);
    return list;
}

QCheckBox* NewCheckBox(QWidget& parent, const QString& objectName, const QString& caption, const Twips::Rect& place) {
    auto* box = new QCheckBox(caption, &parent);
    box->setObjectName(objectName);
    QFont plain = box->font();
    plain.setBold(false);
    box->setFont(plain);
    // As wide as the caption needs: the option rows place each check box after the right edge of the one before.
    Twips::SetGeometry(*box, place);
    // The size hint is in pixels, so it goes straight to resize and not through Twips. Only the
    // width is replaced; the height stays as placed.
    box->resize(box->sizeHint().width(), box->height());
    return box;
}

// Selects the entry whose text is the given one; without such an entry the selection stays.
void SelectText(QComboBox& list, const QString& text) {
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i) == text) {
            list.setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace

// The order is fixed: the option controls are children of the frame that CreateControls makes, and
// ConnectInputs needs both sets of controls to exist.
DutyTimesPane::DutyTimesPane(QWidget* parent) : IDutyTimesPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("dutyTimesPane"), {0, 0, kPaneWidth, kPaneHeight});
    CreateControls();
    CreateOptionControls();
    ConnectInputs();
}

DutyTimesPane::~DutyTimesPane() {
    // The controls go after this part of the pane, and a list that empties itself then must not reach it.
    disconnect(m_sectorsConnection);
    // The base destructor makes the same sweep, but by the time it runs the members that these
    // handlers use are already destroyed.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void DutyTimesPane::CreateControls() {
    // The "_d" in this caption and in the duty time titles is a placeholder, dealt with when
    // Initialize passes the pane's widgets to Misc::ReplaceDutyPlaceholdersInControls.
    fraDuty = PaneLook::NewFrame(*this, QStringLiteral("fraDuty"), QStringLiteral("_d Times"), {0, 0, 11325, 2955});
    QWidget& frame = *fraDuty;
    lblSignOn = PaneLook::NewTitle(frame, QStringLiteral("lblSignOn"), QStringLiteral("Sign On"),
                                   {1260, 240, kBoxWidth, kLabelHeight});
    lblSignOff = PaneLook::NewTitle(frame, QStringLiteral("lblSignOff"), QStringLiteral("Sign Off"),
                                    {2280, 240, kBoxWidth, kLabelHeight});
    for (int i = 0; i < 2; ++i) {
        const int duty = i + 1;
        lblDutyTimeTitle[i] =
            PaneLook::NewLabel(frame, PaneLook::Indexed("lblDutyTimeTitle", duty),
                               QStringLiteral("_d Time %1:").arg(duty), {135, kDutyTops[i] + 30, 1095, kLabelHeight});
        mskDutyOn[i] = PaneLook::NewMaskedBox(frame, PaneLook::Indexed("mskDutyOn", duty), QStringLiteral("0000"),
                                              {1260, kDutyTops[i], kBoxWidth, kBoxHeight});
        mskDutyOff[i] = PaneLook::NewMaskedBox(frame, PaneLook::Indexed("mskDutyOff", duty), QStringLiteral("0000"),
                                               {2280, kDutyTops[i], kBoxWidth, kBoxHeight});
    }
    // Hidden here, yet still in use: Display puts the day's DutyInfo text into it and Store reads
    // it back, so the box is what carries that text through an edit.
    mskDutyInfo = new QLineEdit(&frame);
    mskDutyInfo->setObjectName(QStringLiteral("mskDutyInfo"));
    Twips::SetGeometry(*mskDutyInfo, {3240, 480, 1095, kBoxHeight});
    mskDutyInfo->hide();
    lblShiftType = PaneLook::NewLabel(frame, QStringLiteral("lblShiftType"), QStringLiteral("Shift"),
                                      {3240, 240, 1095, kLabelHeight});
    lblShiftType->hide();
    lblCompletedTitle = PaneLook::NewLabel(frame, QStringLiteral("lblCompletedTitle"), QStringLiteral("Completed:"),
                                           {4560, 540, 960, kLabelHeight});
    lblRemainingTitle = PaneLook::NewLabel(frame, QStringLiteral("lblRemainingTitle"), QStringLiteral("Remaining:"),
                                           {4560, 900, 960, kLabelHeight});
    lblDayTitle =
        PaneLook::NewTitle(frame, QStringLiteral("lblDayTitle"), QStringLiteral("Day"), {5580, 240, 360, kLabelHeight});
    lblDutyDay = PaneLook::NewLabel(frame, QStringLiteral("lblDutyDay"), QString(), {5700, 480, 795, 285});
    PaneLook::MakeValue(*lblDutyDay);
    lblDayMaxHours = DayMaximumDisplay::NewLink(frame, {5940, 240, 960, kLabelHeight});
    totals = new DutyTotalsDisplay(frame);
}

void DutyTimesPane::CreateOptionControls() {
    QWidget& frame = *fraDuty;
    lblCrewConfiguraton = PaneLook::NewLabel(frame, QStringLiteral("lblCrewConfiguraton"),
                                             QStringLiteral("Pilot Ops.:"), {120, 1260, 1095, kLabelHeight});
    cmbCrewConfiguration = NewList(frame, QStringLiteral("cmbCrewConfiguration"), {1260, 1200, 1455, kComboHeight});
    lblRestLocationTitle = PaneLook::NewLabel(frame, QStringLiteral("lblRestLocationTitle"),
                                              QStringLiteral("Rest Location:"), {120, 1680, 1095, kLabelHeight});
    cmbRestLocation = NewList(frame, QStringLiteral("cmbRestLocation"), {1260, 1620, 2355, kComboHeight});
    cmbRestLocation->setToolTip(
        QStringLiteral("Indicates type of rest taken for a split duty. Leave blank if you did not rest at sleep or "
                       "resting accommodation."));
    lblOffDuty = PaneLook::NewLabel(frame, QStringLiteral("lblOffDuty"), QStringLiteral("Off-duty at:"),
                                    {120, 2100, 1095, kLabelHeight});
    cmbOffDutyDirection = NewList(frame, QStringLiteral("cmbOffDutyDirection"), {1260, 2040, 2655, kComboHeight});
    mskOffDutyHoursDisplacement = PaneLook::NewMaskedBox(frame, QStringLiteral("mskOffDutyHoursDisplacement"),
                                                         QStringLiteral("xxxx"), {4020, 2040, kBoxWidth, kBoxHeight});
    lblOffDutyHours = PaneLook::NewLabel(frame, QStringLiteral("lblOffDutyHours"),
                                         QStringLiteral("Hours Time Displacement"), {4800, 2100, 2295, kLabelHeight});
    chkFitForExtension =
        NewCheckBox(frame, QStringLiteral("chkFitForExtension"),
                    QStringLiteral("I consider myself and crew fit for an extension"), {1260, 2520, 3840, kBoxHeight});
    chkFitForExtension->setToolTip(
        QStringLiteral("At the discretion of the FCM, an FDP may be extended up to a maximum of 4 hours beyond the "
                       "FDP limit in subclause 1.1, provided the FCM considers himself or herself fit for the "
                       "extension."));
    chkConductingFlightTraining =
        NewCheckBox(frame, QStringLiteral("chkConductingFlightTraining"), QStringLiteral("Conducting Flight Training"),
                    {5160, 2520, 2340, kBoxHeight});
    chkUrgentOperation = NewCheckBox(frame, QStringLiteral("chkUrgentOperation"), QStringLiteral("Urgent Operation"),
                                     {7560, 2520, 1800, kBoxHeight});
    chkUrgentOperation->setToolTip(
        QStringLiteral("AOC holder has urgent operations procedures in the operations manual and an operation is "
                       "deemed to be urgent in accordance with the manual."));
    chkMusteringOperation = NewCheckBox(frame, QStringLiteral("chkMusteringOperation"),
                                        QStringLiteral("Mustering Operation"), {9420, 2520, 1815, kBoxHeight});

    // The list comes before its label because DutyOptionRows takes the top of the first row from
    // the row's first control. The label sits 60 twips lower, at 1260 and not 1200, and would push
    // all the rows down if it came first.
    m_optionRows.AddRow({cmbCrewConfiguration, lblCrewConfiguraton});
    m_optionRows.AddRow({cmbRestLocation, lblRestLocationTitle});
    m_optionRows.AddRow({cmbOffDutyDirection, lblOffDuty, mskOffDutyHoursDisplacement, lblOffDutyHours});
    // The order here is the order from left to right, since Arrange places each visible check box
    // after the one before it.
    m_optionRows.AddRow({chkFitForExtension, chkConductingFlightTraining, chkUrgentOperation, chkMusteringOperation});
}

void DutyTimesPane::ConnectInputs() {
    // The boxes report changes made by code as well as by typing, so the loading flag is what
    // tells the user's edits apart.
    const auto markEdited = [this] {
        if (!m_loading.Loading()) m_edited = true;
    };
    for (int i = 0; i < 2; ++i) {
        for (MaskedBox* box : {mskDutyOn[i], mskDutyOff[i]}) {
            connect(box, &QLineEdit::textChanged, this, markEdited);
            // The rest list and the maximum wait until the box is left, so they are not rebuilt
            // for a time that is only half typed. Typing itself only sets the edited mark.
            connect(box, &MaskedBox::FocusLost, this, [this] { PaneMessages::Run([this] { DutyBoxLeft(); }); });
        }
    }
    connect(mskOffDutyHoursDisplacement, &QLineEdit::textChanged, this, markEdited);
    connect(mskDutyInfo, &QLineEdit::textChanged, this, markEdited);

    // Each follower's handler runs inside the pane's own, so a library error stops there.
    const auto limitInput = [this](auto signal) {
        // Makes the handler for an input that bears on the maximum. The pane brings its own mark
        // and link up to date first and raises the event after that, so a follower that asks the
        // pane finds it current.
        return [this, signal] {
            if (m_loading.Loading()) return;
            PaneMessages::Run([this, signal] {
                LimitInputChanged();
                if (signal) emit(this->*signal)();
            });
        };
    };
    connect(chkFitForExtension, &QCheckBox::toggled, this,
            limitInput(&DutyTimesPane::ConsiderMyselfFitForAnExtensionChanged));
    connect(chkMusteringOperation, &QCheckBox::toggled, this, limitInput(&DutyTimesPane::MusteringOperationChanged));
    connect(cmbCrewConfiguration, &QComboBox::currentIndexChanged, this,
            limitInput(&DutyTimesPane::CrewConfigurationChanged));
    using Signal = void (DutyTimesPane::*)();
    // An empty member pointer stands for "no event": the maximum is worked out again, but nothing
    // is emitted.
    connect(chkUrgentOperation, &QCheckBox::toggled, this, limitInput(Signal{}));
    connect(cmbOffDutyDirection, &QComboBox::currentIndexChanged, this, limitInput(Signal{}));
    connect(cmbRestLocation, &QComboBox::currentIndexChanged, this, limitInput(Signal{}));
    // Connected on its own and not through limitInput, because the handler needs the checked state
    // and the maximum does not depend on this box.
    connect(chkConductingFlightTraining, &QCheckBox::toggled, this,
            [this](bool checked) { PaneMessages::Run([this, checked] { FlightTrainingClicked(checked); }); });
    connect(lblDayMaxHours, &LinkLabel::Click, this,
            [this] { PaneMessages::Run([this] { ShowMaximumExplanation(); }); });
}

void DutyTimesPane::Initialize() {
    {
        // Filling a list can change its current entry, and without the guard that would mark the
        // pane as edited and start a calculation before any day is shown.
        LoadingGuard::Scope loading(m_loading);
        Misc::ReplaceDutyPlaceholdersInControls(findChildren<QWidget*>());
        // The rest list is not filled here, as its entries depend on the day's duty times.
        // RebuildRestLocations fills it and enables it once there is a choice.
        cmbRestLocation->setEnabled(false);
        lblRestLocationTitle->setEnabled(false);
        WindowHelpers::FillComboBox(DutyLists::OffDutyDirections().Enumerator(), *cmbOffDutyDirection);
        WindowHelpers::FillComboBox(DutyLists::CrewConfigurations().Enumerator(), *cmbCrewConfiguration);
        Misc::SetComboDropDownWidth(cmbRestLocation, 150);
        Misc::SetComboDropDownWidth(cmbOffDutyDirection, 200);
    }
    show();
}

void DutyTimesPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    totals->UpdateTitles(settings);
}

// The regulation must not be null. It is used only for the layout and not kept; the one that the
// maximum is worked out with comes from Display.
void DutyTimesPane::UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) {
    cmbCrewConfiguration->setVisible(regulation->CrewConfigurationVisible());
    lblCrewConfiguraton->setVisible(regulation->CrewConfigurationVisible());
    cmbRestLocation->setVisible(regulation->RestLocationVisible());
    lblRestLocationTitle->setVisible(regulation->RestLocationVisible());
    for (QWidget* control :
         {static_cast<QWidget*>(cmbOffDutyDirection), static_cast<QWidget*>(lblOffDuty),
          static_cast<QWidget*>(mskOffDutyHoursDisplacement), static_cast<QWidget*>(lblOffDutyHours)}) {
        control->setVisible(regulation->OffDutyVisible());
    }
    chkFitForExtension->setVisible(regulation->FitForExtensionVisible());
    chkUrgentOperation->setVisible(regulation->UrgentOperationVisible());
    chkMusteringOperation->setVisible(regulation->MusteringOperationVisible());
    chkConductingFlightTraining->setVisible(regulation->FlightTrainingVisible());
    // Must come after all the setVisible calls, since Arrange reads each control's own visibility
    // flag to decide which rows take up space.
    m_optionRows.Arrange(*this, *fraDuty);
}

void DutyTimesPane::Display(std::shared_ptr<kytdb::ICAORegulation> regulation, std::shared_ptr<kytdb::Pilot> pilot,
                            const kytdb::PilotHours& hours) {
    // Set before the boxes are filled, because RebuildRestLocations below asks m_regulation which
    // rest types apply. Both may be null: the maximum is then 0 and the tooltips taken from the
    // regulation are empty.
    m_regulation = std::move(regulation);
    m_pilot = std::move(pilot);
    {
        LoadingGuard::Scope loading(m_loading);
        lblDutyDay->setText(DisplayFormat::OneDecimal(hours.DutyDay()));
        for (int i = 0; i < 2; ++i) {
            // Duties are numbered from 1 in the library, the boxes from 0.
            const auto& duty = hours.Duty(static_cast<int16_t>(i + 1));
            mskDutyOn[i]->setText(Hhmm(duty->TimeOn()));
            mskDutyOff[i]->setText(Hhmm(duty->TimeOff()));
        }
        m_date = hours.TheDate();
        mskDutyInfo->setText(hours.DutyInfo);
        // Has to follow the duty boxes, whose times it reads, and come before the selection, which
        // needs the entries in place.
        RebuildRestLocations();
        // A location that the rebuilt list does not offer for these times finds no match in
        // SelectText, so the selection stays where the refill left it.
        if (DutyLists::RestLocations().Exists(static_cast<int32_t>(hours.DutyRestLocation))) {
            SelectText(*cmbRestLocation, DutyLists::RestLocations().Description(hours.DutyRestLocation));
        }
        chkFitForExtension->setChecked(hours.ConsiderMyselfFitForExtension);
        chkUrgentOperation->setChecked(hours.UrgentOperation);
        chkMusteringOperation->setChecked(hours.MusteringOperation);
        chkConductingFlightTraining->setChecked(hours.ConductedFlightTraining);
        const auto training = m_regulation ? m_regulation->FlightTrainingConductedMessage() : nullptr;
        chkMusteringOperation->setToolTip(m_regulation ? m_regulation->MusteringOperationMessage() : QString());
        // Only the first message fits the tooltip; ticking the box shows them all, joined, through
        // FlightTrainingClicked.
        chkConductingFlightTraining->setToolTip(training && !training->IsEmpty() ? training->GetFirst() : QString());
        const kytdb::TimeDisplacement& displacement = *hours.OffDutyDisplacement();
        mskOffDutyHoursDisplacement->setText(DisplayFormat::TwoDigitHours(displacement.HoursOffset()));
        // The entry is found by way of its code and description: west at the home base is code 0,
        // then "West (At Home Base)", the fourth entry.
        SelectText(*cmbOffDutyDirection,
                   DutyLists::OffDutyDirections().Description(DutyLists::OffDutyCode(displacement)));
        // A value that the list does not hold shows as no choice and stays the day's unless the user picks one.
        m_dayCrewConfiguration = hours.CrewConfiguration;
        if (DutyLists::CrewConfigurations().Exists(static_cast<int32_t>(hours.CrewConfiguration))) {
            SelectText(*cmbCrewConfiguration, DutyLists::CrewConfigurations().Description(hours.CrewConfiguration));
        } else {
            cmbCrewConfiguration->setCurrentIndex(-1);
        }
    }
    // The link with the maximum is not refreshed by Display, as the handlers are held off while
    // loading. ShowDayMaximum runs from Link, from a change of sectors and from the user's own
    // input.
    m_edited = false;
}

void DutyTimesPane::Link(ISectorsPane* sectors) {
    // Dropped first, so that linking again neither leaves the former pane connected nor has one
    // change handled twice. Null only unlinks, and the maximum then counts 0 sectors.
    disconnect(m_sectorsConnection);
    m_sectors = sectors;
    if (sectors != nullptr) {
        m_sectorsConnection = connect(sectors, &ISectorsPane::SectorsChanged, this,
                                      [this] { PaneMessages::Run([this] { ShowDayMaximum(); }); });
    }
    ShowDayMaximum();
}

void DutyTimesPane::DisplayTotals(const kytdb::PilotTotals& dayTotals) {
    totals->DisplayTotals(dayTotals);
}

// The checks run from the single box to the pair of duties and stop at the first failure, so the
// user gets one message at a time. The later ones rely on the earlier: comparing the duties makes
// sense only once each time is valid.
bool DutyTimesPane::CheckDutyTimesValid() {
    const QString title = QStringLiteral("Duty") + QStringLiteral(" Times");
    const QString duty = QStringLiteral("Duty").toLower();
    for (int i = 0; i < 2; ++i) {
        const std::array<std::pair<MaskedBox*, const char*>, 2> ends = {
            {{mskDutyOn[i], " on is invalid. If using 2400 set to 0000."},
             {mskDutyOff[i], " off is invalid. If using 2400 set to 0000."}}};
        for (const auto& [box, rest] : ends) {
            if (kytdb::TimeOnOff::TimeIsValid(box->LeadingWhole())) continue;
            return Fail(QStringLiteral("The 24 hour format for ") + duty + u' ' + QString::number(i + 1) +
                            QString::fromLatin1(rest),
                        QStringLiteral("Invalid Entry"), box);
        }
    }
    const int16_t on1 = mskDutyOn[0]->LeadingWhole();
    const int16_t off1 = mskDutyOff[0]->LeadingWhole();
    const int16_t on2 = mskDutyOn[1]->LeadingWhole();
    // A duty with both ends 0000 counts as not entered, while 0000 to 0600 counts as entered
    // because one end is not 0.
    const bool duty1Set = on1 != 0 || off1 != 0;
    const bool duty2Set = on2 != 0 || mskDutyOff[1]->LeadingWhole() != 0;
    if (duty2Set && !duty1Set) {
        return Fail(QStringLiteral("A ") + duty + QStringLiteral(" time must be entered for the previous duty time 1."),
                    title, mskDutyOn[1]);
    }
    // The variant that can throw is enough here, since all four times have passed TimeIsValid
    // above.
    const auto duties = GetDutyTimes();
    if (duties->Duty(1)->Intersects(*duties->Duty(2))) {
        return Fail(QStringLiteral("Duty 2 is invalid because it intersects duty 1."), title, mskDutyOn[1]);
    }
    // The first part catches a duty 1 that runs past midnight: after 2200 to 0600, any duty 2
    // belongs to the next day. The second catches a duty 2 that starts before duty 1 ends: after
    // 0800 to 1200, one from 0100 to 0300 is refused. A start equal to the end of duty 1 passes
    // this test.
    if ((off1 < on1 && duty2Set) || (duty1Set && duty2Set && on2 < off1)) {
        return Fail(
            QStringLiteral("Duty 2 is invalid because it is for the following day. Enter duty 2 on the following day."),
            title, mskDutyOn[1]);
    }
    // No control is named for this failure, so Fail shows the message and leaves the focus alone.
    if (!kytdb::TimeDisplacement::IsValid(static_cast<float>(mskOffDutyHoursDisplacement->LeadingNumber()))) {
        return Fail(QStringLiteral("The offset hours is invalid, it must be between 0 and 12 hours."), title, nullptr);
    }
    return true;
}

// The result is false in every case, so a check can report and leave in a single return statement.
bool DutyTimesPane::Fail(const QString& text, const QString& title, QWidget* focus) {
    Prompts().MsgBox(text, kytCritical, title);
    if (focus != nullptr) focus->setFocus();
    return false;
}

// Reads the boxes as they stand, without checking them. A KytError from the library passes on to
// the caller.
std::shared_ptr<kytdb::DutyTimes> DutyTimesPane::GetDutyTimes() const {
    std::array<kytdb::TimeOnOff, 2> entered;
    for (int i = 0; i < 2; ++i) {
        entered[i].setTimeOn(mskDutyOn[i]->LeadingWhole());
        entered[i].setTimeOff(mskDutyOff[i]->LeadingWhole());
    }
    auto duties = std::make_shared<kytdb::DutyTimes>();
    duties->Initialize(entered[0], entered[1]);
    return duties;
}

// For callers that run while the entry may still be wrong. Null makes DutyDayMaximum::Hours return
// 0, which hides the link, and makes RebuildRestLocations offer only the entry for no
// accommodation. Errors other than KytError still pass through.
std::shared_ptr<kytdb::DutyTimes> DutyTimesPane::GetDutyTimesOrNothingWhenInvalid() const {
    try {
        return GetDutyTimes();
    } catch (const kytdb::KytError&) {
        return nullptr;
    }
}

bool DutyTimesPane::ConsiderMyselfFitForAnExtension() const {
    return chkFitForExtension->isChecked();
}

bool DutyTimesPane::MusteringOperation() const {
    return chkMusteringOperation->isChecked();
}

kytdb::CrewConfigurationType DutyTimesPane::CrewConfiguration() const {
    // Without a selection there is no text to look up, so the value kept by Display is returned
    // and Store writes it back unchanged.
    if (cmbCrewConfiguration->currentIndex() < 0) return m_dayCrewConfiguration;
    return static_cast<kytdb::CrewConfigurationType>(
        DutyLists::CrewConfigurations().EnumValue(cmbCrewConfiguration->currentText()));
}

// Writes whatever the boxes hold and checks nothing itself, so CheckDutyTimesValid has to be
// called beforehand. The edited mark stays as it is; only Display clears it.
void DutyTimesPane::Store(kytdb::PilotHours& hours) {
    for (int i = 0; i < 2; ++i) {
        const auto& duty = hours.Duty(static_cast<int16_t>(i + 1));
        duty->setTimeOn(mskDutyOn[i]->LeadingWhole());
        duty->setTimeOff(mskDutyOff[i]->LeadingWhole());
    }
    hours.DutyInfo = mskDutyInfo->text();
    hours.DutyRestLocation = RestLocation();
    hours.ConsiderMyselfFitForExtension = chkFitForExtension->isChecked();
    hours.UrgentOperation = chkUrgentOperation->isChecked();
    hours.MusteringOperation = chkMusteringOperation->isChecked();
    hours.ConductedFlightTraining = chkConductingFlightTraining->isChecked();
    kytdb::TimeDisplacement& displacement = *hours.OffDutyDisplacement();
    displacement.setHoursOffset(static_cast<float>(mskOffDutyHoursDisplacement->LeadingNumber()));
    // The combo box counts from 0 and the list from 1: index 2 becomes position 3, code 1, east at
    // the home base. Without a selection the index is -1, which is raised to 0 and so stores the
    // first entry, east away from the home base.
    const int position = std::max(cmbOffDutyDirection->currentIndex(), 0) + 1;
    DutyLists::ApplyOffDutyCode(DutyLists::OffDutyDirections().Item(static_cast<int16_t>(position)), displacement);
    hours.CrewConfiguration = CrewConfiguration();
}

void DutyTimesPane::SetFocusOnFirstInput() {
    MaskedBox* first = mskDutyOn[0];
    // isVisibleTo asks whether the box would show if the pane did, so a tab that is not in front
    // yet does not count as hidden.
    if (!first->isEnabled() || !first->isVisibleTo(this)) return;
    first->setFocus();
    // With the whole text selected, the first key typed replaces the old time.
    first->selectAll();
}

void DutyTimesPane::LimitInputChanged() {
    m_edited = true;
    ShowDayMaximum();
}

void DutyTimesPane::DutyBoxLeft() {
    // Read before the rebuild, because refilling the list loses the selection; ChooseRestLocation
    // then puts it back if it is still offered.
    const kytdb::DutyRestLocationType chosen = RestLocation();
    RebuildRestLocations();
    ChooseRestLocation(chosen);
    ShowDayMaximum();
    // Raised last, so that followers find the rest list and the maximum already matching the new
    // times.
    emit DutyTimesChanged();
}

void DutyTimesPane::FlightTrainingClicked(bool checked) {
    if (m_loading.Loading()) return;
    m_edited = true;
    // Unticking the box counts as an edit but shows no message.
    if (!checked || !m_regulation) return;
    if (const auto message = m_regulation->FlightTrainingConductedMessage()) {
        PaneMessages::ShowInformation(this, ProgramInfo::ProgramTitle(), message->Join(kParagraph));
    }
}

void DutyTimesPane::ShowMaximumExplanation() {
    // The maximum is worked out afresh at the click, because the link keeps only its caption and
    // not the reasons behind it.
    PaneMessages::ShowInformation(this, ProgramInfo::ProgramTitle(), CurrentMaximum().Explanation());
}

kytdb::DutyRestLocationType DutyTimesPane::RestLocation() const {
    return static_cast<kytdb::DutyRestLocationType>(
        DutyLists::RestLocations().EnumValue(cmbRestLocation->currentText()));
}

void DutyTimesPane::RebuildRestLocations() {
    // What is offered when the times do not form duties or no regulation is set yet.
    std::vector<kytdb::DutyRestLocationType> offered = {kytdb::dbDutyRestNoAccomodation};
    const auto duties = GetDutyTimesOrNothingWhenInvalid();
    if (duties && m_regulation) offered = m_regulation->ApplicableRestTypes(*duties);
    QStringList texts;
    // Going through the fixed list and not through the offered types keeps the entries in their
    // usual order, whatever order the regulation gives them in.
    for (const int16_t value : DutyLists::RestLocations().EnumValues()) {
        if (std::find(offered.begin(), offered.end(), value) == offered.end()) continue;
        texts << DutyLists::RestLocations().Description(value);
    }
    {
        // Display calls this inside a scope of its own and goes on changing widgets afterwards, so
        // loading must still be in force there when this inner scope ends.
        LoadingGuard::Scope loading(m_loading);
        WindowHelpers::FillComboBox(texts, *cmbRestLocation);
    }
    // A single entry leaves nothing to choose, so the list and its title are greyed out.
    const bool choice = cmbRestLocation->count() > 1;
    cmbRestLocation->setEnabled(choice);
    lblRestLocationTitle->setEnabled(choice);
}

void DutyTimesPane::ChooseRestLocation(kytdb::DutyRestLocationType location) {
    const QString text = DutyLists::RestLocations().Description(location);
    // If sleeping accommodation was chosen and the new times allow only resting accommodation, the
    // choice falls back to no accommodation and not to the nearest type.
    const bool offered = cmbRestLocation->findText(text) >= 0;
    SelectText(*cmbRestLocation,
               DutyLists::RestLocations().Description(offered ? location : kytdb::dbDutyRestNoAccomodation));
}

// Gathers the inputs from the widgets at each call, so unsaved entries count at once. The date,
// pilot and regulation are those of the last Display.
DutyDayMaximum DutyTimesPane::CurrentMaximum() const {
    DutyDayMaximum maximum;
    maximum.regulation = m_regulation;
    maximum.pilot = m_pilot;
    maximum.date = m_date;
    maximum.duties = GetDutyTimesOrNothingWhenInvalid();
    maximum.restLocation = RestLocation();
    maximum.fitForExtension = chkFitForExtension->isChecked();
    maximum.urgentOperation = chkUrgentOperation->isChecked();
    maximum.crewConfiguration = CrewConfiguration();
    maximum.sectors = m_sectors ? m_sectors->Sectors() : int16_t{0};
    return maximum;
}

// No aggregator is passed, as the link needs only the number. A maximum of 0 or of 24 and more
// hides the link.
void DutyTimesPane::ShowDayMaximum() {
    DayMaximumDisplay::Show(*lblDayMaxHours, CurrentMaximum().Hours());
}

}  // namespace kyt
