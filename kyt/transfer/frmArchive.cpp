/*
 * Shows the window that copies crew data out to a folder, back from one, or into an automatic
 * backup. Run on either copy tab leads to RunProcedure, which checks the path, collects the names,
 * hands the options to an Archive and starts it. The Archive reports back through the observer
 * methods in the second half, which ask, show progress or tell the outcome. These read the folders
 * and direction that RunProcedure stored beforehand. The message loop turns during a run, so a
 * busy flag holds off a second run and the closing of the window.
 */
#include "kyt/transfer/frmArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/BackupAdvice.h"
#include "kyt/app/LibraryErrors.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/Misc.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowLook.h"
#include "kyt/transfer/Archive.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/settings/GlobalOptions.h"
#include "platform/zip/ZipWriter.h"

namespace kyt {
namespace {

using Twips::Place;

const QString kTitle = QStringLiteral("Archive");
const QString kCaption = QStringLiteral("Archive / Transfer Data");
const QString kSelectedOnly = QStringLiteral("Only copy selected pilots/crew members");
constexpr int16_t kPathListLength = 10;

// Each call fetches the options, lets the caller change them and saves them at once. A failed save
// is not handled here: CloseSaving catches the error, while BrowseAutomaticBackupFolder relies on
// it to skip the line that would show the new folder.
void SaveOptions(const std::function<void(kytdb::GlobalOptions&)>& change) {
    const auto options = MKyt::GetDatabase().Options();
    change(*options);
    options->Save();
}

// The name comes from the item's user data, not from its text, which may carry the mark for a
// damaged crew member. Such items were never given a check state, which Qt reads as unchecked, so
// they are passed over.
QStringList CheckedItems(const QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) names.append(list.item(i)->data(Qt::UserRole).toString());
    return names;
}

}  // namespace

// Carries the controls of one copy tab from BuildCopyTab to the window's own members. It owns
// nothing: the controls belong to their Qt parents and outlive it.
struct frmArchive::CopyTab {
    QComboBox* path = nullptr;
    QPushButton* browse = nullptr;
    QCheckBox* prompt = nullptr;
    QCheckBox* copyConfig = nullptr;
    QPushButton* run = nullptr;
    QGroupBox* selection = nullptr;
    QCheckBox* selectedOnly = nullptr;
    QListWidget* list = nullptr;
};

// The order of the last three calls matters. The signals must be connected before Form_Load sets
// the boxes, because it relies on a toggle to bring the automatic backup controls into their right
// state.
frmArchive::frmArchive(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmArchive"));
    setWindowTitle(kCaption);
    setFont(WindowLook::ProgramFont(8));
    Twips::SetWindowSize(*this, 6690, 6240);
    setFixedSize(size());
    BuildControls();
    ConnectControls();
    Form_Load();
}

frmArchive::~frmArchive() = default;

// The tabs are addressed elsewhere by index constants, so the order in which they are added here
// must agree with those: backup, restore, automatic backup.
void frmArchive::BuildControls() {
    tabArchive = Place(new QTabWidget(this), "tabArchive", {120, 120, 6450, 4980});
    CopyTab backup;
    tabArchive->addTab(BuildCopyTab(backup, QStringLiteral("Backup/Copy To"),
                                    QStringLiteral("Select the 'Copy To' path and then click 'Run'"),
                                    QStringLiteral("Copy to:"), QStringLiteral("Browse for a folder to backup to")),
                       QStringLiteral("Backup/Copy To"));
    cmbBackupTo = backup.path;
    cmdBackupBrowse = backup.browse;
    chkPromptOnOverwriteBackup = backup.prompt;
    chkCopyConfigBackup = backup.copyConfig;
    cmdBackup = backup.run;
    fraBackupPilotSelection = backup.selection;
    chkSelectedPilotsToBackup = backup.selectedOnly;
    lstBackup = backup.list;
    CopyTab restore;
    tabArchive->addTab(
        BuildCopyTab(restore, QStringLiteral("Restore/Copy From"),
                     QStringLiteral("Select the 'Copy From' path and then click 'Run'"), QStringLiteral("Copy From:"),
                     QStringLiteral("Browse for a folder to restore from")),
        QStringLiteral("Restore/Copy From"));
    cmbRestoreFrom = restore.path;
    cmdRestoreBrowse = restore.browse;
    chkPromptOnOverwriteRestore = restore.prompt;
    chkCopyConfigRestore = restore.copyConfig;
    cmdRestore = restore.run;
    fraRestorePilotSelection = restore.selection;
    chkSelectedPilotsToRestore = restore.selectedOnly;
    lstRestore = restore.list;
    tabArchive->addTab(BuildAutomaticBackupTab(), QStringLiteral("Automatic Backup "));

    // The status line, the bar and Close are children of the window and not of a tab, so disabling
    // the tabs during a run does not grey out the progress.
    lblCopyStatus = Place(new QLabel(this), "lblCopyStatus", {120, 5190, 6450, 255});
    prgCopyStatus = Place(new QProgressBar(this), "prgCopyStatus", {120, 5460, 4920, 255});
    prgCopyStatus->setRange(0, 100);
    prgCopyStatus->setValue(0);
    prgCopyStatus->setTextVisible(false);
    cmdClose = Place(new QPushButton(QStringLiteral("Close"), this), "cmdClose", {5355, 5430, 1215, 375});
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in another field could
    // then press Close.
    cmdClose->setAutoDefault(false);
}

// Builds the page that backup and restore share; only the texts differ. The page is made without a
// parent and becomes the tab widget's when the caller adds it. Both pages use the same object
// names, so a search by name from the window would find two of each: use the members instead.
QWidget* frmArchive::BuildCopyTab(CopyTab& tab, const QString& caption, const QString& directions,
                                  const QString& pathLabel, const QString& browseTip) {
    auto* page = new QWidget;
    auto* frame = Place(new QGroupBox(caption, page), "fraCopy", {120, 120, 6090, 2160});
    Place(new QLabel(directions, frame), "lblDirections", {120, 300, 5800, 255});
    Place(new QLabel(pathLabel, frame), "lblPath", {120, 735, 1000, 255});
    tab.path = Place(new QComboBox(frame), "cmbPath", {1140, 690, 4260, 330});
    tab.path->setEditable(true);
    // A typed path is not added to the box on Enter. The remembered paths are kept by the path
    // list, which RunProcedure updates once a path has proved valid.
    tab.path->setInsertPolicy(QComboBox::NoInsert);
    tab.browse = Place(new QPushButton(QStringLiteral("..."), frame), "cmdBrowse", {5460, 690, 435, 330});
    tab.browse->setToolTip(browseTip);
    tab.prompt = Place(new QCheckBox(QStringLiteral("Prompt me before overwriting any existing Pilot data"), frame),
                       "chkPromptOnOverwrite", {120, 1140, 5800, 255});
    tab.copyConfig = Place(new QCheckBox(QStringLiteral("Copy Pilot's Setup, Details and Currency options"), frame),
                           "chkCopyConfig", {120, 1440, 4600, 255});
    tab.run = Place(new QPushButton(QStringLiteral("&Run"), frame), "cmdRun", {4680, 1680, 1215, 375});
    tab.selection =
        Place(new QGroupBox(QStringLiteral("Pilot Selection"), page), "fraPilotSelection", {120, 2400, 6090, 2040});
    tab.selectedOnly = Place(new QCheckBox(kSelectedOnly, tab.selection), "chkSelectedPilots", {120, 300, 5800, 255});
    tab.list = Place(new QListWidget(tab.selection), "lstPilots", {120, 600, 5850, 1320});
    // Items are placed by their shown text, so damaged entries added after the others still land
    // in alphabetical order.
    tab.list->setSortingEnabled(true);
    return page;
}

// Built even where no zip writer is available; Form_Load then only hides the tab. The other
// methods can therefore use its controls without a null check.
QWidget* frmArchive::BuildAutomaticBackupTab() {
    auto* page = new QWidget;
    auto* frame =
        Place(new QGroupBox(QStringLiteral("Automatic Backup"), page), "fraAutomaticBackup", {120, 120, 6090, 4320});
    auto* description = Place(
        new QLabel(QStringLiteral("The Automatic Backup facility creates a compressed backup file containing all of "
                                  "the pilot/crew data into the directory specified below. The backup facility will "
                                  "automatically run after closing the program. Please note that to minimise disk "
                                  "space usage only the last 3 months worth of backups are kept. To create a backup "
                                  "now click the 'Backup All' button below."),
                   frame),
        "lblAutomaticBackupDescription", {120, 300, 5850, 1500});
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkAutomaticBackupRun = Place(new QCheckBox(QStringLiteral("Automatically run the backup facility"), frame),
                                  "chkAutomaticBackupRun", {120, 1920, 5000, 255});
    lblAutomaticBackupFolder = Place(new QLabel(QStringLiteral("Automatic Backup Folder:"), frame),
                                     "lblAutomaticBackupFolder", {120, 2340, 3000, 255});
    txtAutomaticBackupFolder = Place(new QLineEdit(frame), "txtAutomaticBackupFolder", {120, 2640, 5280, 330});
    // The folder changes only through the browse button, which stores it at once, so what stands
    // here never waits to be saved.
    txtAutomaticBackupFolder->setReadOnly(true);
    cmdAutomaticBackupFolderBrowse =
        Place(new QPushButton(QStringLiteral("..."), frame), "cmdAutomaticBackupFolderBrowse", {5460, 2640, 435, 330});
    cmdBackupAllPilots =
        Place(new QPushButton(QStringLiteral("Backup All"), frame), "cmdBackupAllPilots", {4680, 3720, 1215, 375});
    return page;
}

// Wires each button and box to its handler. The copy tabs share their handlers and pass the
// procedure along, so a change to one handler affects both directions.
void frmArchive::ConnectControls() {
    connect(cmdBackup, &QPushButton::clicked, this, [this] { RunProcedure(Archive::kytArchive); });
    connect(cmdRestore, &QPushButton::clicked, this, [this] { RunProcedure(Archive::kytRestore); });
    connect(cmdBackupBrowse, &QPushButton::clicked, this,
            [this] { Browse(*cmbBackupTo, QStringLiteral("Select the path to backup to:")); });
    connect(cmdRestoreBrowse, &QPushButton::clicked, this,
            [this] { Browse(*cmbRestoreFrom, QStringLiteral("Select the path to restore from:")); });
    connect(chkSelectedPilotsToBackup, &QCheckBox::toggled, this,
            [this] { SelectedPilotsClicked(Archive::kytArchive); });
    connect(chkSelectedPilotsToRestore, &QCheckBox::toggled, this,
            [this] { SelectedPilotsClicked(Archive::kytRestore); });
    // Another source folder holds other crew members, so picking one refills the list if the
    // selection box is ticked. Backup needs no such link, as its list is read from the data
    // folder. The signal comes from the user's choice and not from the index set in Form_Load.
    connect(cmbRestoreFrom, &QComboBox::activated, this, [this] { SelectedPilotsClicked(Archive::kytRestore); });
    connect(chkAutomaticBackupRun, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* control :
             {static_cast<QWidget*>(txtAutomaticBackupFolder), static_cast<QWidget*>(cmdAutomaticBackupFolderBrowse),
              static_cast<QWidget*>(lblAutomaticBackupFolder)})
            control->setEnabled(on);
    });
    connect(cmdAutomaticBackupFolderBrowse, &QPushButton::clicked, this, &frmArchive::BrowseAutomaticBackupFolder);
    connect(cmdBackupAllPilots, &QPushButton::clicked, this, &frmArchive::BackupAllPilots);
    connect(cmdClose, &QPushButton::clicked, this, &frmArchive::CloseSaving);
}

// Fills the controls with the remembered paths, the stored automatic backup settings and the
// defaults. It runs once, from the constructor, and counts on freshly made controls.
void frmArchive::Form_Load() {
    // The list starts empty: there is no floppy drive to offer as the first choice.
    m_pathList.Initialize(QString::fromLatin1(SettingsKeys::kAppName), QStringLiteral("frmArchive\\PathList"),
                          kPathListLength);
    // Both boxes offer the same remembered folders. The path list counts from 1, so three paths
    // are read as items 1 to 3, while the box counts from 0. With no paths the index is -1 and the
    // box stays blank.
    for (QComboBox* combo : {cmbBackupTo, cmbRestoreFrom}) {
        combo->clear();
        for (int32_t i = 1; i <= m_pathList.Count(); ++i) combo->addItem(m_pathList.Item(i));
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    const bool zipAvailable = platform::ZipWriter::IsAvailable();
    // The tab needs both the zip writer and the program's own switch, but the settings below are
    // loaded whenever the writer is there. CloseSaving writes the box back even when the tab is
    // hidden, so the box must hold the stored value.
    tabArchive->setTabVisible(kAutomaticBackupTab, zipAvailable && Main_module::AutomaticBackupsEnabled());
    if (zipAvailable) {
        const auto options = MKyt::GetDatabase().Options();
        // Ticked first so that a stored "off" is a change. A new box is already clear, and
        // clearing it again would send no signal, which would leave the folder controls enabled
        // beside an unticked box.
        chkAutomaticBackupRun->setChecked(true);
        chkAutomaticBackupRun->setChecked(options->RunAutomaticBackup());
        txtAutomaticBackupFolder->setText(
            AutomaticBackupFolder::Resolve(Main_module::DataFolder(), options->AutomaticBackupFolder()));
    }
    tabArchive->setCurrentIndex(kBackupTab);
    for (QCheckBox* box :
         {chkPromptOnOverwriteBackup, chkCopyConfigBackup, chkPromptOnOverwriteRestore, chkCopyConfigRestore})
        box->setChecked(true);
    // These boxes are clear already, so no signal is sent and SelectedPilotsClicked does not run.
    // That is why the two lists are disabled by hand below.
    chkSelectedPilotsToBackup->setChecked(false);
    chkSelectedPilotsToRestore->setChecked(false);
    lstBackup->setEnabled(false);
    lstRestore->setEnabled(false);
}

// There is nothing left to prepare, since the constructor has already loaded the window; the
// answer is always true.
bool frmArchive::Initialize() {
    return true;
}

// Narrows the window to one crew member. From then on PilotsToCopy returns just this name,
// whatever the selection boxes say, and the run no longer counts as one of all crew. An empty name
// is refused, because empty is how the other methods recognise the unrestricted window. The name
// is added to the title as it stands, so this is meant to be called once per window.
void frmArchive::setPilotToArchive(const QString& strPilotName) {
    if (strPilotName.isEmpty())
        kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::General, QStringLiteral("PilotName is null."));
    m_pilotToArchive = strPilotName;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + strPilotName);
    fraBackupPilotSelection->setVisible(false);
    fraRestorePilotSelection->setVisible(false);
    tabArchive->setTabVisible(kAutomaticBackupTab, false);
}

// Decided by the tab in front, which is the one whose Run button was pressed. The tabs are
// disabled during a run, but RunProcedure reads this before copying starts and hands the Archive a
// plain value.
bool frmArchive::CopyConfigFileChosen() const {
    const int tab = tabArchive->currentIndex();
    return (tab == kRestoreTab && chkCopyConfigRestore->isChecked()) ||
           (tab == kBackupTab && chkCopyConfigBackup->isChecked());
}

// The opposite of the box: a ticked "Prompt me" means that files are not overwritten without
// asking.
bool frmArchive::OverwriteFilesChosen() const {
    const int tab = tabArchive->currentIndex();
    return (tab == kRestoreTab && !chkPromptOnOverwriteRestore->isChecked()) ||
           (tab == kBackupTab && !chkPromptOnOverwriteBackup->isChecked());
}

// A blank text or one that is not a folder fails. For a restore, a zip gets its own explanation
// and the text stays in the box; any other bad path is reported, cleared and given the focus for
// another try. Callers need only stop on false, as the user has been told.
bool frmArchive::ValidatePath(QComboBox& combo) {
    const QString text = combo.currentText();
    if (!text.trimmed().isEmpty() && Misc::DirectoryExists(text)) return true;
    if (&combo == cmbRestoreFrom && TellZipRestore(text)) return false;
    Prompts().MsgBox(QStringLiteral("The path entered is invalid, please try again"), kytCritical, kTitle);
    combo.setEditText(QString());
    combo.setFocus();
    return false;
}

// The single crew member set by setPilotToArchive comes first, then every name in the source
// folder if the selection box is clear, otherwise the ticked names. With the box ticked and no
// name chosen the list is empty, and it is passed on as such.
QStringList frmArchive::PilotsToCopy(int eProcedure, const QString& source) const {
    if (!m_pilotToArchive.isEmpty()) return {m_pilotToArchive};
    const bool backup = eProcedure == Archive::kytArchive;
    const QCheckBox* selectedOnly = backup ? chkSelectedPilotsToBackup : chkSelectedPilotsToRestore;
    if (!selectedOnly->isChecked()) return kytdb::KytDatabase().GetPilotNamesInDirectory(source);
    return CheckedItems(backup ? *lstBackup : *lstRestore);
}

// Runs one backup or restore from start to end. The checks come first and leave everything as it
// was when they fail; after them the fields for the observer methods are set, the window is locked
// and the Archive does its work before this returns.
void frmArchive::RunProcedure(int eProcedure) {
    if (m_busy) return;
    QComboBox& combo = eProcedure == Archive::kytArchive ? *cmbBackupTo : *cmbRestoreFrom;
    if (!ValidatePath(combo)) return;
    // A restore writes the data folder, which this program may only view: said before anything is read.
    if (eProcedure == Archive::kytRestore && !RefusedChange::MayGoOn({}, kTitle)) return;
    const QString chosen = combo.currentText();
    // Ranked before the copying starts, so a valid path is remembered even if the run then fails.
    m_pathList.RankItem(chosen);
    const QString dataFolder = Main_module::DataFolder();
    const bool backup = eProcedure == Archive::kytArchive;
    // The observer methods use these three during the run, so they must be set before the Archive
    // starts. A backup reads the data folder and writes the chosen one; a restore goes the other
    // way, so its "disk full" message names the data folder.
    m_chosenFolder = chosen;
    m_writtenFolder = backup ? chosen : dataFolder;
    m_restoring = !backup;
    SetBusy(true);
    // Listing the names is inside the try as well, so a library error there is shown like one from
    // the copying, and the window is unlocked afterwards in both cases.
    try {
        const QStringList pilots = PilotsToCopy(eProcedure, backup ? dataFolder : chosen);
        // Each run gets a new Archive, which reports to this window as its observer. Its settings
        // must all be in place before ArchivePilots is called.
        m_archive = std::make_unique<Archive>(static_cast<ArchiveObserver&>(*this), m_disks);
        m_archive->DataPath = dataFolder;
        m_archive->ArchivePath = chosen;
        m_archive->CopyConfigFile = CopyConfigFileChosen();
        m_archive->OverwriteFiles = OverwriteFilesChosen();
        // True only when nobody was singled out. Ticking every name by hand gives the same list of
        // names but still counts as a selection.
        m_archive->AllCrew = m_pilotToArchive.isEmpty() &&
                             !(backup ? chkSelectedPilotsToBackup : chkSelectedPilotsToRestore)->isChecked();
        m_archive->ArchivePilots(eProcedure, pilots);
    } catch (const kytdb::KytError& error) {
        GeneralError(error.Description());
    }
    SetBusy(false);
}

// Locks or unlocks the window for a run. The flag does what disabling controls cannot: it also
// stops Escape and the title bar's close button, through CloseSaving and done.
void frmArchive::SetBusy(bool busy) {
    m_busy = busy;
    // Nothing but the run itself may move while the message loop turns during it.
    tabArchive->setEnabled(!busy);
    cmdClose->setEnabled(!busy);
    lblCopyStatus->setVisible(busy);
    prgCopyStatus->setVisible(busy);
    // Cleared at the start, so the last file and percentage of an earlier run do not show again.
    if (busy) {
        lblCopyStatus->clear();
        prgCopyStatus->setValue(0);
    }
}

void frmArchive::Browse(QComboBox& combo, const QString& title) {
    const QString folder = Misc::BrowseForFolder(this, title, false).trimmed();
    // A cancelled choice comes back empty and leaves the path as it was.
    if (!folder.isEmpty()) combo.setEditText(folder);
}

// Brings a tab's list in line with its selection box. An unticked box only disables the list; a
// ticked one reads the crew members afresh, from the data folder for a backup and from the path
// entered for a restore.
void frmArchive::SelectedPilotsClicked(int eProcedure) {
    const bool backup = eProcedure == Archive::kytArchive;
    QCheckBox& box = backup ? *chkSelectedPilotsToBackup : *chkSelectedPilotsToRestore;
    QListWidget& list = backup ? *lstBackup : *lstRestore;
    list.setEnabled(box.isChecked());
    if (!box.isChecked()) return;
    if (backup) {
        FillPilotList(list, box, Main_module::DataFolder());
    } else if (ValidatePath(*cmbRestoreFrom)) {
        FillPilotList(list, box, cmbRestoreFrom->currentText());
    } else {
        // Unticking sends the toggle signal, which runs this method again and disables the list
        // that was enabled above.
        box.setChecked(false);
    }
}

// Lists the crew members of a folder, none of them ticked. Earlier ticks are lost, since the list
// is emptied before the folder is looked at; a folder that cannot be read therefore leaves no
// names of another folder behind.
void frmArchive::FillPilotList(QListWidget& list, QCheckBox& box, const QString& folder) {
    list.clear();
    // The library lists an unreadable folder as empty: that must not read as a folder without crew members.
    const QFileInfo info(folder);
    // For a folder on a Unix-like system, "executable" is the right to reach the files in it.
    // Without that right the names could be listed but the files not opened.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        Prompts().MsgBox(QStringLiteral("Please insert the backup disk."), kytExclamation, QStringLiteral("Error"));
        list.setEnabled(false);
        box.setChecked(false);
        return;
    }
    // A damaged crew member is listed, marked, and cannot be chosen: every run leaves them out. So is a name whose
    // files stand in several spellings, which the listing of names passes over.
    // One listing gives both, as a load's does.
    const auto listing = kytdb::CrewFolderListing::Of(folder, kytdb::Data::kMaxListedPilots);
    for (const QString& name : listing.Names) AddPilotItem(list, name, kytdb::DamagedCrewMember::FindIn(folder, name));
    for (const kytdb::DamagedCrewMember& spelt : kytdb::DamagedCrewMember::OfSpellingsIn(folder, listing))
        AddPilotItem(list, spelt.Name, spelt);
}

// Adds one name to a list. The plain name goes into the user data for CheckedItems, as the shown
// text may have the damage mark behind it.
void frmArchive::AddPilotItem(QListWidget& list, const QString& name,
                              const std::optional<kytdb::DamagedCrewMember>& damaged) {
    auto* item = new QListWidgetItem(damaged ? name + QStringLiteral(" (damaged, left out)") : name, &list);
    item->setData(Qt::UserRole, name);
    if (damaged) {
        // Neither enabled nor checkable, and given no check state, so the entry shows no box to
        // tick. The cause of the damage is in its tooltip.
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        item->setToolTip(damaged->Cause());
    } else {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frmArchive::BrowseAutomaticBackupFolder() {
    const QString folder = Misc::BrowseForFolder(this, QStringLiteral("Select the folder to backup to"), false);
    if (folder.isEmpty()) return;
    // The stored form of a folder may differ from the path chosen. The box shows the chosen path,
    // and whoever reads the setting back has to pass it through Resolve, as Form_Load and
    // BackupAllPilots do.
    const QString stored = AutomaticBackupFolder::ToStored(Main_module::DataFolder(), folder);
    // Shown once stored: a folder the disk refused to store stays as it was, in the box as in the file.
    SaveOptions([&stored](kytdb::GlobalOptions& options) { options.setAutomaticBackupFolder(stored); });
    txtAutomaticBackupFolder->setText(folder);
}

// Makes a backup now, whether or not the automatic one is switched on. The folder is taken from
// the stored options, which browsing has already updated, and not from the text box. Unlike the
// automatic run, this one tells the user when it is complete.
void frmArchive::BackupAllPilots() {
    frmAutomaticBackup window(this);
    window.DisplayMessageOnComplete = true;
    window.DataFolder = Main_module::DataFolder();
    window.BackupFolder =
        AutomaticBackupFolder::Resolve(window.DataFolder, MKyt::GetDatabase().Options()->AutomaticBackupFolder());
    Prompts().ShowModal(window);
}

// The way out for both the Close button and Escape. Close is disabled during a run, but a key
// press can still arrive while the message loop turns, so the flag is checked here too.
void frmArchive::CloseSaving() {
    if (m_busy) return;
    const bool run = chkAutomaticBackupRun->isChecked();
    // A window can always be closed: a setting the disk refuses (full, a quota) is told once, the file keeps the
    // setting it held, and the window closes all the same.
    try {
        SaveOptions([run](kytdb::GlobalOptions& options) { options.setRunAutomaticBackup(run); });
    } catch (const kytdb::KytError& error) {
        Prompts().MsgBox(QStringLiteral("The automatic backup setting was not saved: ") + LibraryErrors::Text(error),
                         kytExclamation, kTitle);
    }
    accept();
}

// QDialog would reject the window on Escape without saving; here the key does the same as Close.
// Other keys keep their usual effect.
void frmArchive::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QDialog::keyPressEvent(event);
    CloseSaving();
}

// Accept and reject both end here, and so does the title bar's close button. Refusing while busy
// keeps the window alive for the Archive, which is still calling it.
void frmArchive::done(int result) {
    if (m_busy) return;
    QDialog::done(result);
}

void frmArchive::Status(const QString& strStatus) {
    lblCopyStatus->setText(strStatus);
}

// The question about a single file; OverwriteCrewMember asks about all the files of one crew
// member. Both share the buttons and the reading of the answer in AskOverwrite.
ArchiveObserver::OverwriteAnswer frmArchive::OverwriteFile(const QString& strFile) {
    return AskOverwrite(QStringLiteral("File: '") + strFile + QStringLiteral("' already exists.\r\rOverwrite file?"));
}

ArchiveObserver::OverwriteAnswer frmArchive::OverwriteCrewMember(const QString& strPilot, const QString& strFolder) {
    // A damaged crew member is named as damaged: the restore is their road out.
    if (const auto damaged = m_restoring ? BackupAdvice::DamagedNow(strPilot) : std::nullopt)
        return AskOverwrite(BackupAdvice::ReplaceDamagedQuestion(*damaged, m_chosenFolder));
    return AskOverwrite(u'\'' + strPilot + QStringLiteral("' already has files in '") +
                        QDir::toNativeSeparators(QDir::cleanPath(strFolder)) + QStringLiteral("'. Overwrite them?"));
}

// The third button, No, is the default, so pressing Enter at once overwrites nothing. An answer
// other than the three tested counts as Cancel.
ArchiveObserver::OverwriteAnswer frmArchive::AskOverwrite(const QString& question) {
    const MsgBoxResult answer = Prompts().MsgBox(question, kytYesYesToAllNoCancel | kytDefaultButton3 | kytExclamation);
    if (answer == kytYes) return kytOverwrite;
    if (answer == kytYesToAll) return kytOverwriteAll;
    if (answer == kytNo) return kytSkip;
    return kytCancel;
}

// A zip, such as an automatic backup, is read by no restore: the user is told what it is and the steps.
bool frmArchive::TellZipRestore(const QString& path) {
    // An empty text means that the path calls for no zip advice; the caller then shows its own
    // message.
    const QString steps = BackupAdvice::ZipRestoreText(path);
    if (steps.isEmpty()) return false;
    Prompts().MsgBox(steps, kytExclamation, kTitle);
    return true;
}

void frmArchive::ErrorNoFiles() {
    // Only a restore reads from the chosen folder. In a backup it is the destination, where advice
    // on restoring a zip would be out of place.
    if (m_restoring && TellZipRestore(m_chosenFolder)) return;
    Prompts().MsgBox(QStringLiteral("There is no pilot data stored on disk or the disk is not inserted."), kytCritical,
                     kTitle);
}

void frmArchive::GeneralError(const QString& strError) {
    Prompts().MsgBox(QStringLiteral("An error occured: ") + strError, kytCritical, kTitle);
}

void frmArchive::FloppyDriveInaccessable() {
    if (m_restoring && TellZipRestore(m_chosenFolder)) return;
    Prompts().MsgBox(QStringLiteral("The folder '") + m_chosenFolder +
                         QStringLiteral("' is not ready. Ensure the disk is formatted and correctly inserted."),
                     kytCritical, kTitle);
}

// The run reads the next disk of a set only when the user says it is in: an answer of Cancel ends the set.
bool frmArchive::FloppyInsertNext() {
    // The result is true when the user wants to stop: OK gives false and Cancel gives true.
    return Prompts().MsgBox(QStringLiteral("Insert the next floppy disk and click 'OK'"), kytOKCancel | kytInformation,
                            kTitle) != kytOK;
}

// Turning the message loop here lets the bar and the file name be drawn while copying goes on. It
// also delivers clicks and keys, which is why SetBusy must have locked the window first. The bar
// ignores values outside its range of 0 to 100.
void frmArchive::FileCopy(const QString& strFile, int intPercentage) {
    prgCopyStatus->setValue(intPercentage);
    lblCopyStatus->setText(strFile);
    QCoreApplication::processEvents();
}

// Names the folder being written, which is the chosen one in a backup and the data folder in a
// restore.
void frmArchive::LocalDriveFull() {
    Prompts().MsgBox(QStringLiteral("The folder '") + m_writtenFolder +
                         QStringLiteral("' is full. Free some disk space and then try again."),
                     kytOKCancel, kTitle);
}

void frmArchive::DiskReportedAnError(const QString& text) {
    Prompts().MsgBox(text, kytExclamation, kTitle);
}

void frmArchive::CompletedSuccessfully() {
    Prompts().MsgBox(QStringLiteral("The archiving has been successfully completed."), kytInformation, kTitle);
}

// Tells of a run that did not copy everyone. If a backup copies one crew member and leaves one
// out, the head is "Not every crew member was copied:", the item gives the name left out with the
// reason, and the tail names the one copied. If nobody was copied the head begins "Nothing was"
// and the tail has no list of names.
void frmArchive::CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList& copied,
                                          const QStringList& kept) {
    const QString done = m_restoring ? QStringLiteral("restored") : QStringLiteral("copied");
    ListedMessage message;
    message.head = copied.isEmpty() ? QStringLiteral("Nothing was ") + done + u':'
                                    : QStringLiteral("Not every crew member was ") + done + u':';
    // The texts in kept are shown as they come, ahead of the crew members left out.
    message.items = kept;
    for (const LeftOutCrewMember& crewMember : leftOut)
        message.items << u'\'' + crewMember.pilot + QStringLiteral("' was left out: ") + crewMember.reason + u'.';
    message.more = QStringLiteral("crew members");
    if (!copied.isEmpty())
        message.tail =
            QStringLiteral("These were ") + done + QStringLiteral(": ") + ListedMessage::Names(copied) + u'.';
    // The rule is explained only if someone was left out. The blank line is needed only when the
    // names of those copied stand before it.
    if (!leftOut.empty()) {
        if (!message.tail.isEmpty()) message.tail += QStringLiteral("\n\n");
        message.tail += QStringLiteral(
            "A crew member's files are copied all together or not at all, and a logbook only together with the "
            "aircraft register that its entries are numbered in. The files of the crew members left out stay as "
            "they were.");
    }
    message.Show(kytExclamation, kTitle);
}

}  // namespace kyt
