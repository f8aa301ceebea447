// A refresh of the open database after another program changed the data folder: it reads again what changed and
// keeps what provably did not. The library's state is per thread, so a second thread with its own database object
// stands for the other program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <thread>
#include <variant>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/Encrypt.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/core/WriteGate.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewFileStamps.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "tests/support/DutyDay.h"
#include "tests/support/FolderWatch.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr double kDay0 = 45000.0;  // 15 March 2023
constexpr int kDays = 130;         // more than a few blocks of the day store's sums

void SaveDay(KytDatabase& database, const QString& name, double date, int16_t on, int16_t off, float flight) {
    kyttest::SaveDutyDay(database.Pilots()->Item(name), date, on, off, flight);
}

// Every summary column's value and every warning of each crew member on a few dates, as the crew summary and the
// main window show them.
std::vector<QString> Figures(KytDatabase& database) {
    std::vector<QString> figures;
    auto setups = database.SummaryItemSetups();
    const auto crew = database.Pilots()->All();
    for (const auto& pilot : *crew) {
        for (const double date : {kDay0 + 10, kDay0 + 100, kDay0 + kDays - 1, kDay0 + kDays + 30}) {
            const auto day = pilot->Days()->Item(date);
            for (const auto& setup : *setups) {
                const SummaryItemValue value = day->SummaryItem(*setup);
                QString text;
                if (const auto* s = std::get_if<QString>(&value)) text = *s;
                if (const auto* n = std::get_if<int16_t>(&value)) text = QString::number(*n);
                if (const auto* d = std::get_if<SummaryItemDate>(&value)) text = QString::number(d->Value);
                figures.push_back(pilot->Name() + ' ' + QString::number(date) + ' ' + text);
            }
            const auto warnings = day->Warnings();
            for (int16_t i = 1; i <= warnings->Count(); ++i) figures.push_back(warnings->Item(i)->Description());
        }
    }
    return figures;
}

class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        ASSERT_TRUE(dir.isValid());
        kyt.OpenDatabase(dir.path());
    }

    // Runs the work as another program would, on the folder as its files are now.
    void OtherProgram(const std::function<void(KytDatabase&)>& work) { kyttest::OtherProgram(dir.path(), work); }

    void AddCrew(const QStringList& names) {
        for (const QString& name : names) {
            kyt.Pilots()->Add(name)->Save();
            for (int day = 0; day < kDays; day += 2) SaveDay(kyt, name, kDay0 + day, 800, 1600 + day % 7, 3.5f);
        }
    }

    // Until the files are old enough that a later change must show in their stamps, a refresh reads them again
    // whatever their stamps say: old enough by the file system's clock, as a look at them showed it a whole tick
    // before the reading.
    void LetFilesSettle() {
        kyt.OpenDatabase(dir.path());
        std::this_thread::sleep_for(std::chrono::milliseconds(3100));
        kyt.OpenDatabase(dir.path());
    }

    // Two saves of Ann's day by another program, `afterEach` after each, from the start of a second of the file
    // system's clock (this computer's) and within it. A busy machine may fit them into one second only at a later
    // try: saves a second apart would leave the test nothing to find.
    void TwoSavesWithinOneSecond(const std::function<void()>& afterEach) {
        for (int tries = 0; tries < 20; ++tries) {
            while (QDateTime::currentDateTimeUtc().time().msec() > 300) QThread::msleep(20);
            const qint64 second = QDateTime::currentSecsSinceEpoch();
            for (const float flight : {1.0f, 2.0f}) {
                OtherProgram([&](KytDatabase& other) { SaveDay(other, "Ann", kDay0 + 4, 800, 1600, flight); });
                afterEach();
            }
            if (QDateTime::currentSecsSinceEpoch() == second) return;
        }
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    KytDatabase kyt;
};

// Where the day records of a crew member lie in memory: the same place after a refresh only when they were kept.
const DayRecord* Records(const QString& name) {
    return Data::DayStoreOf(name).Records().data();
}

// Where the record of the day lies in a day file.
qsizetype RecordOffset(const QByteArray& dayFile, double date) {
    for (qsizetype at = 0; at + DayRecord::kLength <= dayFile.size(); at += DayRecord::kLength) {
        const auto* bytes = reinterpret_cast<const uchar*>(dayFile.constData() + at);
        if (bytes[0] + (bytes[1] << 8) + (bytes[2] << 16) + (bytes[3] << 24) == static_cast<int>(date)) return at;
    }
    ADD_FAILURE() << "no record of " << date;
    return 0;
}

// A copy of the file with one byte changed, put in its place by a rename (a file of another identity) with the
// very size and times of the file it replaces.
void ReplaceKeepingSizeAndTimes(const QString& path, qsizetype changedByte) {
    QByteArray bytes = kyttest::ReadAll(path);
    bytes[changedByte] = static_cast<char>(bytes[changedByte] ^ 0x01);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QString copy = path + QStringLiteral(".new");
    kyttest::WriteAll(copy, bytes);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0), 0);
    ASSERT_TRUE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_NE(after.st_ino, before.st_ino);
}

TEST_F(RefreshTest, SeesEveryChangeAnotherProgramMakesAndKeepsTheRest) {
    AddCrew({"Ann", "Bob", "Cid", "Dee", "Kit"});
    LetFilesSettle();
    // The kept crew members' date indexes and block sums are made before the changes and used after them.
    Figures(kyt);
    const DayRecord* untouched = Records("Kit");
    const double date = kDay0 + 51;  // a day none of the crew had stored
    // A view handed out before the refresh holds a name and a date, and finds the day read again.
    const auto heldDay = kyt.Pilots()->Item("Ann")->Days()->Item(date);

    struct Case {
        const char* what;
        std::function<void(KytDatabase&)> change;
        std::function<void()> seen;
    };
    const std::vector<Case> cases{
        {"a day saved", [&](KytDatabase& other) { SaveDay(other, "Ann", date, 600, 1430, 5.0f); },
         [&] {
             const auto hours = kyt.Pilots()->Item("Ann")->Days()->Item(date)->Hours();
             EXPECT_FLOAT_EQ(hours->DutyDay(), 8.5f);
             EXPECT_FLOAT_EQ(hours->FlightTime(), 5.0f);
             EXPECT_FLOAT_EQ(heldDay->Hours()->FlightTime(), 5.0f);
         }},
        {"a crew member added", [](KytDatabase& other) { other.Pilots()->Add("Eve")->Save(); },
         [&] { EXPECT_TRUE(kyt.Pilots()->Exists("Eve")); }},
        {"a crew member removed", [](KytDatabase& other) { other.Pilots()->Delete(other.Pilots()->Item("Bob")); },
         [&] { EXPECT_FALSE(kyt.Pilots()->Exists("Bob")); }},
        {"a crew member renamed", [](KytDatabase& other) { other.Pilots()->Rename("Cid", "Cyd"); },
         [&] {
             EXPECT_FALSE(kyt.Pilots()->Exists("Cid"));
             EXPECT_FLOAT_EQ(kyt.Pilots()->Item("Cyd")->Days()->Item(kDay0 + 2)->Hours()->FlightTime(), 3.5f);
         }},
        {"a file replaced with the same size and times",
         // The low byte of the first day's flight time, in tenths: 3.5 hours become 3.4.
         [&](KytDatabase&) {
             const QString path = Path("Dee.60D");
             ReplaceKeepingSizeAndTimes(path, RecordOffset(kyttest::ReadAll(path), kDay0) + 4);
         },
         [&] { EXPECT_FLOAT_EQ(kyt.Pilots()->Item("Dee")->Days()->Item(kDay0)->Hours()->FlightTime(), 3.4f); }},
        {"a shared file changed under its lock",
         [](KytDatabase& other) {
             const auto options = other.Options();
             options->setSMTPServer(QStringLiteral("mail.example.com"));
             options->Save();
         },
         [&] { EXPECT_EQ(kyt.Options()->SMTPServer(), "mail.example.com"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherProgram(c.change);
        kyt.Refresh();
        c.seen();
        EXPECT_EQ(Records("Kit"), untouched) << "a crew member no one changed was read again";
    }
    EXPECT_EQ(kyt.Pilots()->Count(), 5);
    std::vector<QString> fresh;
    OtherProgram([&](KytDatabase& other) { fresh = Figures(other); });
    EXPECT_EQ(Figures(kyt), fresh);
}

// The day store's date index and block sums are kept with the records they were made from, and made again for
// records read again: totals and warnings after a refresh are those of a fresh open.
TEST_F(RefreshTest, TotalsAndWarningsAreThoseOfAFreshOpen) {
    AddCrew({"Ann", "Bob"});
    // The sums and indexes made before the change, then a day changed in the middle of the history and one added
    // before its start, which move the blocks.
    const std::vector<QString> before = Figures(kyt);
    OtherProgram([](KytDatabase& other) {
        SaveDay(other, "Ann", kDay0 + 100, 0, 2359, 12.0f);
        SaveDay(other, "Ann", kDay0 - 40, 700, 2200, 9.0f);
    });
    kyt.Refresh();
    std::vector<QString> fresh;
    OtherProgram([&](KytDatabase& other) { fresh = Figures(other); });
    EXPECT_EQ(Figures(kyt), fresh);
    EXPECT_NE(before, fresh);
}

// A refresh on a folder that no one changed keeps every crew member's records where they are.
TEST_F(RefreshTest, AnUnchangedFolderIsNotReadAgain) {
    AddCrew({"Ann"});
    // Files changed just before they were read cannot vouch for themselves yet: read again.
    const DayRecord* justWritten = Records("Ann");
    kyt.Refresh();
    EXPECT_NE(Records("Ann"), justWritten);
    LetFilesSettle();
    const DayRecord* settled = Records("Ann");
    kyt.Refresh();
    kyt.Pilots()->Item("Ann")->Refresh();
    // Opening the open folder once more, as the importer does, is a refresh too.
    kyt.OpenDatabase(dir.path());
    EXPECT_EQ(Records("Ann"), settled);
    // This program's own save is a change like any other.
    SaveDay(kyt, "Ann", kDay0 + 2, 900, 1000, 1.0f);
    const DayRecord* saved = Records("Ann");
    kyt.Refresh();
    EXPECT_NE(Records("Ann"), saved);
    EXPECT_FLOAT_EQ(kyt.Pilots()->Item("Ann")->Days()->Item(kDay0 + 2)->Hours()->FlightTime(), 1.0f);
}

// Another program saves a day twice within one second, in place and the same length, on a file system that keeps
// whole seconds: a program that only views shows the second save after a refresh or two, whatever its clock says
// against the file system's (a file server's, whose clock it knows only by what the server has shown).
TEST_F(RefreshTest, AViewerShowsTheLastOfTwoSavesWithinOneSecondWhateverItsClock) {
    AddCrew({"Ann"});
    constexpr int64_t kHour = int64_t{3600} * 1000000000;
    for (const int64_t aheadNs : {int64_t{0}, kHour, -kHour}) {
        SCOPED_TRACE("this computer's clock ahead by " + std::to_string(aheadNs / kHour) + " h");
        const FileStamp::TestLook look{.tickNs = 1000000000, .clockAheadNs = aheadNs, .ownClock = true};
        FileStamp::SetTestLook(look);
        kyt.OpenDatabase(dir.path());
        // Both saves and the refresh between them within one second of the file system's clock.
        TwoSavesWithinOneSecond([&] {
            // What the other program's lock files told of the file system's clock is its own.
            FileStamp::SetTestLook(look);
            kyt.Refresh();
        });
        kyt.Refresh();
        EXPECT_FLOAT_EQ(kyt.Pilots()->Item("Ann")->Days()->Item(kDay0 + 4)->Hours()->FlightTime(), 2.0f);
    }
    FileStamp::SetTestLook({});
}

// Through a share that gives the time of last write as the change time, in whole seconds, and numbers files per path
// (sshfs; here bindfs with ctime-from-mtime), a file copied with its times from a computer whose clock was a day ahead
// hides nothing: a viewer refreshing between two saves of another program within one second shows the second.
TEST_F(RefreshTest, AViewerThroughAShareShowsTheLastOfTwoSavesBesideAFileDatedADayAhead) {
    AddCrew({"Ann", "Cat"});
    const struct timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                      {.tv_sec = ::time(nullptr) + 86400, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path(QStringLiteral("Cat.60R"))).constData(), times, 0), 0);
    QTemporaryDir mounts;
    const QString share = mounts.filePath(QStringLiteral("share"));
    // Its looks not kept by this computer, so that the viewer reads the first save.
    const kyttest::FuseMirror mirror(dir.path(), share, true,
                                     QStringLiteral("ctime-from-mtime,attr_timeout=0,entry_timeout=0"));
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    // Every file under one number and no birth time, as sshfs numbers a file renamed over another as the one it
    // replaced.
    FileStamp::SetTestLook({.tickNs = 1000000000, .noBirth = true, .inode = [](uint64_t) { return uint64_t{1}; }});
    kyt.OpenDatabase(share);
    TwoSavesWithinOneSecond([&] { kyt.Refresh(); });
    // Refreshing on, past the share's caching of its looks.
    for (int refresh = 0; refresh < 30; ++refresh) {
        QThread::msleep(50);
        kyt.Refresh();
    }
    EXPECT_FLOAT_EQ(kyt.Pilots()->Item("Ann")->Days()->Item(kDay0 + 4)->Hours()->FlightTime(), 2.0f);
    FileStamp::SetTestLook({});
    kyt.OpenDatabase(dir.path());
}

// The crew files among the names.
QStringList CrewFiles(const QStringList& names) {
    QStringList crew;
    for (const QString& name : names) {
        if (name.startsWith(QStringLiteral("Ann.")) || name.startsWith(QStringLiteral("Bob."))) crew << name;
    }
    return crew;
}

// Where the file system gives no birth time and keeps whole seconds (ext4 with 128-byte inodes), a settled stamp that
// still matches in every part, its change time too, proves the file as one with a birth time does: a refresh of
// unchanged crew members reads none of their files' bytes. A load reads each file once, whether the files settled or
// were written just now: the settings the listing read stand for the file the reading stamps.
TEST_F(RefreshTest, NoFileIsReadTwiceByALoadNorAgainByARefreshWithOrWithoutBirthTimes) {
    AddCrew({"Ann", "Bob"});
    const auto openedByALoad = [&] {
        return CrewFiles(kyttest::EntriesSeenBy(dir.path(), IN_OPEN, [&] { OtherProgram([](KytDatabase&) {}); }));
    };
    QStringList opened = openedByALoad();
    EXPECT_EQ(opened.removeDuplicates(), 0) << "written just now: " << opened.join(u' ').toStdString();
    EXPECT_EQ(opened.size(), 10);
    const FileStamp::TestLook kNoBirth{.tickNs = 1000000000, .noBirth = true};
    for (const FileStamp::TestLook& look : {FileStamp::TestLook{}, kNoBirth}) {
        SCOPED_TRACE(look.noBirth ? "no birth time, whole seconds" : "as the file system gives it");
        FileStamp::SetTestLook(look);
        LetFilesSettle();
        opened = openedByALoad();
        EXPECT_EQ(opened.removeDuplicates(), 0) << opened.join(u' ').toStdString();
        const DayRecord* kept = Records("Ann");
        const QStringList read = kyttest::EntriesSeenBy(dir.path(), IN_ACCESS, [&] {
            kyt.Refresh();
            kyt.Pilots()->Item("Bob")->Refresh();
        });
        EXPECT_TRUE(CrewFiles(read).isEmpty()) << read.join(u' ').toStdString();
        EXPECT_EQ(Records("Ann"), kept);
    }
    FileStamp::SetTestLook({});
}

// Under the crew member's lock that this program holds, what it wrote is its own: the refresh before each save reads
// back none of it, the settings file it has just written among them.
TEST_F(RefreshTest, WhatThisProgramWroteUnderTheLockItHoldsIsNotReadBack) {
    AddCrew({"Ann"});
    CrewMemberLock lock(Data::GetDataDirectory(), QStringLiteral("Ann"));
    ASSERT_TRUE(lock.TryAcquire());
    kyt.Pilots()->Item("Ann")->Refresh();
    const auto settings = kyt.Pilots()->Item("Ann")->Settings();
    for (int save = 1; save <= 2; ++save) {
        SaveDay(kyt, "Ann", kDay0 + kDays + save, 900, 1000, 1.0f);
        settings->setLastEntryDate(kDay0 + kDays + save);
        settings->Save();
        const QStringList read =
            kyttest::EntriesSeenBy(dir.path(), IN_ACCESS, [&] { kyt.Pilots()->Item("Ann")->Refresh(); });
        EXPECT_FALSE(read.contains(QStringLiteral("Ann.60C"))) << read.join(u' ').toStdString();
    }
    EXPECT_DOUBLE_EQ(kyt.Pilots()->Item("Ann")->Settings()->LastEntryDate(), kDay0 + kDays + 2);
}

// What the older program stored for a password: each character shifted up by the key's.
QByteArray Enciphered(const QString& plain) {
    const QByteArray key(Encrypt::kLegacyKey);
    QByteArray bytes = Windows1252::Encode(plain);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) + static_cast<uint8_t>(key[i % key.size()]));
    }
    return bytes.leftJustified(20, ' ');
}

// The names of the folder's files that were opened while the work ran.
QStringList FilesOpenedBy(const QString& folder, const std::function<void()>& work) {
    return kyttest::EntriesSeenBy(folder, IN_OPEN, work);
}

// A crew member of the older format (settings with no password hash and the older enciphered password, a day file
// of version 6) is converted in memory once, with no hash: a refresh while their files stand opens none of them,
// and the password is checked as it stands. A program that only views writes nothing; the main window's taking of
// their lock writes every conversion at once, the password as a hash.
TEST_F(RefreshTest, AnOlderCrewMemberIsConvertedInMemoryOnceAndWrittenWhenTheirLockIsTaken) {
    AddCrew({"Ann", "Cat"});
    const auto settings = SetupOptionsCache::GetSetupOptions(QStringLiteral("Cat"));
    settings->setDatabaseVersion(6);
    settings->WriteOptions();
    QByteArray older = kyttest::ReadAll(Path("Cat.60C"));
    older.replace(3270, 20, Enciphered(QStringLiteral("Cat-old")));
    older.replace(10143, SetupOptionsRecord::kPasswordHashLength,
                  QByteArray(SetupOptionsRecord::kPasswordHashLength, '\0'));
    kyttest::WriteAll(Path("Cat.60C"), older);
    const QByteArray olderDays = kyttest::ReadAll(Path("Cat.60D"));
    const int hashes = SetupOptionsAll::HashesMade();
    LetFilesSettle();
    OtherProgram([](KytDatabase& viewer) {
        EXPECT_NE(viewer.Pilots()->Item("Cat")->PasswordMatches(QStringLiteral("Cat-old")), 0);
        EXPECT_TRUE(Data::WriteUpgradesOfHeldPilot(QStringLiteral("Cat")));
    });

    const QStringList opened = FilesOpenedBy(dir.path(), [&] {
        kyt.Refresh();
        kyt.Pilots()->Item("Cat")->Refresh();
    });
    EXPECT_FALSE(opened.join(u' ').contains(QStringLiteral("Cat."))) << opened.join(u' ').toStdString();
    auto cat = kyt.Pilots()->Item("Cat");
    EXPECT_NE(cat->PasswordMatches(QStringLiteral("Cat-old")), 0);
    EXPECT_EQ(cat->PasswordMatches(QStringLiteral("cat-old")), 0);
    EXPECT_EQ(cat->PasswordMatches(QString()), 0);
    EXPECT_EQ(SetupOptionsAll::HashesMade(), hashes);
    EXPECT_EQ(kyttest::ReadAll(Path("Cat.60C")), older);
    EXPECT_EQ(kyttest::ReadAll(Path("Cat.60D")), olderDays);

    CrewMemberLock lock(Data::GetDataDirectory(), QStringLiteral("Cat"));
    ASSERT_TRUE(lock.TryAcquire());
    EXPECT_TRUE(Data::WriteUpgradesOfHeldPilot(QStringLiteral("Cat")));
    EXPECT_EQ(SetupOptionsAll::HashesMade(), hashes + 1);
    const QByteArray written = kyttest::ReadAll(Path("Cat.60C"));
    EXPECT_EQ(written.mid(3270, 20), QByteArray(20, ' '));
    EXPECT_TRUE(written.mid(10143, 7).startsWith("$2b$04$"));
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(QStringLiteral("Cat"))->DatabaseVersion(), 8);
    EXPECT_NE(kyttest::ReadAll(Path("Cat.60D")), olderDays);
    EXPECT_NE(kyt.Pilots()->Item("Cat")->PasswordMatches(QStringLiteral("Cat-old")), 0);
}

// A refresh keeps the settings of a crew member whose files did not change, but not once a write of them failed:
// memory then holds what the file does not, and the refresh reads the file again.
TEST_F(RefreshTest, SettingsWhoseWriteFailedAreReadAgainByARefresh) {
    AddCrew({"Ann"});
    LetFilesSettle();
    const int16_t stored = kyt.Pilots()->Item("Ann")->AircraftTypesKYT()->DefaultIndex();
    WriteGate::Install([](const QString& path) {
        return path.endsWith(QStringLiteral("Ann.60C")) ? QStringLiteral("refused") : LockedWrites::Refusal(path);
    });
    EXPECT_THROW(kyt.Pilots()->Item("Ann")->AircraftTypesKYT()->setDefaultIndex(stored == 2 ? 3 : 2), KytError);
    WriteGate::Install(&LockedWrites::Refusal);
    kyt.Refresh();
    EXPECT_EQ(kyt.Pilots()->Item("Ann")->AircraftTypesKYT()->DefaultIndex(), stored);
}

}  // namespace

// The damaged look's one look at each file gives the stamps a load checks its reading against: those a look that
// follows links takes, for a file that is a link to one outside the folder, one in another letter case, one missing,
// and for every file of a crew member it finds damaged.
TEST_F(RefreshTest, TheDamagedLookTakesTheStampsALookThatFollowsLinksWould) {
    AddCrew({"Ann"});
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("logbook"));
    kyttest::WriteAll(target, QByteArray(3 * 64, 'x'));
    ASSERT_TRUE(QFile::remove(Path("Ann.60L")));
    ASSERT_TRUE(QFile::link(target, Path("Ann.60L")));
    ASSERT_TRUE(QFile::rename(Path("Ann.60R"), Path("ann.60r")));
    ASSERT_TRUE(QFile::remove(Path("Ann.60A")));
    CrewFileStamps looked;
    EXPECT_FALSE(DamagedCrewMember::Find(QStringLiteral("Ann"), &looked));
    EXPECT_TRUE(looked.Agree(CrewFileStamps::Of(QStringLiteral("Ann"))));
    EXPECT_EQ(looked.OfExtension(QStringLiteral(".60L")).Size(), 3 * 64);
    EXPECT_FALSE(looked.OfExtension(QStringLiteral(".60R")).IsEmpty());
    EXPECT_TRUE(looked.OfExtension(QStringLiteral(".60A")).IsEmpty());

    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("Ann.60A")).constData(), 0666), 0);
    const auto damaged = DamagedCrewMember::Find(QStringLiteral("Ann"), &looked);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->File, Path("Ann.60A"));
    EXPECT_TRUE(looked.Agree(CrewFileStamps::Of(QStringLiteral("Ann"))));
    EXPECT_FALSE(looked.OfExtension(QStringLiteral(".60A")).IsEmpty());
}
