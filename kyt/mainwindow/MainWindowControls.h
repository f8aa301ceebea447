#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

class QAction;
class QDateEdit;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class ClickablePanel;
class MenuItemArray;

// The main window's menus, toolbar and controls, built in their designed places and named as the window's
// commands know them. The window connects its commands to them; this class holds no behaviour of its own.
class MainWindowControls {
public:
    // The form's designed size in twips, below the menu bar.
    static constexpr int32_t kDesignWidth = 11700;
    static constexpr int32_t kDesignHeight = 7215;
    // The status panels' designed places in twips, left to right.
    static constexpr int32_t kPanelTop = 660;
    static constexpr int32_t kPanelHeight = 390;
    static constexpr int32_t kLastEntryLeft = 3000;
    static constexpr int32_t kLastEntryWidth = 1935;
    static constexpr int32_t kDateTodayLeft = 4980;
    static constexpr int32_t kDateTodayWidth = 1695;
    static constexpr int32_t kPilotNameLeft = 6705;
    static constexpr int32_t kPilotNameWidth = 4920;

    // A toolbar button by its key ("New", "Open", ..., "Right"); nullptr for another key.
    QAction* ToolbarButton(const QString& key) const { return m_buttons.value(key); }
    QToolButton* PrintButton() const { return m_printButton; }
    QMenu* PrintDropDown() const { return m_printMenu; }

    // Controls.
    QToolBar* Toolbar = nullptr;
    QLabel* lblWorkingDate = nullptr;
    QDateEdit* dtpWorkingDate = nullptr;
    ClickablePanel* pnlLastEntry = nullptr;
    ClickablePanel* pnlDateToday = nullptr;
    ClickablePanel* pnlPilotName = nullptr;
    QTabWidget* tabMain = nullptr;
    // The "Day Hours" tab scrolls the area that holds the panes.
    QScrollArea* scrDayHours = nullptr;
    QWidget* tabDayHours = nullptr;
    QWidget* tabLogbook = nullptr;
    platform::KytGrid* grdLogbook = nullptr;
    QPushButton* cmdLogbookAdd = nullptr;
    QPushButton* cmdLogbookDelete = nullptr;

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSave_As = nullptr;
    QAction* mnuChangePassword = nullptr;
    QAction* mnuFileDataExportSeperator = nullptr;
    QAction* mnuFileDataExport = nullptr;
    QAction* mnuReportsSeperator = nullptr;
    QMenu* mnuReports = nullptr;
    MenuItemArray* mnuReport = nullptr;
    QAction* mnuFilePrinterSetup = nullptr;
    QAction* mnuSep4 = nullptr;
    QAction* mnuArchive = nullptr;
    QAction* mnuFileEmailTimes = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuDayHoursSeperator = nullptr;
    QAction* mnuDayHours = nullptr;
    QAction* mnuLogbook = nullptr;
    QAction* mnuLogbookClearRegistryLists = nullptr;
    QAction* mnuPastExperience = nullptr;
    QAction* mnuAircraft = nullptr;
    QAction* mnuSetup = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuNextRecord = nullptr;
    QAction* mnuPreviousRecord = nullptr;
    QAction* mnuSummaryOfExperience = nullptr;
    QAction* mnuList = nullptr;
    QAction* mnuGraph = nullptr;
    QAction* mnuPilotCurrency = nullptr;
    QAction* mnuAircraftChk = nullptr;
    QAction* mnuLastEntry = nullptr;
    QAction* mnuTodaysEntry = nullptr;
    QAction* mnuRefresh = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuContents = nullptr;
    QAction* mnuSearchforHelp = nullptr;
    QAction* mnuAboutkyt = nullptr;
    QMenu* mnuLogbookPopup = nullptr;
    QMenu* mnuPopupForEarliestSignOn = nullptr;
    MenuItemArray* mnuPopupForEarliestSignOnItem = nullptr;

protected:
    // Builds the menu bar and the two pop-up menus, then the controls of the form, then the toolbar over them.
    void BuildControls(QMainWindow& window);

private:
    void BuildMenus(QMainWindow& window);
    void BuildForm(QMainWindow& window);
    void BuildToolbar(QMainWindow& window);

    QMap<QString, QAction*> m_buttons;
    QToolButton* m_printButton = nullptr;
    QMenu* m_printMenu = nullptr;
};

}  // namespace kyt
