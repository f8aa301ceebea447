#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "kyt/app/AutomaticBackupService.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_module.h"
#include "kyt/app/SingleInstance.h"
#include "kyt/dialogs/frmLicenceAgreement.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "kytdb/regulation/ITotalItemLimit.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/kyt/support/RecordingMainWindows.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/ReadOnlyMount.h"
#include "tests/support/ScriptedRegulation.h"
#include "tests/support/SecondMount.h"
#include "tests/support/SilentCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

using kyttest::RecordingMainWindows;

class RecordingBackup : public AutomaticBackupService {
public:
    bool available = true;
    QStringList runs;

    bool IsAvailable() override { return available; }
    void Run(const QString& dataFolder, const QString& backupFolder) override {
        runs.append(dataFolder + QStringLiteral(" -> ") + backupFolder);
    }
};

class StartupTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        windows = std::make_shared<RecordingMainWindows>();
        backup = std::make_shared<RecordingBackup>();
        MainWindows::Install(windows);
        AutomaticBackupService::Install(backup);
        MKyt::ResetExitingForTesting();
    }
    void TearDown() override {
        MainWindows::Install(nullptr);
        AutomaticBackupService::Install(nullptr);
        MKyt::ResetExitingForTesting();
        KytWidgetTest::TearDown();
    }

    void Agree() { Database().UserLicenceAgreement()->Agree(); }

    // Runs the application's event loop, as the program does, with the action as its first event; the loop's
    // result, or 99 when nothing left it within five seconds.
    static int RunTheProgramsEventLoop(const std::function<void()>& action) {
        QTimer start;
        start.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, action);
        start.start(0);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        return QCoreApplication::exec();
    }

    kytdb::CAOSetupEnum RegulationOf(const QString& name) {
        return Database().Pilots()->Item(name)->Settings()->CAOSetup();
    }

    std::shared_ptr<RecordingMainWindows> windows;
    std::shared_ptr<RecordingBackup> backup;
};

TEST_F(StartupTest, AFolderOnTheCommandLineOpensAndTheCrewSummaryShows) {
    Agree();
    const auto result = Main_module::Startup(u'"' + DataFolder() + u'"');
    EXPECT_EQ(result, Main_module::StartupResult::Running);
    EXPECT_EQ(Main_module::DataFolder(), DataFolder());
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
    EXPECT_TRUE(prompts->Records().empty());
    // The backup folder defaults to the data folder's PilotBackups, made and saved relative to the data folder: a
    // copy of the folder backs up into its own PilotBackups, not into the original's.
    EXPECT_EQ(Database().Options()->AutomaticBackupFolder(), "PilotBackups");
    EXPECT_TRUE(QFileInfo(DataFolder() + "PilotBackups").isDir());
}

// A folder already set is kept; earlier versions stored a full path, which into the data folder becomes relative.
TEST_F(StartupTest, ABackupFolderAlreadySetIsLeftAloneAndOneInTheDataFolderKeptRelative) {
    Agree();
    const struct {
        QString stored;
        QString kept;
    } cases[] = {
        {DataFolder() + "PilotBackups", "PilotBackups"},
        {DataFolder() + "Backups/Daily/", "Backups/Daily"},
        {DataFolder(), "."},
        {"/nowhere/Backups", "/nowhere/Backups"},
        {DataFolder() + "../elsewhere", DataFolder() + "../elsewhere"},
    };
    for (const auto& c : cases) {
        auto options = Database().Options();
        options->setAutomaticBackupFolder(c.stored);
        options->Save();
        Main_module::Startup(DataFolder());
        EXPECT_EQ(Database().Options()->AutomaticBackupFolder(), c.kept) << c.stored.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "PilotBackups"));
}

// The data folder reached by another path (a link, a second mount, a FUSE mirror of it or of the folder above) is
// the data folder: a backup folder inside it is kept relative to it all the same.
TEST_F(StartupTest, ABackupFolderInTheDataFolderReachedByAnotherPathIsKeptRelative) {
    Agree();
    const kyttest::OtherPathsTo other(DataFolder());
    ASSERT_TRUE(other.Made());
    std::vector<std::pair<QString, QString>> cases = {{other.Linked() + "/PilotBackups", "PilotBackups"}};
    if (other.Mount().Why().isEmpty()) cases.emplace_back(other.Mounted() + "/Backups/Daily", "Backups/Daily");
    if (other.MirrorsMissing().isEmpty()) {
        cases.emplace_back(other.Mirrored() + "/PilotBackups", "PilotBackups");
        cases.emplace_back(other.ParentMirrored(), ".");
        cases.emplace_back(other.ParentMirrored() + "/Backups/Daily/", "Backups/Daily");
    }
    for (const auto& [stored, kept] : cases) {
        auto options = Database().Options();
        options->setAutomaticBackupFolder(stored);
        options->Save();
        Main_module::Startup(DataFolder());
        EXPECT_EQ(Database().Options()->AutomaticBackupFolder(), kept) << stored.toStdString();
    }
    if (!other.Mount().Why().isEmpty())
        GTEST_SKIP() << "the second mount's case: " << other.Mount().Why().toStdString();
    if (!other.MirrorsMissing().isEmpty())
        GTEST_SKIP() << "the mirrors' cases: " << other.MirrorsMissing().toStdString();
}

TEST_F(StartupTest, SwitchesAreTakenOutBeforeTheFolder) {
    Agree();
    Main_module::Startup("-EmailingDisabled " + DataFolder() + " -AUTOBACKUPSDISABLED");
    EXPECT_FALSE(Main_module::EmailingEnabled());
    EXPECT_FALSE(Main_module::AutomaticBackupsEnabled());
    EXPECT_EQ(Main_module::DataFolder(), DataFolder());
    Main_module::Startup(DataFolder());
    EXPECT_TRUE(Main_module::EmailingEnabled());
    EXPECT_TRUE(Main_module::AutomaticBackupsEnabled());
}

TEST_F(StartupTest, ABackupFolderThatCannotBeMadeIsToldWithTheReasonAndNotSaved) {
    // A file where the folder should be would take every later backup: it is no folder.
    kyttest::WriteAll(DataFolder() + "PilotBackups", "not a folder");
    const struct {
        const char* what;
        QString dataFolder;
    } cases[] = {
        {"a file of that name", DataFolder()},
        {"a file where a folder above it goes", DataFolder() + "PilotBackups/"},
    };
    for (const auto& c : cases) {
        prompts->AnswerMessage(kytOK);
        Main_module::EnsureAutomaticBackupFolder(c.dataFolder);
        ASSERT_FALSE(prompts->Records().empty()) << c.what;
        EXPECT_EQ(prompts->Records().back().text,
                  "An error occured creating the folder '" + DataFolder() + "PilotBackups': File exists")
            << c.what;
        EXPECT_EQ(prompts->Records().back().icon, kytInformation);
        EXPECT_EQ(prompts->Records().back().title, "Kyt");
        EXPECT_EQ(Database().Options()->AutomaticBackupFolder(), "") << c.what;
    }
    EXPECT_EQ(prompts->Records().size(), std::size(cases));
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "PilotBackups"), "not a folder");

    // Missing folders above it are made too, as the backup at exit makes them.
    Main_module::EnsureAutomaticBackupFolder(DataFolder() + "moved/");
    EXPECT_TRUE(QFileInfo(DataFolder() + "moved/PilotBackups").isDir());
    EXPECT_EQ(Database().Options()->AutomaticBackupFolder(), "PilotBackups");
}

// A data folder in which no lock file can be made (another user's folder, a read-only mount) is only viewed: the start
// says so first and once, with the system's reason, and writes nothing there of its own accord: no backup folder is
// made or stored, and the backup at the end goes only to a folder outside the data folder.
TEST_F(StartupTest, AFolderThatIsOnlyViewedIsToldOnceFirstAndNothingIsWrittenIntoIt) {
    Agree();
    MakeCrewMember("Ann");
    const QString outside = QDir::cleanPath(DataFolder() + "../elsewhere");
    const struct {
        QString stored;
        QStringList runs;
    } cases[] = {
        {"", {}},
        {"PilotBackups", {}},
        {DataFolder() + "Backups/Daily", {}},
        {outside, {DataFolder() + " -> " + outside}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        auto options = Database().Options();
        options->setAutomaticBackupFolder(c.stored);
        options->setRunAutomaticBackup(true);
        options->Save();
        const auto before = kyttest::TreeBytes(DataFolder(), false);
        const size_t told = prompts->Records().size();
        windows->calls.clear();
        backup->runs.clear();
        MKyt::ResetExitingForTesting();
        {
            const kyttest::FolderTakingNoLocks viewer(DataFolder());
            prompts->AnswerMessage(kytOK);
            EXPECT_EQ(Main_module::Startup(u'"' + DataFolder() + u'"'), Main_module::StartupResult::Running);
            EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
            MKyt::ExitProgram();
        }
        ASSERT_EQ(prompts->Records().size(), told + 1);
        const QString text = prompts->Records().back().text;
        EXPECT_TRUE(text.startsWith("'" + QDir::cleanPath(DataFolder()) + "' is open for viewing only: "))
            << text.toStdString();
        EXPECT_TRUE(text.contains("(Permission denied)")) << text.toStdString();
        EXPECT_TRUE(text.contains("no change can be saved")) << text.toStdString();
        EXPECT_EQ(backup->runs, c.runs);
        EXPECT_EQ(Database().Options()->AutomaticBackupFolder(), c.stored);
        EXPECT_EQ(kyttest::TreeBytes(DataFolder(), false), before);
    }
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "PilotBackups"));
}

// A read-only mount binds root too: the start names the mount and the system's reason, and nothing is made there.
TEST_F(StartupTest, AReadOnlyMountIsToldAsViewedWithTheSystemsReason) {
    Agree();
    MakeCrewMember("Ann");
    QTemporaryDir mountPoint;
    const kyttest::ReadOnlyMount mount(DataFolder(), mountPoint.path());
    if (!mount.Why().isEmpty()) GTEST_SKIP() << mount.Why().toStdString();
    prompts->AnswerMessage(kytOK);
    EXPECT_EQ(Main_module::Startup(u'"' + mountPoint.path() + u'"'), Main_module::StartupResult::Running);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(prompts->Records()[0].text.startsWith("'" + mountPoint.path() +
                                                      "' is open for viewing only: this program may not make the lock "
                                                      "files there that keep two programs from writing the same file "
                                                      "(Read-only file system)"))
        << prompts->Records()[0].text.toStdString();
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "PilotBackups"));
}

// A folder whose file system keeps the locks on this computer (a bindfs mirror, as sshfs or a share that GNOME's file
// manager mounted) is told once at the start, before any change, with what can happen and the road out, and the
// program goes on as ever; the same folder opened directly is told nothing.
TEST_F(StartupTest, AFolderWhoseLocksStayOnThisComputerIsToldOnceAtTheStart) {
    Agree();
    MakeCrewMember("Ann");
    QTemporaryDir elsewhere;
    const QString mirrored = elsewhere.filePath(QStringLiteral("mirror"));
    const kyttest::FuseMirror mirror(DataFolder(), mirrored);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    const struct {
        QString folder;
        bool told;
    } cases[] = {{mirrored, true}, {DataFolder(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const size_t told = prompts->Records().size();
        windows->calls.clear();
        MKyt::ResetExitingForTesting();
        if (c.told) prompts->AnswerMessage(kytOK);
        EXPECT_EQ(Main_module::Startup(u'"' + c.folder + u'"'), Main_module::StartupResult::Running);
        EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
        MKyt::ExitProgram();
        ASSERT_EQ(prompts->Records().size(), told + (c.told ? 1 : 0));
        if (!c.told) continue;
        const PromptRequest& message = prompts->Records().back();
        EXPECT_EQ(message.icon, kytExclamation);
        EXPECT_TRUE(
            message.text.startsWith(u'\'' + mirrored + QStringLiteral("' is a folder mounted by a FUSE program")))
            << message.text.toStdString();
        for (const char* words : {"Kyt on this computer through another mount of the same folder, does not see them",
                                  "changes saved in one can be lost without a word",
                                  "Work in this folder from one computer at a time, through one mount of it",
                                  "Whoever set up this computer can mount the share"})
            EXPECT_TRUE(message.text.contains(QLatin1String(words))) << message.text.toStdString();
    }
}

TEST_F(StartupTest, TheAgreementIsAskedUntilGivenAndDecliningEndsTheProgram) {
    prompts->AnswerModal([](QDialog& d) { static_cast<frmLicenceAgreement&>(d).cmdDisagree->click(); });
    EXPECT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Ended);
    EXPECT_TRUE(windows->calls.isEmpty());
    EXPECT_FALSE(LicenceAgreed());

    prompts->AnswerModal([](QDialog& d) { static_cast<frmLicenceAgreement&>(d).cmdAgree->click(); });
    EXPECT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Running);
    EXPECT_TRUE(LicenceAgreed());
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
}

// A folder only viewed cannot keep the agreement: given there, it holds for the run, and nothing is written or told
// beyond the start's word that the folder is only viewed; the next start asks again.
TEST_F(StartupTest, TheAgreementGivenInAFolderOnlyViewedHoldsForTheRunWithoutAWrite) {
    MakeCrewMember("Ann");
    const auto before = kyttest::TreeBytes(DataFolder(), false);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const size_t told = prompts->Records().size();
        windows->calls.clear();
        {
            const kyttest::FolderTakingNoLocks viewer(DataFolder());
            prompts->AnswerMessage(kytOK);
            prompts->AnswerModal([](QDialog& d) { static_cast<frmLicenceAgreement&>(d).cmdAgree->click(); });
            EXPECT_EQ(Main_module::Startup(u'"' + DataFolder() + u'"'), Main_module::StartupResult::Running);
        }
        EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
        std::vector<QString> messages;
        for (size_t i = told; i < prompts->Records().size(); ++i) {
            if (prompts->Records()[i].kind == PromptKind::Message) messages.push_back(prompts->Records()[i].text);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains("' is open for viewing only: ")) << messages[0].toStdString();
        EXPECT_FALSE(LicenceAgreed());
        EXPECT_EQ(kyttest::TreeBytes(DataFolder(), false), before);
    }
}

// The message says what happened, with the system's reason, and no error number. A folder where the options file
// should be makes the library refuse the folder, as a read-only folder does for a user whom permissions stop; a
// link there that points nowhere would have the options file made through it, which the library refuses too.
TEST_F(StartupTest, ADatabaseThatCannotOpenIsToldWithTheSystemsReasonAndTheProgramEnds) {
    QTemporaryDir elsewhere;
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;
        QString reason;
    };
    const Case cases[] = {
        {"a folder", [](const QString& path) { return QDir().mkdir(path); },
         "'%1' is a folder, not a data file of Kyt: move it out of the data folder"},
        {"a link", [&](const QString& path) { return QFile::link(elsewhere.filePath("GlobalOptions.dat"), path); },
         "'%1' is a link that leads nowhere, not a data file of Kyt: move it out of the data folder"},
    };
    size_t told = 0;
    for (const Case& c : cases) {
        QTemporaryDir broken;
        const QString options = broken.path() + "/GlobalOptions.dat";
        ASSERT_TRUE(c.make(options)) << c.what;
        prompts->AnswerMessage(kytOK);
        EXPECT_EQ(Main_module::Startup(broken.path()), Main_module::StartupResult::Failed) << c.what;
        ASSERT_EQ(prompts->Records().size(), ++told) << c.what;
        EXPECT_EQ(prompts->Records().back().text,
                  "Cannot open the database. An error occurred: " + c.reason.arg(options));
        EXPECT_EQ(prompts->Records().back().icon, kytCritical);
        EXPECT_TRUE(windows->calls.isEmpty());
    }
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// An import or restore that was cut short and cannot be taken back (its journal is half written or garbage) is
// told once at the start, naming each working folder and its crew member; the folder and the crew member's files
// stay as they are, and reloading the folder later in the run tells nothing again.
TEST_F(StartupTest, AChangeThatCannotBeTakenBackIsToldOnceAtTheStartAndLeftAsItIs) {
    Agree();
    MakeCrewMember("Ann");
    MakeCrewMember("Bob");
    const QByteArray journal = R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})";
    const QString truncated = ".kytp-import-Ann-AbCdEf";
    const QString garbage = ".kyt-restore-Bob-GhIjKl";
    for (const QString& folder : {truncated, garbage}) ASSERT_TRUE(QDir(DataFolder()).mkdir(folder));
    kyttest::WriteAll(DataFolder() + truncated + "/journal", journal.left(journal.size() - 9));
    kyttest::WriteAll(DataFolder() + garbage + "/journal", QByteArray("\x00\x01PK\x03\x04", 6));
    // The working folders and the crew members' files; the start writes the shared files (the backup folder).
    const auto changeable = [this] {
        auto entries = kyttest::TreeBytes(DataFolder(), false);
        std::erase_if(entries,
                      [](const auto& entry) { return !entry.first.contains(QRegularExpression("^(.kyt|Ann|Bob)")); });
        return entries;
    };
    const auto before = changeable();

    prompts->AnswerMessage(kytOK);
    EXPECT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Running);
    ASSERT_EQ(prompts->Records().size(), 1u);
    const QString told = prompts->Records()[0].text;
    EXPECT_EQ(prompts->Records()[0].icon, kytExclamation);
    for (const QString& named : {truncated, QStringLiteral("'Ann'"), garbage, QStringLiteral("'Bob'")})
        EXPECT_TRUE(told.contains(named)) << named.toStdString();
    EXPECT_TRUE(told.contains("remove that folder once they are right")) << told.toStdString();

    Database().Refresh();
    EXPECT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(changeable(), before);
}

// A rename cut short by a kill, and a file made anew under the old name after it: a creation of the new name in the
// program open since before ends the rename on its way, and the window tells what the end left alone once the road
// is over.
TEST_F(StartupTest, AChangeCutShortThatARoadEndsOnItsWayIsToldOnceTheRoadIsOver) {
    Agree();
    MakeCrewMember("Ann");
    MakeCrewMember("Bob");
    ASSERT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Running);
    const pid_t child = fork();
    if (child == 0) {
        kytdb::CrewMemberLock bob(DataFolder(), "Bob");
        kytdb::CrewMemberLock robert(DataFolder(), "Robert");
        if (!bob.TryAcquire() || !robert.TryAcquire()) _exit(4);
        // Killed once every file is under the new name, before the notices are.
        kytdb::CrewFilesChange::Rename(DataFolder(), "Bob", "Robert", [](kytdb::CrewFilesChange::Step step) {
            if (step == kytdb::CrewFilesChange::Step::NoticesChanging) raise(SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QString madeAnew = DataFolder() + "Bob.60A";
    QFile::remove(madeAnew);
    kyttest::WriteAll(madeAnew, "made by another program");

    EXPECT_THROW(Database().Pilots()->Add("Robert")->Save(), kytdb::KytError);
    EXPECT_TRUE(prompts->Records().empty());
    prompts->AnswerMessage(kytOK);
    QCoreApplication::processEvents();
    kytdb::ChangeJournal::SetFinishNotice(nullptr);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].icon, kytExclamation);
    EXPECT_TRUE(prompts->Records()[0].text.contains("'Bob.60A'")) << prompts->Records()[0].text.toStdString();
    EXPECT_EQ(kyttest::ReadAll(madeAnew), "made by another program");
}

TEST_F(StartupTest, APerUserFolderThatCannotBeMadeIsToldAndTheProgramEnds) {
    QTemporaryDir home;
    // A file where the data location's folder would go.
    kyttest::WriteAll(home.path() + "/.qttest", "not a folder");
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    prompts->AnswerMessage(kytOK);
    const auto result = Main_module::Startup(QString());
    qputenv("HOME", realHome);
    EXPECT_EQ(result, Main_module::StartupResult::Failed);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].text,
              "The folder '" + home.path() +
                  "/.qttest/share/Kyt/' does not exist or you do not permission to read from this folder. Please "
                  "check the folder name is correct and you have permissions to read and write files to this folder "
                  "and then try again.");
    EXPECT_EQ(prompts->Records()[0].icon, kytExclamation);
}

TEST_F(StartupTest, ACrewMemberOnTheCommandLineOpensInTheMainWindowElseTheCrewSummaryShows) {
    Agree();
    MakeCrewMember("Smith");
    const struct {
        const char* argument;
        bool opens;
        QStringList calls;
    } cases[] = {
        {"smith", true, {"Load", "OpenPilot smith", "ShowMainWindow"}},
        {"Smith.60D", false, {"Load", "OpenPilot Smith", "ShowPilotSummary"}},
    };
    for (const auto& c : cases) {
        windows->calls.clear();
        windows->mainVisible = false;
        windows->opens = c.opens;
        Main_module::Startup(DataFolder() + c.argument);
        EXPECT_EQ(windows->calls, c.calls) << c.argument;
    }
}

TEST_F(StartupTest, AFileThatIsNoCrewMembersIsToldAndTheProgramOpensOnTheFolderWithoutIt) {
    Agree();
    MakeCrewMember("Smith");
    kyttest::WriteAll(DataFolder() + "Ghost.60C", "");
    // The administrator's settings file names the reserved "Admin", no crew member either.
    ASSERT_TRUE(QFileInfo::exists(DataFolder() + "Admin.60C"));
    // A main window that would take whatever name it is given.
    windows->opens = true;
    for (const char* name : {"Ghost", "Admin"}) {
        windows->calls.clear();
        // The start tells first that Ghost's settings file stands without a day file.
        prompts->AnswerMessage(kytOK);
        prompts->AnswerMessage(kytOK);
        EXPECT_EQ(Main_module::Startup(DataFolder() + name + ".60C"), Main_module::StartupResult::Running) << name;
        EXPECT_EQ(Main_module::DataFolder(), DataFolder()) << name;
        EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"})) << name;
        ASSERT_FALSE(prompts->Records().empty()) << name;
        EXPECT_EQ(prompts->Records().back().text, QString("Pilot not found: ") + name);
        EXPECT_EQ(prompts->Records().back().icon, kytCritical);
        const PromptRequest left = prompts->Records()[prompts->Records().size() - 2];
        EXPECT_TRUE(left.text.startsWith("'Ghost' is not listed: the file '" + DataFolder() + "Ghost.60D' is missing"))
            << left.text.toStdString();
        EXPECT_EQ(left.icon, kytExclamation);
    }
    EXPECT_EQ(prompts->Records().size(), 4u);
}

// Forty damaged crew members: the start's one message tells a screenful of them and how many more, all of them a
// click away and in the crew summary's list, and fits the screen with its OK.
TEST_F(StartupTest, ManyDamagedCrewMembersAreToldInAMessageThatFitsTheScreen) {
    Agree();
    MakeDamagedCrew("Crew", 40);
    prompts->AnswerMessage(kytOK);
    EXPECT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Running);
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
    ASSERT_EQ(prompts->Records().size(), 1u);
    const PromptRequest told = prompts->Records()[0];
    EXPECT_EQ(told.text.count("cannot be opened"), 5) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains("'Crew 05' cannot be opened") && !told.text.contains("'Crew 06'"))
        << told.text.toStdString();
    EXPECT_TRUE(
        told.text.endsWith("… and 35 more damaged crew members: Show Details... lists them all.\n\n"
                           "The crew summary lists each with where their whole copy is: the List... button "
                           "in its status bar."))
        << told.text.toStdString();
    EXPECT_EQ(told.details.count("cannot be opened"), 40);
    ExpectMessageFitsTheScreen(told, "StartFortyDamaged");
}

// What the start says sends the user the right way, once: a missing administrator's settings file by the menu that
// sets the password, and a damaged crew member named on the command line in the one message that tells of them.
TEST_F(StartupTest, TheStartSaysWhatToDoOnceByTheProgramsOwnMenus) {
    Agree();
    MakeCrewMember("Ann");
    MakeCrewMember("Ben Carter");
    const QByteArray admin = kyttest::ReadAll(DataFolder() + "Admin.60C");
    const struct {
        const char* start;
        QString damage;
        QString argument;
        QString told;
    } cases[] = {
        {"without Admin.60C", "Admin.60C", DataFolder(),
         "is missing, so no administrator's password is set in this folder: set one with File > Change Admin "
         "Password in the crew summary."},
        {"with a damaged crew member on the command line", "Ben Carter.60C", u'"' + DataFolder() + "Ben Carter.60D\"",
         "'Ben Carter' cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const QByteArray whole = kyttest::ReadAll(DataFolder() + c.damage);
        kyttest::WriteAll(DataFolder() + c.damage, "cut");
        prompts->AnswerMessage(kytOK);
        // The agreement is kept in the administrator's settings: without them, it is asked again.
        if (c.damage == "Admin.60C") {
            QFile::remove(DataFolder() + c.damage);
            prompts->AnswerModal([](QDialog& d) { static_cast<frmLicenceAgreement&>(d).cmdAgree->click(); });
        }
        const std::size_t before = prompts->Records().size();
        EXPECT_EQ(Main_module::Startup(c.argument), Main_module::StartupResult::Running);
        const auto messages = prompts->RecordsOf(PromptKind::Message);
        ASSERT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const PromptRequest& message) { return message.text.contains(c.told); }),
                  1);
        EXPECT_EQ(prompts->Records().size(), before + (c.damage == "Admin.60C" ? 2 : 1));
        kyttest::WriteAll(DataFolder() + c.damage, whole);
        windows->calls.clear();
    }
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Admin.60C"), admin);
}

TEST_F(StartupTest, AWindowsLibraryErrorIsToldAndTheStepsFailureHandlingFollows) {
    Agree();
    MakeCrewMember("Smith");
    const struct {
        const char* failingAt;
        bool opens;
        Main_module::StartupResult result;
        QStringList calls;
    } cases[] = {
        // No window to go on in: the program ends.
        {"Load", true, Main_module::StartupResult::Failed, {"Load"}},
        // The crew member is not opened: the crew summary shows instead.
        {"OpenPilot", true, Main_module::StartupResult::Running, {"Load", "OpenPilot Smith", "ShowPilotSummary"}},
        {"ShowMainWindow",
         true,
         Main_module::StartupResult::Running,
         {"Load", "OpenPilot Smith", "ShowMainWindow", "ShowPilotSummary"}},
        {"ShowPilotSummary",
         false,
         Main_module::StartupResult::Failed,
         {"Load", "OpenPilot Smith", "ShowPilotSummary"}},
    };
    for (const auto& c : cases) {
        windows->calls.clear();
        windows->mainVisible = false;
        windows->opens = c.opens;
        windows->failingAt = c.failingAt;
        prompts->AnswerMessage(kytOK);
        EXPECT_EQ(Main_module::Startup(DataFolder() + "Smith"), c.result) << c.failingAt;
        EXPECT_EQ(windows->calls, c.calls) << c.failingAt;
        ASSERT_FALSE(prompts->Records().empty()) << c.failingAt;
        EXPECT_EQ(prompts->Records().back().text, "window failed") << c.failingAt;
        EXPECT_EQ(prompts->Records().back().icon, kytCritical) << c.failingAt;
    }
}

TEST_F(StartupTest, ARegulationRepairThatFailsIsToldAndStartUpGoesOnWithTheNextCrewMember) {
    Agree();
    kyttest::ScopedScriptedRegulations regulations;
    for (const char* name : {"Able", "Baker"}) {
        MakeCrewMember(name);
        auto settings = Database().Pilots()->Item(name)->Settings();
        settings->setCAOSetup(kytdb::dbCAO481Appendix4A);
        settings->Save();
    }
    regulations.script->failures = 1;
    prompts->AnswerMessage(kytOK);
    EXPECT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Running);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].text, "rule failed");
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
    Database().Refresh();
    EXPECT_EQ(RegulationOf("Able"), kytdb::dbCAO481Appendix4A);
    EXPECT_EQ(RegulationOf("Baker"), kytdb::dbCAO481Appendix4);
}

TEST_F(StartupTest, RegulationsThatAreNotOfferedBecomeAppendix4AndAreSaved) {
    Agree();
    const struct {
        const char* name;
        int32_t stored;
        kytdb::CAOSetupEnum after;
    } cases[] = {
        {"Placeholder", kytdb::dbCAO481Appendix4A, kytdb::dbCAO481Appendix4},
        {"Unknown", 99, kytdb::dbCAO481Appendix4},
        {"Custom", kytdb::dbGenericRegulation, kytdb::dbGenericRegulation},
        {"AppendixOne", kytdb::dbCAO481Appendix1, kytdb::dbCAO481Appendix1},
    };
    kyttest::ScopedScriptedRegulations regulations;
    for (const auto& c : cases) {
        MakeCrewMember(c.name);
        auto settings = Database().Pilots()->Item(c.name)->Settings();
        settings->setCAOSetup(static_cast<kytdb::CAOSetupEnum>(c.stored));
        settings->Save();
    }
    Main_module::Startup(DataFolder());
    Database().Refresh();
    for (const auto& c : cases) EXPECT_EQ(RegulationOf(c.name), c.after) << c.name;
}

// The limits that Appendix 4 sets a crew member up with, as a fresh read of the settings file gives them.
void ExpectAppendix4Totals(const kytdb::PilotSettings& settings, const QString& who) {
    const auto limit = [](const auto& total) { return total->MaxHours()->Value(nullptr, nullptr); };
    EXPECT_EQ(settings.CAOSetup(), kytdb::dbCAO481Appendix4) << who.toStdString();
    EXPECT_EQ(settings.DutyTotal(1)->Days(), 7) << who.toStdString();
    EXPECT_EQ(limit(settings.DutyTotal(1)), 60) << who.toStdString();
    EXPECT_EQ(settings.DutyTotal(2)->Days(), 14) << who.toStdString();
    EXPECT_EQ(limit(settings.DutyTotal(2)), 100) << who.toStdString();
    const struct {
        int16_t index;
        bool enabled;
        int16_t days;
        int16_t hours;
    } flight[] = {{1, true, 28, 100}, {2, true, 365, 1000}, {3, false, 0, 0}, {4, false, 0, 0}};
    for (const auto& f : flight) {
        const auto& total = settings.FlightTotal(f.index);
        EXPECT_EQ(total->Enabled(), f.enabled) << who.toStdString() << " flight total " << f.index;
        EXPECT_EQ(total->Days(), f.days) << who.toStdString() << " flight total " << f.index;
        EXPECT_EQ(limit(total), f.hours) << who.toStdString() << " flight total " << f.index;
    }
}

TEST_F(StartupTest, TheRepairGivesAppendix4sLimitsAsTheFileHoldsThemAfterwards) {
    Agree();
    MakeCrewMember("Repaired");
    auto settings = Database().Pilots()->Item("Repaired")->Settings();
    settings->setCAOSetup(kytdb::dbCAO481Appendix4A);
    settings->Save();
    MakeCrewMember("Direct");
    settings = Database().Pilots()->Item("Direct")->Settings();
    settings->SetupForRegulation(kytdb::dbCAO481Appendix4);
    settings->Save();

    ASSERT_EQ(Main_module::Startup(DataFolder()), Main_module::StartupResult::Running);
    // What a later run finds in the files.
    Database().CloseDatabase();
    Database().OpenDatabase(DataFolder());
    for (const char* name : {"Repaired", "Direct"}) {
        ExpectAppendix4Totals(*Database().Pilots()->Item(name)->Settings(), name);
    }
}

TEST_F(StartupTest, OnlyALockHeldByARunningCopyEndsAStart) {
    Agree();
    QTemporaryDir runtime;
    const QString lock = runtime.path() + "/kyt.lock";
    const auto start = [&](const QString& folder) {
        windows->calls.clear();
        return Main_module::Main(folder, DataFolder());
    };

    // A runtime folder where no lock can be made: told with the system's reason, and the program starts.
    prompts->AnswerMessage(kytOK);
    EXPECT_EQ(start(runtime.path() + "/missing"), Main_module::StartupResult::Running);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].text,
              "Kyt cannot make sure that only one copy of it runs: the lock file '" + runtime.path() +
                  "/missing/kyt.lock': No such file or directory. The program starts anyway; do not start a second "
                  "copy while this one runs.");
    EXPECT_EQ(prompts->Records()[0].icon, kytExclamation);
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));

    // A lock left half-written by a copy that died long ago names no running copy: it is taken over.
    kyttest::WriteAll(lock, "");
    QFile stale(lock);
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    stale.close();
    EXPECT_EQ(start(runtime.path()), Main_module::StartupResult::Running);
    EXPECT_EQ(windows->calls, QStringList({"Load", "ShowPilotSummary"}));
    EXPECT_EQ(prompts->Records().size(), 1u);

    // Now this process holds the lock: a later start hands over and ends without a window.
    EXPECT_EQ(start(runtime.path()), Main_module::StartupResult::Ended);
    EXPECT_TRUE(windows->calls.isEmpty());
    EXPECT_EQ(prompts->Records().size(), 1u);
    qDeleteAll(qApp->findChildren<SingleInstance*>());
}

TEST_F(StartupTest, ExitRunsTheBackupOnlyWithCrewTheSwitchTheOptionAndTheZipWriter) {
    const struct {
        const char* what;
        bool crew;
        bool switchOn;
        bool optionOn;
        bool zipWriter;
        bool runs;
    } cases[] = {
        {"all conditions", true, true, true, true, true},         {"no crew", false, true, true, true, false},
        {"-autobackupsdisabled", true, false, true, true, false}, {"option off", true, true, false, true, false},
        {"no zip writer", true, true, true, false, false},
    };
    Main_module::setDataFolder(DataFolder());
    auto options = Database().Options();
    options->setAutomaticBackupFolder("/backups");
    options->Save();
    for (const auto& c : cases) {
        if (c.crew && Database().Pilots()->Count() == 0) MakeCrewMember("Smith");
        if (!c.crew && Database().Pilots()->Count() > 0) Database().Pilots()->Delete(Database().Pilots()->Item(1));
        QString commandLine = c.switchOn ? "" : "-autobackupsdisabled";
        Main_module::ParseCommandLineSwitches(commandLine);
        options = Database().Options();
        options->setRunAutomaticBackup(c.optionOn);
        options->Save();
        backup->available = c.zipWriter;
        backup->runs.clear();
        windows->calls.clear();
        MKyt::ResetExitingForTesting();

        MKyt::ExitProgram();
        EXPECT_EQ(windows->calls, QStringList({"Unload"})) << c.what;
        EXPECT_EQ(backup->runs, c.runs ? QStringList({DataFolder() + " -> /backups"}) : QStringList()) << c.what;
    }
    // A folder kept relative lies in the data folder that is open now.
    options = Database().Options();
    options->setAutomaticBackupFolder("PilotBackups");
    options->setRunAutomaticBackup(true);
    options->Save();
    backup->available = true;
    backup->runs.clear();
    MKyt::ResetExitingForTesting();
    MKyt::ExitProgram();
    EXPECT_EQ(backup->runs, QStringList({DataFolder() + " -> " + DataFolder() + "PilotBackups"}));
}

TEST_F(StartupTest, ExitRunsOnceThoughTheWindowsUnloadCallsItAgainAndLeavesTheEventLoop) {
    MakeCrewMember("Smith");
    QString commandLine;
    Main_module::ParseCommandLineSwitches(commandLine);
    auto options = Database().Options();
    options->setRunAutomaticBackup(true);
    options->Save();
    // Closing one main window unloads the other, whose unload handler asks to exit again.
    windows->onUnload = [] { MKyt::ExitProgram(); };

    EXPECT_EQ(RunTheProgramsEventLoop([] { MKyt::ExitProgram(); }), 0);
    MKyt::ExitProgram();
    EXPECT_EQ(windows->calls, QStringList({"Unload"}));
    EXPECT_EQ(backup->runs.size(), 1);
    EXPECT_TRUE(MKyt::Exiting());
}

// Without installed windows the program is built wrong: start-up says so at once, before it opens the folder.
TEST_F(StartupTest, StartingWithoutInstalledWindowsFailsLoudly) {
    Agree();
    MainWindows::Install(nullptr);
    EXPECT_THROW(Main_module::Startup(DataFolder()), std::logic_error);
    EXPECT_EQ(Main_module::FindProgramWindow(), nullptr);
    MKyt::ExitProgram();
    EXPECT_TRUE(MKyt::Exiting());
}

// A desktop whose keyring never answers: the program starts on the folder without asking it. The keyring's wait is
// long, so that any step that asked it would stand out far beyond the slack a loaded machine needs.
TEST_F(StartupTest, AKeyringThatNeverAnswersDoesNotHoldTheStart) {
    Agree();
    MakeCrewMember(QStringLiteral("Ann"));
    kyttest::ScopedSilentKeyring keyring(std::chrono::seconds(30));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Main_module::Startup(DataFolder() + QStringLiteral("Ann.60D")), Main_module::StartupResult::Running);
    // A start that asked would wait the keyring's 30 s; a loaded machine needs far less than the bound.
    EXPECT_LT(timer.elapsed(), 20'000);
    EXPECT_EQ(keyring.store->Calls(), 0);
}

}  // namespace
