/*
 * Handles the main window's separate day panes as one day entry: it asks them for edits, checks
 * their values against each other, writes them into a PilotHours and shows a stored day in them.
 * The entries themselves live in the panes, reached through m_window. DayEntryController asks
 * AnyPaneEdited first, then ValidateDayEntry, and only for an edited day being saved
 * StoreDayEntry; ShowDayWarnings follows the save and DisplayDay shows the day moved to. Remarks
 * and logbook edits are stored by the controller, not here. The earliest sign-on pane may be null,
 * so each use of it is guarded.
 */
#include "kyt/mainwindow/DayEntryPanes.h"

#include <QTabWidget>
#include <array>

#include "kyt/dialogs/frmInformationDialog.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/TextNumber.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotTotals.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

// Tab positions as ShowTab takes them; they have to follow the order of the main window's tabs.
constexpr int kDayHoursTab = 0;
constexpr int kLogbookTab = 1;
constexpr float kMinutesInADay = 1440.0f;
// The logbook's columns of instrument flight and ground time and of specialist and instructor hours.
constexpr int kInstrumentFlightColumn = 26;
constexpr int kInstrumentGroundColumn = 27;
// The engine-class columns come from frmMain, but these numbers are fixed here and must be changed
// along with the grid's columns, or LogbookDayTotals adds up the wrong cells.
constexpr std::array<int, 3> kSpecialistInstructorColumns{7, 8, 9};

// Both limits are allowed: 0 and 1440 minutes pass, 1441 does not.
bool OutOfDay(float minutes) {
    return minutes < 0.0f || minutes > kMinutesInADay;
}

// Works from the cell's text, so the sums are only as precise as what the grid holds as text.
float CellHours(const platform::KytGrid& grid, int row, int column) {
    return static_cast<float>(TextNumber::Leading(grid.CellText(row, column)));
}

// Adds one row's engine-class columns, taken in pairs of day and night.
void AddEngineCells(const platform::KytGrid& grid, int row, const QList<int>& columns,
                    DayEntryPanes::LogbookDayHours& sum) {
    // The bound i + 1 keeps every pair complete: of five columns, 0 with 1 and 2 with 3 are added
    // and the fifth is left out. An empty list adds nothing.
    for (qsizetype i = 0; i + 1 < columns.size(); i += 2) {
        sum.Day += CellHours(grid, row, columns[i]);
        sum.Night += CellHours(grid, row, columns[i + 1]);
    }
}

}  // namespace

// A failed check: its one message, then the tab where the value is entered in front.
bool DayEntryPanes::Refuse(const QString& text, int tab) {
    Prompts().MsgBox(text, kytCritical, QStringLiteral("Invalid Entry"));
    m_window.ShowTab(tab);
    // The result is false in every case, so a check can tell the user and fail in one return
    // statement.
    return false;
}

// The four times' own range checks, in their order.
bool DayEntryPanes::TimesWithinADay(const PaneTimes& times) {
    // The first time out of range ends the checks, so the user gets one message at a time.
    if (OutOfDay(times.FlightMinutes))
        return Refuse(QStringLiteral("The flight time cannot be less than 0 or exceed 24 hours."), kLogbookTab);
    if (OutOfDay(times.NightFlightMinutes))
        return Refuse(QStringLiteral("The night flight time cannot be less than 0 or exceed 24 hours."), kLogbookTab);
    if (OutOfDay(times.InstrumentMinutes))
        return Refuse(QStringLiteral("The instrument flight time cannot be less than 0 or exceed 24 hours."),
                      kLogbookTab);
    // The instrument time checked above already contains the ground time, so 25 hours of ground
    // time alone is refused there. This check finds what the sum hides: -1 hour on the ground with
    // 2 in flight sums to 60 minutes and passes above.
    if (OutOfDay(times.InstrumentGroundMinutes)) {
        Refuse(QStringLiteral("The instrument ground cannot be less than 0 or exceed 24 hours."), kDayHoursTab);
        // Follows Refuse, which has brought the pane's tab to the front, so the focus goes to a
        // control the user can see.
        m_window.InstrumentPane->InstrumentGroundSetFocus();
        return false;
    }
    return true;
}

// Take-offs, landings and approaches need some flight or instrument time on the day.
bool DayEntryPanes::CountsHaveFlightTime(const PaneTimes& times) {
    frmMain& window = m_window;
    // Instrument minutes include ground time, so one hour on the ground with no flight gives 60
    // and is enough to allow the counts. Negative times were refused before this is called.
    const bool noFlight = times.FlightMinutes == 0.0f && times.InstrumentMinutes == 0.0f;
    if (!noFlight) return true;
    if (window.FlightTakeoffsAndLandingsPane->HasTakeOffsOrLandings())
        return Refuse(QStringLiteral("One cannot have a day takeoff or landing entry without a flight or instrument "
                                     "flight time, please enter a new flight or instrument flight time."),
                      kLogbookTab);
    if (window.NightFlightPane->HasTakeOffsOrLandings())
        return Refuse(QStringLiteral("One cannot have a night takeoff or landing entry without a flight or "
                                     "instrument flight time, please enter a new flight or instrument flight time."),
                      kLogbookTab);
    if (window.InstrumentChecksPane->HasInstrumentEntry())
        return Refuse(QStringLiteral("An instrument approach has been completed but no flight or instrument time "
                                     "entered."),
                      kLogbookTab);
    return true;
}

// Covers the panes whose values StoreDayEntry writes. The controller asks the remarks pane and the
// logbook grid about their edits separately.
bool DayEntryPanes::AnyPaneEdited() const {
    frmMain& window = m_window;
    bool edited = window.DutyTimesPane->Edited();
    // With the call on the left of ||, each pane is asked even after an earlier one said yes; the
    // other way round, the remaining calls would be skipped.
    edited = window.FlightTimesPane->Edited() || edited;
    edited = window.InstrumentPane->Edited() || edited;
    edited = window.NightFlightPane->Edited() || edited;
    edited = window.FlightTakeoffsAndLandingsPane->Edited() || edited;
    edited = window.InstrumentChecksPane->Edited() || edited;
    edited = window.SectorsPane->Edited() || edited;
    if (window.EarliestSignOnPane != nullptr) edited = window.EarliestSignOnPane->Edited() || edited;
    return edited;
}

// The panes give hours and the checks work in minutes, so each time is multiplied by 60 here.
DayEntryPanes::PaneTimes DayEntryPanes::GetPaneTimes() const {
    frmMain& window = m_window;
    const float ground = window.InstrumentPane->InstrumentGround();
    PaneTimes times;
    times.FlightMinutes = window.FlightTimesPane->FlightTime() * 60.0f;
    times.NightFlightMinutes = window.NightFlightPane->NightFlight() * 60.0f;
    // Ground time counts twice in the result, within this sum and by itself: 0.5 hours on the
    // ground and 1.5 in flight give 120 instrument minutes and 30 ground minutes.
    times.InstrumentMinutes = (ground + window.InstrumentPane->InstrumentFlightOrSimulator()) * 60.0f;
    times.InstrumentGroundMinutes = ground * 60.0f;
    return times;
}

// Stops at the first failed check and writes nothing into the day. The controller calls it in
// every change mode, so entries about to be dropped have to pass as well.
bool DayEntryPanes::ValidateDayEntry(double date) {
    frmMain& window = m_window;
    const QString logbook = window.LogbookCheckHoursValid(date);
    // An empty text means the logbook's hours passed; otherwise the text is itself the message to
    // show.
    if (!logbook.isEmpty()) {
        Prompts().MsgBox(logbook, kytCritical, QStringLiteral("Logbook"));
        return false;
    }
    const PaneTimes times = GetPaneTimes();
    if (!window.DutyTimesPane->CheckDutyTimesValid()) return false;
    if (!TimesWithinADay(times)) return false;
    // Comes after the range checks, so both values lie within 0 to 1440 here. Equal times pass: a
    // flight may be entirely at night.
    if (times.NightFlightMinutes > times.FlightMinutes)
        return Refuse(QStringLiteral("The night flight exceeds the flight time."), kLogbookTab);
    if (!window.NightFlightPane->EntriesAreValid()) return false;
    // Counts the day record cannot hold are refused here, before any pane has written into the day.
    if (!window.FlightTakeoffsAndLandingsPane->EntriesAreValid()) return false;
    if (!CountsHaveFlightTime(times)) return false;
    return window.SectorsPane->EntryIsValid();
}

// Expects entries that passed ValidateDayEntry. It only fills the object it is given; the
// controller then compares that with the stored hours and saves it if they differ.
void DayEntryPanes::StoreDayEntry(kytdb::PilotHours& hours) {
    frmMain& window = m_window;
    // The one value set directly here; the other panes write their own values through Store.
    hours.setFlightTime(window.FlightTimesPane->FlightTime());
    window.DutyTimesPane->Store(hours);
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->Store(hours);
    window.FlightTakeoffsAndLandingsPane->Store(hours);
    window.NightFlightPane->Store(hours);
    window.InstrumentChecksPane->Store(hours);
    window.InstrumentPane->Store(hours);
    window.SectorsPane->Store(hours);
}

// Entries and totals are separate steps because undoing an entry calls DisplayDayEntry alone,
// which leaves the totals as they were shown.
void DayEntryPanes::DisplayDay(const std::shared_ptr<kytdb::Pilot>& pilot, kytdb::PilotDay& day) {
    const auto settings = pilot->Settings();
    DisplayDayEntry(pilot, *settings, *day.Hours());
    DisplayDayTotals(pilot, *settings, day);
}

// Replaces whatever was typed in the panes with the given hours, without asking or storing, so a
// caller who wants to keep the edits must store them first.
void DayEntryPanes::DisplayDayEntry(const std::shared_ptr<kytdb::Pilot>& pilot, const kytdb::PilotSettings& settings,
                                    const kytdb::PilotHours& hours) {
    frmMain& window = m_window;
    window.DutyTimesPane->Display(settings.CAOSetupRegulation(), pilot, hours);
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->Display(hours);
    window.FlightTimesPane->Display(settings.CAOSetupRegulation(), pilot, hours);
    window.FlightTakeoffsAndLandingsPane->Display(hours);
    window.InstrumentPane->Display(hours);
    window.NightFlightPane->Display(hours);
    window.InstrumentChecksPane->Display(hours);
    window.SectorsPane->Display(hours);
    // The links come after the displays, so the panes they join already hold this day's values.
    window.DutyTimesPane->Link(window.SectorsPane);
    window.FlightTimesPane->Link(window.DutyTimesPane, window.SectorsPane);
}

// Shows figures taken from the day record and its totals; unlike DisplayDayEntry it is not given
// the hours entered.
void DayEntryPanes::DisplayDayTotals(const std::shared_ptr<kytdb::Pilot>& pilot, kytdb::PilotSettings& settings,
                                     kytdb::PilotDay& day) {
    frmMain& window = m_window;
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->DisplayEarliestSignOn(pilot, settings, day);
    window.DutyTimesPane->DisplayTotals(*day.Totals());
    window.FlightTimesPane->DisplayTotals(*day.Totals(), settings);
    window.FlightTakeoffsAndLandingsPane->DisplayTotals(day);
    window.InstrumentPane->DisplayTotals(day);
    window.NightFlightPane->DisplayTotals(day);
    window.InstrumentChecksPane->DisplayTotals(day);
    window.SectorsPane->DisplayTotals(day);
}

// Adds up all logbook rows of one date, since a day may have several entries. It reads the grid,
// not the panes, and gives zeros when no row matches.
DayEntryPanes::LogbookDayHours DayEntryPanes::LogbookDayTotals(double date) const {
    const platform::KytGrid& grid = *m_window.grdLogbook;
    LogbookDayHours sum;
    // Grid rows count from 1, so the last one is RowCount() itself.
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double rowDate = 0.0;
        int entryIndex = 0;
        // A row whose tag gives no date and entry belongs to no day and is passed over; rowDate is
        // used only after this succeeds.
        if (!frmMain::LogbookRowTagData(grid.RowTag(row), rowDate, entryIndex)) continue;
        // Both sides are cut to the whole date, so a row at 45000.75 counts for day 45000.
        if (kytdb::OleDate::DateOnly(rowDate) != kytdb::OleDate::DateOnly(date)) continue;
        AddEngineCells(grid, row, frmMain::LogbookMultiEngineCells(), sum);
        AddEngineCells(grid, row, frmMain::LogbookSingleEngineCells(), sum);
        sum.InstrumentFlight += CellHours(grid, row, kInstrumentFlightColumn);
        sum.InstrumentGround += CellHours(grid, row, kInstrumentGroundColumn);
        for (int column : kSpecialistInstructorColumns) sum.SpecialistInstructor += CellHours(grid, row, column);
    }
    // Derived once the loop has seen every row: 2.5 day and 1.0 night hours make 3.5 flight hours,
    // whichever engine class they came from.
    sum.Flight = sum.Day + sum.Night;
    sum.InstrumentTotal = sum.InstrumentGround + sum.InstrumentFlight;
    return sum;
}

// Only informs: the controller calls this after the day was stored, so nothing is refused or
// undone here.
void DayEntryPanes::ShowDayWarnings(const std::shared_ptr<kytdb::Pilot>& pilot, double date) {
    const LogbookDayHours logbook = LogbookDayTotals(date);
    // Instrument time, ground included, counts towards the limit. With 3.0 flight, 0.5 instrument
    // and 4.0 specialist or instructor hours, 3.5 is less than 4.0 and the warning appears; equal
    // sums give none.
    if (logbook.Flight + logbook.InstrumentTotal < logbook.SpecialistInstructor) {
        ShowWarning(QStringLiteral("The Total SPECIALIST/INSTRUCTOR of ") +
                    DisplayFormat::OneDecimal(logbook.SpecialistInstructor) + QStringLiteral(" hours for ") +
                    DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)) +
                    QStringLiteral(" exceeds the total flight hours"));
    }
    const auto warnings = pilot->Days()->Item(date)->Warnings();
    const int16_t count = warnings->Count();
    // The collection counts from 1, and each warning gets a dialog of its own. A count of 0 shows
    // nothing.
    for (int16_t i = 1; i <= count; ++i) ShowWarning(warnings->Item(i)->Description());
}

void DayEntryPanes::ShowWarning(const QString& text) {
    frmInformationDialog dialog(&m_window);
    dialog.Initialize(QStringLiteral("Warning"), text, kytExclamation, kytMarkdown);
    Prompts().ShowModal(dialog);
}

// Fits the panes to a crew member without touching the day's values, which the controller displays
// afterwards when it opens one.
void DayEntryPanes::UpdateForPilot(const kytdb::PilotSettings& settings, const std::shared_ptr<kytdb::Pilot>& shown) {
    frmMain& window = m_window;
    window.DutyTimesPane->UpdateTitles(settings);
    window.FlightTimesPane->UpdateTitles(settings);
    window.FlightTakeoffsAndLandingsPane->UpdateTitles(settings);
    window.InstrumentPane->UpdateTitles(settings);
    window.InstrumentChecksPane->UpdateTitles(settings);
    window.NightFlightPane->UpdateTitles(settings);
    window.SectorsPane->UpdateTitles(settings);
    window.FlightTimesPane->SetAircraftList(shown);
    const auto regulation = settings.CAOSetupRegulation();
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->UpdateLayout(regulation);
    window.DutyTimesPane->UpdateLayout(regulation);
    // Done last, when the panes have their titles and the rule set's layout, so the window
    // arranges them in their final form.
    window.LayoutPanesUpdate();
}

}  // namespace kyt
