#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "fuzz/FolderHarness.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/RemarksFile.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kytdb/robustness/SeedFolderSaves.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// While at 0 or more, the room left on a disk that is filling up: a write that makes a file longer takes room,
// and one that needs more than is left fails as on a full disk, having written nothing. Overwriting bytes a file
// already holds takes none, and neither does cutting a file shorter.
std::atomic<int64_t> g_roomLeft{-1};
// While set, a file cannot be cut shorter, as on a disk that fails.
std::atomic<bool> g_truncateFails{false};

}  // namespace

// This binary's own writes and truncations stand in for the system's, for the library as well; its syncs, and the
// writes a test refuses, are RefusedSteps's, which another source file of the binary stands in with.
extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    if (const int refused = kyttest::RefusedSteps::WriteRefusalOf(fd)) {
        errno = refused;
        return -1;
    }
    struct stat info {};
    if (g_roomLeft >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const int64_t growth = std::max<int64_t>(
            0, static_cast<int64_t>(offset) + static_cast<int64_t>(count) - static_cast<int64_t>(info.st_size));
        if (growth > g_roomLeft) {
            errno = ENOSPC;
            return -1;
        }
        g_roomLeft -= growth;
    }
    return real(fd, buffer, count, offset);
}

extern "C" int ftruncate(int fd, off_t length) {
    static const auto real = reinterpret_cast<int (*)(int, off_t)>(dlsym(RTLD_NEXT, "ftruncate"));
    if (g_truncateFails) {
        errno = EIO;
        return -1;
    }
    return real(fd, length);
}

namespace {

// A disk with this much room left while the object lives; then as much as the test's own disk has.
class DiskRoom {
public:
    explicit DiskRoom(int64_t bytes) { g_roomLeft = bytes; }
    ~DiskRoom() { g_roomLeft = -1; }
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;
};

using kyttest::CaseName;
using kyttest::WriteCase;

const QString kCrew = kyttest::kSeedCrew;
constexpr double kFirstDay = kyttest::kSeedFirstDay;
const QString kWriteErrorStart = QStringLiteral("An error occurred when writing the ");

std::vector<WriteCase> Cases() {
    return kyttest::SeedFolderSaves();
}

std::shared_ptr<Pilot> Crew(KytDatabase& db) {
    return kyttest::SeedCrew(db);
}

// What the open folder holds in memory, record by record, in the files' own bytes.
QByteArray MemoryImage() {
    QByteArray image;
    const PilotTableEntry& crew = Data::GetPilotEntry(Data::FindPilotIndex(kCrew));
    for (const DayRecord& record : crew.DayStore.Records()) image += record.ToBytes();
    for (const LogbookEntryRecord& record : crew.Logbook.Records()) image += record.ToBytes();
    for (int16_t i = 1; i <= crew.Remarks.Count(); ++i) image += crew.Remarks.Record(i).ToBytes();
    for (int16_t i = 1; i <= crew.AircraftTypes.Count(); ++i) image += crew.AircraftTypes.Record(i).ToBytes();
    const AircraftRegister& aircraft = Data::GetAircraftRegister();
    for (int16_t i = 1; i <= aircraft.Count(); ++i) image += aircraft.Record(i).ToBytes();
    image += Data::GetGlobalOptionsRecord().ToBytes();
    // A settings object keeps the values it was given when writing them fails, for the caller to save again.
    image += QByteArray::number(Data::GetPilotCount());
    return image;
}

// A copy of the seed folder, open, with its files' bytes and the library's memory of them taken.
class SeedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const auto& [name, bytes] : kytfuzz::SeedFiles()) kyttest::WriteAll(dir.filePath(name), bytes);
        db.OpenDatabase(dir.path());
        before = kyttest::FolderBytes(dir.path());
        memory = MemoryImage();
    }

    // Every file of the folder holds the bytes it held when the test began; none is gone and none is new.
    void ExpectFilesAsBefore() const {
        const auto after = kyttest::FolderBytes(dir.path());
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            const auto found = after.find(name);
            ASSERT_NE(found, after.end()) << name.toStdString() << " is gone";
            EXPECT_TRUE(found->second == bytes) << name.toStdString() << " changed";
        }
        for (const auto& [name, bytes] : after) EXPECT_TRUE(before.contains(name)) << name.toStdString() << " is new";
    }

    // The save raised the write error, and neither a file nor memory changed. With `disk`, a refusal that names
    // that reason of the disk's, before any file was written (the making of a crew member, whose working folder the
    // disk could not keep), stands for the write error.
    void ExpectWriteErrorAndNothingChanged(const std::function<void()>& save, const QString& disk = {}) {
        try {
            save();
            ADD_FAILURE() << "the save succeeded";
        } catch (const KytError& error) {
            EXPECT_EQ(error.Number(), ErrorNumber(KytErrorCode::General));
            EXPECT_TRUE(error.Description().startsWith(kWriteErrorStart) ||
                        (!disk.isEmpty() && error.Description().contains(disk)))
                << error.Description().toStdString();
        }
        ExpectFilesAsBefore();
        EXPECT_TRUE(MemoryImage() == memory) << "memory changed";
    }

    QTemporaryDir dir;
    KytDatabase db;
    std::map<QString, QByteArray> before;
    QByteArray memory;
};

class WriteFailures : public SeedFolderTest, public ::testing::WithParamInterface<WriteCase> {};

// A full disk: no byte can be written anywhere, in place or at the end.
TEST_P(WriteFailures, AFullDiskGivesTheWriteErrorAndChangesNothing) {
    ExpectWriteErrorAndNothingChanged([&] {
        kyttest::FileSizeLimit full(0);
        GetParam().save(db);
    });
}

TEST_P(WriteFailures, ADiskThatCannotSyncGivesTheWriteErrorAndChangesNothing) {
    // The disk takes the bytes of every write but cannot put them on the disk: each sync fails with an I/O error, as
    // a failing disk or a lost network share gives.
    ExpectWriteErrorAndNothingChanged(
        [&] {
            const kyttest::RefusedSteps::RefusedSyncs failing([](const QString&, int) { return EIO; });
            GetParam().save(db);
        },
        ErrorDescriptions::SyncReason(EIO));
}

// The file's inode, 0 when there is none: a file replaced whole has another.
ino_t InodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// What the notice of writes that stand with a disk error told while the object lives.
class DiskErrorsTold {
public:
    DiskErrorsTold() {
        SafeFile::SetDiskErrorNotice([this](const QString& text) { texts << text; });
    }
    ~DiskErrorsTold() { SafeFile::SetDiskErrorNotice(nullptr); }
    DiskErrorsTold(const DiskErrorsTold&) = delete;
    DiskErrorsTold& operator=(const DiskErrorsTold&) = delete;

    QStringList texts;
};

// What a fresh open of the folder reads, as MemoryImage gives it; the folder is then open anew.
QByteArray ImageOfAFreshOpen(KytDatabase& db, const QString& folder) {
    db.OpenDatabase(folder);
    return MemoryImage();
}

// The disk reports an error as the folder is synced once the save's file has replaced the old one. The file holds
// the change, so the save is done (the user hears the disk's reason through the notice, never a write error), and
// memory is what a fresh open reads: the next save writes by the positions the file has.
TEST_P(WriteFailures, AFolderSyncRefusedOnceTheFileWasReplacedIsDoneToldAndFollowedByMemory) {
    const QString file = QString::fromLatin1(GetParam().file);
    if (file.isEmpty()) GTEST_SKIP() << "the save creates its files";
    const QString path = dir.filePath(file);
    const ino_t inode = InodeOf(path);
    DiskErrorsTold told;
    {
        const kyttest::RefusedSteps::RefusedSyncs failing(kyttest::RefusedSteps::FolderSyncAfterReplacing(path, EIO));
        EXPECT_NO_THROW(GetParam().save(db));
    }
    if (InodeOf(path) == inode) {
        EXPECT_TRUE(told.texts.isEmpty()) << told.texts.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(told.texts.size(), 1);
        EXPECT_TRUE(told.texts[0].contains(file) && told.texts[0].contains(ErrorDescriptions::SyncReason(EIO)))
            << told.texts[0].toStdString();
    }
    const QByteArray held = MemoryImage();
    EXPECT_TRUE(ImageOfAFreshOpen(db, dir.path()) == held) << "memory is not what the file holds";
}

// What the save in the child process gave, as its exit status.
enum ChildResult { kWriteError = 0, kSaved = 1, kOtherError = 2, kMemoryChanged = 3 };

// A user that file permissions bind: the tests may run as root, whom they do not.
constexpr uid_t kUnprivileged = 65534;

// The save, in a child process that the permissions of the folder's files bind.
ChildResult SaveBoundByPermissions(const QString& folder, const std::function<void()>& save) {
    if (geteuid() == 0) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), kUnprivileged, kUnprivileged) != 0)
                return kOtherError;
        }
        if (chown(QFile::encodeName(folder).constData(), kUnprivileged, kUnprivileged) != 0) return kOtherError;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0)) _exit(kOtherError);
        const QByteArray memory = MemoryImage();
        int result = kSaved;
        try {
            save();
        } catch (const KytError& error) {
            result =
                error.Number() == ErrorNumber(KytErrorCode::General) && error.Description().startsWith(kWriteErrorStart)
                    ? kWriteError
                    : kOtherError;
        }
        if (result == kWriteError && MemoryImage() != memory) result = kMemoryChanged;
        _exit(result);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kOtherError;
    return static_cast<ChildResult>(WEXITSTATUS(status));
}

// The same saves with the file they write made read-only, and logbook saves whose day cannot be written.
class ReadOnlyFiles : public WriteFailures {};

TEST_P(ReadOnlyFiles, AReadOnlyFileGivesTheWriteErrorAndChangesNothing) {
    const QString file = QString::fromLatin1(GetParam().file);
    if (file.isEmpty()) GTEST_SKIP() << "the save creates its files";
    const QString path = dir.filePath(file);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const ChildResult result = SaveBoundByPermissions(dir.path(), [&] { GetParam().save(db); });
    EXPECT_EQ(result, kWriteError);
    ExpectFilesAsBefore();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A new notice is written before its addressees: when they cannot be written, the notice does not stay behind
// without them. Its record is left as a deleted one, whose number is never used again.
TEST_F(SeedFolderTest, ANewNoticeWhoseAddresseesCannotBeWrittenIsNotLeftBehind) {
    const QString addressees = dir.filePath(QStringLiteral("NotificationsCrew.dat"));
    ASSERT_TRUE(QFile::setPermissions(addressees, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const ChildResult result = SaveBoundByPermissions(dir.path(), [&] {
        const auto notice = db.Notifications()->Add();
        notice->setTitle(QStringLiteral("Roster change"));
        notice->setMemo(QStringLiteral("Read it"));
        try {
            notice->Save();
        } catch (const KytError&) {
            if (notice->IsSaved()) _exit(kSaved);
            throw;
        }
    });
    EXPECT_EQ(result, kWriteError);
    QFile::setPermissions(addressees, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(kyttest::ReadAll(addressees) == before.at(QStringLiteral("NotificationsCrew.dat")));
    KytDatabase reopened;
    reopened.OpenDatabase(dir.path());
    const auto notices = reopened.Notifications()->ReadAll();
    ASSERT_EQ(notices->Count(), 1);
    EXPECT_EQ(notices->Item(1)->Title(), QStringLiteral("Ops manual"));
}

// The memo of the notice titled so as the files hold it now.
QString StoredMemo(KytDatabase& db, const QString& title) {
    const auto notices = db.Notifications()->ReadAll();
    for (const auto& notice : *notices) {
        if (notice->Title() == title) return notice->Memo();
    }
    return QStringLiteral("(no notice)");
}

// An edit of a notice writes its record, then its addressees' records (one added, one taken off): every step refused
// in turn (a failing disk, a full one, a quota), a save told failed has changed neither file, and the notice as the
// caller holds it is saved whole once the disk takes it.
TEST_F(SeedFolderTest, ANoticeEditToldFailedLeavesBothFilesAsTheyWere) {
    const QString title = QStringLiteral("Roster change");
    {
        const auto notice = db.Notifications()->Add();
        notice->setTitle(title);
        notice->setMemo(QStringLiteral("first"));
        notice->Save();
    }
    int edits = 0;
    std::shared_ptr<Notification> edited;
    std::optional<KytError> failed;
    const auto prepare = [&] {
        before = kyttest::FolderBytes(dir.path());
        failed.reset();
        const auto notices = db.Notifications()->ReadAll();
        for (const auto& notice : *notices) {
            if (notice->Title() == title) edited = notice;
        }
        const auto members = edited->CrewMembers();
        const auto crew = Crew(db);
        members->Delete(crew);
        members->Add(crew);
        edited->setMemo(QStringLiteral("edit ") + QString::number(++edits));
    };
    const auto run = [&] {
        try {
            edited->Save();
        } catch (const KytError& error) {
            failed = error;
        }
    };
    const auto check = [&](const char* kind, int call, int error, const QString& path) {
        SCOPED_TRACE(std::string(kind) + ' ' + std::to_string(call) + ' ' + strerror(error) + ' ' + path.toStdString());
        if (!failed) {
            EXPECT_EQ(StoredMemo(db, title), edited->Memo());
            return;
        }
        ExpectFilesAsBefore();
        EXPECT_NE(StoredMemo(db, title), edited->Memo());
        edited->Save();
        EXPECT_EQ(StoredMemo(db, title), edited->Memo());
        EXPECT_EQ(db.Notifications()->PendingAcceptanceForCrewMember(Crew(db))->Count(), 1);
    };
    kyttest::RefusedSteps::Sweep({EIO, ENOSPC, EDQUOT}, prepare, run, check);
    EXPECT_GE(edits, 10);
}

// Where what the edit wrote cannot be put back either (the disk refuses every later write), the error says what
// stands: the notice saved, its addressees not; that is what the files hold.
TEST_F(SeedFolderTest, ANoticeEditThatCannotBeTakenBackSaysWhatStands) {
    const QString title = QStringLiteral("Roster change");
    const auto notice = db.Notifications()->Add();
    notice->setTitle(title);
    notice->setMemo(QStringLiteral("first"));
    notice->Save();
    const QByteArray addressees = kyttest::ReadAll(dir.filePath("NotificationsCrew.dat"));
    const auto members = notice->CrewMembers();
    members->Delete(Crew(db));
    members->Add(Crew(db));
    notice->setMemo(QStringLiteral("second"));
    try {
        // The notice's record and the added addressee are written; the taken-off addressee's blank and every write
        // after it are refused.
        auto noticeWrites = std::make_shared<int>(0);
        auto addresseeWrites = std::make_shared<int>(0);
        const kyttest::RefusedSteps::RefusedWrites refused([=](const QString& path, int) {
            if (path.endsWith("/Notifications.dat")) return ++*noticeWrites > 1 ? EIO : 0;
            if (path.endsWith("/NotificationsCrew.dat")) return ++*addresseeWrites > 1 ? EIO : 0;
            return 0;
        });
        notice->Save();
        ADD_FAILURE() << "the save succeeded";
    } catch (const KytError& error) {
        const QStringList lines = error.Description().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << error.Description().toStdString();
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("The notice 'Roster change' was saved, its addressees were not: ") +
                                kWriteErrorStart) &&
            lines[0].contains("NotificationsCrew.dat"))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(kWriteErrorStart) && lines[1].contains("Notifications.dat"))
            << lines[1].toStdString();
    }
    EXPECT_EQ(StoredMemo(db, title), QStringLiteral("second"));
    EXPECT_TRUE(kyttest::ReadAll(dir.filePath("NotificationsCrew.dat")) == addressees) << "the addressees changed";
}

// A refusal that stops the making of a new crew member leaves nothing it did not find: in a folder without notices,
// no empty addressee file.
TEST_F(SeedFolderTest, ANewCrewMemberRefusedLeavesNoFileItDidNotFind) {
    for (const char* name : {"Notifications.dat", "NotificationsCrew.dat"})
        ASSERT_TRUE(QFile::remove(dir.filePath(name)));
    before = kyttest::FolderBytes(dir.path());
    const auto save = [&] { db.Pilots()->Add(QStringLiteral("Second"))->Save(); };
    SCOPED_TRACE("a full disk");
    ExpectWriteErrorAndNothingChanged([&] {
        kyttest::FileSizeLimit full(0);
        save();
    });
    SCOPED_TRACE("no working folder");
    ExpectWriteErrorAndNothingChanged(
        [&] {
            const kyttest::RefusedSteps::RefusedFolders refused(kyttest::RefusedSteps::EveryFolder({}, ENOSPC));
            save();
        },
        ErrorDescriptions::SystemReason(ENOSPC));
}

// A new logbook entry for a day not stored yet.
std::shared_ptr<PilotLogbookEntry> NewEntry(KytDatabase& db, double date, float hours) {
    auto entry = Crew(db)->Logbook()->Item(date)->Add();
    entry->setAircraftID(db.Aircraft()->Item(QStringLiteral("VH-ABC"))->ID());
    entry->Command()->setDay(hours);
    return entry;
}

// The disk has room for the entry but not for its day's new record. The entry is cut off the logbook again, which
// needs no room, so the save changes nothing, and saving it once there is room stores it once.
TEST_F(SeedFolderTest, ALogbookEntryWhoseDayFindsTheDiskFullIsTakenBackAndSavedOnceLater) {
    const double date = kFirstDay + 20;
    const auto entry = NewEntry(db, date, 1.5f);
    ExpectWriteErrorAndNothingChanged([&] {
        DiskRoom room(LogbookEntryRecord::kLength + 64);
        entry->Save();
    });
    EXPECT_FALSE(entry->IsStored());
    entry->Save();
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, date), 1);
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, date)->FlightTime(), 1.5f);
}

// When the entry cannot be cut off either, the error tells both failures; the entry stays, the object knows it is
// stored, so a later save stores it once, and the next open brings its day into line.
TEST_F(SeedFolderTest, ALogbookEntryThatCannotBeTakenBackIsToldAndBroughtIntoLineByTheNextOpen) {
    const double date = kFirstDay + 20;
    const auto entry = NewEntry(db, date, 1.5f);
    try {
        DiskRoom room(LogbookEntryRecord::kLength + 64);
        g_truncateFails = true;
        entry->Save();
        ADD_FAILURE() << "the save succeeded";
    } catch (const KytError& error) {
        const QStringList lines = error.Description().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << error.Description().toStdString();
        EXPECT_TRUE(lines[0].startsWith(kWriteErrorStart) && lines[0].contains("Crew.60D") &&
                    lines[0].endsWith("(No space left on device)"))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(kWriteErrorStart) && lines[1].contains("Crew.60L") &&
                    lines[1].endsWith(": Input/output error"))
            << lines[1].toStdString();
    }
    g_truncateFails = false;
    EXPECT_TRUE(entry->IsStored());
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, date), 1);
    EXPECT_EQ(kyttest::ReadAll(dir.filePath("Crew.60L")).size(),
              Data::LogbookOf(kCrew).Count() * LogbookEntryRecord::kLength);

    KytDatabase reopened;
    reopened.OpenDatabase(dir.path());
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, date)->FlightTime(), 1.5f);
    EXPECT_EQ(kyttest::FolderBytes(dir.path()).size(), before.size()) << "a file of the save is left";
    entry->Command()->setDay(2.0f);
    entry->Save();
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, date), 1);
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, date)->FlightTime(), 2.0f);
}

// Where the cut that takes the entry back stands but the disk refuses its sync, memory follows the file: the entry is
// in neither, the object knows it is not stored, and the next entries saved are in both alike.
TEST_F(SeedFolderTest, ALogbookEntryWhoseTakeBackTheDiskReportedAnErrorOnIsInNeitherFileNorMemory) {
    const double date = kFirstDay + 20;
    const auto entry = NewEntry(db, date, 1.5f);
    const QString logbook = dir.filePath("Crew.60L");
    const auto fileCount = [&] { return kyttest::ReadAll(logbook).size() / LogbookEntryRecord::kLength; };
    try {
        DiskRoom room(LogbookEntryRecord::kLength + 64);
        int logbookSyncs = 0;
        const kyttest::RefusedSteps::RefusedSyncs failing([&](const QString& path, int) {
            return path == QFileInfo(logbook).canonicalFilePath() && ++logbookSyncs == 2 ? EIO : 0;
        });
        entry->Save();
        ADD_FAILURE() << "the save succeeded";
    } catch (const KytError& error) {
        EXPECT_TRUE(error.Description().startsWith(kWriteErrorStart) && error.Description().contains("Crew.60D"))
            << error.Description().toStdString();
    }
    EXPECT_FALSE(entry->IsStored());
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, date), 0);
    EXPECT_EQ(Data::LogbookOf(kCrew).Count(), fileCount());
    NewEntry(db, date + 1, 1.0f)->Save();
    entry->Save();
    EXPECT_EQ(Data::LogbookOf(kCrew).Count(), fileCount());
    const QByteArray held = MemoryImage();
    EXPECT_TRUE(ImageOfAFreshOpen(db, dir.path()) == held) << "memory is not what the file holds";
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, date), 1);
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, date)->FlightTime(), 1.5f);
}

// A logbook entry deleted while the disk reports an error as the logbook's replacement is put on it: the delete is
// done, the day's times follow the logbook, and later saves of the other entries and of a new one land where the
// file has them.
TEST_F(SeedFolderTest, SavesAfterALogbookDeleteTheDiskReportedAnErrorOnLandWhereTheFileHasThem) {
    const auto logbook = Crew(db)->Logbook();
    {
        DiskErrorsTold told;
        const kyttest::RefusedSteps::RefusedSyncs failing(
            kyttest::RefusedSteps::FolderSyncAfterReplacing(dir.filePath("Crew.60L"), EIO));
        ASSERT_TRUE(logbook->Delete(logbook->Item(kFirstDay)->Item(int16_t{1})));
        EXPECT_EQ(told.texts.size(), 1);
    }
    const auto second = logbook->Item(kFirstDay + 1)->Item(int16_t{1});
    second->ICUS()->setNight(0.9f);
    second->Save();
    NewEntry(db, kFirstDay + 3, 1.2f)->Save();

    db.OpenDatabase(dir.path());
    EXPECT_EQ(Data::LogbookOf(kCrew).Count(), 2);
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, kFirstDay), 0);
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, kFirstDay)->FlightTime(), 0.0f);
    ASSERT_EQ(Data::CountLogbookEntries(kCrew, kFirstDay + 1), 1);
    EXPECT_FLOAT_EQ(Crew(db)->Logbook()->Item(kFirstDay + 1)->Item(int16_t{1})->ICUS()->Night(), 0.9f);
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, kFirstDay + 1)->NightFlightTime(), 0.9f);
    EXPECT_EQ(Data::CountLogbookEntries(kCrew, kFirstDay + 3), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Crew.60L.pending")));
}

// The same for a crew member's aircraft types: a type deleted so, then another edited, leaves each type once.
TEST_F(SeedFolderTest, ATypeEditedAfterADeleteTheDiskReportedAnErrorOnStaysOnceWithTheOthers) {
    for (const char* name : {"A1", "C3"}) {
        const auto type = Crew(db)->AircraftTypes()->Add();
        type->setTheType(QString::fromLatin1(name));
        type->Save();
    }
    {
        DiskErrorsTold told;
        const kyttest::RefusedSteps::RefusedSyncs failing(
            kyttest::RefusedSteps::FolderSyncAfterReplacing(dir.filePath("Crew.60A"), EIO));
        const auto types = Crew(db)->AircraftTypes();
        types->Delete(types->Item("B737"));
        EXPECT_EQ(told.texts.size(), 1);
    }
    const auto edited = Crew(db)->AircraftTypes()->Item("A1");
    edited->setRemarks(QStringLiteral("edited"));
    edited->Save();

    db.OpenDatabase(dir.path());
    QStringList names;
    const auto types = Crew(db)->AircraftTypes();
    for (const auto& type : *types) names << type->TheType();
    EXPECT_EQ(names, QStringList({"C172", "A1", "C3"}));
    EXPECT_EQ(Crew(db)->AircraftTypes()->Item("A1")->Remarks(), QStringLiteral("edited"));
}

// The day file's bytes as the open folder holds them in memory.
QByteArray DaysInMemory() {
    QByteArray image;
    for (const DayRecord& record : Data::GetPilotEntry(Data::FindPilotIndex(kCrew)).DayStore.Records())
        image += record.ToBytes();
    return image;
}

// A refusal of the day file's syncs `first` to `last` (counted from 1), with the error.
kyttest::RefusedSteps::SyncRefusal DaySyncs(int first, int last, int error) {
    auto daySyncs = std::make_shared<int>(0);
    return [=](const QString& path, int) {
        if (!path.endsWith("/Crew.60D")) return 0;
        ++*daySyncs;
        return *daySyncs >= first && *daySyncs <= last ? error : 0;
    };
}

// A day save writes the day and then the next day, each on the disk before the next: where the next day cannot be
// written (its sync refused, a disk with room for one record only), the day is taken back, so that the save told
// failed has changed nothing, in place or at the end of the file.
TEST_F(SeedFolderTest, ADaySaveWhoseNextDayFailsTakesTheDayBack) {
    struct Case {
        const char* label;
        double day;
        int64_t room;
    };
    const Case cases[] = {{"overwritten, its next day's sync refused", kFirstDay, -1},
                          {"added, no room for its next day", kFirstDay + 20, DayRecord::kLength + 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectWriteErrorAndNothingChanged([&] {
            const kyttest::RefusedSteps::RefusedSyncs failing(DaySyncs(c.room < 0 ? 2 : 0, c.room < 0 ? 2 : -1, EIO));
            DiskRoom room(c.room);
            kyttest::SaveFlightTime(db, c.day, 3.5f);
        });
    }
}

// Where the day cannot be taken back either, the error says what stands: the day saved, its next day not, with both
// reasons; memory holds what the file holds, and so does the next open.
TEST_F(SeedFolderTest, ADaySaveThatCannotBeTakenBackSaysWhatStands) {
    try {
        const kyttest::RefusedSteps::RefusedSyncs failing(DaySyncs(2, std::numeric_limits<int>::max(), EIO));
        kyttest::SaveFlightTime(db, kFirstDay, 3.5f);
        ADD_FAILURE() << "the save succeeded";
    } catch (const KytError& error) {
        const QStringList lines = error.Description().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << error.Description().toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Day 15 Mar 2023 was saved, day 16 Mar 2023 was not: ") +
                                        kWriteErrorStart) &&
                    lines[0].contains("Crew.60D") && lines[0].endsWith(": Input/output error"))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(kWriteErrorStart) && lines[1].contains("Crew.60D")) << lines[1].toStdString();
    }
    EXPECT_TRUE(DaysInMemory() == kyttest::ReadAll(dir.filePath("Crew.60D"))) << "memory differs from the file";
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, kFirstDay)->FlightTime(), 3.5f);
    KytDatabase reopened;
    reopened.OpenDatabase(dir.path());
    EXPECT_FLOAT_EQ(Data::GetPilotHours(kCrew, kFirstDay)->FlightTime(), 3.5f);
}

// A logbook save writes the logbook and then the day whose times follow it: when the day cannot be written, the
// logbook goes back to what it was.
std::vector<WriteCase> ReadOnlyCases() {
    std::vector<WriteCase> cases = Cases();
    for (const WriteCase& c : Cases()) {
        if (QByteArray(c.label).startsWith("logbook")) cases.push_back({c.label, c.save, "Crew.60D"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, WriteFailures, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(, ReadOnlyFiles, ::testing::ValuesIn(ReadOnlyCases()), CaseName);

}  // namespace
