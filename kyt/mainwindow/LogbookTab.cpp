#include "kyt/mainwindow/LogbookTab.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/LogbookRows.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/GridColumnHeaders.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/TextNumber.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using namespace LogbookRows;

constexpr int kRecentListLength = 50;
constexpr double kMaxDayHours = 24.0;

// Counts the program's own moves of the current cell while it lives.
class ProgramMove {
public:
    explicit ProgramMove(int& moves) : m_moves(moves) { ++m_moves; }
    ~ProgramMove() { --m_moves; }
    ProgramMove(const ProgramMove&) = delete;
    ProgramMove& operator=(const ProgramMove&) = delete;

private:
    int& m_moves;
};

QString AppName() {
    return QString::fromLatin1(SettingsKeys::kAppName);
}

std::shared_ptr<kytdb::AircraftSet> Register() {
    return MKyt::GetDatabase().Aircraft();
}

QStringList Registrations() {
    const auto aircraft = Register();
    QStringList registrations;
    for (int16_t i = 1; i <= aircraft->Count(); ++i) registrations << aircraft->Item(i)->Registration();
    return registrations;
}

bool SameDay(double a, double b) {
    return kytdb::OleDate::DateOnly(a) == kytdb::OleDate::DateOnly(b);
}

// A row's date and entry number from its tag; false for a row without one.
bool TagOf(const platform::KytGrid& grid, int row, double& date, int& index) {
    return frmMain::LogbookRowTagData(grid.RowTag(row), date, index);
}

QString ShortDate(double date) {
    return DisplayFormat::ShortDate(kytdb::OleDate::ToDate(date));
}

// Totals are sums of one-decimal texts; compared in tenths, exactly 24.0 passes however the sum rounds.
bool AboveADay(double hours) {
    return std::lround(hours * 10.0) > std::lround(kMaxDayHours * 10.0);
}

}  // namespace

LogbookTab::LogbookTab(frmMain& window) : m_window(window), m_numLock([] { return true; }) {}

LogbookTab::~LogbookTab() = default;

double LogbookTab::WorkingDate() const {
    return m_window.Controller().WorkingDate();
}

void LogbookTab::Connect() {
    platform::KytGrid* grid = m_window.grdLogbook;
    // Its current cell moves the working date: on a date without entries it has none, also when it takes the focus.
    grid->setFocusKeepsNoCell(true);
    connect(grid, &platform::KytGrid::editEnding, this, [this](platform::GridEditEnding* edit) { OnEditEnding(edit); });
    connect(grid, &platform::KytGrid::cellTextChanged, this, [this] {
        m_edited = true;
        ShowDayTotals();
    });
    connect(grid, &platform::KytGrid::currentCellChanged, this, &LogbookTab::OnCurrentCellChanged);
    connect(grid, &platform::KytGrid::keyPressed, this, &LogbookTab::OnKeyPressed);
    connect(grid, &platform::KytGrid::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
                if (button == Qt::RightButton) OnRightClick(position);
            });
    connect(grid, &platform::KytGrid::focusReceived, this, [this] {
        if (m_window.Pilot() && m_window.grdLogbook->CurrentRow() == platform::kNoCell) SelectDateCell(WorkingDate());
    });
}

void LogbookTab::LoadPilot() {
    const QString name = m_window.Pilot()->Name();
    if (m_columns == nullptr) m_columns = new GridColumnHeaders(m_window.grdLogbook);
    m_headersRestore.Initialize(m_columns, AppName(), name);
    m_details.Initialize(AppName(), SettingsKeys::CrewListSubSection(name, QStringLiteral("Details")),
                         kRecentListLength);
    m_otherPilotOrCrew.Initialize(AppName(), SettingsKeys::CrewListSubSection(name, QStringLiteral("OtherPilotOrCrew")),
                                  kRecentListLength);
    m_pilotInCommand.Initialize(AppName(), SettingsKeys::CrewListSubSection(name, QStringLiteral("PilotInCommand")),
                                kRecentListLength);
    // A deleted row belongs to the crew member it was deleted from.
    m_deleted.reset();
    RefreshIfEnabled();
}

// ---- the month

void LogbookTab::RefreshIfEnabled() {
    platform::KytGrid& grid = *m_window.grdLogbook;
    const int row = grid.CurrentRow();
    const int column = row == platform::kNoCell ? kRegistration : grid.CurrentColumn();
    const double date = WorkingDate();
    DisplayMonth(date);
    HighlightDayRows(date);
    if (row == platform::kNoCell) {
        SelectDateCell(date);
    } else if (row <= grid.RowCount()) {
        RestoreSelection(row, column, date);
    }
}

bool LogbookTab::DisplayMonthIfDifferent(double date) {
    const QDate day = kytdb::OleDate::ToDate(date);
    if (day.month() == m_displayedMonth && day.year() == m_displayedYear) return false;
    DisplayMonth(date);
    return true;
}

void LogbookTab::DisplayMonth(double date) {
    const ProgramMove move(m_programMoves);
    platform::KytGrid& grid = *m_window.grdLogbook;
    const auto pilot = m_window.Pilot();
    const QDate day = kytdb::OleDate::ToDate(date);
    m_displayedMonth = day.month();
    m_displayedYear = day.year();
    // One repaint for the whole month.
    grid.setRedraw(false);
    BuildHeaders(grid, *pilot->Settings());
    m_headersRestore.Restore();
    const auto logbook = pilot->Logbook();
    const RowLists lists{Registrations(), &m_pilotInCommand, &m_otherPilotOrCrew, &m_details};
    for (int d = 1; d <= day.daysInMonth(); ++d) {
        const auto entries = logbook->Item(kytdb::OleDate::FromDate(QDate(day.year(), day.month(), d)));
        const int16_t count = entries->Count();
        for (int16_t i = 1; i <= count; ++i) {
            const auto entry = entries->Item(i);
            LogbookRows::AddEntryRow(grid, *entry, *entry->Aircraft(), false, lists);
        }
    }
    grid.setRedraw(true);
    m_edited = false;
}

void LogbookTab::HighlightDayRows(double date) {
    const ProgramMove move(m_programMoves);
    platform::KytGrid& grid = *m_window.grdLogbook;
    grid.setRedraw(false);
    grid.ClearSelection();
    bool inDay = false;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double rowDate = 0.0;
        int index = 0;
        if (!TagOf(grid, row, rowDate, index) || index == 0) continue;
        if (SameDay(rowDate, date)) {
            grid.setRowSelected(row, true);
            inDay = true;
        } else if (inDay) {
            break;
        }
    }
    grid.setRedraw(true);
}

void LogbookTab::SelectDateCell(double date) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double rowDate = 0.0;
        int index = 0;
        if (TagOf(grid, row, rowDate, index) && index == 1 && SameDay(rowDate, date)) {
            SelectCell(row, kRegistration);
            return;
        }
    }
    const ProgramMove move(m_programMoves);
    grid.ClearCurrentCell();
}

// The cell becomes current with two columns either side of it in view, the left ones first.
void LogbookTab::SelectCell(int row, int column) {
    const ProgramMove move(m_programMoves);
    platform::KytGrid& grid = *m_window.grdLogbook;
    if (!grid.setCurrentCell(row, column)) return;
    QTableView& view = *grid.View();
    const int shown = grid.CurrentRow() - 1;
    view.scrollTo(view.model()->index(shown, std::min<int>(column + 2, kColumnCount) - 1));
    view.scrollTo(view.model()->index(shown, std::max(column - 2, 1) - 1));
}

// The same cell again while its row still shows the date, else the date's first entry.
void LogbookTab::RestoreSelection(int row, int column, double date) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    double rowDate = 0.0;
    int index = 0;
    if (row >= 1 && row <= grid.RowCount() && TagOf(grid, row, rowDate, index) && SameDay(rowDate, date)) {
        SelectCell(row, column);
    } else {
        SelectDateCell(date);
    }
}

void LogbookTab::AddEntryRow(const kytdb::PilotLogbookEntry& entry, const kytdb::Aircraft& aircraft, bool newRow) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    grid.setRedraw(false);
    LogbookRows::AddEntryRow(grid, entry, aircraft, newRow,
                             {Registrations(), &m_pilotInCommand, &m_otherPilotOrCrew, &m_details});
    grid.setRedraw(true);
}

// ---- the aircraft last used

std::shared_ptr<kytdb::Aircraft> LogbookTab::GetAircraftLastUsed() const {
    const QString registration =
        SettingsStore::GetSetting(AppName(), SettingsKeys::AircraftLastUsedSection(m_window.Pilot()->Name()),
                                  QStringLiteral("AircraftLastUsed"), QString());
    const auto aircraft = Register();
    if (!registration.isEmpty() && aircraft->Exists(registration)) return aircraft->Item(registration);
    return aircraft->Item(int16_t{1});
}

void LogbookTab::SaveAircraftLastUsed(const kytdb::Aircraft& aircraft) {
    SettingsStore::SaveSetting(AppName(), SettingsKeys::AircraftLastUsedSection(m_window.Pilot()->Name()),
                               QStringLiteral("AircraftLastUsed"), aircraft.Registration());
}

// ---- Add

// Hours recorded on the "Day Hours" tab before the day had a logbook entry. Instrument ground time alone counts
// too: the first save of an entry would otherwise set it to 0.
bool LogbookTab::IsPreLogbookDay() const {
    const auto pilot = m_window.Pilot();
    const double date = WorkingDate();
    const auto hours = pilot->Days()->Item(date)->Hours();
    if (hours->IsPreLogbookEntry()) return true;
    return pilot->Logbook()->Item(date)->Count() == 0 && hours->InstrumentGround() > 0.0f;
}

bool LogbookTab::CopyPreLogbookHours(kytdb::PilotLogbookEntry& entry) const {
    const double date = WorkingDate();
    const QString question = QStringLiteral("An entry already exists in the 'Day Hours' tab for ") +
                             DisplayFormat::MediumDate(kytdb::OleDate::ToDate(date)) + QStringLiteral(".\r\n") +
                             QStringLiteral("Overwriting an existing entry may corrupt your aircraft type hours.\r\n") +
                             QStringLiteral("Are you sure you want to continue?");
    if (Prompts().MsgBox(question, kytYesNo | kytCritical | kytDefaultButton2) != kytYes) return false;
    Prompts().MsgBox(QStringLiteral("The existing Flight time, Night time and Instrument time values have been "
                                    "copied into the new logbook entry."),
                     kytInformation);
    const auto hours = m_window.Pilot()->Days()->Item(date)->Hours();
    entry.Command()->setDay(hours->FlightTime() - hours->NightFlightTime());
    entry.Command()->setNight(hours->NightFlightTime());
    entry.setInstrumentFlight(hours->InstrumentFlightTime());
    entry.setInstrumentGround(hours->InstrumentGround());
    return true;
}

void LogbookTab::Add() {
    const double date = WorkingDate();
    const auto entry = m_window.Pilot()->Logbook()->Item(date)->Add();
    const auto aircraft = GetAircraftLastUsed();
    entry->setAircraft(aircraft);
    if (IsPreLogbookDay() && m_window.Controller().Panes().LogbookDayTotals(date).Flight == 0.0f &&
        !CopyPreLogbookHours(*entry))
        return;
    AddEntryRow(*entry, *aircraft, true);
    platform::KytGrid& grid = *m_window.grdLogbook;
    SelectCell(grid.RowCount(), kRegistration);
    grid.setFocus();
    m_edited = true;
}

// ---- Delete and undo

void LogbookTab::DeleteSelectedEntry() {
    platform::KytGrid& grid = *m_window.grdLogbook;
    const int row = grid.CurrentRow();
    if (row == platform::kNoCell) {
        Prompts().MsgBox(QStringLiteral("Please select a line to delete"), kytInformation);
        return;
    }
    DeletedRow deleted{Snapshot(grid, row), 0.0};
    int index = 0;
    TagOf(grid, row, deleted.date, index);
    if (!DeleteCurrentRow()) return;
    m_deleted = std::move(deleted);
    HighlightDayRows(WorkingDate());
    m_edited = true;
}

bool LogbookTab::DeleteCurrentRow() {
    platform::KytGrid& grid = *m_window.grdLogbook;
    const int row = grid.CurrentRow();
    const int column = grid.CurrentColumn();
    double date = 0.0;
    int index = 0;
    TagOf(grid, row, date, index);
    const QString question =
        index != 0 ? QStringLiteral("Are you sure you want to delete logbook entry ") + QString::number(index) +
                         QStringLiteral(" for ") + ShortDate(date)
                   : QStringLiteral("Are you sure you want to delete the logbook entry for ") + ShortDate(date);
    if (Prompts().MsgBox(question, kytYesNo | kytQuestion | kytDefaultButton2) != kytYes) return false;
    if (index != 0) {
        const auto logbook = m_window.Pilot()->Logbook();
        logbook->Delete(logbook->Item(date)->Item(static_cast<int16_t>(index)));
        RenumberRows(date, index);
    }
    {
        const ProgramMove move(m_programMoves);
        grid.RemoveRow(row);
    }
    ShowDayTotals();
    RestoreSelection(row, column, WorkingDate());
    grid.setFocus();
    return true;
}

void LogbookTab::RenumberRows(double date, int deletedIndex) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double rowDate = 0.0;
        int index = 0;
        if (TagOf(grid, row, rowDate, index) && SameDay(rowDate, date) && index > deletedIndex)
            grid.setRowTag(row, RowTag(rowDate, index - 1));
    }
}

void LogbookTab::UndoDelete() {
    if (!m_deleted) return;
    if (!m_window.CommitAndSaveDay()) return;
    const DeletedRow deleted = *m_deleted;
    const auto entry = m_window.Pilot()->Logbook()->Item(deleted.date)->Add();
    const QString registration = deleted.texts.value(kRegistration - 1);
    const auto aircraft = Register()->Exists(registration) ? Register()->Item(registration) : GetAircraftLastUsed();
    entry->setAircraft(aircraft);
    AddEntryRow(*entry, *aircraft, true);
    platform::KytGrid& grid = *m_window.grdLogbook;
    const int row = grid.RowCount();
    for (int column = 1; column <= kColumnCount; ++column)
        grid.setCellText(row, column, deleted.texts.value(column - 1));
    // The deleted row's aircraft may have left the register since: the row takes the aircraft it was given.
    grid.setCellText(row, kRegistration, aircraft->Registration());
    grid.setCellText(row, kType, aircraft->TheType());
    ColourEngineCells(grid, row, aircraft->Engines());
    ShowDayTotals();
    SelectCell(row, kDate);
    m_deleted.reset();
    m_edited = true;
}

// The panes show the working date's day only: a change to another date's rows leaves its totals alone.
void LogbookTab::ShowDayTotals() {
    const auto totals = m_window.Controller().Panes().LogbookDayTotals(WorkingDate());
    m_window.FlightTimesPane->setFlightTime(totals.Flight);
    m_window.NightFlightPane->setNightFlight(totals.Night);
    m_window.InstrumentPane->DisplayExplicitly(totals.InstrumentFlight, totals.InstrumentGround);
}

// ---- checks and saving

QString LogbookTab::CheckHoursValid(double date) const {
    const platform::KytGrid& grid = *m_window.grdLogbook;
    QList<double> dates{kytdb::OleDate::DateOnly(date)};
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double rowDate = 0.0;
        int index = 0;
        if (TagOf(grid, row, rowDate, index) && !dates.contains(kytdb::OleDate::DateOnly(rowDate)))
            dates << kytdb::OleDate::DateOnly(rowDate);
    }
    for (double day : dates) {
        const auto totals = m_window.Controller().Panes().LogbookDayTotals(day);
        const struct {
            const char* name;
            float hours;
        } checks[] = {{"DAY", totals.Day},
                      {"NIGHT", totals.Night},
                      {"INSTRUMENT", totals.InstrumentTotal},
                      {"FLIGHT", totals.Flight}};
        for (const auto& check : checks) {
            if (!AboveADay(check.hours)) continue;
            return QStringLiteral("The ") + QString::fromLatin1(check.name) + QStringLiteral(" hours total of ") +
                   Hours(check.hours) + QStringLiteral(" hours for ") +
                   DisplayFormat::MediumDate(kytdb::OleDate::ToDate(day)) + QStringLiteral(" exceeds 24 hours");
        }
    }
    return QString();
}

void LogbookTab::CheckRegistrations() const {
    const platform::KytGrid& grid = *m_window.grdLogbook;
    const auto aircraft = Register();
    for (int row = 1; row <= grid.RowCount(); ++row) {
        const QString registration = grid.CellText(row, kRegistration);
        if (aircraft->Exists(registration)) continue;
        double date = 0.0;
        int index = 0;
        TagOf(grid, row, date, index);
        throw kytdb::KytError(1, QStringLiteral("The aircraft '") + registration +
                                     QStringLiteral("' of the logbook entry for ") + ShortDate(date) +
                                     QStringLiteral(" is not in the aircraft register. No logbook entry was saved."));
    }
}

bool LogbookTab::Save() {
    CheckRegistrations();
    bool result = m_edited;
    platform::KytGrid& grid = *m_window.grdLogbook;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        double date = 0.0;
        int index = 0;
        if (TagOf(grid, row, date, index) && index == 0) result = true;
        SaveRow(row);
    }
    m_edited = false;
    return result;
}

void LogbookTab::SaveRow(int row) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    double date = 0.0;
    int index = 0;
    if (!TagOf(grid, row, date, index)) return;
    const auto day = m_window.Pilot()->Logbook()->Item(date);
    const auto entry = index != 0 ? day->Item(static_cast<int16_t>(index)) : day->Add();
    entry->setTheDate(date);
    const auto aircraft = Register()->Item(grid.CellText(row, kRegistration));
    entry->setAircraft(aircraft);
    StoreRow(grid, row, aircraft->Engines(), *entry);
    entry->Save();
    if (index != 0) return;
    grid.setCellBackColor(row, kDate, QColor());
    grid.setRowTag(row, RowTag(date, entry->Index()));
}

// ---- editing in the grid

std::shared_ptr<kytdb::Aircraft> LogbookTab::RowAircraft(int row) const {
    const QString registration = m_window.grdLogbook->CellText(row, kRegistration);
    const auto aircraft = Register();
    return aircraft->Exists(registration) ? aircraft->Item(registration) : nullptr;
}

int LogbookTab::NextColumn(int row, int column) const {
    if (column == kLastInstructor || column == kLastSingleEngine) {
        const auto aircraft = RowAircraft(row);
        const bool multi = aircraft && aircraft->Engines() != kytdb::kytSingleEngine;
        if (column == kLastInstructor && multi) return MultiEngineCells().first();
        if (column == kLastSingleEngine && aircraft && !multi) return kInstrumentFlight;
    }
    return std::min<int>(column + 1, kColumnCount);
}

// Blanks around a typed registration are no part of it; the cell takes the register's own spelling, which the save
// looks up again.
void LogbookTab::CommitRegistration(int row, platform::GridEditEnding& edit) {
    const QString text = edit.text.trimmed();
    if (text.isEmpty()) {
        edit.cancel = true;
        return;
    }
    const auto previous = RowAircraft(row);
    std::shared_ptr<kytdb::Aircraft> aircraft;
    if (Register()->Exists(text)) {
        aircraft = Register()->Item(text);
    } else {
        if (Prompts().MsgBox(QStringLiteral("The aircraft '") + text +
                                 QStringLiteral("' does not exist, would you like to create it?"),
                             kytYesNo | kytQuestion) == kytYes) {
            frmAircraft quickEntry(&m_window);
            connect(&quickEntry, &frmAircraft::NewAircraft, this,
                    [&aircraft](std::shared_ptr<kytdb::Aircraft> created) { aircraft = std::move(created); });
            quickEntry.AddNewAircraft(text);
            Prompts().ShowModal(quickEntry);
        }
        if (!aircraft) {
            edit.cancel = true;
            return;
        }
        m_window.grdLogbook->AddCellListItem(row, kRegistration, aircraft->Registration());
    }
    edit.text = aircraft->Registration();
    platform::KytGrid& grid = *m_window.grdLogbook;
    grid.setCellText(row, kType, aircraft->TheType());
    if (!previous || previous->Engines() != aircraft->Engines()) {
        ColourEngineCells(grid, row, aircraft->Engines());
        MoveEngineHours(grid, row, aircraft->Engines());
    }
    SaveAircraftLastUsed(*aircraft);
}

void LogbookTab::OnEditEnding(platform::GridEditEnding* edit) {
    const int row = edit->row;
    const int column = edit->column;
    if (column == kRegistration) {
        CommitRegistration(row, *edit);
    } else if (column >= kPilotInCommand && column <= kDetails) {
        RankedRegistryList* lists[] = {&m_pilotInCommand, &m_otherPilotOrCrew, &m_details};
        if (!edit->text.trimmed().isEmpty()) lists[column - kPilotInCommand]->RankItem(edit->text);
    } else if (IsHoursColumn(column)) {
        const double hours = TextNumber::Leading(edit->text);
        if (hours >= 0.0 && hours <= kMaxDayHours) {
            edit->text = Hours(hours);
        } else {
            edit->text = Hours(0.0);
            Prompts().MsgBox(
                QStringLiteral("The hours entered is invalid, please enter hours in the range between 0 to 24."),
                kytCritical);
            edit->cancel = true;
        }
    }
    if (edit->cancel) return;
    SelectCell(row, NextColumn(row, column));
}

// Follows the user's move into a row of another date: that date becomes the working date once the day being
// left is checked and stored. The move is followed after the grid has finished it, since storing the day builds
// the grid again.
void LogbookTab::OnCurrentCellChanged(int row, int column, int previousRow, int previousColumn) {
    if (m_programMoves > 0 || m_following || row == platform::kNoCell || !m_window.Pilot()) return;
    double date = 0.0;
    int index = 0;
    if (!TagOf(*m_window.grdLogbook, row, date, index) || SameDay(date, WorkingDate())) return;
    m_following = true;
    QMetaObject::invokeMethod(
        this,
        [this, row, column, previousRow, previousColumn, date] {
            bool followed = false;
            try {
                followed = m_window.Controller().ChangeWorkingDate(date, kytChangeSave);
            } catch (const kytdb::KytError& error) {
                LibraryErrors::Show(error);
            }
            if (followed) {
                RestoreSelection(row, column, date);
            } else if (previousRow != platform::kNoCell) {
                SelectCell(previousRow, previousColumn);
            }
            m_following = false;
        },
        Qt::QueuedConnection);
}

void LogbookTab::OnKeyPressed(QKeyEvent* event) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (m_numLock()) DeleteSelectedEntry();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
        m_window.mnuDayHours->trigger();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return;
    const int row = grid.CurrentRow();
    const int column = grid.CurrentColumn();
    if (row != platform::kNoCell && !grid.CellEditable(row, column)) SelectCell(row, column + 1);
}

void LogbookTab::OnRightClick(const QPoint& position) {
    platform::KytGrid& grid = *m_window.grdLogbook;
    if (QAction* deleteEntry =
            m_window.mnuLogbookPopup->findChild<QAction*>(QStringLiteral("mnuLogbookPopupDeleteEntry")))
        deleteEntry->setEnabled(grid.CellAt(position, nullptr, nullptr));
    m_window.mnuLogbookPopup->popup(grid.mapToGlobal(position));
}

}  // namespace kyt
