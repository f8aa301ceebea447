/*
 * Shows the earliest sign on and latest sign off that the day calculates, along with the rest
 * options and the rule set in force. DisplayEarliestSignOn keeps the crew member and date that
 * later clicks work on, and the menu and setup handlers do nothing until it has run. Both menus
 * share one popup: the click that opens it records the mode, and the chosen index comes back
 * through PopupMenuItemClicked. Rights and storing the day are left to callbacks in the host.
 */
#include "kyt/panes/EarliestSignOnPane.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/KytCommon.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/regulation/EarliestSignOnOption.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/LatestSignOffResult.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

constexpr int32_t kPaneWidth = 11340;
constexpr int32_t kPaneHeight = 1245;
const QString kTwoLines = QStringLiteral("\r\n\r\n");
// The warning link's blue.
const QColor kLinkBlue{0x00, 0x00, 0xFF};

// The frame's caption is bold; what lies inside it is not.
template <typename T>
T* Plain(T* control, const char* name, const Twips::Rect& place) {
    control->setObjectName(QString::fromLatin1(name));
    QFont font = control->font();
    font.setBold(false);
    control->setFont(font);
    Twips::SetGeometry(*control, place);
    return control;
}

QLineEdit* NewResultBox(QWidget& frame, const char* name, const Twips::Rect& place) {
    auto* box = Plain(new QLineEdit(&frame), name, place);
    box->setReadOnly(true);
    return box;
}

QPushButton* NewButton(QWidget& frame, const char* name, const QString& caption, const Twips::Rect& place) {
    return Plain(new QPushButton(caption, &frame), name, place);
}

}  // namespace

EarliestSignOnPane::EarliestSignOnPane(QWidget* parent) : IEarliestSignOnPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("earliestSignOnPane"), {0, 0, kPaneWidth, kPaneHeight});
    // The controls have to exist before ConnectControls hands their pointers to connect.
    CreateControls();
    ConnectControls();
}

EarliestSignOnPane::~EarliestSignOnPane() {
    // The controls go after this part of the pane and must not reach it then.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void EarliestSignOnPane::CreateControls() {
    fraMain = PaneLook::NewFrame(*this, QStringLiteral("fraMain"), tr("Earliest Sign On"), {0, 0, 11325, 1230});
    QWidget& frame = *fraMain;
    lblTitle = PaneLook::NewLabel(frame, QStringLiteral("lblTitle"), tr("Earliest Sign On:"), {180, 360, 1455, 255});
    txtEarliestSignon = NewResultBox(frame, "txtEarliestSignon", {1560, 300, 1995, 315});
    // The caption is left empty here because UpdateOptionsCaption, called at the end, builds it
    // from the number of options set.
    cmdOptions = NewButton(frame, "cmdOptions", QString(), {3660, 300, 1725, 350});
    cmdOptions->setToolTip(tr("Tick the options you want to apply for calculating the earliest sign on time."));
    cmdSignOnDetails = NewButton(frame, "cmdSignOnDetails", tr("Details..."), {5520, 300, 1125, 350});
    // Stays disabled until a result with a time to show has been displayed.
    cmdSignOnDetails->setEnabled(false);
    picWarning = Plain(new LinkLabel(QStringLiteral("picWarning"), &frame), "picWarning", {6780, 240, 555, 495});
    picWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picWarning->setAlignment(Qt::AlignCenter);
    lblWarning = Plain(new LinkLabel(QStringLiteral("lblWarning"), &frame), "lblWarning", {7380, 360, 1395, 195});
    lblWarning->setText(tr("Setup is required"));
    PaneLook::SetTextColour(*lblWarning, kLinkBlue);
    picWarning->hide();
    lblWarning->hide();
    lblCAOSetup = PaneLook::NewLabel(frame, QStringLiteral("lblCAOSetup"), QString(), {8880, 360, 1830, 255});
    lblCAOSetup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shows the rule set's description literally; a QLabel would otherwise guess whether the text
    // is rich text.
    lblCAOSetup->setTextFormat(Qt::PlainText);
    cmdEditSetup = NewButton(frame, "cmdEditSetup", QStringLiteral("..."), {10800, 300, 405, 300});
    lblLatestSignOff =
        PaneLook::NewLabel(frame, QStringLiteral("lblLatestSignOff"), tr("Latest Sign Off:"), {180, 780, 1455, 255});
    txtLatestSignOff = NewResultBox(frame, "txtLatestSignOff", {1560, 720, 1995, 315});
    cmdSignOffDetails = NewButton(frame, "cmdSignOffDetails", tr("Details..."), {3660, 720, 1125, 350});
    cmdSignOffDetails->setEnabled(false);
    UpdateOptionsCaption();
}

void EarliestSignOnPane::ConnectControls() {
    // Connects a signal to a member function by way of PaneMessages::Run, as PopupMenuItemClicked
    // does for menu choices. The outer lambda takes no parameters, so the checked flag of clicked
    // is dropped.
    const auto on = [this](auto* sender, auto signal, void (EarliestSignOnPane::*handler)()) {
        connect(sender, signal, this, [this, handler] { PaneMessages::Run([this, handler] { (this->*handler)(); }); });
    };
    on(cmdOptions, &QPushButton::clicked, &EarliestSignOnPane::cmdOptions_Click);
    on(cmdEditSetup, &QPushButton::clicked, &EarliestSignOnPane::cmdEditSetup_Click);
    on(lblWarning, &LinkLabel::Click, &EarliestSignOnPane::ShowSetupDialog);
    on(picWarning, &LinkLabel::Click, &EarliestSignOnPane::ShowSetupDialog);
    // The two details buttons only show a result that is already kept, and do nothing while there
    // is none.
    connect(cmdSignOnDetails, &QPushButton::clicked, this, [this] {
        if (m_signOn) ShowDetails(QStringLiteral("earliest sign on"), m_signOn->Description);
    });
    connect(cmdSignOffDetails, &QPushButton::clicked, this, [this] {
        if (m_signOff) ShowDetails(QStringLiteral("latest sign off"), m_signOff->Description);
    });
}

bool EarliestSignOnPane::IsVisible() const {
    return kytdb::KytCommon::GetRegulationModules()->Count() > 0;
}

void EarliestSignOnPane::Initialize(QMenu& popup, MenuItemArray& items) {
    m_popup.Initialize(popup, items);
    show();
}

void EarliestSignOnPane::UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) {
    // Measured on the first call only, so that call must find the pane still at its designed size.
    if (!m_measures) m_measures = MeasureLayout();
    const bool latest = regulation->LatestSignOffVisible();
    fraMain->setTitle(latest ? tr("Earliest Sign On") + tr(" and ") + tr("Latest Sign Off") : tr("Earliest Sign On"));
    const Twips::Rect firstBox = Twips::Geometry(*txtEarliestSignon);
    // Without the second row the pane ends below the first box with the same margin. By the design
    // figures the margin is 1230 - (720 + 315) = 195 and the pane exceeds the frame by 1245 - 1230
    // = 15, which gives 300 + 315 + 195 + 15 = 825 for the pane and 810 for the frame.
    const int32_t paneHeight = latest
                                   ? m_measures->fullHeight
                                   : firstBox.top + firstBox.height + m_measures->bottomMargin + m_measures->paneExtra;
    Twips::Rect frame = Twips::Geometry(*fraMain);
    frame.height = paneHeight - m_measures->paneExtra;
    Twips::SetGeometry(*fraMain, frame);
    Twips::Rect pane = Twips::Geometry(*this);
    pane.height = paneHeight;
    Twips::SetGeometry(*this, pane);
    // The casts give the list one element type, since the three controls are of different classes.
    for (QWidget* control : {static_cast<QWidget*>(lblLatestSignOff), static_cast<QWidget*>(txtLatestSignOff),
                             static_cast<QWidget*>(cmdSignOffDetails)}) {
        control->setVisible(latest);
    }
}

// The heights as designed, so that the pane can grow back to them whatever it was shrunk to since.
EarliestSignOnPane::LayoutMeasures EarliestSignOnPane::MeasureLayout() const {
    const Twips::Rect pane = Twips::Geometry(*this);
    const Twips::Rect frame = Twips::Geometry(*fraMain);
    const Twips::Rect lastBox = Twips::Geometry(*txtLatestSignOff);
    return {pane.height, frame.height - (lastBox.top + lastBox.height), pane.height - frame.height};
}

void EarliestSignOnPane::Display(const kytdb::PilotHours& hours) {
    // The position in this list is the option's number less one, which is how RestOption and
    // ToggleRestOption find a flag. The order must therefore agree with the option constants that
    // Store uses.
    m_restOptions = {hours.SubsequentRestOver2LocalNights, hours.SubsequentRestOverALocalNight,
                     hours.TomorrowWillBeLateNightOperation, hours.SubsequentRest1Day};
    UpdateOptionsCaption();
    m_edited = false;
}

void EarliestSignOnPane::DisplayEarliestSignOn(std::shared_ptr<kytdb::Pilot> pilot, kytdb::PilotSettings& settings,
                                               kytdb::PilotDay& day) {
    // The day itself is not kept, only its date: later handlers fetch the day again through the
    // crew member.
    m_pilot = std::move(pilot);
    m_date = day.TheDate();
    UpdateSetupWarning(settings);
    ShowRegulation(settings);
    ShowEarliestSignOn(day);
    ShowLatestSignOff(day);
}

void EarliestSignOnPane::Store(kytdb::PilotHours& hours) {
    // Copies the flags only; the edited mark stays until the next Display.
    hours.SubsequentRestOver2LocalNights = RestOption(kytdb::kytSubsequentDutyOver2LocalNights);
    hours.SubsequentRestOverALocalNight = RestOption(kytdb::kytSubsequentDutyOverALocalNight);
    hours.TomorrowWillBeLateNightOperation = RestOption(kytdb::kytTomorrowWillBeLateNight);
    hours.SubsequentRest1Day = RestOption(kytdb::kytSubsequentRestOver1Day);
}

void EarliestSignOnPane::PopupMenuItemClicked(int index) {
    PaneMessages::Run([this, index] {
        // The index alone does not tell which menu it came from, so the mode recorded when the
        // menu was opened decides.
        if (m_popupMode == kytPopupRestOptions) {
            ToggleRestOption(index);
        } else {
            SwitchRegulation(index);
        }
    });
}

// Turns a sign time into a day word and a four-digit time. For a Monday, a time 1.25 days after
// its midnight gives "Tomorrow,  0600", and one 2.5 days after gives the name of Wednesday and
// "1200". A zero time, or one on a date before the shown day, gives an empty string, which the
// callers take as no result.
QString EarliestSignOnPane::FormatSignTime(double dayDate, double signTime) {
    if (signTime == 0.0) return QString();
    const QDateTime sign = kytdb::OleDate::ToDateTime(signTime);
    // Counts calendar dates, not spans of 24 hours, so half past midnight is already "Tomorrow".
    const qint64 days = kytdb::OleDate::ToDate(dayDate).daysTo(sign.date());
    if (days < 0) return QString();
    QString text;
    if (days == 0) {
        text = tr("Today");
    } else if (days == 1) {
        text = tr("Tomorrow");
    } else {
        text = QLocale().dayName(sign.date().dayOfWeek(), QLocale::LongFormat);
    }
    return text + QStringLiteral(",  ") + sign.time().toString(QStringLiteral("HHmm"));
}

bool EarliestSignOnPane::RestOption(int option) const {
    // An option number outside the stored flags counts as not set, so a menu item for it is shown
    // unticked.
    if (option < 1 || option > static_cast<int>(m_restOptions.size())) return false;
    return m_restOptions[static_cast<size_t>(option - 1)];
}

bool EarliestSignOnPane::SetupAllowed() const {
    // Asks the host anew on each call; without a callback the answer is no.
    return m_host.SetupAllowed && m_host.SetupAllowed();
}

std::shared_ptr<kytdb::PilotDay> EarliestSignOnPane::FreshDay() const {
    // Needs a crew member: callers check m_pilot first.
    return m_pilot->Days()->Item(m_date);
}

void EarliestSignOnPane::UpdateSetupWarning(kytdb::PilotSettings& settings) {
    // Whether setup is missing decides if the warning shows; the right to change it decides only
    // if the warning looks like a link.
    const bool required = settings.CAOSetupRegulation()->EarliestSignOnSetupRequired(settings);
    // Without the right to change the setup the link only tells what is missing.
    const bool link = SetupAllowed();
    for (LinkLabel* control : {picWarning, lblWarning}) {
        control->setVisible(required);
        control->SetLinkLook(link);
    }
}

void EarliestSignOnPane::ShowRegulation(const kytdb::PilotSettings& settings) {
    lblCAOSetup->setText(kytdb::KytCommon::GetRegulationChoices()->Description(settings.CAOSetup()));
    txtEarliestSignon->setToolTip(tr("Warning: Calculations excludes any individual AOC requirements."));
    cmdEditSetup->setEnabled(SetupAllowed());
}

void EarliestSignOnPane::ShowEarliestSignOn(const kytdb::PilotDay& day) {
    // The result is kept so that the details button can show its description later.
    m_signOn = day.CalculateEarliestSignOn();
    const QString text = FormatSignTime(day.TheDate(), m_signOn->TheDate);
    txtEarliestSignon->setText(text);
    // The text is empty both when there is no time and when the time lies before the shown day; in
    // either case there are no details to open.
    cmdSignOnDetails->setEnabled(!text.isEmpty());
}

void EarliestSignOnPane::ShowLatestSignOff(const kytdb::PilotDay& day) {
    // Calculated even while UpdateLayout hides this row, so the box is already filled when a rule
    // set that uses it shows the row.
    m_signOff = day.CalculateLatestSignOff();
    const QString text = FormatSignTime(day.TheDate(), m_signOff->TheDate);
    txtLatestSignOff->setText(text);
    cmdSignOffDetails->setEnabled(!text.isEmpty());
}

void EarliestSignOnPane::UpdateOptionsCaption() {
    // Counts the flags themselves, not the menu items. Two set flags give "Select Options (2)
    // ...", none gives "Select Options ...".
    const auto set = std::count(m_restOptions.begin(), m_restOptions.end(), true);
    const QString count = set == 0 ? QString() : QStringLiteral(" (%1)").arg(set);
    cmdOptions->setText(QStringLiteral("Select Options%1 ...").arg(count));
}

std::vector<PopupMenuItem> EarliestSignOnPane::GetRestOptionMenuItems() const {
    std::vector<PopupMenuItem> items;
    for (const auto& option : m_pilot->Settings()->CAOSetupRegulation()->EarliestSignOnOptions()) {
        PopupMenuItem item;
        item.Caption = option->Text;
        // The options offered depend on the rule set, so an item's position does not identify its
        // option. The tag carries the option number for ToggleRestOption to read back.
        item.Tag = QString::number(option->TheOption);
        item.Checked = RestOption(option->TheOption);
        items.push_back(item);
    }
    return items;
}

std::vector<PopupMenuItem> EarliestSignOnPane::GetRegulationMenuItems() const {
    const kytdb::CAOSetupEnum current = m_pilot->Settings()->CAOSetup();
    std::vector<PopupMenuItem> items;
    const auto choices = kytdb::KytCommon::GetRegulationChoices();
    // The choices are numbered from 1 and added in order, so the menu index is also the choice's
    // position. SwitchRegulation relies on this, and the items need no tag.
    for (int16_t position = 1; position <= choices->Count(); ++position) {
        PopupMenuItem item;
        item.Caption = choices->Description(choices->Item(position));
        item.Checked = choices->Item(position) == current;
        items.push_back(item);
    }
    return items;
}

void EarliestSignOnPane::cmdOptions_Click() {
    if (!m_pilot) return;
    const std::vector<PopupMenuItem> items = GetRestOptionMenuItems();
    // The message replaces an empty menu, and the popup mode is left as it was.
    if (items.empty()) {
        Prompts().MsgBox(tr("There are no available options for the associated CAO 48 setup."), kytInformation);
        return;
    }
    m_popupMode = kytPopupRestOptions;
    ShowPopupMenu(items, *cmdOptions);
}

void EarliestSignOnPane::cmdEditSetup_Click() {
    // The right is asked for again here, since the button's state dates from the last time
    // ShowRegulation ran.
    if (!m_pilot || !SetupAllowed()) return;
    m_popupMode = kytPopupRegulation;
    ShowPopupMenu(GetRegulationMenuItems(), *cmdEditSetup);
}

// The flags reach the rule set only once the day is stored; the results are shown afresh all the same, as they
// stand on the stored days.
void EarliestSignOnPane::ToggleRestOption(int index) {
    if (!m_pilot) return;
    // Rebuilds the same list the menu was made from to find the chosen item; the index counts from
    // 1. If the second item has tag "3", index 2 flips the flag at position 2 of the array.
    const std::vector<PopupMenuItem> items = GetRestOptionMenuItems();
    if (index < 1 || index > static_cast<int>(items.size())) return;
    const int option = items[static_cast<size_t>(index - 1)].Tag.toInt();
    // A tag beyond the stored flags is ignored before anything is marked as edited.
    if (option < 1 || option > static_cast<int>(m_restOptions.size())) return;
    m_edited = true;
    m_restOptions[static_cast<size_t>(option - 1)] = !m_restOptions[static_cast<size_t>(option - 1)];
    const auto day = FreshDay();
    ShowEarliestSignOn(*day);
    ShowLatestSignOff(*day);
    UpdateOptionsCaption();
}

// A new rule set puts its own default totals and limits in place of the crew member's, so it needs the Setup
// right and the user's word, and the day typed so far is stored (with its checks) under the rule set it was
// typed for before anything changes.
void EarliestSignOnPane::SwitchRegulation(int index) {
    if (!m_pilot || !SetupAllowed()) return;
    const auto choices = kytdb::KytCommon::GetRegulationChoices();
    if (index < 1 || index > choices->Count()) return;
    const auto setup = static_cast<kytdb::CAOSetupEnum>(choices->Item(static_cast<int16_t>(index)));
    // The question and the store callback let other code run, which may display another day. The
    // local copies keep the switch on the crew member and date it started with.
    const auto pilot = m_pilot;
    const double date = m_date;
    // Choosing the rule set already in force ends here without a question.
    if (setup == pilot->Settings()->CAOSetup() || !ConfirmSwitch(setup)) return;
    // A missing callback or a refused store ends the switch while the settings are still
    // untouched.
    if (!m_host.StoreDay || !m_host.StoreDay()) return;
    const auto settings = pilot->Settings();
    settings->SetupForRegulation(setup);
    settings->Save();
    // Fetched only after the new settings are saved, so both results are worked out from a day
    // obtained after the switch.
    const auto day = pilot->Days()->Item(date);
    ShowRegulation(*settings);
    ShowEarliestSignOn(*day);
    ShowLatestSignOff(*day);
    // Sent last, when the settings are saved and the pane already shows the new rule set, so
    // receivers find both up to date.
    emit RegulationChanged(settings->CAOSetupRegulation());
}

bool EarliestSignOnPane::ConfirmSwitch(kytdb::CAOSetupEnum setup) const {
    const QString name = kytdb::KytCommon::GetRegulationChoices()->Description(setup);
    // The marker %1 stands twice in the text, and a single arg call fills both places.
    const QString question = tr("Changing the regulation to %1 replaces this crew member's own totals and limits "
                                "with the default totals and limits of %1.\r\n\r\nDo you want to change the "
                                "regulation?")
                                 .arg(name);
    // The second button, No, is the default, so pressing Enter at once keeps the present rule set.
    return Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2) == kytYes;
}

void EarliestSignOnPane::ShowDetails(const QString& what, const QString& description) {
    // The phrase in what is used twice, so it must read well after "The" and at the end of the
    // closing sentence, as "earliest sign on" does.
    const QString text = QStringLiteral("The ") + what +
                         QStringLiteral(" was calculated using the following regulation: ") + kTwoLines + description +
                         kTwoLines +
                         QStringLiteral(
                             "Please note that the calculation does not account for data entered today. "
                             "To see the effect of today's duty times go to tomorrow to see the ") +
                         what + u'.';
    PaneMessages::ShowInformation(this, ProgramInfo::ProgramTitle(), text);
}

// Whatever the dialog ends with, the pane shows the link and both results afresh from the saved settings.
void EarliestSignOnPane::ShowSetupDialog() {
    if (!m_pilot || !SetupAllowed()) return;
    // Other events are handled while the modal dialog is open, so the crew member and date are
    // held locally for the refresh afterwards.
    const auto pilot = m_pilot;
    const double date = m_date;
    {
        // The inner block destroys the dialog before the pane is refreshed.
        frmEarliestSignOnSetup dialog(window());
        dialog.Initialize(pilot->Settings());
        Prompts().ShowModal(dialog);
    }
    // The pointers returned by Settings and Item last until the whole call has ended, and
    // DisplayEarliestSignOn keeps neither of the two references.
    DisplayEarliestSignOn(pilot, *pilot->Settings(), *pilot->Days()->Item(date));
}

void EarliestSignOnPane::ShowPopupMenu(const std::vector<PopupMenuItem>& items, QPushButton& button) {
    // Both menus use the same popup, so the items of the previous one have to go first.
    m_popup.Clear();
    m_popup.AddItems(items);
    QMenu& menu = m_popup.GetLoadedMenu();
    // Opens just below the button's lower left corner. popup returns at once, before a choice is
    // made, which is why the callers set the mode before coming here.
    menu.popup(button.mapToGlobal(QPoint(0, button.height())));
}

}  // namespace kyt
