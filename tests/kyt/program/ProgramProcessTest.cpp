// The built program started as a process, as a user starts it: on its own folders, under the offscreen platform,
// with KYT_TEST_EXIT_WHEN asking it to report the window it showed and then to close it.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdlib>

#include "kytdb/folder/LockFile.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "tests/support/ReplacementsOf.h"

namespace {

// A start under the program's ASan build takes a few seconds on a busy machine.
constexpr int kTimeoutMs = 120000;

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        for (const char* folder : {"data", "config", "runtime"}) ASSERT_TRUE(QDir(m_home.path()).mkdir(folder));
        // The runtime folder must be the user's alone.
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& name) const { return QDir(m_home.path()).filePath(name); }
    // The folder the program opens when no folder is named.
    QString DefaultDataFolder() const { return Path("data/Kyt/"); }

    // The agreement given once, as a user would have given it at an earlier start.
    void AgreeInDefaultFolder(const QStringList& crew = {}) const {
        ASSERT_TRUE(QDir().mkpath(DefaultDataFolder()));
        kytdb::KytDatabase database;
        database.OpenDatabase(DefaultDataFolder());
        database.UserLicenceAgreement()->Agree();
        for (const QString& name : crew) database.Pilots()->Add(name)->Save();
        database.CloseDatabase();
    }

    // The program with its own home, settings, data and runtime folders, away from any desktop session (but for
    // the session bus, when asked to keep it).
    void Prepare(QProcess& program, const QString& exitWhen, const QStringList& arguments = {},
                 bool keepBus = false) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", m_home.path());
        environment.insert("XDG_DATA_HOME", Path("data"));
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}) {
            if (!keepBus || QByteArray(name) != "DBUS_SESSION_BUS_ADDRESS") environment.remove(name);
        }
        if (!exitWhen.isEmpty()) environment.insert("KYT_TEST_EXIT_WHEN", exitWhen);
        program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(KYT_PROGRAM_FILE));
        program.setArguments(arguments);
    }

    // Waits for a line that begins with the text on the program's output; the whole output so far otherwise.
    static bool WaitForLine(QProcess& program, const QString& start, QString& output) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTimeoutMs) {
            output += QString::fromUtf8(program.readAllStandardOutput());
            for (const QString& line : output.split(u'\n')) {
                if (line.startsWith(start)) return true;
            }
            if (program.state() == QProcess::NotRunning) return false;
            program.waitForReadyRead(500);
        }
        return false;
    }

    static void ExpectCleanEnd(QProcess& program, const char* which) {
        ASSERT_TRUE(program.waitForFinished(kTimeoutMs)) << which << " did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << which;
        EXPECT_EQ(program.exitCode(), 0) << which << ": " << program.readAllStandardError().toStdString();
    }

private:
    QTemporaryDir m_home;
};

TEST_F(ProgramProcessTest, StartsOnItsDefaultFolderShowsItsWindowAndEndsCleanly) {
    AgreeInDefaultFolder();
    QProcess program;
    Prepare(program, "shown");
    program.start();
    ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
    QString output;
    EXPECT_TRUE(WaitForLine(program, "shown: Kyt", output)) << output.toStdString();
    ExpectCleanEnd(program, "the program");
    // Start-up opened the folder and gave the automatic backups their folder there.
    EXPECT_TRUE(QFileInfo(DefaultDataFolder() + "PilotBackups").isDir());
}

// A folder whose one crew member is damaged opens to the crew summary after the start's message about them, and
// offers no New box as on a first start.
TEST_F(ProgramProcessTest, AFolderOfOneDamagedCrewMemberOpensToTheCrewSummaryNotNew) {
    AgreeInDefaultFolder({"Pat Pilot"});
    QFile settings(DefaultDataFolder() + "Pat Pilot.60C");
    ASSERT_TRUE(settings.resize(100));
    QProcess program;
    Prepare(program, "shown");
    program.start();
    QString output;
    EXPECT_TRUE(WaitForLine(program, "shown: Kyt", output)) << output.toStdString();
    ExpectCleanEnd(program, "the program");
    output += QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(output.contains("message: 'Pat Pilot' cannot be opened")) << output.toStdString();
    EXPECT_FALSE(output.contains("modal:")) << output.toStdString();
}

// A start that opens nobody only reads the folder: files the user keeps beside the data, whatever their names look
// like, stay, and so does a temporary file of a save that a killed program left, which goes when the crew member's
// lock is next taken (DataTest).
TEST_F(ProgramProcessTest, TheStartRemovesNoFile) {
    AgreeInDefaultFolder({"X"});
    const QStringList kept{"X.60L.backup", "Aircraft.dat.backup", "GlobalOptions.dat.backup",
                           "X.60D.before", ".X.60L.backup",       "Admin.60C.backup",
                           "X.60L.bak",    "X.60L.abcdef"};
    const QString leftover = QStringLiteral(".kyt-save-X.60L-AbCd1234");
    for (const QString& name : kept + QStringList{leftover}) {
        QFile file(DefaultDataFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QProcess program;
    Prepare(program, "shown");
    program.start();
    QString output;
    EXPECT_TRUE(WaitForLine(program, "shown: Kyt", output)) << output.toStdString();
    ExpectCleanEnd(program, "the program");
    for (const QString& name : kept) {
        QFile file(DefaultDataFolder() + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == "mine") << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(DefaultDataFolder() + leftover)) << output.toStdString();
}

TEST_F(ProgramProcessTest, ASecondStartHandsItsCommandLineToTheFirstAndEnds) {
    AgreeInDefaultFolder();
    QProcess first;
    Prepare(first, "second-start");
    first.start();
    QString firstOutput;
    ASSERT_TRUE(WaitForLine(first, "shown: Kyt", firstOutput)) << firstOutput.toStdString();

    QProcess second;
    Prepare(second, "shown", {"-emailingdisabled", Path("elsewhere")});
    second.start();
    ExpectCleanEnd(second, "the second start");
    // The second start showed nothing of its own.
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()), "");

    EXPECT_TRUE(WaitForLine(first, "second start: -emailingdisabled " + Path("elsewhere"), firstOutput))
        << firstOutput.toStdString();
    ExpectCleanEnd(first, "the first start");
}

// The program's own settings file is written together for what a step changed: the windows' first opening (their
// placements, the crew summary's column widths) and the closing rewrite it at most three times in all.
TEST_F(ProgramProcessTest, ACrewMembersFileOpensTheMainWindowWhichStoresItsPlaceOnClosing) {
    AgreeInDefaultFolder({"Ann Lee"});
    kyttest::ReplacementsOf settingsWrites(Path("config/Kyt"), "Kyt.ini");
    ASSERT_TRUE(settingsWrites.Watching());
    QProcess program;
    Prepare(program, "shown", {DefaultDataFolder() + "Ann Lee.60D"});
    program.start();
    QString output;
    EXPECT_TRUE(WaitForLine(program, "shown: Kyt", output)) << output.toStdString();
    ExpectCleanEnd(program, "the program");
    // The main window closed through its own unload, which keeps its place for the crew member.
    QFile settings(Path("config/Kyt/Kyt.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray content = settings.readAll();
    EXPECT_TRUE(content.contains("frmMain\\Ann%20Lee\\Width=")) << content.toStdString();
    EXPECT_GE(settingsWrites.Count(), 1);
    EXPECT_LE(settingsWrites.Count(), 3);
    // The lock the main window held for the crew member went with the program; its file stays.
    for (const QString& name : QDir(DefaultDataFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("lock")))
        EXPECT_EQ(kytdb::LockFile::Look(QDir(DefaultDataFolder()).filePath(name)), kytdb::LockFile::State::Free) << name.toStdString();
}

// On a session bus whose keyring is started and never answers (run-silent-bus-test.sh), the program opens a crew
// member in the main window without waiting on it: each ask would wait the bus's time-out of 25 seconds.
TEST_F(ProgramProcessTest, ACrewMemberOpensWithoutWaitingWhereTheKeyringNeverAnswers) {
    const char* bus = std::getenv("KYT_TEST_BUS");
    if (!bus || QByteArray(bus) != "silent") GTEST_SKIP() << "No bus of the test's own (run-silent-bus-test.sh)";
    AgreeInDefaultFolder({"Ann Lee"});
    QProcess program;
    Prepare(program, "shown", {DefaultDataFolder() + "Ann Lee.60D"}, true);
    QElapsedTimer clock;
    clock.start();
    program.start();
    QString output;
    EXPECT_TRUE(WaitForLine(program, "shown: Kyt", output)) << output.toStdString();
    ExpectCleanEnd(program, "the program");
    EXPECT_LT(clock.elapsed(), 20000);
}

}  // namespace
