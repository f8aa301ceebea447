#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/ImportJournal.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/settings/GlobalOptions.h"
#include "packageimport/PackageImport.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/TestSupport.h"

using kyt::packageimport::PackageImport;
using Step = PackageImport::Step;

namespace {

const QString kCat = QStringLiteral("Cat");
constexpr qint64 kTimeBudgetMs = 8'000;

// Every file of a folder, hidden ones among them, with its bytes; not the lock files, which stay once made.
QMap<QString, QByteArray> Files(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (name.endsWith(QStringLiteral("lock"))) continue;
        files[name] = kyttest::ReadAll(QDir(folder).filePath(name));
    }
    return files;
}

// The library's own files that a kill can leave in the folder: temporary files of rewrites.
QStringList Leftovers(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!kytdb::SafeFile::LeftoverTarget(name).isEmpty()) found << name;
    }
    return found;
}

// Kyt can open the crew member at once.
bool CrewMemberFree(const QString& folder) {
    return kytdb::CrewMemberLock(folder, kCat).TryAcquire();
}

// The files that match neither of two states, for the failure's message.
QString Differences(const QMap<QString, QByteArray>& files, const QMap<QString, QByteArray>& one,
                    const QMap<QString, QByteArray>& other) {
    QStringList names;
    for (const QString& name : files.keys() + one.keys()) {
        if (files.value(name) != one.value(name) && files.value(name) != other.value(name) && !names.contains(name))
            names << name;
    }
    return QStringLiteral("files like neither: ") + names.join(QStringLiteral(", "));
}

QStringList Folders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

void CopyFolder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
    }
}

// Opens the folder as Kyt does, then takes every lock as the next program to save does, and gives the files as
// that leaves them: a load only reads, so what a kill left inside a rewrite goes when its lock is next taken.
QMap<QString, QByteArray> Reopened(const QString& folder) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    for (const QString& name : {QStringLiteral("Ann"), kCat}) {
        EXPECT_TRUE(kytdb::CrewMemberLock(folder, name).TryAcquire()) << name.toStdString();
    }
    { const kytdb::SharedFilesLock taken(folder); }
    database.CloseDatabase();
    return Files(folder);
}

// A sender whose Cat flew VH-BBB, which is 3 there and 2 in the receiving folder, where Cat is already, on VH-ZZZ.
class ImportCrash : public ::testing::Test {
protected:
    void SetUp() override {
        kytdb::KytDatabase().OpenDatabase(sender.path());
        kytdb::KytDatabase().Pilots()->Add(kCat)->Save();
        kyttest::AddAircraft(QStringLiteral("VH-AAA"));
        kyttest::Log(kCat, kyttest::AddAircraft(QStringLiteral("VH-BBB")));
        kytdb::KytDatabase().OpenDatabase(receiver.path());
        kytdb::KytDatabase().Pilots()->Add(QStringLiteral("Ann"))->Save();
        kytdb::KytDatabase().Pilots()->Add(kCat)->Save();
        kyttest::AddAircraft(QStringLiteral("VH-BBB"));
        kyttest::Log(kCat, kyttest::AddAircraft(QStringLiteral("VH-ZZZ")));
        kytdb::KytDatabase().CloseDatabase();

        kyt::platform::ZipWriter writer(kytdb::EntryKind::OpenRegularAt);
        writer.ZipFileName = Package();
        writer.BaseFolder = sender.path();
        for (const char* name : {"Aircraft.dat", "Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A"}) {
            writer.AddFilePattern(QDir(sender.path()).filePath(QString::fromLatin1(name)));
        }
        ASSERT_TRUE(writer.Run()) << writer.LastError().toStdString();
    }

    QString Package() const { return QDir(work.path()).filePath(QStringLiteral("Cat.kytp")); }

    // Imports the package into the folder in a child process that is killed when it reaches the step for the
    // occurrence-th time, after `first` where given; false when the import ended before that.
    bool KillImportAt(const QString& folder, Step step, int occurrence, const std::function<void()>& first = {}) {
        const pid_t child = fork();
        if (child == 0) {
            PackageImport import(folder, Package());
            int seen = 0;
            import.SetStepObserver([&](Step reached) {
                if (reached != step || ++seen != occurrence) return;
            if (first) first();
            raise(SIGKILL);
        });
        _exit(import.Read() && import.Import().IsDone() ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

QTemporaryDir sender;
QTemporaryDir receiver;
QTemporaryDir work;
};  // namespace

// Killed at each point where an import has changed something, the next opening of the folder finds the crew member
// and the register exactly as before the import, or, once the import was done, exactly as a whole import leaves
// them; and no working folder or lock is left.
TEST_F(ImportCrash, AnImportKilledAtAnyPointIsTakenBackOrWholeWhenTheFolderIsOpenedNext) {
    const auto before = Files(receiver.path());
    QTemporaryDir whole;
    CopyFolder(receiver.path(), whole.path());
    {
        PackageImport import(whole.path(), Package());
        ASSERT_TRUE(import.Read() && import.Import().IsDone()) << import.Problem().toStdString();
    }
    const auto after = Reopened(whole.path());
    ASSERT_NE(after, before);

    struct KillPoint {
        Step step;
        int occurrence;
        bool imported;
    };
    std::vector<KillPoint> points{{Step::Unpacked, 1, false}, {Step::Begun, 1, false}};
    for (int file = 1; file <= 5; ++file) {
        points.push_back({Step::FileSetAside, file, false});
        points.push_back({Step::FileMovedIn, file, false});
    }
    for (Step step : {Step::AircraftNoted, Step::AircraftMerged, Step::LogbookMerged})
        points.push_back({step, 1, false});
    points.push_back({Step::Done, 1, true});

    for (const KillPoint& point : points) {
        SCOPED_TRACE("kill at step " + std::to_string(static_cast<int>(point.step)) + ", occurrence " +
                     std::to_string(point.occurrence));
        QTemporaryDir folder;
        CopyFolder(receiver.path(), folder.path());
        ASSERT_TRUE(KillImportAt(folder.path(), point.step, point.occurrence)) << "the import never got there";
        EXPECT_EQ(Folders(folder.path()).size(), 1) << Folders(folder.path()).join(u' ').toStdString();
        const auto reopened = Reopened(folder.path());
        EXPECT_EQ(reopened, point.imported ? after : before);
        EXPECT_EQ(Leftovers(folder.path()), QStringList());
        EXPECT_TRUE(CrewMemberFree(folder.path()));
        EXPECT_TRUE(Folders(folder.path()).isEmpty()) << Folders(folder.path()).join(u' ').toStdString();
    }
}

// Killed at each step while another program removes its working folder, and the journal in it: nothing is left to
// finish or take back, yet no flight of Cat's stands on an aircraft of the folder that Cat did not fly. The logbook
// the folder holds is Cat's own (VH-ZZZ) or the package's, numbered to this folder's register (VH-BBB): the package's
// logbook moves in only once it is renumbered.
TEST_F(ImportCrash, AnImportKilledAsItsWorkingFolderIsRemovedLeavesNoFlightOnAnotherAircraft) {
    // Cat's own logbook told apart from the package's, which numbers VH-BBB as this folder numbers VH-ZZZ.
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    const auto own = kytdb::KytDatabase().Pilots()->Item(kCat)->Logbook()->Item(kyttest::kLoggedFlightDay)->Item(
        int16_t{1});
    own->setDetails(QStringLiteral("own flight"));
    own->Save();
    kytdb::KytDatabase().CloseDatabase();
    const QByteArray ownLogbook = kyttest::ReadAll(QDir(receiver.path()).filePath(kCat + QStringLiteral(".60L")));
    std::vector<std::pair<Step, int>> points{{Step::Unpacked, 1}, {Step::Begun, 1}};
    for (int file = 1; file <= 5; ++file) {
        points.emplace_back(Step::FileSetAside, file);
        points.emplace_back(Step::FileMovedIn, file);
    }
    for (Step step : {Step::AircraftNoted, Step::AircraftMerged, Step::LogbookMerged}) points.emplace_back(step, 1);
    for (const auto& [step, occurrence] : points) {
        SCOPED_TRACE("kill at step " + std::to_string(static_cast<int>(step)) + ", occurrence " +
                     std::to_string(occurrence));
        QTemporaryDir folder;
        CopyFolder(receiver.path(), folder.path());
        const auto removeWorkingFolders = [&] {
            for (const QString& name : Folders(folder.path())) QDir(folder.filePath(name)).removeRecursively();
        };
        ASSERT_TRUE(KillImportAt(folder.path(), step, occurrence, removeWorkingFolders))
            << "the import never got there";
        const QString logbook = folder.filePath(kCat + QStringLiteral(".60L"));
        // A logbook set aside as the folder went is gone with it: Cat has no flight at all.
        if (!QFileInfo::exists(logbook) || kyttest::ReadAll(logbook) == ownLogbook) continue;
        kytdb::KytDatabase database;
        database.OpenDatabase(folder.path());
        EXPECT_EQ(kyttest::LoggedRegistration(kCat), QStringLiteral("VH-BBB"));
        database.CloseDatabase();
    }
}

// Kills at random moments also land inside the writes between the steps: each is whole or not made.
TEST_F(ImportCrash, AnImportKilledAtRandomMomentsIsTakenBackOrWhole) {
    const auto before = Files(receiver.path());
    QTemporaryDir whole;
    CopyFolder(receiver.path(), whole.path());
    QElapsedTimer importTime;
    importTime.start();
    {
        PackageImport import(whole.path(), Package());
        ASSERT_TRUE(import.Read() && import.Import().IsDone()) << import.Problem().toStdString();
    }
    const int importMs = static_cast<int>(importTime.elapsed()) + 1;
    const auto after = Reopened(whole.path());
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    int takenBack = 0;
    // At least a few rounds however slow the machine is: the time only bounds the rounds after them.
    for (; rounds < 40 && (rounds < 5 || clock.elapsed() < kTimeBudgetMs); ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        QTemporaryDir folder;
        CopyFolder(receiver.path(), folder.path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PackageImport import(folder.path(), Package());
            _exit(import.Read() && import.Import().IsDone() ? 0 : 3);
        }
        // Up to a while after a whole import in this process: a forked child starts slower.
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(4 * importMs)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << "the import failed by itself";
        const auto reopened = Reopened(folder.path());
        EXPECT_TRUE(reopened == before || reopened == after) << Differences(reopened, before, after).toStdString();
        EXPECT_EQ(Leftovers(folder.path()), QStringList());
        takenBack += reopened == before ? 1 : 0;
        EXPECT_TRUE(CrewMemberFree(folder.path()));
        EXPECT_TRUE(Folders(folder.path()).isEmpty()) << Folders(folder.path()).join(u' ').toStdString();
        if (HasFailure()) break;
    }
    RecordProperty("rounds", rounds);
    RecordProperty("takenBack", takenBack);
}

// A program killed while it held locks and wrote files through temporary ones leaves them behind; the next load
// only reads, and the next program that takes the lock guarding their file removes them, and nothing that another
// program still holds or writes, nor a user's file of a like name, nor a link or what it points at.
TEST_F(ImportCrash, WhatAKilledProgramLeftOfTheLibrarysOwnGoesUnderItsLockAfterTheNextLoadAndNothingElse) {
    const QDir data(receiver.path());
    const auto inData = [&](const char* name) { return data.filePath(QString::fromLatin1(name)); };
    // Another program, alive, holds Ann and rewrites her logbook.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        kytdb::CrewMemberLock ann(receiver.path(), QStringLiteral("Ann"));
        const char held = ann.TryAcquire() ? '1' : '0';
        if (write(ready[1], &held, 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    const struct EndedWithTheTest {
        pid_t pid;
        ~EndedWithTheTest() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } otherEnds{other};
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, '1');
    // The killed one had read the package (which takes Cat's lock), held the folder's lock and was rewriting Cat's
    // logbook and the register.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        PackageImport import(receiver.path(), Package());
        const bool read = import.Read();
        const kytdb::SharedFilesLock folder(receiver.path());
        for (const char* name : {".kyt-save-Cat.60L-xeESHs12", ".kyt-save-Aircraft.dat-QwErTy12"})
            QFile(inData(name)).open(QIODevice::WriteOnly);
        if (read) raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    QTemporaryDir outside;
    const QString target = QDir(outside.path()).filePath(QStringLiteral("Cat.60D"));
    kyttest::WriteAll(target, "someone else's");
    ASSERT_TRUE(QFile::link(target, inData(".kyt-save-Cat.60D-LiNkEd12")));
    // A young temporary file of a crew member another program holds may be a rewrite in progress; Cat's lock is
    // free, so no save of Cat's settings still runs.
    for (const char* name :
         {".kyt-save-Ann.60L-AbCdEf12", ".kyt-save-Cat.60C-GhIjKl12", ".kyt-save-notes.txt-AbCdEf12"})
        kyttest::WriteAll(inData(name), "in progress");
    // A user's copy, whatever its name looks like.
    for (const char* name : {"Cat.60L.ab12cd", "Cat.60L.AbCdEf", "Cat.60L.backup"})
        kyttest::WriteAll(inData(name), "mine");
    const QStringList before = Leftovers(receiver.path());
    ASSERT_EQ(before.size(), 6) << before.join(u' ').toStdString();

    kytdb::KytDatabase database;
    database.OpenDatabase(receiver.path());
    EXPECT_EQ(Leftovers(receiver.path()), before);
    {
        kytdb::CrewMemberLock cat(receiver.path(), kCat);
        ASSERT_TRUE(cat.TryAcquire());
        const kytdb::SharedFilesLock folder(receiver.path());
        kytdb::CrewMemberLock ann(receiver.path(), QStringLiteral("Ann"));
        EXPECT_FALSE(ann.TryAcquire());
    }
    database.CloseDatabase();
    QStringList left = Leftovers(receiver.path());
    left.sort();
    EXPECT_EQ(left, QStringList(
                        {".kyt-save-Ann.60L-AbCdEf12", ".kyt-save-Cat.60D-LiNkEd12", ".kyt-save-notes.txt-AbCdEf12"}));
    for (const char* name : {"Cat.60L.ab12cd", "Cat.60L.AbCdEf", "Cat.60L.backup"})
        EXPECT_EQ(kyttest::ReadAll(inData(name)), "mine") << name;
    EXPECT_EQ(kyttest::ReadAll(target), "someone else's");
}

// The importer takes back an import that a kill stopped before it looks at the crew member, and then imports whole.
TEST_F(ImportCrash, TheNextImportTakesBackAKilledOneFirst) {
    ASSERT_TRUE(KillImportAt(receiver.path(), Step::AircraftMerged, 1));
    kytdb::ImportJournal::TakeBackInterrupted(receiver.path());
    EXPECT_TRUE(Folders(receiver.path()).isEmpty());
    PackageImport import(receiver.path(), Package());
    ASSERT_TRUE(import.Read() && import.Import().IsDone()) << import.Problem().toStdString();
    kytdb::KytDatabase().OpenDatabase(receiver.path());
    EXPECT_EQ(kyttest::LoggedRegistration(kCat), QStringLiteral("VH-BBB"));
    kytdb::KytDatabase().CloseDatabase();
}

// While the import runs, another program adds an aircraft and changes an option; the import then fails in its
// merge (no aircraft number is left for VH-AAA). The import takes back its own changes and nothing of the other's.
TEST_F(ImportCrash, AFailedImportKeepsWhatAnotherProgramSavedMeanwhile) {
    // The register's numbers end at the last one, so that the other program takes it.
    kytdb::AircraftRecord highest;
    highest.ID = 32766;
    highest.Registration.SetText(QStringLiteral("VH-MAX"));
    kytdb::RecordFile(QDir(receiver.path()).filePath(QStringLiteral("Aircraft.dat")), kytdb::AircraftRecord::kLength,
                      QStringLiteral("aircraft"))
        .Append(highest.ToBytes());
    const auto catBefore = Files(receiver.path());

    PackageImport import(receiver.path(), Package());
    ASSERT_TRUE(import.Read());
    import.SetStepObserver([&](Step step) {
        if (step != Step::Begun) return;
    std::thread([&] {
        kytdb::KytDatabase other;
        other.OpenDatabase(receiver.path());
        kyttest::AddAircraft(QStringLiteral("VH-OTHER"));
        const auto options = other.Options();
        options->setSMTPServer(QStringLiteral("mail.example.org"));
        options->Save();
        other.CloseDatabase();
    }).join();
});
EXPECT_TRUE(import.Import().IsRefused());
EXPECT_TRUE(import.TakenBack());
EXPECT_NE(import.Problem().indexOf(QStringLiteral("could not be merged")), -1) << import.Problem().toStdString();

kytdb::KytDatabase database;
database.OpenDatabase(receiver.path());
EXPECT_TRUE(database.Aircraft()->Exists(QStringLiteral("VH-OTHER")));
EXPECT_FALSE(database.Aircraft()->Exists(QStringLiteral("VH-AAA")));
EXPECT_EQ(database.Options()->SMTPServer(), QStringLiteral("mail.example.org"));
EXPECT_EQ(kyttest::LoggedRegistration(kCat), QStringLiteral("VH-ZZZ"));
database.CloseDatabase();
const auto now = Files(receiver.path());
for (const char* name : {"Cat.60D", "Cat.60R", "Cat.60C", "Cat.60L", "Cat.60A"}) {
    EXPECT_EQ(now.value(QString::fromLatin1(name)), catBefore.value(QString::fromLatin1(name))) << name;
}
EXPECT_TRUE(Folders(receiver.path()).isEmpty());
}

// An import refused at a step (a file open elsewhere on a file server, no right, a full disk, a failing disk) is taken
// back before it is told: the folder as it was, and no working folder. Where a file cannot be put back either, the
// import says so, and the next open puts the rest back.
TEST_F(ImportCrash, AnImportRefusedAtAStepIsTakenBackOrToldWhenItWillBe) {
    const auto before = Files(receiver.path());
    const QString remarks = QDir(receiver.path()).filePath(QStringLiteral("Cat.60R"));
    for (const int error : {EBUSY, EACCES, ENOSPC, EIO}) {
        SCOPED_TRACE(strerror(error));
        PackageImport import(receiver.path(), Package());
        ASSERT_TRUE(import.Read());
        {
            // Cat's remarks, which the package's replace, cannot be set aside.
            const kyttest::RefusedSteps::Refused refused(kyttest::RefusedSteps::Every(remarks, error));
            EXPECT_TRUE(import.Import().IsRefused());
        }
        EXPECT_TRUE(import.TakenBack());
        EXPECT_TRUE(import.Problem().contains(kytdb::ErrorDescriptions::MoveReason(error)))
            << import.Problem().toStdString();
        EXPECT_EQ(Files(receiver.path()), before);
        EXPECT_TRUE(Folders(receiver.path()).isEmpty());
    }
    {
        PackageImport import(receiver.path(), Package());
        ASSERT_TRUE(import.Read());
        {
            // The package's remarks cannot be moved in, nor Cat's set aside go back.
            const kyttest::RefusedSteps::Refused refused([](const QString& path, int) {
                return path.endsWith(QStringLiteral("unpacked/Cat.60R")) ||
                               path.endsWith(QStringLiteral("set-aside/Cat.60R"))
                           ? EIO
                           : 0;
            });
            EXPECT_TRUE(import.Import().IsRefused());
        }
        EXPECT_FALSE(import.TakenBack());
        EXPECT_TRUE(
            import.Problem().contains(QStringLiteral("; and not all it changed could be taken back yet (the "
                                                     "file 'Cat.60R' could not be put back: ")))
            << import.Problem().toStdString();
        EXPECT_EQ(Folders(receiver.path()).size(), 1);
    }
    EXPECT_EQ(Reopened(receiver.path()), before);
    EXPECT_TRUE(Folders(receiver.path()).isEmpty());
}

// An import whose working folder cannot be made whole (the journal's inner folder, or the one the package unpacks
// into, refused: a full disk, no right) is refused with the folder and the system's reason, the folder as it was.
TEST_F(ImportCrash, AnImportWhoseWorkingFolderCannotBeMadeIsRefusedWithTheSystemsReason) {
    const auto before = Files(receiver.path());
    for (const QString& inner : {QStringLiteral("/set-aside"), QStringLiteral("/unpacked")}) {
        for (const int error : {ENOSPC, EACCES}) {
            SCOPED_TRACE(inner.toStdString() + ", " + strerror(error));
            PackageImport import(receiver.path(), Package());
            ASSERT_TRUE(import.Read());
            kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Done();
            {
                const kyttest::RefusedSteps::RefusedFolders refused(kyttest::RefusedSteps::EveryFolder(inner, error));
                outcome = import.Import();
            }
            EXPECT_TRUE(outcome.IsRefused());
            EXPECT_TRUE(outcome.Text().startsWith(QStringLiteral("no working folder could be made: ")))
                << outcome.Text().toStdString();
            EXPECT_TRUE(outcome.Text().endsWith(QDir::toNativeSeparators(inner) + QStringLiteral(": ") +
                                                kytdb::ErrorDescriptions::SystemReason(error)))
                << outcome.Text().toStdString();
            EXPECT_EQ(import.Problem(), outcome.Text());
            EXPECT_EQ(Files(receiver.path()), before);
            EXPECT_TRUE(Folders(receiver.path()).isEmpty());
        }
    }
}

}  // namespace

namespace {

// An import whose last sync of its working folder (the commit's, once the journal is gone) the disk refuses is done,
// its files in the folder, and says so with the disk's reason: never a refusal of what stands, never a plain success.
TEST_F(ImportCrash, AnImportWhoseCommitTheDiskReportsAnErrorOnIsDoneAndSaysSo) {
    // The syncs of the import's working folder, counted on a first import into a copy of the folder.
    const auto syncsOfWorkingFolder = [](const QString& path) {
        return path.contains(QStringLiteral("/.kytp-import-"));
    };
    int last = 0;
    {
        QTemporaryDir copy;
        CopyFolder(receiver.path(), copy.path());
        PackageImport import(copy.path(), Package());
        ASSERT_TRUE(import.Read());
        const kyttest::RefusedSteps::RefusedSyncs counting([&](const QString& path, int) {
            if (syncsOfWorkingFolder(path)) ++last;
            return 0;
        });
        ASSERT_TRUE(import.Import().IsDone());
    }
    ASSERT_GT(last, 0);
    PackageImport import(receiver.path(), Package());
    ASSERT_TRUE(import.Read());
    kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Refused(QStringLiteral("not run"));
    {
        int seen = 0;
        const kyttest::RefusedSteps::RefusedSyncs refused(
            [&](const QString& path, int) { return syncsOfWorkingFolder(path) && ++seen == last ? EIO : 0; });
        outcome = import.Import();
    }
    EXPECT_TRUE(outcome.IsDone()) << outcome.Text().toStdString();
    EXPECT_EQ(outcome.Text(), kytdb::ErrorDescriptions::SyncReason(EIO));
    EXPECT_TRUE(Folders(receiver.path()).isEmpty());
}

}  // namespace

namespace {

// Every step of an import refused in turn (the N-th open that writes, write, sync, move or removal: a failing disk, a
// full one) is told with what failed, a file or a folder by its name, and the system's reason: never the system's
// words alone.
TEST_F(ImportCrash, EachRefusedStepIsToldWithWhatFailedAndWhy) {
    std::unique_ptr<QTemporaryDir> copy;
    kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Done();
    const auto prepare = [&] {
        copy = std::make_unique<QTemporaryDir>();
        CopyFolder(receiver.path(), copy->path());
    };
    const auto run = [&] {
        PackageImport import(copy->path(), Package());
        outcome = import.Read() ? import.Import() : kytdb::ChangeOutcome::Refused(import.Problem());
    };
    const auto check = [&](const char* kind, int call, int error, const QString& path) {
        if (!outcome.IsRefused()) return;
        EXPECT_TRUE(kyttest::RefusedSteps::NamesWhatFailed(outcome.Text()))
            << kind << ' ' << call << ' ' << strerror(error) << ' ' << path.toStdString() << ": "
            << outcome.Text().toStdString();
    };
    kyttest::RefusedSteps::Sweep({EIO, ENOSPC}, prepare, run, check);
}

// A read of a file the import judges, refused by the disk (EIO), refuses the import with the file and the system's
// reason: never a library error that escapes the import, ending the importer.
TEST_F(ImportCrash, AReadRefusedIsToldWithTheFileAndWhy) {
    for (const char* name : {"unpacked/Cat.60D", "unpacked/Cat.60R", "unpacked/Cat.60L", "/Aircraft.dat"}) {
        SCOPED_TRACE(name);
        QTemporaryDir copy;
        CopyFolder(receiver.path(), copy.path());
        PackageImport import(copy.path(), Package());
        ASSERT_TRUE(import.Read());
        kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Done();
        {
            const kyttest::RefusedSteps::RefusedOpens refused(
                kyttest::RefusedSteps::Every(QString::fromLatin1(name), EIO));
            outcome = import.Import();
        }
        ASSERT_TRUE(outcome.IsRefused());
        EXPECT_TRUE(outcome.Text().contains(QFileInfo(QString::fromLatin1(name)).fileName()) &&
                    outcome.Text().contains(kytdb::ErrorDescriptions::SystemReason(EIO)))
            << outcome.Text().toStdString();
        EXPECT_EQ(Files(copy.path()), Files(receiver.path()));
    }
}

}  // namespace
