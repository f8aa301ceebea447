#include "kyt/shell/Main_Interact.h"

#include <algorithm>

#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/shell/ClickablePanel.h"
#include "kyt/shell/DisplayFormat.h"
#include "kyt/shell/MKyt.h"
#include "kyt/shell/ProgramErrors.h"
#include "kyt/shell/PromptService.h"
#include "kyt/shell/Security.h"
#include "kyt/shell/frmMain.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt::Main_Interact {
namespace {

// The module's program-wide values.
struct State {
    double workingDate = 0.0;
    bool usedAdminPassword = false;
    bool noOverdueNotifications = false;
    frmMain* window = nullptr;
    NotificationsWindow notificationsWindow;
};

State& TheState() {
    static State state;
    return state;
}

std::shared_ptr<kytdb::Pilot> ShownPilot() {
    auto pilot = Window().Pilot();
    if (!pilot) ProgramErrors::RaiseMisuse(QStringLiteral("No crew member is open in the main window"));
    return pilot;
}

// Date 0 means "not set" to the library, so no day is ever shown or stored under it.
double WorkingDateFrom(double date) {
    return std::max(kytdb::OleDate::DateOnly(date), kFirstWorkingDate);
}

double Today() {
    return kytdb::OleDate::FromDate(Prompts().Now().date());
}

bool HasOverdueNotifications(const std::shared_ptr<kytdb::Pilot>& pilot) {
    const auto pending = MKyt::GetDatabase().Notifications()->PendingAcceptanceForCrewMember(pilot);
    for (const auto& entry : *pending) {
        if (entry->IsOverdue()) return true;
    }
    return false;
}

// Shows no window: the crew member's notifications count as listed and closed at once.
void NotificationsStandIn(const std::shared_ptr<kytdb::Pilot>& pilot) {
    setNoOverdueNotifications(!HasOverdueNotifications(pilot));
}

double OpeningDate(const kytdb::PilotSettings& settings) {
    switch (settings.OpenToRecord()) {
        case kytdb::LastestRecordByDate:
            return settings.LastEntryDate();
        case kytdb::TodaysRecord:
            return Today();
    }
    ProgramErrors::RaiseMisuse(QStringLiteral("PilotSetting OpenToRecord is unknown"));
}

void MoveLastEntryForward(const kytdb::Pilot& pilot) {
    auto settings = pilot.Settings();
    if (WorkingDate() <= settings->LastEntryDate()) return;
    settings->setLastEntryDate(WorkingDate());
    settings->Save();
    ShowLastEntryDate(WorkingDate());
}

// Stores the working day as the panes hold it. The hours go first and the remarks only after them, so a failed
// save leaves the day as it was and the entries in the panes.
void StoreWorkingDay(const std::shared_ptr<kytdb::Pilot>& pilot, bool edited) {
    frmMain& window = Window();
    auto day = pilot->Days()->Item(WorkingDate());
    if (edited) {
        auto hours = day->Hours();
        StoreDayEntry(*hours);
        hours->Save(kytdb::DateTimeExtensions::NowUtc());
    }
    if (window.RemarksPane->Edited()) window.RemarksPane->Save(*day);
    if (window.GridEdited()) {
        edited = window.LogbookSave();
        window.LogbookRefreshIfEnabled();
    }
    if (!edited) return;
    MoveLastEntryForward(*pilot);
    ShowDayWarnings(pilot, WorkingDate());
}

// Shows the date and makes it the working date, whatever the panes held.
void DisplayWorkingDate(const std::shared_ptr<kytdb::Pilot>& pilot, double newDate) {
    frmMain& window = Window();
    auto day = pilot->Days()->Item(newDate);
    window.RemarksPane->Display(*day);
    DisplayDay(pilot, *day);
    window.ShowWorkingDate(newDate);
    window.pnlDateToday->setText(QStringLiteral("Today: ") + DisplayFormat::ShortDate(Prompts().Now().date()));
    TheState().workingDate = newDate;
    window.LogbookDisplayMonthIfDifferent(newDate);
    window.LogbookHighlightDayRows(newDate);
    window.SetControlFocus();
}

}  // namespace

double WorkingDate() {
    return TheState().workingDate;
}

bool UsedAdminPassword() {
    return TheState().usedAdminPassword;
}

void setUsedAdminPassword(bool value) {
    TheState().usedAdminPassword = value;
}

bool NoOverdueNotifications() {
    return TheState().noOverdueNotifications;
}

void setNoOverdueNotifications(bool value) {
    TheState().noOverdueNotifications = value;
}

frmMain* MainWindow() {
    return TheState().window;
}

void setMainWindow(frmMain* window) {
    TheState().window = window;
}

frmMain& Window() {
    frmMain* window = TheState().window;
    if (window == nullptr) ProgramErrors::RaiseMisuse(QStringLiteral("The main window is not loaded"));
    return *window;
}

void InstallNotificationsWindow(NotificationsWindow window) {
    TheState().notificationsWindow = std::move(window);
}

bool OpenPilot(const QString& name, const bool& skipPassword, bool showNotifications) {
    auto pilot = MKyt::GetDatabase().Pilots()->Item(name);
    if (!skipPassword && !AuthorizePrincipal(pilot)) return false;
    // The flag counts only when this call showed the window; otherwise the crew member's own notifications tell,
    // never a flag left by another crew member's window.
    bool noOverdue = false;
    if (showNotifications) {
        const auto& window = TheState().notificationsWindow;
        window ? window(pilot) : NotificationsStandIn(pilot);
        noOverdue = NoOverdueNotifications();
    } else {
        noOverdue = !HasOverdueNotifications(pilot);
    }
    if (!noOverdue) return false;
    MKyt::EnsurePilotRegulation(*pilot);
    auto settings = pilot->Settings();
    const double date = WorkingDateFrom(OpeningDate(*settings));
    frmMain& window = Window();
    TheState().workingDate = date;
    window.LoadPilot(pilot, date);
    ShowLastEntryDate(settings->LastEntryDate());
    UpdateMainWindowForPilot(pilot);
    // The panes' entries belong to the crew member they were shown for: the new one's day is shown without
    // checking or storing them.
    DisplayWorkingDate(pilot, date);
    return true;
}

bool ChangeWorkingDate(double newDate, int16_t mode) {
    frmMain& window = Window();
    auto pilot = ShownPilot();
    newDate = WorkingDateFrom(newDate);
    window.FlightTimesPane->ViewTotalFlightTime();
    window.LogbookEndEdit();
    const bool edited = AnyPaneEdited();
    pilot->Refresh();
    if (!ValidateDayEntry()) return false;
    if (mode == kytChangeSave) {
        StoreWorkingDay(pilot, edited);
    } else if (mode == kytChangeWarn && edited) {
        Prompts().MsgBox(QStringLiteral("All unsaved values entered on this screen will be lost. Please ensure you "
                                        "re-enter the data."),
                         kytExclamation);
    }
    DisplayWorkingDate(pilot, newDate);
    return true;
}

bool RedisplayWorkingDate() {
    return ChangeWorkingDate(WorkingDate(), kytChangeDrop);
}

bool SaveWorkingDay() {
    return ChangeWorkingDate(WorkingDate(), kytChangeSave);
}

bool GoToNextDay() {
    return ChangeWorkingDate(WorkingDate() + 1, kytChangeSave);
}

bool GoToPreviousDay() {
    return ChangeWorkingDate(WorkingDate() - 1, kytChangeSave);
}

bool GoToToday() {
    return ChangeWorkingDate(Today(), kytChangeSave);
}

bool GoToLastEntry() {
    return ChangeWorkingDate(ShownPilot()->Settings()->LastEntryDate(), kytChangeSave);
}

void UndoDayEntry() {
    auto pilot = ShownPilot();
    auto day = pilot->Days()->Item(WorkingDate());
    DisplayDayEntry(pilot, *pilot->Settings(), *day->Hours());
}

void ShowLastEntryDate(double date) {
    Window().pnlLastEntry->setText(QStringLiteral("Last Entry: ") +
                                   DisplayFormat::ShortDate(kytdb::OleDate::ToDate(date)));
}

void HideMainWindow() {
    Window().hide();
}

bool AuthorizePrincipal(const std::shared_ptr<kytdb::IPrincipal>& principal) {
    Security security;
    if (!security.Authorize(principal, MKyt::GetDatabase().Administrator())) return false;
    setUsedAdminPassword(security.UsedAdminPassword());
    return true;
}

void ResetForTesting() {
    State& state = TheState();
    state.workingDate = 0.0;
    state.usedAdminPassword = false;
    state.noOverdueNotifications = false;
    state.notificationsWindow = nullptr;
}

}  // namespace kyt::Main_Interact
