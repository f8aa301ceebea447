#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/settings/GlobalOptions.h"
#include "packageimport/ImportProgram.h"
#include "packageimport/ImportPrompts.h"
#include "packageimport/PackageImport.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherComputersHold.h"
#include "tests/support/StoppedAtEvent.h"
#include "tests/support/StoppedMaking.h"
#include "tests/support/TestSupport.h"

using kyt::packageimport::ImportProgram;
using kyt::packageimport::ImportPrompts;

namespace {

class ScriptedPrompts : public ImportPrompts {
public:
    void Tell(const QString& text, Icon) override { told << text; }
    void TellShortened(const QString& text, const QString& listed, Icon icon) override {
        details << listed;
        Tell(text, icon);
    }
    bool Ask(const QString& question) override {
        asked << question;
        if (whileAsked) whileAsked();
        return answer;
    }
    bool AskPassword(const QString& request, QString* entered) override {
        asked << request;
        *entered = password;
        return true;
    }
    QString password;
    QStringList told;
    // The whole lists of the messages that shortened theirs.
    QStringList details;
    QStringList asked;
    bool answer = true;
    // What happens while the user is asked, after the package was judged.
    std::function<void()> whileAsked;
};

using kyttest::AddAircraft;
using kyttest::Log;
using kyttest::LoggedRegistration;

// Every file of a folder with its bytes, so that a refused import can be shown to have changed nothing.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // A lock file stays once made and names its last taker: no data.
        if (name.endsWith(QStringLiteral("lock"))) continue;
        files[name] = kyttest::ReadAll(QDir(folder).filePath(name));
    }
    return files;
}

using Entries = QList<QPair<QString, QByteArray>>;

// A zip of the given entry names and contents, written with libzip so that it may hold what no sender writes.
void WriteZip(const QString& path, const Entries& entries) {
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class PackageImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sender's folder: VH-AAA is 2 and VH-BBB is 3, and Cat flew VH-BBB.
        kytdb::KytDatabase().OpenDatabase(sender.path());
        kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
        AddAircraft(QStringLiteral("VH-AAA"));
        Log(QStringLiteral("Cat"), AddAircraft(QStringLiteral("VH-BBB")));
        // The receiving folder holds VH-BBB as 2, and Ann.
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Ann"))->Save();
        AddAircraft(QStringLiteral("VH-BBB"));
        AddAircraft(QStringLiteral("VH-ZZZ"));
        kytdb::KytDatabase().CloseDatabase();
    }

    QString SenderFile(const QString& name) const { return QDir(sender.path()).filePath(name); }
    QString Package() const { return QDir(work.path()).filePath(QStringLiteral("Update.kytp")); }

    void WriteSenderPackage() {
        kyt::platform::ZipWriter writer(kytdb::EntryKind::OpenRegularAt);
        writer.ZipFileName = Package();
        writer.BaseFolder = sender.path();
        for (const char* name : {"Aircraft.dat", "Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A"}) {
            writer.AddFilePattern(SenderFile(QString::fromLatin1(name)));
        }
        ASSERT_TRUE(writer.Run()) << writer.LastError().toStdString();
    }

    // Imports a package of those entries into the receiving folder, which must refuse it without a question; the one
    // message shown.
    std::string RefusalOf(const Entries& entries) {
        WriteZip(Package(), entries);
        prompts.told.clear();
        prompts.asked.clear();
        EXPECT_NE(Run({Package(), receiver.path()}), 0);
        EXPECT_EQ(prompts.told.size(), 1);
        // A package that cannot come in is refused before the user is asked to confirm it.
        EXPECT_TRUE(prompts.asked.isEmpty());
        return prompts.told.value(0).toStdString();
    }

    // Cat made in the receiving folder, and a rename of Cat to Robert in another program killed at the count-th
    // step of that kind.
    void RenameOfCatKilledAt(kytdb::CrewFilesChange::Step at, int count) {
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
        kytdb::KytDatabase().CloseDatabase();
        const pid_t child = fork();
        if (child == 0) {
            kytdb::CrewMemberLock cat(receiver.path(), QStringLiteral("Cat"));
            kytdb::CrewMemberLock robert(receiver.path(), QStringLiteral("Robert"));
            if (!cat.TryAcquire() || !robert.TryAcquire()) _exit(4);
            int reached = 0;
            kytdb::CrewFilesChange::Rename(receiver.path(), QStringLiteral("Cat"), QStringLiteral("Robert"),
                                           [&](kytdb::CrewFilesChange::Step step) {
                                               if (step == at && ++reached == count) raise(SIGKILL);
                                           });
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the rename was never cut short";
    }

    int Run(const QStringList& arguments) {
        ImportProgram program(prompts, QString());
        return program.Run(arguments);
    }

    QTemporaryDir sender;
    QTemporaryDir receiver;
    QTemporaryDir work;
    ScriptedPrompts prompts;
};

TEST_F(PackageImportTest, TheArgumentsAreCheckedBeforeAnythingElse) {
    const QString missing = QDir(work.path()).filePath(QStringLiteral("None.kytp"));
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{}, QStringLiteral("The KYT package (.kytp) file path was not specified.")},
        {{"a b.kytp", "folder", "x"},
         QStringLiteral("The program expects one or two command line parameters. Received 3 arguments from command "
                        "line: 'a b.kytp folder x'")},
        {{missing, receiver.path()}, QStringLiteral("KYT package: '") + missing + QStringLiteral("' does not exist.")},
    };
    for (const Case& c : cases) {
        prompts.told.clear();
        EXPECT_NE(Run(c.arguments), 0);
        EXPECT_EQ(prompts.told, QStringList{c.message});
        EXPECT_TRUE(prompts.asked.isEmpty());
    }
}

// Kyt's own choice when it is given no folder: its folder when that holds the administrator's settings, else the
// per-user folder.
TEST(DefaultDataFolderTest, IsTheProgramsFolderOnlyWhenItHoldsTheAdministratorsSettings) {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir program;
    const QString perUser =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Kyt"));
    EXPECT_EQ(ImportProgram::DefaultDataFolder(program.path()), perUser);
    EXPECT_TRUE(QFileInfo(perUser).isDir());
    kyttest::WriteAll(QDir(program.path()).filePath(QStringLiteral("Admin.60C")), QByteArray());
    EXPECT_EQ(ImportProgram::DefaultDataFolder(program.path()), program.path());
    QStandardPaths::setTestModeEnabled(false);
}

// The package's file name says nothing: the name asked about is the one its entries give.
TEST_F(PackageImportTest, ANewCrewMemberAppearsWithTheLogbookOnTheFoldersAircraft) {
    WriteSenderPackage();
    ASSERT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Are you sure you want to import the KYT package for 'Cat' "
                                                        "into '") +
                                         receiver.path() + QStringLiteral("'?")});
    EXPECT_EQ(prompts.told,
              QStringList{QStringLiteral("'Cat' was successfully imported to '") + receiver.path() + u'\''});
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    EXPECT_TRUE(kytdb::KytDatabase().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_TRUE(kytdb::KytDatabase().Pilots()->Exists(QStringLiteral("Ann")));
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-BBB"));
    EXPECT_TRUE(kytdb::KytDatabase().Aircraft()->Exists(QStringLiteral("VH-ZZZ")));
    EXPECT_TRUE(kytdb::KytDatabase().Aircraft()->Exists(QStringLiteral("VH-AAA")));
    kytdb::KytDatabase().CloseDatabase();
    // Nothing of the unpacking is left beside the crew's files.
    EXPECT_THAT(QDir(receiver.path()).entryList({".kytp-import-*"}, QDir::AllEntries | QDir::Hidden),
                ::testing::IsEmpty());
}

// The package judged before the question is the one imported: another put at its path while the user is asked (a
// damaged one, another crew member's files under Cat's names, a second name of another package's file, a link)
// changes nothing of what comes in.
TEST_F(PackageImportTest, APackageSwappedWhileTheUserIsAskedImportsTheOneJudged) {
    WriteSenderPackage();
    const QByteArray judged = kyttest::ReadAll(Package());
    kytdb::DayRemarksRecord remark;
    remark.TheDate = kyttest::kLoggedFlightDay;
    remark.Remarks.SetText(QStringLiteral("Ann's"));
    const Entries annsAsCats = {{"Cat.60D", QByteArray()}, {"Cat.60R", remark.ToBytes()}};
    const QString others = QDir(work.path()).filePath(QStringLiteral("others.kytp"));
    const QString swapped = QDir(work.path()).filePath(QStringLiteral("swapped.kytp"));
    const auto renamedOver = [&](const Entries& entries) {
        WriteZip(swapped, entries);
        ASSERT_EQ(::rename(QFile::encodeName(swapped), QFile::encodeName(Package())), 0);
    };
    const auto replacedBy = [&](const std::function<bool()>& make) {
        WriteZip(others, annsAsCats);
        ASSERT_TRUE(QFile::remove(Package()));
        ASSERT_TRUE(make());
    };
    const struct {
        const char* swap;
        std::function<void()> run;
    } swaps[] = {
        {"a damaged package renamed over it",
         [&] {
             renamedOver({{"Cat.60D", QByteArray(7, '\xff')}});
         }},
        {"Ann's files under Cat's names renamed over it", [&] { renamedOver(annsAsCats); }},
        {"a second name of another package",
         [&] { replacedBy([&] { return ::link(QFile::encodeName(others), QFile::encodeName(Package())) == 0; }); }},
        {"a link to another package", [&] { replacedBy([&] { return QFile::link(others, Package()); }); }},
    };
    for (const auto& swap : swaps) {
        SCOPED_TRACE(swap.swap);
        QFile::remove(Package());
        QFile::remove(others);
        kyttest::WriteAll(Package(), judged);
        prompts.told.clear();
        prompts.whileAsked = swap.run;
        EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
        prompts.whileAsked = nullptr;
        for (const char* file : {"Cat.60D", "Cat.60R"}) {
            EXPECT_EQ(kyttest::ReadAll(QDir(receiver.path()).filePath(QString::fromLatin1(file))),
                      kyttest::ReadAll(SenderFile(QString::fromLatin1(file))))
                << file;
        }
    }
}

// Into a folder whose file system keeps the locks on this computer (a bindfs mirror, as sshfs or a share that GNOME's
// file manager mounted) the question before the import says what can happen if another computer uses the folder at
// the same time, and the road out; the import goes in as ever.
TEST_F(PackageImportTest, TheQuestionTellsOfAFolderWhoseLocksStayOnThisComputer) {
    WriteSenderPackage();
    const QString mirrored = QDir(work.path()).filePath(QStringLiteral("mirror"));
    const kyttest::FuseMirror mirror(receiver.path(), mirrored);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    ASSERT_EQ(Run({Package(), mirrored}), 0) << prompts.told.join(u'\n').toStdString();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0], QStringLiteral("Are you sure you want to import the KYT package for 'Cat' into '") +
                                    mirrored + QStringLiteral("'?\n\n") +
                                    kytdb::LockedWrites::LocalLocksWarning(mirrored));
    EXPECT_THAT(prompts.asked[0].toStdString(),
                ::testing::HasSubstr("through another mount of the same folder, does not see them"));
    EXPECT_TRUE(QFileInfo::exists(QDir(receiver.path()).filePath(QStringLiteral("Cat.60D"))));
}

// Only the administrator may replace crew members' records: a wrong password imports nothing.
TEST_F(PackageImportTest, ASetAdministratorPasswordIsAskedFirst) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Administrator()->SetPassword(QStringLiteral("secret"));
    kytdb::KytDatabase().CloseDatabase();
    const auto before = Snapshot(receiver.path());
    prompts.password = QStringLiteral("guess");
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_EQ(prompts.told, QStringList{QStringLiteral("The password is incorrect. The package was not imported.")});
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(Snapshot(receiver.path()), before);
    prompts.told.clear();
    prompts.asked.clear();
    prompts.password = QStringLiteral("secret");
    EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    EXPECT_EQ(prompts.asked.size(), 2);
}

// Damaged administrator's settings hold no password to check, and let no import in: the refusal tells where the
// newest whole copy is among the automatic backups of the folder's options (kept relative to that folder), or else
// the road that needs none. Nothing is asked, and nothing changes.
TEST_F(PackageImportTest, DamagedAdministratorsSettingsAreRefusedNamingTheirWholeCopy) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    const auto options = kytdb::KytDatabase().Options();
    options->setAutomaticBackupFolder(QStringLiteral("backups"));
    options->Save();
    kytdb::KytDatabase().CloseDatabase();
    const QString admin = QDir(receiver.path()).filePath(QStringLiteral("Admin.60C"));
    const QByteArray whole = kyttest::ReadAll(admin);
    kyttest::WriteAll(admin, whole.left(100));
    const QString zip = QDir(receiver.path()).filePath(QStringLiteral("backups/2026-12-01 KYT Pilot Data.zip"));
    const struct {
        const char* what;
        std::function<void()> backUp;
        QString advice;
    } cases[] = {
        {"no automatic backup", [] {},
         QStringLiteral("No automatic backup holds a whole 'Admin.60C': move the damaged file out of the data folder, "
                        "then set a new administrator's password with File > Change Admin Password in the crew "
                        "summary.")},
        {"an automatic backup holding a whole copy",
         [&] {
             ASSERT_TRUE(QDir(receiver.path()).mkdir(QStringLiteral("backups")));
             WriteZip(zip, {{QStringLiteral("Admin.60C"), whole}});
         },
         QStringLiteral("The newest whole 'Admin.60C' is in the automatic backup '") + zip +
             QStringLiteral("': unpack 'Admin.60C' from it into the data folder, in place of the damaged one, while "
                            "no program has the folder open.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.backUp();
        prompts.told.clear();
        EXPECT_NE(Run({Package(), receiver.path()}), 0);
        ASSERT_EQ(prompts.told.size(), 1);
        EXPECT_TRUE(prompts.told[0].endsWith(QStringLiteral("so the package was not imported. ") + c.advice))
            << prompts.told[0].toStdString();
        EXPECT_TRUE(prompts.asked.isEmpty());
        EXPECT_EQ(kyttest::ReadAll(admin), whole.left(100));
        EXPECT_FALSE(QFileInfo::exists(QDir(receiver.path()).filePath(QStringLiteral("Cat.60D"))));
    }
}

TEST_F(PackageImportTest, AReplacedCrewMemberIsNamedInTheQuestionAndNoAnswerChangesNothing) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    const auto before = Snapshot(receiver.path());
    prompts.answer = false;
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_THAT(prompts.asked[0].toStdString(), ::testing::HasSubstr("will be replaced"));
    EXPECT_TRUE(prompts.told.isEmpty());
    EXPECT_EQ(Snapshot(receiver.path()), before);
}

// A file the import would change that is a link is refused by name before the first step, as a save refuses it:
// set aside, it could not be put back. Nothing changes, here or where the link points, and no working folder stays.
TEST_F(PackageImportTest, ALinkAmongTheFilesAnImportWouldChangeIsRefusedBeforeAnyChange) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    QTemporaryDir outside;
    for (const char* file : {"Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A", "Aircraft.dat"}) {
        SCOPED_TRACE(file);
        const QString path = QDir(receiver.path()).filePath(QString::fromLatin1(file));
        const QString target = QDir(outside.path()).filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QFile::rename(path, target) && QFile::link(target, path));
        const auto before = kyttest::TreeBytes(receiver.path());
        const auto outsideBefore = kyttest::TreeBytes(outside.path());
        prompts.told.clear();
        EXPECT_NE(Run({Package(), receiver.path()}), 0);
        ASSERT_EQ(prompts.told.size(), 1);
        // A crew file's name is named as the load names it, before the question; the register's as a write does.
        const QString refusal =
            QString::fromLatin1(file).startsWith(QStringLiteral("Cat"))
                ? kytdb::ErrorDescriptions::NotADataFile(path, QStringLiteral("a link"))
                : QStringLiteral("The file '%1' is a link: Kyt does not write through links.").arg(path);
        EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr(refusal.toStdString()));
        EXPECT_EQ(kyttest::TreeBytes(receiver.path()), before);
        EXPECT_EQ(kyttest::TreeBytes(outside.path()), outsideBefore);
        ASSERT_TRUE(QFile::remove(path) && QFile::rename(target, path));
    }
}

// Every entry of a folder as what it is, never opened unless it is a regular file: a FIFO's opening would wait.
std::map<QString, std::string> EntryKinds(const QString& folder) {
    std::map<QString, std::string> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        const QString name = QDir(folder).relativeFilePath(path);
        if (name.endsWith(QStringLiteral("lock"))) continue;
        entries[name] = S_ISREG(info.st_mode)   ? kyttest::ReadAll(path).toStdString()
                        : S_ISLNK(info.st_mode) ? "<link to " + QFile::symLinkTarget(path).toStdString() + '>'
                                                : "<mode " + std::to_string(info.st_mode & S_IFMT) + '>';
    }
    return entries;
}

// Only a data file is ever replaced: a folder (with what it holds), a FIFO or a link to nothing at any of the names of
// a crew member the folder holds refuses the package before the question, named as the load names it, and stays.
TEST_F(PackageImportTest, AnEntryThatIsNoDataFileAtACrewMembersNameRefusesThePackageAndStays) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    struct Kind {
        const char* kind;
        std::function<void(const QString&)> put;
    };
    const std::vector<Kind> kinds{
        {"a folder",
         [](const QString& path) {
             ASSERT_TRUE(QDir().mkdir(path));
             kyttest::WriteAll(path + QStringLiteral("/notes.txt"), "the user's notes");
         }},
        {"a named pipe (FIFO)",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }},
        {"a link that leads nowhere",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/Cat"), path)); }},
    };
    QTemporaryDir aside;
    for (const char* file : {"Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(file) + " " + kind.kind);
            const QString path = QDir(receiver.path()).filePath(QString::fromLatin1(file));
            const QString kept = QDir(aside.path()).filePath(QString::fromLatin1(file));
            ASSERT_TRUE(QFile::rename(path, kept));
            kind.put(path);
            const auto before = EntryKinds(receiver.path());
            prompts.told.clear();
            prompts.asked.clear();
            EXPECT_NE(Run({Package(), receiver.path()}), 0);
            ASSERT_EQ(prompts.told.size(), 1);
            EXPECT_THAT(prompts.told[0].toStdString(),
                        ::testing::HasSubstr(
                            kytdb::ErrorDescriptions::NotADataFile(path, QLatin1String(kind.kind)).toStdString()));
            EXPECT_TRUE(prompts.asked.isEmpty());
            EXPECT_EQ(EntryKinds(receiver.path()), before);
            ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
            ASSERT_TRUE(QFile::rename(kept, path));
        }
    }
}

// A crew member whom a cut, empty or missing settings file damages is mended by a whole package, which is the road out
// the load gives: they open with the package's password.
TEST_F(PackageImportTest, ACrewMemberDamagedByACutSettingsFileIsReplacedByAWholePackage) {
    kytdb::KytDatabase().OpenDatabase(sender.path());
    kytdb::KytDatabase().Pilots()->Item(QStringLiteral("Cat"))->SetPassword(QStringLiteral("meow"));
    kytdb::KytDatabase().CloseDatabase();
    WriteSenderPackage();
    struct Case {
        const char* damage;
        std::function<void(const QString&)> apply;
    };
    const std::vector<Case> cases{
        {"cut", [](const QString& path) { kyttest::WriteAll(path, kyttest::ReadAll(path).left(100)); }},
        {"empty", [](const QString& path) { kyttest::WriteAll(path, QByteArray()); }},
        {"missing", [](const QString& path) { QFile::remove(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        if (!kytdb::KytDatabase().Pilots()->Exists(QStringLiteral("Cat")))
            kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
        kytdb::KytDatabase().CloseDatabase();
        const QString settings = QDir(receiver.path()).filePath(QStringLiteral("Cat.60C"));
        c.apply(settings);
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        ASSERT_EQ(kytdb::KytDatabase().DamagedPilotNames(), QStringList{QStringLiteral("Cat")});
        kytdb::KytDatabase().CloseDatabase();
        prompts.told.clear();
        EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
        EXPECT_EQ(kyttest::ReadAll(settings), kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60C"))));
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        EXPECT_TRUE(kytdb::KytDatabase().DamagedPilotNames().isEmpty());
        EXPECT_TRUE(
            kytdb::KytDatabase().Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QStringLiteral("meow")));
        kytdb::KytDatabase().CloseDatabase();
    }
}

TEST_F(PackageImportTest, ACrewMemberOpenInKytIsRefusedAndChangesNothingUntilKytLetsGo) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("CAT"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    auto kyt = std::make_unique<kyttest::CrewLockHolder>(receiver.path(), QStringLiteral("CAT"), QStringLiteral("kyt"));
    ASSERT_TRUE(kyt->Held());
    const auto before = Snapshot(receiver.path());
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("close Kyt first"));
    EXPECT_THAT(prompts.told[0].toStdString(),
                ::testing::HasSubstr("on the computer '" + QSysInfo::machineHostName().toStdString() + "'"));
    EXPECT_EQ(Snapshot(receiver.path()), before);

    kyt.reset();
    prompts.told.clear();
    EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    // The import's own locks go with it; their files stay.
    for (const QString& name :
         QDir(receiver.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("lock")))
        EXPECT_EQ(kytdb::LockFile::Look(QDir(receiver.path()).filePath(name)), kytdb::LockFile::State::Free)
            << name.toStdString();
}

TEST_F(PackageImportTest, APackageThatCouldWriteOutsideTheCrewMembersFilesIsRefusedAndChangesNothing) {
    const QByteArray day = kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60D")));
    const QByteArray aircraft = kyttest::ReadAll(SenderFile(QStringLiteral("Aircraft.dat")));
    struct Case {
        const char* what;
        Entries entries;
        const char* reason;
    };
    const Case cases[] = {
        {"a parent folder", {{"Aircraft.dat", aircraft}, {"../x.60D", day}}, "not a plain file name"},
        {"an absolute path", {{"Aircraft.dat", aircraft}, {receiver.path() + "/x.60D", day}}, "not a plain file name"},
        {"a folder entry", {{"Aircraft.dat", aircraft}, {"Cat/", {}}, {"Cat.60D", day}}, "not a plain file name"},
        {"the global options",
         {{"Aircraft.dat", aircraft}, {"Cat.60D", day}, {"GlobalOptions.dat", day}},
         "not a crew member's data file"},
        {"two registers",
         {{"Aircraft.dat", aircraft}, {"AIRCRAFT.DAT", aircraft}, {"Cat.60D", day}},
         "aircraft register twice"},
        {"two crew members",
         {{"Aircraft.dat", aircraft}, {"Cat.60D", day}, {"Dan.60L", day}},
         "more than one crew member"},
        {"two crew members' files of one kind",
         {{"Aircraft.dat", aircraft}, {"Cat.60D", day}, {"Cat.60R", {}}, {"Dan.60R", {}}},
         "more than one crew member"},
        {"the administrator", {{"Aircraft.dat", aircraft}, {"Admin.60D", day}, {"Admin.60C", day}}, "administrator"},
        {"no day file", {{"Aircraft.dat", aircraft}, {"Cat.60L", day}}, "no crew member's day file"},
        {"a name no crew member can have", {{"Aircraft.dat", aircraft}, {"C*t.60D", day}}, "name is not valid"},
    };
    const auto before = Snapshot(receiver.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refusal = RefusalOf(c.entries);
        EXPECT_THAT(refusal, ::testing::HasSubstr("cannot be imported"));
        EXPECT_THAT(refusal, ::testing::HasSubstr(c.reason));
        EXPECT_TRUE(prompts.asked.isEmpty());
        EXPECT_EQ(Snapshot(receiver.path()), before);
        EXPECT_FALSE(QFileInfo::exists(QDir(receiver.path()).filePath(QStringLiteral("../x.60D"))));
    }
}

TEST_F(PackageImportTest, ACorruptOrSymlinkedPackageIsRefusedAndChangesNothing) {
    const auto before = Snapshot(receiver.path());
    // Not a zip at all.
    kyttest::WriteAll(Package(), QByteArray("PK\x03\x04 not really a zip"));
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_EQ(Snapshot(receiver.path()), before);
    // An entry stored as a symbolic link.
    WriteZip(Package(), {{"Cat.60D", "/etc/passwd"}});
    zip_t* archive = zip_open(QFile::encodeName(Package()).constData(), 0, nullptr);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_file_set_external_attributes(archive, 0, 0, ZIP_OPSYS_UNIX, (0120777u) << 16), 0);
    ASSERT_EQ(zip_close(archive), 0);
    prompts.told.clear();
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("not a plain file name"));
    EXPECT_EQ(Snapshot(receiver.path()), before);
}

// Entries that are whole zip members but no data files of their kind: the crew member's stored files must not be
// swapped for them.
TEST_F(PackageImportTest, FilesTheLibraryCannotReadAreRefusedAndChangeNothing) {
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    const QByteArray day = kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60D")));
    const QByteArray register_ = kyttest::ReadAll(SenderFile(QStringLiteral("Aircraft.dat")));
    const QByteArray settings = kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60C")));
    // Whole records, but a day whose duty begins at a time no day holds: the crew member would open, and every
    // reading of that day would fail.
    kytdb::DayRecord unreadable;
    unreadable.DayNumber = static_cast<int32_t>(kyttest::kLoggedFlightDay);
    unreadable.Duty1On = 40000;
    struct Case {
        const char* name;
        Entries entries;
    } cases[] = {
        {"a day file cut short", {{"Aircraft.dat", register_}, {"Cat.60D", QByteArray(7, '\xff')}}},
        {"a day file the library cannot read", {{"Aircraft.dat", register_}, {"Cat.60D", day + unreadable.ToBytes()}}},
        {"a register that is not whole records", {{"Aircraft.dat", register_ + "x"}, {"Cat.60D", day}}},
        {"a register shorter than one record", {{"Aircraft.dat", register_.left(45)}, {"Cat.60D", day}}},
        {"a garbage register", {{"Aircraft.dat", QByteArray(92, '\xff')}, {"Cat.60D", day}}},
        {"a register with a blank record", {{"Aircraft.dat", register_ + QByteArray(46, '\0')}, {"Cat.60D", day}}},
        {"an empty settings file", {{"Aircraft.dat", register_}, {"Cat.60D", day}, {"Cat.60C", {}}}},
        {"a settings file cut short", {{"Aircraft.dat", register_}, {"Cat.60D", day}, {"Cat.60C", settings.left(100)}}},
        {"a settings file too long", {{"Aircraft.dat", register_}, {"Cat.60D", day}, {"Cat.60C", settings + "x"}}},
    };
    const auto before = Snapshot(receiver.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(RefusalOf(c.entries), ::testing::HasSubstr("damaged"));
        EXPECT_EQ(Snapshot(receiver.path()), before);
    }
}

// A logbook names its aircraft by their number in the register it was written with: without that register its
// entries would land on whatever aircraft this folder's register numbers so.
TEST_F(PackageImportTest, ALogbookWithEntriesComesInOnlyWithTheRegisterOfItsAircraft) {
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    const QByteArray day = kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60D")));
    const QByteArray logbook = kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60L")));
    // Cat's entry is on VH-BBB, which is 3 in the sender's register.
    kytdb::AircraftRecord onlyAAA;
    onlyAAA.ID = 2;
    onlyAAA.Registration.SetText(QStringLiteral("VH-AAA"));
    struct Case {
        const char* name;
        Entries entries;
        const char* reason;
    } cases[] = {
        {"no register", {{"Cat.60D", day}, {"Cat.60L", logbook}}, "holds no aircraft register"},
        {"an empty register", {{"Aircraft.dat", {}}, {"Cat.60D", day}, {"Cat.60L", logbook}}, "register is empty"},
        {"a register without the logged aircraft",
         {{"Aircraft.dat", onlyAAA.ToBytes()}, {"Cat.60D", day}, {"Cat.60L", logbook}},
         "names an aircraft (number 3) that its aircraft register does not hold"},
    };
    const auto before = Snapshot(receiver.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(RefusalOf(c.entries), ::testing::HasSubstr(c.reason));
        EXPECT_EQ(Snapshot(receiver.path()), before);
    }
    // A logbook without entries needs no register.
    WriteZip(Package(), {{"Cat.60D", day}, {"Cat.60L", {}}});
    prompts.told.clear();
    EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
}

// Only the package's logbook is numbered to the package's register: a logbook the package has none in place of is
// numbered to this folder's register already and keeps its aircraft.
TEST_F(PackageImportTest, ALogbookThePackageDoesNotReplaceKeepsItsAircraft) {
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    Log(QStringLiteral("Cat"), kytdb::KytDatabase().Aircraft()->Item(QStringLiteral("VH-ZZZ"))->ID());
    kytdb::KytDatabase().CloseDatabase();
    WriteZip(Package(), {{"Aircraft.dat", kyttest::ReadAll(SenderFile(QStringLiteral("Aircraft.dat")))},
                         {"Cat.60D", kyttest::ReadAll(SenderFile(QStringLiteral("Cat.60D")))}});
    ASSERT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-ZZZ"));
    kytdb::KytDatabase().CloseDatabase();
}

// The register cannot grow when the merge writes it (a full disk): the crew member's files were moved in by then,
// and the folder's own files, the crew member's older ones among them, come back.
TEST_F(PackageImportTest, AFailedMergePutsTheFoldersFilesBack) {
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    // A register larger than the import's journal, which is written before the merge.
    for (int i = 0; i < 8; ++i) AddAircraft(QStringLiteral("VH-R%1").arg(i));
    kytdb::KytDatabase().CloseDatabase();
    const auto before = Snapshot(receiver.path());
    // Files no larger than the register, so that only its growth meets the limit.
    const QByteArray senderRegister = kyttest::ReadAll(SenderFile(QStringLiteral("Aircraft.dat")));
    const qint64 largest = before.value(QStringLiteral("Aircraft.dat")).size();
    ASSERT_LE(senderRegister.size(), largest);
    WriteZip(Package(), {{"Aircraft.dat", senderRegister}, {"Cat.60D", QByteArray()}});
    {
        kyttest::FileSizeLimit limit(largest);
        EXPECT_NE(Run({Package(), receiver.path()}), 0);
    }
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("could not be merged"));
    EXPECT_EQ(Snapshot(receiver.path()), before);
}

// Another program removes what the import made and reads back (its working folder whole, the package's register
// there, or the logbook moved in) at each step before it is read: the import is refused and leaves the folder as it
// was, or, where the file was read before it went, is done whole with Cat's flight on VH-BBB. Never done with the file
// read as none: a register of no aircraft leaves Cat's flight on the folder's aircraft of the sender's number of
// VH-BBB (VH-ZZZ), and a logbook of no entries leaves Cat without it.
TEST_F(PackageImportTest, WhatTheImportMadeIsNeverReadAsNoneOnceAnotherProgramRemovedIt) {
    using Step = kyt::packageimport::PackageImport::Step;
    WriteSenderPackage();
    const auto before = Snapshot(receiver.path());
    const auto workingFolder = [](const QString& data) {
        const QStringList found = QDir(data).entryList({".kytp-import-*"}, QDir::Dirs | QDir::Hidden);
        return found.size() == 1 ? QDir(data).filePath(found[0]) : QString();
    };
    using Removal = std::function<bool(const QString& data)>;
    const Removal folderWhole = [&](const QString& data) { return QDir(workingFolder(data)).removeRecursively(); };
    const Removal registerThere = [&](const QString& data) {
        return QFile::remove(workingFolder(data) + "/Aircraft.dat");
    };
    const Removal logbook = [](const QString& data) { return QFile::remove(data + "/Cat.60L"); };
    const Removal logbookThere = [&](const QString& data) {
        return QFile::remove(workingFolder(data) + "/unpacked/Cat.60L");
    };
    struct Case {
        std::string what;
        Removal remove;
        Step at;
        int occurrence;
    };
    std::vector<Case> cases;
    for (const auto& [what, remove] : {std::pair{"the working folder", folderWhole}, {"the register", registerThere}}) {
        cases.push_back({what, remove, Step::Unpacked, 1});
        cases.push_back({what, remove, Step::Begun, 1});
        for (int file = 1; file <= 5; ++file) cases.push_back({what, remove, Step::FileMovedIn, file});
        cases.push_back({what, remove, Step::AircraftNoted, 1});
    }
    // The logbook is renumbered where it was unpacked once the aircraft are noted, and is the fourth file moved in
    // after that; the import's last step looks that it is still there.
    cases.push_back({"the logbook unpacked", logbookThere, Step::AircraftNoted, 1});
    for (const auto& [at, occurrence] : {std::pair{Step::FileMovedIn, 4}, {Step::FileMovedIn, 5}})
        cases.push_back({"the logbook moved in", logbook, at, occurrence});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + " removed at step " + std::to_string(static_cast<int>(c.at)) + ", occurrence " +
                     std::to_string(c.occurrence));
        QTemporaryDir folder;
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            kyttest::WriteAll(QDir(folder.path()).filePath(file.key()), file.value());
        kyt::packageimport::PackageImport import(folder.path(), Package());
        ASSERT_TRUE(import.Read()) << import.Problem().toStdString();
        int reached = 0;
        bool removed = false;
        import.SetStepObserver([&](Step step) {
            if (step == c.at && ++reached == c.occurrence) removed = c.remove(folder.path());
        });
        const kytdb::ChangeOutcome outcome = import.Import();
        ASSERT_TRUE(removed);
        if (outcome.IsDone()) {
            kytdb::KytDatabase().OpenDatabase(folder.path());
            QString flown;
            EXPECT_NO_THROW(flown = LoggedRegistration(QStringLiteral("Cat"))) << "Cat came without the flight";
            EXPECT_EQ(flown, QStringLiteral("VH-BBB"));
            kytdb::KytDatabase().CloseDatabase();
        } else {
            EXPECT_TRUE(import.TakenBack()) << outcome.Text().toStdString();
            EXPECT_EQ(Snapshot(folder.path()), before) << outcome.Text().toStdString();
        }
    }
}

// An entry refused as it is unpacked (larger than allowed, or than the disk takes) is named with why, and the
// folder stays as it was.
TEST_F(PackageImportTest, AnOversizedEntryIsRefusedWhileExtractingAndChangesNothing) {
    const struct {
        const char* what;
        qint64 size;
        qint64 limit;  // what the disk takes of one file, or 0 for no limit
        const char* told;
    } cases[] = {
        {"larger than allowed", kyt::packageimport::PackageImport::kMaxEntryBytes + 1, 0,
         "the file 'Cat.60D' could not be unpacked: Cat.60D is larger than allowed"},
        {"larger than the disk takes", 4096, 1024, "the file 'Cat.60D' could not be unpacked: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.told.clear();
        WriteZip(Package(), {{"Cat.60D", QByteArray(c.size, '\0')}});
        const auto before = Snapshot(receiver.path());
        {
            std::optional<kyttest::FileSizeLimit> limit;
            if (c.limit > 0) limit.emplace(c.limit);
            EXPECT_NE(Run({Package(), receiver.path()}), 0);
        }
        ASSERT_EQ(prompts.told.size(), 1);
        EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr(c.told));
        EXPECT_EQ(Snapshot(receiver.path()), before);
    }
}

// ---- what an interrupted change's leftovers found in the data folder may make the importer do ----

// A working folder of Ann's whose journal names a file of hers; the entries given are links out of the folder.
struct PlantedLink {
    const char* what;
    QString workingFolder;
    // Links by path below the data folder and the path below the outside folder they point at.
    QList<QPair<QString, QString>> links;
    QByteArray journal;
    QStringList setAside;
    // Whether the user is told of a working folder left as it is (a link is no working folder at all).
    bool told;
};

const QByteArray kAnnsJournal = R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})";
const QByteArray kAnnSetAside = R"({"crew":"Ann","files":["Ann.60D"],"existed":["Ann.60D"],"addedAircraft":[]})";

// A folder outside the data folder: files, a change's working folder and a journal for the links to point at.
void FillOutside(const QString& outside) {
    ASSERT_TRUE(QDir(outside).mkpath(QStringLiteral("files")) &&
                QDir(outside).mkpath(QStringLiteral("change/set-aside")));
    kyttest::WriteAll(outside + QStringLiteral("/files/keep.txt"), "a file of someone else's");
    kyttest::WriteAll(outside + QStringLiteral("/files/Ann.60D"), "outside's Ann");
    kyttest::WriteAll(outside + QStringLiteral("/change/journal"), kAnnSetAside);
    kyttest::WriteAll(outside + QStringLiteral("/change/set-aside/Ann.60D"), "outside's set-aside Ann");
    kyttest::WriteAll(outside + QStringLiteral("/journal"), kAnnsJournal);
}

// A link in the data folder is never a working folder, a journal or a set-aside file of a change: neither the
// library's opening of the folder nor the importer's start removes, moves or writes anything through one, and a
// link is never moved in over a crew file.
TEST_F(PackageImportTest, LinksPlantedWhereAChangesFilesWouldBeNeverTakeItOutsideTheDataFolder) {
    WriteSenderPackage();
    QTemporaryDir outside;
    FillOutside(outside.path());
    const QString folder = QStringLiteral(".kytp-import-Ann-AbCdEf");
    const PlantedLink cases[] = {
        {"a working folder without a journal", {}, {{".kytp-import-Zz-123456", "files"}}, {}, {}, false},
        {"a working folder with a journal", {}, {{".kyt-restore-Ann-123456", "change"}}, {}, {}, false},
        {"a journal", folder, {{folder + "/journal", "journal"}}, {}, {}, true},
        {"a set-aside file", folder, {{folder + "/set-aside/Ann.60D", "files/Ann.60D"}}, kAnnSetAside, {}, true},
        {"the folder of set-aside files", folder, {{folder + "/set-aside", "files"}}, kAnnSetAside, {}, true},
        {"a link in a working folder without a journal", folder, {{folder + "/inner", "files"}}, {}, {}, false},
    };
    const QString annsDays = QDir(receiver.path()).filePath(QStringLiteral("Ann.60D"));
    const QByteArray annsOwn = kyttest::ReadAll(annsDays);
    const auto outsideBefore = kyttest::TreeBytes(outside.path());
    for (const PlantedLink& c : cases) {
        SCOPED_TRACE(c.what);
        const QDir data(receiver.path());
        if (!c.workingFolder.isEmpty()) ASSERT_TRUE(data.mkpath(c.workingFolder));
        if (!c.journal.isEmpty()) kyttest::WriteAll(data.filePath(c.workingFolder + "/journal"), c.journal);
        for (const auto& [link, target] : c.links) {
            data.mkpath(QFileInfo(data.filePath(link)).path());
            ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath(target), data.filePath(link)));
        }
        const auto check = [&](const QStringList& told) {
            EXPECT_EQ(kyttest::TreeBytes(outside.path()), outsideBefore);
            EXPECT_FALSE(QFileInfo(annsDays).isSymLink());
            EXPECT_EQ(kyttest::ReadAll(annsDays), annsOwn);
            EXPECT_EQ(told.filter(folder).size(), c.told ? 1 : 0) << told.join(u'\n').toStdString();
        };
        kytdb::KytDatabase database;
        database.OpenDatabase(receiver.path());
        check(database.InterruptedChangesLeft());
        database.CloseDatabase();
        prompts.told.clear();
        EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
        check(prompts.told);
        // What the next row plants starts from a folder without this row's.
        for (const auto& [link, target] : c.links) QFile::remove(data.filePath(link));
        if (!c.workingFolder.isEmpty()) QDir(data.filePath(c.workingFolder)).removeRecursively();
    }
}

// The importer tells of a change it cannot take back, leaves its working folder as it is, and goes on.
TEST_F(PackageImportTest, AChangeThatCannotBeTakenBackIsToldByTheImporterAndLeftAsItIs) {
    WriteSenderPackage();
    const QString folder = QDir(receiver.path()).filePath(QStringLiteral(".kyt-restore-Ann-AbCdEf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    kyttest::WriteAll(folder + QStringLiteral("/journal"), kAnnsJournal.left(20));
    const auto annBefore = kyttest::ReadAll(QDir(receiver.path()).filePath(QStringLiteral("Ann.60D")));
    EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    ASSERT_EQ(prompts.told.size(), 2);
    EXPECT_EQ(prompts.told[0], QStringLiteral("A restore of the files of 'Ann' was cut short and could not be taken "
                                              "back: its journal cannot be read. Its working folder "
                                              "'.kyt-restore-Ann-AbCdEf' in '") +
                                   QDir::toNativeSeparators(receiver.path()) +
                                   QStringLiteral("' was left as it is: check the files of 'Ann', and remove that "
                                                  "folder once they are right."));
    EXPECT_THAT(prompts.told[1].toStdString(), ::testing::HasSubstr("successfully imported"));
    EXPECT_EQ(kyttest::ReadAll(folder + QStringLiteral("/journal")), kAnnsJournal.left(20));
    EXPECT_EQ(kyttest::ReadAll(QDir(receiver.path()).filePath(QStringLiteral("Ann.60D"))), annBefore);
}

// Eight changes that cannot be taken back are told in one message: five of them and how many more, the whole list a
// click away.
TEST_F(PackageImportTest, ManyChangesThatCannotBeTakenBackAreToldInOneMessageOfAScreenful) {
    WriteSenderPackage();
    for (int change = 0; change < 8; ++change) {
        const QString folder = QDir(receiver.path()).filePath(QStringLiteral(".kyt-restore-Ann-AbCdE%1").arg(change));
        ASSERT_TRUE(QDir().mkpath(folder));
        kyttest::WriteAll(folder + QStringLiteral("/journal"), kAnnsJournal.left(20));
    }
    EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    ASSERT_EQ(prompts.told.size(), 2);
    EXPECT_EQ(prompts.told[0].count(QStringLiteral("could not be taken back")), 5) << prompts.told[0].toStdString();
    EXPECT_TRUE(prompts.told[0].contains(QStringLiteral("… and 3 more"))) << prompts.told[0].toStdString();
    ASSERT_EQ(prompts.details.size(), 1);
    EXPECT_EQ(prompts.details[0].count(QStringLiteral("could not be taken back")), 8);
}

// Another import holding the crew member is named as such: closing Kyt would not help.
TEST_F(PackageImportTest, ACrewMemberAnotherImportHoldsIsRefusedNamingThatImport) {
    WriteSenderPackage();
    kyttest::CrewLockHolder other(receiver.path(), QStringLiteral("Cat"), QStringLiteral("kytpackageimport"));
    ASSERT_TRUE(other.Held());
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("another package import"));
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::Not(::testing::HasSubstr("Kyt")));
}

// A package of a name that another program is making at that moment (New, Save As) is refused as every road that
// makes a name tells it: being made there, not a making cut short that waits to be taken back. Nothing is asked.
TEST_F(PackageImportTest, ANameAnotherProgramIsMakingIsRefusedAsBeingMadeThere) {
    WriteSenderPackage();
    kyttest::StoppedMaking making(receiver.path(), QStringLiteral("cat"));
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    making.Release();
    ASSERT_EQ(prompts.told.size(), 1);
    const std::string told = prompts.told[0].toStdString();
    EXPECT_THAT(told, ::testing::HasSubstr("' cannot be imported: 'cat' is in use on the computer '"));
    EXPECT_THAT(told, ::testing::EndsWith("': a crew member of this name is being made there."));
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// A rename of Cat to Robert cut short in another program is finished by the importer's start, which says so, and its
// question says that the package's Cat comes in as a new crew member.
TEST_F(PackageImportTest, TheStartTellsOfARenameItFinishedAndTheQuestionThatCatIsNew) {
    WriteSenderPackage();
    RenameOfCatKilledAt(kytdb::CrewFilesChange::Step::FileChanging, 3);
    prompts.answer = false;
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_EQ(prompts.told, QStringList{QStringLiteral("A rename of the files of 'Cat' was cut short and was "
                                                       "finished: the files of 'Cat' are now those of 'Robert'.")});
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_THAT(prompts.asked[0].toStdString(), ::testing::HasSubstr("'Cat' is not in that folder now"));
    EXPECT_TRUE(QFileInfo::exists(QDir(receiver.path()).filePath(QStringLiteral("Robert.60C"))));
}

// A damaged Cat of the folder is named as damaged: with cut settings, the question says so and the package makes Cat
// whole; with a folder in a file's place, the load's text says to move it out, before any question, and nothing
// changes.
TEST_F(PackageImportTest, ADamagedCrewMemberIsNamedAsDamagedAndAWholePackageMakesThemWhole) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    const QDir data(receiver.path());
    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("Cat.60R"))));
    ASSERT_TRUE(data.mkdir(QStringLiteral("Cat.60R")));
    const auto before = kyttest::TreeBytes(receiver.path(), false);
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("Cat.60R' is a folder"));
    EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("ove it out of the data folder"));
    EXPECT_EQ(kyttest::TreeBytes(receiver.path(), false), before);

    ASSERT_TRUE(data.rmdir(QStringLiteral("Cat.60R")));
    ASSERT_TRUE(QFile(data.filePath(QStringLiteral("Cat.60C"))).resize(100));
    prompts.told.clear();
    EXPECT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_THAT(prompts.asked[0].toStdString(),
                ::testing::HasSubstr("'Cat' in that folder is damaged: the file '" +
                                     data.filePath(QStringLiteral("Cat.60C")).toStdString() +
                                     "' is cut short (100 bytes). Their files will be replaced by the package's"));
    kytdb::KytDatabase database;
    database.OpenDatabase(receiver.path());
    EXPECT_TRUE(database.DamagedPilotNames().isEmpty());
    EXPECT_TRUE(database.Pilots()->Exists(QStringLiteral("Cat")));
    database.CloseDatabase();
}

// Cat's files in two spellings in the folder, of her day file or of another: the package, which names her in
// either, is refused with the text the load tells, before any question, and nothing changes.
TEST_F(PackageImportTest, ANameInTwoSpellingsInTheFolderIsToldAndNotImported) {
    WriteSenderPackage();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Cat"))->Save();
    kytdb::KytDatabase().CloseDatabase();
    const QDir data(receiver.path());
    for (const char* copy : {"CAT.60D", "cat.60L"}) {
        SCOPED_TRACE(copy);
        const QString second = data.filePath(QLatin1String(copy));
        ASSERT_TRUE(QFile::copy(data.filePath(QStringLiteral("Cat") + second.right(4)), second));
        const auto before = kyttest::TreeBytes(receiver.path(), false);
        prompts.asked.clear();
        prompts.told.clear();
        EXPECT_NE(Run({Package(), receiver.path()}), 0);
        EXPECT_TRUE(prompts.asked.isEmpty());
        ASSERT_EQ(prompts.told.size(), 1);
        EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr(second.toStdString()));
        EXPECT_THAT(prompts.told[0].toStdString(), ::testing::HasSubstr("all but one of these spellings"));
        EXPECT_EQ(kyttest::TreeBytes(receiver.path(), false), before);
        ASSERT_TRUE(QFile::remove(second));
    }
}

// A rename of Cat that a program of another computer left unfinished keeps the name: the importer tells that rename,
// not a Kyt to close.
TEST_F(PackageImportTest, ARenameAnotherComputerLeftIsToldByItsOwnText) {
    WriteSenderPackage();
    RenameOfCatKilledAt(kytdb::CrewFilesChange::Step::Begun, 1);
    const kyttest::OtherComputersHold cat(
        QDir(receiver.path()).filePath(kytdb::CrewMemberLock::FileName(QStringLiteral("Cat"))), "otherpc");
    const kyttest::OtherComputersHold robert(
        QDir(receiver.path()).filePath(kytdb::CrewMemberLock::FileName(QStringLiteral("Robert"))), "otherpc");
    ASSERT_TRUE(cat.Held() && robert.Held());
    const auto before = kyttest::TreeBytes(receiver.path(), false);
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
    const QString told = prompts.told.join(u'\n');
    EXPECT_THAT(told.toStdString(), ::testing::HasSubstr("rename"));
    EXPECT_THAT(told.toStdString(), ::testing::HasSubstr("otherpc"));
    EXPECT_THAT(told.toStdString(), ::testing::Not(::testing::HasSubstr("please close Kyt first")));
    EXPECT_EQ(kyttest::TreeBytes(receiver.path(), false), before);
}

// What a killed import left of the library's own (a temporary file of a rewrite) is found at the importer's next start,
// which only reads, and goes once this program takes the lock it was written under; the lock file stays.
TEST_F(PackageImportTest, WhatAKilledImportLeftOfTheLibrarysOwnGoesUnderItsLockAfterTheStart) {
    WriteSenderPackage();
    const QDir data(receiver.path());
    const QString temporary = data.filePath(QStringLiteral(".kyt-save-Aircraft.dat-AbCd1234"));
    const pid_t child = fork();
    if (child == 0) {
        const kytdb::SharedFilesLock lock(receiver.path());
        kyttest::WriteAll(temporary, "half a register");
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFileInfo::exists(temporary));
    ASSERT_TRUE(QFileInfo::exists(data.filePath(kytdb::SharedFilesLock::FileName())));
    prompts.answer = false;
    EXPECT_NE(Run({Package(), receiver.path()}), 0);
    EXPECT_TRUE(QFileInfo::exists(temporary));
    { const kytdb::SharedFilesLock lock(receiver.path()); }
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_TRUE(QFileInfo::exists(data.filePath(kytdb::SharedFilesLock::FileName())));
}

// The sender's files of Cat as package entries, less those of the kinds left out.
Entries SenderEntries(const QString& senderFolder, const QStringList& leftOut = {}) {
    Entries entries;
    for (const char* name : {"Aircraft.dat", "Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A"}) {
        const QString file = QString::fromLatin1(name);
        if (leftOut.contains(file.section(u'.', 1))) continue;
        entries.append({file, kyttest::ReadAll(QDir(senderFolder).filePath(file))});
    }
    return entries;
}

// Files an earlier crew member left under a name that is no crew member's of the folder (no day file) are never read
// as the new one's: an import of a package of that name, whole or without the kind of file left, is refused as a new
// crew member of that name is, naming the file, and changes nothing. Once the file is moved out, Cat comes in whole
// under one spelling.
TEST_F(PackageImportTest, FilesAnEarlierCrewMemberLeftUnderTheNameRefuseItsImportAsTheyRefuseANewOne) {
    const QDir data(receiver.path());
    struct Leftover {
        const char* file;
        const char* kindLeftOut;
    };
    for (const Leftover& leftover : {Leftover{"cat.60R", "60R"}, Leftover{"CAT.60C", "60C"}, Leftover{"cAt.60L", "60L"},
                                     Leftover{"cat.60L.pending", "60L"}}) {
        const QString path = data.filePath(QString::fromLatin1(leftover.file));
        // A copy of Ann's file of that kind: what an import that took it over would show as Cat's.
        const QString kind = QString::fromLatin1(leftover.file).section(u'.', 1, 1);
        kyttest::WriteAll(path, kyttest::ReadAll(data.filePath(QStringLiteral("Ann.") + kind)) + "left");
        const std::string refusal =
            ("The data folder still holds the file \"" + path + "\" under this name").toStdString();
        const auto before = Snapshot(receiver.path());
        for (const QStringList& leftOut : {QStringList{}, QStringList{QString::fromLatin1(leftover.kindLeftOut)}}) {
            SCOPED_TRACE(std::string(leftover.file) + " package without: " + leftOut.join(u',').toStdString());
            EXPECT_THAT(RefusalOf(SenderEntries(sender.path(), leftOut)), ::testing::HasSubstr(refusal));
            EXPECT_EQ(Snapshot(receiver.path()), before);
        }
        SCOPED_TRACE(std::string(leftover.file) + " new crew member");
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        try {
            kytdb::KytDatabase().Pilots()->Add(QStringLiteral("CAT"))->Save();
            ADD_FAILURE() << "a new CAT was made";
        } catch (const kytdb::KytError& error) {
            EXPECT_THAT(error.Description().toStdString(), ::testing::HasSubstr(refusal));
        }
        kytdb::KytDatabase().CloseDatabase();
        EXPECT_EQ(Snapshot(receiver.path()), before);
        ASSERT_TRUE(QFile::remove(path));
    }
    // What stands under the name in another spelling and is no file refuses it too: a link that leads nowhere, a
    // folder at the day file's name.
    const QString link = data.filePath(QStringLiteral("caT.60A"));
    const QString folder = data.filePath(QStringLiteral("CAT.60D"));
    for (const QString& path : {link, folder}) {
        SCOPED_TRACE(path.toStdString());
        const auto before = Snapshot(receiver.path());
        ASSERT_TRUE(path == link ? QFile::link(QStringLiteral("/nonexistent/Cat"), path) : QDir().mkdir(path));
        // Each told as what it is.
        const QString entry = path == link ? u'"' + path + QStringLiteral("\" (a link that leads nowhere)")
                                           : QStringLiteral("the folder \"") + path + u'"';
        EXPECT_THAT(RefusalOf(SenderEntries(sender.path())),
                    ::testing::HasSubstr(("The data folder still holds " + entry).toStdString()));
        ASSERT_TRUE(path == link ? QFile::remove(path) : QDir().rmdir(path));
        EXPECT_EQ(Snapshot(receiver.path()), before);
    }
    prompts.told.clear();
    WriteZip(Package(), SenderEntries(sender.path(), {QStringLiteral("60R")}));
    ASSERT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    // The remarks file the package has none of is made new.
    EXPECT_EQ(data.entryList({QStringLiteral("cat.*")}, QDir::Files),
              (QStringList{"Cat.60A", "Cat.60C", "Cat.60D", "Cat.60L", "Cat.60R"}));
    EXPECT_FALSE(kyttest::ReadAll(data.filePath(QStringLiteral("Cat.60R"))).endsWith("left"));
}

// A package needs only the day file: the kinds of file it lacks are made with the import, as New makes them, so that
// a crew member new to the folder comes in whole, since a load makes no file.
TEST_F(PackageImportTest, APackageOfTheDayFileAloneBringsAWholeCrewMember) {
    const QDir data(receiver.path());
    WriteZip(Package(), SenderEntries(sender.path(), {"60R", "60C", "60L", "60A"}));
    ASSERT_EQ(Run({Package(), receiver.path()}), 0) << prompts.told.join(u'\n').toStdString();
    EXPECT_EQ(data.entryList({QStringLiteral("cat.*")}, QDir::Files),
              (QStringList{"Cat.60A", "Cat.60C", "Cat.60D", "Cat.60L", "Cat.60R"}));
    kytdb::KytDatabase database;
    database.OpenDatabase(receiver.path());
    EXPECT_TRUE(database.Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_TRUE(database.DamagedPilotText(QStringLiteral("Cat")).isEmpty());
    database.CloseDatabase();
}

// A lock file made a moment ago that names no holder yet: a program that meets it waits that moment (about a second)
// before it takes the lock over.
void PlantNamelessLock(const QString& path) {
    kyttest::WriteAll(path, QByteArray());
}

// The lock file of a holder that has ended, on this computer: a program that meets it takes the lock over at once.
void PlantEndedHolderLock(const QString& path) {
    kyttest::WriteAll(path, "99999999\nkyt\n" + QSysInfo::machineHostName().toUtf8() + '\n');
}

// The importer holds the name before it looks at the folder: while it waits for the name's lock (a lock file made a
// moment ago), another program that makes "CAT" and lets the name go before the importer takes it is seen by the
// importer as CAT, whose files it then replaces, never as a second spelling beside theirs; and once the importer
// holds the name, the other program is refused. Either way the folder holds Cat's files under one spelling.
TEST_F(PackageImportTest, TheSpellingIsDecidedUnderTheNamesLockWhileAnotherProgramMakesTheName) {
    WriteSenderPackage();
    const QDir data(receiver.path());
    const QString lock = data.filePath(kytdb::CrewMemberLock::FileName(QStringLiteral("Cat")));
    PlantNamelessLock(lock);
    // Before the fork: the importer may open the lock file before this process is scheduled again.
    kyttest::EventWatch opens(receiver.path(), IN_OPEN);
    const pid_t child = fork();
    if (child == 0) {
        kyt::packageimport::PackageImport import(receiver.path(), Package());
        _exit(import.Read() && import.Import().IsDone() ? 0 : 1);
    }
    // Stopped as it first reads the lock file it waits on.
    const QString lockName = QFileInfo(lock).fileName();
    const auto readsTheLock = [&](const inotify_event& event) {
        return event.len > 0 && QString::fromUtf8(event.name) == lockName;
    };
    const bool stopped = opens.WhileStoppedAt(child, readsTheLock, [&] {
        // The other program meets the name free: the lock file the importer waits on goes, and comes back as that of
        // a holder that ended once the other program is done.
        const bool waiting = QFileInfo::exists(lock) && QFileInfo(lock).size() == 0;
        if (waiting) QFile::remove(lock);
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        try {
            kytdb::KytDatabase().Pilots()->Add(QStringLiteral("CAT"))->Save();
        } catch (const kytdb::KytError& error) {
            EXPECT_THAT(error.Description().toStdString(), ::testing::HasSubstr("'CAT' is in use"));
        }
        kytdb::KytDatabase().CloseDatabase();
        if (waiting) PlantEndedHolderLock(lock);
    });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import failed";
    QStringList spellings;
    for (const QString& file : data.entryList({QStringLiteral("cat.*")}, QDir::Files))
        spellings << file.section(u'.', 0, 0);
    spellings.removeDuplicates();
    EXPECT_EQ(spellings.size(), 1) << spellings.join(u' ').toStdString();
    EXPECT_EQ(data.entryList({QStringLiteral("cat.*")}, QDir::Files).size(), 5);
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    EXPECT_EQ(kytdb::KytDatabase().Pilots()->Count(), 2);
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-BBB"));
    kytdb::KytDatabase().CloseDatabase();
}

}  // namespace
