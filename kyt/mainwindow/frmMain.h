#pragma once

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>

#include "kyt/app/CMDialog.h"
#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/DayPanes.h"
#include "kyt/mainwindow/LogbookTab.h"
#include "kyt/mainwindow/MainWindowControls.h"
#include "kyt/panes/SimpleLayoutManager.h"
#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/FormSizeRestrictor.h"

class QAction;
class QKeyEvent;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kytdb {
class ICAORegulation;
class Pilot;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class ClickablePanel;
class MenuItemArray;

// The window in which the user works on one crew member and one working date: the toolbar, the working-date
// picker with three status panels, and the tabs "Day Hours" (the day panes, laid out by the crew member's rule
// set) and "Logbook". Loaded once at start-up, shown after a crew member was opened, hidden while the crew
// summary is the working window. Its day-entry controller moves it between days.
class frmMain : public QMainWindow, public MainWindowControls {
    Q_OBJECT
public:
    // The panes come from the maker when one is given (tests), else the window creates its own.
    explicit frmMain(DayPaneMaker paneMaker = {});
    ~frmMain() override;

    // The load steps: anchors, remembered placement, the smallest size, the panes and the date format.
    void Form_Load();
    // Runs every time the window becomes the active window.
    void Form_Activate();
    // The program's title, and whether the folder or the crew member shown is only viewed.
    void ShowTitle();

    // Moves the window between days and stores them.
    DayEntryController& Controller() { return *m_controller; }

    // The crew member shown; nullptr before the first one is opened.
    std::shared_ptr<kytdb::Pilot> Pilot() const { return m_pilot; }
    // Binds the crew member to the window with its own remembered placement.
    void LoadPilot(std::shared_ptr<kytdb::Pilot> pilot, double workingDate);
    // Places the panes again from their present sizes and visibility.
    void LayoutPanesUpdate();
    // The archive window, owned by the given window and restricted to the named crew member; installed by the
    // program's windows. Until one is, Archive / Transfer Data does nothing.
    using ArchiveWindow = std::function<void(QWidget* owner, const QString& pilotName)>;
    void setArchiveWindow(ArchiveWindow window) { m_archiveWindow = std::move(window); }
    // Stores the day, runs the archive window, then shows the day and the logbook afresh from the store: the
    // archive may have restored the crew member's files.
    void ShowArchive();
    // Stores the day and opens the e-mail window for the crew member's data package.
    void ShowEmailPackage();
    // Ends a logbook cell edit and stores the working day; false when its entries failed a check or a library
    // error was shown.
    bool CommitAndSaveDay();
    // On the "Day Hours" tab the focus goes to the first duty input.
    void SetControlFocus();
    // Shows the date in the picker; not a change by the user.
    void ShowWorkingDate(double date);
    // The tab in front: 0 "Day Hours", 1 "Logbook".
    void ShowTab(int index);
    // Shows the text in one of the status panels, which make room for it.
    void ShowStatus(ClickablePanel& panel, const QString& text);

    // The logbook tab: the working date's month of the crew member's logbook, edited in place.
    LogbookTab& Logbook() { return *m_logbook; }
    bool GridEdited() const;
    QString LogbookCheckHoursValid(double date) const;
    bool LogbookSave();
    void LogbookRefreshIfEnabled();
    bool LogbookDisplayMonthIfDifferent(double date);
    void LogbookHighlightDayRows(double date);
    void LogbookSelectDateCell(double date);
    void LogbookUndoDelete();
    // Ends a cell edit in progress, so that its value is in the grid.
    void LogbookEndEdit();
    // The grid's columns of day and night hours, in pairs, by engine class.
    static const QList<int>& LogbookSingleEngineCells();
    static const QList<int>& LogbookMultiEngineCells();
    // Splits a row tag ("date serial_entry index"); false when it holds no date.
    static bool LogbookRowTagData(const QString& tag, double& date, int& entryIndex);

    // The day panes, created by CreateDayPanes.
    IEarliestSignOnPane* EarliestSignOnPane = nullptr;
    IDutyTimesPane* DutyTimesPane = nullptr;
    IFlightTimesPane* FlightTimesPane = nullptr;
    ISectorsPane* SectorsPane = nullptr;
    IFlightTakeoffsAndLandingsPane* FlightTakeoffsAndLandingsPane = nullptr;
    IInstrumentPane* InstrumentPane = nullptr;
    INightFlightPane* NightFlightPane = nullptr;
    IInstrumentChecksPane* InstrumentChecksPane = nullptr;
    IRemarksPane* RemarksPane = nullptr;

    // Control events, public for those who drive the window as the user would.
    void dtpWorkingDate_Change();
    void EarliestSignOnPane_RegulationChanged(std::shared_ptr<kytdb::ICAORegulation> regulation);
    void FlightTimesPane_FlightTimeChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ConnectCommands();
    void ConnectFileCommands();
    // Opens crew members in this window for the file commands.
    CMDialog::PilotOpener PilotOpener();
    // After the administrator's password, the new crew member dialog; a crew member made there is opened here.
    void NewPilot();
    // Stores the day, then a crew member's file is chosen and opened.
    void OpenPilotFile();
    // The crew member's setup; the window shows what it changed.
    void ShowSetup();
    // Empties the logbook's recent-entry lists of the crew member after the user confirms.
    void ClearRegistryLists();
    void CreateDayPanes();
    // Widens the window, as far as its screen allows, until the day panes need no scrolling sideways.
    void WidenForPanes();
    // Centres the window on its screen unless it has a remembered place.
    void CentreUnlessPlaced();
    void FitStatusPanels();
    void SetupReportMenus();
    void ConnectReportCommands();
    // Asks the report's dates and prints it for the crew member shown; a report not built yet does nothing.
    void PrintPilotReport(int16_t report);
    // The day record report on the "Day Hours" tab, the logbook on the "Logbook" tab.
    void PrintCurrentTab();
    void ShowPilotCurrency();
    void ConnectLogbookCommands();
    // The aircraft register, for the administrator; the logbook shows what it changed.
    void ShowAircraft();
    // The reference-date warning before a summary of experience; false when the user stops.
    bool ConfirmExperienceSummaryDate();
    void ShowExperienceSummary();
    // Runs a command of the user's; a library error it raises is shown, never passed on to the event loop.
    template <typename Command>
    void Run(Command&& command);
    // Connects the sender's signal to a command run as Run runs it.
    template <typename Sender, typename Signal, typename Command>
    void On(Sender* sender, Signal signal, Command command);
    // CommitAndSaveDay before the window leaves the day (it closes, leaves the crew member, or runs a command that
    // reads the stored days), except that a day the library refuses to store is told with the question, and true
    // when the user answers Yes to leave it unsaved; a window that stays then shows the day as stored.
    bool SaveDayOrLeaveIt(const char* question, bool windowStays);
    // SaveDayOrLeaveIt for a command that goes on in this window.
    bool SaveDayFirst();
    // Stores the day, then leaves this window for the crew summary.
    void ShowPilotSummary();
    // The picker back on the working date after a refused change, with the focus, and its logbook row selected.
    void StayOnWorkingDate();
    bool Form_KeyDown(QKeyEvent* event);
    void Form_Unload(QCloseEvent* event);

    DayPaneMaker m_paneMaker;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    SimpleLayoutManager m_layout;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    FormSizeRestrictor m_sizeRestrictor;
    std::unique_ptr<DayEntryController> m_controller;
    std::unique_ptr<LogbookTab> m_logbook;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_leftForPrompt = false;
    bool m_shownOnce = false;
    ArchiveWindow m_archiveWindow;
};

}  // namespace kyt
