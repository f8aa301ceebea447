#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "kyt/mainwindow/DayEntryPanes.h"

namespace kytdb {
class CrewMemberLock;
class IPrincipal;
class Pilot;
class PilotDay;
}  // namespace kytdb

namespace kyt {

class frmMain;

// How a change of the working date treats the entries of the day being left.
enum ChangeMode : int16_t {
    kytChangeSave = 0,  // store them
    kytChangeDrop = 1,  // drop them silently
    kytChangeWarn = 2,  // drop them after a warning
};

// The main window's controller, owned by the window: the crew member shown, the working date, moving between days
// and storing a day. Whenever the user leaves the day shown, its entries are checked first, in every mode; a day
// that passes and was edited is stored at once and its warnings are shown before the next day is displayed.
class DayEntryController {
public:
    // The first date a day may have: the day after the zero date (30 December 1899), which the library reads as
    // "not set". The picker and the commands that move between days stop here.
    static constexpr double kFirstWorkingDate = 1.0;

    explicit DayEntryController(frmMain& window);
    ~DayEntryController();
    DayEntryController(const DayEntryController&) = delete;
    DayEntryController& operator=(const DayEntryController&) = delete;

    // The date shown in the main window; the zero date until a crew member is opened.
    double WorkingDate() const { return m_workingDate; }
    // True when the crew member now shown was let in with the administrator's password, never a blank one: only then
    // are other crew members opened, and a password changed, without the crew member's own password. Set after each
    // successful authorisation of a crew member, cleared when the user goes back to the crew summary.
    bool UsedAdminPassword() const { return m_usedAdminPassword; }
    void setUsedAdminPassword(bool value) { m_usedAdminPassword = value; }
    // The right of the administrator's commands (the aircraft register, copying settings and checks): open to all
    // while the administrator has no password, else only after the administrator's password was given.
    bool AdministratorRights() const;
    // The right of the Setup command: crew members may change their own setup, or the administrator's rights hold.
    bool SetupAllowed() const;
    // Written by the crew member's notification window each time it closes: true when none that it listed is
    // overdue.
    bool NoOverdueNotifications() const { return m_noOverdueNotifications; }
    void setNoOverdueNotifications(bool value) { m_noOverdueNotifications = value; }

    // Shows the crew member's notifications and sets NoOverdueNotifications as it closes. Until the notification
    // window is installed, a stand-in that shows nothing sets the flag from the crew member's notifications.
    using NotificationsWindow = std::function<void(const std::shared_ptr<kytdb::Pilot>&)>;
    void setNotificationsWindow(NotificationsWindow window) { m_notificationsWindow = std::move(window); }

    // Makes the crew member the main window's after its password and overdue notifications; false (the previous
    // crew member stays) when either refuses, or when another program has the crew member open, which the user is
    // told. Stores nothing: the day the window showed is dropped unchecked. The window holds the crew member's lock
    // until another is opened or the window goes.
    bool OpenPilot(const QString& name, bool skipPassword, bool showNotifications);
    // Why the crew member shown is only viewed where the folder itself may change (their lock file cannot be taken:
    // another user's that this user may not open, or no lock file at all); empty while the window holds them.
    QString ViewOnlyCause() const;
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

    // Asks for the crew member's password (the administrator's is accepted too); notes which one was given.
    bool AuthorizePrincipal(const std::shared_ptr<kytdb::IPrincipal>& principal);

    // The day panes as one: checks, storing and display of a day.
    DayEntryPanes& Panes() { return m_panes; }

private:
    std::shared_ptr<kytdb::Pilot> ShownPilot() const;
    bool HasOverdueNotifications(const std::shared_ptr<kytdb::Pilot>& pilot) const;
    void MoveLastEntryForward(const kytdb::Pilot& pilot);
    void StoreWorkingDay(const std::shared_ptr<kytdb::Pilot>& pilot, bool edited);
    void DisplayWorkingDate(const std::shared_ptr<kytdb::Pilot>& pilot, double newDate);
    // The day's remarks, entries and totals in the panes.
    void DisplayInPanes(kytdb::PilotDay& day, const std::shared_ptr<kytdb::Pilot>& pilot);
    bool TakeCrewLock(const QString& name, std::unique_ptr<kytdb::CrewMemberLock>& taken);

    frmMain& m_window;
    DayEntryPanes m_panes;
    double m_workingDate = 0.0;
    bool m_usedAdminPassword = false;
    bool m_noOverdueNotifications = false;
    NotificationsWindow m_notificationsWindow;
    std::unique_ptr<kytdb::CrewMemberLock> m_crewLock;
};

}  // namespace kyt
