#include "kyt/app/Main_module.h"
#include "kyt/toolkit/ProgramInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <memory>

#include "kyt/app/AutomaticBackupFolder.h"
#include "kyt/app/BackupAdvice.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Misc.h"
#include "kyt/app/OneComputerFolder.h"
#include "kyt/app/SingleInstance.h"
#include "kyt/app/StartupProbe.h"
#include "kyt/app/ViewOnlyFolder.h"
#include "kyt/dialogs/frmAbout.h"
#include "kyt/dialogs/frmLicenceAgreement.h"
#include "kyt/toolkit/ListedMessage.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/Constants.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "kytdb/settings/GlobalOptions.h"

namespace kyt::Main_module {
namespace {

// The program-wide values that the command line decides.
struct State {
    bool emailingEnabled = true;
    bool automaticBackupsEnabled = true;
    QString dataFolder;
};

State& TheState() {
    static State state;
    return state;
}

const QString kEmailingDisabled = QStringLiteral("-emailingdisabled");
const QString kAutoBackupsDisabled = QStringLiteral("-autobackupsdisabled");

// Blanks are spaces, as the command line is trimmed.
QString TrimBlanks(const QString& text) {
    return kytdb::Misc::TrimChar(text, QStringLiteral(" "));
}

QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// A folder named relative to the current folder becomes the full path there, so that every later path and
// message names the folder the user meant; an empty folder is the current folder itself.
QString Absolute(const QString& folder) {
    if (folder.isEmpty()) return WithTrailingSlash(QDir::currentPath());
    return WithTrailingSlash(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
}

// A path's folder part (up to and including its last "/") and the name after it. Only "/" separates: "\" and ":"
// are ordinary characters of a file name on this system.
struct PathParts {
    QString folder;
    QString name;
};

PathParts SplitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The crew member a file stands for: its name without folder and extension.
QString CrewNameOfFile(const QString& path) {
    const QString name = SplitPath(path).name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Whether a file (not a folder or a device) of that name is in the folder. The name matches in any letter case, as
// names in the data folder do, and is otherwise taken as written: "*" and "?" are no wildcards here.
bool FileInFolder(const QString& folder, const QString& name) {
    const QString where = folder.isEmpty() ? QStringLiteral(".") : folder;
    return !name.isEmpty() && QFileInfo(kytdb::PathLookup::Resolve(where, name)).isFile();
}

// Whether the path names a normal file: one of FileInFolder that is not hidden.
bool NormalFileExists(const QString& path) {
    const PathParts parts = SplitPath(path);
    return !parts.name.startsWith(u'.') && FileInFolder(parts.folder, parts.name);
}

// The per-user folder, with the data location above it when the account has none yet; a failure shows later as
// a folder that cannot be read.
void MakeUserDataFolder(const QString& folder) {
    QDir().mkpath(folder);
}

// An existing folder whose files can be listed and opened.
bool FolderReadable(const QString& folder) {
    return QFileInfo(folder).isDir() && QDir(folder).isReadable();
}

void TellFolderUnreadable(const QString& folder) {
    Prompts().MsgBox(QStringLiteral("The folder '") + folder +
                         QStringLiteral("' does not exist or you do not permission to read from this folder. ") +
                         QStringLiteral("Please check the folder name is correct and you have permissions to read "
                                        "and write files to this folder and then try again."),
                     kytExclamation);
}

// Names the folder that the run opens instead, without its trailing "/".
void TellInvalidArgument(const QString& argument, const QString& folderOpened) {
    Prompts().MsgBox(QStringLiteral("An invalid command line argument has been specified: ") + argument + u'\r' +
                         QStringLiteral("Working directory is: ") + QDir::cleanPath(folderOpened),
                     kytCritical, QStringLiteral("Command Line Argument"));
}

// Nothing shows that another copy runs, but a later start will not be noticed either.
void TellNoSingleCopy(const QString& failure) {
    Prompts().MsgBox(ProgramInfo::ProgramTitle() +
                         QStringLiteral(" cannot make sure that only one copy of it runs: the lock file ") + failure +
                         QStringLiteral(". The program starts anyway; do not start a second copy while this one "
                                        "runs."),
                     kytExclamation);
}

// Runs one step of start-up. A library error that the step raises is told to the user; false then sends the caller
// down the step's own failure path.
template <typename Step>
bool RunStep(Step&& step) {
    try {
        step();
        return true;
    } catch (const kytdb::KytError& error) {
        Prompts().MsgBox(error.Description(), kytCritical);
        return false;
    }
}

bool OpenTheDatabase(kytdb::KytDatabase& database) {
    try {
        database.OpenDatabase(DataFolder());
        return true;
    } catch (const kytdb::KytError& error) {
        // The error's number means nothing to a user: its description says what happened, with the system's reason.
        Prompts().MsgBox(QStringLiteral("Cannot open the database. An error occurred: ") + error.Description(),
                         kytCritical);
        return false;
    }
}

// Told once a start, before anything else is asked: the user then knows why no change can be saved before typing any.
void TellViewOnly() {
    const QString text = ViewOnlyFolder::StartText();
    if (!text.isEmpty()) Prompts().MsgBox(text, kytInformation);
}

// Told once a start, before any change, as a folder only viewed is: the crew summary's status bar and the windows'
// titles keep saying it, and no save asks the user to click it away again.
void TellOneComputerAtATime() {
    const QString text = OneComputerFolder::StartText();
    if (!text.isEmpty()) Prompts().MsgBox(text, kytExclamation);
}

// Told once a start: the later reloads of the folder leave the same working folders, which the user knows of by then.
void TellInterruptedChangesLeft(const kytdb::KytDatabase& database) {
    ListedMessage message;
    message.items = database.InterruptedChangesLeft();
    message.separator = QStringLiteral("\n\n");
    message.more = QStringLiteral("changes left unfinished");
    if (!message.items.isEmpty()) message.Show(kytExclamation);
}

// Told once a start: the crew summary names them while they stay damaged, and tells of any a later reload finds.
// Of many, the message shows a screenful, and the crew summary's list the rest. The crew member the command line
// names comes first: their text, with where their whole copy is, is all the start says of them.
void TellDamagedPilots(const kytdb::KytDatabase& database, const QString& pilotName) {
    QStringList damaged = database.DamagedPilotNames();
    for (qsizetype index = 0; index < damaged.size(); ++index) {
        if (damaged[index].compare(pilotName, Qt::CaseInsensitive) == 0) damaged.move(index, 0);
    }
    if (!damaged.isEmpty()) BackupAdvice::DamagedMessage(damaged).Show(kytExclamation);
}

// Told once a start, as damaged crew members are: the crew summary names them while their files stay, and tells of
// any a later reload finds.
void TellPilotsWithoutDayFile(const kytdb::KytDatabase& database) {
    const QStringList texts = database.PilotsWithoutDayFile();
    if (!texts.isEmpty()) BackupAdvice::WithoutDayFileMessage(texts).Show(kytExclamation);
}

// Told once a start: the administrator's commands name damaged settings again when they are asked for.
void TellDamagedSharedFiles(const kytdb::KytDatabase& database) {
    QStringList damaged = database.DamagedSharedFiles();
    for (QString& text : damaged) text = BackupAdvice::AdminText(text);
    if (!damaged.isEmpty()) Prompts().MsgBox(damaged.join(QStringLiteral("\n\n")), kytExclamation);
}

void TellWhenIdle(const QString& text) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text] { Prompts().MsgBox(text, kytExclamation); }, Qt::QueuedConnection);
}

// A save that could not keep a shared file's group, or that stands though the disk reported an error as it was put on
// it, is told when the program next turns its event loop: the save may have been made anywhere, and the message must
// not break into it. So is what the end of a change cut short says
// (files left alone, a rename taken back) when a road after the start ended it on its way: a creation, a save, an
// opening, a rename, a restore, a copy of settings.
void TellNoticesWhenIdle() {
    kytdb::SafeFile::SetGroupChangeNotice(&TellWhenIdle);
    kytdb::SafeFile::SetDiskErrorNotice(&TellWhenIdle);
    kytdb::ChangeJournal::SetFinishNotice(&TellWhenIdle);
}

// The end-user agreement, asked until it is given; false when the user declined. A folder only viewed cannot keep
// it: given there, it holds for this run.
bool Agreed(kytdb::KytDatabase& database) {
    if (database.UserLicenceAgreement()->HasAgreed()) return true;
    frmLicenceAgreement agreement(database);
    Prompts().ShowModal(agreement);
    return agreement.Agreed();
}

// Every crew member whose regulation choice is not offered any more gets the default; one that cannot be
// repaired is told and left as it is (opening it tries again).
void RepairRegulations(kytdb::KytDatabase& database) {
    // A folder that is only viewed takes no repair: opening such a crew member tells why it cannot be saved.
    if (ViewOnlyFolder::Viewing()) return;
    RunStep([&database] {
        const auto pilots = database.Pilots()->All();
        for (const auto& pilot : *pilots) RunStep([&pilot] { MKyt::EnsurePilotRegulation(*pilot); });
    });
}

// Opens the crew member named on the command line in the main window and shows it; false when it was not opened.
// A file that is not one of the folder's crew members opens nobody and is told as the library tells it.
bool OpenCommandLinePilot(const QString& name) {
    if (name.isEmpty()) return false;
    MainWindows& windows = MainWindows::Current();
    bool opened = false;
    RunStep([&] {
        // A damaged crew member is opened by nobody; the start's message told of them and what to do.
        if (kytdb::Data::FindDamagedPilot(name)) return;
        if (!MKyt::GetDatabase().Pilots()->Exists(name)) {
            kytdb::ErrorDescriptions::RaiseError(kytdb::KytErrorCode::PilotNotFound, name);
        }
        opened = windows.OpenPilot(name);
    });
    return opened && RunStep([&windows] { windows.ShowMainWindow(); });
}

// The main window with the command line's crew member, else the crew summary; false when no window could show.
bool ShowFirstWindow(const QString& pilotName) {
    MainWindows& windows = MainWindows::Current();
    if (OpenCommandLinePilot(pilotName) || windows.MainWindowVisible()) return true;
    return RunStep([&windows] { windows.ShowPilotSummary(); });
}

}  // namespace

bool EmailingEnabled() {
    return TheState().emailingEnabled;
}

bool AutomaticBackupsEnabled() {
    return TheState().automaticBackupsEnabled;
}

QString DataFolder() {
    return TheState().dataFolder;
}

void setDataFolder(const QString& folder) {
    TheState().dataFolder = folder;
}

void ParseCommandLineSwitches(QString& commandLine) {
    State& state = TheState();
    state.emailingEnabled = !commandLine.contains(kEmailingDisabled, Qt::CaseInsensitive);
    state.automaticBackupsEnabled = !commandLine.contains(kAutoBackupsDisabled, Qt::CaseInsensitive);
    commandLine.remove(kEmailingDisabled, Qt::CaseInsensitive);
    commandLine.remove(kAutoBackupsDisabled, Qt::CaseInsensitive);
    commandLine = TrimBlanks(commandLine);
}

QString DefaultDataFolder(const QString& programFolder) {
    if (FileInFolder(programFolder, QStringLiteral("Admin.60C"))) return programFolder;
    const QString userFolder =
        WithTrailingSlash(kytdb::Misc::PathCombine(Misc::GetAppDataFolder(), QStringLiteral("Kyt")));
    MakeUserDataFolder(userFolder);
    return Absolute(userFolder);
}

QString ResolveDataFolder(const QString& commandArgument, QString& pilotName) {
    pilotName.clear();
    QString argument = Misc::StripQuotes(commandArgument);
    if (TrimBlanks(argument).isEmpty()) return DefaultDataFolder(ProgramFolder());
    const QString dataExtension = MKyt::GetDatabase().Constants()->DataExtension();
    if (NormalFileExists(argument)) {
        pilotName = CrewNameOfFile(argument);
    } else if (NormalFileExists(argument + dataExtension)) {
        argument += dataExtension;
        pilotName = CrewNameOfFile(argument);
    } else if (QFileInfo(argument).isDir()) {
        argument = WithTrailingSlash(argument);
    } else {
        // Never the program's own folder by default: an installed program's folder is not the user's to write.
        const QString folder = DefaultDataFolder(ProgramFolder());
        TellInvalidArgument(argument, folder);
        return folder;
    }
    return Absolute(SplitPath(argument).folder);
}

QString ProgramFolder() {
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

QString RawCommandLine() {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    return arguments.join(u' ');
}

void EnsureAutomaticBackupFolder(const QString& dataFolder) {
    // A folder that is only viewed gets no backup folder, nor the option's change: the start told why already.
    if (ViewOnlyFolder::Viewing()) return;
    const auto options = MKyt::GetDatabase().Options();
    const QString stored = options->AutomaticBackupFolder();
    if (!stored.isEmpty()) {
        // Earlier versions kept every folder as a full path: one into this data folder is kept relative from now on,
        // so that a copy of the folder backs up into its own.
        const QString kept = AutomaticBackupFolder::ToStored(dataFolder, stored);
        if (kept == stored) return;
        options->setAutomaticBackupFolder(kept);
        options->Save();
        return;
    }
    const QString folder = dataFolder + QStringLiteral("PilotBackups");
    // A file of that name is no folder: every backup into it would fail.
    QString failedFolder;
    QString reason;
    if (!AutomaticBackupFolder::Make(folder, &failedFolder, &reason)) {
        Prompts().MsgBox(
            QStringLiteral("An error occured creating the folder '") + failedFolder + QStringLiteral("': ") + reason,
            kytInformation);
        return;
    }
    options->setAutomaticBackupFolder(AutomaticBackupFolder::ToStored(dataFolder, folder));
    options->Save();
}

void DisableInputControl(QLineEdit& box) {
    QPalette grey = box.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        grey.setColor(group, QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    }
    box.setPalette(grey);
    box.setEnabled(false);
}

StartupResult Main() {
    return Main(SingleInstance::DefaultFolder(), RawCommandLine());
}

StartupResult Main(const QString& runtimeFolder, const QString& commandLine) {
    auto* instance = new SingleInstance(runtimeFolder, qApp);
    switch (instance->Claim(commandLine)) {
        case SingleInstance::ClaimResult::AnotherRuns:
            delete instance;
            return StartupResult::Ended;
        case SingleInstance::ClaimResult::Unguarded:
            TellNoSingleCopy(instance->Failure());
            delete instance;
            break;
        case SingleInstance::ClaimResult::First:
            QObject::connect(instance, &SingleInstance::secondStart, qApp, [](const QString& line) {
                ActivateProgramWindow();
                StartupProbe::SecondStart(line);
            });
            break;
    }
    return Startup(commandLine);
}

StartupResult Startup(const QString& rawCommandLine) {
    // A program that installed no windows is built wrong: it ends here, before it shows or opens anything.
    MainWindows::Current();
    QString commandLine = rawCommandLine;
    ParseCommandLineSwitches(commandLine);
    QString pilotName;
    // A failure here is the per-user data location that could not be found.
    if (!RunStep([&] { setDataFolder(ResolveDataFolder(commandLine, pilotName)); })) return StartupResult::Failed;
    if (!FolderReadable(DataFolder())) {
        TellFolderUnreadable(DataFolder());
        return StartupResult::Failed;
    }

    auto splash = std::make_unique<frmAbout>();
    splash->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    kytdb::KytDatabase& database = MKyt::GetDatabase();
    TellNoticesWhenIdle();
    if (!OpenTheDatabase(database)) return StartupResult::Failed;
    TellViewOnly();
    TellOneComputerAtATime();
    TellInterruptedChangesLeft(database);
    TellDamagedPilots(database, pilotName);
    TellPilotsWithoutDayFile(database);
    TellDamagedSharedFiles(database);
    // Message boxes without a title of their own already carry the program's title (the prompt service).
    splash->Initialise(kytAboutSplash, DataFolder());
    splash->repaint();

    // An agreement that cannot be read is not given.
    bool agreed = false;
    if (!RunStep([&] { agreed = Agreed(database); })) return StartupResult::Failed;
    if (!agreed) return StartupResult::Ended;

    RepairRegulations(database);

    if (!RunStep([] { MainWindows::Current().Load(); })) return StartupResult::Failed;
    splash.reset();

    // Without its default the backup folder stays empty; the program goes on.
    RunStep([] { EnsureAutomaticBackupFolder(DataFolder()); });

    return ShowFirstWindow(pilotName) ? StartupResult::Running : StartupResult::Failed;
}

QWidget* FindProgramWindow() {
    const QString title = ProgramInfo::ProgramTitle();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle().startsWith(title)) return window;
    }
    return nullptr;
}

void ActivateProgramWindow() {
    QWidget* window = FindProgramWindow();
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace kyt::Main_module
