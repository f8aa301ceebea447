#include "kyt/mainwindow/frmMain.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/WindowHelpers.h"

#include "kyt/toolkit/AnchoredControl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "kyt/app/CMDialog.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/Misc.h"
#include "kyt/app/ViewOnlyFolder.h"
#include "kyt/dialogs/Security.h"
#include "kyt/dialogs/frmAbout.h"
#include "kyt/experience/frmPilotExperienceSummary.h"
#include "kyt/experience/frmPilotPastExperience.h"
#include "kyt/mainwindow/LogbookRows.h"
#include "kyt/notifications/NotificationWindows.h"
#include "kyt/panes/DayPane.h"
#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/IRemarksPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kyt/reports/PilotReports.h"
#include "kyt/reports/frmAircraftCurrency.h"
#include "kyt/reports/frmCurrency.h"
#include "kyt/reports/frmGraph.h"
#include "kyt/setup/NewPilotDialog.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/setup/frmSetup.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/SettingsStore.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/transfer/ArchiveWindows.h"
#include "kyt/transfer/ExportWindows.h"
#include "kyt/transfer/frmEmailPackage.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

constexpr int32_t kAnchorAll = kytAnchorLeft | kytAnchorTop | kytAnchorRight | kytAnchorBottom;
constexpr int32_t kAnchorLeftRight = kytAnchorLeft | kytAnchorRight;
constexpr int32_t kAnchorBottom = kytAnchorBottom;
// The window opens at least this large, so that every pane of the "Day Hours" tab has its room.
constexpr int32_t kLoadWidth = 11800;
constexpr int32_t kLoadHeight = 12200;
constexpr int kDayHoursTab = 0;
constexpr int kLogbookTab = 1;
// What the user is asked when the day cannot be stored as the window closes, or as it leaves the crew member.
const char* const kCloseUnsaved = "Close without saving it?";
const char* const kLeaveUnsaved = "Go on without saving it?";

// Whole pixels of at least that many twips.
int AtLeastPixels(int32_t twips) {
    return (twips + Twips::kPerPixel - 1) / Twips::kPerPixel;
}

}  // namespace

template <typename Command>
void frmMain::Run(Command&& command) {
    try {
        command();
    } catch (const kytdb::KytError& error) {
        LibraryErrors::Show(error);
    }
}

template <typename Sender, typename Signal, typename Command>
void frmMain::On(Sender* sender, Signal signal, Command command) {
    connect(sender, signal, this, [this, command] {
        if (!m_unloading) Run(command);
    });
}

frmMain::frmMain(DayPaneMaker paneMaker) : m_paneMaker(std::move(paneMaker)) {
    setObjectName(QStringLiteral("frmMain"));
    setFont(WindowLook::ProgramFont(8));
    setWindowTitle(ViewOnlyFolder::WindowTitle());
    BuildControls(*this);
    m_controller = std::make_unique<DayEntryController>(*this);
    m_logbook = std::make_unique<LogbookTab>(*this);
    m_controller->setNotificationsWindow([this](const std::shared_ptr<kytdb::Pilot>& pilot) {
        Controller().setNoOverdueNotifications(NotificationWindows::ShowForCrewMember(this, pilot));
    });
    m_archiveWindow = [](QWidget* owner, const QString& pilotName) {
        ArchiveWindows::ShowArchiveForPilot(pilotName, owner);
    };
    ConnectCommands();
    // The designed size is that of the form's own area, below the menu bar.
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight + Twips::FromPixels(menuBar()->sizeHint().height()));
    // The form sees every key before its controls do.
    qApp->installEventFilter(this);
}

frmMain::~frmMain() {
    qApp->removeEventFilter(this);
    // The controls go while the window is whole: a control that reports its last change as it goes (the date
    // picker losing the focus) finds the window unloading and is not followed.
    m_unloading = true;
    m_logbook.reset();
    delete takeCentralWidget();
}

void frmMain::ConnectCommands() {
    // A date typed into the picker counts once it is complete (Enter or leaving the box), not at every digit; one
    // picked from its calendar or set from outside counts at once.
    On(dtpWorkingDate, &QDateEdit::dateChanged, [this] {
        if (!dtpWorkingDate->hasFocus()) dtpWorkingDate_Change();
    });
    const auto typed = [this] {
        if (kytdb::OleDate::FromDate(dtpWorkingDate->date()) != m_controller->WorkingDate()) dtpWorkingDate_Change();
    };
    On(dtpWorkingDate, &QDateEdit::editingFinished, typed);
    On(dtpWorkingDate->calendarWidget(), &QCalendarWidget::clicked, typed);
    // The toolbar's arrows select the working date's entry whatever the move did; the menu's records only after
    // a move.
    const auto moveBy = [this](bool (DayEntryController::*move)(), bool alwaysSelect) {
        return [this, move, alwaysSelect] {
            if ((Controller().*move)() || alwaysSelect) LogbookSelectDateCell(m_controller->WorkingDate());
        };
    };
    On(ToolbarButton(QStringLiteral("Left")), &QAction::triggered, moveBy(&DayEntryController::GoToPreviousDay, true));
    On(ToolbarButton(QStringLiteral("Right")), &QAction::triggered, moveBy(&DayEntryController::GoToNextDay, true));
    On(mnuPreviousRecord, &QAction::triggered, moveBy(&DayEntryController::GoToPreviousDay, false));
    On(mnuNextRecord, &QAction::triggered, moveBy(&DayEntryController::GoToNextDay, false));
    On(ToolbarButton(QStringLiteral("Save")), &QAction::triggered, [this] { CommitAndSaveDay(); });
    On(mnuSave, &QAction::triggered, [this] { CommitAndSaveDay(); });
    On(mnuTodaysEntry, &QAction::triggered, [this] { m_controller->GoToToday(); });
    On(pnlDateToday, &ClickablePanel::Click, [this] { m_controller->GoToToday(); });
    On(mnuLastEntry, &QAction::triggered, [this] { m_controller->GoToLastEntry(); });
    On(pnlLastEntry, &ClickablePanel::Click, [this] { m_controller->GoToLastEntry(); });
    On(mnuUndo, &QAction::triggered, [this] {
        if (tabMain->currentIndex() == kDayHoursTab) m_controller->UndoDayEntry();
        if (tabMain->currentIndex() == kLogbookTab) m_logbook->UndoDelete();
    });
    On(mnuDayHours, &QAction::triggered, [this] {
        if (!mnuDayHours->isVisible()) return;
        ShowTab(kDayHoursTab);
        DutyTimesPane->SetFocusOnFirstInput();
    });
    On(mnuLogbook, &QAction::triggered, [this] { ShowTab(kLogbookTab); });
    // The remarks box stands on the "Day Hours" tab: it comes to the front first.
    On(ToolbarButton(QStringLiteral("Remarks")), &QAction::triggered, [this] {
        ShowTab(kDayHoursTab);
        RemarksPane->SetFocus();
    });
    On(ToolbarButton(QStringLiteral("PilotList")), &QAction::triggered, [this] { ShowPilotSummary(); });
    On(mnuList, &QAction::triggered, [this] { ShowPilotSummary(); });
    On(mnuExit, &QAction::triggered, [this] { close(); });
    // The export reads the crew member's stored days: the day shown is stored first.
    On(mnuFileDataExport, &QAction::triggered, [this] {
        if (m_pilot && SaveDayFirst()) ExportWindows::ShowDataExport(m_pilot, this);
    });
    ConnectFileCommands();
    ConnectReportCommands();
    ConnectLogbookCommands();
    On(tabMain, &QTabWidget::tabBarClicked, [this] { SetControlFocus(); });
}

void frmMain::ConnectFileCommands() {
    for (QAction* item : {ToolbarButton(QStringLiteral("New")), mnuNew})
        On(item, &QAction::triggered, [this] { NewPilot(); });
    // The crew member's panel stores the day first, as Open does: the crew member opened next replaces it.
    for (QAction* item : {ToolbarButton(QStringLiteral("Open")), mnuOpen})
        On(item, &QAction::triggered, [this] { OpenPilotFile(); });
    On(pnlPilotName, &ClickablePanel::Click, [this] { OpenPilotFile(); });
    On(mnuSave_As, &QAction::triggered, [this] {
        if (m_pilot && SaveDayFirst()) CMDialog::SavePilotAs(this, m_pilot->Name(), PilotOpener());
    });
    for (QAction* item : {ToolbarButton(QStringLiteral("Refresh")), mnuRefresh})
        On(item, &QAction::triggered, [this] { SaveDayFirst(); });
    On(mnuSetup, &QAction::triggered, [this] { ShowSetup(); });
    On(mnuArchive, &QAction::triggered, [this] { ShowArchive(); });
    On(mnuFileEmailTimes, &QAction::triggered, [this] { ShowEmailPackage(); });
    On(mnuLogbookClearRegistryLists, &QAction::triggered, [this] { ClearRegistryLists(); });
    On(mnuChangePassword, &QAction::triggered, [this] {
        // After a sign-in with the administrator's password the old password is not asked.
        if (m_pilot) Security().ChangePassword(m_pilot, m_controller->UsedAdminPassword());
    });
    On(mnuFilePrinterSetup, &QAction::triggered, [this] { CMDialog::ShowPrinterDialog(this); });
    On(mnuContents, &QAction::triggered, [this] { CMDialog::ShowHelp(this, false); });
    On(mnuSearchforHelp, &QAction::triggered, [this] { CMDialog::ShowHelp(this, true); });
    On(mnuAboutkyt, &QAction::triggered, [this] {
        auto* about = new frmAbout(this);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->Initialise(1, Main_module::DataFolder());
        about->show();
        about->repaint();
    });
}

CMDialog::PilotOpener frmMain::PilotOpener() {
    return [this](const QString& name, bool skipPassword, bool showNotifications) {
        return m_controller->OpenPilot(name, skipPassword, showNotifications);
    };
}

void frmMain::NewPilot() {
    if (!SaveDayFirst() || !Main_Interact::AuthorizeAdministrator()) return;
    const QString created = ShowNewPilotDialog(this);
    if (!created.isEmpty()) m_controller->OpenPilot(created, false, true);
}

void frmMain::OpenPilotFile() {
    if (!SaveDayFirst()) return;
    CMDialog::OpenPilotFile(this, m_pilot ? m_pilot->Name() : QString(), m_controller->UsedAdminPassword(),
                            PilotOpener());
}

void frmMain::ShowSetup() {
    if (!m_pilot || !SaveDayFirst()) return;
    frmSetup window(this);
    window.Initialize(m_pilot, m_controller->AdministratorRights());
    Prompts().ShowModal(window);
    // Changed titles, rule set and aircraft show at once.
    m_controller->UpdateMainWindowForPilot(m_pilot);
    m_controller->SaveWorkingDay();
    LogbookRefreshIfEnabled();
}

void frmMain::ShowArchive() {
    if (!m_archiveWindow || !m_pilot || !SaveDayFirst()) return;
    m_archiveWindow(this, m_pilot->Name());
    m_controller->RedisplayWorkingDate();
    LogbookRefreshIfEnabled();
}

// The package takes the crew member's files as stored: the day shown is stored first.
void frmMain::ShowEmailPackage() {
    if (!m_pilot || !SaveDayFirst()) return;
    frmEmailPackage window(this);
    window.setDataDirectory(Main_module::DataFolder());
    window.setPilot(m_pilot);
    Prompts().ShowModal(window);
}

void frmMain::ClearRegistryLists() {
    if (Prompts().MsgBox(QStringLiteral("Are you sure you want to clear the 'Details/Route', 'Pilot In Command' and "
                                        "'Other Pilot or Crew' lists?"),
                         kytYesNo | kytQuestion | kytDefaultButton2) != kytYes)
        return;
    m_logbook->DetailsList().Clear();
    m_logbook->PilotInCommandList().Clear();
    m_logbook->OtherPilotOrCrewList().Clear();
    CommitAndSaveDay();
}

void frmMain::ConnectReportCommands() {
    // Only the toolbar's drop-down warns of a summary of experience before the reference date.
    const auto printReport = [this](int16_t report, bool confirmDate) {
        if (!m_unloading)
            Run([this, report, confirmDate] {
                if (!SaveDayFirst()) return;
                if (confirmDate && report == PilotReports::kytReportExperienceSummary &&
                    !ConfirmExperienceSummaryDate())
                    return;
                PrintPilotReport(report);
            });
    };
    connect(mnuReport, &MenuItemArray::Click, this,
            [printReport](int index) { printReport(ChoiceLists::PilotReportTypes()->Item(index), false); });
    connect(PrintDropDown(), &QMenu::triggered, this, [printReport](QAction* item) {
        const auto reports = ChoiceLists::PilotReportTypes();
        if (reports->Exists(item->objectName())) printReport(reports->EnumValue(item->objectName()), true);
    });
    On(ToolbarButton(QStringLiteral("Print")), &QAction::triggered, [this] {
        if (SaveDayFirst()) PrintCurrentTab();
    });
    On(mnuPilotCurrency, &QAction::triggered, [this] {
        if (SaveDayFirst()) ShowPilotCurrency();
    });
    On(ToolbarButton(QStringLiteral("PilotCurrency")), &QAction::triggered, [this] {
        if (SaveDayFirst()) mnuPilotCurrency->trigger();
    });
    On(mnuSummaryOfExperience, &QAction::triggered, [this] { ShowExperienceSummary(); });
    On(ToolbarButton(QStringLiteral("AircraftCheck")), &QAction::triggered, [this] { ShowExperienceSummary(); });
    On(mnuPastExperience, &QAction::triggered, [this] {
        if (!SaveDayFirst()) return;
        frmPilotPastExperience window(this);
        if (window.Load(m_pilot, m_controller->WorkingDate())) Prompts().ShowModal(window);
    });
    On(mnuAircraftChk, &QAction::triggered, [this] {
        if (!SaveDayFirst()) return;
        frmAircraftCurrency window(m_pilot, m_controller->WorkingDate(), this);
        Prompts().ShowModal(window);
    });
    const auto showGraph = [this] {
        if (SaveDayFirst()) frmGraph::ShowGraph(m_pilot, m_controller->WorkingDate(), this);
    };
    On(mnuGraph, &QAction::triggered, showGraph);
    On(ToolbarButton(QStringLiteral("Graph")), &QAction::triggered, showGraph);
}

void frmMain::ConnectLogbookCommands() {
    m_logbook->Connect();
    const auto popupItem = [this](const char* name) {
        return mnuLogbookPopup->findChild<QAction*>(QString::fromLatin1(name));
    };
    On(cmdLogbookAdd, &QPushButton::clicked, [this] { m_logbook->Add(); });
    On(popupItem("mnuLogbookPopupAddEntry"), &QAction::triggered, [this] { m_logbook->Add(); });
    On(cmdLogbookDelete, &QPushButton::clicked, [this] { m_logbook->DeleteSelectedEntry(); });
    On(popupItem("mnuLogbookPopupDeleteEntry"), &QAction::triggered, [this] { m_logbook->DeleteSelectedEntry(); });
    On(popupItem("mnuLogbookPopupPrint"), &QAction::triggered, [this] {
        if (SaveDayFirst()) PrintCurrentTab();
    });
    On(popupItem("mnuLogbookPopupRefresh"), &QAction::triggered, [this] { SaveDayFirst(); });
    On(mnuAircraft, &QAction::triggered, [this] { ShowAircraft(); });
}

void frmMain::ShowAircraft() {
    if (!m_controller->AdministratorRights()) {
        Prompts().MsgBox(QStringLiteral("Please logon using the Admin password, to edit the aircraft list"),
                         kytInformation);
        return;
    }
    if (!m_pilot || !SaveDayFirst()) return;
    frmAircraft window(this);
    Prompts().ShowModal(window);
    LogbookRefreshIfEnabled();
}

void frmMain::PrintPilotReport(int16_t report) {
    PilotReports reports;
    if (reports.IsAvailable(report)) reports.DoPrint(m_pilot, report, m_controller->WorkingDate(), this);
}

void frmMain::PrintCurrentTab() {
    PrintPilotReport(tabMain->currentIndex() == kDayHoursTab ? PilotReports::kytReportDutyFlightTimes
                                                             : PilotReports::kytReportLogbook);
}

void frmMain::ShowPilotCurrency() {
    frmCurrency window(m_controller->WorkingDate(), m_controller->AdministratorRights(), this);
    if (window.Load(m_pilot, m_controller->WorkingDate())) Prompts().ShowModal(window);
}

bool frmMain::ConfirmExperienceSummaryDate() {
    if (m_controller->WorkingDate() >= m_pilot->Settings()->PastExperienceReferenceDate()) return true;
    return Prompts().MsgBox(
               QStringLiteral("Viewing the Summary of Experience before the completed hours reference date (in the "
                              "Past Experience window) will produce incorrect results.To view the Summary of "
                              "Experience for another date change the Work Date in the 'Kyt' window and then reload "
                              "the Summary Of Experience window.\n\nDo you still want to view the Summary of "
                              "Experience window?"),
               kytYesNo | kytCritical) == kytYes;
}

// The summary, and the report printed from it, read the stored days: the day shown is stored first.
void frmMain::ShowExperienceSummary() {
    if (!m_pilot || !SaveDayFirst() || !ConfirmExperienceSummaryDate()) return;
    frmPilotExperienceSummary window(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = window.Load(m_pilot, m_controller->WorkingDate());
    QApplication::restoreOverrideCursor();
    if (loaded) Prompts().ShowModal(window);
}

void frmMain::ShowPilotSummary() {
    if (!SaveDayFirst()) return;
    hide();
    m_controller->setUsedAdminPassword(false);
    MainWindows::Current().ShowPilotSummary();
}

void frmMain::Form_Load() {
    m_anchor.Initialize(this);
    m_anchor.AddControl(tabMain, kAnchorAll);
    m_anchor.AddControl(pnlPilotName, kAnchorLeftRight);
    m_anchor.AddControl(grdLogbook, kAnchorAll);
    m_anchor.AddControl(cmdLogbookAdd, kAnchorBottom);
    m_anchor.AddControl(cmdLogbookDelete, kAnchorBottom);
    m_anchor.AddControl(Toolbar, kAnchorLeftRight);
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    m_formRestore.Initialize(this, app, true, QString(), true);
    // Enlarged to the loading size, but never past what the screen holds: on a small screen the "Day Hours" tab
    // scrolls instead of running off the foot of the screen, as a window larger than the screen could not be used.
    const QSize room = WindowLook::RoomOnScreen(*this);
    if (Twips::WindowHeight(*this) < kLoadHeight)
        resize(width(), std::max(height(), std::min(AtLeastPixels(kLoadHeight), room.height())));
    if (Twips::WindowWidth(*this) < kLoadWidth)
        resize(std::max(width(), std::min(AtLeastPixels(kLoadWidth), room.width())), height());
    CentreUnlessPlaced();
    m_sizeRestrictor.Initialize(this);
    CreateDayPanes();
    mnuFileEmailTimes->setVisible(Main_module::EmailingEnabled());
    dtpWorkingDate->setDisplayFormat(Misc::GetShortDateFormatWithDay());
    m_loaded = true;
}

void frmMain::CentreUnlessPlaced() {
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    if (!SettingsStore::GetSetting(app, m_formRestore.Section(), QString::fromLatin1(SettingsKeys::kLeft)).isEmpty())
        return;
    WindowLook::CentreOnScreen(*this);
    // On a screen smaller than the window its top left corner stays on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(std::max(x(), free.left()), std::max(y(), free.top()));
    }
}

// The panes keep their designed widths, and the room the tab's frame and the scroll bar take depends on the style:
// it is known for certain once the window is laid out for showing, before it reaches the screen. A
// remembered size that holds the panes already stays as it is. Room is kept for the vertical scroll bar, so that a
// window made shorter later still needs no scrolling sideways.
void frmMain::WidenForPanes() {
    const QScrollBar& bar = *scrDayHours->verticalScrollBar();
    const int barRoom = bar.isVisible() ? 0 : bar.sizeHint().width();
    const int shortfall = tabDayHours->width() + barRoom - scrDayHours->viewport()->width();
    if (shortfall <= 0) return;
    const int wanted = std::min(width() + shortfall, std::max(width(), WindowLook::RoomOnScreen(*this).width()));
    if (wanted == width()) return;
    resize(wanted, height());
    CentreUnlessPlaced();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!std::exchange(m_shownOnce, true)) WidenForPanes();
}

void frmMain::CreateDayPanes() {
    const DayPanes panes = m_paneMaker ? m_paneMaker(tabDayHours) : NewDayPanes(tabDayHours);
    EarliestSignOnPane = panes.earliestSignOn;
    DutyTimesPane = panes.dutyTimes;
    FlightTimesPane = panes.flightTimes;
    SectorsPane = panes.sectors;
    FlightTakeoffsAndLandingsPane = panes.flightTakeoffsAndLandings;
    InstrumentPane = panes.instrument;
    NightFlightPane = panes.nightFlight;
    InstrumentChecksPane = panes.instrumentChecks;
    RemarksPane = panes.remarks;

    if (EarliestSignOnPane != nullptr) {
        EarliestSignOnPane->Initialize(*mnuPopupForEarliestSignOn, *mnuPopupForEarliestSignOnItem);
        EarliestSignOnPane->setHost(
            {[this] { return m_controller->SetupAllowed(); }, [this] { return SaveDayFirst(); }});
        connect(mnuPopupForEarliestSignOnItem, &MenuItemArray::Click, this, [this](int index) {
            if (!m_unloading) Run([&] { EarliestSignOnPane->PopupMenuItemClicked(index); });
        });
        m_layout.PositionFirstControl(*EarliestSignOnPane);
        connect(EarliestSignOnPane, &IEarliestSignOnPane::RegulationChanged, this,
                [this](std::shared_ptr<kytdb::ICAORegulation> regulation) {
                    if (!m_unloading) Run([&] { EarliestSignOnPane_RegulationChanged(std::move(regulation)); });
                });
    }
    const auto underneath = [this](auto* pane) {
        pane->Initialize();
        m_layout.PositionControlUnderneathLast(*pane);
    };
    const auto rightOf = [this](auto* pane) {
        pane->Initialize();
        m_layout.PositionControlRightOfLast(*pane);
    };
    underneath(DutyTimesPane);
    underneath(FlightTimesPane);
    rightOf(SectorsPane);
    underneath(FlightTakeoffsAndLandingsPane);
    rightOf(InstrumentPane);
    underneath(NightFlightPane);
    underneath(InstrumentChecksPane);
    underneath(RemarksPane);
    connect(FlightTimesPane, &IFlightTimesPane::FlightTimeChanged, this,
            [this] { FlightTimesPane_FlightTimeChanged(); });
    LayoutPanesUpdate();
}

void frmMain::SetupReportMenus() {
    const auto reports = ChoiceLists::PilotReportTypes();
    WindowHelpers::LoadMenuItems(*mnuReport, *reports);
    // Reports not built yet are shown, disabled.
    const PilotReports available;
    for (int16_t position = 1; position <= reports->Count(); ++position)
        mnuReport->Item(position)->setEnabled(available.IsAvailable(reports->Item(position)));
    if (PrintButton() != nullptr) {
        PrintButton()->setPopupMode(QToolButton::MenuButtonPopup);
        PrintButton()->setMenu(PrintDropDown());
    }
    PrintDropDown()->clear();
    for (int16_t position = 1; position <= reports->Count(); ++position) {
        const QString description = reports->Description(reports->Item(position));
        QAction* item = PrintDropDown()->addAction(description);
        item->setObjectName(description);
        item->setEnabled(available.IsAvailable(reports->Item(position)));
    }
}

void frmMain::ShowTitle() {
    const bool crewViewed = m_controller && m_pilot && !m_controller->ViewOnlyCause().isEmpty();
    setWindowTitle(crewViewed ? ViewOnlyFolder::WindowTitle() + QStringLiteral(" - '") + m_pilot->Name() +
                                    QStringLiteral("' open for viewing only")
                              : ViewOnlyFolder::WindowTitle());
}

void frmMain::Form_Activate() {
    ShowTitle();
    Misc::ReplaceDutyPlaceholders(this);
    cmdLogbookAdd->setEnabled(true);
    cmdLogbookDelete->setEnabled(true);
    grdLogbook->setEnabled(true);
    mnuList->setText(ProgramInfo::PilotListTitle());
    ToolbarButton(QStringLiteral("PilotList"))->setToolTip(ProgramInfo::PilotListTitle());
    tabMain->setTabVisible(kDayHoursTab, true);
    tabMain->setTabVisible(kLogbookTab, true);
    for (QAction* item :
         {mnuGraph, mnuPilotCurrency, mnuAircraftChk, mnuFileDataExportSeperator, mnuFileDataExport, mnuDayHours,
          mnuLogbook, mnuSummaryOfExperience, mnuPastExperience, mnuAircraft, mnuLogbookClearRegistryLists})
        item->setVisible(true);
    for (const char* key : {"Graph", "PilotCurrency", "AircraftCheck", "Remarks", "RefreshDivider"})
        ToolbarButton(QString::fromLatin1(key))->setVisible(true);
    mnuAboutkyt->setText(QStringLiteral("About ") + ProgramInfo::ProgramTitle());
    ToolbarButton(QStringLiteral("AircraftCheck"))->setToolTip(QStringLiteral("Summary of Experience"));
    SetupReportMenus();
    if (m_pilot) {
        DutyTimesPane->UpdateLayout(m_pilot->Settings()->CAOSetupRegulation());
        LayoutPanesUpdate();
    }
    ShowTab(kDayHoursTab);
}

void frmMain::LoadPilot(std::shared_ptr<kytdb::Pilot> pilot, double) {
    m_pilot = std::move(pilot);
    // Each crew member has a placement of the window of its own.
    m_formRestore.Save();
    m_formRestore.Restore(m_pilot->Name());
    m_logbook->LoadPilot();
    const bool adminHasPassword = Main_Interact::AdministratorHasPassword();
    mnuSep4->setVisible(adminHasPassword);
    mnuArchive->setVisible(adminHasPassword);
}

void frmMain::ShowStatus(ClickablePanel& panel, const QString& text) {
    panel.setText(text);
    FitStatusPanels();
}

// The last-entry and date panels keep their designed places while their texts fit; one whose text needs more room
// at the font in use widens and moves those right of it along. The crew member's panel, which follows the window's
// width, keeps its right edge and gives up that room.
void frmMain::FitStatusPanels() {
    const int top = Twips::ToPixels(kPanelTop);
    const int height = Twips::ToPixels(kPanelHeight);
    const struct {
        ClickablePanel* panel;
        int32_t left;
        int32_t width;
        int32_t nextLeft;
    } row[] = {{pnlLastEntry, kLastEntryLeft, kLastEntryWidth, kDateTodayLeft},
               {pnlDateToday, kDateTodayLeft, kDateTodayWidth, kPilotNameLeft}};
    int left = Twips::ToPixels(kLastEntryLeft);
    for (const auto& place : row) {
        const int width = std::max(Twips::ToPixels(place.width), place.panel->sizeHint().width());
        place.panel->setGeometry(left, top, width, height);
        left += width + Twips::ToPixels(place.nextLeft - place.left - place.width);
    }
    // Its designed margin to the window's right edge; the panel's own place may lag behind a window not shown yet.
    const int right = width() - Twips::ToPixels(kDesignWidth - kPilotNameLeft - kPilotNameWidth);
    pnlPilotName->setGeometry(left, top, right - left, height);
    if (m_loaded) m_anchor.ReAnchor(pnlPilotName, -1);
}

void frmMain::LayoutPanesUpdate() {
    m_layout.Apply();
    // The scrolled area reaches to the last pane in place, with the layout's margin below it.
    QRect used;
    for (const auto* pane : tabDayHours->findChildren<DayPane*>(Qt::FindDirectChildrenOnly)) {
        if (pane->y() >= 0) used |= pane->geometry();
    }
    tabDayHours->resize(used.right() + 1, used.bottom() + 1 + Twips::ToPixels(m_layout.MarginYInTwips));
}

bool frmMain::CommitAndSaveDay() {
    if (!m_pilot) return true;
    bool saved = false;
    Run([&] {
        LogbookEndEdit();
        saved = m_controller->SaveWorkingDay();
    });
    return saved;
}

// A day the library refuses to store must not hold the user in the window for ever: they may leave it unsaved,
// once asked. A day whose entries fail a check keeps them, as the check's message said. A window that stays goes on
// with the day as stored, never with typing that no save holds.
bool frmMain::SaveDayOrLeaveIt(const char* question, bool windowStays) {
    if (!m_pilot) return true;
    try {
        LogbookEndEdit();
        return m_controller->SaveWorkingDay();
    } catch (const kytdb::KytError& error) {
        QString reason = LibraryErrors::Text(error);
        while (reason.endsWith(u'.')) reason.chop(1);
        if (Prompts().MsgBox(QStringLiteral("The day could not be saved: ") + reason + QStringLiteral(". ") +
                                 QString::fromLatin1(question),
                             kytYesNo | kytExclamation | kytDefaultButton2) != kytYes)
            return false;
    }
    if (windowStays) {
        m_controller->RedisplayWorkingDate();
        LogbookRefreshIfEnabled();
    }
    return true;
}

bool frmMain::SaveDayFirst() {
    return SaveDayOrLeaveIt(kLeaveUnsaved, true);
}

void frmMain::SetControlFocus() {
    if (tabMain->currentIndex() == kDayHoursTab && DutyTimesPane != nullptr) DutyTimesPane->SetFocusOnFirstInput();
}

void frmMain::ShowWorkingDate(double date) {
    const QSignalBlocker quiet(dtpWorkingDate);
    dtpWorkingDate->setDate(kytdb::OleDate::ToDate(date));
}

void frmMain::ShowTab(int index) {
    tabMain->setCurrentIndex(index);
}

bool frmMain::GridEdited() const {
    return m_logbook->GridEdited();
}

QString frmMain::LogbookCheckHoursValid(double date) const {
    return m_pilot ? m_logbook->CheckHoursValid(date) : QString();
}

bool frmMain::LogbookSave() {
    return m_logbook->Save();
}

void frmMain::LogbookRefreshIfEnabled() {
    if (m_pilot) m_logbook->RefreshIfEnabled();
}

bool frmMain::LogbookDisplayMonthIfDifferent(double date) {
    return m_pilot && m_logbook->DisplayMonthIfDifferent(date);
}

void frmMain::LogbookHighlightDayRows(double date) {
    m_logbook->HighlightDayRows(date);
}

void frmMain::LogbookSelectDateCell(double date) {
    m_logbook->SelectDateCell(date);
}

void frmMain::LogbookUndoDelete() {
    m_logbook->UndoDelete();
}

void frmMain::LogbookEndEdit() {
    if (grdLogbook->IsEditing()) grdLogbook->CommitEdit();
}

const QList<int>& frmMain::LogbookSingleEngineCells() {
    return LogbookRows::SingleEngineCells();
}

const QList<int>& frmMain::LogbookMultiEngineCells() {
    return LogbookRows::MultiEngineCells();
}

bool frmMain::LogbookRowTagData(const QString& tag, double& date, int& entryIndex) {
    const qsizetype separator = tag.indexOf(u'_');
    if (separator < 0) return false;
    bool dateRead = false;
    bool indexRead = false;
    const double serial = tag.left(separator).toDouble(&dateRead);
    const int index = tag.mid(separator + 1).toInt(&indexRead);
    if (!dateRead || !indexRead) return false;
    date = serial;
    entryIndex = index;
    return true;
}

// A change refused by a check or by an error of the library alike leaves the picker on the day the panes hold, so
// that what is typed next is never taken for the date the picker showed.
void frmMain::dtpWorkingDate_Change() {
    const double picked = kytdb::OleDate::FromDate(dtpWorkingDate->date());
    try {
        if (m_controller->ChangeWorkingDate(picked, kytChangeSave)) return;
    } catch (const kytdb::KytError&) {
        StayOnWorkingDate();
        throw;
    }
    StayOnWorkingDate();
}

void frmMain::StayOnWorkingDate() {
    ShowWorkingDate(m_controller->WorkingDate());
    dtpWorkingDate->setFocus();
    LogbookSelectDateCell(m_controller->WorkingDate());
}

void frmMain::EarliestSignOnPane_RegulationChanged(std::shared_ptr<kytdb::ICAORegulation> regulation) {
    DutyTimesPane->UpdateLayout(std::move(regulation));
    LayoutPanesUpdate();
    m_controller->ChangeWorkingDate(m_controller->WorkingDate(), kytChangeWarn);
    m_controller->UpdateMainWindowForPilot(m_pilot);
}

void frmMain::FlightTimesPane_FlightTimeChanged() {
    SectorsPane->FlightTimeChanged(FlightTimesPane->FlightTime());
}

bool frmMain::event(QEvent* event) {
    // A message box or dialog over the window is part of working in it: coming back from one is no activation,
    // so that a failed check's tab stays in front after its message.
    if (event->type() == QEvent::WindowDeactivate) m_leftForPrompt = QApplication::activeModalWidget() != nullptr;
    if (event->type() == QEvent::WindowActivate && m_loaded && !std::exchange(m_leftForPrompt, false))
        Run([this] { Form_Activate(); });
    return QMainWindow::event(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // A key travels from the focus widget up through its parents; the form looks at it once, at the start.
    QWidget* focus = QApplication::focusWidget();
    if (widget->window() != this || (focus != nullptr ? widget != focus : widget != this))
        return QMainWindow::eventFilter(watched, event);
    return Form_KeyDown(static_cast<QKeyEvent*>(event));
}

bool frmMain::Form_KeyDown(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The number pad's Enter comes with the keypad modifier; it is Enter all the same.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter moves on to the next field, except while a logbook cell is being edited.
        if (grdLogbook->IsEditing()) return false;
        focusNextChild();
        return true;
    }
    if (event->key() == Qt::Key_P && event->modifiers() == Qt::ControlModifier) return CommitAndSaveDay();
    return false;
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload(event);
}

void frmMain::Form_Unload(QCloseEvent* event) {
    // Hidden means the program is ending and unloads the window itself.
    if (!isVisible()) {
        event->accept();
        return;
    }
    if (!SaveDayOrLeaveIt(kCloseUnsaved, false)) {
        event->ignore();
        return;
    }
    m_formRestore.Save();
    event->accept();
    Run([] { MKyt::ExitProgram(); });
}

}  // namespace kyt
