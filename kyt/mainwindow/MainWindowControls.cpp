/*
 * Creates the main window's menus, form and toolbar and leaves them in the class's members,
 * without connecting any signal. Small local helpers make the repeated items, panels and buttons,
 * each with an object name by which it can be found later. The form has no layouts: its widgets
 * sit at fixed rectangles in twips, so moving or enlarging one calls for checking its neighbours
 * by hand. Widgets are owned by their Qt parents, and the members are plain pointers that live as
 * long as the window's object tree.
 */
#include "kyt/mainwindow/MainWindowControls.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kyt/toolkit/FittingDateEdit.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/core/OleDate.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

// The icon comes from the application's current style, so the pictures vary with the desktop and a
// QApplication must exist before the first call.
QIcon Picture(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}
// The rectangle is left, top, width, height, relative to the parent. The parent also owns the
// panel, so callers keep a pointer without deleting it.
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
// The menu owns the new item and shows it after those already added, so the order of the calls is
// the order on screen. An empty key sequence, the default, leaves the item without a shortcut.
QAction* NewItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) item->setShortcut(shortcut);
    return item;
}
// A name is passed for the separators that are also kept in members; the others stay anonymous and
// can be reached just through their menu's list of actions.
QAction* NewSeparator(QMenu* menu, const char* name = nullptr) {
    QAction* separator = menu->addSeparator();
    if (name != nullptr) separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

// The form must come before the toolbar, which takes the window's central widget as its parent and
// would get a null one otherwise. The menus depend on neither.
void MainWindowControls::BuildControls(QMainWindow& window) {
    BuildMenus(window);
    BuildForm(window);
    BuildToolbar(window);
}

void MainWindowControls::BuildMenus(QMainWindow& window) {
    mnuFile = window.menuBar()->addMenu(QStringLiteral("&File"));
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
    // The array is tied to the Reports submenu, but its lifetime is tied to the window, which
    // becomes its parent and deletes it.
    mnuReport = new MenuItemArray(*mnuReports, QString());
    mnuReport->setParent(&window);
    mnuFilePrinterSetup = NewItem(mnuFile, "mnuFilePrinterSetup", QStringLiteral("Printer Setup"));
    mnuSep4 = NewSeparator(mnuFile, "mnuSep4");
    mnuArchive = NewItem(mnuFile, "mnuArchive", QStringLiteral("Archive / Transfer Data"));
    mnuFileEmailTimes = NewItem(mnuFile, "mnuFileEmailTimes", QStringLiteral("Email Times"));
    NewSeparator(mnuFile);
    mnuExit = NewItem(mnuFile, "mnuExit", QStringLiteral("E&xit"));

    mnuEdit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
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

    mnuView = window.menuBar()->addMenu(QStringLiteral("&View"));
    // Ctrl+N belongs to this item, which is why New in the File menu has no shortcut. Giving both
    // the same keys would make the shortcut ambiguous in Qt, and then neither item would be
    // triggered.
    mnuNextRecord =
        NewItem(mnuView, "mnuNextRecord", QStringLiteral("&Next Record"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuPreviousRecord =
        NewItem(mnuView, "mnuPreviousRecord", QStringLiteral("&Previous Record"), QKeySequence(Qt::CTRL | Qt::Key_B));
    NewSeparator(mnuView);
    mnuSummaryOfExperience = NewItem(mnuView, "mnuSummaryOfExperience", QStringLiteral("Summary of Experience"));
    mnuList = NewItem(mnuView, "mnuList", ProgramInfo::PilotListTitle());
    mnuGraph = NewItem(mnuView, "mnuGraph", QStringLiteral("&Graph"), QKeySequence(Qt::CTRL | Qt::Key_G));
    // Ctrl+C here and Ctrl+A below are also the usual copy and select-all keys. While a Qt text
    // field has the focus it claims them first, so these items answer to the keys when the focus
    // is elsewhere.
    mnuPilotCurrency =
        NewItem(mnuView, "mnuPilotCurrency", QStringLiteral("Pilot &Currency"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuAircraftChk =
        NewItem(mnuView, "mnuAircraftChk", QStringLiteral("Aircraft Currency"), QKeySequence(Qt::CTRL | Qt::Key_A));
    NewSeparator(mnuView);
    mnuLastEntry = NewItem(mnuView, "mnuLastEntry", QStringLiteral("&Last Entry"));
    mnuTodaysEntry = NewItem(mnuView, "mnuTodaysEntry", QStringLiteral("&Today's Entry"));
    mnuRefresh = NewItem(mnuView, "mnuRefresh", QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5));

    mnuHelp = window.menuBar()->addMenu(QStringLiteral("&Help"));
    mnuContents = NewItem(mnuHelp, "mnuContents", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1));
    mnuSearchforHelp = NewItem(mnuHelp, "mnuSearchforHelp", QStringLiteral("Search For Help On..."));
    NewSeparator(mnuHelp);
    mnuAboutkyt = NewItem(mnuHelp, "mnuAboutkyt", QStringLiteral("About ") + ProgramInfo::ProgramTitle());

    // The two pop-up menus never show in the menu bar.
    mnuLogbookPopup = new QMenu(&window);
    mnuLogbookPopup->setObjectName(QStringLiteral("mnuLogbookPopup"));
    // The pointers to this menu's items are dropped, so other code has to find them by object name
    // or position. Changing a name here means changing it at each lookup too.
    NewItem(mnuLogbookPopup, "mnuLogbookPopupAddEntry", QStringLiteral("Add Entry"));
    NewItem(mnuLogbookPopup, "mnuLogbookPopupDeleteEntry", QStringLiteral("Delete Entry"));
    NewSeparator(mnuLogbookPopup);
    NewItem(mnuLogbookPopup, "mnuLogbookPopupPrint", QStringLiteral("Print"));
    NewSeparator(mnuLogbookPopup);
    NewItem(mnuLogbookPopup, "mnuLogbookPopupRefresh", QStringLiteral("Refresh"));
    mnuPopupForEarliestSignOn = new QMenu(&window);
    mnuPopupForEarliestSignOn->setObjectName(QStringLiteral("mnuPopupForEarliestSignOn"));
    mnuPopupForEarliestSignOnItem = new MenuItemArray(*mnuPopupForEarliestSignOn, QString());
    mnuPopupForEarliestSignOnItem->setParent(&window);
}

// Rectangles on the form count from its top left corner, below the menu bar. The toolbar takes the
// top 588 twips, the date row starts at 705 and ends at 1020, and the tabs follow at 1140.
// QMainWindow takes ownership of the form and would delete an earlier central widget.
void MainWindowControls::BuildForm(QMainWindow& window) {
    auto* form = new QWidget(&window);
    form->setObjectName(QStringLiteral("form"));
    window.setCentralWidget(form);
    lblWorkingDate = new QLabel(QStringLiteral("Work Date:"), form);
    lblWorkingDate->setObjectName(QStringLiteral("lblWorkingDate"));
    // The font is copied, changed and set again, since a widget's own font can't be altered in
    // place.
    QFont bold = lblWorkingDate->font();
    bold.setBold(true);
    lblWorkingDate->setFont(bold);
    Twips::SetGeometry(*lblWorkingDate, {60, 750, 1035, 255});
    // The designed width holds the date in the designed face; another face may need the date condensed.
    dtpWorkingDate = new FittingDateEdit(form);
    dtpWorkingDate->setObjectName(QStringLiteral("dtpWorkingDate"));
    dtpWorkingDate->setCalendarPopup(true);
    // Date 0 is "not set" to the library: the first date offered is the day after it.
    dtpWorkingDate->setMinimumDate(kytdb::OleDate::ToDate(DayEntryController::kFirstWorkingDate));
    // The label before it ends at 60 + 1035 = 1095, which leaves a gap of 45 twips.
    Twips::SetGeometry(*dtpWorkingDate, {1140, 705, 1755, 315});
    // The three panels share one top and one height, so they stay aligned in a row when those
    // constants change.
    pnlLastEntry = NewPanel(form, "pnlLastEntry", {kLastEntryLeft, kPanelTop, kLastEntryWidth, kPanelHeight});
    pnlDateToday = NewPanel(form, "pnlDateToday", {kDateTodayLeft, kPanelTop, kDateTodayWidth, kPanelHeight});
    pnlPilotName = NewPanel(form, "pnlPilotName", {kPilotNameLeft, kPanelTop, kPilotNameWidth, kPanelHeight});

    tabMain = new QTabWidget(form);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    Twips::SetGeometry(*tabMain, {60, 1140, 11580, 5985});
    // The panes' rows can be taller than a small screen allows: the tab scrolls them.
    scrDayHours = new QScrollArea;
    // The scroll area and the two pages start without a parent; addTab and setWidget below adopt
    // them.
    scrDayHours->setObjectName(QStringLiteral("scrDayHours"));
    scrDayHours->setFrameShape(QFrame::NoFrame);
    tabDayHours = new QWidget;
    tabDayHours->setObjectName(QStringLiteral("tabDayHours"));
    // The scroll area isn't told to resize its widget, so the pane keeps its own size and scroll
    // bars appear once it exceeds the view. Code that fills the pane must therefore size it as
    // well.
    scrDayHours->setWidget(tabDayHours);
    // The order of the addTab calls sets the indexes: Day Hours is 0 and Logbook is 1. Qt makes
    // the first page added the current one.
    tabMain->addTab(scrDayHours, QStringLiteral("Day Hours"));
    tabLogbook = new QWidget;
    tabLogbook->setObjectName(QStringLiteral("tabLogbook"));
    tabMain->addTab(tabLogbook, QStringLiteral("Logbook"));
    grdLogbook = new platform::KytGrid(tabLogbook);
    grdLogbook->setObjectName(QStringLiteral("grdLogbook"));
    // These coordinates are relative to the Logbook page, not the form. The grid ends at 120 +
    // 4950 = 5070, and the buttons start 90 twips lower, at 5160.
    Twips::SetGeometry(*grdLogbook, {120, 120, 11295, 4950});
    cmdLogbookAdd = NewButton(tabLogbook, "cmdLogbookAdd", QStringLiteral("&Add"), {120, 5160, 1275, 375});
    cmdLogbookDelete = NewButton(tabLogbook, "cmdLogbookDelete", QStringLiteral("&Delete"), {1500, 5160, 1275, 375});
}

// The toolbar is an ordinary child of the form, placed by its geometry, and isn't handed to the
// window's own toolbar areas. Those would lay it out themselves and shift the form below it.
void MainWindowControls::BuildToolbar(QMainWindow& window) {
    Toolbar = new QToolBar(window.centralWidget());
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Twips::SetGeometry(*Toolbar, {0, 0, kDesignWidth, 588});
    // The key serves both as the action's object name and as its key in m_buttons. The picture is
    // held as an enumerator, because an icon can't be built in a constexpr table.
    struct Button {
        const char* key;
        const char* tooltip;
        QStyle::StandardPixmap picture;
        bool separatorBefore;
    };
    // Rows run from left to right on the toolbar. Keys must be unique, since a second insert under
    // the same key would replace the first action in m_buttons. "Print" and "Refresh" are also
    // looked for by name below, so renaming either means changing that code too.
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
        // The five flagged rows split the twelve buttons into six groups, the first being New,
        // Open and Save. With RefreshDivider, m_buttons ends up with thirteen entries.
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
    // The toolbar creates a button widget when an action is added, so this lookup has to follow
    // the loop. If the "Print" key were missing, m_printButton would be null.
    m_printButton = qobject_cast<QToolButton*>(Toolbar->widgetForAction(m_buttons.value(QStringLiteral("Print"))));
    m_printMenu = new QMenu(&window);
    m_printMenu->setObjectName(QStringLiteral("PrintDropDown"));
}

}  // namespace kyt
