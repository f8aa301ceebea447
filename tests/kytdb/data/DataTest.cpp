/*
 * Exercises the folder that holds the crew members' files: opening and reloading it, and adding,
 * finding, renaming and deleting crew members. Each test gets its own temporary folder, which
 * SetUp opens as the current database. Data keeps that database behind static calls, so the
 * objects from NewPilots and PilotViews act on the folder that was last opened with success.
 * Several tests change files directly and then call OpenDatabase or RefreshDatabase, because the
 * crew list is read at the load. Refused and failed operations are mostly checked by comparing the
 * folder's file list before and after.
 */
#include "kytdb/api/PilotViews.h"
#include "kytdb/data/Data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// The literals are above the int32_t maximum, so the casts turn them into the negative numbers
// that the errors carry.
constexpr int32_t kGeneral = static_cast<int32_t>(0x80040001);
constexpr int32_t kInvalidName = static_cast<int32_t>(0x80040003);
constexpr int32_t kPilotNotFound = static_cast<int32_t>(0x80040005);
constexpr int32_t kPilotExists = static_cast<int32_t>(0x8004000B);

// The set of files that belongs to one crew member: adding must create all of them, renaming must
// move them and deleting must remove them.
const QStringList kExtensions{".60D", ".60R", ".60C", ".60L", ".60A"};

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hashing at cost 4, the lowest that bcrypt allows, keeps the tests quick. The cost is
        // part of the stored hash, and the settings conversion test expects it there.
        SetupOptionsAll::SetPasswordHashCost(4);
        // Credentials stay in memory, so a test neither reads nor changes those of the user who
        // runs it. This comes before the open so that the open already uses it.
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
        ASSERT_TRUE(dir.isValid());
        // The slash at the end lets Path join a name by plain concatenation, and error texts that
        // name the folder contain it too.
        folder = dir.path() + "/";
        Data::OpenDatabase(dir.path());
    }

    QString Path(const QString& name) const { return folder + name; }
    // A folder of that name does not count as the file. The checks on letter case need a file
    // system that tells "Alice" from "ALICE".
    bool Exists(const QString& name) const { return QFileInfo(Path(name)).isFile(); }
    // Hidden files and folders are left out, and the sorting lets two lists be compared directly.
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    void AddPilot(const QString& name) { NewPilots()->Add(name)->Save(); }

    // Replaces the whole notices file with these records, one after another, 532 bytes each.
    void WriteCrewRecords(const std::vector<NotificationCrewRecord>& records) {
        QByteArray bytes;
        for (const auto& r : records) bytes += r.ToBytes();
        kyttest::WriteAll(Path("NotificationsCrew.dat"), bytes);
    }

    // An accepted date of 0 stands for a notice not yet accepted, which is what decides whether a
    // delete clears the record.
    static NotificationCrewRecord CrewRecord(int32_t notice, const QString& name, double accepted) {
        NotificationCrewRecord r;
        r.NotificationRecordNumber = notice;
        r.PilotName.SetText(name);
        r.AcceptedDate = accepted;
        return r;
    }

    QTemporaryDir dir;
    QString folder;
};

// SetUp opened the folder without a slash at the end and this test sets it with one; both must
// give the same single slash.
TEST_F(DataTest, FolderIsKeptWithOneTrailingSlash) {
    EXPECT_EQ(Data::GetDataDirectory(), folder);
    Data::SetDataDirectory(folder);
    EXPECT_EQ(Data::GetDataDirectory(), folder);
}

TEST_F(DataTest, EmptyFolderHasNoCrewButGetsItsSharedFiles) {
    EXPECT_EQ(Data::GetPilotCount(), 0);
    EXPECT_TRUE(Exists("GlobalOptions.dat"));
    EXPECT_TRUE(Exists("Admin.60C"));
    EXPECT_TRUE(Exists("Aircraft.dat"));
}

// Opening a folder again changes nothing in it: the shared settings already hold all that the open completes,
// so they are not written again, and a changed setting still is.
TEST_F(DataTest, OpeningAgainWritesNoSharedSettings) {
    AddPilot("Ann");
    const QByteArray before = kyttest::ReadAll(Path("GlobalOptions.dat"));
    // The stamp is compared as well as the bytes, because a rewrite with equal content would not
    // show in the bytes alone.
    const FileStamp stamp = FileStamp::Of(Path("GlobalOptions.dat"));
    Data::OpenDatabase(dir.path());
    Data::RefreshDatabase();
    EXPECT_TRUE(stamp.Matches(FileStamp::Of(Path("GlobalOptions.dat"))));
    EXPECT_EQ(kyttest::ReadAll(Path("GlobalOptions.dat")), before);

    GlobalOptionsRecord changed = Data::GetGlobalOptionsRecord();
    changed.SMTPUseSSLPort = 465;
    Data::StoreGlobalOptionsChange(changed);
    EXPECT_FALSE(stamp.Matches(FileStamp::Of(Path("GlobalOptions.dat"))));
    // Opening again reads the folder afresh, so the 465 found afterwards came from the file and
    // not from memory.
    Data::OpenDatabase(dir.path());
    EXPECT_EQ(Data::GetGlobalOptionsRecord().SMTPUseSSLPort, 465);
}

// One name to check and the exact text expected for it; an empty message means that the name is
// accepted.
struct NameCase {
    const char* label;
    QString name;
    QString message;
};

TEST_F(DataTest, NewNamesAreCheckedInOrderWithTheirMessages) {
    AddPilot("Alice");
    const QString tooLong = "This pilot name is too long.\r\nThe maximum length for a pilot name is 20 characters.";
    const QString special =
        "Please ensure the file does not contain any of the following special characters:\r\\ / : * ? \" | < > ";
    const QString blank = "This pilot name cannot be blank.";
    const QString edgeBlank = "A pilot name cannot begin or end with a blank.";
    const QString unstorable = "This pilot name contains characters that cannot be stored.";
    // Names with two faults fix the order of the checks: 21 blanks are too long before they are
    // blank, and "../x" fails on its slash before its leading dot. Twenty characters is the last
    // length that passes. The "existing" rows depend on the Alice added above.
    const std::vector<NameCase> cases{
        {"twenty characters", QString(20, 'x'), ""},
        {"twenty-one characters", QString(21, 'x'), tooLong},
        {"twenty-one blanks", QString(21, ' '), tooLong},
        {"empty", "", blank},
        {"blanks", "   ", blank},
        {"backslash", "a\\b", special},
        {"slash", "a/b", special},
        {"colon", "a:b", special},
        {"asterisk", "a*b", special},
        {"question mark", "a?b", special},
        {"double quote", "a\"b", special},
        {"bar", "a|b", special},
        {"less-than", "a<b", special},
        {"greater-than", "a>b", special},
        {"dot-dot path", "../x", special},
        {"NULs only", QString(3, QChar(0)), special},
        {"leading blank", " Bob", edgeBlank},
        {"trailing blank", "Bob ", edgeBlank},
        {"tab", "Bo\tb", special},
        {"outside the code page", QString::fromUtf8("Пилот"), unstorable},
        {"leading dot", ".bob", "A pilot name cannot begin with a dot."},
        {"one dot", ".", "A pilot name cannot begin with a dot."},
        {"dots only", "..", "A pilot name cannot begin with a dot."},
        {"dots and a slash", "./..", special},
        {"code page letters", QString::fromUtf8("Zoë €"), ""},
        {"existing", "Alice", "The pilot already exists."},
        {"existing in other case", "ALICE", "The pilot already exists."},
        {"reserved", "Admin", "Admin is a reserved pilot name."},
        {"reserved in capitals", "ADMIN", "Admin is a reserved pilot name."},
        {"reserved in small letters", "admin", "Admin is a reserved pilot name."},
    };
    for (const NameCase& c : cases) {
        // The check returns its text instead of throwing, and accepted names are not added, so the
        // rows do not affect one another.
        EXPECT_EQ(Data::ValidateNewPilotName(c.name), c.message) << c.label;
    }
}

TEST_F(DataTest, AddingCreatesAllFiveFilesAndAnEntry) {
    AddPilot("Alice");
    for (const QString& ext : kExtensions) EXPECT_TRUE(Exists("Alice" + ext)) << ext.toStdString();
    EXPECT_EQ(QFileInfo(Path("Alice.60D")).size(), 168);  // the blank record of today
    // A settings file has one exact size, whatever is in it.
    EXPECT_EQ(QFileInfo(Path("Alice.60C")).size(), 13937);
    EXPECT_EQ(Data::GetPilotCount(), 1);
    // Positions start at 1, so with one crew member 2 is already out of bounds.
    EXPECT_EQ(Data::GetPilotNameAt(1), "Alice");
    // The settings are found although the name is given in other letter case.
    EXPECT_EQ(Data::GetSetupOptions("alice")->KYTDBDatabaseVersion(), 4);
    kyttest::ExpectKytError([] { Data::GetPilotNameAt(2); }, static_cast<int32_t>(0x80040002),
                            "Index: 2 out of bounds");
}

TEST_F(DataTest, AddRefusesTakenAndBadNamesBeforeWritingAnything) {
    AddPilot("Alice");
    const QStringList before = Files();
    const auto pilots = NewPilots();
    // A name taken in other letter case is refused too, and the error repeats the caller's
    // spelling.
    kyttest::ExpectKytError([&] { pilots->Add("aLICE"); }, kPilotExists, "Pilot already exists: aLICE");
    // Add wraps the text of the name check in its own "Invalid Name: " prefix and throws it.
    kyttest::ExpectKytError([&] { pilots->Add(QString(21, 'x')); }, kInvalidName,
                            "Invalid Name: This pilot name is too long.\r\nThe maximum length for a pilot name is "
                            "20 characters.");
    kyttest::ExpectKytError([&] { pilots->Add("admin"); }, kInvalidName,
                            "Invalid Name: Admin is a reserved pilot name.");
    // Each refusal came from Add itself, before there was an object to save, so no file may have
    // appeared.
    EXPECT_EQ(Files(), before);
}

TEST_F(DataTest, OnlyACrewMemberMadeByAddCreatesFiles) {
    // As a notice's addressee read from the notices file would be made.
    const auto stranger = NewPilot("Stranger");
    kyttest::ExpectKytError([&] { stranger->Save(); }, kPilotNotFound, "Pilot not found: Stranger");
    // A new crew member's password is blank and would match here; an unknown one matches nothing,
    // not even the blank.
    EXPECT_FALSE(stranger->PasswordMatches(""));
    EXPECT_FALSE(Exists("Stranger.60C"));
    EXPECT_FALSE(Exists("Stranger.60D"));
}

TEST_F(DataTest, ListingFindsDayFilesInAnyCaseAndNothingElse) {
    QTemporaryDir other;
    const QString o = other.path() + "/";
    kyttest::WriteAll(o + "Alpha.60D", {});
    kyttest::WriteAll(o + "beta.60d", {});
    kyttest::WriteAll(o + "Gamma.60C", {});
    kyttest::WriteAll(o + ".hidden.60D", {});
    QDir(o).mkdir("Folder.60D");
    // Gamma has no day file, ".hidden.60D" is hidden and "Folder.60D" is a folder, so none of them
    // is listed. The second argument caps the number of names, as the next call with 1 shows.
    EXPECT_EQ(Data::GetPilotNamesInFolder(o, 32000), (QStringList{"Alpha", "beta"}));
    EXPECT_EQ(Data::GetPilotNamesInFolder(o, 1), (QStringList{"Alpha"}));
    EXPECT_EQ(Data::GetPilotCount(), 0);  // the open database is untouched
}

TEST_F(DataTest, CallersCaseMapsToTheStoredFiles) {
    AddPilot("Alice");
    // A settings file left in other letter case, as a copy from elsewhere might have it.
    QFile::rename(Path("Alice.60R"), Path("ALICE.60R"));
    Data::RefreshDatabase();
    EXPECT_FALSE(Exists("Alice.60R"));  // the stored spelling was found, not a second file made

    const auto pilot = PilotViews::GetPilot("aLiCe");
    // The object keeps the spelling it was asked for, while Equals ignores letter case.
    EXPECT_EQ(pilot->Name(), "aLiCe");
    EXPECT_TRUE(pilot->Equals(PilotViews::GetPilot("Alice")));
    pilot->setPassword("secret");
    pilot->Save();
    EXPECT_TRUE(PilotViews::GetPilot("ALICE")->PasswordMatches("secret"));
    // The save went into the existing "Alice.60C"; a file under the caller's spelling would have
    // split the crew member in two.
    EXPECT_FALSE(Exists("aLiCe.60C"));

    NewPilots()->Rename("alice", "Carol");
    // A folder without notices gets no addressee file from the rename.
    EXPECT_EQ(Files(), (QStringList{"Admin.60C", "Aircraft.dat", "Carol.60A", "Carol.60C", "Carol.60D", "Carol.60L",
                                    "Carol.60R", "GlobalOptions.dat"}));
    // The password set before the rename still matches, so the settings moved with the name.
    EXPECT_TRUE(PilotViews::GetPilot("carol")->PasswordMatches("secret"));
}

TEST_F(DataTest, RenameMovesFilesAndNoticesThenReloads) {
    AddPilot("Alice");
    AddPilot("Bob");
    // Two records name Alice in different letter case, one open and one accepted; the rename must
    // change both and leave Bob's alone.
    WriteCrewRecords({CrewRecord(1, "Alice", 0), CrewRecord(2, "ALICE", 45000.5), CrewRecord(3, "Bob", 0)});
    NewPilots()->Rename("Alice", "Carol");
    for (const QString& ext : kExtensions) {
        EXPECT_TRUE(Exists("Carol" + ext));
        EXPECT_FALSE(Exists("Alice" + ext));
    }
    EXPECT_FALSE(Data::PilotExists("Alice"));
    EXPECT_TRUE(Data::PilotExists("Carol"));
    const auto records = Data::ReadNotificationCrewRecords(Path("NotificationsCrew.dat"));
    ASSERT_EQ(records.size(), 3u);
    // The name field is 20 bytes filled up with blanks, so nothing of a longer old name can remain
    // behind a shorter new one.
    EXPECT_EQ(records[0].PilotName.Raw(), QByteArray("Carol").leftJustified(20, ' '));
    EXPECT_EQ(records[1].PilotName.Text(), "Carol");
    EXPECT_EQ(records[1].AcceptedDate, 45000.5);
    EXPECT_EQ(records[2].PilotName.Text(), "Bob");
}

TEST_F(DataTest, RenameChecksTheNewNameLikeANewCrewMember) {
    AddPilot("Alice");
    AddPilot("Bob");
    const auto pilots = NewPilots();
    // The new name is compared without regard to letter case, so "BOB" collides with Bob.
    kyttest::ExpectKytError([&] { pilots->Rename("Alice", "BOB"); }, kPilotExists, "Pilot already exists: BOB");
    kyttest::ExpectKytError([&] { pilots->Rename("Alice", "../evil"); }, kInvalidName,
                            "Invalid Name: Please ensure the file does not contain any of the following special "
                            "characters:\r\\ / : * ? \" | < > ");
    kyttest::ExpectKytError([&] { pilots->Rename("Nobody", "Carol"); }, kPilotNotFound, "Pilot not found: Nobody");
    EXPECT_TRUE(Exists("Alice.60D"));
    EXPECT_TRUE(Exists("Bob.60D"));

    // The only crew member that matches the new name is the one being renamed, so this is no
    // collision.
    pilots->Rename("Alice", "ALICE");  // a change of letter case alone
    EXPECT_TRUE(Exists("ALICE.60D"));
    EXPECT_EQ(Data::GetPilotNameAt(Data::FindPilotIndex("alice")), "ALICE");
}

// The refusal says why: the file of the new name that is in the way.
TEST_F(DataTest, RenameNeverOverwritesAFileOfTheNewName) {
    AddPilot("Alice");
    // The second leftover differs from the new name in letter case and must still be found, and
    // reported in its own spelling.
    const std::vector<QString> leftovers{"Carol.60R", "CAROL.60L"};
    for (const QString& leftover : leftovers) {
        kyttest::WriteAll(Path(leftover), "kept");
        const QStringList before = Files();
        kyttest::ExpectKytError(
            [] { NewPilots()->Rename("Alice", "Carol"); }, kGeneral,
            "Error occurred renaming 'Alice' to 'Carol' in '" + folder + "': the file '" + leftover + "' exists");
        // An unchanged list shows that no file of Alice was moved before the refusal.
        EXPECT_EQ(Files(), before) << leftover.toStdString();
        EXPECT_EQ(kyttest::ReadAll(Path(leftover)), "kept");
        EXPECT_TRUE(Data::PilotExists("Alice"));
        // Removed so that the next round meets its own leftover alone.
        QFile::remove(Path(leftover));
    }
}

TEST_F(DataTest, RenameMovesEverythingBackWhenTheNoticesCannotBeWritten) {
    AddPilot("Alice");
    QFile::remove(Path("NotificationsCrew.dat"));
    // A folder in place of the notices file makes the write fail for every user, which file
    // permissions would not do for root.
    QDir(folder).mkdir("NotificationsCrew.dat");
    const QStringList before = Files();
    EXPECT_THROW(NewPilots()->Rename("Alice", "Carol"), KytError);
    // Files lists no folders, so the blocking one is in neither list and the comparison covers
    // just the real files.
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(Data::PilotExists("Alice"));
}

TEST_F(DataTest, DeleteRemovesFilesAndUnacceptedNoticesOnly) {
    AddPilot("Alice");
    AddPilot("Bob");
    WriteCrewRecords({CrewRecord(1, "Alice", 0), CrewRecord(2, "alice", 45000), CrewRecord(3, "Bob", 0)});
    const auto pilots = NewPilots();
    EXPECT_TRUE(pilots->Delete(pilots->Item("ALICE")));
    for (const QString& ext : kExtensions) EXPECT_FALSE(Exists("Alice" + ext)) << ext.toStdString();
    EXPECT_EQ(Data::GetPilotCount(), 1);
    EXPECT_FALSE(Data::PilotExists("Alice"));

    const QByteArray bytes = kyttest::ReadAll(Path("NotificationsCrew.dat"));
    // Deleting keeps the length of the file: the open record is overwritten with zeros in place,
    // so the records behind it stay at 532 and 1064.
    ASSERT_EQ(bytes.size(), 3 * 532);
    EXPECT_EQ(bytes.left(532), QByteArray(532, '\0'));
    // Alice's accepted notice outlives her, still under the spelling it was stored with.
    EXPECT_EQ(NotificationCrewRecord::FromBytes(bytes.mid(532, 532)).PilotName.Text(), "alice");
    EXPECT_EQ(NotificationCrewRecord::FromBytes(bytes.mid(1064, 532)).PilotName.Text(), "Bob");

    // The name is gone from the loaded list, so a second delete is refused instead of passing
    // quietly.
    kyttest::ExpectKytError([&] { pilots->Delete(NewPilot("Alice")); }, kPilotNotFound, "Pilot not found: Alice");
}

TEST_F(DataTest, CrewRecordsKeepAPartialTailAndReadOnlyWholeRecords) {
    WriteCrewRecords({CrewRecord(1, "Alice", 0)});
    QFile file(Path("NotificationsCrew.dat"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("tail");
    file.close();
    Data::RenamePilotInCrewRecords(Path("NotificationsCrew.dat"), "alice", "Bob");
    const QByteArray bytes = kyttest::ReadAll(Path("NotificationsCrew.dat"));
    // One record of 532 bytes and the 4 bytes of the tail: the rename changes the record in place
    // and does not cut the file to whole records.
    EXPECT_EQ(bytes.size(), 536);
    EXPECT_TRUE(bytes.endsWith("tail"));
    const auto records = Data::ReadNotificationCrewRecords(Path("NotificationsCrew.dat"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].PilotName.Text(), "Bob");
    // A file that does not exist reads as no records, not as an error.
    EXPECT_TRUE(Data::ReadNotificationCrewRecords(Path("Missing.dat")).empty());
}

TEST_F(DataTest, LookupsGiveTheCallersSpellingAndRefuseUnknownNames) {
    AddPilot("Alice");
    EXPECT_EQ(Data::FindPilotIndex("ALICE"), 1);
    // Since positions start at 1, 0 is free to mean that the name was not found.
    EXPECT_EQ(Data::FindPilotIndex("Bob"), 0);
    EXPECT_EQ(PilotViews::GetPilot("ALICE")->Name(), "ALICE");
    kyttest::ExpectKytError([] { PilotViews::GetPilot("Bob"); }, kPilotNotFound, "Pilot not found: Bob");
    kyttest::ExpectKytError([] { Data::GetSetupOptions("Bob"); }, kPilotNotFound, "Pilot not found: Bob");
    EXPECT_THROW(Data::RefreshPilot("Bob"), KytError);

    // A day file copied in after the load is not a crew member until the next load.
    kyttest::WriteAll(Path("Late.60D"), {});
    QFile::copy(Path("Alice.60C"), Path("Late.60C"));
    // Both files are on disk, yet the name is looked up in the list made at the last load;
    // RefreshDatabase below brings it in.
    EXPECT_FALSE(Data::PilotExists("Late"));
    EXPECT_EQ(PilotViews::GetAllPilots()->Count(), 1);
    Data::RefreshDatabase();
    EXPECT_EQ(PilotViews::GetAllPilots()->Count(), 2);
    EXPECT_TRUE(PilotViews::GetAllPilots()->Exists("late"));
}

TEST_F(DataTest, AFailedLoadLeavesThePreviousDatabase) {
    AddPilot("Alice");
    kyttest::ExpectKytError([&] { Data::OpenDatabase(folder + "missing"); }, kGeneral,
                            "An error occurred when writing the global settings data. File " + folder +
                                "missing/GlobalOptions.dat: No such file or directory");
    // The failed open must not have switched the directory before it knew that the load would
    // succeed.
    EXPECT_EQ(Data::GetDataDirectory(), folder);
    EXPECT_TRUE(Data::PilotExists("Alice"));

    // A folder whose shared file cannot be read fails; the previous folder stays open.
    QTemporaryDir broken;
    // The broken folder gets a readable crew member of its own, so its shared file is the one
    // thing that stops the load.
    QFile::copy(folder + "Alice.60D", broken.path() + "/Ann.60D");
    QFile::copy(folder + "Alice.60C", broken.path() + "/Ann.60C");
    QDir(broken.path()).mkdir("GlobalOptions.dat");
    EXPECT_THROW(Data::OpenDatabase(broken.path()), KytError);
    EXPECT_EQ(Data::GetDataDirectory(), folder);
    EXPECT_EQ(Data::GetPilotCount(), 1);
    // The count is 1 for either folder, so the name is what proves that the old list is still in
    // use.
    EXPECT_TRUE(Data::PilotExists("Alice"));
    EXPECT_TRUE(PilotViews::GetPilot("Alice")->PasswordMatches(""));
}

// A safe rewrite of the crew member's logbook stopped by the system half way, as a kill or a power cut stops it.
void KillARewriteOf(const QString& path) {
    // The write runs in a child process because the signal that stops it ends the whole process.
    const pid_t child = fork();
    if (child == 0) {
        // No core file is wanted from a death that is planned.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // A write past 1024 bytes now raises SIGXFSZ, which ends the child by default; the 64 KB
        // below cross that limit before the rewrite can finish.
        const rlimit small{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        SafeFile::Write(path, QByteArray(64 * 1024, 'x'));
        // Reached only if the write was not stopped, and the parent then fails on the exit status.
        // _exit skips the normal cleanup, so the child does not run exit work that belongs to the
        // parent.
        _exit(0);
    }
    int status = 0;
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
}

// Opening only reads: the next taking of the lock that guards their file's rewrites removes them.
TEST_F(DataTest, TheNextHolderRemovesOnlyTheLibrarysOwnLeftoversOfInterruptedSaves) {
    AddPilot("X");
    const auto write = [&](const QString& name, qint64 ageInSeconds) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
        // The data has to reach the file before its time is set back; a later write of the buffer
        // would make the file look new again.
        file.flush();
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageInSeconds),
                                     QFileDevice::FileModificationTime));
    };
    // Copies a user keeps beside the data, and the temporary files of earlier versions, whatever their age.
    const QStringList kept{"X.60L.backup",    "Aircraft.dat.backup", "GlobalOptions.dat.backup",
                           "X.60D.before",    ".X.60L.backup",       "Admin.60C.backup",
                           "X.60L.bak",       "X.60L.abcdef",        "x.60d.QwErTy",
                           "Notes.txt.hyQXYC"};
    // An hour old, so age alone would be no reason to keep them; their names must be.
    for (const QString& name : kept) write(name, 3600);
    // The question's empty file is the library's once it is old; a young one may be a question being asked.
    const QString probe = QStringLiteral(".kytprobe-0123456789abcdef0123456789abcdef");
    const QString youngProbe = QStringLiteral(".kytprobe-fedcba9876543210fedcba9876543210");
    for (const QString& name : {probe, youngProbe}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The two differ only in age, one hour against five seconds, which makes age the deciding
        // point for them.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(name == probe ? -3600 : -5),
                                     QFileDevice::FileModificationTime));
    }
    const QStringList removed{".kyt-save-Admin.60C-hyQXYC4k", ".kyt-save-GlobalOptions.dat-AbCdEf12"};
    for (const QString& name : removed) write(name, 3600);
    const QByteArray logbook = kyttest::ReadAll(Path("X.60L"));
    KillARewriteOf(Path("X.60L"));
    // The rewrite had not yet taken the file's name when it was stopped, so the old content is
    // still complete.
    EXPECT_EQ(kyttest::ReadAll(Path("X.60L")), logbook);
    // A kill after the written file got its temporary name, before it took the file's, leaves it under that name;
    // the crew member's lock is free, so however young it is no save can still be writing it. Settings too are
    // written only under the crew member's lock.
    write(".kyt-save-X.60L-Killed12", 5);
    write(".kyt-save-X.60C-Killed12", 5);
    // The names start with a dot, so they are listed only with QDir::Hidden. The pattern also
    // catches whatever name the killed rewrite chose, which the test cannot know beforehand.
    const QStringList left = QDir(folder).entryList({".kyt-save-X.60?-*"}, QDir::Files | QDir::Hidden);
    // Guards the later loops: had the pattern matched nothing, they would pass without checking
    // these files.
    ASSERT_TRUE(left.contains(".kyt-save-X.60C-Killed12"));

    Data::OpenDatabase(dir.path());
    for (const QString& name : removed + left) EXPECT_TRUE(Exists(name)) << name.toStdString();
    EXPECT_TRUE(Exists(probe));
    {
        // Both locks are taken because the leftovers belong partly to the files of X and partly to
        // the shared ones. The block releases them again before the results are checked.
        kytdb::CrewMemberLock x(dir.path(), QStringLiteral("X"));
        ASSERT_TRUE(x.TryAcquire());
        const kytdb::SharedFilesLock shared(dir.path());
    }
    for (const QString& name : removed + left) EXPECT_FALSE(Exists(name)) << name.toStdString();
    for (const QString& name : kept) {
        EXPECT_TRUE(Exists(name)) << name.toStdString();
        // The content is compared too, so a kept file that was emptied or rewritten would be
        // noticed.
        EXPECT_EQ(kyttest::ReadAll(Path(name)), "partial") << name.toStdString();
    }
    EXPECT_TRUE(Exists("X.60L"));
    EXPECT_FALSE(Exists(probe));
    EXPECT_TRUE(Exists(youngProbe));
}

TEST_F(DataTest, SettingsOfTheOlderFormatAreConvertedInMemoryAndWrittenByTheFirstSave) {
    const QStringList crew{"Ann", "Ben", "Cid", "Dot", "Eve"};
    for (const QString& name : crew) AddPilot(name);
    // The older files kept no hash: each crew member's password is converted in memory when the folder is opened,
    // and the file keeps its bytes until a save of the settings.
    for (const QString& name : crew) {
        QByteArray bytes = kyttest::ReadAll(Path(name + ".60C"));
        // Sixty bytes, the length of a bcrypt hash, are replaced by as many zeros, so the file
        // keeps its exact size and only the hash is gone.
        bytes.replace(10143, 60, QByteArray(60, '\0'));
        kyttest::WriteAll(Path(name + ".60C"), bytes);
    }
    Data::OpenDatabase(dir.path());
    for (const QString& name : crew) {
        // The open must not have written: the file still has zeros where the hash goes, while the
        // blank password already matches from memory.
        EXPECT_EQ(kyttest::ReadAll(Path(name + ".60C")).mid(10143, 7), QByteArray(7, '\0')) << name.toStdString();
        EXPECT_TRUE(PilotViews::GetPilot(name)->PasswordMatches("")) << name.toStdString();
    }
    Data::GetPilotSettings("Ann")->Save();
    // "2b" marks a bcrypt hash and "04" is the cost chosen in SetUp, so the save wrote a newly
    // made hash.
    EXPECT_EQ(kyttest::ReadAll(Path("Ann.60C")).mid(10143, 7), "$2b$04$");

    // A settings file that cannot be read makes its crew member damaged; the others load.
    QFile::remove(Path("Cid.60C"));
    // A folder under the file's name cannot be read as settings, and its day file still announces
    // the crew member to the load.
    QDir(folder).mkdir("Cid.60C");
    Data::OpenDatabase(dir.path());
    EXPECT_TRUE(Data::PilotExists("Ann"));
    // A damaged crew member is kept apart from the usable ones, so ordinary lookups do not find
    // it.
    EXPECT_FALSE(Data::PilotExists("Cid"));
    // Must stop the test on null, because the next line reads through the pointer. The lookup
    // ignores letter case like the others.
    ASSERT_NE(Data::FindDamagedPilot("cid"), nullptr);
    EXPECT_EQ(Data::FindDamagedPilot("cid")->Reason, "is a folder");
}

}  // namespace
