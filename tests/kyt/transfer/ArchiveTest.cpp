#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/LoggedAircraftCheck.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/kyt/support/KeptFilesRemoved.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/kyt/transfer/CrewDamages.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/StoppedChange.h"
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
        return NextAnswer();
    }
    OverwriteAnswer OverwriteCrewMember(const QString& strPilot, const QString& strFolder) override {
        Record(QStringLiteral("OverwriteCrewMember ") + strPilot + u' ' + QDir(strFolder).dirName());
        return NextAnswer();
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
    void DiskReportedAnError(const QString& text) override { Record(QStringLiteral("DiskReported ") + text); }
    void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList& copied,
                                  const QStringList& kept) override {
        QStringList lines;
        for (const LeftOutCrewMember& crewMember : leftOut)
            lines << crewMember.pilot + QStringLiteral(": ") + crewMember.reason;
        lastCopied = copied;
        if (!leftOut.empty()) Record(QStringLiteral("LeftOut ") + lines.join(u'|'));
        if (!kept.isEmpty()) Record(QStringLiteral("Kept ") + kept.join(u'|'));
    }
    // The crew members the last run that left some out copied.
    QStringList lastCopied;

    QStringList Starting(const QString& prefix) const {
        QStringList found;
        for (const QString& event : events) {
            if (event.startsWith(prefix)) found << event;
        }
        return found;
    }

private:
    OverwriteAnswer NextAnswer() {
        if (overwriteAnswers.empty()) return kytCancel;
        const OverwriteAnswer answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }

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
    mutable int freeAsked = 0;
    double FreeBytes(const QString&) const override {
        ++freeAsked;
        return free;
    }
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

    // Each file holds its own name; a settings file is whole (of a settings file's length), as a backup copies
    // only a crew member the load would not call damaged.
    void Put(const QString& folder, const QStringList& names) {
        for (const QString& name : names) kyttest::WriteAll(folder + name, Holding(name, name));
    }
    static QByteArray Holding(const QString& name, const QString& text) {
        if (!name.endsWith(QStringLiteral(".60C"), Qt::CaseInsensitive)) return text.toUtf8();
        return text.toUtf8().leftJustified(kytdb::SetupOptionsRecord::kFileLength, '\0');
    }

    // The five files of each crew member, each holding its own name.
    void PutWhole(const QString& folder, const QStringList& crew) {
        for (const QString& name : crew) {
            for (const char* kind : {".60D", ".60R", ".60C", ".60L", ".60A"}) Put(folder, {name + QLatin1String(kind)});
        }
    }

    // An archive run from the source folder to the destination folder: neither is the data folder.
    void RunArchive(const QStringList& pilots, bool overwrite = false, bool allCrew = false) {
        Archive archive(observer, disks);
        archive.DataPath = source.path();
        archive.ArchivePath = destination.path();
        archive.OverwriteFiles = overwrite;
        archive.AllCrew = allCrew;
        archive.ArchivePilots(Archive::kytArchive, pilots);
    }

    void RunRestore(const QString& archiveFolder, const QStringList& pilots, bool overwrite = true,
                    bool allCrew = false) {
        Archive archive(observer, disks);
        archive.DataPath = DataFolder();
        archive.ArchivePath = archiveFolder;
        archive.OverwriteFiles = overwrite;
        archive.AllCrew = allCrew;
        archive.ArchivePilots(Archive::kytRestore, pilots);
    }

    // The run made with every step refused in turn (the N-th open that writes, write, sync, move or removal: a
    // failing disk, a full one): each failure it tells, and each error the disk reported, names what failed beside
    // the system's reason. `after` puts back what a run that went through changed.
    void ExpectEachRefusalNamesWhatFailed(const std::function<void()>& run, const std::function<void()>& after) {
        const auto sweep = [&] {
            observer.events.clear();
            run();
        };
        const auto check = [&](const char* kind, int call, int error, const QString& path) {
            for (const QString& event : observer.events) {
                const bool told = event.startsWith(QStringLiteral("GeneralError ")) ||
                                  event.startsWith(QStringLiteral("DiskReported "));
                if (!told || !event.contains(kytdb::ErrorDescriptions::SystemReason(error))) continue;
                EXPECT_TRUE(kyttest::RefusedSteps::NamesWhatFailed(event.mid(event.indexOf(u' ') + 1)))
                    << kind << ' ' << call << ' ' << strerror(error) << ' ' << path.toStdString() << ": "
                    << event.toStdString();
            }
            after();
        };
        kyttest::RefusedSteps::Sweep(
            {EIO, ENOSPC}, [] {}, sweep, check);
    }
};

// The system's disks are asked of the folder's own volume, without the table of mounts, and answer as that table
// does: where the volume of a folder is mounted (through a link too), and the room on it, or none known.
TEST(ArchiveDisksTest, TheVolumeOfAFolderIsTheOneTheTableOfMountsNames) {
    const ArchiveDisks disks;
    QTemporaryDir links;
    const QString link = QDir(links.path()).filePath(QStringLiteral("to-proc"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fd"), link));
    for (const QString& folder : {QDir::tempPath(), QStringLiteral("/"), QStringLiteral("/proc/self/fd"), link,
                                  QDir::currentPath(), QStringLiteral("/dev/shm")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(disks.RootOf(folder), kytdb::Misc::EnsureTrailingBackslash(QStorageInfo(folder).rootPath()));
    }
    const double told = disks.FreeBytes(QDir::tempPath());
    const auto free = static_cast<double>(QStorageInfo(QDir::tempPath()).bytesAvailable());
    EXPECT_NEAR(told, free, free / 100);
    EXPECT_EQ(disks.FreeBytes(QStringLiteral("/nonexistent-folder")), 0.0);
    // A volume that tells no size (as smbnetfs tells none of a share's) is not taken for full.
    EXPECT_EQ(disks.FreeBytes(QStringLiteral("/proc")), std::numeric_limits<double>::infinity());
}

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
    PutWhole(Source(), {"Ann", "Bob"});
    Archive archive(observer, disks);
    archive.DataPath = source.path();
    archive.ArchivePath = destination.path();
    archive.CopyConfigFile = false;
    archive.ArchivePilots(Archive::kytArchive, {"Ann", "Bob"});
    EXPECT_EQ(observer.events,
              (QStringList{"Copying file: Ann.60D 12", "Copying file: Ann.60R 25", "Copying file: Ann.60L 38",
                           "Copying file: Ann.60A 50", "Copying file: Bob.60D 62", "Copying file: Bob.60R 75",
                           "Copying file: Bob.60L 88", "Copying file: Bob.60A 100", "CompletedSuccessfully"}));
    auto copied = kyttest::FolderBytes(Source());
    copied.erase(QStringLiteral("Ann.60C"));
    copied.erase(QStringLiteral("Bob.60C"));
    EXPECT_EQ(kyttest::FolderBytes(Destination()), copied);
}

// The owner is asked once about each crew member who has files in the destination, and the answer covers all five:
// skipped, every file of theirs stays as it was, while the crew member asked nothing about comes.
TEST_F(ArchiveTest, ACrewMemberWithFilesInTheDestinationIsAskedAboutOnceAndMovesAsOne) {
    struct Case {
        ArchiveObserver::OverwriteAnswer answer;
        bool replaced;
        bool completed;
    };
    for (const Case& c : std::vector<Case>{{ArchiveObserver::kytOverwrite, true, true},
                                           {ArchiveObserver::kytSkip, false, true},
                                           {ArchiveObserver::kytCancel, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        QTemporaryDir target;
        destination.swap(target);
        PutWhole(Source(), {"Ann", "Bob"});
        // Ann's files of the destination, one under another letter case: that one is the one replaced.
        for (const char* name : {"ann.60d", "Ann.60R", "Ann.60C", "Ann.60L", "Ann.60A"})
            kyttest::WriteAll(Destination() + QLatin1String(name), "old");
        const auto before = kyttest::FolderBytes(Destination());
        observer.events.clear();
        observer.overwriteAnswers = {c.answer};
        RunArchive({"Ann", "Bob"});
        EXPECT_EQ(observer.Starting(QStringLiteral("Overwrite")),
                  QStringList{QStringLiteral("OverwriteCrewMember Ann ") + destination.path().section(u'/', -1)});
        // Kept at the user's word, Ann is named as kept: the run never says it succeeded.
        const QString end = c.answer == ArchiveObserver::kytSkip ? QStringLiteral("Kept 'Ann' was kept as it is in '") +
                                                                       destination.path() + QStringLiteral("'.")
                                                                 : QStringLiteral("CompletedSuccessfully");
        EXPECT_EQ(observer.events.last(), c.completed ? end : observer.Starting(QStringLiteral("Overwrite")).last());
        auto now = kyttest::FolderBytes(Destination());
        EXPECT_EQ(now.erase(QStringLiteral("Bob.60L")), c.completed ? 1u : 0u);
        if (!c.replaced) {
            std::erase_if(now, [](const auto& file) { return file.first.startsWith(QStringLiteral("Bob")); });
            EXPECT_EQ(now, before);
        } else {
            EXPECT_EQ(now.at(QStringLiteral("ann.60d")), "Ann.60D");
            EXPECT_EQ(now.at(QStringLiteral("Ann.60L")), "Ann.60L");
            EXPECT_FALSE(now.contains(QStringLiteral("Ann.60D")));
        }
    }
    // Yes to all answers for Bob too, whose files are now in the destination.
    observer.events.clear();
    observer.overwriteAnswers = {ArchiveObserver::kytOverwriteAll};
    kyttest::WriteAll(Source() + QStringLiteral("Bob.60D"), "new");
    RunArchive({"Ann", "Bob"});
    EXPECT_EQ(observer.Starting(QStringLiteral("Overwrite")).size(), 1);
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(kyttest::ReadAll(Destination() + QStringLiteral("Bob.60D")), "new");
    // Told to overwrite, the run asks nothing.
    observer.events.clear();
    RunArchive({"Ann"}, true);
    EXPECT_TRUE(observer.Starting(QStringLiteral("Overwrite")).isEmpty());
    EXPECT_EQ(kyttest::ReadAll(Destination() + QStringLiteral("ann.60d")), "Ann.60D");
}

// A crew member comes whole or not at all: one of whose files the source lacks is left out, named in the end, and
// keeps every file of theirs in the destination as it was, while the others come.
TEST_F(ArchiveTest, ACrewMemberMissingAKindOfFileIsLeftOutWhole) {
    for (const char* missing : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
        SCOPED_TRACE(missing);
        QTemporaryDir target;
        destination.swap(target);
        QTemporaryDir from;
        source.swap(from);
        PutWhole(Source(), {"Ann", "Bob"});
        QFile::remove(Source() + QStringLiteral("Bob") + QLatin1String(missing));
        for (const char* name : {"Bob.60D", "Bob.60L"}) kyttest::WriteAll(Destination() + QLatin1String(name), "old");
        const auto before = kyttest::FolderBytes(Destination());
        observer.events.clear();
        RunArchive({"Ann", "Bob"}, true);
        // Without their settings the load calls them damaged.
        const QString reason = QLatin1String(missing) == QLatin1String(".60C")
                                   ? QStringLiteral("the file '") + Source() + QStringLiteral("Bob.60C' is missing")
                                   : QStringLiteral("not all of its files are in the folder they come from ('Bob") +
                                         QLatin1String(missing) + QStringLiteral("' is missing)");
        EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Bob: ") + reason);
        auto now = kyttest::FolderBytes(Destination());
        EXPECT_EQ(std::erase_if(now, [](const auto& file) { return file.first.startsWith(QStringLiteral("Ann")); }),
                  5u);
        EXPECT_EQ(now, before);
    }
}

// A crew member the load would call damaged is left out of a backup, of all crew members or of them alone, before
// anything is asked: the archive's whole copy of them stays, and the end names them and why.
TEST_F(ArchiveTest, ABackupLeavesOutADamagedCrewMemberAndKeepsTheArchivesWholeCopy) {
    for (const kyttest::CrewDamage& c : kyttest::BenDamages()) {
        for (const QStringList& pilots : {QStringList{"Ann", "Ben"}, QStringList{"Ben"}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 of %3").arg(c.file, c.reason, pilots.join(u',')).toStdString());
            QTemporaryDir target;
            destination.swap(target);
            QTemporaryDir from;
            source.swap(from);
            PutWhole(Source(), {"Ann", "Ben"});
            for (const char* kind : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
                const QString name = QStringLiteral("Ben") + QLatin1String(kind);
                kyttest::WriteAll(Destination() + name, Holding(name, QStringLiteral("archived ") + name));
            }
            c.damage(Source() + QLatin1String(c.file));
            const auto before = kyttest::FolderBytes(Destination());
            observer.events.clear();
            observer.overwriteAnswers = {ArchiveObserver::kytOverwriteAll};
            RunArchive(pilots);
            EXPECT_EQ(observer.events.last(),
                      QStringLiteral("LeftOut Ben: ") + c.Cause(Source() + QLatin1String(c.file)));
            EXPECT_TRUE(observer.Starting(QStringLiteral("Overwrite")).isEmpty());
            auto now = kyttest::FolderBytes(Destination());
            std::erase_if(now, [](const auto& file) { return file.first.startsWith(QStringLiteral("Ann")); });
            EXPECT_EQ(now, before);
        }
    }
}

// A settings file cut short after its crew member was judged whole, just as the backup reads it, never takes the
// place of the archive's whole copy: the bytes read are judged as the file was.
TEST_F(ArchiveTest, ASettingsFileCutAsTheBackupReadsItKeepsTheArchivesWholeCopy) {
    PutWhole(Source(), {"Ann", "Ben"});
    PutWhole(Destination(), {"Ben"});
    const auto before = kyttest::FolderBytes(Destination());
    Archive archive(observer, disks);
    archive.DataPath = source.path();
    archive.ArchivePath = destination.path();
    archive.OverwriteFiles = true;
    archive.SetReadHook([&](const QString& name) {
        if (name == QStringLiteral("Ben.60C")) kyttest::WriteAll(Source() + name, "cut");
    });
    archive.ArchivePilots(Archive::kytArchive, {"Ann", "Ben"});
    EXPECT_EQ(observer.events.last(),
              QStringLiteral("LeftOut Ben: the file '") + Source() + QStringLiteral("Ben.60C' is cut short (3 bytes)"));
    auto now = kyttest::FolderBytes(Destination());
    EXPECT_EQ(std::erase_if(now, [](const auto& file) { return file.first.startsWith(QStringLiteral("Ann")); }), 5u);
    EXPECT_EQ(now, before);
}

// A crew member that another program is restoring while a backup reads the folder (his settings file set aside, the
// change stopped there) is left out for that change, not called damaged; once it lands he is backed up.
TEST_F(ArchiveTest, ABackupBesideAnotherProgramsRestoreLeavesTheCrewMemberOutAsChangingNotDamaged) {
    PutWhole(Source(), {"Ann", "Ben"});
    const QByteArray settings = kyttest::ReadAll(Source() + "Ben.60C");
    kyttest::StoppedChange change(kytdb::ChangeJournal::Kind::Restore, Source(), "Ben", {{"Ben.60C", settings}});
    ASSERT_TRUE(change.Stopped());
    RunArchive({"Ann", "Ben"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Ben: another program is changing them (an import, a "
                                                     "restore, a rename or a delete); back them up once that change "
                                                     "ends"));
    EXPECT_TRUE(QFileInfo::exists(Destination() + "Ann.60D"));
    EXPECT_FALSE(QFileInfo::exists(Destination() + "Ben.60D"));
    ASSERT_TRUE(change.Land());
    observer.events.clear();
    RunArchive({"Ann", "Ben"}, true);
    EXPECT_TRUE(observer.Starting(QStringLiteral("LeftOut")).isEmpty()) << observer.events.join(u'\n').toStdString();
    EXPECT_EQ(kyttest::ReadAll(Destination() + "Ben.60C"), settings);
}

// A name whose files the data folder holds in several spellings is opened by no load, so no list of crew members
// gives it: a backup of every crew member names it, with its files, and copies none of them.
TEST_F(ArchiveTest, ABackupOfEveryCrewMemberNamesANameOfSeveralSpellingsAndCopiesNeither) {
    const std::vector<std::pair<const char*, QString>> cases{
        {"ANN.60C", QStringLiteral("ANN.60C' and '%1Ann.60C' are files of one name")},
        {"ann.60D", QStringLiteral("Ann.60D' and '%1ann.60D' are the day files of one name")},
    };
    for (const auto& [copy, files] : cases) {
        SCOPED_TRACE(copy);
        QTemporaryDir target;
        destination.swap(target);
        QTemporaryDir from;
        source.swap(from);
        PutWhole(Source(), {"Ann", "Ben"});
        Put(Source(), {QLatin1String(copy)});
        observer.events.clear();
        RunArchive(kytdb::KytDatabase().GetPilotNamesInDirectory(Source()), false, true);
        EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Ann: the files '") + Source() + files.arg(Source()) +
                                              QStringLiteral(" in different letter case"));
        EXPECT_EQ(QDir(Destination()).entryList(QDir::Files),
                  (QStringList{"Ben.60A", "Ben.60C", "Ben.60D", "Ben.60L", "Ben.60R"}));
    }
}

// Files of a name whose day file is gone are opened by no load either: a backup of every crew member names them as
// left out, with the files that stay, and copies none of them.
TEST_F(ArchiveTest, ABackupOfEveryCrewMemberNamesANameWhoseDayFileIsGone) {
    PutWhole(Source(), {"Ann", "Ben"});
    ASSERT_TRUE(QFile::remove(Source() + "Ann.60D"));
    RunArchive(kytdb::KytDatabase().GetPilotNamesInDirectory(Source()), false, true);
    EXPECT_EQ(observer.events.last(), "LeftOut Ann: the file '" + Source() +
                                          "Ann.60D' is missing, and their file(s) '" + Source() + "Ann.60A', '" +
                                          Source() + "Ann.60C', '" + Source() + "Ann.60L', '" + Source() +
                                          "Ann.60R' stay without it");
    EXPECT_EQ(QDir(Destination()).entryList(QDir::Files),
              (QStringList{"Ben.60A", "Ben.60C", "Ben.60D", "Ben.60L", "Ben.60R"}));
}

// A day file that is no regular file (a folder, a FIFO, a link to nothing, a link to a folder) makes the crew member
// damaged, as the load tells them, and opened by no load: Backup All names them as left out with what stands there,
// never tells the run successful, and copies none of their files.
TEST_F(ArchiveTest, ABackupOfEveryCrewMemberNamesANameWhoseDayFileIsNoFile) {
    for (const kyttest::NoFile& c : kyttest::NoFiles()) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir target;
        destination.swap(target);
        QTemporaryDir from;
        source.swap(from);
        PutWhole(Source(), {"Ann", "Ben"});
        ASSERT_TRUE(QFile::remove(Source() + "Ann.60D"));
        ASSERT_TRUE(c.put(Source() + "Ann.60D"));
        observer.events.clear();
        RunArchive(kytdb::KytDatabase().GetPilotNamesInDirectory(Source()), false, true);
        EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
        EXPECT_TRUE(observer.events.last().startsWith("LeftOut Ann: " + kyttest::NamedAt(Source() + "Ann.60D") + "' "))
            << observer.events.join(u'\n').toStdString();
        EXPECT_EQ(QDir(Destination()).entryList(QDir::Files),
                  (QStringList{"Ben.60A", "Ben.60C", "Ben.60D", "Ben.60L", "Ben.60R"}));
    }
}

// A logbook save of Ann that a kill cut short left its pending-days file, and no program holds her: a backup into
// the archive folder leaves her out with words that say so and what finishes it, and the archive's earlier copy of her
// stays as it was.
TEST_F(ArchiveTest, ABackupLeavesOutACrewMemberWhoseSaveWasCutShortAndKeepsTheArchivesCopy) {
    PutWhole(Source(), {"Ann", "Ben"});
    RunArchive({"Ann", "Ben"});
    ASSERT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    kyttest::WriteAll(Source() + "Ann.60L", "Ann's new logbook");
    kyttest::WriteAll(Source() + "Ann.60L.pending", QByteArray(8, '\0'));
    observer.events.clear();
    RunArchive({"Ann", "Ben"}, true);
    EXPECT_EQ(observer.events.last(), "LeftOut Ann: a logbook save of 'Ann' in '" +
                                          QDir::toNativeSeparators(QDir::cleanPath(Source())) +
                                          "' was cut short, and no program has them open any more: opening 'Ann' in "
                                          "Kyt finishes that save");
    EXPECT_EQ(kyttest::ReadAll(Destination() + "Ann.60L"), QByteArray("Ann.60L"));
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
             for (const QString& name : QDir(Source()).entryList({QStringLiteral("Ann.*")}))
                 QFile::remove(Source() + name);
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
        PutWhole(Source(), {"Ann"});
        observer.events.clear();
        disks->free = 1e12;
        c.arrange();
        RunArchive({"Ann"}, true);
        ASSERT_FALSE(observer.events.isEmpty());
        EXPECT_TRUE(observer.events.last().startsWith(c.stop)) << observer.events.join(u'|').toStdString();
        EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
    }
}

// The room on the destination's disk is asked once a run, however many crew members it carries, and what the run
// keeps counts against it: room for Ann's files and a little more stops a backup of Ann and Bob as a full disk, and
// nothing lands.
TEST_F(ArchiveTest, ARunAsksForTheRoomOnceAndCountsWhatItKeptAgainstIt) {
    PutWhole(Source(), {"Ann", "Bob", "Cat"});
    RunArchive({"Ann", "Bob", "Cat"}, true);
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(disks->freeAsked, 1);
    qint64 annBytes = 0;
    for (const QString& name : QDir(Source()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
        annBytes += QFileInfo(Source() + name).size();
    QTemporaryDir target;
    destination.swap(target);
    disks->free = static_cast<double>(annBytes + 100);
    observer.events.clear();
    RunArchive({"Ann", "Bob"}, true);
    EXPECT_EQ(observer.events.last(), QStringLiteral("LocalDriveFull"));
    EXPECT_EQ(QDir(Destination()).entryList(QDir::Files), QStringList());
}

// A link could carry a file from outside the folder, another user's, into the archive: the crew member whose file
// it is stays out, named, and the others come, named too.
TEST_F(ArchiveTest, ACrewFileThatIsALinkLeavesOutOnlyItsCrewMemberAndTheEndSaysWhoCame) {
    PutWhole(Source(), {"Ann", "Bob"});
    QDir(Source()).mkdir(QStringLiteral("elsewhere"));
    kyttest::WriteAll(Source() + QStringLiteral("elsewhere/private"), "private");
    QFile::remove(Source() + QStringLiteral("Ann.60R"));
    QFile::link(Source() + QStringLiteral("elsewhere/private"), Source() + QStringLiteral("Ann.60R"));
    RunArchive({"Ann", "Bob"}, true);
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("LeftOut Ann: the file 'Ann.60R' is a link")))
        << observer.events.join(u'|').toStdString();
    EXPECT_EQ(observer.lastCopied, QStringList{QStringLiteral("Bob")});
    EXPECT_TRUE(observer.Starting(QStringLiteral("Copying file: Ann")).isEmpty());
    const auto copied = kyttest::FolderBytes(Destination());
    EXPECT_EQ(copied.size(), 5u);
    EXPECT_TRUE(std::all_of(copied.begin(), copied.end(),
                            [](const auto& file) { return file.first.startsWith(QStringLiteral("Bob.")); }));
}

// What another program puts at a crew file's name (`file`) once the run has judged it, before the run reads it, with
// another crew member's file (`other`) at hand: each time, what the run reads is no longer the file it judged. A
// second name given to the other's file makes that one no longer the file judged either.
struct SwapAfterJudging {
    const char* what;
    std::function<void(const QString& file, const QString& other)> swap;
    bool otherLinked = false;
};

std::vector<SwapAfterJudging> SwapsAfterJudging(const QString& elsewhere) {
    const auto encoded = [](const QString& path) { return QFile::encodeName(path); };
    return {
        {"another file of the other's bytes",
         [](const QString& file, const QString& other) {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::copy(other, file));
         }},
        {"a hard link to the other's file",
         [=](const QString& file, const QString& other) {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_EQ(::link(encoded(other).constData(), encoded(file).constData()), 0);
         },
         true},
        {"a second name given to it",
         [=](const QString& file, const QString&) {
             ASSERT_EQ(::link(encoded(file).constData(), encoded(elsewhere).constData()), 0);
         }},
        {"a symbolic link to the other's file",
         [](const QString& file, const QString& other) {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::link(other, file));
         }},
    };
}

// Cat's remarks file swapped once the backup has begun (judged, its locks taken): Cat is left out, named, and the
// archive's earlier copy of Cat stays as it was; Ann comes.
TEST_F(ArchiveTest, ABackupLeavesOutACrewMemberWhoseFileIsNoLongerTheOneJudgedAndKeepsTheArchivesCopy) {
    QTemporaryDir elsewhere;
    for (const SwapAfterJudging& c : SwapsAfterJudging(elsewhere.filePath(QStringLiteral("Cat.60R")))) {
        SCOPED_TRACE(c.what);
        QTemporaryDir target;
        destination.swap(target);
        QTemporaryDir from;
        source.swap(from);
        QFile::remove(elsewhere.filePath(QStringLiteral("Cat.60R")));
        PutWhole(Source(), {"Ann", "Cat"});
        for (const char* kind : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
            const QString name = QStringLiteral("Cat") + QLatin1String(kind);
            kyttest::WriteAll(Destination() + name, Holding(name, QStringLiteral("archived ") + name));
        }
        const auto before = kyttest::FolderBytes(Destination());
        observer.events.clear();
        Archive archive(observer, disks);
        archive.DataPath = source.path();
        archive.ArchivePath = destination.path();
        archive.OverwriteFiles = true;
        archive.SetStepObserver([&](Archive::Step step) {
            if (step == Archive::Step::Begun) c.swap(Source() + "Cat.60R", Source() + "Ann.60R");
        });
        archive.ArchivePilots(Archive::kytArchive, {"Ann", "Cat"});
        EXPECT_THAT(observer.events.last().toStdString(),
                    ::testing::AllOf(::testing::StartsWith(c.otherLinked ? "LeftOut Ann: the file '" : "LeftOut Cat: "),
                                     ::testing::HasSubstr("Cat: the file '"), ::testing::HasSubstr("Cat.60R'")));
        EXPECT_EQ(observer.lastCopied, c.otherLinked ? QStringList() : QStringList{QStringLiteral("Ann")});
        auto now = kyttest::FolderBytes(Destination());
        EXPECT_EQ(std::erase_if(now, [](const auto& file) { return file.first.startsWith(QStringLiteral("Ann")); }),
                  c.otherLinked ? 0u : 5u);
        EXPECT_EQ(now, before);
    }
}

// After No at the question about a crew member, none of their files is reported as copied.
TEST_F(ArchiveTest, AFileIsReportedAsCopiedOnlyOnceItIsKept) {
    PutWhole(Source(), {"Ann", "Bob"});
    PutWhole(Destination(), {"Ann"});
    observer.overwriteAnswers = {ArchiveObserver::kytSkip};
    RunArchive({"Ann", "Bob"});
    EXPECT_TRUE(observer.Starting(QStringLiteral("Copying file: Ann")).isEmpty())
        << observer.events.join(u'|').toStdString();
    EXPECT_EQ(observer.Starting(QStringLiteral("Copying file: Bob")).size(), 5);
}

TEST_F(ArchiveTest, AWriteThatFailsIsTold) {
    PutWhole(Source(), {"Ann"});
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60R"), QByteArray(4096, 'x'));
    {
        kyttest::FileSizeLimit limit(1000);
        RunArchive({"Ann"}, true);
    }
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("GeneralError")))
        << observer.events.last().toStdString();
    EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
}

// A backup whose working folder in the archive folder cannot be made whole (its inner folder, or the one the incoming
// copies wait in, refused: a full disk, inodes run out, no right) stops with the backup not made, what failed and the
// system's reason, never without a word, and copies nothing.
TEST_F(ArchiveTest, ABackupWhoseWorkingFolderCannotBeMadeSaysWhyAndCopiesNothing) {
    PutWhole(Source(), {"Ann"});
    const struct {
        const char* folder;
        const char* told;
        const char* end;
    } folders[] = {
        {"/set-aside", "GeneralError The backup was not made: no working folder could be made: ", "set-aside: "},
        {"/incoming", "GeneralError The backup was not made: The folder '", "/incoming' could not be made: "},
    };
    for (const auto& folder : folders) {
        for (const int error : {ENOSPC, EACCES}) {
            SCOPED_TRACE(std::string(folder.folder) + ", " + strerror(error));
            observer.events.clear();
            {
                const kyttest::RefusedSteps::RefusedFolders refused(
                    kyttest::RefusedSteps::EveryFolder(QString::fromLatin1(folder.folder), error));
                RunArchive({"Ann"}, true);
            }
            ASSERT_FALSE(observer.events.isEmpty());
            EXPECT_TRUE(observer.events.last().startsWith(QString::fromLatin1(folder.told)))
                << observer.events.join(u'|').toStdString();
            EXPECT_TRUE(observer.events.last().endsWith(QString::fromLatin1(folder.end) +
                                                        kytdb::ErrorDescriptions::SystemReason(error)))
                << observer.events.last().toStdString();
            EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
            // Nothing but the lock of the crew member, which stays as every lock file does.
            QStringList left = QDir(Destination()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            left.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".kytlock")); });
            EXPECT_EQ(left, QStringList());
        }
    }
}

// A copy kept for the archive folder is on the disk before it takes the place of the archive's earlier copy: a sync
// the disk refuses is told with its reason, and the archive keeps its earlier copy.
TEST_F(ArchiveTest, ACopyWhoseSyncTheDiskRefusesIsToldAndTheArchiveKeepsItsEarlierCopy) {
    PutWhole(Source(), {"Ann"});
    RunArchive({"Ann"}, true);
    const QByteArray earlier = kyttest::ReadAll(Destination() + QStringLiteral("Ann.60D"));
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60D"), "later");
    observer.events.clear();
    {
        const kyttest::RefusedSteps::RefusedSyncs refused(
            [](const QString& path, int) { return path.contains(QStringLiteral("/incoming/")) ? EIO : 0; });
        RunArchive({"Ann"}, true);
    }
    ASSERT_FALSE(observer.events.isEmpty());
    // The backup not made, and the copy whose sync the disk refused.
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("GeneralError The backup was not made: The file '")) &&
                observer.events.last().contains(QStringLiteral("/incoming/")) &&
                observer.events.last().endsWith(QStringLiteral("' could not be written: ") +
                                                kytdb::ErrorDescriptions::SyncReason(EIO)))
        << observer.events.last().toStdString();
    EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
    EXPECT_EQ(kyttest::ReadAll(Destination() + QStringLiteral("Ann.60D")), earlier);
}

TEST_F(ArchiveTest, ABackupRefusedAtAnyStepNamesWhatFailed) {
    PutWhole(Source(), {"Ann"});
    ExpectEachRefusalNamesWhatFailed([&] { RunArchive({"Ann"}, true); }, [] {});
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
        PutWhole(Source(), {"Ann", "Bob"});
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

// A volume whose root holds the mark of an old disk set is read again after the owner changed the disk; a crew
// member's files may lie on several disks of the set.
TEST_F(ArchiveTest, TheMarkOfADiskSetAsksForTheNextDisk) {
    QTemporaryDir root;
    disks->root = root.path() + u'/';
    kyttest::WriteAll(disks->root + QStringLiteral("MoreDsks"), {});
    Put(Source(), {"Ann.60D", "Ann.60R", "Ann.60C"});
    observer.insertNext = [&] {
        QFile::remove(disks->root + QStringLiteral("MoreDsks"));
        for (const QString& name : QDir(Source()).entryList(QDir::Files)) QFile::remove(Source() + name);
        Put(Source(), {"Ann.60L", "Ann.60A"});
        return false;
    };
    RunArchive({"Ann"});
    EXPECT_EQ(observer.events, (QStringList{"Copying file: Ann.60D 33", "Copying file: Ann.60R 67",
                                            "Copying file: Ann.60C 100", "FloppyInsertNext", "Copying file: Ann.60L 50",
                                            "Copying file: Ann.60A 100", "CompletedSuccessfully"}));
    EXPECT_EQ(QDir(Destination()).entryList(QDir::Files).size(), 5);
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

    // The archive holds all of Ann's files: her other three as the folder has them, and a logbook without entries.
    void PutWholeAnnInSource() {
        for (const char* kind : {".60R", ".60C", ".60A"}) {
            const QString name = QStringLiteral("Ann") + QLatin1String(kind);
            kyttest::WriteAll(Source() + name, kyttest::ReadAll(DataFolder() + name));
        }
        kyttest::WriteAll(Source() + QStringLiteral("Ann.60L"), {});
    }
};

// Cat comes onto the folder's own VH-BBB, and of the archive's register only what Cat's logbook names: not the
// sender's VH-AAA. Ann, of whom the archive holds only the day file, keeps all five of her files as they were.
TEST_F(RestoreTest, ARestoreRefusedAtAnyStepNamesWhatFailed) {
    ExpectEachRefusalNamesWhatFailed([&] { RunRestore(Source(), {"Cat"}); },
                                     [&] {
                                         auto pilots = Database().Pilots();
                                         if (pilots->Exists(QStringLiteral("Cat")))
                                             pilots->Delete(pilots->Item(QStringLiteral("Cat")));
                                     });
}

TEST_F(RestoreTest, ANewCrewMemberIsMergedOntoTheFoldersAircraftAndOneWithoutAllFilesIsLeftAlone) {
    std::map<QString, QByteArray> annFiles;
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
        annFiles[name] = kyttest::ReadAll(DataFolder() + name);
    ASSERT_EQ(annFiles.size(), 5u);
    kyttest::WriteAll(Source() + QStringLiteral("Ann.60D"), QByteArray());
    RunRestore(source.path(), {"Ann", "Cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Ann: not all of its files are in the folder they come "
                                                     "from ('Ann.60R' is missing)"));
    EXPECT_TRUE(observer.events.contains(QStringLiteral("Status Integrating Aircraft data file...")));
    ASSERT_TRUE(Database().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Cat")), QStringLiteral("VH-BBB"));
    for (const auto& [name, bytes] : annFiles)
        EXPECT_EQ(kyttest::ReadAll(DataFolder() + name), bytes) << name.toStdString();
    EXPECT_EQ(LoggedRegistration(QStringLiteral("Ann")), QStringLiteral("VH-BBB"));
    EXPECT_FALSE(Database().Aircraft()->Exists(QStringLiteral("VH-AAA")));
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A restore whose working folder in the data folder cannot be made whole stops with what failed and the system's
// reason, never without a word, and restores nothing.
TEST_F(RestoreTest, ARestoreWhoseWorkingFolderCannotBeMadeSaysWhyAndRestoresNothing) {
    {
        const kyttest::RefusedSteps::RefusedFolders refused(
            kyttest::RefusedSteps::EveryFolder(QStringLiteral("/set-aside"), ENOSPC));
        RunRestore(source.path(), {"Cat"});
    }
    ASSERT_FALSE(observer.events.isEmpty());
    EXPECT_TRUE(observer.events.last().startsWith(
        QStringLiteral("GeneralError The restore was not made: no working folder could be made: ")))
        << observer.events.join(u'|').toStdString();
    EXPECT_TRUE(
        observer.events.last().endsWith(QStringLiteral("set-aside: ") + kytdb::ErrorDescriptions::SystemReason(ENOSPC)))
        << observer.events.last().toStdString();
    EXPECT_FALSE(observer.events.contains(QStringLiteral("CompletedSuccessfully")));
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Cat's remarks file in the archive swapped once the restore has begun (judged, its locks taken): Cat is left out,
// named, and nothing of Cat comes into the data folder; Ann comes.
TEST_F(RestoreTest, ARestoreLeavesOutACrewMemberWhoseFileIsNoLongerTheOneJudged) {
    PutWholeAnnInSource();
    QTemporaryDir elsewhere;
    const QString secondName = elsewhere.filePath(QStringLiteral("Cat.60R"));
    const QByteArray catsRemarks = kyttest::ReadAll(Source() + "Cat.60R");
    for (const SwapAfterJudging& c : SwapsAfterJudging(secondName)) {
        SCOPED_TRACE(c.what);
        QFile::remove(secondName);
        QFile::remove(Source() + "Cat.60R");
        kyttest::WriteAll(Source() + "Cat.60R", catsRemarks);
        observer.events.clear();
        Archive archive(observer, disks);
        archive.DataPath = DataFolder();
        archive.ArchivePath = source.path();
        archive.OverwriteFiles = true;
        archive.SetStepObserver([&](Archive::Step step) {
            if (step == Archive::Step::Begun) c.swap(Source() + "Cat.60R", Source() + "Ann.60R");
        });
        const QByteArray annsDay = kyttest::ReadAll(DataFolder() + "Ann.60D");
        archive.ArchivePilots(Archive::kytRestore, {"Ann", "Cat"});
        EXPECT_THAT(observer.events.last().toStdString(),
                    ::testing::AllOf(::testing::StartsWith(c.otherLinked ? "LeftOut Ann: the file '" : "LeftOut Cat: "),
                                     ::testing::HasSubstr("Cat: the file '"), ::testing::HasSubstr("Cat.60R'")));
        EXPECT_EQ(observer.lastCopied, c.otherLinked ? QStringList() : QStringList{QStringLiteral("Ann")});
        EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("Cat.*")}, QDir::Files), QStringList());
        EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Ann.60D"),
                  c.otherLinked ? annsDay : kyttest::ReadAll(Source() + "Ann.60D"));
    }
}

// Files an earlier crew member left under a name that is no crew member's of the data folder are never read as a
// restored one's: the restore of Cat, who is not in the folder, is refused while a file is left under the name in
// any spelling, as a new crew member of that name is, and changes nothing; once it is moved out, Cat comes whole
// under one spelling.
TEST_F(RestoreTest, FilesAnEarlierCrewMemberLeftUnderTheNameRefuseTheRestoreOfANewOne) {
    for (const char* leftover : {"cat.60C", "CAT.60R", "cAt.60L", "cat.60L.pending"}) {
        SCOPED_TRACE(leftover);
        const QString path = DataFolder() + QLatin1String(leftover);
        kyttest::WriteAll(path, "left");
        const auto before = kyttest::FolderBytes(DataFolder());
        observer.events.clear();
        RunRestore(source.path(), {"Cat"});
        ASSERT_FALSE(observer.events.isEmpty());
        EXPECT_THAT(observer.events.last().toStdString(),
                    ::testing::AllOf(::testing::StartsWith(
                                         "GeneralError The restore was not made: The data folder still holds the file"),
                                     ::testing::HasSubstr(leftover)));
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        ASSERT_TRUE(QFile::remove(path));
    }
    observer.events.clear();
    RunRestore(source.path(), {"Cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    // The listing matches every spelling.
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("cat.*")}, QDir::Files),
              (QStringList{"Cat.60A", "Cat.60C", "Cat.60D", "Cat.60L", "Cat.60R"}));
}

// Crew files whose names are not UTF-8 text are no crew member's: looked up by their names as decoded, they would be
// found missing. A backup or restore of every crew member names each as left out, as the load does, apart from text
// that spells such a byte out ("Jos\xE9" with a backslash, no crew member's name either); one of chosen crew members,
// none of whom they can be, passes over them. Neither copies any of them.
TEST_F(RestoreTest, ARunOfEveryCrewMemberNamesTheFilesWhoseNamesAreNoTextAsLeftOut) {
    PutWholeAnnInSource();
    const QByteArray folder = QFile::encodeName(source.path()) + '/';
    const char* const notText[] = {"Jos\xE9.60D", "Jos\xE9.60C", "Jos\xE8.60D", "Max\xE9.txt"};
    for (const char* name : notText) {
        std::FILE* file = std::fopen((folder + name).constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    Put(Source(), {QStringLiteral("Jos\\xE9.60D")});
    const QString named = QStringLiteral(
        "LeftOut Jos\\xE8.60D: its name is not UTF-8 text: no crew member's file|Jos\\xE9.60D: its name is not UTF-8 "
        "text: no crew member's file|Jos\\xE9.60C: its name is not UTF-8 text: no crew member's file");
    for (const bool restoring : {false, true}) {
        for (const bool allCrew : {true, false}) {
            SCOPED_TRACE(std::string(restoring ? "restore" : "backup") + (allCrew ? " of every crew member" : ""));
            observer.events.clear();
            const QStringList crew{QStringLiteral("Ann"), QStringLiteral("Cat")};
            if (restoring) {
                RunRestore(Source(), crew, true, allCrew);
            } else {
                RunArchive(crew, true, allCrew);
            }
            EXPECT_EQ(observer.events.last(), allCrew ? named : QStringLiteral("CompletedSuccessfully"));
            if (allCrew) EXPECT_EQ(observer.lastCopied, crew);
            const QString written = restoring ? DataFolder() : Destination();
            EXPECT_TRUE(QDir(written).entryList({QStringLiteral("Jos*"), QStringLiteral("Max*")}).isEmpty());
        }
    }
    // The source's QTemporaryDir removes by decoded names, which these are not.
    for (const char* name : notText) std::filesystem::remove((folder + name).toStdString());
}

// A restore lands no name in several spellings: not from a backup that holds two spellings of Cat's files (named,
// neither landed, while Ann comes), nor into a data folder that holds two of Ann's (refused with the text the load
// tells, her files as they were).
TEST_F(RestoreTest, ARestoreLandsNoNameInSeveralSpellings) {
    PutWholeAnnInSource();
    struct Case {
        const char* what;
        QString own;   // the crew member's own file
        QString copy;  // its copy under another spelling
        QString folder;
        QStringList pilots;
        QString leftOut;  // how the end begins
        QString kept;     // the crew member whose files in the data folder stay as they were
    };
    const std::vector<Case> cases{
        {"in the backup",
         QStringLiteral("Cat.60R"),
         QStringLiteral("CAT.60R"),
         Source(),
         {"Ann"},
         QStringLiteral("LeftOut Cat: the files '") + Source() + QStringLiteral("CAT.60R' and '") + Source() +
             QStringLiteral("Cat.60R' are files of one name in different letter case"),
         QStringLiteral("Cat")},
        {"in the data folder",
         QStringLiteral("Ann.60C"),
         QStringLiteral("ANN.60C"),
         DataFolder(),
         {"Ann"},
         QStringLiteral("LeftOut Ann: 'Ann' cannot be opened: the files '") + DataFolder() +
             QStringLiteral("ANN.60C' and '") + DataFolder() +
             QStringLiteral("Ann.60C' are files of one name in different letter case. Move the files of all but one "
                            "of these spellings out of the data folder; the one left is then opened"),
         QStringLiteral("Ann")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::copy(c.folder + c.own, c.folder + c.copy));
        Database().Refresh();
        const auto filesOfKept = [&] {
            auto files = kyttest::FolderBytes(DataFolder());
            std::erase_if(files, [&](const auto& file) { return !file.first.startsWith(c.kept, Qt::CaseInsensitive); });
            return files;
        };
        const auto before = filesOfKept();
        observer.events.clear();
        RunRestore(source.path(), c.pilots, true, true);
        EXPECT_EQ(observer.events.last(), c.leftOut);
        EXPECT_EQ(filesOfKept(), before);
        ASSERT_TRUE(QFile::remove(c.folder + c.copy));
        Database().Refresh();
    }
}

// A damaged crew member is mended as their message says: restored from a backup (what is no file of theirs moved out
// first), they come whole and open again.
TEST_F(RestoreTest, ADamagedCrewMemberIsRestoredWhole) {
    RunRestore(source.path(), {"Cat"});
    ASSERT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    const QString settings = DataFolder() + QStringLiteral("Cat.60C");
    const std::vector<std::pair<const char*, std::function<void()>>> damages{
        {"cut short", [&] { kyttest::WriteAll(settings, kyttest::ReadAll(settings).left(100)); }},
        {"missing", [&] { ASSERT_TRUE(QFile::remove(settings)); }},
        {"a folder", [&] { ASSERT_TRUE(QFile::remove(settings) && QDir().mkdir(settings)); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        damage();
        Database().Refresh();
        const QString told = Database().DamagedPilotText(QStringLiteral("Cat"));
        ASSERT_FALSE(told.isEmpty());
        if (QFileInfo(settings).isDir()) {
            // A restore replaces no folder: the user moves it out first, as the message says.
            EXPECT_TRUE(told.contains(QStringLiteral("Move it out of the data folder, then restore")))
                << told.toStdString();
            ASSERT_TRUE(QDir(settings).removeRecursively());
        }
        observer.events.clear();
        RunRestore(source.path(), {"Cat"});
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        Database().Refresh();
        EXPECT_TRUE(Database().DamagedPilotText(QStringLiteral("Cat")).isEmpty());
        EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Cat")));
        EXPECT_EQ(kyttest::ReadAll(settings), kyttest::ReadAll(Source() + QStringLiteral("Cat.60C")));
    }
}

// A restore of a name no crew member has holds it as a new crew member's from before it looks at the folder: another
// program making it meanwhile, in other letter case, is refused, and the restored Cat lands whole under one spelling.
TEST_F(RestoreTest, ANewNameBeingRestoredIsRefusedToAnotherProgramMakingIt) {
    std::optional<QString> told;
    Archive archive(observer, disks);
    archive.DataPath = DataFolder();
    archive.ArchivePath = source.path();
    archive.OverwriteFiles = true;
    archive.SetStepObserver([&](Archive::Step step) {
        if (step != Archive::Step::Begun || told) return;
        kyttest::OtherProgram(DataFolder(), [&](kytdb::KytDatabase& other) {
            try {
                other.Pilots()->Add(QStringLiteral("CAT"))->Save();
                told = QString();
            } catch (const kytdb::KytError& error) {
                told = error.Description();
            }
        });
    });
    archive.ArchivePilots(Archive::kytRestore, {"Cat"});
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->endsWith(QStringLiteral(": a crew member of this name is being made there.")))
        << told->toStdString();
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("cat.*")}, QDir::Files),
              (QStringList{"Cat.60A", "Cat.60C", "Cat.60D", "Cat.60L", "Cat.60R"}));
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
    PutWholeAnnInSource();
    const auto before = kyttest::FolderBytes(DataFolder());
    struct Case {
        const char* name;
        bool overwrite;
        std::function<void()> arrange;
    };
    QTemporaryDir root;
    std::map<QString, QByteArray> annInSource;
    for (const QString& name : QDir(Source()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
        annInSource[name] = kyttest::ReadAll(Source() + name);
    const std::vector<Case> cases = {
        {"cancelled", false, [&] { observer.overwriteAnswers = {}; }},
        {"a write that fails", true,
         [&] { kyttest::WriteAll(Source() + QStringLiteral("Cat.60R"), QByteArray(417 * 168, 'r')); }},
        // Cat's files of the first disk are read before the question about Ann, whose files are on the second, is
        // cancelled.
        {"cancelled on the second disk", false,
         [&] {
             kyttest::WriteAll(Source() + QStringLiteral("Cat.60R"), kyttest::ReadAll(DataFolder() + "Ann.60R"));
             for (const auto& file : annInSource) QFile::remove(Source() + file.first);
             disks->root = root.path() + u'/';
             kyttest::WriteAll(disks->root + QStringLiteral("MoreDsks"), {});
             observer.overwriteAnswers = {};
             observer.insertNext = [&] {
                 QFile::remove(disks->root + QStringLiteral("MoreDsks"));
                 for (const auto& [name, bytes] : annInSource) kyttest::WriteAll(Source() + name, bytes);
                 return false;
             };
         }},
    };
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

// Another program removes what the restore kept in its working folder (the archive's register alone, or the working
// folder whole) before the merge has read it back: the restore stops and the data folder stays as it was, never
// landed with the register read as none, which puts Cat's flight on the folder's aircraft of VH-BBB's number there.
TEST_F(RestoreTest, WhatTheRestoreKeptIsNeverMergedAsNoneOnceAnotherProgramRemovedIt) {
    const auto before = kyttest::FolderBytes(DataFolder());
    for (const auto& c : kyttest::KeptFilesRemovals(DataFolder())) {
        SCOPED_TRACE(std::string(c.what) + " removed at step " + std::to_string(static_cast<int>(c.at)));
        observer.events.clear();
        Archive archive(observer, disks);
        bool removed = false;
        archive.SetStepObserver([&](Archive::Step step) {
            if (step == c.at && !removed) removed = c.remove();
        });
        archive.DataPath = DataFolder();
        archive.ArchivePath = source.path();
        archive.OverwriteFiles = true;
        archive.ArchivePilots(Archive::kytRestore, {"Cat"});
        ASSERT_TRUE(removed);
        Database().Refresh();
        ASSERT_FALSE(Database().Pilots()->Exists(QStringLiteral("Cat")))
            << "restored with Cat's flight on " << LoggedRegistration(QStringLiteral("Cat")).toStdString();
        EXPECT_THAT(
            observer.events.last().toStdString(),
            ::testing::HasSubstr("' that the change kept in its working folder could not be read: No such file"));
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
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

// While the restore reads the archive, another program adds an aircraft; the merge then adds the sender's VH-AAA,
// which Cat also flew, as the register's last number and fails on Cat's VH-CCC, for which no number is left. The
// restore takes back its own aircraft and files, and nothing of the other program's.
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
    kyttest::WriteAll(Source() + QStringLiteral("Cat.60L"), LogbookOf({3, 2, 32765}));
    Database().Refresh();
    auto before = kyttest::FolderBytes(DataFolder());
    before.erase(QStringLiteral("Aircraft.dat"));
    observer.heard = [&](const QString& event) {
        if (event.startsWith(QStringLiteral("Copying file: Cat.60D")))
            AddAircraftInAnotherProgram(DataFolder(), "VH-OTHER");
    };

    RunRestore(source.path(), {"Ann", "Cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("GeneralError The restore was not made: Overflow"))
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

// Every file of a folder, hidden ones among them, without the crew members' and the folder's lock files, which a
// killed program leaves for the next one to take over (checked apart).
std::map<QString, QByteArray> DataFiles(const QString& folder) {
    auto files = kyttest::FolderBytes(folder);
    std::erase_if(files, [](const auto& file) {
        return file.first.endsWith(QStringLiteral(".kytlock")) || file.first == kytdb::SharedFilesLock::FileName();
    });
    return files;
}

QStringList HiddenFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A restore killed at any point: the next opening of the folder finds every crew member and the register exactly
// as before it, or, once it was done, exactly as a whole restore leaves them; and no working folder or lock is left.
class RestoreCrash : public RestoreTest {
protected:
    void SetUp() override {
        RestoreTest::SetUp();
        PutWholeAnnInSource();
    }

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
    // A load only reads: what a kill left inside a rewrite goes when the next program takes its lock, as here.
    std::map<QString, QByteArray> CheckedReopened(const QString& folder) {
        Reopened(folder);
        EXPECT_TRUE(HiddenFolders(folder).isEmpty()) << HiddenFolders(folder).join(u' ').toStdString();
        for (const char* name : {"Ann", "Cat"}) {
            EXPECT_TRUE(kytdb::CrewMemberLock(folder, QString::fromLatin1(name)).TryAcquire()) << name;
        }
        { const kytdb::SharedFilesLock taken(folder); }
        return DataFiles(folder);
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
    // The register is merged first; then each of Ann's five files is set aside and written, and Cat's five are new.
    std::vector<KillPoint> points;
    for (Step step : {Step::Begun, Step::Decided, Step::AircraftNoted, Step::AircraftMerged})
        points.push_back({step, 1, false});
    for (int file = 1; file <= 5; ++file) points.push_back({Step::FileSetAside, file, false});
    for (int file = 1; file <= 10; ++file) points.push_back({Step::FileWritten, file, false});
    points.push_back({Step::Merged, 1, false});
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
    PutWholeAnnInSource();
    kyttest::CrewLockHolder other(DataFolder(), QStringLiteral("Ann"));
    ASSERT_TRUE(other.Held());
    const auto before = kyttest::FolderBytes(DataFolder());
    RunRestore(source.path(), {"Cat", "Ann"});
    ASSERT_FALSE(observer.events.isEmpty());
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("GeneralError 'Ann' is in use on the computer")))
        << observer.events.join(u'|').toStdString();
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    // Once the other program lets go, the same restore runs, and holds no lock of its own after.
    other.Release();
    observer.events.clear();
    RunRestore(source.path(), {"Cat", "Ann"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_TRUE(kytdb::CrewMemberLock(DataFolder(), QStringLiteral("Ann")).Look());
    EXPECT_TRUE(kytdb::CrewMemberLock(DataFolder(), QStringLiteral("Cat")).Look());
}

// Out of inodes, a crew member's lock file in the folder a run changes cannot be made: the backup and the restore say
// first that they were not made, then why, and change nothing there.
TEST_F(RestoreTest, ARunWhoseLockFileCannotBeMadeSaysItWasNotMade) {
    const QString lockName = kytdb::CrewMemberLock::FileName(QStringLiteral("Cat"));
    const struct {
        const char* run;
        QString folder;
        std::function<void()> start;
    } runs[] = {
        {"backup", Destination(), [&] { RunArchive({"Cat"}, true); }},
        {"restore", DataFolder(), [&] { RunRestore(Source(), {"Cat"}); }},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.run);
        const QString lock = QDir(QDir(run.folder).canonicalPath()).filePath(lockName);
        QFile::remove(lock);
        const auto before = kyttest::FolderBytes(run.folder);
        observer.events.clear();
        {
            const kyttest::RefusedSteps::RefusedOpens full(
                [&](const QString& path, int) { return path == lock ? ENOSPC : 0; }, true);
            run.start();
        }
        ASSERT_FALSE(observer.events.isEmpty());
        const QString notMade = QStringLiteral("GeneralError The ") + QString::fromLatin1(run.run) +
                                QStringLiteral(" was not made: 'Cat' is open for viewing only: the lock file '") +
                                lock + QStringLiteral("' could not be made (") +
                                kytdb::ErrorDescriptions::SystemReason(ENOSPC) +
                                QStringLiteral("), so this program changes none of their files");
        EXPECT_EQ(observer.events.last(), notMade) << observer.events.join(u'|').toStdString();
        EXPECT_EQ(kyttest::FolderBytes(run.folder), before);
    }
}

// A restore refused for files left under the name names them all at once, with the day file that is missing, so that
// the user moves them out once and not one a try.
TEST_F(RestoreTest, ARestoreRefusedForFilesLeftUnderTheNameNamesThemAllAtOnce) {
    const QStringList left = {"cat.60A", "CAT.60R", "cAt.60L.pending"};
    for (const QString& name : left) kyttest::WriteAll(DataFolder() + name, "left");
    const auto before = kyttest::FolderBytes(DataFolder());
    RunRestore(Source(), {"Cat"});
    ASSERT_FALSE(observer.events.isEmpty());
    const QString told = observer.events.last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("GeneralError The restore was not made: "))) << told.toStdString();
    for (const QString& name : left) EXPECT_TRUE(told.contains(DataFolder() + name)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(".60D\" is missing"))) << told.toStdString();
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
}

// A restore into a data folder whose shared files another program holds past the lock's wait is told the folder is
// busy after that one wait, and changes nothing.
TEST_F(RestoreTest, ARestoreIntoAFolderAnotherProgramHoldsIsToldBusyAfterOneWait) {
    kytdb::LockFile other(DataFolder() + kytdb::SharedFilesLock::FileName());
    ASSERT_EQ(other.Take(), kytdb::LockFile::State::Held);
    int waits = 0;
    const auto previous = kytdb::SharedFilesLock::SetWaitSign([&waits]() -> std::shared_ptr<void> {
        ++waits;
        return std::make_shared<int>(0);
    });
    const auto before = kyttest::FolderBytes(DataFolder());
    RunRestore(source.path(), {"Cat"});
    kytdb::SharedFilesLock::SetWaitSign(previous);
    EXPECT_EQ(waits, 1);
    ASSERT_FALSE(observer.events.isEmpty());
    EXPECT_THAT(observer.events.last().toStdString(), ::testing::HasSubstr("The data folder is busy"));
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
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
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Dan.*")}, QDir::Files))
        QFile::copy(DataFolder() + name, Source() + name);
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
        EXPECT_EQ(observer.events.last(), QStringLiteral("LeftOut Cat: the logbook has entries, but ") + c.problem +
                                              QStringLiteral("|Ann: not all of its files are in the folder they come "
                                                             "from ('Ann.60R' is missing)"));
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
            observer.events.contains(QStringLiteral("GeneralError The restore was not made: ") +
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

// A lock file stays for good once made: a run makes one only for a name it writes. Names no crew member could have,
// or that the source does not hold, get none, in a backup's archive folder or a restore's data folder, and neither
// do the names before one another program holds.
TEST_F(RestoreTest, ARunMakesNoLockFileForANameItDoesNotWrite) {
    const auto lockFiles = [](const QString& folder) {
        return QDir(folder).entryList({QStringLiteral(".*.kytlock")}, QDir::Files | QDir::Hidden);
    };
    kyttest::WriteAll(Source() + QStringLiteral("Admin.60C"), "someone else's password");
    const QString tooLong = QStringLiteral("ThisNameIsFarTooLongForACrewMember");
    struct Case {
        const char* what;
        bool restore;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"a backup of a name without files", false, {"Nobody"}},
        {"a backup of names no crew member could have", false, {"Bad*Name", "Admin", tooLong}},
        {"a restore of a name without files", true, {"Nobody"}},
        {"a restore of names no crew member could have", true, {"Bad*Name", "Admin", tooLong}},
    };
    const QStringList dataLocks = lockFiles(DataFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer.events.clear();
        if (c.restore) {
            RunRestore(source.path(), c.names);
        } else {
            Archive archive(observer, disks);
            archive.DataPath = DataFolder();
            archive.ArchivePath = destination.path();
            archive.ArchivePilots(Archive::kytArchive, c.names);
        }
        EXPECT_EQ(observer.events, QStringList{"ErrorNoFiles"});
        EXPECT_EQ(lockFiles(DataFolder()), dataLocks);
        EXPECT_EQ(lockFiles(Destination()), QStringList());
    }
    // Dan, new to the data folder, comes with Ann only once Ann is free: while another program holds her, Dan's lock
    // file is not made either.
    PutWholeAnnInSource();
    for (const QString& name : QDir(Source()).entryList({QStringLiteral("Cat.*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(Source() + name, Source() + QStringLiteral("Dan") + name.mid(3)));
    kyttest::CrewLockHolder other(DataFolder(), QStringLiteral("Ann"));
    ASSERT_TRUE(other.Held());
    observer.events.clear();
    RunRestore(source.path(), {"Dan", "Ann"});
    ASSERT_FALSE(observer.events.isEmpty());
    EXPECT_TRUE(observer.events.last().startsWith(QStringLiteral("GeneralError 'Ann' is in use")));
    EXPECT_FALSE(lockFiles(DataFolder()).contains(kytdb::CrewMemberLock::FileName(QStringLiteral("Dan"))));
}

// A crew member whom a run leaves out for what stands in the folder it comes from (damaged there, or a file that no run
// reads), whatever the spelling asked for and even when made whole again as the run goes on, gets no lock file and no
// working folder named after them in the folder it writes, at any step of the run: a backup into an empty folder,
// and a restore into the data folder, each beside a crew member who comes.
TEST_F(RestoreTest, ARunMakesNoLockFileForACrewMemberItLeavesOutForWhatStandsInTheSource) {
    const auto ofEve = [](const QString& folder) {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QStringLiteral("eve"), Qt::CaseInsensitive);
    };
    for (const QString& name : QDir(Source()).entryList({QStringLiteral("Cat.*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(Source() + name, Source() + QStringLiteral("Eve Stone") + name.mid(3)));
    const QString eve = Source() + QStringLiteral("Eve Stone");
    const auto cut = [](const QString& path) { kyttest::WriteAll(path, kyttest::ReadAll(path).left(100)); };
    const QString cutBackup = QStringLiteral("the file '") + eve + QStringLiteral(".60C' is cut short (100 bytes)");
    const QString cutRestore =
        QStringLiteral("the file 'Eve Stone.60C' is damaged (a settings file is 13937 bytes long, this one 100)");
    struct Case {
        const char* what;
        const char* asked;
        const char* file;
        std::function<void(const QString& path)> damage;
        QString backupReason;
        QString restoreReason;
        bool wholeAgainMidRun = false;
    };
    const std::vector<Case> cases = {
        {"settings cut short", "Eve Stone", ".60C", cut, cutBackup, cutRestore},
        {"settings cut short, asked in other letters", "eve stone", ".60C", cut, cutBackup, cutRestore},
        {"settings cut short, whole again once the run began", "Eve Stone", ".60C", cut, cutBackup, cutRestore, true},
        {"a logbook that is a folder", "Eve Stone", ".60L",
         [](const QString& path) { ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path)); },
         u'\'' + eve + QStringLiteral(".60L' is a folder"),
         QStringLiteral("the folder 'Eve Stone.60L' is not a regular file")},
        {"a logbook that is a link", "Eve Stone", ".60L",
         [](const QString& path) {
             ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".target")) &&
                         QFile::link(path + QStringLiteral(".target"), path));
         },
         QStringLiteral("the file 'Eve Stone.60L' is a link"), QStringLiteral("the file 'Eve Stone.60L' is a link")},
    };
    for (const Case& c : cases) {
        const QString path = eve + QLatin1String(c.file);
        const QByteArray whole = kyttest::ReadAll(path);
        const auto mend = [&] {
            if (QFileInfo(path).isDir()) QDir().rmdir(path);
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".target"));
            kyttest::WriteAll(path, whole);
        };
        for (const bool restore : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.what, restore ? "restore" : "backup").toStdString());
            c.damage(path);
            QTemporaryDir target;
            destination.swap(target);
            const QString written = restore ? DataFolder() : Destination();
            observer.events.clear();
            Archive archive(observer, disks);
            archive.DataPath = restore ? DataFolder() : Source();
            archive.ArchivePath = restore ? Source() : Destination();
            archive.OverwriteFiles = true;
            int steps = 0;
            archive.SetStepObserver([&](Archive::Step) {
                if (++steps == 1 && c.wholeAgainMidRun) mend();
                EXPECT_EQ(ofEve(written), QStringList());
            });
            archive.ArchivePilots(restore ? Archive::kytRestore : Archive::kytArchive,
                                  {QStringLiteral("Cat"), QString::fromLatin1(c.asked)});
            EXPECT_GT(steps, 0);
            EXPECT_EQ(observer.events.last(),
                      QStringLiteral("LeftOut Eve Stone: ") + (restore ? c.restoreReason : c.backupReason));
            EXPECT_EQ(observer.lastCopied, QStringList{"Cat"});
            EXPECT_EQ(ofEve(written), QStringList());
            mend();
        }
    }
}

// A crew office's folder is shared through a group: a restore gives each file it replaces the owner, group and
// permissions of the file it replaces, as a save does (where the user may: here root), never the restorer's own.
TEST_F(RestoreTest, ARestoredFileKeepsTheOwnersAndPermissionsOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file another user's owner and group needs root";
    constexpr uid_t kOwner = 47101;
    constexpr gid_t kShared = 47201;
    PutWholeAnnInSource();
    const std::map<QString, mode_t> modes = {{"Ann.60D", 0640}, {"Ann.60L", 0660}, {"Ann.60A", 02664}};
    for (const auto& [name, mode] : modes) {
        const QByteArray path = QFile::encodeName(DataFolder() + name);
        ASSERT_EQ(::chown(path.constData(), kOwner, kShared), 0);
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
    }
    RunRestore(source.path(), {"Ann"});
    ASSERT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"))
        << observer.events.join(u'|').toStdString();
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60L")), QByteArray());
    for (const auto& [name, mode] : modes) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(DataFolder() + name).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, kOwner) << name.toStdString();
        EXPECT_EQ(info.st_gid, kShared) << name.toStdString();
        EXPECT_EQ(info.st_mode & 07777, mode) << name.toStdString();
    }
}

// A restored crew member's files are made as the data folder makes any file, whatever the access of the files they
// come from: one unzipped from an older backup, writable by every user, must not bring that into the data folder.
TEST_F(RestoreTest, ARestoredFileTakesTheDataFoldersAccessNotItsSources) {
    for (const QString& name : QDir(Source()).entryList({QStringLiteral("Cat.*")}, QDir::Files))
        ASSERT_EQ(::chmod(QFile::encodeName(Source() + name).constData(), 0666), 0);
    const mode_t umask = ::umask(022);
    RunRestore(source.path(), {"Cat"});
    ::umask(umask);
    ASSERT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"))
        << observer.events.join(u'|').toStdString();
    const QStringList restored = QDir(DataFolder()).entryList({QStringLiteral("Cat.*")}, QDir::Files);
    EXPECT_EQ(restored.size(), 5);
    for (const QString& name : restored) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(DataFolder() + name).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u) << name.toStdString();
    }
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

    // A backup of the crew member from the folder into the archive folder, in a child killed at the given occurrence
    // of the step; true when the kill came before the backup ended.
    bool BackupKilledAt(Archive::Step step, int occurrence, const QString& from, const QString& into,
                        const QString& crew) {
        const pid_t child = fork();
        if (child == 0) {
            Archive archive(observer, disks);
            int seen = 0;
            archive.SetStepObserver([&](Archive::Step reached) {
                if (reached == step && ++seen == occurrence) raise(SIGKILL);
            });
            archive.DataPath = from;
            archive.ArchivePath = into;
            archive.OverwriteFiles = true;
            archive.ArchivePilots(Archive::kytArchive, {crew});
            _exit(3);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFSIGNALED(status);
    }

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
    // Yes to Alex, No to the register.
    const std::deque<ArchiveObserver::OverwriteAnswer> answers{ArchiveObserver::kytOverwrite, ArchiveObserver::kytSkip};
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
    EXPECT_EQ(observer.events.last(), QStringLiteral("GeneralError The backup was not made: Overflow"))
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
    std::vector<std::pair<Step, int>> points{{Step::Begun, 1}, {Step::Decided, 1}};
    for (int file = 1; file <= 5; ++file) points.emplace_back(Step::FileWritten, file);
    for (Step step : {Step::AircraftNoted, Step::AircraftMerged, Step::Merged}) points.emplace_back(step, 1);
    for (const auto& point : points) {
        const Step step = point.first;
        const int occurrence = point.second;
        SCOPED_TRACE("kill at step " + std::to_string(static_cast<int>(step)) + ", occurrence " +
                     std::to_string(occurrence));
        const auto archiveFolder = CopyOf(Destination());
        const QString folder = archiveFolder->path() + u'/';
        ASSERT_TRUE(BackupKilledAt(step, occurrence, FolderB(), folder, QStringLiteral("Bea")))
            << "the backup never got there";
        ASSERT_EQ(HiddenFolders(folder).size(), 1);
        observer.events.clear();
        Backup(FolderA(), {"Alex"}, folder);
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        EXPECT_EQ(DataFiles(folder), before);
        EXPECT_TRUE(HiddenFolders(folder).isEmpty());
    }
}

// A backup is one change whatever the registers are: into the archive folder of this data folder alone (whose
// register is then replaced) as into one of other folders (merged into), a Cancel at any question leaves the archive
// folder as it was, and so does a kill at any step, once the next run on the folder has taken it back. Since the
// archive folder's backup, Alex of A also flew a new aircraft.
class CutShortBackupTest : public SharedArchiveTest {
protected:
    void SetUp() override {
        SharedArchiveTest::SetUp();
        Backup(FolderA(), {"Alex"}, Destination());
        Database().OpenDatabase(FolderA());
        Log(QStringLiteral("Alex"), AddAircraft(QStringLiteral("VH-NEW")));
        Database().OpenDatabase(DataFolder());
        before = DataFiles(Destination());
    }

    // A copy of the archive folder, for one backup into it.
    std::unique_ptr<QTemporaryDir> Archived() { return CopyOf(Destination()); }

    std::map<QString, QByteArray> before;
};

TEST_F(CutShortBackupTest, ACancelAtAnyQuestionLeavesTheArchiveFolderAsItWas) {
    const struct {
        const char* name;
        QString folder;
        QString crew;
    } cases[] = {{"this folder alone", FolderA(), "Alex"}, {"another folder", FolderB(), "Bea"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t yes = 0;; ++yes) {
            const auto archiveFolder = Archived();
            const QString folder = archiveFolder->path() + u'/';
            observer.events.clear();
            std::deque<ArchiveObserver::OverwriteAnswer> answers(yes, ArchiveObserver::kytOverwrite);
            answers.push_back(ArchiveObserver::kytCancel);
            Backup(c.folder, {c.crew}, folder, answers);
            if (observer.events.last() == QStringLiteral("CompletedSuccessfully")) break;
            EXPECT_EQ(DataFiles(folder), before) << "cancelled after " << yes << " answers";
            EXPECT_TRUE(HiddenFolders(folder).isEmpty());
        }
    }
}

TEST_F(CutShortBackupTest, ABackupThatReplacesTheRegisterKilledAtAnyStepIsTakenBackWhole) {
    using Step = Archive::Step;
    for (Step step : {Step::Begun, Step::Decided, Step::FileSetAside, Step::FileWritten, Step::Merged}) {
        for (int occurrence = 1;; ++occurrence) {
            SCOPED_TRACE("kill at step " + std::to_string(static_cast<int>(step)) + ", occurrence " +
                         std::to_string(occurrence));
            const auto archiveFolder = Archived();
            const QString folder = archiveFolder->path() + u'/';
            if (!BackupKilledAt(step, occurrence, FolderA(), folder, QStringLiteral("Alex"))) {
                // The register and Alex's five files were each set aside and written.
                EXPECT_EQ(occurrence, step == Step::FileSetAside || step == Step::FileWritten ? 7 : 2);
                break;
            }
            EXPECT_TRUE(kytdb::ChangeJournal::TakeBackInterrupted(folder).isEmpty());
            EXPECT_EQ(DataFiles(folder), before);
            EXPECT_TRUE(HiddenFolders(folder).isEmpty());
        }
    }
}

// Runs that once left a logbook numbered in one register beside another: a backup into an archive folder that holds
// only the placeholder's register, cut short before its register (a Cancel at its question, a kill), then a backup
// of B, a backup of A and a restore of Alex into a copy of A. Every logbook of the archive folder, and Alex's
// restored one, still names the registrations it names in its own folder.
TEST_F(SharedArchiveTest, BackupsCutShortThenOthersKeepEveryFlightOnItsAircraft) {
    QTemporaryDir fresh;
    Database().OpenDatabase(fresh.path());
    const QByteArray placeholderOnly = kyttest::ReadAll(fresh.path() + QStringLiteral("/Aircraft.dat"));
    Database().OpenDatabase(DataFolder());
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> cases = {
        {"cancelled at the register",
         [&](const QString& folder) {
             Backup(FolderA(), {"Alex"}, folder, {ArchiveObserver::kytCancel});
             ASSERT_EQ(observer.events.last(), QStringLiteral("OverwriteFile Aircraft.dat"));
         }},
        {"killed before the register",
         [&](const QString& folder) {
             QFile::remove(folder + QStringLiteral("Aircraft.dat"));
             ASSERT_TRUE(BackupKilledAt(Archive::Step::Decided, 1, FolderA(), folder, QStringLiteral("Alex")));
         }},
    };
    for (const auto& [name, cutShort] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir archiveFolder;
        const QString folder = archiveFolder.path() + u'/';
        kyttest::WriteAll(folder + QStringLiteral("Aircraft.dat"), placeholderOnly);
        cutShort(folder);
        Backup(FolderB(), {"Bea"}, folder);
        Backup(FolderA(), {"Alex", "Amy"}, folder);
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        ExpectEveryFlightOnItsAircraft(folder, {kFlightsOfA[0], kFlightsOfA[1], kFlightsOfB[0]});
        const auto copyOfA = CopyOf(FolderA());
        const QString restored = copyOfA->path() + u'/';
        Database().OpenDatabase(restored);
        Archive archive(observer, disks);
        archive.DataPath = restored;
        archive.ArchivePath = folder;
        archive.OverwriteFiles = true;
        archive.ArchivePilots(Archive::kytRestore, {"Alex"});
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        EXPECT_EQ(Flown(restored, QStringLiteral("Alex")), QStringList{FlightOf(kFlightsOfA[0])});
        Database().OpenDatabase(DataFolder());
    }
}

// A logbook that lands is renumbered once, however often the run read it: under two names that differ in letter
// case, or again from the second pass of a disk set. Bea flew VH-LCK (2 in her folder) and VH-NEW (3); in the
// archive VH-LCK is 3 and VH-NEW is new.
TEST_F(SharedArchiveTest, ALogbookReadTwiceIsRenumberedOnce) {
    QTemporaryDir folderC;
    const QString c = folderC.path() + u'/';
    Database().OpenDatabase(c);
    MakeCrewMember(QStringLiteral("Bea"));
    Log(QStringLiteral("Bea"), AddAircraft(QStringLiteral("VH-LCK")));
    Log(QStringLiteral("Bea"), AddAircraft(QStringLiteral("VH-NEW")));
    const QStringList flown = Flown(c, QStringLiteral("Bea"));
    ASSERT_EQ(flown, (QStringList{QStringLiteral("VH-LCK C172"), QStringLiteral("VH-NEW C172")}));
    Database().OpenDatabase(DataFolder());
    Backup(FolderA(), {"Alex", "Amy"}, Destination());
    QTemporaryDir root;
    // Of two names, the logbook comes under the one the run was given; the other is named and stays.
    const QString otherName = QStringLiteral(
        "LeftOut bea: 'bea.60L' spells the name of 'Bea' otherwise and was left "
        "where it is");
    const std::vector<std::tuple<const char*, std::function<void()>, QString>> cases = {
        {"two names", [&] { QFile::copy(c + QStringLiteral("Bea.60L"), c + QStringLiteral("bea.60L")); }, otherName},
        {"a second pass",
         [&] {
             QFile::remove(c + QStringLiteral("bea.60L"));
             disks->root = root.path() + u'/';
             kyttest::WriteAll(disks->root + QStringLiteral("MoreDsks"), {});
             observer.insertNext = [&] {
                 QFile::remove(disks->root + QStringLiteral("MoreDsks"));
                 return false;
             };
         },
         QStringLiteral("CompletedSuccessfully")},
    };
    for (const auto& [name, arrange, end] : cases) {
        SCOPED_TRACE(name);
        const auto archiveFolder = CopyOf(Destination());
        const QString folder = archiveFolder->path() + u'/';
        arrange();
        observer.events.clear();
        Backup(c, {"Bea"}, folder);
        EXPECT_EQ(observer.events.last(), end) << observer.events.join(u'|').toStdString();
        EXPECT_EQ(Flown(folder, QStringLiteral("Bea")), flown);
        ExpectEveryFlightOnItsAircraft(folder, {kFlightsOfA[0], kFlightsOfA[1]});
    }
}

// Waits a generous while for one byte on the pipe; false when none came.
bool ReadByte(int fd) {
    pollfd wanted{fd, POLLIN, 0};
    char byte = 0;
    return poll(&wanted, 1, 30'000) == 1 && read(fd, &byte, 1) == 1;
}

void WriteByte(int fd) {
    ASSERT_EQ(write(fd, "x", 1), 1);
}

// Two programs at once on one folder: the second has begun its change (its folder loaded, its working folder made)
// when the first is held where it has decided about the registers; the first goes on once the second waits for the
// folder's lock, and each must land whole.
class TwoProgramsTest : public SharedArchiveTest {
protected:
    using Run = std::function<void(Archive&)>;

    void RunTwoAtOnce(const Run& first, const Run& second) {
        int begun[2];
        int decided[2];
        int waiting[2];
        int goFirst[2];
        int goSecond[2];
        for (int* ends : {begun, decided, waiting, goFirst, goSecond}) ASSERT_EQ(pipe(ends), 0);
        const pid_t two = StartProgram(second, [&](Archive& archive) {
            archive.SetStepObserver([&](Archive::Step step) {
                if (step != Archive::Step::Begun) return;
                kytdb::SharedFilesLock::SetWaitSign([&] {
                    WriteByte(waiting[1]);
                    return std::make_shared<int>(0);
                });
                WriteByte(begun[1]);
                ReadByte(goSecond[0]);
            });
        });
        ASSERT_TRUE(ReadByte(begun[0])) << "the second program never began";
        const pid_t one = StartProgram(first, [&](Archive& archive) {
            archive.SetStepObserver([&](Archive::Step step) {
                if (step != Archive::Step::Decided) return;
                WriteByte(decided[1]);
                ReadByte(goFirst[0]);
            });
        });
        EXPECT_TRUE(ReadByte(decided[0])) << "the first program never decided";
        WriteByte(goSecond[1]);
        EXPECT_TRUE(ReadByte(waiting[0])) << "the second program went on while the first had decided";
        WriteByte(goFirst[1]);
        for (const pid_t child : {one, two}) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program did not complete";
        }
        for (int* ends : {begun, decided, waiting, goFirst, goSecond}) {
            close(ends[0]);
            close(ends[1]);
        }
    }

private:
    pid_t StartProgram(const Run& run, const std::function<void(Archive&)>& prepare) {
        const pid_t child = fork();
        if (child == 0) {
            RecordingObserver events;
            Archive archive(events, disks);
            archive.OverwriteFiles = true;
            prepare(archive);
            run(archive);
            _exit(!events.events.isEmpty() && events.events.last() == QStringLiteral("CompletedSuccessfully") ? 0 : 3);
        }
        return child;
    }
};

// A backup that replaces the archive folder's register and one that merges into it, or two restores into one data
// folder of crew members of two folders: whichever decides first, the other decides after it has landed, and every
// flight stays on its aircraft.
TEST_F(TwoProgramsTest, TwoRunsOnOneFolderEachLandWhole) {
    const auto backup = [](const QString& folder, const QStringList& crew, const QString& archiveFolder) {
        return [=](Archive& archive) {
            archive.DataPath = folder;
            archive.ArchivePath = archiveFolder;
            archive.ArchivePilots(Archive::kytArchive, crew);
        };
    };
    RunTwoAtOnce(backup(FolderA(), {"Alex", "Amy"}, Destination()), backup(FolderB(), {"Bea"}, Destination()));
    ExpectEveryFlightOnItsAircraft(Destination(), {kFlightsOfA[0], kFlightsOfA[1], kFlightsOfB[0]});

    const auto restore = [&](const QString& crew) {
        return [=, this](Archive& archive) {
            kytdb::KytDatabase().OpenDatabase(DataFolder());
            archive.DataPath = DataFolder();
            archive.ArchivePath = Destination();
            archive.ArchivePilots(Archive::kytRestore, {crew});
        };
    };
    RunTwoAtOnce(restore(QStringLiteral("Alex")), restore(QStringLiteral("Bea")));
    Database().Refresh();
    EXPECT_EQ(Flown(DataFolder(), QStringLiteral("Alex")), QStringList{FlightOf(kFlightsOfA[0])});
    EXPECT_EQ(Flown(DataFolder(), QStringLiteral("Bea")), QStringList{FlightOf(kFlightsOfB[0])});
}

}  // namespace

// Versions of Ann and the register of one source folder: each version's logbook numbers its aircraft in that
// version's register, whose aircraft of the same numbers are others.
class SourceMomentTest : public ArchiveTest {
protected:
    static constexpr const char* kReadPoints[] = {"Ann.60D", "Ann.60R", "Ann.60C",
                                                  "Ann.60L", "Ann.60A", "Aircraft.dat"};

    static std::map<QString, QByteArray> Version(int crewVersion, int registerVersion) {
        std::map<QString, QByteArray> files;
        for (const char* kind : {".60D", ".60R", ".60C", ".60A"}) {
            const QString name = QStringLiteral("Ann") + QLatin1String(kind);
            files[name] = Holding(name, name + QStringLiteral(" v") + QString::number(crewVersion));
        }
        files[QStringLiteral("Ann.60L")] = crewVersion % 2 ? LogbookOf({1, 2}) : LogbookOf({2, 1, 1});
        QByteArray aircraft;
        for (int16_t id : {1, 2}) {
            kytdb::AircraftRecord record;
            record.ID = id;
            record.Registration.SetText(QStringLiteral("VH-%1V%2").arg(id).arg(registerVersion));
            record.TheType.SetText(QStringLiteral("C172"));
            aircraft += record.ToBytes();
        }
        files[QStringLiteral("Aircraft.dat")] = aircraft;
        return files;
    }

    void PutVersion(int crewVersion, int registerVersion) {
        for (const auto& [name, bytes] : Version(crewVersion, registerVersion)) {
            if (name != QStringLiteral("Aircraft.dat") || registerVersion > 0)
                kyttest::WriteAll(Source() + name, bytes);
        }
    }

    // Ann's five files and the register of the destination after a run.
    std::map<QString, QByteArray> Landed() const {
        auto landed = kyttest::FolderBytes(Destination());
        std::erase_if(landed, [](const auto& file) { return file.first.startsWith(QStringLiteral("Cat")); });
        return landed;
    }

    // A backup of Ann whose source another program changes, through `change`, when the run is about to read the
    // read point's file (each time, or only the first).
    void BackUpChangedAt(const QString& point, const std::function<void(int)>& change, bool everyTime) {
        Archive archive(observer, disks);
        archive.DataPath = source.path();
        archive.ArchivePath = destination.path();
        archive.OverwriteFiles = true;
        int changes = 0;
        archive.SetReadHook([&](const QString& name) {
            if (name == point && (everyTime || changes == 0)) change(++changes + 1);
        });
        archive.ArchivePilots(Archive::kytArchive, {"Ann"});
    }
};

// Where the crew member's lock and the folder's can be had, another program's change waits for the run: what lands
// is Ann and the register as they were when the run read them, whichever file it was about to read.
TEST_F(SourceMomentTest, AChangeOfALockableSourceAtAnyReadPointWaitsAndTheRunTakesOneMoment) {
    for (const char* point : kReadPoints) {
        SCOPED_TRACE(point);
        QTemporaryDir target;
        destination.swap(target);
        PutVersion(1, 1);
        observer.events.clear();
        std::vector<std::thread> writers;
        // The other program changes Ann and the register as one change, under Ann's lock and the folder's.
        BackUpChangedAt(
            QLatin1String(point),
            [&](int version) {
                writers.emplace_back([this, version] {
                    kytdb::CrewMemberLock lock(Source(), QStringLiteral("Ann"));
                    if (!lock.TryAcquire()) return;
                    try {
                        const kytdb::SharedFilesLock shared(Source());
                        PutVersion(version, version);
                    } catch (const kytdb::KytError&) {
                    }
                });
                // Long enough for an unhindered change to land before the run reads on.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            },
            false);
        for (std::thread& writer : writers) writer.join();
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
        EXPECT_EQ(Landed(), Version(1, 1));
    }
}

// Where another program holds Ann, she is read again until two readings agree: a change at any read point lands
// whole, and one that never rests leaves her out, saying so.
TEST_F(SourceMomentTest, ASourceWhoseCrewMemberAnotherProgramHoldsIsReadUntilTwoReadingsAgree) {
    kyttest::CrewLockHolder holder(Source(), QStringLiteral("Ann"));
    ASSERT_TRUE(holder.Held());
    for (const bool everyTime : {false, true}) {
        for (const char* point : kReadPoints) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(point)).arg(everyTime).toStdString());
            QTemporaryDir target;
            destination.swap(target);
            PutVersion(1, 1);
            observer.events.clear();
            // It saves Ann's files; the register, which it changes only under the folder's lock, stays.
            BackUpChangedAt(
                QLatin1String(point), [&](int version) { PutVersion(version, 0); }, everyTime);
            if (everyTime) {
                EXPECT_EQ(observer.events.last(),
                          QStringLiteral("LeftOut Ann: another program was changing 'Ann' in '") +
                              QDir::toNativeSeparators(source.path()) + u'\'');
                EXPECT_TRUE(Landed().empty());
            } else {
                EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
                EXPECT_EQ(Landed(), Version(2, 1));
            }
        }
    }
}

// A question between Ann's reading and the last crew member's: a change of Ann and the register meanwhile makes
// Ann read again with the register that lands.
TEST_F(SourceMomentTest, AChangeWhileAQuestionIsOpenLandsAnnWithTheRegisterSheWasReadWith) {
    PutVersion(1, 1);
    PutWhole(Source(), {"Cat"});
    PutWhole(Destination(), {"Cat"});
    observer.overwriteAnswers = {ArchiveObserver::kytOverwrite};
    observer.heard = [&](const QString& event) {
        if (event.startsWith(QStringLiteral("OverwriteCrewMember Cat"))) PutVersion(2, 2);
    };
    RunArchive({"Ann", "Cat"});
    EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(Landed(), Version(2, 2));
}

// A crew member's files come under one spelling of the name: the one the run was given; the other's are named.
TEST_F(SourceMomentTest, FilesUnderASecondSpellingOfTheNameStayAndAreNamed) {
    PutVersion(1, 1);
    Put(Source(), {"ann.60D", "ann.60L"});
    RunArchive({"Ann"}, true);
    EXPECT_EQ(Landed(), Version(1, 1));
    EXPECT_EQ(observer.events.last(),
              QStringLiteral("LeftOut ann: 'ann.60D' spells the name of 'Ann' otherwise and was left where it is|"
                             "ann: 'ann.60L' spells the name of 'Ann' otherwise and was left where it is"));
}

// The run lists the source while another program lands Ann there, her day file out of its place for that moment:
// the run looks for it again as it reads her, under her lock or, where the other program holds her, until two
// readings agree, and brings her whole.
TEST_F(SourceMomentTest, ACrewMemberLandedWhileTheSourceIsListedComesWhole) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "another program holds Ann" : "Ann's lock is free");
        QTemporaryDir target;
        destination.swap(target);
        PutVersion(1, 1);
        observer.events.clear();
        std::unique_ptr<kyttest::CrewLockHolder> holder;
        if (held) {
            holder = std::make_unique<kyttest::CrewLockHolder>(Source(), QStringLiteral("Ann"));
            ASSERT_TRUE(holder->Held());
        }
        QTemporaryDir landing;
        const QString day = Source() + QStringLiteral("Ann.60D");
        ASSERT_TRUE(QFile::rename(day, landing.filePath(QStringLiteral("Ann.60D"))));
        BackUpChangedAt(
            QStringLiteral("Ann.60D"),
            [&](int) { ASSERT_TRUE(QFile::rename(landing.filePath(QStringLiteral("Ann.60D")), day)); }, false);
        EXPECT_EQ(observer.events.last(), QStringLiteral("CompletedSuccessfully"))
            << observer.events.join(u'|').toStdString();
        EXPECT_EQ(Landed(), Version(1, 1));
    }
}
