#include "kyt/summary/frmPilotSum.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include "kyt/app/BackupAdvice.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_Interact.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/Misc.h"
#include "kyt/app/OneComputerFolder.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/app/ViewOnlyFolder.h"
#include "kyt/dialogs/Security.h"
#include "kyt/dialogs/frmAbout.h"
#include "kyt/dialogs/frmInformationDialog.h"
#include "kyt/reports/AllPilotsReports.h"
#include "kyt/reports/frmCurrencyChk.h"
#include "kyt/setup/NewPilotDialog.h"
#include "kyt/setup/frmSummaryItemSetup.h"
#include "kyt/summary/SummaryColumns.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/ElidingLabel.h"
#include "kyt/toolkit/FittingDateEdit.h"
#include "kyt/toolkit/HeaderViewColumns.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/WaitCursor.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kyt/toolkit/WindowLook.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/api/SummaryItemTitle.h"
#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/CrewGroupMembers.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "platform/grid/KytGrid.h"

namespace kyt {
namespace {

using platform::GridAlignment;

// The window's designed size, in twips.
constexpr int32_t kDesignWidth = 10305;
constexpr int32_t kDesignHeight = 6585;
constexpr int32_t kWorkingDatePanelWidth = 4000;
constexpr int kHeadingWidth = 120;
constexpr int kGroupWidth = 100;
constexpr int kSubColumnWidth = 45;
constexpr int kNameColumn = 1;
const QString kCrewSummary = QStringLiteral("Crew Summary");

// The crew member's picture in the name cells: a head and shoulders.
QIcon PersonIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 60, 120), 1));
    painter.setBrush(QColor(70, 120, 200));
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    painter.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);
    return QIcon(picture);
}

QAction* NewItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

QString RowKey(const QString& name) {
    return u'_' + name;
}

}  // namespace

frmPilotSum::frmPilotSum(LaterWindows laterWindows) : m_later(std::move(laterWindows)) {
    setObjectName(QStringLiteral("frmPilotSum"));
    setFont(WindowLook::ProgramFont(8.4));
    BuildControls();
    BuildMenus();
    ConnectCommands();
    ConnectGrid();
    Twips::SetWindowSize(*this, kDesignWidth, kDesignHeight);
}

frmPilotSum::~frmPilotSum() {
    // The date picker tells of the focus it loses as the controls go, when this window is no longer whole.
    dtpNewDate->disconnect(this);
}

void frmPilotSum::BuildControls() {
    grdPilotSum = new platform::KytGrid(this);
    grdPilotSum->setObjectName(QStringLiteral("grdPilotSum"));
    grdPilotSum->setGridLines(false);
    setCentralWidget(grdPilotSum);
    m_columns = new HeaderViewColumns(grdPilotSum->View()->horizontalHeader(), QStringLiteral("grdPilotSum"));
    m_columns->setParent(this);

    auto* datePanel = new QWidget(this);
    datePanel->setObjectName(QStringLiteral("pnlWorkingDate"));
    auto* row = new QHBoxLayout(datePanel);
    row->setContentsMargins(4, 0, 4, 0);
    lblWorkingDate = new QLabel(QStringLiteral("Working Date:"), datePanel);
    lblWorkingDate->setObjectName(QStringLiteral("lblWorkingDate"));
    dtpNewDate = new FittingDateEdit(datePanel);
    dtpNewDate->setObjectName(QStringLiteral("dtpNewDate"));
    dtpNewDate->setCalendarPopup(true);
    row->addWidget(lblWorkingDate);
    row->addWidget(dtpNewDate);
    row->addStretch();
    datePanel->setMinimumWidth(Twips::ToPixels(kWorkingDatePanelWidth));
    lblCrewCount = new QLabel(QStringLiteral("xxxx"), this);
    lblCrewCount->setObjectName(QStringLiteral("lblCrewCount"));
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("stbMain"));
    status->setSizeGripEnabled(true);
    status->addWidget(datePanel);
    status->addWidget(lblCrewCount, 1);
    lblViewOnly = new QLabel(this);
    lblViewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    lblViewOnly->setVisible(false);
    status->addPermanentWidget(lblViewOnly);
    lblOneComputer = new QLabel(this);
    lblOneComputer->setObjectName(QStringLiteral("lblOneComputer"));
    lblOneComputer->setVisible(false);
    status->addPermanentWidget(lblOneComputer);
    // However many names it holds, the label never widens the window, which keeps its width for later starts.
    lblDamaged = new ElidingLabel(this);
    lblDamaged->setObjectName(QStringLiteral("lblDamaged"));
    lblDamaged->setVisible(false);
    status->addPermanentWidget(lblDamaged);
    lblBeingChanged = new ElidingLabel(this);
    lblBeingChanged->setObjectName(QStringLiteral("lblBeingChanged"));
    lblBeingChanged->setVisible(false);
    status->addPermanentWidget(lblBeingChanged);
    lblWithoutDayFile = new ElidingLabel(this);
    lblWithoutDayFile->setObjectName(QStringLiteral("lblWithoutDayFile"));
    lblWithoutDayFile->setVisible(false);
    status->addPermanentWidget(lblWithoutDayFile);
    cmdDamagedList = new QPushButton(QStringLiteral("List..."), this);
    cmdDamagedList->setObjectName(QStringLiteral("cmdDamagedList"));
    cmdDamagedList->setVisible(false);
    connect(cmdDamagedList, &QPushButton::clicked, this, [this] { ShowDamagedList(); });
    status->addPermanentWidget(cmdDamagedList);
    setStatusBar(status);
}

void frmPilotSum::BuildMenus() {
    BuildFileMenu(menuBar()->addMenu(QStringLiteral("&File")));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    mnuEditAircraft = NewItem(edit, "mnuEditAircraft", QStringLiteral("Aircraft"));
    mnuEditSummaryColumns = NewItem(edit, "mnuEditSummaryColumns", QStringLiteral("Summary Columns"));
    mnuEditOptions = NewItem(edit, "mnuEditOptions", QStringLiteral("Options"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    mnuCurrency = NewItem(view, "mnuCurrency", QStringLiteral("Pilots &Currency"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuNotifications =
        NewItem(view, "mnuNotifications", QStringLiteral("&Notifications"), QKeySequence(Qt::CTRL | Qt::Key_N));
    view->addSeparator();
    mnuCrewGroup = new MenuItemArray(*view, QStringLiteral("Everyone"));
    mnuCrewGroup->setParent(this);
    view->addSeparator();
    mnuRefresh_Lst = NewItem(view, "mnuRefresh_Lst", QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuContents_Lst = NewItem(help, "mnuContents_Lst", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1));
    mnuSearchfor_Lst = NewItem(help, "mnuSearchfor_Lst", QStringLiteral("Search For Help On..."));
    help->addSeparator();
    mnuKyt_Lst = NewItem(help, "mnuKyt_Lst", QStringLiteral("About ") + ProgramInfo::ProgramTitle());
}

void frmPilotSum::BuildFileMenu(QMenu* file) {
    mnuNew_Lst = NewItem(file, "mnuNew_Lst", QStringLiteral("&New"));
    mnuOpen_Lst = NewItem(file, "mnuOpen_Lst", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    mnuRename = NewItem(file, "mnuRename", QStringLiteral("Rename"), QKeySequence(Qt::Key_F2));
    mnuDelete_Lst = NewItem(file, "mnuDelete_Lst", QStringLiteral("Delete"));
    file->addSeparator();
    mnuChangePilotPassword = NewItem(file, "mnuChangePilotPassword", QStringLiteral("Change Password"));
    mnuChangeAdminPassword = NewItem(file, "mnuChangeAdminPassword", QStringLiteral("Change Admin Password"));
    file->addSeparator();
    mnuFaidExport = NewItem(file, "mnuFaidExport", QStringLiteral("&FAID Export"));
    file->addSeparator();
    mnuArchive = NewItem(file, "mnuArchive", QStringLiteral("Archive / Transfer Data"));
    mnuExportAllData = NewItem(file, "mnuExportAllData", QStringLiteral("Export All Data"));
    file->addSeparator();
    mnuReports = file->addMenu(QStringLiteral("Reports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    mnuReport = new MenuItemArray(*mnuReports, QString());
    mnuReport->setParent(this);
    file->addSeparator();
    mnuExit_Lst = NewItem(file, "mnuExit_Lst", QStringLiteral("E&xit"));
}

void frmPilotSum::On(QAction* item, std::function<void()> command) {
    connect(item, &QAction::triggered, this, [command = std::move(command)] { LibraryErrors::Run(command); });
}

void frmPilotSum::OnAdministrator(QAction* item, std::function<void()> command) {
    On(item, [command = std::move(command)] {
        if (Main_Interact::AuthorizeAdministrator()) command();
    });
}

void frmPilotSum::ConnectCommands() {
    On(mnuNew_Lst, [this] { NewPilot(); });
    On(mnuOpen_Lst, [this] { OpenSelectedPilot(); });
    On(mnuRename, [this] { StartRename(); });
    On(mnuDelete_Lst, [this] { DeleteSelectedPilot(); });
    On(mnuChangePilotPassword, [this] { ChangePilotPassword(); });
    On(mnuChangeAdminPassword, [this] { ChangeAdminPassword(); });
    On(mnuFaidExport, [this] { FaidExport(); });
    On(mnuExportAllData, [this] { ExportAllData(); });
    On(mnuArchive, [this] { Archive(); });
    connect(mnuReport, &MenuItemArray::Click, this,
            [this](int index) { LibraryErrors::Run([this, index] { PrintReport(index); }); });
    On(mnuExit_Lst, [this] { close(); });
    OnAdministrator(mnuEditAircraft, [this] { OpenLaterWindow(m_later.aircraft, false); });
    On(mnuEditSummaryColumns, [this] { EditSummaryColumns(); });
    OnAdministrator(mnuEditOptions, [this] { OpenLaterWindow(m_later.options, true); });
    On(mnuCurrency, [this] { ShowCurrencyChecksDue(true); });
    OnAdministrator(mnuNotifications, [this] { OpenLaterWindow(m_later.notifications, false); });
    connect(mnuCrewGroup, &MenuItemArray::Click, this,
            [this](int index) { LibraryErrors::Run([this, index] { ShowCrewGroup(index); }); });
    On(mnuRefresh_Lst, [this] { RefreshList(); });
    On(mnuContents_Lst, [this] { OpenLaterWindow(m_later.helpContents, false); });
    On(mnuSearchfor_Lst, [this] { OpenLaterWindow(m_later.helpSearch, false); });
    On(mnuKyt_Lst, [this] {
        auto* about = new frmAbout(this);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->Initialise(1, Main_module::DataFolder());
        about->show();
        about->repaint();
    });
    // A date typed into the picker counts once it is complete; one picked from the calendar counts at once.
    connect(dtpNewDate, &QDateEdit::dateChanged, this, [this] {
        if (m_loaded && !dtpNewDate->hasFocus()) LibraryErrors::Run([this] { RefreshList(); });
    });
    connect(dtpNewDate, &QDateEdit::editingFinished, this, [this] {
        if (m_loaded) LibraryErrors::Run([this] { RefreshList(); });
    });
}

void frmPilotSum::ConnectGrid() {
    connect(grdPilotSum, &platform::KytGrid::cellDoubleClicked, this,
            [this] { LibraryErrors::Run([this] { OpenSelectedPilot(); }); });
    connect(grdPilotSum, &platform::KytGrid::keyPressed, this, [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            LibraryErrors::Run([this] { OpenSelectedPilot(); });
        } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            event->accept();
            // An empty grid has nothing to delete: not even the administrator is asked.
            if (grdPilotSum->RowCount() > 0) LibraryErrors::Run([this] { DeleteSelectedPilot(); });
        }
    });
    connect(grdPilotSum, &platform::KytGrid::headerClicked, this, [this](int column) { SortByColumn(column); });
    connect(grdPilotSum, &platform::KytGrid::editStarting, this,
            [this](platform::GridEditStarting* edit) { grdPilotSum_EditStarting(edit); });
    connect(grdPilotSum, &platform::KytGrid::editEnding, this,
            [this](platform::GridEditEnding* edit) { grdPilotSum_EditEnding(edit); });
}

void frmPilotSum::Form_Load() {
    ShowViewOnly();
    const QString app = QString::fromLatin1(SettingsKeys::kAppName);
    m_formRestore.Initialize(this, app, false, QString(), true);
    WindowLook::CentreOnScreen(*this);
    m_headersRestore.Initialize(m_columns, app, QString());
    WindowHelpers::LoadMenuItems(*mnuReport, ChoiceLists::AllPilotsReportTypes());
    const auto& reports = ChoiceLists::AllPilotsReportTypes();
    for (int16_t position = 1; position <= reports.Count(); ++position)
        mnuReport->Item(position)->setEnabled(AllPilotsReports::IsAvailable(reports.Item(position)));
    mnuReports->menuAction()->setVisible(reports.Count() > 0);
    const auto groups = MKyt::GetDatabase().CrewGroups();
    int index = 0;
    for (const auto& group : *groups) {
        ++index;
        QAction* item = index > 1 ? mnuCrewGroup->Load(index) : mnuCrewGroup->Item(index);
        item->setText(group->Name());
        item->setCheckable(true);
        item->setVisible(true);
    }
    {
        const QSignalBlocker quiet(dtpNewDate);
        dtpNewDate->setDate(Prompts().Now().date());
    }
    CheckCrewGroupMenu(*groups->Default());
    const auto group = SelectedCrewGroup();
    FillCrewGrid(*group, WorkDate());
    ShowCrewGroupHeading(*group);
    ShowDamagedPilots(false);
    m_loaded = true;
}

void frmPilotSum::ShowDamagedPilots(bool tellNew) {
    const kytdb::KytDatabase& database = MKyt::GetDatabase();
    const QStringList names = database.DamagedPilotNames();
    lblDamaged->SetList(
        QStringLiteral("Damaged, restore from a backup: "), names,
        names.size() == 1 ? QStringLiteral("Damaged: %1 crew member") : QStringLiteral("Damaged: %1 crew members"));
    lblDamaged->setToolTip(names.join(QStringLiteral(", ")));
    lblDamaged->setVisible(!names.isEmpty());
    QStringList news;
    for (const QString& name : names) {
        if (!m_damagedTold.contains(name, Qt::CaseInsensitive)) news << name;
    }
    m_damagedTold = names;
    if (tellNew && !news.isEmpty()) BackupAdvice::DamagedMessage(news).Show(kytExclamation);
    ShowPilotsBeingChanged();
    ShowPilotsWithoutDayFile(tellNew);
    cmdDamagedList->setVisible(!names.isEmpty() || !m_withoutDayFileTold.isEmpty());
}

// Told as damaged crew members are: they vanished from the list, and their name is refused while the files stay.
void frmPilotSum::ShowPilotsWithoutDayFile(bool tellNew) {
    const kytdb::KytDatabase& database = MKyt::GetDatabase();
    const QStringList names = database.PilotNamesWithoutDayFile();
    const QStringList texts = database.PilotsWithoutDayFile();
    lblWithoutDayFile->SetList(QStringLiteral("Day file missing, files left: "), names,
                               names.size() == 1 ? QStringLiteral("Day file missing: %1 crew member")
                                                 : QStringLiteral("Day file missing: %1 crew members"));
    lblWithoutDayFile->setToolTip(texts.join(u'\n'));
    lblWithoutDayFile->setVisible(!names.isEmpty());
    QStringList news;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!m_withoutDayFileTold.contains(names[i], Qt::CaseInsensitive)) news << texts[i];
    }
    m_withoutDayFileTold = names;
    if (tellNew && !news.isEmpty()) BackupAdvice::WithoutDayFileMessage(news).Show(kytExclamation);
}

// Shown, not told in a message: the change is another program's, and a refresh after it lists them.
void frmPilotSum::ShowPilotsBeingChanged() {
    const kytdb::KytDatabase& database = MKyt::GetDatabase();
    const QStringList names = database.PilotNamesBeingChanged();
    lblBeingChanged->SetList(QStringLiteral("Being changed in another program, refresh later: "), names,
                             names.size() == 1 ? QStringLiteral("Being changed elsewhere: %1 crew member")
                                               : QStringLiteral("Being changed elsewhere: %1 crew members"));
    lblBeingChanged->setToolTip(database.PilotsBeingChanged().join(u'\n'));
    lblBeingChanged->setVisible(!names.isEmpty());
}

void frmPilotSum::ShowDamagedList() {
    QStringList texts;
    {
        // Where each whole copy is may take a look into every automatic backup's zip.
        const WaitCursor busy;
        texts = BackupAdvice::DamagedTexts(MKyt::GetDatabase().DamagedPilotNames());
    }
    texts += MKyt::GetDatabase().PilotsWithoutDayFile();
    if (texts.isEmpty()) return;
    frmInformationDialog list(this);
    list.Initialize(QStringLiteral("Damaged crew members"), texts.join(QStringLiteral("\n\n")), kytExclamation,
                    kytPlainText);
    Prompts().ShowModal(list);
}

void frmPilotSum::ShowViewOnly() {
    setWindowTitle(ViewOnlyFolder::WindowTitle());
    lblViewOnly->setText(ViewOnlyFolder::StatusText());
    lblViewOnly->setVisible(!lblViewOnly->text().isEmpty());
    // The start's words, for whoever wonders what the status means.
    lblOneComputer->setText(OneComputerFolder::StatusText());
    lblOneComputer->setToolTip(OneComputerFolder::StartText());
    lblOneComputer->setVisible(!lblOneComputer->text().isEmpty());
}

void frmPilotSum::Form_Activate() {
    ShowViewOnly();
    mnuKyt_Lst->setText(QStringLiteral("About ") + ProgramInfo::ProgramTitle());
    // The entries whose windows are not part of the program yet stay disabled.
    mnuFaidExport->setEnabled(bool(m_later.faidExport));
    mnuArchive->setEnabled(bool(m_later.archive));
    mnuExportAllData->setEnabled(bool(m_later.exportAllData));
    mnuEditAircraft->setEnabled(bool(m_later.aircraft));
    mnuEditOptions->setEnabled(bool(m_later.options));
    mnuNotifications->setEnabled(bool(m_later.notifications));
    mnuContents_Lst->setEnabled(bool(m_later.helpContents));
    mnuSearchfor_Lst->setEnabled(bool(m_later.helpSearch));
    dtpNewDate->setVisible(true);
    dtpNewDate->setDisplayFormat(Misc::GetShortDateFormatWithDay());
    lblWorkingDate->setText(QStringLiteral("Working Date:"));
    if (std::exchange(m_activated, true)) return;
    ShowCurrencyChecksDue(false);
}

bool frmPilotSum::event(QEvent* event) {
    // A window shown is active for the user even where the desktop does not hand it the focus: the first show
    // counts as the first activation.
    const bool firstShow = event->type() == QEvent::Show && !m_activated;
    if ((event->type() == QEvent::WindowActivate || firstShow) && m_loaded) {
        // The checks due come up after the activation is over, not inside it.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) LibraryErrors::Run([this] { Form_Activate(); });
        });
    }
    return QMainWindow::event(event);
}

void frmPilotSum::closeEvent(QCloseEvent* event) {
    event->accept();
    LibraryErrors::Run([] { MKyt::ExitProgram(); });
}

void frmPilotSum::RefreshList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LibraryErrors::Run([this] {
        MKyt::GetDatabase().Refresh();
        FillCrewGrid(*SelectedCrewGroup(), WorkDate());
    });
    ShowDamagedPilots(true);
    ShowGridDate();
    QApplication::restoreOverrideCursor();
}

// A refill refused by the library leaves the grid as it was: the picker shows the date of its figures again, which
// the commands that read the picker then act on.
void frmPilotSum::ShowGridDate() {
    const QSignalBlocker quiet(dtpNewDate);
    dtpNewDate->setDate(kytdb::OleDate::ToDate(m_gridDate));
}

void frmPilotSum::DisplayNewPilotScreenIfNoPilotsExist() {
    // No crew member can be made in a folder only viewed, which the start has told already.
    // Nor is a folder of damaged crew members a first start: the user restores them, which the status bar says.
    const kytdb::KytDatabase& database = MKyt::GetDatabase();
    if (database.Pilots()->Count() != 0 || !database.DamagedPilotNames().isEmpty() || ViewOnlyFolder::Viewing()) return;
    const QString created = ShowNewPilotDialog(this);
    RefreshList();
    // A first crew member is what the user came to record days for: the main window opens on it.
    if (created.isEmpty()) return;
    MainWindows& windows = MainWindows::Current();
    if (!windows.OpenPilot(created)) return;
    hide();
    windows.ShowMainWindow();
}

double frmPilotSum::WorkDate() const {
    return kytdb::OleDate::FromDate(dtpNewDate->date());
}

std::shared_ptr<kytdb::CrewGroup> frmPilotSum::SelectedCrewGroup() const {
    const auto groups = MKyt::GetDatabase().CrewGroups();
    for (int index = 1; index <= mnuCrewGroup->UBound(); ++index) {
        const QAction* item = mnuCrewGroup->Item(index);
        if (item->isChecked()) return groups->Item(item->text());
    }
    return groups->Default();
}

void frmPilotSum::FillCrewGrid(const kytdb::CrewGroup& group, double date) {
    const auto members = group.Members();
    auto items = MKyt::GetDatabase().PilotsSummaryItems(members->All());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int selectedRow = grdPilotSum->SelectedRow();
    const QString selected = selectedRow > 0 ? grdPilotSum->RowTag(selectedRow) : QString();
    grdPilotSum->setRedraw(false);
    // From here on the grid holds the figures of this date, in whole or, when a row fails, in part.
    m_gridDate = date;
    m_gridRereads = kytdb::CrewViewCheck::Rereads();
    int selectRow = 1;
    LibraryErrors::Run([&] {
        AddSummaryColumns(group, *items);
        grdPilotSum->ClearRows();
        for (const auto& pilot : *members) {
            AddCrewRow(*pilot, *items, date);
            if (grdPilotSum->RowTag(grdPilotSum->RowCount()) == selected) selectRow = grdPilotSum->RowCount();
        }
    });
    grdPilotSum->setRedraw(true);
    if (grdPilotSum->RowCount() > 0) grdPilotSum->setCurrentCell(selectRow, kNameColumn);
    ShowCrewCount();
    QApplication::restoreOverrideCursor();
}

void frmPilotSum::AddSummaryColumns(const kytdb::CrewGroup& group, kytdb::PilotsSummaryItems& items) {
    grdPilotSum->ClearHeaders();
    m_headingColumn = grdPilotSum->AddHeader(group.Name(), kHeadingWidth, GridAlignment::Center);
    std::vector<SummaryColumns::Item> columns;
    for (const auto& item : items) {
        const auto& setup = *item->SummaryItem();
        columns.push_back({static_cast<int>(setup.TheTypeGroup()), setup.TypeDescription(),
                           item->Title() ? std::optional<QString>(item->Title()->Value()) : std::nullopt});
    }
    for (const auto& heading : SummaryColumns::Headings(columns)) {
        const int top =
            grdPilotSum->AddHeader(heading.caption, FitWidth(heading.caption, kGroupWidth), GridAlignment::Center);
        int width = 0;
        for (const QString& title : heading.subColumns) {
            const int column = grdPilotSum->HeaderColumn(
                grdPilotSum->AddHeader(title, FitWidth(title, kSubColumnWidth), GridAlignment::Right, top));
            width += grdPilotSum->ColumnWidth(column);
        }
        // The heading over sub-columns is as wide as they are together: the last one takes what its caption lacks.
        const int lacking = FitWidth(heading.caption, 0) - width;
        if (!heading.subColumns.isEmpty() && lacking > 0) {
            const int last = grdPilotSum->HeaderColumn(grdPilotSum->HeaderChildren(top).back());
            grdPilotSum->setColumnWidth(last, grdPilotSum->ColumnWidth(last) + lacking);
        }
    }
    m_lastSortedColumn = 0;
    m_headersRestore.Restore();
}

// The designed width, or more where the caption needs it to read whole on one line.
int frmPilotSum::FitWidth(const QString& caption, int designed) const {
    constexpr int kMargins = 12;
    const QFontMetrics metrics(grdPilotSum->View()->horizontalHeader()->font());
    return std::max(designed, metrics.horizontalAdvance(caption) + kMargins);
}

void frmPilotSum::AddCrewRow(kytdb::Pilot& pilot, kytdb::PilotsSummaryItems& items, double date) {
    const int row = grdPilotSum->AddRow();
    grdPilotSum->setRowTag(row, RowKey(pilot.Name()));
    const auto day = pilot.Days()->Item(date);
    static const QIcon icon = PersonIcon();
    grdPilotSum->setCellBold(row, kNameColumn, true);
    grdPilotSum->setCellText(row, kNameColumn, pilot.Name());
    // No length limit in the editor, which would cut a longer name without a word: the rename tells it.
    grdPilotSum->setCellEditor(row, kNameColumn, platform::GridEditorKind::Text, 0);
    grdPilotSum->setCellLocked(row, kNameColumn, true);
    grdPilotSum->setCellIcon(row, kNameColumn, icon);
    int column = kNameColumn;
    for (const auto& item : items) {
        ++column;
        grdPilotSum->setCellAlignment(row, column, GridAlignment::Right);
        grdPilotSum->setCellText(row, column,
                                 DisplayFormat::FormatSummaryValue(day->SummaryItem(*item->SummaryItem())));
    }
}

void frmPilotSum::ShowListReadAgain() {
    if (kytdb::CrewViewCheck::Rereads() == m_gridRereads) return;
    FillCrewGrid(*SelectedCrewGroup(), m_gridDate);
    ShowDamagedPilots(true);
}

void frmPilotSum::ShowCrewCount() {
    lblCrewCount->setText(SummaryColumns::CrewCountText(grdPilotSum->RowCount()));
}

void frmPilotSum::ShowCrewGroupHeading(const kytdb::CrewGroup& group) {
    if (m_headingColumn >= 0) grdPilotSum->setHeaderCaption(m_headingColumn, group.Name());
}

void frmPilotSum::CheckCrewGroupMenu(const kytdb::CrewGroup& group) {
    for (int index = 1; index <= mnuCrewGroup->UBound(); ++index) {
        QAction* item = mnuCrewGroup->Item(index);
        item->setChecked(item->text() == group.Name());
    }
}

void frmPilotSum::ShowCrewGroup(int index) {
    const auto group = MKyt::GetDatabase().CrewGroups()->Item(mnuCrewGroup->Item(index)->text());
    CheckCrewGroupMenu(*group);
    FillCrewGrid(*group, WorkDate());
    ShowCrewGroupHeading(*group);
}

int frmPilotSum::SelectedCrewRow() {
    const int row = grdPilotSum->SelectedRow();
    if (row == 0)
        Prompts().MsgBox(QStringLiteral("There is no pilot selected. To select a pilot click once on the pilot name, "
                                        "and then try again."),
                         kytInformation, QStringLiteral("Pilot Selection"));
    return row;
}

void frmPilotSum::OpenSelectedPilot() {
    const int row = SelectedCrewRow();
    if (row == 0) return;
    MainWindows& windows = MainWindows::Current();
    if (!windows.OpenPilot(grdPilotSum->CellText(row, kNameColumn))) {
        ShowListReadAgain();
        return;
    }
    hide();
    windows.ShowMainWindow();
}

void frmPilotSum::DeleteSelectedPilot() {
    if (!Main_Interact::AuthorizeAdministrator()) return;
    const int row = SelectedCrewRow();
    if (row == 0) return;
    const QString name = grdPilotSum->CellText(row, kNameColumn);
    // Nothing is asked about a crew member that cannot be deleted now.
    if (!FreeForChange(name, QStringLiteral("Delete Pilot"))) return;
    if (Prompts().MsgBox(QStringLiteral("Are you sure you want to delete: ") + name + u'?',
                         kytYesNo | kytQuestion | kytDefaultButton2, QStringLiteral("Delete Pilot")) != kytYes)
        return;
    try {
        const auto pilots = MKyt::GetDatabase().Pilots();
        pilots->Delete(pilots->Item(name));
    } catch (const kytdb::KytError& error) {
        // A cause the user can act on is told with what to do; only another one may be a matter of permissions.
        if (!RefusedChange::ToldKnownCause(u'\'' + name + QStringLiteral("' was not deleted"), {name}, error,
                                           QStringLiteral("Delete Pilot"))) {
            Prompts().MsgBox(QStringLiteral("There was a problem deleting the pilot. Please ensure that you have full "
                                            "permissions to the '") +
                                 Main_module::DataFolder() + QStringLiteral("' directory. Error: ") +
                                 error.Description(),
                             kytCritical, QStringLiteral("Error"));
        }
        // A crew member another program changed since the list was filled is shown as the library now holds them.
        RefreshList();
        return;
    }
    grdPilotSum->RemoveRow(row);
    ShowCrewCount();
}

void frmPilotSum::StartRename() {
    const int row = grdPilotSum->SelectedRow();
    if (row == 0) {
        Prompts().MsgBox(QStringLiteral("Please select a pilot to rename, and then try again."), kytInformation,
                         kCrewSummary);
        return;
    }
    grdPilotSum->setCellLocked(row, kNameColumn, false);
    if (!grdPilotSum->StartEdit(row, kNameColumn)) grdPilotSum->setCellLocked(row, kNameColumn, true);
}

void frmPilotSum::grdPilotSum_EditStarting(platform::GridEditStarting* edit) {
    // A refused name given back for editing belongs to a rename the administrator has already let start.
    if (m_reopeningRename) return;
    bool granted = false;
    LibraryErrors::Run([&] { granted = Main_Interact::AuthorizeAdministrator(); });
    if (!granted) {
        edit->cancel = true;
        return;
    }
    m_oldName = grdPilotSum->CellText(edit->row, edit->column);
    // A crew member who cannot be renamed now is told before the user types a name.
    if (!FreeForChange(m_oldName, QStringLiteral("Rename"))) edit->cancel = true;
}

void frmPilotSum::grdPilotSum_EditEnding(platform::GridEditEnding* edit) {
    grdPilotSum->setCellLocked(edit->row, edit->column, true);
    // The same name in other letter case is the same crew member: nothing to rename.
    if (edit->text.compare(edit->oldText, Qt::CaseInsensitive) == 0) {
        edit->cancel = true;
        return;
    }
    if (RenamePilot(m_oldName, edit->text)) return;
    edit->cancel = true;
    // A name too long for the crew table was told; it comes back as typed, for the user to shorten, once the grid
    // has closed the refused edit.
    if (edit->text.size() > MKyt::GetDatabase().Constants()->PilotNameLength()) {
        QTimer::singleShot(0, this,
                           [this, row = edit->row, column = edit->column, oldName = m_oldName, typed = edit->text] {
                               ReopenRename(row, column, oldName, typed);
                           });
    }
}

void frmPilotSum::ReopenRename(int row, int column, const QString& oldName, const QString& typed) {
    // The row may hold another crew member by now (a refresh): the name belongs to the one it was typed for.
    if (row > grdPilotSum->RowCount() || grdPilotSum->CellText(row, column) != oldName) return;
    grdPilotSum->setCellLocked(row, column, false);
    m_reopeningRename = true;
    const bool reopened = grdPilotSum->StartEdit(row, column, typed);
    m_reopeningRename = false;
    if (!reopened) grdPilotSum->setCellLocked(row, column, true);
}

bool frmPilotSum::RenamePilot(const QString& oldName, const QString& newName) {
    const auto pilots = MKyt::GetDatabase().Pilots();
    QString problem;
    if (!LibraryErrors::Run([&] { problem = pilots->NewNameIsValid(newName); })) return false;
    if (!problem.isEmpty()) {
        Prompts().MsgBox(problem + QStringLiteral("\rPlease try again."), kytCritical, QStringLiteral("Rename"));
        return false;
    }
    if (!FreeForChange(oldName, QStringLiteral("Rename"))) return false;
    try {
        // The library renames every file of the crew member or, when one fails, puts back those already renamed.
        pilots->Rename(oldName, newName);
    } catch (const kytdb::KytError& error) {
        // A cause the user can act on (another program holds either name or is changing the folder) is told with
        // what to do; the general text is for files that could not be renamed, followed by the library's text,
        // which says why (a file of the new name exists, a file is a link).
        if (!RefusedChange::ToldKnownCause(u'\'' + oldName + QStringLiteral("' was not renamed"), {oldName, newName},
                                           error, QStringLiteral("Rename"))) {
            Prompts().MsgBox(
                QStringLiteral("An unexpected error occurred while copying the file.\r") + error.Description(),
                kytCritical);
        }
        // Once the grid has closed the refused edit: the list as the library now holds it.
        QTimer::singleShot(0, this, [this] { RefreshList(); });
        return false;
    }
    return true;
}

bool frmPilotSum::FreeForChange(const QString& name, const QString& title) {
    // The grid's names are the crew members' own spellings, and a crew member gone meanwhile is the change's to tell.
    return RefusedChange::MayGoOn({name}, title);
}

void frmPilotSum::SortByColumn(int column) {
    m_sortOrder = column == m_lastSortedColumn ? 1 - m_sortOrder : 0;
    grdPilotSum->SortRows(column, static_cast<platform::GridSortOrder>(m_sortOrder), platform::GridSortKind::Text);
    m_lastSortedColumn = column;
}

void frmPilotSum::ChangePilotPassword() {
    const int row = grdPilotSum->SelectedRow();
    if (row == 0) {
        Prompts().MsgBox(QStringLiteral("Please select a pilot to change the password for."), kytInformation,
                         kCrewSummary);
        return;
    }
    const QString name = grdPilotSum->CellText(row, kNameColumn);
    // No password is asked for a crew member whose files are no longer those the list was read from: refused at once,
    // as Open refuses them.
    if (!RefusedChange::StillAsRead(name, [] {})) {
        ShowListReadAgain();
        return;
    }
    const auto pilot = MKyt::GetDatabase().Pilots()->Item(name);
    // The old password is always asked here: no crew member is open, so no administrator's opening counts.
    try {
        Security().ChangePassword(pilot, false);
    } catch (const kytdb::KytError&) {
        // Told by the menu's handler, over the list as the refusal read it again.
        ShowListReadAgain();
        throw;
    }
}

void frmPilotSum::ChangeAdminPassword() {
    if (!Main_Interact::AdministratorSettingsWhole()) return;
    Security().ChangePassword(MKyt::GetDatabase().Administrator(), false);
}

void frmPilotSum::ShowCurrencyChecksDue(bool displayMessage) {
    frmCurrencyChk window(this);
    if (window.Initialize(WorkDate(), displayMessage)) Prompts().ShowModal(window);
}

void frmPilotSum::NewPilot() {
    if (!Main_Interact::AuthorizeAdministrator()) return;
    ShowNewPilotDialog(this);
    RefreshList();
}

void frmPilotSum::EditSummaryColumns() {
    if (!Main_Interact::AuthorizeAdministrator()) return;
    frmSummaryItemSetup window(this);
    window.Form_Load();
    Prompts().ShowModal(window);
    RefreshList();
}

void frmPilotSum::FaidExport() {
    // It writes every crew member's records to a file: the administrator's, like every command on all crew.
    if (m_later.faidExport && Main_Interact::AuthorizeAdministrator()) m_later.faidExport(this);
}

void frmPilotSum::ExportAllData() {
    if (m_later.exportAllData && Main_Interact::AuthorizeAdministrator()) m_later.exportAllData(this);
}

void frmPilotSum::Archive() {
    if (m_later.archive && Main_Interact::AuthorizeAdministrator()) OpenLaterWindow(m_later.archive, true);
}

void frmPilotSum::OpenLaterWindow(const std::function<void(QWidget*)>& window, bool refresh) {
    if (!window) return;
    window(this);
    if (refresh) RefreshList();
}

void frmPilotSum::PrintReport(int position) {
    const auto& reports = ChoiceLists::AllPilotsReportTypes();
    const int16_t report = reports.Item(static_cast<int16_t>(position));
    if (!AllPilotsReports::IsAvailable(report) || !Main_Interact::AuthorizeAdministrator()) return;
    AllPilotsReports().DoPrint(report, WorkDate(), this);
}

}  // namespace kyt
