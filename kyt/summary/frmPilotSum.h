#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/HeadersRestore.h"

class QAction;
class QDateEdit;
class QLabel;
class QPushButton;
class QMenu;

namespace kytdb {
class CrewGroup;
class Pilot;
class PilotsSummaryItems;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
struct GridEditEnding;
struct GridEditStarting;
}  // namespace kyt::platform

namespace kyt {

class ElidingLabel;
class HeaderViewColumns;
class MenuItemArray;

// The window the program starts on: the crew members of one crew group, one row each, with the summary columns
// switched on, valued at the working date of its status bar. From here the user opens, makes, renames and deletes
// crew members and reaches everything that concerns all crew. Hidden while a crew member is open in the main
// window; closing it ends the program.
class frmPilotSum : public QMainWindow {
    Q_OBJECT

public:
    // The windows of other families that its menus open, each given the window as owner. An entry without its
    // window stays disabled.
    struct LaterWindows {
        std::function<void(QWidget*)> faidExport;
        std::function<void(QWidget*)> archive;
        std::function<void(QWidget*)> exportAllData;
        std::function<void(QWidget*)> aircraft;
        std::function<void(QWidget*)> options;
        std::function<void(QWidget*)> notifications;
        std::function<void(QWidget*)> helpContents;
        std::function<void(QWidget*)> helpSearch;
    };

    explicit frmPilotSum(LaterWindows laterWindows = {});
    ~frmPilotSum() override;

    // The load steps: anchors, remembered size, menus of reports and crew groups, today's grid of everyone.
    void Form_Load();
    // Runs every time the window becomes the active window; the first time it offers the checks due.
    void Form_Activate();

    // Reads every file again and fills the grid for the selected group at the working date.
    void RefreshList();
    // Offers the new crew member dialog when the data folder has no crew member.
    void DisplayNewPilotScreenIfNoPilotsExist();
    // The date picker's date, as a whole day.
    double WorkDate() const;
    // The group whose View menu item is checked; everyone when none is.
    std::shared_ptr<kytdb::CrewGroup> SelectedCrewGroup() const;

    // The commands of the menus, public for those who drive the window as the user would.
    void OpenSelectedPilot();
    void DeleteSelectedPilot();
    void StartRename();
    void SortByColumn(int column);
    void ChangePilotPassword();
    void ChangeAdminPassword();
    void ShowCrewGroup(int index);
    void ShowCurrencyChecksDue(bool displayMessage);
    void NewPilot();
    void EditSummaryColumns();
    void FaidExport();
    void ExportAllData();
    void Archive();
    void PrintReport(int position);

    platform::KytGrid* grdPilotSum = nullptr;
    QDateEdit* dtpNewDate = nullptr;
    QLabel* lblWorkingDate = nullptr;
    QLabel* lblCrewCount = nullptr;
    // Says that the folder is only viewed, while it is.
    QLabel* lblViewOnly = nullptr;
    QLabel* lblOneComputer = nullptr;
    // Names the crew members whose files are damaged, which no row shows, and what to do.
    ElidingLabel* lblDamaged = nullptr;
    // Names the crew members that another program was changing at the last load, which no row shows until a
    // refresh after that change; each one's text in its tip.
    ElidingLabel* lblBeingChanged = nullptr;
    // Names the crew members whose day file is gone while other files of theirs stay, which no row shows; each one's
    // text, with the files that stay and what to do, in its tip and in the List... window.
    ElidingLabel* lblWithoutDayFile = nullptr;
    // Shows every damaged crew member's text, and every one without a day file, in a window that scrolls, however
    // many they are.
    QPushButton* cmdDamagedList = nullptr;
    QAction* mnuNew_Lst = nullptr;
    QAction* mnuOpen_Lst = nullptr;
    QAction* mnuRename = nullptr;
    QAction* mnuDelete_Lst = nullptr;
    QAction* mnuChangePilotPassword = nullptr;
    QAction* mnuChangeAdminPassword = nullptr;
    QAction* mnuFaidExport = nullptr;
    QAction* mnuArchive = nullptr;
    QAction* mnuExportAllData = nullptr;
    QMenu* mnuReports = nullptr;
    MenuItemArray* mnuReport = nullptr;
    QAction* mnuExit_Lst = nullptr;
    QAction* mnuEditAircraft = nullptr;
    QAction* mnuEditSummaryColumns = nullptr;
    QAction* mnuEditOptions = nullptr;
    QAction* mnuCurrency = nullptr;
    QAction* mnuNotifications = nullptr;
    MenuItemArray* mnuCrewGroup = nullptr;
    QAction* mnuRefresh_Lst = nullptr;
    QAction* mnuContents_Lst = nullptr;
    QAction* mnuSearchfor_Lst = nullptr;
    QAction* mnuKyt_Lst = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The title, and the status bar's words, that say whether the folder is only viewed or is to be used from one
    // computer at a time.
    void ShowViewOnly();
    // The status bar's word on damaged crew members; with `tellNew`, a message on those not told of before (the
    // start tells of those found then).
    void ShowDamagedPilots(bool tellNew);
    void ShowDamagedList();
    void ShowPilotsBeingChanged();
    // The status bar's word on crew members whose day file is gone; with `tellNew`, a message on those not told of
    // before, as of damaged ones.
    void ShowPilotsWithoutDayFile(bool tellNew);
    void BuildControls();
    void BuildMenus();
    void BuildFileMenu(QMenu* menu);
    void ConnectCommands();
    void ConnectGrid();
    // Connects a menu item to a command; a library error it raises is shown.
    void On(QAction* item, std::function<void()> command);
    // The same behind the administrator check.
    void OnAdministrator(QAction* item, std::function<void()> command);
    void OpenLaterWindow(const std::function<void(QWidget*)>& window, bool refresh);

    // Fills the grid from the crew table as it stands, keeping the selected crew member selected where they are
    // still listed.
    void FillCrewGrid(const kytdb::CrewGroup& group, double date);
    // After a command the library refused and read the crew table again for: the grid shows the table as read.
    void ShowListReadAgain();
    void AddSummaryColumns(const kytdb::CrewGroup& group, kytdb::PilotsSummaryItems& items);
    int FitWidth(const QString& caption, int designed) const;
    void AddCrewRow(kytdb::Pilot& pilot, kytdb::PilotsSummaryItems& items, double date);
    void ShowCrewCount();
    void ShowCrewGroupHeading(const kytdb::CrewGroup& group);
    void CheckCrewGroupMenu(const kytdb::CrewGroup& group);
    // The picker on the date whose figures the grid holds.
    void ShowGridDate();
    // The selected row; 0 after telling the user that none is.
    int SelectedCrewRow();
    void grdPilotSum_EditStarting(platform::GridEditStarting* edit);
    void grdPilotSum_EditEnding(platform::GridEditEnding* edit);
    bool RenamePilot(const QString& oldName, const QString& newName);
    // Opens the name's editor again with the name as the user typed it, while the row still holds the crew member.
    void ReopenRename(int row, int column, const QString& oldName, const QString& typed);
    // False, after telling the user under the title why and what to do, when the crew member's files cannot be
    // changed now: another program holds them, or this program only views the folder.
    bool FreeForChange(const QString& name, const QString& title);

    LaterWindows m_later;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    HeadersRestore m_headersRestore;
    HeaderViewColumns* m_columns = nullptr;
    bool m_loaded = false;
    bool m_activated = false;
    bool m_reopeningRename = false;
    int m_sortOrder = 0;
    int m_lastSortedColumn = 0;
    QString m_oldName;
    int m_headingColumn = -1;
    double m_gridDate = 0.0;
    // The library's readings again after a refusal (CrewViewCheck::Rereads) when the grid was filled.
    quint64 m_gridRereads = 0;
    // The damaged crew members already told of.
    QStringList m_damagedTold;
    QStringList m_withoutDayFileTold;
};

}  // namespace kyt
