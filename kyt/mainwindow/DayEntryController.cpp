#include "kyt/mainwindow/DayEntryController.h"

#include <algorithm>
#include <functional>

#include "kyt/app/MKyt.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/app/ViewOnlyFolder.h"
#include "kyt/dialogs/Security.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/ProgramErrors.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/settings/CrewGroup.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

// Date 0 means "not set" to the library, so no day is ever shown or stored under it.
double WorkingDateFrom(double date) {
    return std::max(kytdb::OleDate::DateOnly(date), DayEntryController::kFirstWorkingDate);
}

double Today() {
    return kytdb::OleDate::FromDate(Prompts().Now().date());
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

}  // namespace

DayEntryController::DayEntryController(frmMain& window) : m_window(window), m_panes(window) {}
DayEntryController::~DayEntryController() = default;

std::shared_ptr<kytdb::Pilot> DayEntryController::ShownPilot() const {
    auto pilot = m_window.Pilot();
    if (!pilot) ProgramErrors::RaiseMisuse(QStringLiteral("No crew member is open in the main window"));
    return pilot;
}

bool DayEntryController::HasOverdueNotifications(const std::shared_ptr<kytdb::Pilot>& pilot) const {
    const auto pending = MKyt::GetDatabase().Notifications()->PendingAcceptanceForCrewMember(pilot);
    for (const auto& entry : *pending) {
        if (entry->IsOverdue()) return true;
    }
    return false;
}

void DayEntryController::MoveLastEntryForward(const kytdb::Pilot& pilot) {
    auto settings = pilot.Settings();
    if (WorkingDate() <= settings->LastEntryDate()) return;
    settings->setLastEntryDate(WorkingDate());
    settings->Save();
    ShowLastEntryDate(WorkingDate());
}

namespace {

// What a save of the day had stored before a later part of it failed, and what was not stored: the error of that part
// follows, so that the user knows what of the day stands.
[[noreturn]] void RaiseStoredInPart(double date, const QStringList& stored, const QString& notStored,
                                    const kytdb::KytError& error) {
    const QString text = QStringLiteral("The ") + stored.join(QStringLiteral(" and the ")) + QStringLiteral(" of ") +
                         DisplayFormat::ShortDate(kytdb::OleDate::ToDate(date)) + QStringLiteral(" were saved, ") +
                         notStored + QStringLiteral(": ") + error.Description();
    throw kytdb::KytError(error.Number(), text);
}

}  // namespace

// Stores the working day as the panes hold it. The hours go first and the remarks only after them, so a failed
// save of the hours leaves the day as it was and the entries in the panes; a part that fails after another was stored
// says what was.
void DayEntryController::StoreWorkingDay(const std::shared_ptr<kytdb::Pilot>& pilot, bool edited) {
    auto day = pilot->Days()->Item(WorkingDate());
    QStringList stored;
    const auto part = [&](const QString& notStored, const std::function<void()>& store) {
        try {
            store();
        } catch (const kytdb::KytError& error) {
            if (stored.isEmpty()) throw;
            RaiseStoredInPart(WorkingDate(), stored, notStored, error);
        }
    };
    if (edited) {
        auto hours = day->Hours();
        m_panes.StoreDayEntry(*hours);
        // Typing that was all undone leaves the day as stored: there is nothing to write.
        edited = !hours->SameEntries(*day->Hours());
        if (edited) {
            hours->Save(kytdb::DateTimeExtensions::NowUtc());
            stored << QStringLiteral("hours");
        }
    }
    if (m_window.RemarksPane->Edited()) {
        part(QStringLiteral("the remarks were not"), [&] { m_window.RemarksPane->Save(*day); });
        stored << QStringLiteral("remarks");
    }
    if (m_window.GridEdited()) {
        part(QStringLiteral("not all the logbook's changes were"), [&] { edited = m_window.LogbookSave(); });
        if (edited) stored << QStringLiteral("logbook entries");
        m_window.LogbookRefreshIfEnabled();
    }
    if (!edited) return;
    part(QStringLiteral("the last entry date was not"), [&] { MoveLastEntryForward(*pilot); });
    m_panes.ShowDayWarnings(pilot, WorkingDate());
}

// Shows the date and makes it the working date, whatever the panes held.
void DayEntryController::DisplayWorkingDate(const std::shared_ptr<kytdb::Pilot>& pilot, double newDate) {
    try {
        DisplayInPanes(*pilot->Days()->Item(newDate), pilot);
    } catch (const kytdb::KytError&) {
        // Panes left holding part of the other day would have it stored under the working date: they show the
        // working day again, which was stored or dropped before. The first error is the one told.
        if (newDate != WorkingDate()) {
            try {
                DisplayInPanes(*pilot->Days()->Item(WorkingDate()), pilot);
            } catch (const kytdb::KytError&) {
            }
        }
        throw;
    }
    m_window.ShowWorkingDate(newDate);
    m_window.ShowStatus(*m_window.pnlDateToday,
                        QStringLiteral("Today: ") + DisplayFormat::ShortDate(Prompts().Now().date()));
    m_workingDate = newDate;
    m_window.LogbookDisplayMonthIfDifferent(newDate);
    m_window.LogbookHighlightDayRows(newDate);
    m_window.SetControlFocus();
}

void DayEntryController::DisplayInPanes(kytdb::PilotDay& day, const std::shared_ptr<kytdb::Pilot>& pilot) {
    m_window.RemarksPane->Display(day);
    m_panes.DisplayDay(pilot, day);
}

// The lock of a crew member other than the one shown, in `taken`; the one shown keeps the lock the window holds.
// False, after telling the user who has them open, when another program holds it. In a folder where no lock file
// can be made (a read-only mount, a folder this user may not write) the crew member opens for viewing only: the
// library refuses every write of their files there, with its reason.
bool DayEntryController::TakeCrewLock(const QString& name, std::unique_ptr<kytdb::CrewMemberLock>& taken) {
    const QString storedName = kytdb::Data::StoredPilotName(name);
    if (m_crewLock && m_crewLock->IsHeld() &&
        kytdb::CrewMemberLock::FileName(m_crewLock->Name()) == kytdb::CrewMemberLock::FileName(storedName)) {
        return true;
    }
    taken = std::make_unique<kytdb::CrewMemberLock>(kytdb::Data::GetDataDirectory(), storedName);
    if (taken->TryAcquire() || !taken->Problem().isEmpty()) return true;
    Main_Interact::TellCrewMemberInUse(*taken);
    return false;
}

QString DayEntryController::ViewOnlyCause() const {
    if (!m_crewLock || m_crewLock->IsHeld() || m_crewLock->Problem().isEmpty() || ViewOnlyFolder::Viewing()) return {};
    // Where no lock can be had in the whole folder, every write of it is refused: the folder's cause, not the crew
    // member's.
    if (!kytdb::LockedWrites::FolderTakesLocks(kytdb::Data::GetDataDirectory())) return {};
    return m_crewLock->CauseText();
}

bool DayEntryController::OpenPilot(const QString& name, bool skipPassword, bool showNotifications) {
    auto pilot = MKyt::GetDatabase().Pilots()->Item(name);
    std::unique_ptr<kytdb::CrewMemberLock> lock;
    if (!TakeCrewLock(name, lock)) return false;
    // The password asked and the days shown are of the files under the lock: a crew member another program changed
    // or made again under the name since the list was read is refused, and the list read again.
    if (!RefusedChange::StillAsRead(name, [&] { lock.reset(); })) return false;
    if (!skipPassword && !AuthorizePrincipal(pilot)) return false;
    // The flag counts only when this call showed the window; otherwise the crew member's own notifications tell,
    // never a flag left by another crew member's window.
    bool noOverdue = false;
    if (showNotifications) {
        // Until the notification window is installed, the crew member's notifications count as listed and closed
        // at once.
        if (m_notificationsWindow) {
            m_notificationsWindow(pilot);
        } else {
            setNoOverdueNotifications(!HasOverdueNotifications(pilot));
        }
        noOverdue = NoOverdueNotifications();
    } else {
        noOverdue = !HasOverdueNotifications(pilot);
    }
    if (!noOverdue) return false;
    MKyt::EnsurePilotRegulation(*pilot);
    auto settings = pilot->Settings();
    const double date = WorkingDateFrom(OpeningDate(*settings));
    m_workingDate = date;
    // The crew member shown before is free for other programs from here on.
    const bool taken = lock != nullptr;
    if (lock) m_crewLock = std::move(lock);
    // Opened to be written: what a load converted of their older files in memory is written under the lock now.
    // A failure leaves it in memory, and the first save tells why it cannot write.
    kytdb::Data::WriteUpgradesOfHeldPilot(name);
    m_window.LoadPilot(pilot, date);
    m_window.ShowTitle();
    ShowLastEntryDate(settings->LastEntryDate());
    UpdateMainWindowForPilot(pilot);
    // The panes' entries belong to the crew member they were shown for: the new one's day is shown without
    // checking or storing them.
    DisplayWorkingDate(pilot, date);
    // A crew member whom the window could not take is told why at once, not at the first save; no lock is held while
    // the message waits. A folder only viewed was told at the start.
    if (const QString cause = ViewOnlyCause(); taken && !cause.isEmpty())
        Prompts().MsgBox(cause + u'.', kytExclamation);
    return true;
}

bool DayEntryController::ChangeWorkingDate(double newDate, int16_t mode) {
    auto pilot = ShownPilot();
    newDate = WorkingDateFrom(newDate);
    m_window.FlightTimesPane->ViewTotalFlightTime();
    m_window.LogbookEndEdit();
    const bool edited = m_panes.AnyPaneEdited();
    pilot->Refresh();
    if (!m_panes.ValidateDayEntry(WorkingDate())) return false;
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

bool DayEntryController::RedisplayWorkingDate() {
    return ChangeWorkingDate(WorkingDate(), kytChangeDrop);
}

bool DayEntryController::SaveWorkingDay() {
    return ChangeWorkingDate(WorkingDate(), kytChangeSave);
}

bool DayEntryController::GoToNextDay() {
    return ChangeWorkingDate(WorkingDate() + 1, kytChangeSave);
}

bool DayEntryController::GoToPreviousDay() {
    return ChangeWorkingDate(WorkingDate() - 1, kytChangeSave);
}

bool DayEntryController::GoToToday() {
    return ChangeWorkingDate(Today(), kytChangeSave);
}

bool DayEntryController::GoToLastEntry() {
    return ChangeWorkingDate(ShownPilot()->Settings()->LastEntryDate(), kytChangeSave);
}

void DayEntryController::UndoDayEntry() {
    auto pilot = ShownPilot();
    auto day = pilot->Days()->Item(WorkingDate());
    m_panes.DisplayDayEntry(pilot, *pilot->Settings(), *day->Hours());
}

void DayEntryController::ShowLastEntryDate(double date) {
    m_window.ShowStatus(*m_window.pnlLastEntry,
                        QStringLiteral("Last Entry: ") + DisplayFormat::ShortDate(kytdb::OleDate::ToDate(date)));
}

bool DayEntryController::AdministratorRights() const {
    return UsedAdminPassword() || !Main_Interact::AdministratorHasPassword();
}

bool DayEntryController::SetupAllowed() const {
    return MKyt::GetDatabase().Options()->AllowCrewToModifySetupOptions() || AdministratorRights();
}

void DayEntryController::UpdateMainWindowForPilot(const std::shared_ptr<kytdb::Pilot>& pilot) {
    const auto settings = pilot->Settings();
    const auto shown = m_window.Pilot() ? m_window.Pilot() : pilot;
    m_window.pnlPilotName->setText(shown->Settings()->CrewGroup()->NameSingular() + QStringLiteral(":  ") +
                                   shown->Name());
    const bool setupAllowed = SetupAllowed();
    m_window.mnuSetup->setEnabled(setupAllowed);
    m_window.mnuSetup->setText(setupAllowed ? QStringLiteral("&Setup") : QStringLiteral("&Setup (Admin only)"));
    m_panes.UpdateForPilot(*settings, shown);
}

bool DayEntryController::AuthorizePrincipal(const std::shared_ptr<kytdb::IPrincipal>& principal) {
    Security security;
    if (!security.Authorize(principal, MKyt::GetDatabase().Administrator())) return false;
    setUsedAdminPassword(security.UsedAdminPassword());
    return true;
}

}  // namespace kyt
