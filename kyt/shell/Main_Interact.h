#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace kytdb {
class IPrincipal;
class Pilot;
class PilotDay;
class PilotHours;
class PilotSettings;
}  // namespace kytdb

namespace kyt {

class frmMain;

// The main window's controller: the crew member shown, the working date, moving between days and storing a day.
// Whenever the user leaves the day shown, its entries are checked first, in every mode; a day that passes and
// was edited is stored at once and its warnings are shown before the next day is displayed.
namespace Main_Interact {

// How a change of the working date treats the entries of the day being left.
enum ChangeMode : int16_t {
    kytChangeSave = 0,  // store them
    kytChangeDrop = 1,  // drop them silently
    kytChangeWarn = 2,  // drop them after a warning
};

// The first date a day may have: the day after the zero date (30 December 1899), which the library reads as "not
// set". The picker and the commands that move between days stop here.
constexpr double kFirstWorkingDate = 1.0;

// The date shown in the main window; the zero date until a crew member is opened.
double WorkingDate();
// True when the crew member now shown was let in with the administrator's password (or when neither the crew
// member nor the administrator has a password). Set after each successful authorisation of a crew member,
// cleared when the user goes back to the crew summary.
bool UsedAdminPassword();
void setUsedAdminPassword(bool value);
// Written by the crew member's notification window each time it closes: true when none that it listed is overdue.
bool NoOverdueNotifications();
void setNoOverdueNotifications(bool value);

// The window the controller drives; set by the window itself while it exists.
frmMain* MainWindow();
void setMainWindow(frmMain* window);
// The same; error 1 when the main window is not loaded.
frmMain& Window();

// Shows the crew member's notifications and sets NoOverdueNotifications as it closes. Until the notification
// window is installed, a stand-in that shows nothing sets the flag from the crew member's notifications.
using NotificationsWindow = std::function<void(const std::shared_ptr<kytdb::Pilot>&)>;
void InstallNotificationsWindow(NotificationsWindow window);

// Makes the crew member the main window's after its password and overdue notifications; false (the previous
// crew member stays) when either refuses. Stores nothing: the day the window showed is dropped unchecked.
bool OpenPilot(const QString& name, const bool& skipPassword, bool showNotifications);
// False when the day's entries failed a check and nothing changed.
bool ChangeWorkingDate(double newDate, int16_t mode);
bool RedisplayWorkingDate();
bool SaveWorkingDay();
bool GoToNextDay();
bool GoToPreviousDay();
bool GoToToday();
bool GoToLastEntry();
// Shows the stored values of the working date again in every pane but the remarks pane.
void UndoDayEntry();
void ShowLastEntryDate(double date);

// The crew group's name, the Setup menu, the panes' titles, the aircraft list and the rule set's layout.
void UpdateMainWindowForPilot(const std::shared_ptr<kytdb::Pilot>& pilot);
void HideMainWindow();

// Asks for the crew member's password (the administrator's is accepted too); notes which one was given.
bool AuthorizePrincipal(const std::shared_ptr<kytdb::IPrincipal>& principal);

// The day's times as the panes hold them, in minutes.
struct PaneTimes {
    float FlightMinutes = 0.0f;
    float NightFlightMinutes = 0.0f;
    float InstrumentMinutes = 0.0f;
    float InstrumentGroundMinutes = 0.0f;
};

// Hours summed over the logbook rows of one date.
struct LogbookDayHours {
    float Flight = 0.0f;
    float Day = 0.0f;
    float Night = 0.0f;
    float InstrumentFlight = 0.0f;
    float InstrumentTotal = 0.0f;
    float SpecialistInstructor = 0.0f;
    float InstrumentGround = 0.0f;
};

// Some entry pane (the remarks pane aside) was edited since it was last displayed.
bool AnyPaneEdited();
// The panes' entries may be stored; on false one message has been shown and its field or tab is in front.
bool ValidateDayEntry();
PaneTimes GetPaneTimes();
// Writes the panes' values into the day's hours; saving them is the caller's.
void StoreDayEntry(kytdb::PilotHours& hours);
void DisplayDay(const std::shared_ptr<kytdb::Pilot>& pilot, kytdb::PilotDay& day);
void DisplayDayEntry(const std::shared_ptr<kytdb::Pilot>& pilot, const kytdb::PilotSettings& settings,
                     const kytdb::PilotHours& hours);
void DisplayDayTotals(const std::shared_ptr<kytdb::Pilot>& pilot, const kytdb::PilotSettings& settings,
                      kytdb::PilotDay& day);
LogbookDayHours LogbookDayTotals(double date);
// The stored day's warnings, one window at a time: the specialist and instructor hours first, then the library's.
void ShowDayWarnings(const std::shared_ptr<kytdb::Pilot>& pilot, double date);
void ShowWarning(const QString& text);

// For tests: the program-wide values as at start.
void ResetForTesting();

}  // namespace Main_Interact
}  // namespace kyt
