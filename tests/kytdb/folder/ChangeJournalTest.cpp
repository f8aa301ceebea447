#include "kytdb/folder/ChangeJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherComputersHold.h"
#include "tests/support/TestSupport.h"

using kytdb::ChangeJournal;

namespace {

QStringList WorkingFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A restore of Ann and Cat that stopped without taking anything back (its program was killed): Ann's day file was
// replaced twice (two disks), Cat's is new.
class ChangeJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        kyttest::WriteAll(Path("Ann.60D"), "Ann's own");
        auto ann = std::make_unique<kytdb::CrewMemberLock>(dir.path(), QStringLiteral("Ann"));
        auto cat = std::make_unique<kytdb::CrewMemberLock>(dir.path(), QStringLiteral("Cat"));
        ASSERT_TRUE(ann->TryAcquire() && cat->TryAcquire());
        ChangeJournal journal(ChangeJournal::Kind::Restore, dir.path(), {"Ann", "Cat"});
        ASSERT_TRUE(journal.IsValid()) << journal.Problem().toStdString();
        QString error;
        ASSERT_TRUE(journal.Begin({Path("Ann.60D"), Path("Cat.60D")}, &error)) << error.toStdString();
        for (const char* copy : {"first disk", "second disk"}) {
            ASSERT_TRUE(journal.SetAside(Path("Ann.60D"), &error)) << error.toStdString();
            kyttest::WriteAll(Path("Ann.60D"), copy);
        }
        ASSERT_TRUE(journal.SetAside(Path("Cat.60D"), &error)) << error.toStdString();
        kyttest::WriteAll(Path("Cat.60D"), "restored");
    }

    QString Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// The restore is taken back only once no program holds any of its crew members, and then whole.
TEST_F(ChangeJournalTest, AChangeOfSeveralCrewMembersIsTakenBackOnceNoneOfThemIsHeld) {
    ASSERT_EQ(WorkingFolders(dir.path()).size(), 1);
    {
        kyttest::CrewLockHolder other(dir.path(), QStringLiteral("Cat"));
        ASSERT_TRUE(other.Held());
        const QStringList told = ChangeJournal::TakeBackInterrupted(dir.path());
        EXPECT_EQ(kyttest::ReadAll(Path("Ann.60D")), "second disk");
        EXPECT_EQ(WorkingFolders(dir.path()).size(), 1);
        // Told, but as a change that waits: the other program may let go of Cat at any time.
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QStringLiteral("is not taken back yet: 'Cat' is in use")))
            << told[0].toStdString();
    }
    EXPECT_TRUE(ChangeJournal::TakeBackInterrupted(dir.path()).isEmpty());
    EXPECT_EQ(kyttest::ReadAll(Path("Ann.60D")), "Ann's own");
    EXPECT_FALSE(QFileInfo::exists(Path("Cat.60D")));
    EXPECT_TRUE(WorkingFolders(dir.path()).isEmpty());
}

// A program that has Ann and Cat open since before another program's restore of them was cut short ends the
// restore on the next road that asks about either name; a restore this program runs now is never ended from under
// it, though the same locks hold its crew members.
TEST_F(ChangeJournalTest, AChangeCutShortIsTakenBackByAProgramHoldingItsCrewUnlessThatProgramRunsIt) {
    const auto hold = [this](const char* name) {
        auto lock = std::make_unique<kytdb::CrewMemberLock>(dir.path(), QString::fromLatin1(name));
        EXPECT_TRUE(lock->TryAcquire());
        return lock;
    };
    const auto ann = hold("Ann");
    const auto cat = hold("Cat");
    EXPECT_EQ(ChangeJournal::KeptForChange(dir.path(), QStringLiteral("Cat")), QString());
    EXPECT_EQ(kyttest::ReadAll(Path("Ann.60D")), "Ann's own");
    EXPECT_FALSE(QFileInfo::exists(Path("Cat.60D")));
    EXPECT_TRUE(WorkingFolders(dir.path()).isEmpty());

    ChangeJournal running(ChangeJournal::Kind::Restore, dir.path(), {"Ann", "Cat"});
    QString error;
    ASSERT_TRUE(running.Begin({Path("Ann.60D")}, &error) && running.SetAside(Path("Ann.60D"), &error))
        << error.toStdString();
    kyttest::WriteAll(Path("Ann.60D"), "restored");
    EXPECT_TRUE(ChangeJournal::KeptForChange(dir.path(), QStringLiteral("Ann")).contains(QStringLiteral("kept")));
    EXPECT_EQ(kyttest::ReadAll(Path("Ann.60D")), "restored");
    EXPECT_TRUE(running.Commit(&error)) << error.toStdString();
}

// A take-back leaves alone whatever another program put, after the cut, where a file the change never touched was:
// a link or a folder stays, and the take-back names it.
TEST(ChangeJournalStrangerTest, ATakeBackNamesALinkOrFolderPutWhereAnUntouchedFileWas) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a folder");
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("Ann.60C"));
        kyttest::WriteAll(dir.filePath(QStringLiteral("Ann.60D")), "Ann's own");
        kyttest::WriteAll(settings, "Ann's settings");
        {
            kytdb::CrewMemberLock ann(dir.path(), QStringLiteral("Ann"));
            ASSERT_TRUE(ann.TryAcquire());
            ChangeJournal journal(ChangeJournal::Kind::Import, dir.path(), {"Ann"});
            QString error;
            ASSERT_TRUE(journal.Begin({dir.filePath(QStringLiteral("Ann.60D")), settings}, &error) &&
                        journal.SetAside(dir.filePath(QStringLiteral("Ann.60D")), &error))
                << error.toStdString();
            kyttest::WriteAll(dir.filePath(QStringLiteral("Ann.60D")), "imported");
        }
        QTemporaryDir outside;
        const QString moved = outside.filePath(QStringLiteral("Ann.60C"));
        ASSERT_TRUE(QFile::rename(settings, moved));
        ASSERT_TRUE(link ? QFile::link(moved, settings) : QDir().mkdir(settings));
        const QStringList told = ChangeJournal::TakeBackInterrupted(dir.path());
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QStringLiteral("'Ann.60C'"))) << told[0].toStdString();
        EXPECT_EQ(kyttest::ReadAll(dir.filePath(QStringLiteral("Ann.60D"))), "Ann's own");
        EXPECT_EQ(QFileInfo(settings).isSymLink(), link);
        EXPECT_EQ(QFileInfo(settings).isDir(), !link);
        EXPECT_EQ(kyttest::ReadAll(moved), "Ann's settings");
        EXPECT_TRUE(WorkingFolders(dir.path()).filter(QStringLiteral(".kytp-")).isEmpty());
    }
}

// ---- what a working folder found in the data folder may make the take-back do ----

const QString kAnnsFolder = QStringLiteral(".kytp-import-Ann-AbCdEf");

// A data folder with files of two crew members and every shared file, each holding its own name.
class FoundWorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"Ann.60D", "Ann.60R", "Ann.60C", "Ann.60L", "Ann.60A", "Bob.60D", "Bob.60L", "Aircraft.dat",
              "GlobalOptions.dat", "Admin.60C", "Notifications.dat", "NotificationsCrew.dat"}) {
            kyttest::WriteAll(Path(name), QByteArray("the folder's ") + name);
        }
    }

    // A working folder as a change would leave it, with this journal and these files set aside.
    void Plant(const QString& folder, const QByteArray& journal, const QStringList& setAside = {}) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder + QStringLiteral("/set-aside")));
        kyttest::WriteAll(QDir(Path(folder)).filePath(QStringLiteral("journal")), journal);
        for (const QString& name : setAside) {
            kyttest::WriteAll(QDir(Path(folder)).filePath(QStringLiteral("set-aside/") + name),
                              "planted " + name.toUtf8());
        }
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
};

// A journal may take back only what its own change did: files of its own crew members, held by the take-back.
// Anything else leaves the working folder and every file as they are, and the user is told.
TEST_F(FoundWorkingFolderTest, AJournalNamingWhatItsChangeCannotHaveDoneIsLeftAloneAndTold) {
    struct Case {
        QString what;
        QByteArray journal;
        QStringList setAside;
        bool bobHeldElsewhere = false;
    };
    const auto journal = [](const QByteArray& rest) { return R"({"crew":"Ann",)" + rest + R"(,"addedAircraft":[]})"; };
    std::vector<Case> cases{
        {"another crew member's file", journal(R"("files":["Bob.60D","Aircraft.dat"],"existed":[])"), {}},
        {"a file set aside for another crew member",
         journal(R"("files":["Bob.60D"],"existed":["Bob.60D"])"),
         {"Bob.60D"}},
        {"a crew member another program holds",
         journal(R"("otherCrew":["Bob"],"files":["Ann.60D","Bob.60D"],"existed":["Ann.60D","Bob.60D"])"),
         {"Ann.60D", "Bob.60D"},
         true},
        {"another crew member besides the one an import changes",
         journal(R"("otherCrew":["Bob"],"files":["Ann.60D","Bob.60D"],"existed":["Ann.60D"])"),
         {"Ann.60D"}},
        {"the administrator's settings as a crew member's",
         journal(R"("otherCrew":["Admin"],"files":["Admin.60C"],"existed":[])"),
         {}},
        {"a name that is not bare", journal(R"("files":["sub/Ann.60D","../Ann.60D"],"existed":[])"), {}},
        {"a file of no crew kind", journal(R"("files":["Ann.60L.pending"],"existed":[])"), {}},
    };
    for (const char* shared :
         {"Aircraft.dat", "GlobalOptions.dat", "Admin.60C", "Notifications.dat", "NotificationsCrew.dat"}) {
        const QByteArray name(shared);
        cases.push_back(
            {QStringLiteral("the shared file ") + shared, journal(R"("files":[")" + name + R"("],"existed":[])"), {}});
        cases.push_back({QStringLiteral("the shared file ") + shared + " set aside",
                         journal(R"("files":[")" + name + R"("],"existed":[")" + name + R"("])"),
                         {shared}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        Plant(kAnnsFolder, c.journal, c.setAside);
        const auto before = kyttest::TreeBytes(dir.path(), false);
        std::unique_ptr<kyttest::CrewLockHolder> bob;
        if (c.bobHeldElsewhere) {
            bob = std::make_unique<kyttest::CrewLockHolder>(dir.path(), QStringLiteral("Bob"));
            ASSERT_TRUE(bob->Held());
        }
        const QStringList told = ChangeJournal::TakeBackInterrupted(dir.path());
        EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(kAnnsFolder) && told[0].contains(QStringLiteral("'Ann'")))
            << told[0].toStdString();
        ASSERT_TRUE(QDir(Path(kAnnsFolder)).removeRecursively());
    }
}

// A journal that does not read (a kill cannot leave one: it is only ever replaced whole) is no journal to act on:
// the working folder stays as it is, and the user is told which it is and whose, whoever holds the crew member (no
// finish is coming from them either).
TEST_F(FoundWorkingFolderTest, AJournalThatDoesNotReadIsLeftAloneAndTold) {
    const QByteArray whole = R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})";
    const struct {
        const char* what;
        QByteArray journal;
    } cases[] = {
        {"truncated", whole.left(whole.size() / 2)},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"empty", QByteArray()},
        {"no object", "[\"Ann.60D\"]"},
        {"a list of no texts", R"({"crew":"Ann","files":[1],"existed":[],"addedAircraft":[]})"},
        {"a list missing", R"({"crew":"Ann","files":["Ann.60D"]})"},
        {"another crew member's", R"({"crew":"Bob","files":["Bob.60D"],"existed":[],"addedAircraft":[]})"},
    };
    for (const char* holder : {"nobody", "another program", "a program of another computer"}) {
        SCOPED_TRACE(holder);
        std::unique_ptr<kyttest::CrewLockHolder> here;
        std::unique_ptr<kyttest::OtherComputersHold> elsewhere;
        if (holder == std::string("another program")) {
            here = std::make_unique<kyttest::CrewLockHolder>(dir.path(), QStringLiteral("Ann"));
            ASSERT_TRUE(here->Held());
        } else if (holder == std::string("a program of another computer")) {
            elsewhere = std::make_unique<kyttest::OtherComputersHold>(
                kytdb::CrewMemberLock::PathOf(dir.path(), QStringLiteral("Ann")));
            ASSERT_TRUE(elsewhere->Held());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Plant(kAnnsFolder, c.journal);
            const auto before = kyttest::TreeBytes(dir.path(), false);
            const QStringList told = ChangeJournal::TakeBackInterrupted(dir.path());
            EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0],
                      QStringLiteral("An import of the files of 'Ann' was cut short and could not be taken back: "
                                     "its journal cannot be read. Its working folder '") +
                          kAnnsFolder + QStringLiteral("' in '") + QDir::toNativeSeparators(dir.path()) +
                          QStringLiteral("' was left as it is: check the files of 'Ann', and remove that folder "
                                         "once they are right."));
            ASSERT_TRUE(QDir(Path(kAnnsFolder)).removeRecursively());
        }
    }
}

// An entry named like a working folder that no change can have made is a leftover: a load tells it once, to be moved
// out, and neither the listing nor a load beside it takes it for a change under way, which the load would wait for.
// No change makes a name whose bytes are not UTF-8: such an entry, looked up by its name as decoded, would be found
// gone at every look.
TEST_F(FoundWorkingFolderTest, AnEntryNoChangeCanHaveMadeIsToldOnceAndNothingWaitsOnIt) {
    const QByteArray restore = ".kyt-restore-Ann-AbCdEf";
    const QByteArray admins = ".kyt-restore-Admin-AbCdEf";
    const QByteArray whole = R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})";
    const QByteArray waiting = R"({"crew":"Ann","files":["Ann.60D"],"existed":["Ann.60D"],"addedAircraft":[]})";
    QTemporaryDir elsewhere;
    // By the bytes of its path, which need not be text.
    const auto writeFile = [](const QByteArray& path, const QByteArray& bytes) {
        std::FILE* file = std::fopen(path.constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
        std::fclose(file);
    };
    const auto folderWith = [&](const QByteArray& journal) {
        return [&, journal](const QByteArray& path) {
            ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
            if (!journal.isNull()) writeFile(path + "/journal", journal);
        };
    };
    const struct {
        const char* what;
        QByteArray name;
        std::function<void(const QByteArray& path)> plant;
    } cases[] = {
        {"a plain file", restore, [&](const QByteArray& path) { writeFile(path, "a file"); }},
        {"a link that leads nowhere", restore,
         [](const QByteArray& path) { ASSERT_EQ(::symlink("/nonexistent/folder", path.constData()), 0); }},
        {"a folder whose journal does not read", restore, folderWith(whole.left(whole.size() / 2))},
        {"the same, its name spelling \\xEC out", ".kyt-restore-Ann-\\xECab", folderWith(whole.left(whole.size() / 2))},
        {"a folder of the reserved name", admins,
         folderWith(R"({"crew":"Admin","files":["Admin.60C"],"existed":[],"addedAircraft":[]})")},
        {"a file naming a crew member, its name not UTF-8", ".kyt-delete-Bob-AbCde\xEC",
         [&](const QByteArray& path) { writeFile(path, "a file"); }},
        {"an empty folder, its name not UTF-8", ".kyt-delete-Adxxx-abcde\xEC", folderWith(QByteArray())},
        {"a folder with a whole journal, its name not UTF-8", ".kyt-restore-Ann\xEC-AbCdEf", folderWith(whole)},
        {"the same, its name not UTF-8 in another byte", ".kyt-restore-Ann\xED-AbCdEf", folderWith(whole)},
        // Text that spells the first one's byte out: shown apart from it.
        {"a folder named after no crew member, its name spelling \\xEC out", ".kyt-restore-Ann\\xEC-AbCdEf",
         folderWith(whole)},
        // Whole journals, whose change would have set Ann's day file aside in a folder of its own.
        {"a folder whose set-aside folder is a link", restore,
         [&](const QByteArray& path) {
             folderWith(waiting)(path);
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), (path + "/set-aside").constData()),
                       0);
         }},
        {"a folder whose set-aside folder is missing", restore, folderWith(waiting)},
    };
    kyttest::WriteAll(Path(QStringLiteral("Admin.60D")), "no crew member's");
    // The fastest of three opens, or of more until one took less than `within` ms, which a busy machine may need: a
    // wait for a change under way would make none of them so fast.
    constexpr qint64 kAny = std::numeric_limits<qint64>::max();
    constexpr int kRunsAtMost = 20;
    const auto fastestOpen = [this](qint64 within) {
        qint64 fastest = kAny;
        QStringList told;
        for (int run = 0; run < 3 || (fastest >= within && run < kRunsAtMost); ++run) {
            QElapsedTimer timer;
            timer.start();
            kytdb::KytDatabase database;
            database.OpenDatabase(dir.path());
            fastest = std::min(fastest, timer.elapsed());
            told = database.InterruptedChangesLeft();
            database.CloseDatabase();
        }
        return std::make_pair(fastest, told);
    };
    // A refresh after another program deleted Bob, who was listed.
    const auto fastestRefresh = [this](qint64 within) {
        qint64 fastest = kAny;
        for (int run = 0; run < 3 || (fastest >= within && run < kRunsAtMost); ++run) {
            for (const char* name : {"Bob.60D", "Bob.60L"}) kyttest::WriteAll(Path(name), "Bob's");
            kytdb::KytDatabase database;
            database.OpenDatabase(dir.path());
            for (const char* name : {"Bob.60D", "Bob.60L"}) EXPECT_TRUE(QFile::remove(Path(name)));
            QElapsedTimer timer;
            timer.start();
            database.Refresh();
            fastest = std::min(fastest, timer.elapsed());
            database.CloseDatabase();
        }
        return fastest;
    };
    const qint64 alone = fastestOpen(kAny).first;
    const qint64 refreshAlone = fastestRefresh(kAny);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (QFile::encodeName(dir.path()) + '/' + c.name).toStdString();
        c.plant(QByteArray::fromStdString(path));
        const kytdb::CrewFolderListing listing = kytdb::CrewFolderListing::Of(dir.path(), 100);
        EXPECT_FALSE(listing.ChangeUnderWay);
        EXPECT_TRUE(listing.WorkingFolders.isEmpty());
        EXPECT_FALSE(kytdb::CrewFolderListing::ChangeUnderWayIn(dir.path()));
        const auto [beside, told] = fastestOpen(alone + 150);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        // Named as it is, each byte that is no text as "\xEC": two such names differing in it are told apart.
        EXPECT_TRUE(told[0].contains(kytdb::FolderHandle::ShownName(c.name.constData()))) << told[0].toStdString();
        // The waits for a change under way alone would take a quarter of a second.
        EXPECT_LT(beside, alone + 150) << beside << " ms against " << alone << " ms";
        const qint64 refreshed = fastestRefresh(refreshAlone + 150);
        EXPECT_LT(refreshed, refreshAlone + 150) << refreshed << " ms against " << refreshAlone << " ms";
        EXPECT_NE(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::not_found);
        ASSERT_GT(std::filesystem::remove_all(path), 0U);
    }
}

// A leftover that no change under way can have left keeps the name of the crew member it names, but once that crew
// member vanishes, a refresh waits on it no more: the folder is listed once. Beside a change under way that names
// them, the refresh lists the folder again, once the change may have landed.
TEST(LeftoverWorkingFolderTest, ARefreshAfterTheCrewMemberItNamesVanishedWaitsOnItNoMore) {
    const QByteArray waiting = R"({"crew":"Ann","files":["Ann.60D"],"existed":["Ann.60D"],"addedAircraft":[]})";
    const struct {
        const char* what;
        QByteArray journal;
        bool setAsideLink;
        bool setAsideFolder;
        bool underWay;
    } cases[] = {
        {"a journal that does not read", waiting.left(waiting.size() / 2), false, true, false},
        {"a set-aside folder that is a link", waiting, true, false, false},
        {"a set-aside folder that is missing", waiting, false, false, false},
        {"a change under way", waiting, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        kytdb::KytDatabase database;
        database.OpenDatabase(dir.path());
        for (const char* name : {"Ann", "Bob"}) database.Pilots()->Add(QString::fromLatin1(name))->Save();
        const QString working = dir.filePath(QStringLiteral(".kyt-restore-Ann-AbCdEf"));
        ASSERT_TRUE(QDir().mkpath(working));
        kyttest::WriteAll(working + QStringLiteral("/journal"), c.journal);
        if (c.setAsideFolder) {
            ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/set-aside")));
            kyttest::WriteAll(working + QStringLiteral("/set-aside/Ann.60D"), "Ann's own");
        }
        if (c.setAsideLink) ASSERT_TRUE(QFile::link(elsewhere.path(), working + QStringLiteral("/set-aside")));
        // The program making the change holds Ann, so that no road of this one ends it.
        kyttest::CrewLockHolder changer(dir.path(), QStringLiteral("Ann"));
        ASSERT_TRUE(changer.Held());
        database.OpenDatabase(dir.path());
        ASSERT_TRUE(database.Pilots()->Exists(QStringLiteral("Ann")));
        EXPECT_FALSE(kytdb::ChangeJournal::KeptForChange(dir.path(), QStringLiteral("Ann")).isEmpty());
        for (const QString& file : QDir(dir.path()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(dir.filePath(file)));
        int listings = 0;
        kytdb::CrewFolderListing::SetTestWhileListing([&] { ++listings; });
        database.Refresh();
        kytdb::CrewFolderListing::SetTestWhileListing({});
        EXPECT_TRUE(database.Pilots()->Exists(QStringLiteral("Bob")));
        if (c.underWay) {
            // Still under way after the waits, the change leaves Ann shown as before it.
            EXPECT_GT(listings, 1);
        } else {
            EXPECT_FALSE(database.Pilots()->Exists(QStringLiteral("Ann")));
            EXPECT_EQ(listings, 1);
        }
        // The leftover keeps Ann's name all the same.
        EXPECT_FALSE(kytdb::ChangeJournal::KeptForChange(dir.path(), QStringLiteral("Ann")).isEmpty());
        database.CloseDatabase();
    }
}

// A working folder the listing saw and that is gone, or has lost its journal, when it is looked at was a change that
// ended meanwhile: the listing may have found its crew member's files half moved, and so takes it as under way (a
// load then lists the folder again). What stays there and is no working folder is none.
TEST_F(FoundWorkingFolderTest, AWorkingFolderGoneWhenLookedAtWasAChangeUnderWayAtTheListing) {
    const QString rename = QStringLiteral(".kyt-rename-Ann-AbCdEf");
    EXPECT_TRUE(ChangeJournal::MayBeUnderWay(dir.path(), rename));
    ASSERT_TRUE(QDir(dir.path()).mkdir(rename));
    EXPECT_TRUE(ChangeJournal::MayBeUnderWay(dir.path(), rename));
    ASSERT_TRUE(QDir(dir.path()).rmdir(rename));
    kyttest::WriteAll(Path(rename), "a file");
    EXPECT_FALSE(ChangeJournal::MayBeUnderWay(dir.path(), rename));
    ASSERT_TRUE(QFile::remove(Path(rename)));
    // Another user's, which this one may not look into.
    ASSERT_TRUE(QDir(dir.path()).mkdir(rename));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path(rename)).constData(), 0700), 0);
    const bool wasRoot = ::geteuid() == 0 && ::seteuid(65534) == 0;
    if (!wasRoot) ASSERT_EQ(::chmod(QFile::encodeName(Path(rename)).constData(), 0), 0);
    EXPECT_TRUE(ChangeJournal::MayBeUnderWay(dir.path(), rename));
    if (wasRoot) ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path(rename)).constData(), 0700), 0);
}

// A folder named like a working folder in other letter case was made by no change of this library: it is neither
// taken back nor keeps a name, and stays as it is.
TEST_F(FoundWorkingFolderTest, AFolderNamedLikeAWorkingFolderInOtherLetterCaseIsNone) {
    for (const QString& name : {QStringLiteral(".KYTP-IMPORT-Ann-AbCdEf"), QStringLiteral(".Kyt-Rename-Ann-AbCdEf")}) {
        SCOPED_TRACE(name.toStdString());
        Plant(name, R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})");
        const auto before = kyttest::TreeBytes(dir.path(), false);
        EXPECT_TRUE(ChangeJournal::TakeBackInterrupted(dir.path()).isEmpty());
        EXPECT_TRUE(ChangeJournal::KeptForChange(dir.path(), QStringLiteral("Ann")).isEmpty());
        EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
        ASSERT_TRUE(QDir(Path(name)).removeRecursively());
    }
}

// A change that another program begins keeps its name from the moment its working folder is there, however long
// the folder was quiet before, and however soon after another change of the folder (a save by rename, within the
// same tick of the file system's clock) it comes.
TEST_F(FoundWorkingFolderTest, AWorkingFolderMadeAtAnyMomentKeepsItsNameAtTheNextAsk) {
    // The program making the change holds Ann, so that no ask can end it.
    kyttest::CrewLockHolder changer(dir.path(), QStringLiteral("Ann"));
    ASSERT_TRUE(changer.Held());
    const QByteArray journal = R"({"crew":"Ann","files":["Ann.60D"],"existed":["Ann.60D"],"addedAircraft":[]})";
    const auto kept = [&] { return ChangeJournal::KeptForChange(dir.path(), QStringLiteral("Ann")); };
    const QString keptText = QStringLiteral("The name 'Ann' is kept for an import of the files of 'Ann'");
    const auto saveByRename = [&] {
        kyttest::WriteAll(Path(QStringLiteral("Bob.60D.new")), "saved");
        ASSERT_EQ(std::rename(QFile::encodeName(Path(QStringLiteral("Bob.60D.new"))).constData(),
                              QFile::encodeName(Path(QStringLiteral("Bob.60D"))).constData()),
                  0);
    };

    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    ASSERT_TRUE(kept().isEmpty());
    ASSERT_TRUE(kept().isEmpty());
    Plant(kAnnsFolder, journal);
    EXPECT_TRUE(kept().startsWith(keptText)) << kept().toStdString();

    ASSERT_TRUE(QDir(Path(kAnnsFolder)).removeRecursively());
    saveByRename();
    ASSERT_TRUE(kept().isEmpty());
    Plant(kAnnsFolder, journal);
    EXPECT_TRUE(kept().startsWith(keptText)) << kept().toStdString();
}

// Through a FUSE mount the folder's looks cannot show every change (sshfs keeps whole seconds, gives the time of last
// write as the change time and answers from what it saw): a working folder that a change through another mount made
// there, the folder's times then as they were, is looked for at every ask all the same.
TEST_F(FoundWorkingFolderTest, ThroughAFuseMountAWorkingFolderIsLookedForAtEveryAsk) {
    QTemporaryDir mounts;
    const QString mine = mounts.filePath(QStringLiteral("mine"));
    // Made before the folder settles, moved into place later: the folder's size stays as it was.
    Plant(QStringLiteral("stash"), R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})");
    const kyttest::FuseMirror mirror(dir.path(), mine, false, QStringLiteral("ctime-from-mtime"));
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    kytdb::FileStamp::SetTestLook({.agedNs = int64_t{60} * 1000 * 1000 * 1000});
    const auto kept = [&] { return ChangeJournal::KeptForChange(mine, QStringLiteral("Ann")); };
    ASSERT_TRUE(kept().isEmpty());
    ASSERT_TRUE(kept().isEmpty());

    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &before), 0);
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("stash"), kAnnsFolder));
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), times, 0), 0);

    // Ann's lock, held through the data folder itself, is not seen through the mount: the ask may end the change, or
    // keep the name for it; it may not pass over it.
    const QString told = kept();
    EXPECT_TRUE(!told.isEmpty() || !QFileInfo::exists(Path(kAnnsFolder))) << told.toStdString();
    kytdb::FileStamp::SetTestLook({});
}

// On a share whose locks stay on this computer a program through another mount takes a crew member's lock as freely
// as this one: a name found free under this program's hold is looked for again at the next ask.
TEST_F(FoundWorkingFolderTest, ThroughAMountWhoseLocksStayHereANameHeldIsLookedForAtEveryAsk) {
    QTemporaryDir mounts;
    const QString mine = mounts.filePath(QStringLiteral("mine"));
    const kyttest::FuseMirror mirror(dir.path(), mine, false);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    kytdb::KytDatabase database;
    database.OpenDatabase(mine);
    kytdb::CrewMemberLock hold(mine, QStringLiteral("Ann"));
    ASSERT_TRUE(hold.TryAcquire());
    const auto kept = [&] { return ChangeJournal::KeptForChange(mine, QStringLiteral("Ann")); };
    ASSERT_TRUE(kept().isEmpty());
    ASSERT_TRUE(kept().isEmpty());

    // Another program's import of Ann through the folder itself, where it found Ann's lock free, left cut short.
    Plant(kAnnsFolder, R"({"crew":"Ann","files":["Ann.60D"],"existed":[],"addedAircraft":[]})");
    const QString told = kept();
    EXPECT_TRUE(!told.isEmpty() || !QFileInfo::exists(Path(kAnnsFolder))) << told.toStdString();
    hold.Release();
    database.CloseDatabase();
}

// While this program holds a crew member, only this program can begin a change of their files: a look that found
// their name free holds until the hold ends or this program begins a change, and no longer.
TEST_F(FoundWorkingFolderTest, ANameFoundFreeUnderThisProgramsHoldIsLookedForAgainAfterAChangeOrANewHold) {
    const auto kept = [&] { return ChangeJournal::KeptForChange(dir.path(), QStringLiteral("ann")); };
    kytdb::CrewMemberLock hold(dir.path(), QStringLiteral("Ann"));
    ASSERT_TRUE(hold.TryAcquire());
    ASSERT_TRUE(kept().isEmpty());
    {
        // An import of Ann that this program runs, its journal written.
        ChangeJournal import(ChangeJournal::Kind::Import, dir.path(), {QStringLiteral("Ann")});
        QString error;
        ASSERT_TRUE(import.Begin({Path(QStringLiteral("Ann.60D"))}, &error)) << error.toStdString();
        EXPECT_TRUE(kept().startsWith(QStringLiteral("The name 'ann' is kept for an import"))) << kept().toStdString();
        ASSERT_TRUE(import.Commit(&error)) << error.toStdString();
    }
    ASSERT_TRUE(kept().isEmpty());

    // A change that another program began once this hold was let go, and left cut short when it was killed.
    hold.Release();
    Plant(kAnnsFolder, R"({"crew":"Ann","files":["Ann.60D"],"existed":["Ann.60D"],"addedAircraft":[]})");
    ASSERT_TRUE(hold.TryAcquire());
    // The new hold looks again, and finds the change: no program runs it, and this one holds Ann, so the look takes
    // it back.
    EXPECT_TRUE(kept().isEmpty()) << kept().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(kAnnsFolder)));
}

// An aircraft the journal notes as added stays while any logbook of the folder names it, the one put back too.
TEST(ChangeJournalAircraftTest, AnAircraftTheLogbookPutBackFliesStaysInTheRegister) {
    QTemporaryDir dir;
    const QString ann = QStringLiteral("Ann");
    kytdb::KytDatabase().OpenDatabase(dir.path());
    kytdb::KytDatabase().Pilots()->Add(ann)->Save();
    kyttest::Log(ann, kyttest::AddAircraft(QStringLiteral("VH-AAA")));
    kyttest::AddAircraft(QStringLiteral("VH-NEW"));
    kytdb::KytDatabase().CloseDatabase();
    // The change set Ann's logbook aside and brought one that flies nothing.
    const QString working = QDir(dir.path()).filePath(QStringLiteral(".kyt-restore-Ann-AbCdEf"));
    ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/set-aside")));
    const QString logbook = QDir(dir.path()).filePath(QStringLiteral("Ann.60L"));
    const QByteArray flown = kyttest::ReadAll(logbook);
    ASSERT_TRUE(QFile::rename(logbook, working + QStringLiteral("/set-aside/Ann.60L")));
    kyttest::WriteAll(logbook, QByteArray());
    kyttest::WriteAll(
        working + QStringLiteral("/journal"),
        R"({"crew":"Ann","files":["Ann.60L"],"existed":["Ann.60L"],"addedAircraft":["VH-AAA","VH-NEW"]})");

    EXPECT_TRUE(ChangeJournal::TakeBackInterrupted(dir.path()).isEmpty());
    EXPECT_EQ(kyttest::ReadAll(logbook), flown);
    EXPECT_FALSE(QFileInfo::exists(working));
    kytdb::KytDatabase database;
    database.OpenDatabase(dir.path());
    EXPECT_TRUE(database.Aircraft()->Exists(QStringLiteral("VH-AAA")));
    EXPECT_FALSE(database.Aircraft()->Exists(QStringLiteral("VH-NEW")));
    EXPECT_EQ(kyttest::LoggedRegistration(ann), QStringLiteral("VH-AAA"));
    database.CloseDatabase();
}

}  // namespace
