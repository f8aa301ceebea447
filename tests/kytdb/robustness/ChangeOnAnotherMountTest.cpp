// A change of crew files cut short through one mount of a shared folder is ended by the next load through another
// mount of it, through the same share mounted again, or on the disk itself: a FUSE share numbers devices and files
// itself, per mount. A crew member whose change no load can end is listed as damaged, with where their files wait.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/KilledAtEachEntry.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/TestSupport.h"

namespace {

using Kind = kytdb::ChangeJournal::Kind;
using Step = kytdb::CrewFilesChange::Step;

const QString kAnn = QStringLiteral("Ann");
const QString kZed = QStringLiteral("Zed");
const QString kRemark = QStringLiteral("Line check passed");

// Runs the work in a child process, which the work kills; false where it ended otherwise.
bool Killed(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// A rename of Ann to Zed, or a delete of Ann, killed as it reaches the step for the occurrence-th time.
std::function<void()> FilesChangeKilledAt(const QString& folder, bool rename, Step step, int occurrence) {
    return [=] {
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        int seen = 0;
        const auto observer = [&](Step reached) {
            if (reached == step && ++seen == occurrence) raise(SIGKILL);
        };
        const QString data = kytdb::Data::GetDataDirectory();
        if (rename) kytdb::CrewFilesChange::Rename(data, kAnn, kZed, observer);
        if (!rename) kytdb::CrewFilesChange::Delete(data, kAnn, observer);
    };
}

// The work, its journal noted through a mount whose times are whole seconds (sshfs's: the disk's, cut).
std::function<void()> NotedInWholeSeconds(const std::function<void()>& work) {
    return [=] {
        kytdb::FileStamp::SetTestLook({.tickNs = 1000000000});
        work();
    };
}

// A restore or an import of Ann's files killed once her day file and remarks are set aside and other remarks landed.
std::function<void()> ReplacementKilled(const QString& folder, Kind kind) {
    return [=] {
        kytdb::CrewMemberLock lock(folder, kAnn);
        kytdb::ChangeJournal journal(kind, folder, {kAnn});
        QStringList files;
        for (const char* extension : {".60A", ".60C", ".60D", ".60L", ".60R"})
            files << QDir(folder).filePath(kAnn + QLatin1String(extension));
        QString error;
        if (!lock.TryAcquire() || !journal.Begin(files, &error)) return;
        const QString remarks = QDir(folder).filePath(kAnn + QStringLiteral(".60R"));
        if (!journal.SetAside(QDir(folder).filePath(kAnn + QStringLiteral(".60D")), &error) ||
            !journal.SetAside(remarks, &error))
            return;
        kyttest::WriteAll(remarks, "remarks of another folder");
        raise(SIGKILL);
    };
}

// Ann, with a remark on a day, beside Bob.
class ChangeOnAnotherMount : public ::testing::Test {
protected:
    void SetUp() override {
        kytdb::KytDatabase database;
        database.OpenDatabase(m_seed.path());
        database.Pilots()->Add(QStringLiteral("Bob"))->Save();
        database.Pilots()->Add(kAnn)->Save();
        database.Pilots()->Item(kAnn)->Days()->Item(kyttest::kLoggedFlightDay)->setRemarks(kRemark);
        database.CloseDatabase();
    }

    // A copy of the seed folder, as a folder of the test's own.
    QString Folder() {
        m_folders.emplace_back(std::make_unique<QTemporaryDir>());
        const QString folder = m_folders.back()->path();
        for (const QString& name : QDir(m_seed.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(QFile::copy(QDir(m_seed.path()).filePath(name), QDir(folder).filePath(name)));
        return folder;
    }

    QTemporaryDir m_seed;
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
};

// The entries named after the name, and the working folders of changes.
QStringList NamedAfter(const QString& folder, const QString& name) {
    QStringList found;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.endsWith(QStringLiteral(".kytlock"))) continue;
        if (entry.startsWith(name + u'.', Qt::CaseInsensitive) || entry.startsWith(QStringLiteral(".kyt-")))
            found << entry;
    }
    return found;
}

// A new file at the path, of the bytes given, with the times of the one there before: only its bytes tell it apart.
void ReplaceKeepingTimes(const QString& path, const QByteArray& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    ASSERT_EQ(bytes.size(), before.st_size);
    ASSERT_TRUE(QFile::remove(path));
    kyttest::WriteAll(path, bytes);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Each journal of the folder as the version before wrote it, which noted the identities with the device number alone.
void WriteJournalOfVersionBefore(const QString& folder) {
    for (const QString& working : QDir(folder).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden)) {
        const QString path = QDir(folder).filePath(working + QStringLiteral("/journal"));
        QJsonObject journal = QJsonDocument::fromJson(kyttest::ReadAll(path)).object();
        ASSERT_TRUE(journal.contains(QStringLiteral("identities")));
        ASSERT_EQ(journal.take(QStringLiteral("identitiesOnAnyMount")).toObject().keys(),
                  journal.value(QStringLiteral("identities")).toObject().keys());
        kyttest::WriteAll(path, QJsonDocument(journal).toJson(QJsonDocument::Compact));
    }
}

// How the folder is reached again after the change was killed through one FUSE mount of it: through another, through
// the same share mounted again, or on the disk itself (the file server's own program, to which the share's numbers
// mean nothing).
enum class Again { OtherMount, Remount, OnTheDisk };

std::string Describe(Again again) {
    const char* how[] = {", another mount", ", after a remount", ", on the disk itself"};
    return how[static_cast<int>(again)];
}

TEST_F(ChangeOnAnotherMount, AChangeCutShortThroughAShareIsEndedThroughAnotherMountAfterARemountAndOnTheDisk) {
    struct Case {
        const char* what;
        std::function<std::function<void()>(const QString& folder)> killed;
        // Whose files stand whole after the load, under that name (none: the crew member is gone), and which name
        // holds nothing of theirs.
        QString whole;
        QString gone;
        // What another program does through the other mount before the load: the file it puts there stays.
        std::function<void(const QString& folder)> meddle = {};
        QString strangersFile = {};
        // The journal as the version before wrote it: the identities with the first mount's device.
        bool earlierJournal = false;
    };
    const Case cases[] = {
        {"rename not begun", [](const QString& f) { return FilesChangeKilledAt(f, true, Step::Begun, 1); }, kZed, kAnn},
        {"rename half done", [](const QString& f) { return FilesChangeKilledAt(f, true, Step::FileChanging, 3); }, kZed,
         kAnn},
        {"delete half done",
         [](const QString& f) { return FilesChangeKilledAt(f, false, Step::FileChanging, 2); },
         {},
         kAnn},
        {"rename half done, journal of the version before",
         [](const QString& f) { return FilesChangeKilledAt(f, true, Step::FileChanging, 3); },
         kZed,
         kAnn,
         {},
         {},
         true},
        {"rename half done, noted in whole seconds",
         [](const QString& f) { return NotedInWholeSeconds(FilesChangeKilledAt(f, true, Step::FileChanging, 3)); },
         kZed, kAnn},
        {"restore", [](const QString& f) { return ReplacementKilled(f, Kind::Restore); }, kAnn, kZed},
        {"import", [](const QString& f) { return ReplacementKilled(f, Kind::Import); }, kAnn, kZed},
        // The noted file's length and times, another file's bytes: the digest tells it.
        {"delete, a noted file replaced with its length and times",
         [](const QString& f) { return FilesChangeKilledAt(f, false, Step::FileChanging, 1); },
         {},
         kAnn,
         [](const QString& f) {
             const QString settings = QDir(f).filePath(kAnn + QStringLiteral(".60C"));
             QByteArray bytes = kyttest::ReadAll(settings);
             bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 0x5a);
             ReplaceKeepingTimes(settings, bytes);
         },
         kAnn + QStringLiteral(".60C")},
    };
    for (const Case& c : cases) {
        for (const Again again : {Again::OtherMount, Again::Remount, Again::OnTheDisk}) {
            SCOPED_TRACE(c.what + Describe(again));
            const QString folder = Folder();
            QTemporaryDir mounts;
            std::optional<kyttest::FuseMirror> first(std::in_place, folder, mounts.filePath(QStringLiteral("first")));
            if (!first->Why().isEmpty()) GTEST_SKIP() << first->Why().toStdString();
            const QString firstPath = mounts.filePath(QStringLiteral("first")) + u'/';
            ASSERT_TRUE(Killed(c.killed(firstPath))) << "the change never got there";
            if (c.earlierJournal) WriteJournalOfVersionBefore(folder);
            struct stat firstMount {};
            ASSERT_EQ(::stat(QFile::encodeName(firstPath).constData(), &firstMount), 0);
            // Mounted again, the share has a device number of its own: something mounted meanwhile took the first's.
            std::optional<kyttest::FuseMirror> meanwhile;
            if (again == Again::Remount) {
                first.reset();
                meanwhile.emplace(folder, mounts.filePath(QStringLiteral("meanwhile")));
            }
            const QString otherName = again == Again::Remount ? QStringLiteral("first") : QStringLiteral("second");
            std::optional<kyttest::FuseMirror> other;
            if (again != Again::OnTheDisk) other.emplace(folder, mounts.filePath(otherName));
            const QString through = other ? mounts.filePath(otherName) + u'/' : folder + u'/';
            struct stat otherMount {};
            ASSERT_EQ(::stat(QFile::encodeName(through).constData(), &otherMount), 0);
            // Tests running beside this one mount and unmount too, and one may have taken the number "meanwhile"
            // was to take: the number the remount got is then taken by another mount, and the share mounted again.
            std::vector<std::unique_ptr<kyttest::FuseMirror>> taking;
            while (again == Again::Remount && otherMount.st_dev == firstMount.st_dev && taking.size() < 5) {
                other.reset();
                taking.push_back(std::make_unique<kyttest::FuseMirror>(
                    folder, mounts.filePath(QStringLiteral("taking") + QString::number(taking.size()))));
                other.emplace(folder, mounts.filePath(otherName));
                ASSERT_EQ(::stat(QFile::encodeName(through).constData(), &otherMount), 0);
            }
            ASSERT_NE(otherMount.st_dev, firstMount.st_dev);
            QByteArray strangersBytes;
            if (c.meddle) {
                c.meddle(through);
                strangersBytes = kyttest::ReadAll(QDir(through).filePath(c.strangersFile));
            }

            kytdb::KytDatabase database;
            database.OpenDatabase(through);
            const QString told = database.InterruptedChangesLeft().join(u'\n');
            EXPECT_EQ(database.DamagedPilots(), QStringList());
            EXPECT_FALSE(database.Pilots()->Exists(c.gone));
            if (c.whole.isEmpty()) {
                EXPECT_FALSE(database.Pilots()->Exists(kAnn));
            } else if (database.Pilots()->Exists(c.whole)) {
                EXPECT_EQ(database.Pilots()->Item(c.whole)->Days()->Item(kyttest::kLoggedFlightDay)->Remarks(),
                          kRemark);
            } else {
                ADD_FAILURE() << "no " << c.whole.toStdString() << ": " << told.toStdString();
            }
            database.CloseDatabase();
            if (c.meddle) {
                EXPECT_TRUE(told.contains(c.strangersFile)) << told.toStdString();
                EXPECT_EQ(NamedAfter(through, kAnn), QStringList{c.strangersFile});
                EXPECT_EQ(kyttest::ReadAll(QDir(through).filePath(c.strangersFile)), strangersBytes);
                continue;
            }
            EXPECT_EQ(told, QString());
            EXPECT_EQ(NamedAfter(through, c.gone), QStringList());
            if (!c.whole.isEmpty()) EXPECT_EQ(NamedAfter(through, c.whole).size(), 5);
        }
    }
}

// The load through another mount that finishes a rename is itself killed at each entry it makes, moves or removes:
// a load through a third mount finishes it, Ann whole under Zed.
TEST_F(ChangeOnAnotherMount, AFinishKilledAtAnyEntryIsFinishedThroughAThirdMount) {
    QTemporaryDir mounts;
    {
        const kyttest::FuseMirror probe(Folder(), mounts.filePath(QStringLiteral("probe")));
        if (!probe.Why().isEmpty()) GTEST_SKIP() << probe.Why().toStdString();
    }
    int round = 0;
    std::optional<kyttest::FuseMirror> second;
    QString through;
    const auto mountPath = [&](const char* name) {
        return mounts.filePath(QLatin1String(name) + QString::number(round));
    };
    const int kills = kyttest::KillAtEachEntry(
        [&] {
            second.reset();
            ++round;
            const QString folder = Folder();
            {
                kyttest::FuseMirror first(folder, mountPath("first"));
                EXPECT_TRUE(Killed(FilesChangeKilledAt(mountPath("first") + u'/', true, Step::FileChanging, 3)));
            }
            second.emplace(folder, mountPath("second"));
            through = mountPath("second") + u'/';
            return folder;
        },
        [&](const QString&) {
            kytdb::KytDatabase database;
            database.OpenDatabase(through);
        },
        [&](const QString& folder, int entries) {
            SCOPED_TRACE("killed at entry " + std::to_string(entries));
            kyttest::FuseMirror third(folder, mountPath("third"));
            ASSERT_EQ(third.Why(), QString());
            kytdb::KytDatabase database;
            database.OpenDatabase(mountPath("third") + u'/');
            EXPECT_EQ(database.InterruptedChangesLeft(), QStringList());
            EXPECT_EQ(database.DamagedPilots(), QStringList());
            EXPECT_FALSE(database.Pilots()->Exists(kAnn));
            if (database.Pilots()->Exists(kZed)) {
                EXPECT_EQ(database.Pilots()->Item(kZed)->Days()->Item(kyttest::kLoggedFlightDay)->Remarks(), kRemark);
            } else {
                ADD_FAILURE() << "no Zed";
            }
            database.CloseDatabase();
            EXPECT_EQ(NamedAfter(folder, kAnn), QStringList());
            EXPECT_EQ(NamedAfter(folder, kZed).size(), 5);
        });
    second.reset();
    EXPECT_GE(kills, 4);
}

// A rename cut short on the disk itself, which tells each file by its number and birth time, loaded through a FUSE
// mount of the folder, which gives neither: the load there can tell the noted files neither to be nor not to be the
// ones noted, so it moves nothing, says who finishes the change, and lists Ann as damaged where no name holds her day
// file. A load on the disk then finishes it.
TEST_F(ChangeOnAnotherMount, ARenameNotedOnTheDiskIsLeftForItByAMountThatCannotTellItsFiles) {
    for (const int occurrence : {1, 3}) {
        const Step step = occurrence == 1 ? Step::Begun : Step::FileChanging;
        SCOPED_TRACE(occurrence == 1 ? "not begun" : "half done");
        const QString folder = Folder() + u'/';
        ASSERT_TRUE(Killed(FilesChangeKilledAt(folder, true, step, occurrence)));
        const auto before = kyttest::TreeBytes(folder, false);
        QTemporaryDir mounts;
        {
            const kyttest::FuseMirror mirror(folder, mounts.filePath(QStringLiteral("share")));
            if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
            kytdb::KytDatabase database;
            database.OpenDatabase(mounts.filePath(QStringLiteral("share")) + u'/');
            const QString told = database.InterruptedChangesLeft().join(u'\n');
            EXPECT_TRUE(told.startsWith(QStringLiteral(
                "A rename of the files of 'Ann' was cut short and is not finished yet: this mount of the folder cannot "
                "tell the files it noted")))
                << told.toStdString();
            EXPECT_FALSE(database.Pilots()->Exists(kZed));
            EXPECT_EQ(database.Pilots()->Exists(kAnn), step == Step::Begun);
            EXPECT_EQ(database.DamagedPilotNames(), step == Step::Begun ? QStringList() : QStringList{kAnn});
            database.CloseDatabase();
        }
        EXPECT_EQ(kyttest::TreeBytes(folder, false), before);
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        EXPECT_EQ(database.InterruptedChangesLeft(), QStringList());
        EXPECT_TRUE(database.Pilots()->Exists(kZed));
        EXPECT_FALSE(database.Pilots()->Exists(kAnn));
        database.CloseDatabase();
    }
}

// A rename whose unmoved settings file is gone, or a restore whose set-aside remarks are no plain file: the load can
// neither finish nor take back the change, and Ann, whose day file waits in its working folder, is listed as damaged
// with that folder named, refreshes too.
TEST_F(ChangeOnAnotherMount, ACrewMemberWhoseChangeNoLoadCanEndIsListedAsDamagedWithTheWorkingFolder) {
    const struct {
        const char* what;
        bool rename;
        const char* told;
    } cases[] = {
        {"rename", true, "a rename of the files of 'Ann' was cut short and could not be finished: "},
        {"restore", false, "a restore of the files of 'Ann' was cut short and could not be taken back: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Folder() + u'/';
        ASSERT_TRUE(Killed(c.rename ? FilesChangeKilledAt(folder, true, Step::FileChanging, 3)
                                    : ReplacementKilled(folder, Kind::Restore)));
        const QStringList working =
            QDir(folder).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_EQ(working.size(), 1);
        if (c.rename) {
            ASSERT_TRUE(QFile::remove(folder + kAnn + QStringLiteral(".60C")));
        } else {
            const QString aside = folder + working[0] + QStringLiteral("/set-aside/Ann.60R");
            ASSERT_TRUE(QFile::remove(aside) && QDir().mkdir(aside));
        }
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE(load == 1 ? "load" : "refresh");
            EXPECT_FALSE(database.Pilots()->Exists(kAnn));
            EXPECT_FALSE(database.Pilots()->Exists(kZed));
            ASSERT_EQ(database.DamagedPilotNames(), QStringList{kAnn});
            const QString text = database.DamagedPilotText(kAnn);
            EXPECT_TRUE(text.startsWith(QStringLiteral("'Ann' cannot be opened: ") + QLatin1String(c.told)))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("the hidden working folder '") +
                                      QDir::toNativeSeparators(QDir(folder).filePath(working[0])) + u'\''))
                << text.toStdString();
            database.Refresh();
        }
        database.CloseDatabase();
    }
}

// Another program that loads the folder through another mount, where this program's locks do not reach, finishes a
// rename or a delete that this program is making, or finishing at its own load, while this program is midway through
// it (held at a file's move or removal), also through a share whose looks lag behind its files (as sshfs's do). Neither
// program tells the change as failed or cut short, nor Ann as damaged, and the files stand as the change leaves them.
TEST_F(ChangeOnAnotherMount, AChangeAnotherProgramFinishesMidwayIsToldAsDoneOnBothSides) {
    const QString lagging = QStringLiteral("attr_timeout=30,entry_timeout=30");
    const QString renameFinished = QStringLiteral(
        "A rename of the files of 'Ann' was cut short and was finished by another program: the files of 'Ann' are now "
        "those of 'Zed'.");
    const struct {
        const char* what;
        bool rename;
        // This program makes the change (else it finishes one cut short, as it loads the folder).
        bool live;
        // At which move or removal of this program's the other program loads.
        int meetAt;
        QString options;
    } cases[] = {
        {"live rename, met at its first move", true, true, 1, {}},
        {"live rename, met after its day file went aside", true, true, 2, {}},
        {"live rename through a lagging share", true, true, 3, lagging},
        {"live delete, met at its first removal", false, true, 1, {}},
        {"live delete through a lagging share", false, true, 3, lagging},
        {"rename cut short, finished at a load", true, false, 1, {}},
        {"rename cut short, finished at a load through a lagging share", true, false, 3, lagging},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString whole = c.rename ? kZed : QString();
        const QString folder = Folder();
        QTemporaryDir mounts;
        const kyttest::FuseMirror here(folder, mounts.filePath(QStringLiteral("here")), false, c.options);
        if (!here.Why().isEmpty()) GTEST_SKIP() << here.Why().toStdString();
        const kyttest::FuseMirror other(folder, mounts.filePath(QStringLiteral("other")));
        ASSERT_EQ(other.Why(), QString());
        const QString herePath = mounts.filePath(QStringLiteral("here")) + u'/';
        const QString otherPath = mounts.filePath(QStringLiteral("other")) + u'/';
        if (!c.live) {
            const kyttest::FuseMirror cut(folder, mounts.filePath(QStringLiteral("cut")));
            ASSERT_TRUE(Killed(
                FilesChangeKilledAt(mounts.filePath(QStringLiteral("cut")) + u'/', c.rename, Step::FileChanging, 2)));
        }
        // The other program's load: 0 where it told nothing, found nobody damaged and lists Ann as the change left her.
        int otherStatus = -1;
        int steps = 0;
        const auto observer = [&](Step step) {
            if (step != Step::FileChanging || ++steps != c.meetAt) return;
            const pid_t child = fork();
            if (child == 0) {
                kytdb::KytDatabase database;
                database.OpenDatabase(otherPath);
                const bool sound = database.InterruptedChangesLeft().isEmpty() && database.DamagedPilots().isEmpty() &&
                                   !database.Pilots()->Exists(kAnn) &&
                                   (whole.isEmpty() || database.Pilots()->Exists(whole));
                database.CloseDatabase();
                _exit(sound ? 0 : 1);
            }
            waitpid(child, &otherStatus, 0);
        };
        if (c.live) {
            kytdb::KytDatabase database;
            database.OpenDatabase(herePath);
            const QString data = kytdb::Data::GetDataDirectory();
            const kytdb::ChangeOutcome outcome = c.rename ? kytdb::CrewFilesChange::Rename(data, kAnn, kZed, observer)
                                                          : kytdb::CrewFilesChange::Delete(data, kAnn, observer);
            EXPECT_TRUE(outcome.IsDone());
            EXPECT_EQ(outcome.Text(), QString());
            database.CloseDatabase();
        } else {
            // As the importer finds the folder at its start: what it finished is told.
            QStringList finished;
            std::vector<kytdb::DamagedCrewMember> left;
            kytdb::CrewFilesChange::SetFinishObserver(observer);
            const QStringList told = kytdb::ChangeJournal::TakeBackInterrupted(herePath, nullptr, &finished, &left);
            kytdb::CrewFilesChange::SetFinishObserver({});
            EXPECT_EQ(told, QStringList());
            EXPECT_EQ(finished, QStringList{renameFinished});
            EXPECT_TRUE(left.empty());
        }
        EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0) << "the other program's load";
        EXPECT_EQ(NamedAfter(folder, kAnn), QStringList());
        EXPECT_EQ(NamedAfter(folder, kZed).size(), whole.isEmpty() ? 0 : 5);
    }
}

// Two programs finish one rename cut short through two mounts, and the other removes its journal just before this
// one's commit. The removal's own "no such file" is the file server's word, whatever a forced look answers from a
// share's client's memory (sshfs's, for 20 s): the rename is told as finished by another program and its working
// folder goes, on the disk itself as through a FUSE mount.
TEST_F(ChangeOnAnotherMount, AJournalAnotherProgramRemovedFirstIsToldAsItsFinishWhateverTheClientRemembers) {
    const QString renameFinished = QStringLiteral(
        "A rename of the files of 'Ann' was cut short and was finished by another program: the files of 'Ann' are now "
        "those of 'Zed'.");
    for (const bool throughFuse : {false, true}) {
        SCOPED_TRACE(throughFuse ? "through a FUSE mount" : "on the disk");
        const QString folder = Folder() + u'/';
        QTemporaryDir mounts;
        std::optional<kyttest::FuseMirror> mirror;
        if (throughFuse) {
            mirror.emplace(folder, mounts.filePath(QStringLiteral("here")));
            if (!mirror->Why().isEmpty()) GTEST_SKIP() << mirror->Why().toStdString();
            // Noted through a FUSE mount too, as a change that any mount can finish.
            const kyttest::FuseMirror cut(folder, mounts.filePath(QStringLiteral("cut")));
            ASSERT_EQ(cut.Why(), QString());
            ASSERT_TRUE(Killed(
                FilesChangeKilledAt(mounts.filePath(QStringLiteral("cut")) + u'/', true, Step::FileChanging, 2)));
        } else {
            ASSERT_TRUE(Killed(FilesChangeKilledAt(folder, true, Step::FileChanging, 2)));
        }
        const QString here = throughFuse ? mounts.filePath(QStringLiteral("here")) + u'/' : folder;
        std::optional<kyttest::RefusedSteps::RememberedAsFile> remembered;
        kytdb::CrewFilesChange::SetFinishObserver([&](Step step) {
            if (step != Step::Finished) return;
            // The other program's commit, and what this program's client goes on remembering of the journal.
            for (const QString& working :
                 QDir(folder).entryList({QStringLiteral(".kyt-rename-*")}, QDir::Dirs | QDir::Hidden))
                EXPECT_TRUE(QFile::remove(QDir(folder).filePath(working + QStringLiteral("/journal"))));
            remembered.emplace(QStringLiteral("journal"));
        });
        QStringList finished;
        std::vector<kytdb::DamagedCrewMember> left;
        const QStringList told = kytdb::ChangeJournal::TakeBackInterrupted(here, nullptr, &finished, &left);
        kytdb::CrewFilesChange::SetFinishObserver({});
        remembered.reset();
        EXPECT_EQ(told, QStringList());
        EXPECT_EQ(finished, QStringList{renameFinished});
        EXPECT_TRUE(left.empty()) << (left.empty() ? std::string() : left.front().Reason.toStdString());
        EXPECT_EQ(NamedAfter(folder, kAnn), QStringList());
        EXPECT_EQ(NamedAfter(folder, kZed).size(), 5);
    }
}

// A copy of a noted file, its bytes and times, put at its new name after the rename was cut short: through a share,
// which knows a file by its bytes and times alone, it passes for the noted file, but the noted file still stands
// under its old name, so the copy is in the way and no file is taken for moved by another program: the rename is taken
// back, Ann whole, and the copy left where it is.
TEST_F(ChangeOnAnotherMount, ACopyOfANotedFileAtItsNewNameIsInTheWayNotTakenForTheFileMoved) {
    const QString folder = Folder() + u'/';
    QTemporaryDir mounts;
    {
        const kyttest::FuseMirror cut(folder, mounts.filePath(QStringLiteral("cut")));
        if (!cut.Why().isEmpty()) GTEST_SKIP() << cut.Why().toStdString();
        ASSERT_TRUE(
            Killed(FilesChangeKilledAt(mounts.filePath(QStringLiteral("cut")) + u'/', true, Step::FileChanging, 2)));
    }
    const QByteArray aircraftTypes = kyttest::ReadAll(folder + QStringLiteral("Ann.60A"));
    kyttest::WriteAll(folder + QStringLiteral("Zed.60A"), aircraftTypes);
    struct stat noted {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("Ann.60A")).constData(), &noted), 0);
    const struct timespec times[2] = {noted.st_atim, noted.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder + QStringLiteral("Zed.60A")).constData(), times, 0), 0);
    const kyttest::FuseMirror here(folder, mounts.filePath(QStringLiteral("here")));
    ASSERT_EQ(here.Why(), QString());
    kytdb::KytDatabase database;
    database.OpenDatabase(mounts.filePath(QStringLiteral("here")) + u'/');
    const QString told = database.InterruptedChangesLeft().join(u'\n');
    EXPECT_TRUE(told.contains(QStringLiteral("was taken back: the file 'Zed.60A' is in the way")))
        << told.toStdString();
    EXPECT_TRUE(database.Pilots()->Exists(kAnn));
    EXPECT_FALSE(database.Pilots()->Exists(kZed));
    database.CloseDatabase();
    EXPECT_EQ(NamedAfter(folder, kAnn).size(), 5);
    EXPECT_EQ(NamedAfter(folder, kZed), QStringList{QStringLiteral("Zed.60A")});
}

// This program holds Ann (as its main window does) and has saved her; another program, through another mount where
// this program's locks do not reach, renames or deletes her; this program's next save of hers is refused with what
// became of her, whatever its share's looks still show, and writes nothing under her name.
TEST_F(ChangeOnAnotherMount, ASaveAfterAnotherMountsRenameOrDeleteTellsWhatBecameOfTheCrewMember) {
    const struct {
        const char* what;
        bool rename;
        const char* options;
        const char* told;
    } cases[] = {
        {"rename", true, "", "'Ann' was renamed 'Zed' in another program"},
        {"rename, lagging share", true, "attr_timeout=30,entry_timeout=30",
         "'Ann' was renamed 'Zed' in another program"},
        {"delete", false, "", "'Ann' was renamed or deleted in another program."},
        {"delete, lagging share", false, "attr_timeout=30,entry_timeout=30",
         "'Ann' was renamed or deleted in another program."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = Folder();
        QTemporaryDir mounts;
        const kyttest::FuseMirror here(folder, mounts.filePath(QStringLiteral("here")), false,
                                       QLatin1String(c.options));
        if (!here.Why().isEmpty()) GTEST_SKIP() << here.Why().toStdString();
        const kyttest::FuseMirror other(folder, mounts.filePath(QStringLiteral("other")));
        ASSERT_EQ(other.Why(), QString());
        kytdb::KytDatabase database;
        database.OpenDatabase(mounts.filePath(QStringLiteral("here")) + u'/');
        kytdb::CrewMemberLock held(kytdb::Data::GetDataDirectory(), kAnn);
        ASSERT_TRUE(held.TryAcquire());
        const auto day = database.Pilots()->Item(kAnn)->Days()->Item(kyttest::kLoggedFlightDay);
        day->setRemarks(QStringLiteral("Saved before"));
        const pid_t changer = fork();
        if (changer == 0) {
            kytdb::KytDatabase otherProgram;
            otherProgram.OpenDatabase(mounts.filePath(QStringLiteral("other")) + u'/');
            if (c.rename) {
                otherProgram.Pilots()->Rename(kAnn, kZed);
            } else {
                otherProgram.Pilots()->Delete(otherProgram.Pilots()->Item(kAnn));
            }
            otherProgram.CloseDatabase();
            _exit(0);
        }
        int status = 0;
        waitpid(changer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's change";
        QString refusal;
        try {
            day->setRemarks(QStringLiteral("Saved after"));
        } catch (const kytdb::KytError& error) {
            refusal = error.Description();
        }
        EXPECT_TRUE(refusal.startsWith(QLatin1String(c.told))) << refusal.toStdString();
        database.CloseDatabase();
        EXPECT_EQ(NamedAfter(folder, kAnn), QStringList());
    }
}

}  // namespace

// Every sync of a rename or a delete is looked at: a share's client that answers a folder's sync (bindfs, sshfs) as
// done, or as one it does not offer, fails no change made through it. A rename, a save and a delete through each are
// told done and leave nothing of the change.
TEST_F(ChangeOnAnotherMount, ARenameASaveAndADeleteThroughEachShareAreDone) {
    for (const auto through : {kyttest::FuseMirror::Through::kBindfs, kyttest::FuseMirror::Through::kSshfs}) {
        SCOPED_TRACE(through == kyttest::FuseMirror::Through::kBindfs ? "bindfs" : "sshfs");
        const QString folder = Folder();
        QTemporaryDir mounts;
        const kyttest::FuseMirror mirror(folder, mounts.filePath(QStringLiteral("share")), false, {}, through);
        if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
        kytdb::KytDatabase database;
        database.OpenDatabase(mounts.filePath(QStringLiteral("share")) + u'/');
        const QString data = kytdb::Data::GetDataDirectory();
        const kytdb::ChangeOutcome renamed = kytdb::CrewFilesChange::Rename(data, kAnn, kZed);
        EXPECT_TRUE(renamed.IsDone() && !renamed.HasText()) << renamed.Text().toStdString();
        database.Refresh();
        database.Pilots()->Item(kZed)->Days()->Item(kyttest::kLoggedFlightDay)->setRemarks(QStringLiteral("Saved"));
        const kytdb::ChangeOutcome deleted = kytdb::CrewFilesChange::Delete(data, QStringLiteral("Bob"));
        EXPECT_TRUE(deleted.IsDone() && !deleted.HasText()) << deleted.Text().toStdString();
        database.CloseDatabase();
        EXPECT_EQ(NamedAfter(folder, kAnn), QStringList());
        EXPECT_EQ(NamedAfter(folder, QStringLiteral("Bob")), QStringList());
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(kZed + QStringLiteral(".60D"))));
    }
}
