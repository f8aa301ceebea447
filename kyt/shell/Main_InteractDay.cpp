// The day-entry controller's procedures that move one day between the panes of the "Day Hours" tab and the
// library: whether a pane was edited, the checks before a day is stored, storing, displaying, and the warnings of a
// stored day.
#include <QTabWidget>
#include <array>

#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kyt/shell/ClickablePanel.h"
#include "kyt/shell/DisplayFormat.h"
#include "kyt/shell/MKyt.h"
#include "kyt/shell/Main_Interact.h"
#include "kyt/shell/PromptService.h"
#include "kyt/shell/TextNumber.h"
#include "kyt/shell/frmInformationDialog.h"
#include "kyt/shell/frmMain.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/CrewGroup.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotTotals.h"
#include "platform/grid/KytGrid.h"

namespace kyt::Main_Interact {
namespace {

constexpr int kDayHoursTab = 0;
constexpr int kLogbookTab = 1;
constexpr float kMinutesInADay = 1440.0f;
// The logbook's columns of instrument flight and ground time and of specialist and instructor hours.
constexpr int kInstrumentFlightColumn = 26;
constexpr int kInstrumentGroundColumn = 27;
constexpr std::array<int, 3> kSpecialistInstructorColumns{7, 8, 9};

// A failed check: its one message, then the tab where the value is entered in front.
bool Refuse(const QString& text, int tab) {
    Prompts().MsgBox(text, kytCritical, QStringLiteral("Invalid Entry"));
    Window().ShowTab(tab);
    return false;
}

bool OutOfDay(float minutes) {
    return minutes < 0.0f || minutes > kMinutesInADay;
}

// The four times' own range checks, in their order.
bool TimesWithinADay(const PaneTimes& times) {
    if (OutOfDay(times.FlightMinutes))
        return Refuse(QStringLiteral("The flight time cannot be less than 0 or exceed 24 hours."), kLogbookTab);
    if (OutOfDay(times.NightFlightMinutes))
        return Refuse(QStringLiteral("The night flight time cannot be less than 0 or exceed 24 hours."), kLogbookTab);
    if (OutOfDay(times.InstrumentMinutes))
        return Refuse(QStringLiteral("The instrument flight time cannot be less than 0 or exceed 24 hours."),
                      kLogbookTab);
    if (OutOfDay(times.InstrumentGroundMinutes)) {
        Refuse(QStringLiteral("The instrument ground cannot be less than 0 or exceed 24 hours."), kDayHoursTab);
        Window().InstrumentPane->InstrumentGroundSetFocus();
        return false;
    }
    return true;
}

// Take-offs, landings and approaches need some flight or instrument time on the day.
bool CountsHaveFlightTime(const PaneTimes& times) {
    frmMain& window = Window();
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

float CellHours(const platform::KytGrid& grid, int row, int column) {
    return static_cast<float>(TextNumber::Leading(grid.CellText(row, column)));
}

// Adds one row's engine-class columns, taken in pairs of day and night.
void AddEngineCells(const platform::KytGrid& grid, int row, const QList<int>& columns, LogbookDayHours& sum) {
    for (qsizetype i = 0; i + 1 < columns.size(); i += 2) {
        sum.Day += CellHours(grid, row, columns[i]);
        sum.Night += CellHours(grid, row, columns[i + 1]);
    }
}

}  // namespace

bool AnyPaneEdited() {
    frmMain& window = Window();
    bool edited = window.DutyTimesPane->Edited();
    edited = window.FlightTimesPane->Edited() || edited;
    edited = window.InstrumentPane->Edited() || edited;
    edited = window.NightFlightPane->Edited() || edited;
    edited = window.FlightTakeoffsAndLandingsPane->Edited() || edited;
    edited = window.InstrumentChecksPane->Edited() || edited;
    edited = window.SectorsPane->Edited() || edited;
    if (window.EarliestSignOnPane != nullptr) edited = window.EarliestSignOnPane->Edited() || edited;
    return edited;
}

PaneTimes GetPaneTimes() {
    frmMain& window = Window();
    const float ground = window.InstrumentPane->InstrumentGround();
    PaneTimes times;
    times.FlightMinutes = window.FlightTimesPane->FlightTime() * 60.0f;
    times.NightFlightMinutes = window.NightFlightPane->NightFlight() * 60.0f;
    times.InstrumentMinutes = (ground + window.InstrumentPane->InstrumentFlightOrSimulator()) * 60.0f;
    times.InstrumentGroundMinutes = ground * 60.0f;
    return times;
}

bool ValidateDayEntry() {
    frmMain& window = Window();
    const QString logbook = window.LogbookCheckHoursValid(WorkingDate());
    if (!logbook.isEmpty()) {
        Prompts().MsgBox(logbook, kytCritical, QStringLiteral("Logbook"));
        return false;
    }
    const PaneTimes times = GetPaneTimes();
    if (!window.DutyTimesPane->CheckDutyTimesValid()) return false;
    if (!TimesWithinADay(times)) return false;
    if (times.NightFlightMinutes > times.FlightMinutes)
        return Refuse(QStringLiteral("The night flight exceeds the flight time."), kLogbookTab);
    if (!window.NightFlightPane->EntriesAreValid()) return false;
    if (!CountsHaveFlightTime(times)) return false;
    return window.SectorsPane->EntryIsValid();
}

void StoreDayEntry(kytdb::PilotHours& hours) {
    frmMain& window = Window();
    // A pane that is not built yet holds none of the day: the stored flight time stays.
    if (!window.FlightTimesPane->IsStandIn()) hours.setFlightTime(window.FlightTimesPane->FlightTime());
    window.DutyTimesPane->Store(hours);
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->Store(hours);
    window.FlightTakeoffsAndLandingsPane->Store(hours);
    window.NightFlightPane->Store(hours);
    window.InstrumentChecksPane->Store(hours);
    window.InstrumentPane->Store(hours);
    window.SectorsPane->Store(hours);
}

void DisplayDay(const std::shared_ptr<kytdb::Pilot>& pilot, kytdb::PilotDay& day) {
    const auto settings = pilot->Settings();
    DisplayDayEntry(pilot, *settings, *day.Hours());
    DisplayDayTotals(pilot, *settings, day);
}

void DisplayDayEntry(const std::shared_ptr<kytdb::Pilot>& pilot, const kytdb::PilotSettings& settings,
                     const kytdb::PilotHours& hours) {
    frmMain& window = Window();
    window.DutyTimesPane->Display(settings.CAOSetupRegulation(), pilot, hours);
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->Display(hours);
    window.FlightTimesPane->Display(settings.CAOSetupRegulation(), pilot, hours);
    window.FlightTakeoffsAndLandingsPane->Display(hours);
    window.InstrumentPane->Display(hours);
    window.NightFlightPane->Display(hours);
    window.InstrumentChecksPane->Display(hours);
    window.SectorsPane->Display(hours);
    window.DutyTimesPane->Link(window.SectorsPane);
    window.FlightTimesPane->Link(window.DutyTimesPane, window.SectorsPane);
}

void DisplayDayTotals(const std::shared_ptr<kytdb::Pilot>& pilot, const kytdb::PilotSettings& settings,
                      kytdb::PilotDay& day) {
    frmMain& window = Window();
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->DisplayEarliestSignOn(pilot, settings, day);
    window.DutyTimesPane->DisplayTotals(*day.Totals());
    window.FlightTimesPane->DisplayTotals(*day.Totals(), settings);
    window.FlightTakeoffsAndLandingsPane->DisplayTotals(day);
    window.InstrumentPane->DisplayTotals(day);
    window.NightFlightPane->DisplayTotals(day);
    window.InstrumentChecksPane->DisplayTotals(day);
    window.SectorsPane->DisplayTotals(day);
}

LogbookDayHours LogbookDayTotals(double date) {
    const platform::KytGrid& grid = *Window().grdLogbook;
    LogbookDayHours sum;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double rowDate = 0.0;
        int entryIndex = 0;
        if (!frmMain::LogbookRowTagData(grid.RowTag(row), rowDate, entryIndex)) continue;
        if (kytdb::OleDate::DateOnly(rowDate) != kytdb::OleDate::DateOnly(date)) continue;
        AddEngineCells(grid, row, frmMain::LogbookMultiEngineCells(), sum);
        AddEngineCells(grid, row, frmMain::LogbookSingleEngineCells(), sum);
        sum.InstrumentFlight += CellHours(grid, row, kInstrumentFlightColumn);
        sum.InstrumentGround += CellHours(grid, row, kInstrumentGroundColumn);
        for (int column : kSpecialistInstructorColumns) sum.SpecialistInstructor += CellHours(grid, row, column);
    }
    sum.Flight = sum.Day + sum.Night;
    sum.InstrumentTotal = sum.InstrumentGround + sum.InstrumentFlight;
    return sum;
}

void ShowDayWarnings(const std::shared_ptr<kytdb::Pilot>& pilot, double date) {
    const LogbookDayHours logbook = LogbookDayTotals(date);
    if (logbook.Flight + logbook.InstrumentTotal < logbook.SpecialistInstructor) {
        ShowWarning(QStringLiteral("The Total SPECIALIST/INSTRUCTOR of ") +
                    DisplayFormat::OneDecimal(logbook.SpecialistInstructor) + QStringLiteral(" hours for ") +
                    DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)) +
                    QStringLiteral(" exceeds the total flight hours"));
    }
    const auto warnings = pilot->Days()->Item(date)->Warnings();
    const int16_t count = warnings->Count();
    for (int16_t i = 1; i <= count; ++i) ShowWarning(warnings->Item(i)->Description());
}

void ShowWarning(const QString& text) {
    frmInformationDialog dialog(MainWindow());
    dialog.Initialize(QStringLiteral("Warning"), text, kytExclamation, kytMarkdown);
    Prompts().ShowModal(dialog);
}

void UpdateMainWindowForPilot(const std::shared_ptr<kytdb::Pilot>& pilot) {
    frmMain& window = Window();
    const auto settings = pilot->Settings();
    const auto shown = window.Pilot() ? window.Pilot() : pilot;
    window.pnlPilotName->setText(shown->Settings()->CrewGroup()->NameSingular() + QStringLiteral(":  ") +
                                 shown->Name());
    const bool setupAllowed = MKyt::GetDatabase().Options()->AllowCrewToModifySetupOptions() || UsedAdminPassword();
    window.mnuSetup->setEnabled(setupAllowed);
    window.mnuSetup->setText(setupAllowed ? QStringLiteral("&Setup") : QStringLiteral("&Setup (Admin only)"));
    window.DutyTimesPane->UpdateTitles(*settings);
    window.FlightTimesPane->UpdateTitles(*settings);
    window.FlightTakeoffsAndLandingsPane->UpdateTitles(*settings);
    window.InstrumentPane->UpdateTitles(*settings);
    window.InstrumentChecksPane->UpdateTitles(*settings);
    window.NightFlightPane->UpdateTitles(*settings);
    window.SectorsPane->UpdateTitles(*settings);
    window.FlightTimesPane->SetAircraftList(shown);
    const auto regulation = settings->CAOSetupRegulation();
    if (window.EarliestSignOnPane != nullptr) window.EarliestSignOnPane->UpdateLayout(regulation);
    window.DutyTimesPane->UpdateLayout(regulation);
    window.LayoutPanesUpdate();
}

}  // namespace kyt::Main_Interact
