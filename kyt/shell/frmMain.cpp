#include "kyt/shell/frmMain.h"

#include "kyt/shell/AnchoredControl.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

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
#include "kyt/shell/ClickablePanel.h"
#include "kyt/shell/MKyt.h"
#include "kyt/shell/MainWindows.h"
#include "kyt/shell/Main_Interact.h"
#include "kyt/shell/Main_module.h"
#include "kyt/shell/MenuItemArray.h"
#include "kyt/shell/Misc.h"
#include "kyt/shell/PromptService.h"
#include "kyt/shell/SettingsKeys.h"
#include "kyt/shell/SettingsStore.h"
#include "kyt/shell/Twips.h"
#include "kyt/shell/WindowLook.h"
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
constexpr int32_t kDesignWidth = 11700;
constexpr int32_t kDesignHeight = 7215;
// The window opens at least this large, so that every pane of the "Day Hours" tab has its room.
constexpr int32_t kLoadWidth = 11800;
constexpr int32_t kLoadHeight = 12200;
constexpr int kDayHoursTab = 0;
constexpr int kLogbookTab = 1;

// Whole pixels of at least that many twips.
int AtLeastPixels(int32_t twips) {
    return (twips + Twips::kPerPixel - 1) / Twips::kPerPixel;
}

QIcon Picture(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}

ClickablePanel* NewPanel(QWidget* parent, const char* name, const Twips::Rect& place) {
    auto* panel = new ClickablePanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*panel, place);
    return panel;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const Twips::Rect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::SetGeometry(*button, place);
    return button;
}

QAction* NewItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) item->setShortcut(shortcut);
    return item;
}

QAction* NewSeparator(QMenu* menu, const char* name = nullptr) {
    QAction* separator = menu->addSeparator();
    if (name != nullptr) separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

template <typename Command>
void frmMain::Run(Command&& command) {
    try {
        command();
    } catch (const kytdb::KytError& error) {
        Prompts().MsgBox(error.Description(), kytCritical);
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
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowTitle(MKyt::ProgramTitle());
    BuildMenus();
    BuildControls();
    BuildToolbar();
    ConnectCommands();
    // The designed size is that of the form's own area, below the menu bar.
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight + Twips::FromPixels(menuBar()->sizeHint().height()));
    // The form sees every key before its controls do.
    qApp->installEventFilter(this);
    Main_Interact::setMainWindow(this);
}

frmMain::~frmMain() {
    qApp->removeEventFilter(this);
    // The controls go while the window is whole: a control that reports its last change as it goes (the date
    // picker losing the focus) finds the window unloading and is not followed.
    m_unloading = true;
    delete takeCentralWidget();
    if (Main_Interact::MainWindow() == this) Main_Interact::setMainWindow(nullptr);
}

void frmMain::BuildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuNew = NewItem(mnuFile, "mnuNew", QStringLiteral("&New"));
    mnuOpen = NewItem(mnuFile, "mnuOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    NewSeparator(mnuFile);
    mnuSave = NewItem(mnuFile, "mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSave_As = NewItem(mnuFile, "mnuSave_As", QStringLiteral("Save &As"));
    NewSeparator(mnuFile);
    mnuChangePassword = NewItem(mnuFile, "mnuChangePassword", QStringLiteral("Change Password"));
    mnuFileDataExportSeperator = NewSeparator(mnuFile, "mnuFileDataExportSeperator");
    mnuFileDataExport = NewItem(mnuFile, "mnuFileDataExport", QStringLiteral("Export Data"));
    mnuReportsSeperator = NewSeparator(mnuFile, "mnuReportsSeperator");
    mnuReports = mnuFile->addMenu(QStringLiteral("Reports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    mnuReport = new MenuItemArray(*mnuReports, QString());
    mnuReport->setParent(this);
    mnuFilePrinterSetup = NewItem(mnuFile, "mnuFilePrinterSetup", QStringLiteral("Printer Setup"));
    mnuSep4 = NewSeparator(mnuFile, "mnuSep4");
    mnuArchive = NewItem(mnuFile, "mnuArchive", QStringLiteral("Archive / Transfer Data"));
    mnuFileEmailTimes = NewItem(mnuFile, "mnuFileEmailTimes", QStringLiteral("Email Times"));
    NewSeparator(mnuFile);
    mnuExit = NewItem(mnuFile, "mnuExit", QStringLiteral("E&xit"));

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuUndo = NewItem(mnuEdit, "mnuUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuDayHoursSeperator = NewSeparator(mnuEdit, "mnuDayHoursSeperator");
    mnuDayHours = NewItem(mnuEdit, "mnuDayHours", QStringLiteral("Day Hours"), QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuLogbook = NewItem(mnuEdit, "mnuLogbook", QStringLiteral("Logbook"), QKeySequence(Qt::CTRL | Qt::Key_L));
    NewSeparator(mnuEdit);
    mnuLogbookClearRegistryLists =
        NewItem(mnuEdit, "mnuLogbookClearRegistryLists", QStringLiteral("Clear Details/Route List"));
    mnuPastExperience = NewItem(mnuEdit, "mnuPastExperience", QStringLiteral("Past Experience"));
    mnuAircraft = NewItem(mnuEdit, "mnuAircraft", QStringLiteral("Aircraft"));
    mnuSetup = NewItem(mnuEdit, "mnuSetup", QStringLiteral("&Setup"));

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuNextRecord =
        NewItem(mnuView, "mnuNextRecord", QStringLiteral("&Next Record"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuPreviousRecord =
        NewItem(mnuView, "mnuPreviousRecord", QStringLiteral("&Previous Record"), QKeySequence(Qt::CTRL | Qt::Key_B));
    NewSeparator(mnuView);
    mnuSummaryOfExperience = NewItem(mnuView, "mnuSummaryOfExperience", QStringLiteral("Summary of Experience"));
    mnuList = NewItem(mnuView, "mnuList", MKyt::PilotListTitle());
    mnuGraph = NewItem(mnuView, "mnuGraph", QStringLiteral("&Graph"), QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuPilotCurrency =
        NewItem(mnuView, "mnuPilotCurrency", QStringLiteral("Pilot &Currency"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuAircraftChk =
        NewItem(mnuView, "mnuAircraftChk", QStringLiteral("Aircraft Currency"), QKeySequence(Qt::CTRL | Qt::Key_A));
    NewSeparator(mnuView);
    mnuLastEntry = NewItem(mnuView, "mnuLastEntry", QStringLiteral("&Last Entry"));
    mnuTodaysEntry = NewItem(mnuView, "mnuTodaysEntry", QStringLiteral("&Today's Entry"));
    mnuRefresh = NewItem(mnuView, "mnuRefresh", QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5));

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuContents = NewItem(mnuHelp, "mnuContents", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1));
    mnuSearchforHelp = NewItem(mnuHelp, "mnuSearchforHelp", QStringLiteral("Search For Help On..."));
    NewSeparator(mnuHelp);
    mnuAboutkyt = NewItem(mnuHelp, "mnuAboutkyt", QStringLiteral("About ") + MKyt::ProgramTitle());

    // The two pop-up menus never show in the menu bar.
    mnuLogbookPopup = new QMenu(this);
    mnuLogbookPopup->setObjectName(QStringLiteral("mnuLogbookPopup"));
    NewItem(mnuLogbookPopup, "mnuLogbookPopupAddEntry", QStringLiteral("Add Entry"));
    NewItem(mnuLogbookPopup, "mnuLogbookPopupDeleteEntry", QStringLiteral("Delete Entry"));
    NewSeparator(mnuLogbookPopup);
    NewItem(mnuLogbookPopup, "mnuLogbookPopupPrint", QStringLiteral("Print"));
    NewSeparator(mnuLogbookPopup);
    NewItem(mnuLogbookPopup, "mnuLogbookPopupRefresh", QStringLiteral("Refresh"));
    mnuPopupForEarliestSignOn = new QMenu(this);
    mnuPopupForEarliestSignOn->setObjectName(QStringLiteral("mnuPopupForEarliestSignOn"));
    mnuPopupForEarliestSignOnItem = new MenuItemArray(*mnuPopupForEarliestSignOn, QString());
    mnuPopupForEarliestSignOnItem->setParent(this);
}

void frmMain::BuildControls() {
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    setCentralWidget(form);
    lblWorkingDate = new QLabel(QStringLiteral("Work Date:"), form);
    lblWorkingDate->setObjectName(QStringLiteral("lblWorkingDate"));
    QFont bold = lblWorkingDate->font();
    bold.setBold(true);
    lblWorkingDate->setFont(bold);
    Twips::SetGeometry(*lblWorkingDate, {60, 750, 1035, 255});
    dtpWorkingDate = new QDateEdit(form);
    dtpWorkingDate->setObjectName(QStringLiteral("dtpWorkingDate"));
    dtpWorkingDate->setCalendarPopup(true);
    // Date 0 is "not set" to the library: the first date offered is the day after it.
    dtpWorkingDate->setMinimumDate(kytdb::OleDate::ToDate(Main_Interact::kFirstWorkingDate));
    Twips::SetGeometry(*dtpWorkingDate, {1140, 705, 1755, 315});
    pnlLastEntry = NewPanel(form, "pnlLastEntry", {3000, 660, 1935, 390});
    pnlDateToday = NewPanel(form, "pnlDateToday", {4980, 660, 1695, 390});
    pnlPilotName = NewPanel(form, "pnlPilotName", {6705, 660, 4920, 390});

    tabMain = new QTabWidget(form);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    Twips::SetGeometry(*tabMain, {60, 1140, 11580, 5985});
    // The panes' rows can be taller than a small screen allows: the tab scrolls them.
    scrDayHours = new QScrollArea;
    scrDayHours->setObjectName(QStringLiteral("scrDayHours"));
    scrDayHours->setFrameShape(QFrame::NoFrame);
    tabDayHours = new QWidget;
    tabDayHours->setObjectName(QStringLiteral("tabDayHours"));
    scrDayHours->setWidget(tabDayHours);
    tabMain->addTab(scrDayHours, QStringLiteral("Day Hours"));
    tabLogbook = new QWidget;
    tabLogbook->setObjectName(QStringLiteral("tabLogbook"));
    tabMain->addTab(tabLogbook, QStringLiteral("Logbook"));
    grdLogbook = new platform::KytGrid(tabLogbook);
    grdLogbook->setObjectName(QStringLiteral("grdLogbook"));
    Twips::SetGeometry(*grdLogbook, {120, 120, 11295, 4950});
    cmdLogbookAdd = NewButton(tabLogbook, "cmdLogbookAdd", QStringLiteral("&Add"), {120, 5160, 1275, 375});
    cmdLogbookDelete = NewButton(tabLogbook, "cmdLogbookDelete", QStringLiteral("&Delete"), {1500, 5160, 1275, 375});
}

void frmMain::BuildToolbar() {
    Toolbar = new QToolBar(centralWidget());
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Twips::SetGeometry(*Toolbar, {0, 0, kDesignWidth, 588});
    struct Button {
        const char* key;
        const char* tooltip;
        QStyle::StandardPixmap picture;
        bool separatorBefore;
    };
    static constexpr Button kButtons[] = {
        {"New", "New", QStyle::SP_FileIcon, false},
        {"Open", "Open", QStyle::SP_DialogOpenButton, false},
        {"Save", "Save", QStyle::SP_DialogSaveButton, false},
        {"Print", "Print", QStyle::SP_FileDialogDetailedView, true},
        {"PilotList", "Pilot Summary", QStyle::SP_DirHomeIcon, true},
        {"Graph", "Graph", QStyle::SP_FileDialogInfoView, false},
        {"PilotCurrency", "Pilot Currency", QStyle::SP_MessageBoxWarning, true},
        {"AircraftCheck", "Aircraft Currency", QStyle::SP_BrowserStop, false},
        {"Remarks", "Remarks", QStyle::SP_FileDialogContentsView, false},
        {"Refresh", "Refresh", QStyle::SP_BrowserReload, true},
        {"Left", "Previous day", QStyle::SP_ArrowBack, true},
        {"Right", "Next day", QStyle::SP_ArrowForward, false},
    };
    for (const Button& button : kButtons) {
        if (button.separatorBefore) {
            QAction* separator = Toolbar->addSeparator();
            // The separator before Refresh has a key of its own, since activation shows it.
            if (qstrcmp(button.key, "Refresh") == 0) m_buttons.insert(QStringLiteral("RefreshDivider"), separator);
        }
        QAction* action = Toolbar->addAction(Picture(button.picture), QString::fromLatin1(button.tooltip));
        action->setObjectName(QString::fromLatin1(button.key));
        action->setToolTip(QString::fromLatin1(button.tooltip));
        m_buttons.insert(QString::fromLatin1(button.key), action);
    }
    m_printButton = qobject_cast<QToolButton*>(Toolbar->widgetForAction(m_buttons.value(QStringLiteral("Print"))));
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PrintDropDown"));
}

void frmMain::ConnectCommands() {
    // A date typed into the picker counts once it is complete (Enter or leaving the box), not at every digit; one
    // picked from its calendar or set from outside counts at once.
    On(dtpWorkingDate, &QDateEdit::dateChanged, [this] {
        if (!dtpWorkingDate->hasFocus()) dtpWorkingDate_Change();
    });
    const auto typed = [this] {
        if (kytdb::OleDate::FromDate(dtpWorkingDate->date()) != Main_Interact::WorkingDate()) dtpWorkingDate_Change();
    };
    On(dtpWorkingDate, &QDateEdit::editingFinished, typed);
    On(dtpWorkingDate->calendarWidget(), &QCalendarWidget::clicked, typed);
    const auto moveBy = [this](bool (*move)()) {
        return [this, move] {
            move();
            LogbookSelectDateCell(Main_Interact::WorkingDate());
        };
    };
    On(ToolbarButton(QStringLiteral("Left")), &QAction::triggered, moveBy(&Main_Interact::GoToPreviousDay));
    On(ToolbarButton(QStringLiteral("Right")), &QAction::triggered, moveBy(&Main_Interact::GoToNextDay));
    On(mnuPreviousRecord, &QAction::triggered, moveBy(&Main_Interact::GoToPreviousDay));
    On(mnuNextRecord, &QAction::triggered, moveBy(&Main_Interact::GoToNextDay));
    On(ToolbarButton(QStringLiteral("Save")), &QAction::triggered, [this] { CommitAndSaveDay(); });
    On(mnuSave, &QAction::triggered, [this] { CommitAndSaveDay(); });
    On(mnuTodaysEntry, &QAction::triggered, &Main_Interact::GoToToday);
    On(pnlDateToday, &ClickablePanel::Click, &Main_Interact::GoToToday);
    On(mnuLastEntry, &QAction::triggered, &Main_Interact::GoToLastEntry);
    On(pnlLastEntry, &ClickablePanel::Click, &Main_Interact::GoToLastEntry);
    On(mnuUndo, &QAction::triggered, [this] {
        if (tabMain->currentIndex() == kDayHoursTab) Main_Interact::UndoDayEntry();
    });
    On(mnuDayHours, &QAction::triggered, [this] {
        if (!mnuDayHours->isVisible()) return;
        ShowTab(kDayHoursTab);
        DutyTimesPane->SetFocusOnFirstInput();
    });
    On(mnuLogbook, &QAction::triggered, [this] { ShowTab(kLogbookTab); });
    On(ToolbarButton(QStringLiteral("Remarks")), &QAction::triggered, [this] { RemarksPane->SetFocus(); });
    On(ToolbarButton(QStringLiteral("PilotList")), &QAction::triggered, [this] { ShowPilotSummary(); });
    On(mnuList, &QAction::triggered, [this] { ShowPilotSummary(); });
    On(mnuExit, &QAction::triggered, [this] { close(); });
    On(tabMain, &QTabWidget::tabBarClicked, [this] { SetControlFocus(); });
}

void frmMain::ShowPilotSummary() {
    if (!CommitAndSaveDay()) return;
    Main_Interact::HideMainWindow();
    Main_Interact::setUsedAdminPassword(false);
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
    if (Twips::WindowHeight(*this) < kLoadHeight) resize(width(), AtLeastPixels(kLoadHeight));
    if (Twips::WindowWidth(*this) < kLoadWidth) resize(AtLeastPixels(kLoadWidth), height());
    // The window opens centred on the screen unless it has a place of its own.
    if (SettingsStore::GetSetting(app, m_formRestore.Section(), QString::fromLatin1(SettingsKeys::kLeft)).isEmpty()) {
        WindowLook::CentreOnScreen(*this);
        // On a screen smaller than the window its top left corner stays on the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            move(std::max(x(), free.left()), std::max(y(), free.top()));
        }
    }
    m_sizeRestrictor.Initialize(this);
    CreateDayPanes();
    mnuFileEmailTimes->setVisible(Main_module::EmailingEnabled());
    dtpWorkingDate->setDisplayFormat(Misc::GetShortDateFormatWithDay());
    m_loaded = true;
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
    const auto reports = MKyt::PilotReportTypes();
    MKyt::LoadMenuItems(*mnuReport, *reports);
    if (m_printButton != nullptr) {
        m_printButton->setPopupMode(QToolButton::MenuButtonPopup);
        m_printButton->setMenu(m_printMenu);
    }
    m_printMenu->clear();
    for (int16_t position = 1; position <= reports->Count(); ++position) {
        const QString description = reports->Description(reports->Item(position));
        m_printMenu->addAction(description)->setObjectName(description);
    }
}

void frmMain::Form_Activate() {
    setWindowTitle(MKyt::ProgramTitle());
    Misc::ReplaceDutyPlaceholders(this);
    cmdLogbookAdd->setEnabled(true);
    cmdLogbookDelete->setEnabled(true);
    grdLogbook->setEnabled(true);
    mnuList->setText(MKyt::PilotListTitle());
    ToolbarButton(QStringLiteral("PilotList"))->setToolTip(MKyt::PilotListTitle());
    tabMain->setTabVisible(kDayHoursTab, true);
    tabMain->setTabVisible(kLogbookTab, true);
    for (QAction* item :
         {mnuGraph, mnuPilotCurrency, mnuAircraftChk, mnuFileDataExportSeperator, mnuFileDataExport, mnuDayHours,
          mnuLogbook, mnuSummaryOfExperience, mnuPastExperience, mnuAircraft, mnuLogbookClearRegistryLists})
        item->setVisible(true);
    for (const char* key : {"Graph", "PilotCurrency", "AircraftCheck", "Remarks", "RefreshDivider"})
        ToolbarButton(QString::fromLatin1(key))->setVisible(true);
    mnuAboutkyt->setText(QStringLiteral("About ") + MKyt::ProgramTitle());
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
    const bool adminHasPassword = !MKyt::GetDatabase().Administrator()->PasswordMatches(QString());
    mnuSep4->setVisible(adminHasPassword);
    mnuArchive->setVisible(adminHasPassword);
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
        saved = Main_Interact::SaveWorkingDay();
    });
    return saved;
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

QString frmMain::LogbookCheckHoursValid(double) const {
    return QString();
}

void frmMain::LogbookEndEdit() {
    if (grdLogbook->IsEditing()) grdLogbook->CommitEdit();
}

const QList<int>& frmMain::LogbookSingleEngineCells() {
    static const QList<int> cells{10, 11, 12, 13, 14, 15, 16, 17};
    return cells;
}

const QList<int>& frmMain::LogbookMultiEngineCells() {
    static const QList<int> cells{18, 19, 20, 21, 22, 23, 24, 25};
    return cells;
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

void frmMain::dtpWorkingDate_Change() {
    const double picked = kytdb::OleDate::FromDate(dtpWorkingDate->date());
    if (Main_Interact::ChangeWorkingDate(picked, Main_Interact::kytChangeSave)) return;
    ShowWorkingDate(Main_Interact::WorkingDate());
    dtpWorkingDate->setFocus();
    LogbookSelectDateCell(Main_Interact::WorkingDate());
}

void frmMain::EarliestSignOnPane_RegulationChanged(std::shared_ptr<kytdb::ICAORegulation> regulation) {
    DutyTimesPane->UpdateLayout(std::move(regulation));
    LayoutPanesUpdate();
    Main_Interact::ChangeWorkingDate(Main_Interact::WorkingDate(), Main_Interact::kytChangeWarn);
    Main_Interact::UpdateMainWindowForPilot(m_pilot);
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
    if (enter && event->modifiers() == Qt::NoModifier) {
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
    if (!CommitAndSaveDay()) {
        event->ignore();
        return;
    }
    m_formRestore.Save();
    event->accept();
    Run([] { MKyt::ExitProgram(); });
}

}  // namespace kyt
