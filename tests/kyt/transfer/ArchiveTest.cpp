#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/LoggedAircraftCheck.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// Every event as a line of text, answering questions from its script.
class RecordingObserver : public ArchiveObserver {
public:
    QStringList events;
    std::deque<OverwriteAnswer> overwriteAnswers;
    std::function<bool()> insertNext = [] { return true; };
    // Told of each event as it is recorded: a test lets another program act there.
    std::function<void(const QString&)> heard;

    void Status(const QString& strStatus) override { Record(QStringLiteral("Status ") + strStatus); }
    OverwriteAnswer OverwriteFile(const QString& strFile) override {
        Record(QStringLiteral("OverwriteFile ") + QFileInfo(strFile).fileName());
        if (overwriteAnswers.empty()) return kytCancel;
        const OverwriteAnswer answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    void ErrorNoFiles() override { Record(QStringLiteral("ErrorNoFiles")); }
    void GeneralError(const QString& strError) override { Record(QStringLiteral("GeneralError ") + strError); }
    void FloppyDriveInaccessable() override { Record(QStringLiteral("FloppyDriveInaccessable")); }
    bool FloppyInsertNext() override {
        Record(QStringLiteral("FloppyInsertNext"));
        return insertNext();
    }
    void FileCopy(const QString& strFile, int intPercentage) override {
        Record(QStringLiteral("%1 %2").arg(strFile).arg(intPercentage));
    }
    void LocalDriveFull() override { Record(QStringLiteral("LocalDriveFull")); }
    void CompletedSuccessfully() override { Record(QStringLiteral("CompletedSuccessfully")); }
    void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut) override {
        QStringList lines;
        for (const LeftOutCrewMember& crewMember : leftOut)
            lines << crewMember.pilot + QStringLiteral(": ") + crewMember.reason;
        Record(QStringLiteral("LeftOut ") + lines.join(u'|'));
    }

    QStringList Starting(const QString& prefix) const {
        QStringList found;
        for (const QString& event : events) {
            if (event.startsWith(prefix)) found << event;
        }
        return found;
    }

private:
    void Record(const QString& event) {
        events << event;
        if (heard) heard(event);
    }
};

// Disks of the test's own: a fixed free space, and a volume root of its choosing.
class FakeDisks : public ArchiveDisks {
public:
    double free = 1e12;
    QString root = QStringLiteral("/nonexistent-root/");
    double FreeBytes(const QString&) const override { return free; }
    QString RootOf(const QString&) const override { return root; }
};

// A register file of these aircraft numbers, each a C172 named after its number.
QByteArray RegisterOf(const std::vector<int16_t>& ids) {
    QByteArray bytes;
    for (int16_t id : ids) {
        kytdb::AircraftRecord record;
        record.ID = id;
        record.Registration.SetText(QStringLiteral("VH-%1").arg(id));
        record.TheType.SetText(QStringLiteral("C172"));
        bytes += record.ToBytes();
    }
    return bytes;
}

// A logbook file of one entry for each aircraft number, on one day.
QByteArray LogbookOf(const std::vector<int16_t>& ids) {
    QByteArray bytes;
    int16_t index = 0;
    for (int16_t id : ids) {
        kytdb::LogbookEntryRecord entry;
        entry.TheDate = kyttest::kLoggedFlightDay;
        entry.Index = ++index;
        entry.AircraftID = id;
        bytes += entry.ToBytes();
    }
    return bytes;
}

// The register beside a logbook in the source, and why the logbook may not travel with it (empty: it may).
struct RegisterCase {
    const char* name;
    std::optional<QByteArray> aircraft;
    QString problem;
};

class ArchiveTest : public kyttest::KytWidgetTest {
protected:
    QTemporaryDir source;
    QTemporaryDir destination;
    RecordingObserver observer;
    std::shared_ptr<FakeDisks> disks = std::make_shared<FakeDisks>();

    QString Source() const { return source.path() + u'/'; }
    QString Destination() const { return destination.path() + u'/'; }

    void Put(const QString& folder, const QStringList& names) {
        for (const QString& name : names) kyttest::WriteAll(folder + name, name.toUtf8());
    }

    // An archive run from the source folder to the destination folder: neither is the data folder.
    void RunArchive(const QStringList& pilots, bool overwrite = false) {
        Archive archive(observer, disks);
        archive.DataPath = source.path();
        archive.ArchivePath = destination.path();
        archive.OverwriteFiles = overwrite;
        archive.ArchivePilots(Archive::kytArchive, pilots);
    }

    void RunRestore(const QString& archiveFolder, const QStringList& pilots, bool overwrite = true) {
        Archive archive(observer, disks);
        archive.DataPath = DataFolder();
        archive.ArchivePath = archiveFolder;
        archive.OverwriteFiles = overwrite;
        archive.ArchivePilots(Archive::kytRestore, pilots);
    }
};

TEST_F(ArchiveTest, TheFileListTakesTheListedCrewMembersFilesByTypeAndTheRegisterLast) {
    Put(Source(), {"Aircraft.dat", "GlobalOptions.dat", "Notifications.dat", "NotificationsCrew.dat", "Ann.60A",
                   "Ann.60L", "Ann.60C", "ann.60R", "ANN.60D", "Bob.60D", "Bob.60C", "Admin.60C", "Admin.60D",
                   "ThisNameIsFarTooLongForACrewMember.60D", "Cat.txt"});
    struct Case {
        QStringList pilots;
        bool copyConfig;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{"Ann"}, true, {"ANN.60D", "ann.60R", "Ann.60C", "Ann.60L", "Ann.60A", "Aircraft.dat"}},
        {{"aNN", "Bob"}, false, {"ANN.60D", "Bob.60D", "ann.60R", "Ann.60L", "Ann.60A", "Aircraft.dat"}},
        // "Admin" holds the installation's password; a name no crew member could have never builds a path.
        {{"Admin", "ThisNameIsFarTooLongForACrewMember", "Cat"}, true, {"Aircraft.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pilots.join(u',').toStdString());
        Archive archive(observer, disks);
        archive.CopyConfigFile = c.copyConfig;
        EXPECT_EQ(archive.BuildFileList(Source(), c.pilots), c.expected);
    }
}

TEST_F(ArchiveTest, EightFilesReportTheirProgressRoundedHalfToEvenAndComplete) {
    Put(Source(), {"Ann.60D", "Ann.60R", "Ann.60C", "Ann.60L", "Ann.60A", "Bob.60D", "Bob.60R", "Aircraft.dat"});
    RunArchive({"Ann", "Bob"});
    EXPECT_EQ(observer.events,
              (QStringList{"Copying file: ANN.60D 12", "Copying file: BOB.60D 25", "Copying file: ANN.60R 38",
                           "Copying file: BOB.60R 50", "Copying file: ANN.60C 62", "Copying file: ANN.60L 75",
                           "Copying file: ANN.60A 88", "Copying file: AIRCRAFT.DAT 100", "CompletedSuccessfully"}));
    // An archive keeps the register's own name.
    EXPECT_EQ(kyttest::FolderBytes(Destination()), kyttest::FolderBytes(Source()));
}

TEST_F(ArchiveTest, AnExistingFileIsReplacedSkippedOrStopsTheRunAsTheOwnerAnswers) {
    struct Case {
        ArchiveObserver::OverwriteAnswer answer;
        QByteArray kept;
        bool completed;
    };
    for (const Case& c : std::vector<Case>{{ArchiveObserver::kytOverwrite, "Ann.60D", true},
                                           {ArchiveObserver::kytSkip, "old", true},
                                           {ArchiveObserver::kytCancel, "old", false}}) {
        SCOPED_TRACE(c.kept.toStdString());
        QTemporaryDir target;
        destination.swap(target);
        Put(Source(), {"Ann.60D", "Ann.60R"});
        // The same file in another letter case is the one replaced: no second file appears beside it.
        kyttest::WriteAll(Destination() + QStringLiteral("ann.60d"), "old");
        observer.events.clear();
        observer.overwriteAnswers = {c.answer};
        RunArchive({"Ann"});
        EXPECT_EQ(kyttest::ReadAll(Destination() + QStringLiteral("ann.60d")), c.kept);
        EXPECT_FALSE(QFile::exists(Destination() + QStringLiteral("Ann.60D")));
        EXPECT_EQ(observer.events.contains(QStringLiteral("CompletedSuccessfully")), c.completed);
        EXPECT_EQ(QFile::exists(Destination() + QStringLiteral("Ann.60R")), c.completed);
        if (!c.completed) EXPECT_EQ(observer.events.last(), QStringLiteral("OverwriteFile ann.60d"));
    }
    // Told to overwrite, the run asks nothing.
    observer.events.clear();
    RunArchive({"Ann"}, true);
    EXPECT_TRUE(observer.Starting(QStringLiteral("OverwriteFile")).isEmpty());
    EXPECT_EQ(kyttest::ReadAll(Destination() + QStringLiteral("ann.60d")), "Ann.60D");
}

TEST_F(ArchiveTest, RunsThatCannotCopyStopWithTheirEventAndNoCompletion) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString stop;
    };
    const std::vector<Case> cases = {
        {"only the register and the options",
         [&] {
             QFile::remove(Source() + QStringLiteral("Ann.60D"));
             Put(Source(), {"Aircraft.dat", "GlobalOptions.dat"});
         },
         "ErrorNoFiles"},
        {"a full disk", [&] { disks->free = 3; }, "LocalDriveFull"},
        {"a folder where the file goes", [&] { QDir(Destination()).mkdir(QStringLiteral("Ann.60D")); }, "GeneralError"},
        {"a change cut short in the archive folder that cannot be taken back",
         [&] {
             QDir(Destination()).rmdir(QStringLiteral("Ann.60D"));
             const QString working = Destination() + QStringLiteral(".kyt-restore-Ann-AbCdEf");
             QDir().mkpath(working);
             kyttest::WriteAll(working + QStringLiteral("/journal"), "{\"crew\":");
         },
         "GeneralError A restore of the files of 'Ann' was cut short and could not be taken back"},
        {"an archive folder that is not there", [&] { destination.remove(); }, "FloppyDriveInaccessable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(Source(), {"Ann.60D"});
        observer.events.clear();
        disks->free = 1e12;
        c.arrange();
        RunArchive({"Ann"}, true);
        ASSERT_FALSE(observer.events.isEmpty());
        EXPECT_TRUE(observer.events.last().startsWith(c.stop)) << observer.events.join(u'|').toStdString();
        EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
    }
}

TEST_F(ArchiveTest, AWriteThatFailsIsTold) {
    Put(Source(), {"Ann.60D"});
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60R"), QByteArray(4096, 'x'));
    {
        kyttest::FileSizeLimit limit(1000);
        RunArchive({"Ann"}, true);
    }
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("GeneralError")))
        << observer.events.last().toStdString();
    EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
}

// A logbook names its aircraft by their number in the register of its folder: without every one of them no file of
// its crew member is copied, and the run says whose files stayed behind and why instead of a plain completion.
TEST_F(ArchiveTest, ALogbookIsArchivedOnlyWithARegisterThatHoldsEveryAircraftItNames) {
    const std::vector<RegisterCase> cases = {
        {"no register", std::nullopt, "its folder holds no aircraft register (Aircraft.dat)"},
        {"an empty register", QByteArray(), "the aircraft register (Aircraft.dat) of its folder is empty"},
        {"a register without aircraft 5", RegisterOf({1, 3}),
         "the aircraft register (Aircraft.dat) of its folder lacks the aircraft numbered 5 that its entries name"},
        {"a register with every aircraft", RegisterOf({5, 1, 3}), ""},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir target;
        destination.swap(target);
        QFile::remove(Source() + QStringLiteral("Aircraft.dat"));
        if (c.aircraft) kyttest::WriteAll(Source() + QStringLiteral("Aircraft.dat"), *c.aircraft);
        Put(Source(), {"Ann.60D", "Bob.60D"});
        kyttest::WriteAll(Source() + QStringLiteral("Ann.60L"), LogbookOf({3, 0, 5}));
        // A logbook without entries names no aircraft: it goes with any register, or none.
        kyttest::WriteAll(Source() + QStringLiteral("Bob.60L"), QByteArray());
        observer.events.clear();
        RunArchive({"Ann", "Bob"});
        const bool leftOut = !c.problem.isEmpty();
        EXPECT_EQ(observer.events.last(), leftOut
                                              ? QStringLiteral("LeftOut Ann: the logbook has entries, but ") + c.problem
                                              : QStringLiteral("CompletedSuccessfully"));
        EXPECT_EQ(observer.events.count(QStringLiteral("CompletedSuccessfully")), leftOut ? 0 : 1);
        EXPECT_EQ(QFile::exists(Destination() + QStringLiteral("Ann.60L")), !leftOut);
        EXPECT_EQ(QFile::exists(Destination() + QStringLiteral("Ann.60D")), !leftOut);
        EXPECT_TRUE(QFile::exists(Destination() + QStringLiteral("Bob.60D")));
        EXPECT_TRUE(QFile::exists(Destination() + QStringLiteral("Bob.60L")));
    }
}

// A volume whose root holds the mark of an old disk set is read again after the owner changed the disk.
TEST_F(ArchiveTest, TheMarkOfADiskSetAsksForTheNextDisk) {
    QTemporaryDir root;
    disks->root = root.path() + u'/';
    kyttest::WriteAll(disks->root + QStringLiteral("MoreDsks"), {});
    Put(Source(), {"Ann.60D"});
    observer.insertNext = [&] {
        QFile::remove(disks->root + QStringLiteral("MoreDsks"));
        QFile::remove(Source() + QStringLiteral("Ann.60D"));
        Put(Source(), {"Ann.60L"});
        return false;
    };
    RunArchive({"Ann"});
    EXPECT_EQ(observer.events, (QStringList{"Copying file: ANN.60D 100", "FloppyInsertNext",
                                            "Copying file: ANN.60L 100", "CompletedSuccessfully"}));
}

// ---- restore ----

using kyttest::AddAircraft;
using kyttest::Log;
using kyttest::LoggedRegistration;

// The sender's folder held VH-AAA as 2 and VH-BBB as 3, and Cat flew VH-BBB; here VH-BBB is 2 and Ann flew it.
class RestoreTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        MakeCrewMember(QStringLiteral("Cat"));
        AddAircraft(QStringLiteral("VH-AAA"));
        Log(QStringLiteral("Cat"), AddAircraft(QStringLiteral("VH-BBB")));
        for (const QString& name : QDir(DataFolder()).entryList({"Cat.*"}, QDir::Files)) {
            QFile::copy(DataFolder() + name, Source() + name);
        }
        // The register under another letter case, as an archive of another system may hold it.
        QFile::copy(DataFolder() + QStringLiteral("Aircraft.dat"), Source() + QStringLiteral("AIRCRAFT.DAT"));
        auto pilots = Database().Pilots();
        pilots->Delete(pilots->Item(QStringLiteral("Cat")));
        auto aircraft = Database().Aircraft();
        aircraft->Delete(aircraft->Item(QStringLiteral("VH-BBB")));
        aircraft->Delete(aircraft->Item(QStringLiteral("VH-AAA")));
        MakeCrewMember(QStringLiteral("Ann"));
        Log(QStringLiteral("Ann"), AddAircraft(QStringLiteral("VH-BBB")));
        AddAircraft(QStringLiteral("VH-ZZZ"));
        // Ann's day file of the archive, older than the folder's.
        kyttest::WriteAll(Source() + QStringLiteral("Ann.60D"), kyttest::ReadAll(DataFolder() + "Ann.60D"));
    }
};

TEST_F(RestoreTest, ANewCrewMemberIsMergedOntoTheFoldersAircraftAndAKeptLogbookIsLeftAlone) {
    const QByteArray annLogbook = kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60L"));
    RunRestore(source.path(), {"Ann", "Cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_TRUE(observer.events.contains(QStringLiteral("Status Integrating Aircraft data file...")));
    ASSERT_TRUE(Database().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-BBB"));
    // The archive's map would have taken Ann's aircraft 2 for the sender's VH-AAA.
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60L")), annLogbook);
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Ann")), QStringLiteral("VH-BBB"));
    EXPECT_TRUE(Database().Aircraft()->Exists(QStringLiteral("VH-AAA")));
    EXPECT_FALSE(QFile::exists(DataFolder() + QStringLiteral("aircraft.da0")));
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The library keeps the register's map only until the next load, and takes a crew member's logbook once: a
// second restore after the reload of the first merges again, and a name listed twice merges once.
TEST_F(RestoreTest, ARestoreAfterAnotherMergesAgainAndANameListedTwiceMergesOnce) {
    RunRestore(source.path(), {"Cat"});
    observer.events.clear();
    RunRestore(source.path(), {"Cat", "cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"))
        << observer.events.join(u'|').toStdString();
    Database().Refresh();
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-BBB"));
}

TEST_F(RestoreTest, ARestoreThatStopsLeavesTheDataFolderAsItWas) {
    const auto before = kyttest::FolderBytes(DataFolder());
    struct Case {
        const char* name;
        bool overwrite;
        std::function<void()> arrange;
    };
    QTemporaryDir root;
    const QByteArray secondDisksDay = kyttest::ReadAll(Source() + QStringLiteral("Cat.60D"));
    const std::vector<Case> cases = {
        // Ann's day file replaced and Cat's files added before the question about Ann's remarks is cancelled.
        {"cancelled", false, [&] { observer.overwriteAnswers = {ArchiveObserver::kytOverwrite}; }},
        {"a write that fails", true,
         [&] { kyttest::WriteAll(Source() + QStringLiteral("Cat.60R"), QByteArray(417 * 168, 'r')); }},
        // The second disk replaces Ann's day file of the first again before the question about her remarks is
        // cancelled.
        {"cancelled on the second disk", false,
         [&] {
             QFile::remove(Source() + QStringLiteral("Cat.60R"));
             disks->root = root.path() + u'/';
             kyttest::WriteAll(disks->root + QStringLiteral("MoreDsks"), {});
             observer.overwriteAnswers = {ArchiveObserver::kytOverwrite, ArchiveObserver::kytOverwrite,
                                          ArchiveObserver::kytOverwrite};
             observer.insertNext = [&] {
                 QFile::remove(disks->root + QStringLiteral("MoreDsks"));
                 kyttest::WriteAll(Source() + QStringLiteral("Ann.60D"), secondDisksDay);
                 return false;
             };
         }},
    };
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60R"), QByteArray(168, 'r'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        observer.events.clear();
        c.arrange();
        {
            kyttest::FileSizeLimit limit(65536);
            RunRestore(source.path(), {"Ann", "Cat"}, c.overwrite);
        }
        EXPECT_EQ(observer.events.contains(QStringLiteral("FloppyInsertNext")),
                  !disks->root.startsWith(u"/nonexistent"));
        EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Cat")));
    }
}

// Another program sharing the folder: a process that adds an aircraft through the library and ends.
void AddAircraftInAnotherProgram(const QString& folder, const QString& registration) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        kytdb::KytDatabase other;
        other.OpenDatabase(folder);
        AddAircraft(registration);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// While the restore runs, another program adds an aircraft; the merge then adds the sender's VH-AAA as the
// register's last number and fails on its VH-CCC, for which no number is left. The restore takes back its own
// aircraft and files, and nothing of the other program's.
TEST_F(RestoreTest, AFailedMergeKeepsTheAircraftAnotherProgramAddedMeanwhile) {
    kytdb::AircraftRecord highest;
    highest.ID = 32765;
    highest.Registration.SetText(QStringLiteral("VH-MAX"));
    kyttest::WriteAll(DataFolder() + QStringLiteral("Aircraft.dat"),
                      kyttest::ReadAll(DataFolder() + QStringLiteral("Aircraft.dat")) + highest.ToBytes());
    kytdb::AircraftRecord taken;
    taken.ID = 32765;
    taken.Registration.SetText(QStringLiteral("VH-CCC"));
    kyttest::WriteAll(Source() + QStringLiteral("AIRCRAFT.DAT"),
                      kyttest::ReadAll(Source() + QStringLiteral("AIRCRAFT.DAT")) + taken.ToBytes());
    Database().Refresh();
    auto before = kyttest::FolderBytes(DataFolder());
    before.erase(QStringLiteral("Aircraft.dat"));
    observer.heard = [&](const QString& event) {
        if (event.startsWith(QStringLiteral("Status"))) AddAircraftInAnotherProgram(DataFolder(), "VH-OTHER");
    };

    RunRestore(source.path(), {"Ann", "Cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("GeneralError Overflow"))
        << observer.events.join(u'|').toStdString();

    Database().Refresh();
    const auto aircraft = Database().Aircraft();
    EXPECT_TRUE(aircraft->Exists(QStringLiteral("VH-OTHER")));
    EXPECT_TRUE(aircraft->Exists(QStringLiteral("VH-MAX")));
    EXPECT_FALSE(aircraft->Exists(QStringLiteral("VH-AAA")));
    EXPECT_FALSE(aircraft->Exists(QStringLiteral("VH-CCC")));
    auto now = kyttest::FolderBytes(DataFolder());
    now.erase(QStringLiteral("Aircraft.dat"));
    EXPECT_EQ(now, before);
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Every file of a folder, hidden ones among them, without the crew members' lock files, which a killed program
// leaves for the next one to take over (checked apart).
std::map<QString, QByteArray> DataFiles(const QString& folder) {
    auto files = kyttest::FolderBytes(folder);
    std::erase_if(files, [](const auto& file) { return file.first.endsWith(QStringLiteral(".kytlock")); });
    return files;
}

QStringList HiddenFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A restore killed at any point: the next opening of the folder finds every crew member and the register exactly
// as before it, or, once it was done, exactly as a whole restore leaves them; and no working folder or lock is left.
class RestoreCrash : public RestoreTest {
protected:
    void TearDown() override {
        Database().OpenDatabase(DataFolder());
        RestoreTest::TearDown();
    }

    // A copy of the test's data folder, as the next opening of it finds it.
    std::unique_ptr<QTemporaryDir> CopyOfDataFolder() {
        auto copy = std::make_unique<QTemporaryDir>();
        for (const QString& name : QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden)) {
            EXPECT_TRUE(QFile::copy(DataFolder() + name, QDir(copy->path()).filePath(name)));
        }
        return copy;
    }

    // Restores Ann and Cat into the folder in a child process that kills itself when the restore reaches the step
    // for the occurrence-th time (or, without a step, when it tells its completion; never for an occurrence of 0).
    pid_t StartRestore(const QString& folder, std::optional<Archive::Step> step, int occurrence) {
        const pid_t child = fork();
        if (child == 0) {
            kytdb::KytDatabase().OpenDatabase(folder);
            RecordingObserver events;
            events.heard = [&](const QString& heard) {
                if (!step && occurrence > 0 && heard == QStringLiteral("CompletedSuccessfully")) raise(SIGKILL);
            };
            Archive archive(events, disks);
            int seen = 0;
            archive.SetStepObserver([&](Archive::Step reached) {
                if (reached == step && ++seen == occurrence) raise(SIGKILL);
            });
            archive.DataPath = folder;
            archive.ArchivePath = source.path();
            archive.OverwriteFiles = true;
            archive.ArchivePilots(Archive::kytRestore, {"Ann", "Cat"});
            _exit(events.events.last() == QStringLiteral("CompletedSuccessfully") ? 0 : 3);
        }
        return child;
    }

    // False when the restore ended before it got to the kill.
    bool KillRestoreAt(const QString& folder, std::optional<Archive::Step> step, int occurrence) {
        const pid_t child = StartRestore(folder, step, occurrence);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

    // The folder as the next opening finds it, which also holds the crew members that the restore held.
    std::map<QString, QByteArray> CheckedReopened(const QString& folder) {
        const auto files = Reopened(folder);
        EXPECT_TRUE(HiddenFolders(folder).isEmpty()) << HiddenFolders(folder).join(u' ').toStdString();
        for (const char* name : {"Ann", "Cat"}) {
            EXPECT_TRUE(kytdb::CrewMemberLock(folder, QString::fromLatin1(name)).TryAcquire()) << name;
        }
        return files;
    }

    std::map<QString, QByteArray> Reopened(const QString& folder) {
        Database().OpenDatabase(folder);
        return DataFiles(folder);
    }
};

TEST_F(RestoreCrash, ARestoreKilledAtAnyPointIsTakenBackOrWholeWhenTheFolderIsOpenedNext) {
    const auto untouched = CopyOfDataFolder();
    const auto before = Reopened(untouched->path());
    const auto whole = CopyOfDataFolder();
    ASSERT_FALSE(KillRestoreAt(whole->path(), std::nullopt, 0));
    const auto after = Reopened(whole->path());
    ASSERT_NE(after, before);

    using Step = Archive::Step;
    struct KillPoint {
        std::optional<Step> step;
        int occurrence;
        bool restored;
    };
    // Ann's day file is set aside, then written; Cat's five files and the register are new.
    std::vector<KillPoint> points{{Step::Begun, 1, false}, {Step::FileSetAside, 1, false}};
    for (int file = 1; file <= 7; ++file) points.push_back({Step::FileWritten, file, false});
    for (Step step : {Step::AircraftNoted, Step::AircraftMerged, Step::Merged}) points.push_back({step, 1, false});
    // Once it has told its completion.
    points.push_back({std::nullopt, 1, true});
    for (const KillPoint& point : points) {
        SCOPED_TRACE("kill at step " + std::to_string(point.step ? static_cast<int>(*point.step) : -1) +
                     ", occurrence " + std::to_string(point.occurrence));
        const auto folder = CopyOfDataFolder();
        ASSERT_TRUE(KillRestoreAt(folder->path(), point.step, point.occurrence)) << "the restore never got there";
        EXPECT_EQ(HiddenFolders(folder->path()).size(), point.restored ? 0 : 1);
        EXPECT_EQ(CheckedReopened(folder->path()), point.restored ? after : before);
    }
}

// Kills at random moments also land inside the writes between the steps: each is whole or not made.
TEST_F(RestoreCrash, ARestoreKilledAtRandomMomentsIsTakenBackOrWhole) {
    const auto untouched = CopyOfDataFolder();
    const auto before = Reopened(untouched->path());
    const auto whole = CopyOfDataFolder();
    QElapsedTimer restoreTime;
    restoreTime.start();
    ASSERT_FALSE(KillRestoreAt(whole->path(), std::nullopt, 0));
    const int restoreMs = static_cast<int>(restoreTime.elapsed()) + 1;
    const auto after = Reopened(whole->path());
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    int takenBack = 0;
    // At least a few rounds however slow the machine is: the time only bounds the rounds after them.
    for (; rounds < 20 && (rounds < 5 || clock.elapsed() < 4'000); ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        const auto folder = CopyOfDataFolder();
        const pid_t child = StartRestore(folder->path(), std::nullopt, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(restoreMs)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << "the restore failed by itself";
        const auto reopened = CheckedReopened(folder->path());
        EXPECT_TRUE(reopened == before || reopened == after);
        takenBack += reopened == before ? 1 : 0;
        if (HasFailure()) break;
    }
    RecordProperty("rounds", rounds);
    RecordProperty("takenBack", takenBack);
}

TEST_F(RestoreTest, ACrewMemberOpenInAnotherProgramIsNotRestoredAndNothingChanges) {
    kyttest::CrewLockHolder other(DataFolder(), QStringLiteral("Ann"));
    ASSERT_TRUE(other.Held());
    const auto before = kyttest::FolderBytes(DataFolder());
    RunRestore(source.path(), {"Cat", "Ann"});
    ASSERT_FALSE(observer.events.isEmpty());
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("GeneralError 'Ann' is in use on the computer")))
        << observer.events.join(u'|').toStdString();
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    // Once the other program lets go, the same restore runs, and leaves no lock of its own behind.
    other.Release();
    observer.events.clear();
    RunRestore(source.path(), {"Cat", "Ann"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_TRUE(QDir(DataFolder()).entryList({QStringLiteral("*.kytlock")}, QDir::Hidden | QDir::Files).isEmpty());
}

// Without the register it came with, Cat's logbook would keep the sender's numbers: its flight on the sender's
// VH-BBB (3) would read as this folder's VH-ZZZ. Cat stays out whole; a logbook without entries comes.
TEST_F(RestoreTest, ALogbookWithoutItsRegisterIsNotRestoredAndTheEndSaysWhose) {
    const std::vector<RegisterCase> cases = {
        {"no register", std::nullopt, "its folder holds no aircraft register (Aircraft.dat)"},
        {"an empty register", QByteArray(), "the aircraft register (Aircraft.dat) of its folder is empty"},
        {"a register of another folder", RegisterOf({1, 2}),
         "the aircraft register (Aircraft.dat) of its folder lacks the aircraft numbered 3 that its entries name"},
    };
    MakeCrewMember(QStringLiteral("Dan"));
    QFile::copy(DataFolder() + QStringLiteral("Dan.60D"), Source() + QStringLiteral("Dan.60D"));
    QFile::copy(DataFolder() + QStringLiteral("Dan.60L"), Source() + QStringLiteral("Dan.60L"));
    ASSERT_EQ(QFileInfo(Source() + QStringLiteral("Dan.60L")).size(), 0);
    Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Dan")));
    const QByteArray annLogbook = kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60L"));
    const QByteArray register_ = kyttest::ReadAll(DataFolder() + QStringLiteral("Aircraft.dat"));
    QFile::remove(Source() + QStringLiteral("AIRCRAFT.DAT"));
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.aircraft) kyttest::WriteAll(Source() + QStringLiteral("Aircraft.dat"), *c.aircraft);
        observer.events.clear();
        RunRestore(source.path(), {"Ann", "Cat", "Dan"});
        EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Cat: the logbook has entries, but ") + c.problem);
        EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
        EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Cat")));
        EXPECT_TRUE(QDir(DataFolder()).entryList({QStringLiteral("Cat.*")}, QDir::Files).isEmpty());
        EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Dan")));
        EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60L")), annLogbook);
        EXPECT_EQ(LoggedRegistration(QStringLiteral("Ann")), QStringLiteral("VH-BBB"));
        if (!c.aircraft) EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Aircraft.dat")), register_);
        QFile::remove(Source() + QStringLiteral("Aircraft.dat"));
        auto pilots = Database().Pilots();
        pilots->Delete(pilots->Item(QStringLiteral("Dan")));
    }
}

// A crew member comes back whole or not at all: one whose logbook the archive's register cannot carry, or one of
// whose files the library cannot read, keeps all five files as they were, while the other crew member of the same
// restore comes back; the end names the one left out and why.
TEST_F(RestoreTest, ACrewMemberWhoseFilesCannotAllComeIsLeftWholeAndTheOthersAreRestored) {
    const auto annFiles = [&] {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
            files[name] = kyttest::ReadAll(DataFolder() + name);
        return files;
    };
    const auto before = annFiles();
    ASSERT_EQ(before.size(), 5u);
    // Ann's files in the archive differ from the folder's in each of the five.
    const QByteArray day = kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60D"));
    const QByteArray settings = kyttest::ReadAll(Source() + QStringLiteral("Cat.60C"));
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60R"), kyttest::ReadAll(Source() + QStringLiteral("Cat.60R")));
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60A"), kyttest::ReadAll(Source() + QStringLiteral("Cat.60A")));
    const struct {
        const char* name;
        QByteArray day;
        QByteArray settings;
        QByteArray logbook;
        QString reason;
    } cases[] = {
        {"a logbook whose aircraft the register lacks", day + day, settings, LogbookOf({3, 9}),
         "the logbook has entries, but the aircraft register (Aircraft.dat) of its folder lacks the aircraft "
         "numbered 9 that its entries name"},
        {"a day file cut short", day.left(100), settings, LogbookOf({3}),
         "the file 'Ann.60D' is damaged (it ends inside a record)"},
        {"a settings file cut short", day + day, settings.left(100), LogbookOf({3}),
         "the file 'Ann.60C' is damaged (a settings file is 13937 bytes long, this one 100)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyttest::WriteAll(Source() + QStringLiteral("Ann.60D"), c.day);
        kyttest::WriteAll(Source() + QStringLiteral("Ann.60C"), c.settings);
        kyttest::WriteAll(Source() + QStringLiteral("Ann.60L"), c.logbook);
        observer.events.clear();
        RunRestore(source.path(), {"Ann", "Cat"});
        EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Ann: ") + c.reason);
        EXPECT_EQ(annFiles(), before);
        EXPECT_EQ(LoggedRegistration(QStringLiteral("Ann")), QStringLiteral("VH-BBB"));
        ASSERT_TRUE(Database().Pilots()->Exists(QStringLiteral("Cat")));
        EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-BBB"));
        Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Cat")));
    }
}

// A source file that is no regular file of a data file's size is refused by its name at once, never waited on or
// read whole: its crew member is left out, or the run stops, and the data folder stays as it was.
TEST_F(RestoreTest, ASourceFileThatIsNoRegularFileOfADataFilesSizeIsRefusedByNameAndNothingComes) {
    const auto before = kyttest::FolderBytes(DataFolder());
    for (const kyttest::OddFile& odd : kyttest::OddFiles()) {
        for (const char* file : {"Cat.60R", "Cat.60D", "AIRCRAFT.DAT"}) {
            SCOPED_TRACE((odd.what + u' ' + QString::fromLatin1(file)).toStdString());
            const QString path = Source() + QString::fromLatin1(file);
            const QByteArray good = kyttest::ReadAll(path);
            ASSERT_TRUE(odd.make(path));
            observer.events.clear();
            QElapsedTimer clock;
            clock.start();
            RunRestore(source.path(), {"Cat"});
            // A second is what it may take; far more is allowed for a loaded machine, as a hang never ends.
            EXPECT_LT(clock.elapsed(), 10'000);
            const QString refused = QStringLiteral("the file '") + QString::fromLatin1(file) + QStringLiteral("' is ");
            EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("LeftOut Cat: ") + refused))
                << observer.events.join(u'|').toStdString();
            EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
            QFile::remove(path);
            kyttest::WriteAll(path, good);
        }
    }
}

// A file the restore would change that is a link is refused by name before the first step, as a save refuses it:
// set aside, it could not be put back. Nothing changes, here or where the link points, and no working folder stays.
TEST_F(RestoreTest, ALinkAmongTheFilesARestoreWouldChangeIsRefusedBeforeAnyChange) {
    QTemporaryDir outside;
    for (const char* file : {"Ann.60D", "Ann.60R", "Ann.60C", "Ann.60L", "Ann.60A", "Aircraft.dat"}) {
        SCOPED_TRACE(file);
        const QString path = DataFolder() + QString::fromLatin1(file);
        const QString target = QDir(outside.path()).filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QFile::rename(path, target) && QFile::link(target, path));
        const auto before = kyttest::TreeBytes(DataFolder());
        const auto outsideBefore = kyttest::TreeBytes(outside.path());
        observer.events.clear();
        RunRestore(source.path(), {"Ann", "Cat"});
        EXPECT_TRUE(
            observer.events.contains(QStringLiteral("GeneralError ") +
                                     QStringLiteral("The file '%1' is a link: Kyt does not write through links. "
                                                    "Put a copy of the file in place of the link.")
                                         .arg(path)))
            << observer.events.join(u'|').toStdString();
        EXPECT_EQ(kyttest::TreeBytes(DataFolder()), before);
        EXPECT_EQ(kyttest::TreeBytes(outside.path()), outsideBefore);
        ASSERT_TRUE(QFile::remove(path) && QFile::rename(target, path));
    }
}

TEST_F(RestoreTest, AdminFilesOfTheSourceAreNeverRestored) {
    kyttest::WriteAll(Source() + QStringLiteral("Admin.60C"), "someone else's password");
    kyttest::WriteAll(Source() + QStringLiteral("admin.60D"), "x");
    const QByteArray admin = kyttest::ReadAll(DataFolder() + QStringLiteral("Admin.60C"));
    RunRestore(source.path(), {"Admin"});
    EXPECT_EQ(observer.events, QStringList{"ErrorNoFiles"});
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Admin.60C")), admin);
    EXPECT_FALSE(QFile::exists(DataFolder() + QStringLiteral("admin.60D")));
}

// ---- a backup into an archive folder of other data folders ----

// Two data folders, each numbering its aircraft after the placeholder's 1: A holds VH-ABC (a B350), on which Alex
// flew, and VH-LCK, on which Amy flew; B holds VH-VXA (a B737), on which Bea flew. Both are backed up into one
// archive folder, whose own numbers must keep every logbook there on its aircraft.
class SharedArchiveTest : public ArchiveTest {
protected:
    struct Flight {
        const char* crew;
        const char* registration;
        const char* type;
    };
    static constexpr Flight kFlightsOfA[] = {{"Alex", "VH-ABC", "B350"}, {"Amy", "VH-LCK", "C172"}};
    static constexpr Flight kFlightsOfB[] = {{"Bea", "VH-VXA", "B737"}};

    void SetUp() override {
        ArchiveTest::SetUp();
        MakeFolder(FolderA(), kFlightsOfA);
        MakeFolder(FolderB(), kFlightsOfB);
        Database().OpenDatabase(DataFolder());
    }

    QString FolderA() const { return m_folderA.path() + u'/'; }
    QString FolderB() const { return m_folderB.path() + u'/'; }

    template <size_t N>
    void MakeFolder(const QString& folder, const Flight (&flights)[N]) {
        Database().OpenDatabase(folder);
        for (const Flight& flight : flights) {
            auto aircraft = Database().Aircraft()->Add(QString::fromLatin1(flight.registration));
            aircraft->setTheType(QString::fromLatin1(flight.type));
            aircraft->Save();
            Log(MakeCrewMember(QString::fromLatin1(flight.crew)), aircraft->ID());
        }
    }

    // The owner answers Yes to every question unless told otherwise.
    void Backup(const QString& folder, const QStringList& crew, const QString& archiveFolder,
                std::deque<ArchiveObserver::OverwriteAnswer> answers = {}) {
        Archive archive(observer, disks);
        archive.DataPath = folder;
        archive.ArchivePath = archiveFolder;
        if (answers.empty()) answers.assign(20, ArchiveObserver::kytOverwrite);
        observer.overwriteAnswers = answers;
        archive.ArchivePilots(Archive::kytArchive, crew);
    }

    // The registration and type of each of the crew member's logbook entries in a folder, read through that
    // folder's own register; "-" for a number it does not hold.
    static QStringList Flown(const QString& folder, const QString& crew) {
        const auto aircraft = kytdb::AircraftRegister::ReadFile(folder + QStringLiteral("Aircraft.dat"));
        const kytdb::RecordFile logbook(folder + crew + QStringLiteral(".60L"), kytdb::LogbookEntryRecord::kLength,
                                        QStringLiteral("logbook"));
        QStringList flown;
        for (const QByteArray& bytes : logbook.ReadAll()) {
            const int16_t position = aircraft.FindIndex(kytdb::LogbookEntryRecord::FromBytes(bytes).AircraftID);
            flown << (position == 0 ? QStringLiteral("-")
                                    : aircraft.Record(position).TrimmedRegistration() + u' ' +
                                          aircraft.Record(position).TrimmedType());
        }
        return flown;
    }

    static QString FlightOf(const Flight& flight) {
        return QString::fromLatin1(flight.registration) + u' ' + QString::fromLatin1(flight.type);
    }

    // Every logbook of the archive on its own aircraft, and each aircraft in the archive's register.
    void ExpectEveryFlightOnItsAircraft(const QString& archiveFolder, const std::vector<Flight>& flights) {
        for (const Flight& flight : flights) {
            const QString crew = QString::fromLatin1(flight.crew);
            EXPECT_EQ(Flown(archiveFolder, crew), QStringList{FlightOf(flight)}) << flight.crew;
            EXPECT_TRUE(kytdb::LoggedAircraftCheck::Of(archiveFolder + crew + QStringLiteral(".60L"),
                                                       archiveFolder + QStringLiteral("Aircraft.dat"))
                            .Travels());
        }
    }

    std::unique_ptr<QTemporaryDir> CopyOf(const QString& folder) {
        auto copy = std::make_unique<QTemporaryDir>();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(folder + name, QDir(copy->path()).filePath(name)));
        return copy;
    }

private:
    QTemporaryDir m_folderA;
    QTemporaryDir m_folderB;
};

// Backing up B over A's archive would have put B's register in place of A's, and Alex's flights on VH-ABC (2 in
// A) would have read as flights on B's VH-VXA (2 in B): B's register is merged into the archive's instead, and Bea's
// logbook renumbered to it. A restore from the archive then brings each crew member back on their own aircraft.
TEST_F(SharedArchiveTest, ABackupOfAnotherFolderKeepsEveryLogbookOfTheArchiveOnItsAircraft) {
    const std::vector<Flight> all{kFlightsOfA[0], kFlightsOfA[1], kFlightsOfB[0]};
    const auto freshA = CopyOf(FolderA());
    const auto freshB = CopyOf(FolderB());
    Backup(FolderA(), {"Alex", "Amy"}, Destination());
    ASSERT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    Backup(FolderB(), {"Bea"}, Destination());
    ASSERT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"))
        << observer.events.join(u'|').toStdString();
    ExpectEveryFlightOnItsAircraft(Destination(), all);
    EXPECT_TRUE(HiddenFolders(Destination()).isEmpty());

    for (const auto& [fresh, flight] :
         {std::pair{freshA.get(), kFlightsOfA[0]}, std::pair{freshA.get(), kFlightsOfA[1]},
          std::pair{freshB.get(), kFlightsOfB[0]}}) {
        SCOPED_TRACE(flight.crew);
        const QString crew = QString::fromLatin1(flight.crew);
        const QString folder = fresh->path() + u'/';
        Database().OpenDatabase(folder);
        Archive archive(observer, disks);
        archive.DataPath = folder;
        archive.ArchivePath = Destination();
        archive.OverwriteFiles = true;
        archive.ArchivePilots(Archive::kytRestore, {crew});
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        EXPECT_EQ(Flown(folder, crew), QStringList{FlightOf(flight)});
        EXPECT_EQ(LoggedRegistration(crew), QString::fromLatin1(flight.registration));
    }
    Database().OpenDatabase(DataFolder());
}

// An archive of this data folder alone is written as it always was: the owner is asked about its register, which
// is replaced, so that an aircraft changed since the last backup is copied too. Kept, it keeps its aircraft, and
// those of the folder's that it lacks are added, so that the logbook copied still names its own.
TEST_F(SharedArchiveTest, AnArchiveOfThisFolderAloneTakesTheFoldersRegisterAsBefore) {
    Backup(FolderA(), {"Alex"}, Destination());
    const auto changeTypeOfABC = [&](const char* type) {
        Database().OpenDatabase(FolderA());
        auto changed = Database().Aircraft()->Item(QStringLiteral("VH-ABC"));
        changed->setTheType(QString::fromLatin1(type));
        changed->Save();
    };
    changeTypeOfABC("B200");
    Database().OpenDatabase(DataFolder());
    observer.events.clear();
    Backup(FolderA(), {"Alex"}, Destination());
    EXPECT_TRUE(observer.events.contains(QStringLiteral("OverwriteFile Aircraft.dat")));
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    const QByteArray replaced = kyttest::ReadAll(Destination() + QStringLiteral("Aircraft.dat"));
    EXPECT_EQ(replaced, kyttest::ReadAll(FolderA() + QStringLiteral("Aircraft.dat")));
    EXPECT_EQ(Flown(Destination(), QStringLiteral("Alex")), QStringList{QStringLiteral("VH-ABC B200")});

    changeTypeOfABC("B300");
    auto added = Database().Aircraft()->Add(QStringLiteral("VH-NEW"));
    added->setTheType(QStringLiteral("C208"));
    added->Save();
    Log(QStringLiteral("Alex"), added->ID());
    Database().OpenDatabase(DataFolder());
    observer.events.clear();
    // Yes to Alex's five files, No to the register.
    std::deque<ArchiveObserver::OverwriteAnswer> answers(5, ArchiveObserver::kytOverwrite);
    answers.push_back(ArchiveObserver::kytSkip);
    Backup(FolderA(), {"Alex"}, Destination(), answers);
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_TRUE(kyttest::ReadAll(Destination() + QStringLiteral("Aircraft.dat")).startsWith(replaced));
    EXPECT_EQ(Flown(Destination(), QStringLiteral("Alex")),
              (QStringList{QStringLiteral("VH-ABC B200"), QStringLiteral("VH-NEW C208")}));
}

// The archive's register has no number left for B's VH-VXA: the merge fails, and the archive folder is put back as
// the backup found it, Bea's files gone again.
TEST_F(SharedArchiveTest, ABackupWhoseMergeFailsLeavesTheArchiveFolderAsItWas) {
    Backup(FolderA(), {"Alex"}, Destination());
    kytdb::AircraftRecord highest;
    highest.ID = 32767;
    highest.Registration.SetText(QStringLiteral("VH-MAX"));
    kyttest::WriteAll(Destination() + QStringLiteral("Aircraft.dat"),
                      kyttest::ReadAll(Destination() + QStringLiteral("Aircraft.dat")) + highest.ToBytes());
    const auto before = kyttest::FolderBytes(Destination());
    observer.events.clear();
    Backup(FolderB(), {"Bea"}, Destination());
    EXPECT_EQ(observer.events.last(), QStringLiteral("GeneralError Overflow"))
        << observer.events.join(u'|').toStdString();
    EXPECT_EQ(kyttest::FolderBytes(Destination()), before);
    EXPECT_TRUE(HiddenFolders(Destination()).isEmpty());
}

// A backup killed at any step leaves the archive folder for the next run on it to take back: the next backup into
// it finds the folder as it was before, and no working folder is left.
TEST_F(SharedArchiveTest, ABackupKilledAtAnyStepIsTakenBackByTheNextRunOnTheArchiveFolder) {
    Backup(FolderA(), {"Alex"}, Destination());
    const auto before = DataFiles(Destination());
    using Step = Archive::Step;
    // Bea's five files are new in the archive folder.
    std::vector<std::pair<Step, int>> points{{Step::Begun, 1}};
    for (int file = 1; file <= 5; ++file) points.emplace_back(Step::FileWritten, file);
    for (Step step : {Step::AircraftNoted, Step::AircraftMerged, Step::Merged}) points.emplace_back(step, 1);
    for (const auto& point : points) {
        const Step step = point.first;
        const int occurrence = point.second;
        SCOPED_TRACE("kill at step " + std::to_string(static_cast<int>(step)) + ", occurrence " +
                     std::to_string(occurrence));
        const auto archiveFolder = CopyOf(Destination());
        const QString folder = archiveFolder->path() + u'/';
        const pid_t child = fork();
        if (child == 0) {
            Archive archive(observer, disks);
            int seen = 0;
            archive.SetStepObserver([&](Step reached) {
                if (reached == step && ++seen == occurrence) raise(SIGKILL);
            });
            archive.DataPath = FolderB();
            archive.ArchivePath = folder;
            archive.OverwriteFiles = true;
            archive.ArchivePilots(Archive::kytArchive, {"Bea"});
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the backup never got there";
        ASSERT_EQ(HiddenFolders(folder).size(), 1);
        observer.events.clear();
        Backup(FolderA(), {"Alex"}, folder);
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        EXPECT_EQ(DataFiles(folder), before);
        EXPECT_TRUE(HiddenFolders(folder).isEmpty());
    }
}

}  // namespace
