// A rename or a delete of a crew member killed at each of its steps: the next opening of the folder finds the crew
// member wholly under one name, or wholly gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/NewCrewFiles.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "tests/support/BusyFolderOnce.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/InodesRunningOut.h"
#include "tests/support/KilledAtEachEntry.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherComputersHold.h"
// WriteFailuresTest stands in for pwrite in this binary, and asks the write refusals there.
#define KYTTEST_OWN_PWRITE
#include "tests/support/RefusedStepsCalls.h"
#include "tests/support/TestSupport.h"

using kytdb::CrewFilesChange;
using Step = CrewFilesChange::Step;

namespace {

const QString kOld = QStringLiteral("Bob");
const QString kNew = QStringLiteral("Robert");
const QString kPassword = QStringLiteral("secret");
const QString kRemark = QStringLiteral("Line check passed");
const QStringList kExtensions{".60D", ".60R", ".60C", ".60L", ".60A"};

struct KillPoint {
    Step step;
    int occurrence;
};

std::string Describe(const KillPoint& point) {
    return "kill at step " + std::to_string(static_cast<int>(point.step)) + ", occurrence " +
           std::to_string(point.occurrence);
}

// Every point where the change has begun: its journal written, before each move or removal, before the notices'
// write, and before the journal goes.
std::vector<KillPoint> KillPoints(int fileSteps) {
    std::vector<KillPoint> points{{Step::Begun, 1}};
    for (int file = 1; file <= fileSteps; ++file) points.push_back({Step::FileChanging, file});
    points.push_back({Step::NoticesChanging, 1});
    points.push_back({Step::Finished, 1});
    return points;
}

// Bob, with a password, a remark, a logbook entry and a notice not yet accepted, beside Ann.
class CrewFilesChangeCrash : public ::testing::Test {
protected:
    void SetUp() override {
        kytdb::SetupOptionsAll::SetPasswordHashCost(4);
        kytdb::KytDatabase database;
        database.OpenDatabase(seed.path());
        database.Pilots()->Add(QStringLiteral("Ann"))->Save();
        const auto bob = database.Pilots()->Add(kOld);
        bob->setPassword(kPassword);
        bob->Save();
        database.Pilots()->Item(kOld)->Days()->Item(kyttest::kLoggedFlightDay)->setRemarks(kRemark);
        kyttest::Log(kOld, kyttest::AddAircraft(QStringLiteral("VH-AAA")));
        const auto notice = database.Notifications()->Add();
        notice->setTitle(QStringLiteral("Read me"));
        notice->setMemo(QStringLiteral("Please read"));
        notice->Save();
        database.CloseDatabase();
    }

    // The seed folder's files in the folder, made where it is missing.
    void SeedInto(const QString& folder) const {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : QDir(seed.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QDir(seed.path()).filePath(name), QDir(folder).filePath(name)));
    }

    // A copy of the seed folder.
    std::unique_ptr<QTemporaryDir> Folder() const {
        auto folder = std::make_unique<QTemporaryDir>();
        for (const QString& name : QDir(seed.path()).entryList(QDir::Files | QDir::Hidden)) {
            EXPECT_TRUE(QFile::copy(QDir(seed.path()).filePath(name), folder->filePath(name)));
        }
        return folder;
    }

    // The rename of the old name to the new one, killed at the point.
    static bool RenameKilledAt(const QString& folder, const KillPoint& point) {
        return KillAt(folder, point,
                      [](const CrewFilesChange::StepObserver& observer) {
                          return CrewFilesChange::Rename(kytdb::Data::GetDataDirectory(), kOld, kNew, observer);
                      },
                      {kOld, kNew});
    }

    // The delete of the old name, killed at the point.
    static bool DeleteKilledAt(const QString& folder, const KillPoint& point) {
        return KillAt(folder, point,
                      [](const CrewFilesChange::StepObserver& observer) {
                          return CrewFilesChange::Delete(kytdb::Data::GetDataDirectory(), kOld, observer);
                      },
                      {kOld});
    }

    // Runs the change in a child process, as the library does it (the locks of every name it touches held), and
    // kills it when it reaches the step for the occurrence-th time; false when the change ended before that.
    static bool KillAt(const QString& folder, const KillPoint& point,
                       const std::function<kytdb::ChangeOutcome(const CrewFilesChange::StepObserver&)>& change,
                       const QStringList& names) {
        const pid_t child = fork();
        if (child == 0) {
            kytdb::KytDatabase database;
            database.OpenDatabase(folder);
            std::vector<std::unique_ptr<kytdb::CrewMemberLock>> locks;
            for (const QString& name : names) {
                locks.push_back(std::make_unique<kytdb::CrewMemberLock>(folder, name));
                if (!locks.back()->TryAcquire()) _exit(4);
            }
            int seen = 0;
            const kytdb::ChangeOutcome outcome = change([&](Step reached) {
                if (reached == point.step && ++seen == point.occurrence) raise(SIGKILL);
            });
            _exit(outcome.IsDone() && !outcome.HasText() ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

    // The entries of the folder named after the crew member (hidden ones and working folders among them, lock
    // files not), and the working folders of changes.
    static QStringList NamedAfter(const QString& folder, const QString& name) {
        QStringList found;
        for (const QString& entry :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry == kytdb::SharedFilesLock::FileName()) continue;
            if (entry.startsWith(name + u'.', Qt::CaseInsensitive) || entry.startsWith(QStringLiteral(".kyt")))
                found << entry;
        }
        return found;
    }

    // The names the addressee records of the notices hold, blank ones left out.
    static QStringList Addressees(const QString& folder) {
        QStringList names;
        for (const auto& record :
             kytdb::Data::ReadNotificationCrewRecords(QDir(folder).filePath(QStringLiteral("NotificationsCrew.dat")))) {
            if (!record.PilotName.Text().isEmpty()) names << record.PilotName.Text();
        }
        names.sort();
        return names;
    }

    // Opens the folder as Kyt does: the crew member is wholly under `name` with everything of theirs, and nothing
    // is left under `gone`.
    static void ExpectWholeUnder(const QString& folder, const QString& name, const QString& gone) {
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        EXPECT_FALSE(database.Pilots()->Exists(gone));
        EXPECT_EQ(NamedAfter(folder, gone), QStringList());
        QStringList files;
        for (const QString& extension : kExtensions) files << name + extension;
        files.sort();
        EXPECT_EQ(NamedAfter(folder, name), files);
        ASSERT_TRUE(database.Pilots()->Exists(name));
        EXPECT_TRUE(database.Pilots()->Item(name)->PasswordMatches(kPassword));
        EXPECT_FALSE(database.Pilots()->Item(name)->PasswordMatches(QString()));
        EXPECT_EQ(database.Pilots()->Item(name)->Days()->Item(kyttest::kLoggedFlightDay)->Remarks(), kRemark);
        EXPECT_EQ(kyttest::LoggedRegistration(name), "VH-AAA");
        EXPECT_EQ(Addressees(folder), (QStringList{QStringLiteral("Ann"), name}));
        database.CloseDatabase();
    }

    QTemporaryDir seed;
};

// The journal as an earlier version wrote it, which noted no identities of the files: what was killed finishes the
// same way.
void WriteJournalOfEarlierVersion(const QString& folder) {
    for (const QString& working :
         QDir(folder).entryList({QStringLiteral(".kyt-rename-*")}, QDir::Dirs | QDir::Hidden)) {
        QFile file(QDir(folder).filePath(working + QStringLiteral("/journal")));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        EXPECT_TRUE(journal.contains(QStringLiteral("identities")));
        journal.remove(QStringLiteral("identities"));
        journal.remove(QStringLiteral("identitiesOnAnyMount"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(journal).toJson(QJsonDocument::Compact));
    }
}

TEST_F(CrewFilesChangeCrash, ARenameKilledAtAnyStepIsWhollyUnderTheNewNameAfterTheReopen) {
    // Five files, the day file out to the working folder and back in under the new name.
    for (const bool earlierJournal : {false, true}) {
        for (const KillPoint& point : KillPoints(6)) {
            SCOPED_TRACE(Describe(point) + (earlierJournal ? ", journal of an earlier version" : ""));
            const auto folder = Folder();
            ASSERT_TRUE(RenameKilledAt(folder->path(), point)) << "the rename never got there";
            if (earlierJournal) WriteJournalOfEarlierVersion(folder->path());
            // Until the next load, no listing shows the crew member under both names.
            const QStringList listed = kytdb::Data::GetPilotNamesInFolder(folder->path(), 100);
            EXPECT_FALSE(listed.contains(kOld) && listed.contains(kNew)) << listed.join(u' ').toStdString();
            ExpectWholeUnder(folder->path(), kNew, kOld);
            EXPECT_TRUE(kytdb::CrewMemberLock(folder->path(), kNew).TryAcquire());
        }
    }
}

// A load that may not finish a change cut short opens all the same, reads what it finds without writing, and names
// each crew member whose change is left and who finishes it: a program that may write the folder (a read-only
// mount, a folder this user may not write), or the program of another computer that holds the crew member's lock.
// A logbook change whose days are not stored yet is read, not written.
TEST_F(CrewFilesChangeCrash, ALoadThatMayNotFinishAChangeSaysSoAndStillOpens) {
    const auto otherComputersLock = [](const QString& folder) {
        // A program of another computer that holds the crew member.
        return std::make_unique<kyttest::OtherComputersHold>(
            QDir(folder).filePath(kytdb::CrewMemberLock::FileName(kOld)));
    };
    const auto pendingLogbookChange = [](const QString& folder) {
        QByteArray date(8, '\0');
        const double day = kyttest::kLoggedFlightDay;
        memcpy(date.data(), &day, sizeof day);
        kyttest::WriteAll(QDir(folder).filePath(QStringLiteral("Ann.60L.pending")), date);
    };
    const struct {
        const char* what;
        bool readOnlyMount;
        bool otherComputer;
        QString told;
    } cases[] = {
        {"folder this user may not write", false, false, "a program that may write it finishes it"},
        {"read-only mount", true, false, "a program that may write it finishes it"},
        {"lock of another computer", false, true, "the program on the computer 'another-computer' finishes it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = Folder();
        ASSERT_TRUE(RenameKilledAt(folder->path(), {Step::FileChanging, 3}));
        // Ann's own lock is free where locks can be made: her change is then finished, as before.
        std::unique_ptr<kyttest::OtherComputersHold> otherHold;
        if (c.otherComputer) {
            otherHold = otherComputersLock(folder->path());
        } else {
            pendingLogbookChange(folder->path());
        }
        const auto before = kyttest::TreeBytes(folder->path(), false);
        QStringList told;
        {
            std::optional<kyttest::FolderTakingNoLocks> viewer;
            if (!c.otherComputer) viewer.emplace(folder->path(), !c.readOnlyMount);
            kytdb::KytDatabase database;
            ASSERT_NO_THROW(database.OpenDatabase(folder->path()));
            told = database.InterruptedChangesLeft();
            EXPECT_TRUE(database.Pilots()->Exists(QStringLiteral("Ann")));
            database.CloseDatabase();
        }
        const QString all = told.join(u'\n');
        EXPECT_TRUE(
            all.contains(QStringLiteral("A rename of the files of 'Bob' was cut short and is not finished yet")))
            << all.toStdString();
        EXPECT_TRUE(all.contains(c.told)) << all.toStdString();
        if (!c.otherComputer) {
            EXPECT_TRUE(all.contains(QStringLiteral("A logbook change of 'Ann' was cut short"))) << all.toStdString();
        }
        EXPECT_EQ(kyttest::TreeBytes(folder->path(), false), before);
    }
}

// Every entry of the folder and its working folders with its size and modification time, lock files left out: a
// load that only views changes none of them.
std::map<QString, QString> Listing(const QString& folder) {
    std::map<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.fileName().endsWith(QStringLiteral("lock"))) continue;
        entries[QDir(folder).relativeFilePath(info.filePath())] =
            QString::number(info.size()) + u' ' + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    return entries;
}

// The working folders of the changes as the same user finds them on a read-only mount: readable, not writable.
void MakeWorkingFoldersReadOnly(const QString& folder, bool readOnly) {
    for (const QString& working : QDir(folder).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden)) {
        QDirIterator it(QDir(folder).filePath(working), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList inside;
        while (it.hasNext()) inside << it.next();
        inside << QDir(folder).filePath(working);
        for (const QString& path : inside) {
            const bool dir = QFileInfo(path).isDir();
            chmod(QFile::encodeName(path).constData(), readOnly ? (dir ? 0555 : 0444) : (dir ? 0700 : 0600));
        }
    }
}

// A new crew member's making (New, Save As) or a restore, cut short where only another program may take it back: the
// load and the name's refusal tell it as what it was and who takes it back; that program then takes it back whole.
TEST_F(CrewFilesChangeCrash, AChangeCutShortThatAnotherProgramTakesBackIsToldAsWhatItWas) {
    const QString dan = QStringLiteral("Dan");
    // New crew member Dan killed once their first file is made, with the lock the killed program left.
    const auto makingKilled = [&](const QString& folder) {
        const pid_t child = fork();
        if (child == 0) {
            kytdb::KytDatabase database;
            database.OpenDatabase(folder);
            kytdb::NewCrewFiles::SetStepObserver([](kytdb::NewCrewFiles::Step step) {
                if (step == kytdb::NewCrewFiles::Step::FileMade) raise(SIGKILL);
            });
            database.Pilots()->Add(dan)->Save();
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    };
    // A restore of Dan whose program ended before it brought any file in.
    const auto restoreLeft = [&](const QString& folder) {
        kytdb::CrewMemberLock lock(folder, dan);
        if (!lock.TryAcquire()) return false;
        kytdb::ChangeJournal journal(kytdb::ChangeJournal::Kind::Restore, folder, {dan});
        QString error;
        return journal.Begin({QDir(folder).filePath(dan + ".60D")}, &error);
    };
    const struct {
        const char* what;
        bool making;
        bool otherComputer;
        const char* change;
        const char* who;
    } cases[] = {
        {"making, lock of another computer", true, true, "The making of the new crew member 'Dan'",
         "; the program on the computer 'another-computer' takes it back when it next opens the folder."},
        {"making, folder this user may not write", true, false, "The making of the new crew member 'Dan'",
         "; a program that may write it takes it back when it next opens the folder."},
        {"restore, lock of another computer", false, true, "A restore of the files of 'Dan'",
         "; the program on the computer 'another-computer' takes it back when it next opens the folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = Folder();
        ASSERT_TRUE(c.making ? makingKilled(folder->path()) : restoreLeft(folder->path()));
        const QString lockPath = QDir(folder->path()).filePath(kytdb::CrewMemberLock::FileName(dan));
        std::optional<kyttest::OtherComputersHold> otherHold;
        if (c.otherComputer) otherHold.emplace(lockPath);
        // Another user views the folder, and may read the working folder (a group's member).
        MakeWorkingFoldersReadOnly(folder->path(), !c.otherComputer);
        QString told;
        QString kept;
        {
            std::optional<kyttest::FolderTakingNoLocks> viewer;
            if (!c.otherComputer) viewer.emplace(folder->path());
            kytdb::KytDatabase database;
            ASSERT_NO_THROW(database.OpenDatabase(folder->path()));
            told = database.InterruptedChangesLeft().join(u'\n');
            kept = kytdb::ChangeJournal::KeptForChange(folder->path(), dan);
            database.CloseDatabase();
        }
        const QString change = QString::fromLatin1(c.change);
        EXPECT_TRUE(told.startsWith(change + " was cut short and is not taken back yet: ")) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.who))) << told.toStdString();
        EXPECT_TRUE(kept.startsWith(QStringLiteral("The name 'Dan' is kept for ") + change.at(0).toLower() +
                                    change.mid(1) + " that is not taken back yet"))
            << kept.toStdString();
        MakeWorkingFoldersReadOnly(folder->path(), false);
        QFile::remove(lockPath);
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        EXPECT_EQ(database.InterruptedChangesLeft(), QStringList());
        EXPECT_FALSE(database.Pilots()->Exists(dan));
        EXPECT_EQ(NamedAfter(folder->path(), dan), QStringList());
        database.CloseDatabase();
    }
}

// A rename or a delete cut short that this program may not finish (a read-only mount, a lock naming another computer)
// leaves the crew member listed as before the change, read from where the change has their files, for viewing
// only: nothing in the folder changes, and a program that may finish the change later finishes it as ever.
TEST_F(CrewFilesChangeCrash, ALoadThatMayNotFinishAChangeShowsTheCrewMemberAsBeforeIt) {
    const struct {
        const char* what;
        bool rename;
        int fileSteps;
    } changes[] = {{"rename", true, 6}, {"delete", false, 5}};
    for (const auto& change : changes) {
        for (const KillPoint& point : KillPoints(change.fileSteps)) {
            for (const bool otherComputer : {false, true}) {
                SCOPED_TRACE(std::string(change.what) + ", " + Describe(point) +
                             (otherComputer ? ", lock of another computer" : ", read-only mount"));
                const auto folder = Folder();
                {
                    kytdb::KytDatabase database;
                    database.OpenDatabase(folder->path());
                    const auto type = database.Pilots()->Item(kOld)->AircraftTypes()->Add();
                    type->setTheType(QStringLiteral("A320"));
                    type->Save();
                    database.CloseDatabase();
                }
                ASSERT_TRUE(change.rename ? RenameKilledAt(folder->path(), point)
                                          : DeleteKilledAt(folder->path(), point));
                const QString lockPath = QDir(folder->path()).filePath(kytdb::CrewMemberLock::FileName(kOld));
                std::optional<kyttest::OtherComputersHold> otherHold;
                if (otherComputer) otherHold.emplace(lockPath);
                // A delete's files, as a rename's, wait in its working folder until its journal goes: the crew
                // member is shown from where they are at every step.
                const bool shown = true;
                if (!otherComputer) MakeWorkingFoldersReadOnly(folder->path(), true);
                const auto before = Listing(folder->path());
                QStringList told;
                {
                    std::optional<kyttest::FolderTakingNoLocks> viewer;
                    if (!otherComputer) viewer.emplace(folder->path(), false);
                    kytdb::KytDatabase database;
                    ASSERT_NO_THROW(database.OpenDatabase(folder->path()));
                    told = database.InterruptedChangesLeft();
                    EXPECT_TRUE(database.Pilots()->Exists(QStringLiteral("Ann")));
                    EXPECT_FALSE(database.Pilots()->Exists(kNew));
                    ASSERT_EQ(database.Pilots()->Exists(kOld), shown);
                    if (shown) {
                        const auto bob = database.Pilots()->Item(kOld);
                        EXPECT_TRUE(bob->PasswordMatches(kPassword));
                        const auto day = bob->Days()->Item(kyttest::kLoggedFlightDay);
                        EXPECT_EQ(day->Remarks(), kRemark);
                        EXPECT_EQ(kyttest::LoggedRegistration(kOld), "VH-AAA");
                        ASSERT_EQ(bob->AircraftTypes()->Count(), 1);
                        EXPECT_EQ(bob->AircraftTypes()->Item(int16_t{1})->TheType(), "A320");
                        // Every save says why, whatever file it would write first.
                        const QString viewOnly = QStringLiteral(
                            "'Bob' is shown as before a change of their files that is not finished yet: this "
                            "program only views their files until another program finishes it.");
                        const auto refused = [&](const std::function<void()>& save) {
                            try {
                                save();
                                ADD_FAILURE() << "the save went through";
                            } catch (const kytdb::KytError& error) {
                                EXPECT_EQ(error.Description(), viewOnly);
                            }
                        };
                        refused([&] { day->setRemarks(QStringLiteral("Changed")); });
                        refused([&] { day->Hours()->Save(kyttest::kLoggedFlightDay + 1.5); });
                        const auto type = bob->AircraftTypes()->Add();
                        type->setTheType(QStringLiteral("B737"));
                        refused([&] { type->Save(); });
                    }
                    database.CloseDatabase();
                }
                EXPECT_EQ(Listing(folder->path()), before);
                const QString all = told.join(u'\n');
                {
                    EXPECT_TRUE(
                        all.contains(QStringLiteral(" of the files of 'Bob' was cut short and is not "
                                                    "finished yet")))
                        << all.toStdString();
                    EXPECT_TRUE(all.contains(otherComputer
                                                 ? "the program on the computer 'another-computer' finishes it"
                                                 : "a program that may write it finishes it"))
                        << all.toStdString();
                    EXPECT_EQ(all.contains(QStringLiteral("'Bob' is shown as before the change")), shown)
                        << all.toStdString();
                }
                // A program that may finish the change comes later, and finishes it.
                MakeWorkingFoldersReadOnly(folder->path(), false);
                if (otherComputer) QFile::remove(lockPath);
                if (change.rename) {
                    ExpectWholeUnder(folder->path(), kNew, kOld);
                } else {
                    kytdb::KytDatabase database;
                    database.OpenDatabase(folder->path());
                    EXPECT_FALSE(database.Pilots()->Exists(kOld));
                    EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList());
                    database.CloseDatabase();
                }
            }
        }
    }
}

// What the change's files and journal hold is not trusted: a link among them, or a journal naming a file outside the
// folder, shows nobody (nothing is read through the link or from outside), and the folder stays as it was. Shown as
// before, a crew member stays so through a refresh, their own and a second load's.
TEST_F(CrewFilesChangeCrash, ACrewMemberIsShownAsBeforeAChangeOnlyFromTheChangesOwnFiles) {
    const auto working = [](const QString& folder) {
        return QDir(folder).filePath(
            QDir(folder).entryList({QStringLiteral(".kyt-rename-*")}, QDir::Dirs | QDir::Hidden).value(0));
    };
    // A copy outside the folder of a file of Bob, for a link or the journal to name.
    const auto outsideCopy = [](const QString& path, const QTemporaryDir& outside) {
        const QString copy = outside.filePath(QFileInfo(path).fileName());
        EXPECT_TRUE(QFile::copy(path, copy));
        return copy;
    };
    const struct {
        const char* what;
        std::function<void(const QString& folder, const QString& working, const QTemporaryDir& outside)> tamper;
    } cases[] = {
        {"nothing", {}},
        {"the day file set aside is a link",
         [&](const QString&, const QString& workingFolder, const QTemporaryDir& outside) {
             const QString aside = workingFolder + QStringLiteral("/set-aside/Bob.60D");
             const QString copy = outsideCopy(aside, outside);
             QFile::remove(aside);
             ASSERT_TRUE(QFile::link(copy, aside));
         }},
        {"the folder of set-aside files is a link",
         [&](const QString&, const QString& workingFolder, const QTemporaryDir& outside) {
             const QString aside = workingFolder + QStringLiteral("/set-aside");
             outsideCopy(aside + QStringLiteral("/Bob.60D"), outside);
             ASSERT_TRUE(QDir(aside).removeRecursively());
             ASSERT_TRUE(QFile::link(outside.path(), aside));
         }},
        {"a file under the new name is a link",
         [&](const QString& folder, const QString&, const QTemporaryDir& outside) {
             const QString renamed = QDir(folder).filePath(kNew + QStringLiteral(".60R"));
             const QString copy = outsideCopy(renamed, outside);
             QFile::remove(renamed);
             ASSERT_TRUE(QFile::link(copy, renamed));
         }},
        {"the journal of an earlier version names a file outside",
         [&](const QString& folder, const QString& workingFolder, const QTemporaryDir& outside) {
             ASSERT_TRUE(QFile::copy(QDir(folder).filePath(kNew + QStringLiteral(".60R")),
                                     outside.filePath(kOld + QStringLiteral(".60R"))));
             WriteJournalOfEarlierVersion(folder);
             QFile file(workingFolder + QStringLiteral("/journal"));
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
             file.close();
             const QString escape = QDir(folder).relativeFilePath(outside.filePath(kOld + QStringLiteral(".60R")));
             QJsonArray existed;
             for (const auto& name : journal.value(QStringLiteral("existed")).toArray())
                 existed.append(name.toString() == QStringLiteral("Bob.60R") ? escape : name.toString());
             journal.insert(QStringLiteral("existed"), existed);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QJsonDocument(journal).toJson(QJsonDocument::Compact));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = Folder();
        QTemporaryDir outside;
        // The day file set aside, the remarks under the new name, the rest under the old one.
        ASSERT_TRUE(RenameKilledAt(folder->path(), {Step::FileChanging, 3}));
        if (c.tamper) c.tamper(folder->path(), working(folder->path()), outside);
        const kyttest::OtherComputersHold otherHold(
            QDir(folder->path()).filePath(kytdb::CrewMemberLock::FileName(kOld)));
        const bool shown = !c.tamper;
        const auto before = Listing(folder->path());
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE("load " + std::to_string(load));
            kytdb::KytDatabase database;
            database.OpenDatabase(folder->path());
            EXPECT_FALSE(database.Pilots()->Exists(kNew));
            ASSERT_EQ(database.Pilots()->Exists(kOld), shown);
            EXPECT_EQ(database.InterruptedChangesLeft().join(u'\n').contains(
                          QStringLiteral("'Bob' is shown as before the change")),
                      shown);
            if (shown) {
                EXPECT_NO_THROW(database.Pilots()->Item(kOld)->Refresh());
                EXPECT_NO_THROW(database.Refresh());
                ASSERT_TRUE(database.Pilots()->Exists(kOld));
                EXPECT_TRUE(database.Pilots()->Item(kOld)->PasswordMatches(kPassword));
                EXPECT_EQ(database.Pilots()->Item(kOld)->Days()->Item(kyttest::kLoggedFlightDay)->Remarks(), kRemark);
                EXPECT_THROW(database.Pilots()->Item(kOld)->Save(), kytdb::KytError);
            }
            database.CloseDatabase();
        }
        EXPECT_EQ(Listing(folder->path()), before);
    }
}

// The finishing holds both names: while another program holds the new one, a load leaves the rename as it is and
// says so, and the first load after it let go finishes it.
TEST_F(CrewFilesChangeCrash, ARenameCutShortWaitsForAProgramThatHoldsTheNewName) {
    const auto folder = Folder();
    ASSERT_TRUE(RenameKilledAt(folder->path(), {Step::FileChanging, 3}));
    const QStringList cutShort = NamedAfter(folder->path(), kOld);
    {
        kyttest::CrewLockHolder other(folder->path(), kNew);
        ASSERT_TRUE(other.Held());
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        const QStringList told = database.InterruptedChangesLeft();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(
            QStringLiteral("A rename of the files of 'Bob' was cut short and is not finished yet: 'Robert' is in use")))
            << told[0].toStdString();
        EXPECT_EQ(NamedAfter(folder->path(), kOld), cutShort);
        database.CloseDatabase();
    }
    ExpectWholeUnder(folder->path(), kNew, kOld);
}

TEST_F(CrewFilesChangeCrash, ADeleteKilledAtAnyStepIsWhollyGoneAfterTheReopen) {
    for (const KillPoint& point : KillPoints(5)) {
        SCOPED_TRACE(Describe(point));
        const auto folder = Folder();
        ASSERT_TRUE(DeleteKilledAt(folder->path(), point)) << "the delete never got there";
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        EXPECT_FALSE(database.Pilots()->Exists(kOld));
        EXPECT_EQ(database.Pilots()->Count(), 1);
        EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList());
        EXPECT_EQ(Addressees(folder->path()), QStringList{QStringLiteral("Ann")});
        database.CloseDatabase();
    }
}

// A rename that finds a file of the new name, or a file of the old one that is no plain file, is refused before
// it begins: nothing is moved, and a reopen finds the crew member as they were.
TEST_F(CrewFilesChangeCrash, ARenameRefusedBeforeItBeganLeavesTheCrewMemberUnderTheOldName) {
    QTemporaryDir elsewhere;
    struct Obstacle {
        const char* what;
        std::function<void(const QString& folder)> place;
        std::function<void(const QString& folder)> remove;
    };
    const std::vector<Obstacle> obstacles{
        {"a file of the new name in other letter case",
         [](const QString& folder) { kyttest::WriteAll(QDir(folder).filePath(QStringLiteral("ROBERT.60A")), {}); },
         [](const QString& folder) { QFile::remove(QDir(folder).filePath(QStringLiteral("ROBERT.60A"))); }},
        {"a FIFO of the new name",
         [](const QString& folder) {
             ASSERT_EQ(mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("Robert.60L"))).constData(), 0600),
                       0);
         },
         [](const QString& folder) { QFile::remove(QDir(folder).filePath(QStringLiteral("Robert.60L"))); }},
        {"a link in place of a file of the old name",
         [&](const QString& folder) {
             const QString remarks = QDir(folder).filePath(QStringLiteral("Bob.60R"));
             ASSERT_TRUE(QFile::rename(remarks, elsewhere.filePath(QStringLiteral("Bob.60R"))));
             ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("Bob.60R")), remarks));
         },
         [&](const QString& folder) {
             const QString remarks = QDir(folder).filePath(QStringLiteral("Bob.60R"));
             ASSERT_TRUE(QFile::remove(remarks));
             ASSERT_TRUE(QFile::rename(elsewhere.filePath(QStringLiteral("Bob.60R")), remarks));
         }},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.what);
        const auto folder = Folder();
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        obstacle.place(folder->path());
        // Names only: a FIFO is never opened. Not the lock files, which stay once a change took them.
        const auto entries = [&] {
            QStringList names =
                QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            names.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".kytlock")); });
            return names;
        };
        const QStringList before = entries();
        EXPECT_TRUE(CrewFilesChange::Rename(kytdb::Data::GetDataDirectory(), kOld, kNew).IsRefused());
        EXPECT_EQ(entries(), before);
        obstacle.remove(folder->path());
        database.CloseDatabase();
        ExpectWholeUnder(folder->path(), kOld, kNew);
    }
}

// A change of letter case alone with days a logbook save left pending: each file is already under the new name once
// moved, and the reopen finishes the rename instead of finding the pending file in its own way.
TEST_F(CrewFilesChangeCrash, ACaseOnlyRenameWithPendingDaysKilledAtAnyStepIsWhollyUnderTheNewSpelling) {
    const QString upper = QStringLiteral("BOB");
    // Five files and the pending days, the day file out and back in.
    for (const KillPoint& point : KillPoints(7)) {
        SCOPED_TRACE(Describe(point));
        const auto folder = Folder();
        ASSERT_TRUE(KillAt(folder->path(), point,
                           [&](const CrewFilesChange::StepObserver& observer) {
                               // Left by a logbook save killed after the program had opened the folder.
                               kytdb::LogbookPendingDays(kytdb::Data::InDataFolder(QStringLiteral("Bob.60L")))
                                   .Begin({kyttest::kLoggedFlightDay});
                               return CrewFilesChange::Rename(kytdb::Data::GetDataDirectory(), kOld, upper, observer);
                           },
                           {kOld}))
            << "the rename never got there";
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        EXPECT_EQ(database.InterruptedChangesLeft(), QStringList());
        QStringList files;
        for (const QString& extension : kExtensions) files << upper + extension;
        files.sort();
        EXPECT_EQ(NamedAfter(folder->path(), kOld), files);
        ASSERT_TRUE(database.Pilots()->Exists(upper));
        EXPECT_EQ(database.Pilots()->Item(upper)->Name(), upper);
        EXPECT_TRUE(database.Pilots()->Item(upper)->PasswordMatches(kPassword));
        database.CloseDatabase();
    }
}

// What a program open since before a rename was cut short may try on either name. Each road is refused (a copy of
// settings skips the crew member), and the reopen finds the crew member whole under the new name.
struct Road {
    const char* what;
    std::function<void(kytdb::KytDatabase&)> run;
    // While the change cannot be finished, the refusal names it (the others say who holds the crew member).
    bool namesTheChange = true;
    // A settings save is refused once the day file has left, which it does first; before, the file written in
    // place is no longer the one the rename noted, and the next load takes the rename back.
    bool refusedBeforeAnyMove = true;
};

std::vector<Road> RoadsOnARenamedName() {
    const auto copySettings = [](kytdb::KytDatabase& database) {
        auto options = std::make_shared<kytdb::PilotSettingsCopyOptions>();
        options->CopySectors = true;
        auto crew = std::make_shared<kytdb::Collection<kytdb::Pilot>>();
        crew->Add(database.Pilots()->Item(kOld));
        const QStringList skipped =
            database.Pilots()->Item(QStringLiteral("Ann"))->Settings()->CopyToAll(options, crew);
        if (skipped.size() != 1) throw std::runtime_error("the copy did not skip the crew member");
        throw kytdb::KytError(1, skipped[0]);
    };
    return {
        {"a new crew member of the new name", [](kytdb::KytDatabase& db) { db.Pilots()->Add(kNew)->Save(); }},
        {"a new crew member of the new name in other letter case",
         [](kytdb::KytDatabase& db) { db.Pilots()->Add(QStringLiteral("rOBERT"))->Save(); }},
        {"a save of the old name", [](kytdb::KytDatabase& db) { db.Pilots()->Item(kOld)->Save(); }},
        {"the old name opened", [](kytdb::KytDatabase& db) { db.Pilots()->Item(kOld)->Refresh(); }},
        {"the old name's settings saved", [](kytdb::KytDatabase& db) { db.Pilots()->Item(kOld)->Settings()->Save(); },
         false, false},
        {"settings copied to the old name", copySettings, false},
        {"another crew member renamed to the new name",
         [](kytdb::KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Ann"), kNew); }, false},
    };
}

TEST_F(CrewFilesChangeCrash, ARoadOfAProgramOpenBeforeARenameWasCutShortNeverMakesFilesInItsWay) {
    for (const KillPoint& point : {KillPoint{Step::Begun, 1}, KillPoint{Step::FileChanging, 3}}) {
        for (const Road& road : RoadsOnARenamedName()) {
            for (const bool oldNameHeld : {false, true}) {
                SCOPED_TRACE(Describe(point) + ", " + road.what + (oldNameHeld ? ", Bob held elsewhere" : ""));
                const auto folder = Folder();
                kytdb::KytDatabase open;
                open.OpenDatabase(folder->path());
                ASSERT_TRUE(RenameKilledAt(folder->path(), point));
                {
                    std::unique_ptr<kyttest::CrewLockHolder> holder;
                    if (oldNameHeld) holder = std::make_unique<kyttest::CrewLockHolder>(folder->path(), kOld);
                    try {
                        road.run(open);
                        if (road.refusedBeforeAnyMove || point.step != Step::Begun)
                            ADD_FAILURE() << "the road was not refused";
                    } catch (const kytdb::KytError& error) {
                        // Refused with the change named, or the change finished first and the name found taken.
                        if (oldNameHeld && road.namesTheChange) {
                            EXPECT_TRUE(error.Description().contains(
                                QStringLiteral("is kept for a rename of the files of 'Bob' that is not finished")))
                                << error.Description().toStdString();
                        }
                    }
                    open.CloseDatabase();
                }
                // A file written in place before any moved is no longer the file the rename noted: the rename is
                // taken back, and the crew member stays whole under the old name.
                const bool takenBack = !road.refusedBeforeAnyMove && point.step == Step::Begun && !oldNameHeld;
                ExpectWholeUnder(folder->path(), takenBack ? kOld : kNew, takenBack ? kNew : kOld);
            }
        }
    }
}

// The new name of a rename cut short, held by the program that finishes it (on another computer, or with the crew
// member open): a new crew member of that name, in any letter case, is told the rename keeps it, never that a crew
// member of the name is being made there.
TEST_F(CrewFilesChangeCrash, ANewCrewMemberOfANameARenameLeftToAnotherProgramKeepsIsToldOfTheRename) {
    for (const KillPoint& point : {KillPoint{Step::Begun, 1}, KillPoint{Step::FileChanging, 3}}) {
        SCOPED_TRACE(Describe(point));
        const auto folder = Folder();
        ASSERT_TRUE(RenameKilledAt(folder->path(), point));
        kyttest::CrewLockHolder oldName(folder->path(), kOld);
        kyttest::CrewLockHolder newName(folder->path(), kNew);
        ASSERT_TRUE(oldName.Held() && newName.Held());
        kytdb::KytDatabase open;
        open.OpenDatabase(folder->path());
        try {
            open.Pilots()->Add(kNew.toUpper())->Save();
            ADD_FAILURE() << "the new crew member was made";
        } catch (const kytdb::KytError& error) {
            EXPECT_TRUE(error.Description().contains(
                QStringLiteral("is kept for a rename of the files of 'Bob' that is not finished")))
                << error.Description().toStdString();
        }
        open.CloseDatabase();
    }
}

// A program open since before a rename was cut short makes a crew member of the new name, or first asks (as its
// windows do) which files are left under it: once the change is finished (by itself or by the killed program's last
// step) it is told the crew member exists and reads the crew list again, never told to move their files out of the
// folder as if an earlier crew member had left them.
TEST_F(CrewFilesChangeCrash, ANewCrewMemberOfANameARenameCutShortTookIsToldItExists) {
    const std::vector<std::pair<const char*, std::function<void(kytdb::KytDatabase&, const QString&)>>> roads{
        {"files left under the name",
         [](kytdb::KytDatabase& db, const QString& name) { db.Pilots()->FilesLeftUnder(name); }},
        {"creation", [](kytdb::KytDatabase& db, const QString& name) { db.Pilots()->Add(name)->Save(); }},
    };
    for (const KillPoint& point : KillPoints(6)) {
        for (const auto& [what, road] : roads) {
            for (const QString& newName : {kNew, kNew.toUpper()}) {
                SCOPED_TRACE(Describe(point) + ", " + what + ", " + newName.toStdString());
                const auto folder = Folder();
                kytdb::KytDatabase open;
                open.OpenDatabase(folder->path());
                ASSERT_TRUE(RenameKilledAt(folder->path(), point));
                try {
                    road(open, newName);
                    ADD_FAILURE() << "the name was taken as free";
                } catch (const kytdb::KytError& error) {
                    EXPECT_EQ(error.Description(), QStringLiteral("Pilot already exists: ") + newName);
                }
                EXPECT_TRUE(open.Pilots()->Exists(kNew));
                EXPECT_FALSE(open.Pilots()->Exists(kOld));
                open.CloseDatabase();
                ExpectWholeUnder(folder->path(), kNew, kOld);
            }
        }
    }
}

// A delete that cannot write the notices because another program holds the folder's lock past the wait deletes
// nothing, says so, and leaves no change behind for a later load to finish over a new crew member of the name.
TEST_F(CrewFilesChangeCrash, ADeleteStoppedByABusyFolderDeletesNothing) {
    const auto folder = Folder();
    kytdb::KytDatabase database;
    database.OpenDatabase(folder->path());
    // The other program lets go as soon as this one has given up waiting once.
    kyttest::BusyFolderOnce other(folder->path());
    ASSERT_TRUE(other.Held());
    try {
        database.Pilots()->Delete(database.Pilots()->Item(kOld));
        ADD_FAILURE() << "the delete went through a busy folder";
    } catch (const kytdb::KytError& error) {
        EXPECT_TRUE(error.Description().startsWith(QStringLiteral("'Bob' was not deleted: ")))
            << error.Description().toStdString();
    }
    EXPECT_TRUE(database.Pilots()->Exists(kOld));
    database.CloseDatabase();
    ExpectWholeUnder(folder->path(), kOld, kNew);
}

// A creation killed at each entry it makes, moves or removes in the data folder: the next load finds the crew
// member whole, opening with their password, or nothing of theirs and no change left behind, and the name, in any
// letter case, can be made again. A crew member is never listed without their settings and password.
TEST_F(CrewFilesChangeCrash, ANewCrewMemberKilledAtAnyPointIsWholeOrLeavesNothingInTheNamesWay) {
    const QString dan = QStringLiteral("Dan");
    std::unique_ptr<QTemporaryDir> folder;
    int whole = 0;
    const int kills = kyttest::KillAtEachEntry(
        [&] {
            folder = Folder();
            return folder->path();
        },
        [&](const QString& path) {
            kytdb::KytDatabase database;
            database.OpenDatabase(path);
            const auto pilot = database.Pilots()->Add(dan);
            pilot->setPassword(kPassword);
            pilot->Save();
        },
        [&](const QString& path, int entries) {
            SCOPED_TRACE("killed at entry " + std::to_string(entries));
            kytdb::KytDatabase database;
            database.OpenDatabase(path);
            const QStringList left = NamedAfter(path, dan);
            if (database.Pilots()->Exists(dan)) {
                ++whole;
                EXPECT_TRUE(database.Pilots()->Item(dan)->PasswordMatches(kPassword));
                for (const QString& entry : left) EXPECT_TRUE(entry.startsWith(dan + u'.')) << entry.toStdString();
            } else {
                // A killed save's temporary file stays until the name's lock is next taken: by the making below.
                const auto temporary = [](const QString& entry) {
                    return !kytdb::SafeFile::LeftoverTarget(entry).isEmpty();
                };
                QStringList changes = left;
                changes.removeIf(temporary);
                EXPECT_EQ(changes, QStringList());
                const auto again = database.Pilots()->Add(QStringLiteral("DAN"));
                again->setPassword(kPassword);
                EXPECT_NO_THROW(again->Save());
                EXPECT_TRUE(database.Pilots()->Item(dan)->PasswordMatches(kPassword));
                EXPECT_TRUE(NamedAfter(path, dan).filter(QStringLiteral(".kyt-save-")).isEmpty());
            }
            database.CloseDatabase();
        });
    EXPECT_GE(kills, 5);
    EXPECT_GE(whole, 1) << "the creation that ran whole";
}

}  // namespace

// A file another program made under a name of a change cut short, after the kill and before the next load.
struct Intruder {
    QString path;
    ino_t inode = 0;
    QByteArray bytes;
};

// Makes `name` anew in the folder (a file there is removed first, so the new one is another file with the same
// bytes); bytes of its own where nothing was there.
Intruder MakeIntruder(const QString& folder, const QString& name) {
    Intruder intruder{QDir(folder).filePath(name), 0, {}};
    QFile file(intruder.path);
    if (file.open(QIODevice::ReadOnly)) intruder.bytes = file.readAll();
    file.close();
    if (intruder.bytes.isEmpty()) intruder.bytes = "made by another program";
    QFile::remove(intruder.path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(intruder.bytes);
    file.close();
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(intruder.path).constData(), &info), 0);
    intruder.inode = info.st_ino;
    return intruder;
}

// The intruder is where it was made, the same file with the same bytes.
void ExpectUntouched(const Intruder& intruder) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(intruder.path).constData(), &info), 0) << intruder.path.toStdString();
    EXPECT_EQ(info.st_ino, intruder.inode);
    QFile file(intruder.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), intruder.bytes);
}

// A load finishing a rename or a delete cut short moves or removes only the files the change noted or set aside:
// a file another program made under either name after the kill stays as it is and is named to the user, and the
// crew member is whole under one name, with no working folder left.
TEST_F(CrewFilesChangeCrash, AFinishCutShortLeavesAFileMadeAfterTheKillAndTheCrewMemberWholeUnderOneName) {
    enum class Under { OldName, NewName };
    for (const Under under : {Under::OldName, Under::NewName}) {
        for (const KillPoint& point : KillPoints(6)) {
            SCOPED_TRACE(Describe(point) + (under == Under::OldName ? " (old name)" : " (new name)"));
            const auto folder = Folder();
            ASSERT_TRUE(RenameKilledAt(folder->path(), point)) << "the rename never got there";
            // A file of the old name is made anew; of the new name, one the rename has not made yet.
            QString name = kOld + QStringLiteral(".60A");
            if (under == Under::NewName) {
                name.clear();
                for (const QString& extension : {".60R", ".60C", ".60L", ".60A"}) {
                    if (name.isEmpty() && !QFile::exists(folder->filePath(kNew + extension))) name = kNew + extension;
                }
                if (name.isEmpty()) continue;
            }
            const Intruder intruder = MakeIntruder(folder->path(), name);
            kytdb::KytDatabase database;
            database.OpenDatabase(folder->path());
            EXPECT_TRUE(database.InterruptedChangesLeft().join(u' ').contains(name))
                << database.InterruptedChangesLeft().join(u' ').toStdString();
            const bool renamed = database.Pilots()->Exists(kNew);
            database.CloseDatabase();
            ExpectUntouched(intruder);
            const QString whole = renamed ? kNew : kOld;
            const QString other = renamed ? kOld : kNew;
            QStringList files;
            for (const QString& extension : kExtensions) files << whole + extension;
            files.sort();
            const QStringList strays = NamedAfter(folder->path(), other);
            EXPECT_TRUE(strays.isEmpty() || strays == QStringList{name}) << strays.join(u' ').toStdString();
            if (strays.isEmpty()) {
                ExpectWholeUnder(folder->path(), whole, other);
                continue;
            }
            EXPECT_EQ(NamedAfter(folder->path(), whole), files);
            kytdb::KytDatabase reopened;
            reopened.OpenDatabase(folder->path());
            EXPECT_FALSE(reopened.Pilots()->Exists(other));
            ASSERT_TRUE(reopened.Pilots()->Exists(whole));
            EXPECT_TRUE(reopened.Pilots()->Item(whole)->PasswordMatches(kPassword));
            EXPECT_EQ(reopened.Pilots()->Item(whole)->Days()->Item(kyttest::kLoggedFlightDay)->Remarks(), kRemark);
            EXPECT_EQ(kyttest::LoggedRegistration(whole), "VH-AAA");
            reopened.CloseDatabase();
        }
    }
    for (const KillPoint& point : KillPoints(5)) {
        SCOPED_TRACE(Describe(point) + " (delete)");
        const auto folder = Folder();
        ASSERT_TRUE(DeleteKilledAt(folder->path(), point)) << "the delete never got there";
        const QString name = kOld + QStringLiteral(".60A");
        const Intruder intruder = MakeIntruder(folder->path(), name);
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        EXPECT_TRUE(database.InterruptedChangesLeft().join(u' ').contains(name))
            << database.InterruptedChangesLeft().join(u' ').toStdString();
        EXPECT_FALSE(database.Pilots()->Exists(kOld));
        database.CloseDatabase();
        ExpectUntouched(intruder);
        EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList{name});
        EXPECT_EQ(Addressees(folder->path()), QStringList{QStringLiteral("Ann")});
    }
}

// Where a file is in the way of the rename and another in the way of its taking back, the load moves nothing: the
// files stay as the kill left them, for the user to mend, and the load says why.
TEST_F(CrewFilesChangeCrash, AFinishThatCanNeitherGoOnNorGoBackMovesNothing) {
    const auto folder = Folder();
    ASSERT_TRUE(RenameKilledAt(folder->path(), {Step::FileChanging, 4})) << "the rename never got there";
    QString moved;
    QString notMoved;
    for (const QString& extension : {".60R", ".60C", ".60L", ".60A"}) {
        const bool there = QFile::exists(folder->filePath(kNew + extension));
        if (there && moved.isEmpty()) moved = kOld + extension;
        if (!there && notMoved.isEmpty()) notMoved = kNew + extension;
    }
    ASSERT_FALSE(moved.isEmpty() || notMoved.isEmpty());
    const Intruder back = MakeIntruder(folder->path(), moved);
    const Intruder forward = MakeIntruder(folder->path(), notMoved);
    const auto entries = [&] {
        QStringList found = NamedAfter(folder->path(), kOld) + NamedAfter(folder->path(), kNew);
        for (const QString& working : QDir(folder->path()).entryList({".kyt-rename-*"}, QDir::Dirs | QDir::Hidden))
            found += QDir(folder->filePath(working + QStringLiteral("/set-aside"))).entryList(QDir::Files);
        return found;
    };
    const QStringList before = entries();
    kytdb::KytDatabase database;
    database.OpenDatabase(folder->path());
    const QString told = database.InterruptedChangesLeft().join(u' ');
    EXPECT_TRUE(told.contains(notMoved) && told.contains(moved)) << told.toStdString();
    database.CloseDatabase();
    EXPECT_EQ(entries(), before);
    ExpectUntouched(back);
    ExpectUntouched(forward);
}

// A road of a program open since before a rename was cut short ends the rename on its way. A file made anew under the
// old name after the kill is left alone, and the program is told so as a load would tell it, though the road then
// refuses or reads the folder again.
TEST_F(CrewFilesChangeCrash, ARoadThatEndsAChangeOnItsWayTellsWhatTheEndLeftAlone) {
    const std::vector<std::pair<const char*, std::function<void(kytdb::KytDatabase&)>>> roads{
        {"a new crew member of the new name", [](kytdb::KytDatabase& db) { db.Pilots()->Add(kNew)->Save(); }},
        {"a save of the old name", [](kytdb::KytDatabase& db) { db.Pilots()->Item(kOld)->Save(); }},
        {"the old name opened", [](kytdb::KytDatabase& db) { db.Pilots()->Item(kOld)->Refresh(); }},
    };
    for (const KillPoint& point : {KillPoint{Step::FileChanging, 2}, KillPoint{Step::NoticesChanging, 1}}) {
        for (const auto& [what, road] : roads) {
            SCOPED_TRACE(Describe(point) + ", " + what);
            const auto folder = Folder();
            kytdb::KytDatabase open;
            open.OpenDatabase(folder->path());
            ASSERT_TRUE(RenameKilledAt(folder->path(), point));
            const QString name = kOld + QStringLiteral(".60A");
            const Intruder intruder = MakeIntruder(folder->path(), name);
            QStringList told;
            kytdb::ChangeJournal::SetFinishNotice([&told](const QString& text) { told << text; });
            try {
                road(open);
            } catch (const kytdb::KytError&) {
                // Refused once the rename has ended: the name is taken, or the crew member gone.
            }
            kytdb::ChangeJournal::SetFinishNotice(nullptr);
            open.CloseDatabase();
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("A rename of the files of 'Bob' was cut short and was ")))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(name)) << told[0].toStdString();
            ExpectUntouched(intruder);
            EXPECT_EQ(QDir(folder->path()).entryList({QStringLiteral(".kyt-rename-*")}, QDir::Dirs | QDir::Hidden),
                      QStringList());
        }
    }
}

namespace {

// What is put under a noted name of a change cut short, in place of the noted file (which goes to `aside`, or is
// removed when `aside` is empty).
struct Stranger {
    const char* what;
    std::function<void(const QString& path, const QString& aside)> put;
};

std::vector<Stranger> Strangers() {
    return {
        {"a link to the noted file",
         [](const QString& path, const QString& aside) {
             ASSERT_TRUE(QFile::rename(path, aside) && QFile::link(aside, path));
         }},
        {"a link leading nowhere",
         [](const QString& path, const QString&) {
             ASSERT_TRUE(QFile::remove(path) && QFile::link(QStringLiteral("/nonexistent/Bob.60C"), path));
         }},
        {"a folder",
         [](const QString& path, const QString&) { ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path)); }},
        {"another file",
         [](const QString& path, const QString&) { MakeIntruder(QFileInfo(path).path(), QStringLiteral("Bob.60C")); }},
        {"nothing", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::remove(path)); }},
    };
}

// The entry at the path as lstat finds it: its kind and inode, or nothing.
std::optional<std::pair<mode_t, ino_t>> EntryAt(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return std::make_pair(info.st_mode & S_IFMT, info.st_ino);
}

}  // namespace

// A rename cut short before the settings file moved, whose file is then replaced by a stranger: the load never
// finishes the rename into a crew member without their settings, and names the stranger, which stays as it is.
// Another file takes the noted one's place, and the rename is taken back; a link, a folder or nothing leaves every
// file as the cut left it.
TEST_F(CrewFilesChangeCrash, ARenameWhoseUnmovedFileIsReplacedByAStrangerNeverFinishesAndNamesIt) {
    for (const Stranger& stranger : Strangers()) {
        SCOPED_TRACE(stranger.what);
        const bool takenBack = std::string(stranger.what) == "another file";
        const auto folder = Folder();
        QTemporaryDir outside;
        ASSERT_TRUE(RenameKilledAt(folder->path(), {Step::FileChanging, 3})) << "the rename never got there";
        const QString settings = folder->filePath(kOld + QStringLiteral(".60C"));
        ASSERT_TRUE(QFileInfo(settings).isFile() && !QFileInfo::exists(folder->filePath(kNew + ".60C")));
        stranger.put(settings, outside.filePath(QStringLiteral("Bob.60C")));
        const auto before = EntryAt(settings);
        const auto treeBefore = kyttest::TreeBytes(folder->path(), false);
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        const QString told = database.InterruptedChangesLeft().join(u' ');
        EXPECT_TRUE(told.contains(takenBack ? QStringLiteral("was taken back") : QStringLiteral("could not be")) &&
                    told.contains(QStringLiteral("'Bob.60C'")))
            << told.toStdString();
        EXPECT_FALSE(database.Pilots()->Exists(kNew));
        EXPECT_EQ(database.Pilots()->Exists(kOld), takenBack);
        if (takenBack) EXPECT_TRUE(database.Pilots()->Item(kOld)->PasswordMatches(kPassword));
        database.CloseDatabase();
        EXPECT_EQ(EntryAt(settings), before);
        if (!takenBack) {
            EXPECT_EQ(kyttest::TreeBytes(folder->path(), false), treeBefore);
            continue;
        }
        EXPECT_EQ(NamedAfter(folder->path(), kNew), QStringList());
        EXPECT_EQ(NamedAfter(folder->path(), kOld),
                  (QStringList{"Bob.60A", "Bob.60C", "Bob.60D", "Bob.60L", "Bob.60R"}));
    }
}

// A delete cut short removes only the noted files: a link or a folder under one of the names, even one leading to
// the noted file, stays and is named.
TEST_F(CrewFilesChangeCrash, ADeleteCutShortLeavesALinkOrAFolderUnderTheNameAndNamesIt) {
    for (const Stranger& stranger : Strangers()) {
        if (std::string(stranger.what) == "nothing") continue;
        SCOPED_TRACE(stranger.what);
        const auto folder = Folder();
        QTemporaryDir outside;
        ASSERT_TRUE(DeleteKilledAt(folder->path(), {Step::FileChanging, 1})) << "the delete never got there";
        const QString settings = folder->filePath(kOld + QStringLiteral(".60C"));
        stranger.put(settings, outside.filePath(QStringLiteral("Bob.60C")));
        const auto before = EntryAt(settings);
        const auto outsideBefore = kyttest::TreeBytes(outside.path());
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        const QString told = database.InterruptedChangesLeft().join(u' ');
        EXPECT_TRUE(told.contains(QStringLiteral("'Bob.60C'"))) << told.toStdString();
        EXPECT_FALSE(database.Pilots()->Exists(kOld));
        database.CloseDatabase();
        EXPECT_EQ(EntryAt(settings), before);
        EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList{kOld + QStringLiteral(".60C")});
        EXPECT_EQ(kyttest::TreeBytes(outside.path()), outsideBefore);
    }
}

// A program that has had Bob open since before another program's restore of Bob was killed renames or deletes him:
// the road takes the restore back on its way (Bob's settings as they were), rather than refusing while no other
// program exists.
TEST_F(CrewFilesChangeCrash, ARenameOrDeleteOfACrewMemberThisProgramHoldsTakesBackAnotherProgramsKilledRestore) {
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "rename" : "delete");
        const auto folder = Folder();
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        kytdb::CrewMemberLock shown(folder->path(), kOld);
        ASSERT_TRUE(shown.TryAcquire());
        const QString settings = folder->filePath(kOld + QStringLiteral(".60C"));
        const pid_t child = fork();
        if (child == 0) {
            kytdb::ChangeJournal journal(kytdb::ChangeJournal::Kind::Restore, folder->path(), {kOld});
            QString error;
            if (!journal.Begin({settings}, &error) || !journal.SetAside(settings, &error)) _exit(3);
            kyttest::WriteAll(settings, "restored half way");
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        try {
            if (rename) {
                database.Pilots()->Rename(kOld, kNew);
            } else {
                EXPECT_TRUE(database.Pilots()->Delete(database.Pilots()->Item(kOld)));
            }
        } catch (const kytdb::KytError& error) {
            ADD_FAILURE() << error.Description().toStdString();
        }
        shown.Release();
        database.CloseDatabase();
        if (rename) {
            ExpectWholeUnder(folder->path(), kNew, kOld);
        } else {
            EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList());
        }
    }
}

namespace {

// A rename or a delete of Bob, run as the library runs it (the locks of every name it touches held), with what the
// change told.
kytdb::ChangeOutcome ChangeOfBob(const QString& folder, bool rename) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    const QString data = kytdb::Data::GetDataDirectory();
    kytdb::CrewMemberLock old(data, kOld);
    kytdb::CrewMemberLock renamed(data, kNew);
    EXPECT_TRUE(old.TryAcquire() && renamed.TryAcquire());
    const kytdb::ChangeOutcome told =
        rename ? CrewFilesChange::Rename(data, kOld, kNew) : CrewFilesChange::Delete(data, kOld);
    database.CloseDatabase();
    return told;
}

QString Reason(int error) {
    return kytdb::ErrorDescriptions::MoveReason(error);
}

// The same change, with `during` asked around it alone (the folder's opening and the locks before it are not), and
// the observer told its steps.
kytdb::ChangeOutcome ChangeOfBobWhile(
    const QString& folder, bool rename,
    const std::function<kytdb::ChangeOutcome(const std::function<kytdb::ChangeOutcome()>&)>& during,
    const CrewFilesChange::StepObserver& observer = {}) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    const QString data = kytdb::Data::GetDataDirectory();
    kytdb::CrewMemberLock old(data, kOld);
    kytdb::CrewMemberLock renamed(data, kNew);
    EXPECT_TRUE(old.TryAcquire() && renamed.TryAcquire());
    const kytdb::ChangeOutcome told = during([&] {
        return rename ? CrewFilesChange::Rename(data, kOld, kNew, observer)
                      : CrewFilesChange::Delete(data, kOld, observer);
    });
    database.CloseDatabase();
    return told;
}

// What a delete left of Bob, opened as Kyt opens it: nothing, and no change to end.
void ExpectBobDeleted(const QString& folder) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    EXPECT_FALSE(database.Pilots()->Exists(kOld));
    EXPECT_EQ(database.InterruptedChangesLeft(), QStringList());
    database.CloseDatabase();
}

}  // namespace

// A rename or a delete that a step refuses (a file open in another program on a file server, no right, a full disk,
// a failing disk) is taken back before the user is told: every file under the old name with its bytes, the notices as
// they were, no working folder, and no later open finishes it.
TEST_F(CrewFilesChangeCrash, AChangeRefusedAtAnyStepIsTakenBackBeforeItIsTold) {
    const struct {
        const char* step;
        bool rename;
        // The path, or the temporary file a write of it renames, whose first move or removal is refused.
        QString refused;
    } steps[] = {
        {"delete, the day file", false, QStringLiteral("/Bob.60D")},
        {"delete, the settings after the day file", false, QStringLiteral("/Bob.60C")},
        {"delete, the aircraft types, last", false, QStringLiteral("/Bob.60A")},
        {"delete, the notices", false, QStringLiteral("NotificationsCrew.dat")},
        {"rename, the day file", true, QStringLiteral("/Bob.60D")},
        {"rename, the settings", true, QStringLiteral("/Bob.60C")},
        {"rename, the day file back from aside", true, QStringLiteral("/set-aside/Bob.60D")},
        {"rename, the notices", true, QStringLiteral("NotificationsCrew.dat")},
    };
    // The first move or removal of that path is refused; a file held open (EBUSY) is tried again for a second, and
    // refused at every try.
    const auto refusing = [](const QString& refused, int error) -> kyttest::RefusedSteps::Refusal {
        return [=, seen = std::make_shared<int>(0)](const QString& path, int) {
            const bool match = refused.startsWith(u'/') ? path.endsWith(refused) : path.contains(refused);
            return match && (error == EBUSY || ++*seen == 1) ? error : 0;
        };
    };
    for (const int error : {EBUSY, EACCES, ENOSPC, EIO}) {
        for (const auto& step : steps) {
            // A file held open is waited on for a second before the refusal: one step of each change is enough.
            if (error == EBUSY && step.refused != QStringLiteral("/Bob.60C")) continue;
            SCOPED_TRACE(std::string(step.step) + ", " + strerror(error));
            const auto folder = Folder();
            const auto before = kyttest::FolderBytes(folder->path());
            kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Done();
            {
                const kyttest::RefusedSteps::Refused refused(refusing(step.refused, error));
                outcome = ChangeOfBob(folder->path(), step.rename);
            }
            const QString& told = outcome.Text();
            EXPECT_TRUE(outcome.IsRefused());
            EXPECT_TRUE(told.contains(kytdb::ErrorDescriptions::SystemReason(error))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("finished by the next program"))) << told.toStdString();
            if (!step.rename) EXPECT_TRUE(told.startsWith(QStringLiteral("'Bob' was not deleted: ")));
            EXPECT_TRUE(kyttest::FolderBytes(folder->path()) == before) << "the folder's files changed";
            ExpectWholeUnder(folder->path(), kOld, kNew);
        }
    }
}

// Where the refused change cannot be taken back either (a file refused its way back too), the text says what stands
// and that the next open finishes it, which it does; where all of it was done but its journal's removal, the text
// says it was done, and the next open only removes the working folder.
TEST_F(CrewFilesChangeCrash, AChangeThatCannotBeTakenBackSaysWhatStandsAndTheNextOpenEndsIt) {
    const struct {
        const char* what;
        bool rename;
        kyttest::RefusedSteps::Refusal refusal;
        QString told;
    } cases[] = {
        {"delete, the settings refused and the day file's way back", false,
         [](const QString& path, int) {
             return path.endsWith(QStringLiteral("/Bob.60C")) || path.endsWith(QStringLiteral("set-aside/Bob.60D"))
                        ? EIO
                        : 0;
         },
         QStringLiteral("'Bob' was not deleted: the file 'Bob.60C' could not be removed: ") + Reason(EIO) +
             QStringLiteral(". Nor could it be taken back (the file 'Bob.60D' could not be moved: ") + Reason(EIO) +
             QStringLiteral("): its journal in '")},
        {"rename, the settings refused and the remarks' way back", true,
         [](const QString& path, int) {
             return path.endsWith(QStringLiteral("/Bob.60C")) || path.endsWith(QStringLiteral("/Robert.60R")) ? EACCES
                                                                                                              : 0;
         },
         QStringLiteral("'Bob' was not renamed: the file 'Bob.60C' could not be moved: ") + Reason(EACCES) +
             QStringLiteral(". Nor could it be taken back (the file 'Robert.60R' could not be moved: ") +
             Reason(EACCES) + QStringLiteral("): its journal in '")},
        {"delete, its journal refused its removal", false,
         kyttest::RefusedSteps::Every(QStringLiteral("/journal"), EIO),
         QStringLiteral("'Bob' was deleted, but the delete's journal could not be removed (") + Reason(EIO) +
             QStringLiteral("): its working folder '")},
        {"rename, its journal refused its removal", true, kyttest::RefusedSteps::Every(QStringLiteral("/journal"), EIO),
         QStringLiteral(
             "The files of 'Bob' are now those of 'Robert', but the rename's journal could not be removed (") +
             Reason(EIO) + QStringLiteral("): its working folder '")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = Folder();
        kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Done();
        {
            const kyttest::RefusedSteps::Refused refused(c.refusal);
            outcome = ChangeOfBob(folder->path(), c.rename);
        }
        const QString& told = outcome.Text();
        EXPECT_TRUE(told.startsWith(c.told)) << told.toStdString();
        const bool undone = told.contains(QStringLiteral("Nor could it be taken back"));
        // Done but for its journal's removal is done, and still told; a change that could not be taken back is not.
        EXPECT_EQ(outcome.IsDone(), !undone);
        EXPECT_EQ(told.endsWith(QStringLiteral("is finished by the next program that opens the data folder.")), undone)
            << told.toStdString();
        if (c.rename) {
            ExpectWholeUnder(folder->path(), kNew, kOld);
        } else {
            kytdb::KytDatabase database;
            database.OpenDatabase(folder->path());
            EXPECT_FALSE(database.Pilots()->Exists(kOld));
            EXPECT_EQ(database.InterruptedChangesLeft(), QStringList());
            database.CloseDatabase();
            EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList());
        }
    }
}

// A change whose working folder cannot be made whole (its inner folder, or the folder itself, refused: a full disk,
// inodes run out, no right) is refused with what failed and the system's reason on every road through the library
// (rename, delete, a new crew member), never told as done, and leaves every file and no working folder behind.
TEST_F(CrewFilesChangeCrash, AChangeWhoseWorkingFolderCannotBeMadeIsRefusedWithTheSystemsReason) {
    const struct {
        const char* what;
        int error;
        bool inner;
    } refusals[] = {
        {"set-aside refused, a full disk", ENOSPC, true},
        {"set-aside refused, no right", EACCES, true},
        {"the working folder itself refused", ENOSPC, false},
    };
    const auto refusal = [](bool inner, int error) -> kyttest::RefusedSteps::FolderRefusal {
        return [=](const QString& path) {
            const QString name = QFileInfo(path).fileName();
            return (inner ? name == QStringLiteral("set-aside") : name.startsWith(QStringLiteral(".kyt-"))) ? error : 0;
        };
    };
    // What the library raised for a road, or the empty text where it raised nothing.
    const auto raised = [](const std::function<void()>& road) {
        try {
            road();
        } catch (const kytdb::KytError& error) {
            return error.Description();
        }
        return QString();
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        const QString reason = QStringLiteral("no working folder could be made: ");
        const QString why = QStringLiteral(": ") + kytdb::ErrorDescriptions::SystemReason(r.error);
        const auto folder = Folder();
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        const auto pilots = database.Pilots();
        QString renamed;
        QString deleted;
        QString made;
        {
            const kyttest::RefusedSteps::RefusedFolders refused(refusal(r.inner, r.error));
            renamed = raised([&] { pilots->Rename(kOld, kNew); });
            deleted = raised([&] { pilots->Delete(pilots->Item(kOld)); });
            made = raised([&] { pilots->Add(QStringLiteral("Cal"))->Save(); });
        }
        EXPECT_TRUE(renamed.contains(QStringLiteral("'Bob' was not renamed: ") + reason)) << renamed.toStdString();
        EXPECT_TRUE(deleted.startsWith(QStringLiteral("'Bob' was not deleted: ") + reason)) << deleted.toStdString();
        EXPECT_TRUE(made.startsWith(QStringLiteral("'Cal' cannot be made: ") + reason)) << made.toStdString();
        for (const QString& told : {renamed, deleted, made}) {
            EXPECT_TRUE(told.endsWith(why)) << told.toStdString();
            EXPECT_EQ(told.contains(QStringLiteral("set-aside")), r.inner) << told.toStdString();
        }
        database.CloseDatabase();
        ExpectWholeUnder(folder->path(), kOld, kNew);
        EXPECT_EQ(NamedAfter(folder->path(), QStringLiteral("Cal")), QStringList());
    }
}

// On a disk whose inodes run out part-way (1 to 6 left as the change begins, no injection), a rename or a delete is
// either done or refused with the system's reason, the crew member whole under the old name: never told as done while
// the crew member stays as they were.
TEST_F(CrewFilesChangeCrash, AChangeOnADiskWhoseInodesRunOutIsDoneOrRefusedWithTheReason) {
    kyttest::InodesRunningOut disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString data = disk.Path() + QStringLiteral("/data");
    int refusals = 0;
    for (const bool rename : {true, false}) {
        for (unsigned long left = 1; left <= 6; ++left) {
            SCOPED_TRACE(std::string(rename ? "rename, " : "delete, ") + std::to_string(left) + " inodes left");
            ASSERT_TRUE(disk.Restore());
            QDir(data).removeRecursively();
            SeedInto(data);
            kytdb::KytDatabase database;
            database.OpenDatabase(data);
            const auto pilots = database.Pilots();
            ASSERT_TRUE(disk.Leave(left)) << strerror(errno);
            QString refused;
            try {
                if (rename) {
                    pilots->Rename(kOld, kNew);
                } else {
                    pilots->Delete(pilots->Item(kOld));
                }
            } catch (const kytdb::KytError& error) {
                refused = error.Description();
            }
            database.CloseDatabase();
            ASSERT_TRUE(disk.Restore());
            if (!refused.isEmpty()) {
                ++refusals;
                EXPECT_TRUE(refused.contains(kytdb::ErrorDescriptions::SystemReason(ENOSPC))) << refused.toStdString();
                ExpectWholeUnder(data, kOld, kNew);
            } else if (rename) {
                ExpectWholeUnder(data, kNew, kOld);
            } else {
                database.OpenDatabase(data);
                EXPECT_FALSE(database.Pilots()->Exists(kOld));
                database.CloseDatabase();
                EXPECT_EQ(NamedAfter(data, kOld), QStringList());
            }
        }
    }
    // With a single inode left no change can begin: the counts reach refusals.
    EXPECT_GT(refusals, 0);
}

// On a disk whose inodes ran out, a name whose lock file cannot be made is refused with the system's reason: a rename
// to it, and a new crew member of it, who is told as not made.
TEST_F(CrewFilesChangeCrash, ALockFileThatCannotBeMadeIsToldWithTheSystemsReason) {
    kyttest::InodesRunningOut disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString data = disk.Path() + QStringLiteral("/data");
    SeedInto(data);
    kytdb::KytDatabase database;
    database.OpenDatabase(data);
    const auto pilots = database.Pilots();
    const auto lockOf = [&](const QString& name) {
        return QStringLiteral("the lock file '") + QDir(data).filePath(kytdb::CrewMemberLock::FileName(name)) +
               QStringLiteral("' could not be made (") + kytdb::ErrorDescriptions::SystemReason(ENOSPC) + u')';
    };
    const struct {
        const char* what;
        std::function<void()> change;
        QString told;
    } cases[] = {
        {"rename", [&] { pilots->Rename(kOld, kNew); }, lockOf(kNew)},
        {"new", [&] { pilots->Add(QStringLiteral("Cal"))->Save(); },
         QStringLiteral("'Cal' cannot be made: ") + lockOf(QStringLiteral("Cal"))},
    };
    ASSERT_TRUE(disk.Leave(0)) << strerror(errno);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString refused;
        try {
            c.change();
        } catch (const kytdb::KytError& error) {
            refused = error.Description();
        }
        EXPECT_TRUE(refused.contains(c.told)) << refused.toStdString();
    }
    database.CloseDatabase();
    ASSERT_TRUE(disk.Restore());
    ExpectWholeUnder(data, kOld, kNew);
    EXPECT_EQ(NamedAfter(data, QStringLiteral("Cal")), QStringList());
}

// A change done but for what stays of it (its journal, which the next open removes) is done, and the user still
// hears it through the notice the program installs, as a notice rather than a refusal: the window goes on under the
// new name, and the crew member deleted is gone from the list.
TEST_F(CrewFilesChangeCrash, AChangeDoneButForItsJournalIsDoneAndStillTold) {
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "rename" : "delete");
        const auto folder = Folder();
        QStringList told;
        kytdb::ChangeJournal::SetFinishNotice([&](const QString& text) { told << text; });
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        const auto pilots = database.Pilots();
        {
            const kyttest::RefusedSteps::Refused refused(kyttest::RefusedSteps::Every(QStringLiteral("/journal"), EIO));
            try {
                if (rename) {
                    pilots->Rename(kOld, kNew);
                } else {
                    pilots->Delete(pilots->Item(kOld));
                }
            } catch (const kytdb::KytError& error) {
                ADD_FAILURE() << "a change done was refused: " << error.Description().toStdString();
            }
        }
        kytdb::ChangeJournal::SetFinishNotice(nullptr);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.first().contains(QStringLiteral("journal could not be removed (") + Reason(EIO)))
            << told.first().toStdString();
        EXPECT_FALSE(pilots->Exists(kOld));
        EXPECT_EQ(pilots->Exists(kNew), rename);
        database.CloseDatabase();
        if (rename) ExpectWholeUnder(folder->path(), kNew, kOld);
    }
}

// Setup > Copy writes each target's settings and puts back those written before a write that fails: one that cannot
// be put back either keeps the copied settings, and the error the user is told names it.
TEST_F(CrewFilesChangeCrash, ACopyOfSettingsThatCannotBePutBackNamesWhoKeepsTheCopy) {
    const auto folder = Folder();
    kytdb::KytDatabase database;
    database.OpenDatabase(folder->path());
    database.Pilots()->Add(QStringLiteral("Cal"))->Save();
    const auto crew = std::make_shared<kytdb::Collection<kytdb::Pilot>>();
    for (const QString& name : {QStringLiteral("Ann"), QStringLiteral("Cal")}) crew->Add(database.Pilots()->Item(name));
    auto options = std::make_shared<kytdb::PilotSettingsCopyOptions>();
    options->CopyBaseLocation = true;
    int annWrites = 0;
    const kyttest::RefusedSteps::Refused refused([&](const QString& path, int) {
        if (path.contains(QStringLiteral("Cal.60C"))) return EIO;
        return path.contains(QStringLiteral("Ann.60C")) && ++annWrites == 2 ? EIO : 0;
    });
    try {
        database.Pilots()->Item(kOld)->Settings()->CopyToAll(options, crew);
        ADD_FAILURE() << "the copy went through a refused write";
    } catch (const kytdb::KytError& error) {
        EXPECT_TRUE(error.Description().endsWith(QStringLiteral(
            " The settings could not be put back as they were for 'Ann', which keep the copied settings.")))
            << error.Description().toStdString();
    }
    database.CloseDatabase();
}

// Setup > Copy to Ann, Cal and Dan whose write to Cal is refused: Ann is put back, and the error names whom the
// settings did not reach; where Ann cannot be put back either, she is named as keeping the copy and is no longer
// among those not reached. Memory follows each file.
TEST_F(CrewFilesChangeCrash, ACopyOfSettingsThatFailsNamesWhomItDidNotReach) {
    struct Case {
        const char* label;
        bool putBackRefused;
        const char* told;
        const char* keeps;
    };
    const Case cases[] = {
        {"put back", false, "The settings were not copied to 'Ann', 'Cal', 'Dan': ", ""},
        {"not put back", true, "The settings were not copied to 'Cal', 'Dan': ", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto folder = Folder();
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        const QStringList targets = {QStringLiteral("Ann"), QStringLiteral("Cal"), QStringLiteral("Dan")};
        const auto crew = std::make_shared<kytdb::Collection<kytdb::Pilot>>();
        std::map<QString, QByteArray> before;
        for (const QString& name : targets) {
            if (!database.Pilots()->Exists(name)) database.Pilots()->Add(name)->Save();
            crew->Add(database.Pilots()->Item(name));
            before[name] = kyttest::ReadAll(folder->filePath(name + QStringLiteral(".60C")));
        }
        const auto source = database.Pilots()->Item(kOld)->Settings();
        source->SectorTotal(1)->setDays(77);
        auto options = std::make_shared<kytdb::PilotSettingsCopyOptions>();
        options->CopySectors = true;
        int annWrites = 0;
        {
            const kyttest::RefusedSteps::Refused refused([&](const QString& path, int) {
                if (path.contains(QStringLiteral("Cal.60C"))) return EIO;
                return c.putBackRefused && path.contains(QStringLiteral("Ann.60C")) && ++annWrites == 2 ? EIO : 0;
            });
            try {
                source->CopyToAll(options, crew);
                ADD_FAILURE() << "the copy went through a refused write";
            } catch (const kytdb::KytError& error) {
                EXPECT_TRUE(error.Description().startsWith(QString::fromLatin1(c.told)) &&
                            error.Description().contains(QStringLiteral("Cal.60C")))
                    << error.Description().toStdString();
            }
        }
        for (const QString& name : targets) {
            const bool keeps = name == QString::fromLatin1(c.keeps);
            EXPECT_EQ(kyttest::ReadAll(folder->filePath(name + QStringLiteral(".60C"))) == before[name], !keeps)
                << name.toStdString();
            EXPECT_EQ(kytdb::Data::GetSetupOptions(name)->SectorDays(1) == 77, keeps) << name.toStdString();
        }
        database.CloseDatabase();
    }
}

// A new crew member (New, and Save As's copy) whose commit the disk reports an error on, as the working folder is
// synced once the journal is gone, is made, and the user hears what the disk reported, as of every change of files.
TEST_F(CrewFilesChangeCrash, ANewCrewMemberWhoseCommitTheDiskReportsAnErrorOnIsMadeAndTold) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "Save As" : "New");
        const auto folder = Folder();
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        QStringList told;
        kytdb::ChangeJournal::SetFinishNotice([&](const QString& text) { told << text; });
        std::optional<kyttest::RefusedSteps::RefusedSyncs> refused;
        kytdb::NewCrewFiles::SetStepObserver([&](kytdb::NewCrewFiles::Step step) {
            if (step == kytdb::NewCrewFiles::Step::Made) refused.emplace([](const QString&, int) { return EIO; });
        });
        try {
            if (copy) {
                kytdb::Data::CopyPilot(kOld, QStringLiteral("Cy"));
            } else {
                database.Pilots()->Add(QStringLiteral("Cy"))->Save();
            }
        } catch (const kytdb::KytError& error) {
            ADD_FAILURE() << "a making done was refused: " << error.Description().toStdString();
        }
        kytdb::NewCrewFiles::SetStepObserver(nullptr);
        refused.reset();
        kytdb::ChangeJournal::SetFinishNotice(nullptr);
        EXPECT_EQ(told, QStringList{QStringLiteral("'Cy' was made, but ") + kytdb::ErrorDescriptions::SyncReason(EIO) +
                                    u'.'});
        database.CloseDatabase();
        kytdb::KytDatabase reopened;
        reopened.OpenDatabase(folder->path());
        EXPECT_TRUE(reopened.Pilots()->Exists(QStringLiteral("Cy")));
    }
}

// A new crew member whose day file cannot be made (a full disk, a quota, a process out of descriptors, a file server
// that has the name open elsewhere) is refused with that file and the system's reason, and nothing of theirs stays
// under the name, which can be made once the disk lets it.
TEST_F(CrewFilesChangeCrash, ANewCrewMemberWhoseDayFileCannotBeMadeIsRefusedAndLeavesNothing) {
    for (const int error : {ENOSPC, EDQUOT, EMFILE, EBUSY}) {
        SCOPED_TRACE(std::strerror(error));
        const auto folder = Folder();
        {
            kytdb::KytDatabase database;
            database.OpenDatabase(folder->path());
            try {
                const kyttest::RefusedSteps::RefusedOpens refused(
                    kyttest::RefusedSteps::Every(QStringLiteral("/Cy.60D"), error));
                database.Pilots()->Add(QStringLiteral("Cy"))->Save();
                ADD_FAILURE() << "made without a day file";
            } catch (const kytdb::KytError& refusal) {
                EXPECT_TRUE(refusal.Description().contains(folder->filePath(QStringLiteral("Cy.60D"))) &&
                            refusal.Description().contains(kytdb::ErrorDescriptions::SystemReason(error)))
                    << refusal.Description().toStdString();
            }
            EXPECT_FALSE(database.Pilots()->Exists(QStringLiteral("Cy")));
            EXPECT_EQ(NamedAfter(folder->path(), QStringLiteral("Cy")), QStringList());
        }
        kytdb::KytDatabase reopened;
        reopened.OpenDatabase(folder->path());
        EXPECT_FALSE(reopened.Pilots()->Exists(QStringLiteral("Cy")));
        reopened.Pilots()->Add(QStringLiteral("Cy"))->Save();
        EXPECT_TRUE(reopened.Pilots()->Exists(QStringLiteral("Cy")));
        EXPECT_EQ(NamedAfter(folder->path(), QStringLiteral("Cy")).size(), kExtensions.size());
    }
}

// A sync the disk refuses (EIO) at any point of a rename or a delete is told, never passed over: before the change is
// done it is taken back and refused with the disk's reason; once it is done, the user is told so and what the disk
// reported. Either way the crew member is whole under one name, or gone, and the next open finds nothing to end. A
// file system that offers no sync of a folder (EINVAL, as some shares answer) fails nothing.
TEST_F(CrewFilesChangeCrash, ASyncRefusedAtAnyPointOfAChangeIsToldAndTheChangeWholeOneWayOrTheOther) {
    using kyttest::RefusedSteps::RefusedSyncs;
    const QString disk = kytdb::ErrorDescriptions::SyncReason(EIO);
    for (const bool rename : {true, false}) {
        const QString done = rename ? QStringLiteral("The files of 'Bob' are now those of 'Robert', but ")
                                    : QStringLiteral("'Bob' was deleted, but ");
        const auto expectEnded = [&](const QString& folder, bool changed) {
            if (!changed) return ExpectWholeUnder(folder, kOld, kNew);
            if (rename) return ExpectWholeUnder(folder, kNew, kOld);
            ExpectBobDeleted(folder);
            EXPECT_EQ(NamedAfter(folder, kOld), QStringList());
        };
        int syncs = 0;
        {
            SCOPED_TRACE(rename ? "rename, folders that offer no sync" : "delete, folders that offer no sync");
            const auto folder = Folder();
            const kytdb::ChangeOutcome outcome = ChangeOfBobWhile(folder->path(), rename, [&](const auto& change) {
                const RefusedSyncs refused(kyttest::RefusedSteps::EveryFolderSync(EINVAL));
                const kytdb::ChangeOutcome told = change();
                syncs = refused.Calls();
                return told;
            });
            EXPECT_TRUE(outcome.IsDone() && !outcome.HasText()) << outcome.Text().toStdString();
            expectEnded(folder->path(), true);
        }
        ASSERT_GT(syncs, 4);
        int refusedBefore = 0;
        int toldDone = 0;
        for (int call = 1; call <= syncs; ++call) {
            SCOPED_TRACE((rename ? "rename, sync " : "delete, sync ") + std::to_string(call));
            const auto folder = Folder();
            const kytdb::ChangeOutcome outcome = ChangeOfBobWhile(folder->path(), rename, [&](const auto& change) {
                const RefusedSyncs refused(kyttest::RefusedSteps::OnlySync(call, EIO));
                return change();
            });
            const QString told = outcome.Text();
            // A refusal names the system's reason; what was done also says that the disk reported it, as a notice.
            const bool changed = told.startsWith(done);
            EXPECT_EQ(outcome.IsDone(), changed) << told.toStdString();
            EXPECT_TRUE(told.contains(changed ? disk : kytdb::ErrorDescriptions::SystemReason(EIO)))
                << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("finished by the next program"))) << told.toStdString();
            ++(changed ? toldDone : refusedBefore);
            expectEnded(folder->path(), changed);
        }
        // Told done only where the step had landed: at the notices, which had replaced their file as its folder's sync
        // failed, and at the commit, the change's last sync.
        EXPECT_EQ(toldDone, 2);
        EXPECT_EQ(refusedBefore, syncs - 2);
    }
}

// Once its journal is gone, a rename or a delete whose working folder cannot be removed (a failing disk, no right, a
// file a file server keeps busy past the wait) is told done and that the folder stays, with the reason: a delete's
// holds the crew member's files. The next open removes it.
TEST_F(CrewFilesChangeCrash, AWorkingFolderThatStaysAfterTheChangeIsToldWithItsReason) {
    const struct {
        const char* what;
        bool rename;
        QString refused;
        int error;
    } cases[] = {
        {"delete, a set-aside file, failing disk", false, QStringLiteral("/set-aside/Bob.60C"), EIO},
        {"delete, a set-aside file, no right", false, QStringLiteral("/set-aside/Bob.60D"), EACCES},
        {"delete, a set-aside file kept busy", false, QStringLiteral("/set-aside/Bob.60L"), EBUSY},
        {"rename, its folder of set-aside files", true, QStringLiteral("/set-aside"), EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = Folder();
        QString told;
        {
            const kyttest::RefusedSteps::Refused refused(kyttest::RefusedSteps::Every(c.refused, c.error));
            const kytdb::ChangeOutcome outcome = ChangeOfBob(folder->path(), c.rename);
            EXPECT_TRUE(outcome.IsDone()) << outcome.Text().toStdString();
            told = outcome.Text();
        }
        const QString done = c.rename ? QStringLiteral("The files of 'Bob' are now those of 'Robert'")
                                      : QStringLiteral("'Bob' was deleted");
        EXPECT_TRUE(told.startsWith(done + QStringLiteral(", but the removal of its working folder failed (") +
                                    Reason(c.error) + QStringLiteral("): its working folder '")))
            << told.toStdString();
        EXPECT_TRUE(
            told.endsWith(QStringLiteral("' stays until the next program that opens the data folder removes it.")))
            << told.toStdString();
        const QStringList left = QDir(folder->path()).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(told.contains(left.front())) << told.toStdString();
        if (c.rename) {
            ExpectWholeUnder(folder->path(), kNew, kOld);
        } else {
            ExpectBobDeleted(folder->path());
            EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList());
        }
    }
    // The same of a delete cut short that a load finishes: the load tells it.
    const auto folder = Folder();
    ASSERT_TRUE(DeleteKilledAt(folder->path(), {Step::Finished, 1}));
    QStringList told;
    {
        const kyttest::RefusedSteps::Refused refused(
            kyttest::RefusedSteps::Every(QStringLiteral("/set-aside/Bob.60C"), EIO));
        kytdb::KytDatabase database;
        database.OpenDatabase(folder->path());
        EXPECT_FALSE(database.Pilots()->Exists(kOld));
        told = database.InterruptedChangesLeft();
        database.CloseDatabase();
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("A delete of the files of 'Bob' was cut short and was finished, "
                                                       "but the removal of its working folder failed (") +
                                        Reason(EIO) + QStringLiteral("). Its working folder '.kyt-delete-Bob-")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().endsWith(
        QStringLiteral("' was left as it is, until the next program that opens the data folder removes it.")))
        << told.front().toStdString();
    ExpectBobDeleted(folder->path());
    EXPECT_EQ(NamedAfter(folder->path(), kOld), QStringList());
}

// A move into the working folder refused with "no such file" because another program removed that folder meanwhile is
// no file gone: the delete is refused and taken back, and Bob stays whole.
TEST_F(CrewFilesChangeCrash, ADeleteWhoseWorkingFolderWentMeanwhileIsRefusedNotTakenForDone) {
    const auto folder = Folder();
    bool removed = false;
    const kytdb::ChangeOutcome outcome = ChangeOfBobWhile(
        folder->path(), false, [](const auto& change) { return change(); },
        [&](Step step) {
            if (step != Step::FileChanging || removed) return;
            for (const QString& working :
                 QDir(folder->path()).entryList({QStringLiteral(".kyt-delete-*")}, QDir::Dirs | QDir::Hidden))
                removed = QDir(folder->filePath(working)).removeRecursively();
        });
    ASSERT_TRUE(removed);
    EXPECT_TRUE(outcome.IsRefused());
    const QString told = outcome.Text();
    EXPECT_TRUE(told.startsWith(QStringLiteral("'Bob' was not deleted: the file 'Bob.60D' could not be removed: ") +
                                Reason(ENOENT)))
        << told.toStdString();
    ExpectWholeUnder(folder->path(), kOld, kNew);
}

namespace {

// Whether a new crew member `name` is made in the folder (with `during` asked around the making alone), and what the
// making told when refused.
bool MakeCrewMember(const QString& folder, const QString& name, const std::function<void()>& before,
                    const std::function<void()>& after, QString* told) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    bool made = true;
    before();
    try {
        database.Pilots()->Add(name)->Save();
    } catch (const kytdb::KytError& error) {
        made = false;
        *told = error.Description();
    }
    after();
    database.CloseDatabase();
    return made;
}

bool ListedAfterOpen(const QString& folder, const QString& name) {
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    const bool listed = database.Pilots()->Exists(name);
    database.CloseDatabase();
    return listed;
}

}  // namespace

// Once a change's journal is written the data folder cannot be opened again (a share that dropped, a process out of
// descriptors): no look into it is taken for "missing", so its journal is never taken for removed. A rename or a
// delete is told as what stands and that the next open finishes it, which it does; a new crew member is told as not
// made, and the next open lists nobody of that name.
TEST_F(CrewFilesChangeCrash, AChangeWhoseDataFolderCannotBeOpenedAgainIsToldAsTheNextOpenEndsIt) {
    using kyttest::RefusedSteps::RefusedFolderOpens;
    for (const int error : {EIO, EMFILE}) {
        for (const bool rename : {true, false}) {
            SCOPED_TRACE(std::string(rename ? "rename, " : "delete, ") + strerror(error));
            const auto folder = Folder();
            const QString path = folder->path();
            RefusedFolderOpens opens([&](const QString& opened) { return opened == path ? error : 0; }, false);
            const kytdb::ChangeOutcome outcome = ChangeOfBobWhile(
                path, rename,
                [&](const auto& change) {
                    const kytdb::ChangeOutcome told = change();
                    opens.Disarm();
                    return told;
                },
                [&](Step step) {
                    if (step == Step::Begun) opens.Arm();
                });
            const QString& told = outcome.Text();
            EXPECT_TRUE(outcome.IsRefused());
            EXPECT_TRUE(told.contains(kytdb::ErrorDescriptions::SystemReason(error))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(QStringLiteral(" is finished by the next program that opens the data folder.")))
                << told.toStdString();
            if (rename) {
                ExpectWholeUnder(path, kNew, kOld);
            } else {
                ExpectBobDeleted(path);
                EXPECT_EQ(NamedAfter(path, kOld), QStringList());
            }
        }
        SCOPED_TRACE(std::string("new crew member, ") + strerror(error));
        const auto folder = Folder();
        const QString path = folder->path();
        RefusedFolderOpens opens([&](const QString& opened) { return opened == path ? error : 0; }, false);
        QString told;
        const bool made = MakeCrewMember(
            path, QStringLiteral("Dan"),
            [&] {
                kytdb::NewCrewFiles::SetStepObserver([&](kytdb::NewCrewFiles::Step step) {
                    if (step == kytdb::NewCrewFiles::Step::Made) opens.Arm();
                });
            },
            [&] {
                opens.Disarm();
                kytdb::NewCrewFiles::SetStepObserver({});
            },
            &told);
        EXPECT_FALSE(made);
        EXPECT_TRUE(told.contains(kytdb::ErrorDescriptions::SystemReason(error))) << told.toStdString();
        EXPECT_FALSE(ListedAfterOpen(path, QStringLiteral("Dan")));
        EXPECT_TRUE(NamedAfter(path, QStringLiteral("Dan")).filter(QStringLiteral(".kyt")).isEmpty());
    }
}

// A removal of the journal answered "no such file" while the journal is still listed in its working folder (a share
// that answers wrongly) is no end of the change by another program: what the user is told is what the next open
// finds, a crew member told made among it.
TEST_F(CrewFilesChangeCrash, AJournalStillListedAfterItsRemovalSaidGoneIsNoChangeEndedElsewhere) {
    const auto journalGone = [](const QString& also) -> kyttest::RefusedSteps::Refusal {
        return [=](const QString& path, int) {
            if (path.endsWith(QStringLiteral("/journal"))) return ENOENT;
            return !also.isEmpty() && path.endsWith(also) ? EIO : 0;
        };
    };
    {
        SCOPED_TRACE("new crew member");
        const auto folder = Folder();
        std::optional<kyttest::RefusedSteps::Refused> refused;
        QString told;
        const bool made = MakeCrewMember(
            folder->path(), QStringLiteral("Dan"), [&] { refused.emplace(journalGone(QString())); },
            [&] { refused.reset(); }, &told);
        EXPECT_EQ(ListedAfterOpen(folder->path(), QStringLiteral("Dan")), made) << told.toStdString();
    }
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "rename taken back" : "delete taken back");
        const auto folder = Folder();
        kytdb::ChangeOutcome outcome = kytdb::ChangeOutcome::Done();
        {
            const kyttest::RefusedSteps::Refused refused(journalGone(QStringLiteral("/Bob.60C")));
            outcome = ChangeOfBob(folder->path(), rename);
        }
        const QString& told = outcome.Text();
        EXPECT_TRUE(outcome.IsRefused());
        const bool finishedLater =
            told.endsWith(QStringLiteral("is finished by the next program that opens the data folder."));
        EXPECT_TRUE(finishedLater) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("journal could not be removed (") + Reason(ENOENT)))
            << told.toStdString();
        if (!finishedLater) {
            ExpectWholeUnder(folder->path(), kOld, kNew);
        } else if (rename) {
            ExpectWholeUnder(folder->path(), kNew, kOld);
        } else {
            ExpectBobDeleted(folder->path());
        }
    }
}

// Another program removes a rename's or a delete's working folder once Bob's day file waits in it: the change fails,
// and what could not be put back is named with why, never told as "not renamed" or "not deleted" of a crew member who
// is no longer whole; what stays is named, under the name the crew member had before the change (the one every backup
// holds), every later open tells it (not as a damaged crew member), and a new crew member cannot take its name, nor a
// restore until the files are moved out.
TEST_F(CrewFilesChangeCrash, AChangeWhoseWorkingFolderAnotherProgramRemovedTellsWhatItLostAndWhatStays) {
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "rename" : "delete");
        const auto folder = Folder();
        const QString path = folder->path();
        int moves = 0;
        const kytdb::ChangeOutcome outcome = ChangeOfBobWhile(
            path, rename, [](const auto& change) { return change(); },
            [&](Step step) {
                if (step != Step::FileChanging || ++moves != 2) return;
                for (const QString& working :
                     QDir(path).entryList({QStringLiteral(".kyt-*")}, QDir::Dirs | QDir::Hidden))
                    EXPECT_TRUE(QDir(QDir(path).filePath(working)).removeRecursively());
            });
        const QString& told = outcome.Text();
        EXPECT_TRUE(outcome.IsRefused());
        EXPECT_FALSE(told.contains(QStringLiteral("not deleted")) || told.contains(QStringLiteral("not renamed")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("could not be put back as they were: the file 'Bob.60D' set aside "
                                                 "could not be read (its working folder could not be opened: ") +
                                  kytdb::ErrorDescriptions::SystemReason(ENOENT)))
            << told.toStdString();
        // What stays is under the name the backups hold it by: a rename puts back under the old name what it moved.
        const QString stays = kOld;
        EXPECT_TRUE(told.contains(QStringLiteral("'") + stays + QStringLiteral(".60C'"))) << told.toStdString();
        EXPECT_TRUE(
            told.endsWith(QStringLiteral("' stay in the data folder: move them out of the folder, then "
                                         "restore 'Bob' from a backup with Archive / Transfer Data > "
                                         "Restore.")))
            << told.toStdString();
        for (int open = 1; open <= 2; ++open) {
            kytdb::KytDatabase database;
            database.OpenDatabase(path);
            EXPECT_FALSE(database.Pilots()->Exists(kOld));
            EXPECT_FALSE(database.Pilots()->Exists(kNew));
            EXPECT_EQ(database.DamagedPilots(), QStringList());
            ASSERT_EQ(database.PilotNamesWithoutDayFile(), QStringList{stays});
            const QString left = database.PilotsWithoutDayFile().front();
            const QString stem = QDir(path).filePath(stays);
            EXPECT_TRUE(left.startsWith(u'\'' + stays + QStringLiteral("' is not listed: the file '") + stem +
                                        QStringLiteral(".60D' is missing, and their file(s) '") + stem +
                                        QStringLiteral(".60A', '") + stem + QStringLiteral(".60C', '") + stem +
                                        QStringLiteral(".60L', '") + stem + QStringLiteral(".60R' stay")))
                << left.toStdString();
            EXPECT_TRUE(left.endsWith(QStringLiteral("Move them out of the data folder, then restore '") + stays +
                                      QStringLiteral("' from a backup with Archive / Transfer Data > Restore.")))
                << left.toStdString();
            EXPECT_FALSE(kytdb::NewCrewFiles::BroughtNameRefusal(path, stays).isEmpty());
            try {
                database.Pilots()->Add(stays)->Save();
                ADD_FAILURE() << "a new crew member took the name of files that stay";
            } catch (const kytdb::KytError& error) {
                EXPECT_TRUE(error.Description().contains(QDir(path).filePath(stays + QStringLiteral(".60"))))
                    << error.Description().toStdString();
            }
            database.CloseDatabase();
        }
    }
}
