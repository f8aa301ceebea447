#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "kyt/toolkit/HeadersRestore.h"
#include "kyt/toolkit/RankedRegistryList.h"
#include "platform/grid/GridTypes.h"

class QKeyEvent;

namespace kytdb {
class Aircraft;
class PilotLogbookEntry;
}  // namespace kytdb

namespace kyt {

class frmMain;
class GridColumnHeaders;

// The main window's "Logbook" tab: the crew member's logbook entries of the working date's month, one grid row
// each, edited in place and checked cell by cell. Nothing typed reaches the logbook until the day is stored, which
// checks the day totals and saves every row; deleting a stored entry takes effect at once and can be undone once.
// The panes of the "Day Hours" tab show the working date's logbook totals.
class LogbookTab : public QObject {
    Q_OBJECT
public:
    explicit LogbookTab(frmMain& window);
    ~LogbookTab() override;

    // Connects the grid, the buttons and the pop-up menu.
    void Connect();
    // Binds the tab to the window's crew member: its column widths, its recent lists and its month. The row an
    // earlier crew member deleted is forgotten.
    void LoadPilot();

    bool GridEdited() const { return m_edited; }

    // The month of the working date, built again, its rows highlighted and the cell reselected.
    void RefreshIfEnabled();
    // Builds the date's month when another month is shown; true when it did.
    bool DisplayMonthIfDifferent(double date);
    void DisplayMonth(double date);
    // Selects exactly the stored rows of the date.
    void HighlightDayRows(double date);
    // Makes the date's first stored entry's registration current, or leaves no current cell.
    void SelectDateCell(double date);

    // The Add and Delete commands.
    void Add();
    void DeleteSelectedEntry();
    // Puts the row of the last deletion back as a new row; nothing when no row was deleted.
    void UndoDelete();

    // Writes every row into the logbook; true when the grid was edited or held a new row. A registration not in
    // the register stops it before the first row is written.
    bool Save();
    // The first day total above 24 hours, the given date first and then every other date with rows in the grid;
    // "" when none.
    QString CheckHoursValid(double date) const;

    // The aircraft the crew member entered last, while the register holds it; else the register's first.
    std::shared_ptr<kytdb::Aircraft> GetAircraftLastUsed() const;
    void SaveAircraftLastUsed(const kytdb::Aircraft& aircraft);

    // Whether NumLock is on, which the Delete key asks; the desktop does not tell, so it counts as on until a
    // caller installs a source.
    void setNumLockState(std::function<bool()> state) { m_numLock = std::move(state); }

    // The recent lists of the crew member shown.
    RankedRegistryList& PilotInCommandList() { return m_pilotInCommand; }
    RankedRegistryList& OtherPilotOrCrewList() { return m_otherPilotOrCrew; }
    RankedRegistryList& DetailsList() { return m_details; }

private:
    struct DeletedRow {
        QStringList texts;
        double date = 0.0;
    };

    double WorkingDate() const;
    void AddEntryRow(const kytdb::PilotLogbookEntry& entry, const kytdb::Aircraft& aircraft, bool newRow);
    bool IsPreLogbookDay() const;
    bool CopyPreLogbookHours(kytdb::PilotLogbookEntry& entry) const;
    bool DeleteCurrentRow();
    void RenumberRows(double date, int deletedIndex);
    void RestoreSelection(int row, int column, double date);
    void ShowDayTotals();
    void SaveRow(int row);
    void CheckRegistrations() const;
    std::shared_ptr<kytdb::Aircraft> RowAircraft(int row) const;
    int NextColumn(int row, int column) const;
    void CommitRegistration(int row, platform::GridEditEnding& edit);
    void OnEditEnding(platform::GridEditEnding* edit);
    void OnCurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void OnKeyPressed(QKeyEvent* event);
    void OnRightClick(const QPoint& position);
    void SelectCell(int row, int column);

    frmMain& m_window;
    GridColumnHeaders* m_columns = nullptr;
    HeadersRestore m_headersRestore;
    RankedRegistryList m_pilotInCommand;
    RankedRegistryList m_otherPilotOrCrew;
    RankedRegistryList m_details;
    std::optional<DeletedRow> m_deleted;
    std::function<bool()> m_numLock;
    int m_displayedMonth = 0;
    int m_displayedYear = 0;
    bool m_edited = false;
    // Set while a move of the current cell into another date is followed.
    bool m_following = false;
    // Set while the program itself moves the current cell or refills the grid: only the user's moves are followed.
    int m_programMoves = 0;
};

}  // namespace kyt
