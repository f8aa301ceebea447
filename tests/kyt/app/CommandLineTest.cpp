/*
 * Checks how a command line becomes two feature switches and a data folder with an optional crew
 * member. The switch test works on text alone, while the folder tests run the resolver against
 * real files in temporary folders that the fixture makes anew for each test. Most checks are
 * tables whose rows carry their own expected result, and a failed row prints its text. The
 * environment's HOME, the current folder and a settings file beside the program are shared by the
 * whole process, so a test that changes one has to put it back for the tests that follow.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "kyt/app/Main_module.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// The parser edits the string it is given: both switches are cut out and the outer blanks trimmed,
// so "  /crew/Smith.60D  " comes back as "/crew/Smith.60D". Quotes stay in the text, as the row
// with "/my crew" shows.
TEST(CommandLineSwitchesTest, SwitchesAreFoundAnywhereInAnyCaseAndTakenOut) {
    const struct {
        const char* commandLine;
        bool emailing;
        bool backups;
        const char* rest;
    } cases[] = {
        {"-EMAILINGDISABLED -autobackupsdisabled", false, false, ""},
        {"  /crew/Smith.60D  ", true, true, "/crew/Smith.60D"},
        {"-AutoBackupsDisabled \"/my crew\"", true, false, "\"/my crew\""},
        // A plain search for the text: inside a longer word it counts too.
        {"/x-emailingdisabledy", false, true, "/xy"},
        {"-emailingdisabled -emailingdisabled /crew", false, true, "/crew"},
    };
    for (const auto& c : cases) {
        QString commandLine = QString::fromLatin1(c.commandLine);
        // Both settings outlive the call, and the first row turns both off. The second row expects
        // them on again, so each parse has to set both afresh and not merely switch off what it
        // finds.
        Main_module::ParseCommandLineSwitches(commandLine);
        EXPECT_EQ(Main_module::EmailingEnabled(), c.emailing) << c.commandLine;
        EXPECT_EQ(Main_module::AutomaticBackupsEnabled(), c.backups) << c.commandLine;
        EXPECT_EQ(commandLine, c.rest) << c.commandLine;
    }
}

class ResolveDataFolderTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        // A failed ASSERT here ends the set-up and GoogleTest skips the test body, so no test runs
        // on a half-built tree.
        ASSERT_TRUE(m_root.isValid());
        crew = QDir(m_root.path()).filePath("My Crew") + u'/';
        ASSERT_TRUE(QDir().mkpath(crew + "Sub"));
        for (const char* file : {"Smith.60D", "Jones.60C", "O\\Brien.60D", "Dr:Who.60D"}) {
            kyttest::WriteAll(crew + file, "");
        }
        // Only "/" separates the parts of a path here; a folder name may hold "\" and ":".
        odd = QDir(m_root.path()).filePath("C:\\Crew") + u'/';
        ASSERT_TRUE(QDir().mkpath(odd));
        kyttest::WriteAll(odd + "Smith.60D", "");
    }

    // No "Admin.60C" in the program's folder and a home of the test's own: the per-user folder is the default.
    QString PerUserFolderOfEmptyArgument() {
        // Has to run before the resolver is called, because the per-user folder is derived from
        // HOME. The ".qttest/share" part is where QStandardPaths puts data on Unix while its test
        // mode is on.
        qputenv("HOME", m_home.path().toLocal8Bit());
        return m_home.path() + "/.qttest/share/Kyt/";
    }
    // Runs even when a test stopped at a failed ASSERT, so the changed HOME does not reach the
    // next test.
    void TearDown() override {
        qputenv("HOME", m_realHome);
        KytWidgetTest::TearDown();
    }

    // Both paths end in "/", so a file name can be appended directly and the value compared with
    // the resolver's result, which ends in "/" too.
    QString crew;
    QString odd;

private:
    QTemporaryDir m_root;
    QTemporaryDir m_home;
    // Read while the fixture is constructed, before a test body can change HOME.
    const QByteArray m_realHome = qgetenv("HOME");
};

// A crew name needs no extension: no file is called plain "Smith", yet crew + "Smith" gives the
// crew folder and "Smith" because Smith.60D is there. The name is returned as typed, so
// "smith.60d" gives "smith".
TEST_F(ResolveDataFolderTest, ACrewFileAFolderOrACrewNameGiveTheFolderAndTheCrewMember) {
    const struct {
        const char* what;
        QString argument;
        QString folder;
        QString pilot;
    } cases[] = {
        {"a day file", crew + "Smith.60D", crew, "Smith"},
        {"in double quotes", u'"' + crew + "Smith.60D\"", crew, "Smith"},
        {"a crew name", crew + "Smith", crew, "Smith"},
        {"any other crew file", crew + "Jones.60C", crew, "Jones"},
        {"a folder", crew + "Sub", crew + "Sub/", ""},
        {"a folder with its separator", crew, crew, ""},
        {"a name another case", crew + "smith.60d", crew, "smith"},
        {"a name with a backslash", crew + "O\\Brien.60D", crew, "O\\Brien"},
        {"a crew name with a colon", crew + "Dr:Who", crew, "Dr:Who"},
        {"a folder name with a backslash and a colon", odd + "Smith.60D", odd, "Smith"},
        {"that folder", odd, odd, ""},
    };
    for (const auto& c : cases) {
        // Starts non-empty so that the folder rows prove the name is cleared, not just left alone.
        QString pilot = "left over";
        EXPECT_EQ(Main_module::ResolveDataFolder(c.argument, pilot), c.folder) << c.what;
        EXPECT_EQ(pilot, c.pilot) << c.what;
    }
    // None of these arguments may raise a message.
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(ResolveDataFolderTest, AFileOfTheCurrentFolderGivesThatFolderInFull) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(crew));
    QString pilot;
    const QString folder = Main_module::ResolveDataFolder("Smith.60D", pilot);
    const QString relative = Main_module::ResolveDataFolder("Sub", pilot);
    // Restored before the results are checked, since the current folder belongs to the whole
    // process.
    QDir::setCurrent(previous);
    // The temporary path may run through a symbolic link, while the current folder is reported
    // resolved; the canonical path makes the two comparable.
    EXPECT_EQ(folder, QDir(crew).canonicalPath() + u'/');
    EXPECT_EQ(relative, QDir(crew).canonicalPath() + "/Sub/");
}

TEST_F(ResolveDataFolderTest, AnArgumentThatNamesNothingIsToldAndGivesTheFolderOfAnEmptyArgument) {
    const QString userFolder = PerUserFolderOfEmptyArgument();
    const QString adminSettings = Main_module::ProgramFolder() + "Admin.60C";
    const struct {
        const char* what;
        QString argument;
        bool adminSettings;
        QString folder;
    } cases[] = {
        {"no such file", crew + "Nobody", false, userFolder},
        // "*" and "?" are ordinary characters of a file name: no pattern.
        {"a wildcard", crew + "Sm*", false, userFolder},
        {"administrator's settings beside the program", crew + "Nobody", true, Main_module::ProgramFolder()},
    };
    for (const auto& c : cases) {
        if (c.adminSettings) kyttest::WriteAll(adminSettings, "");
        QString pilot = "left over";
        prompts->AnswerMessage(kytOK);
        const QString folder = Main_module::ResolveDataFolder(c.argument, pilot);
        // Removed before the checks, because the ASSERT below can leave the test and a leftover
        // file would change the default folder for later tests.
        QFile::remove(adminSettings);
        EXPECT_EQ(folder, c.folder) << c.what;
        EXPECT_EQ(pilot, "") << c.what;
        // Fatal on purpose: back() on an empty list is undefined.
        ASSERT_FALSE(prompts->Records().empty()) << c.what;
        const PromptRequest& message = prompts->Records().back();
        EXPECT_EQ(message.title, "Command Line Argument");
        EXPECT_EQ(message.icon, kytCritical);
        // The folder named is the one the run opens instead.
        EXPECT_EQ(message.text, "An invalid command line argument has been specified: " + c.argument +
                                    "\rWorking directory is: " + QDir::cleanPath(c.folder))
            << c.what;
    }
    // Records add up over the loop, so three rows must leave exactly three messages.
    EXPECT_EQ(prompts->Records().size(), std::size(cases));
    EXPECT_TRUE(QFileInfo(userFolder).isDir());
}

TEST_F(ResolveDataFolderTest, NoArgumentGivesTheProgramFolderWithAdminSettingsElseThePerUserFolder) {
    const QString expectedUserFolder = PerUserFolderOfEmptyArgument();
    QString pilot = "left over";
    // The account has no data location yet: it is made with the folder.
    const QString userFolder = Main_module::ResolveDataFolder("   ", pilot);
    // Written only after the first call, which needs the file absent to reach the per-user folder.
    const QString adminSettings = Main_module::ProgramFolder() + "Admin.60C";
    kyttest::WriteAll(adminSettings, "");
    const QString programFolder = Main_module::ResolveDataFolder("", pilot);
    QFile::remove(adminSettings);

    EXPECT_EQ(userFolder, expectedUserFolder);
    EXPECT_TRUE(QFileInfo(userFolder).isDir());
    EXPECT_EQ(programFolder, Main_module::ProgramFolder());
    EXPECT_EQ(pilot, "");
}

}  // namespace
