#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr double kBobsDay = 45000.0;
constexpr int64_t kSecond = 1000000000;

const QString kChanged =
    QStringLiteral("'Bob' was changed in another program: the crew summary is refreshed; try again");
// What the refusal tells where the name holds another crew member than the one read.
const QString kRemade = QStringLiteral(
    "'Bob' was deleted in another program, or their files replaced there; the name 'Bob' now holds a crew member made "
    "there");
// The same where no birth time tells a number handed out again from the file read.
const QString kRemadeOrChanged = QStringLiteral(
    "'Bob' was changed in another program, or deleted there and made anew under the name: the crew summary is "
    "refreshed");

// Ann, and Bob with hours, a remark and a logbook entry on his day, made by another program.
void MakeAnnAndBob(KytDatabase& other) {
    other.Pilots()->Add(QStringLiteral("Ann"))->Save();
    const auto bob = other.Pilots()->Add(QStringLiteral("Bob"));
    bob->setPassword(QStringLiteral("pw-old"));
    bob->Save();
    const auto hours = bob->Days()->Item(kBobsDay)->Hours();
    hours->setFlightTime(2.0f);
    hours->Save(0);
    bob->Days()->Item(kBobsDay)->setRemarks(QStringLiteral("before"));
    const auto entry = bob->Logbook()->Item(kBobsDay)->Add();
    entry->setDetails(QStringLiteral("before"));
    entry->Save();
}

std::shared_ptr<Pilot> Bob(KytDatabase& db) {
    return db.Pilots()->Item(QStringLiteral("Bob"));
}

struct Road {
    const char* what;
    std::function<void(KytDatabase&)> run;
};

const Road kRemarkSaved{"remark saved",
                        [](KytDatabase& db) { Bob(db)->Days()->Item(kBobsDay)->setRemarks(QStringLiteral("mine")); }};
const Road kDaySaved{"day saved", [](KytDatabase& db) {
                         const auto hours = Bob(db)->Days()->Item(kBobsDay)->Hours();
                         hours->setInstrumentFlightTime(1.0f);
                         hours->Save(0);
                     }};
const Road kOpened{"opened", [](KytDatabase&) {
                       CrewMemberLock lock(Data::GetDataDirectory(), QStringLiteral("Bob"));
                       ASSERT_TRUE(lock.TryAcquire());
                       Data::RefuseChangedPilot(QStringLiteral("Bob"));
                   }};
const Road kSettingsCopiedTo{"settings copied to", [](KytDatabase& db) {
                                 auto options = std::make_shared<PilotSettingsCopyOptions>();
                                 options->CopySectors = true;
                                 auto crew = std::make_shared<Collection<Pilot>>();
                                 crew->Add(Bob(db));
                                 const QStringList skipped =
                                     db.Pilots()->Item(QStringLiteral("Ann"))->Settings()->CopyToAll(options, crew);
                                 ASSERT_EQ(skipped.size(), 1);
                                 throw KytError(1, skipped[0]);
                             }};

const Road kSettingsSaved{"settings saved", [](KytDatabase& db) { Bob(db)->Settings()->Save(); }};
const Road kDeleted{"deleted", [](KytDatabase& db) { db.Pilots()->Delete(Bob(db)); }};
const Road kRenamed{"renamed",
                    [](KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Zed")); }};
const Road kSavedAs{"saved as", [](KytDatabase&) { Data::CopyPilot(QStringLiteral("Bob"), QStringLiteral("Zed")); }};

// Runs the road of a program whose view of Bob another program changed since: refused with the cause, and no file
// of the folder changed.
void ExpectRefused(KytDatabase& program, const Road& road, const QString& folder, const QString& cause = kChanged) {
    const auto before = kyttest::TreeBytes(folder, false);
    try {
        road.run(program);
        ADD_FAILURE() << "nothing was said";
    } catch (const KytError& error) {
        EXPECT_TRUE(error.Description().contains(cause)) << error.Description().toStdString();
    }
    EXPECT_EQ(kyttest::TreeBytes(folder, false), before);
}

class CrewViewCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    }
    void TearDown() override { FileStamp::SetTestLook({}); }
};

// On a file system that keeps file times in whole seconds (or in the kernel's coarse ticks), another program's
// change of the same length made within the tick of the stamps this program read Bob with leaves every part of
// them as it was: the bytes tell it, and the stale change is refused. So too where this computer's clock is ahead of
// the file server's, by which the files read look long settled: the file system's own clock, told by the lock file
// this program writes as it takes the lock, judges them, and nothing written there before tells it otherwise.
TEST_F(CrewViewCheckTest, ASameLengthChangeWithinOneTickOfTheStampIsRefused) {
    const std::vector<std::pair<const char*, std::function<void(KytDatabase&)>>> changes{
        {"a remark", [](KytDatabase& other) { Bob(other)->Days()->Item(kBobsDay)->setRemarks("theirs"); }},
        {"a day's flight time",
         [](KytDatabase& other) {
             const auto hours = Bob(other)->Days()->Item(kBobsDay)->Hours();
             hours->setFlightTime(3.0f);
             hours->Save(0);
         }},
        {"a logbook entry",
         [](KytDatabase& other) {
             const auto entry = Bob(other)->Logbook()->Item(kBobsDay)->Item(1);
             entry->setDetails(QStringLiteral("theirs"));
             entry->Save();
         }},
    };
    for (const int64_t aheadNs : {int64_t{0}, 10 * kSecond, -10 * kSecond}) {
        for (const auto& [changed, change] : changes) {
            for (const Road& road : {kRemarkSaved, kDaySaved, kOpened}) {
                SCOPED_TRACE(std::string(changed) + " changed elsewhere, then " + road.what + ", this clock ahead by " +
                             std::to_string(aheadNs / kSecond) + " s");
                const FileStamp::TestLook look{.tickNs = kSecond, .clockAheadNs = aheadNs};
                FileStamp::SetTestLook(look);
                QTemporaryDir each;
                kyttest::OtherProgram(each.path(), MakeAnnAndBob);
                // What the other program's lock files told of the file system's clock is forgotten: only the
                // reader's own taking tells it.
                FileStamp::SetTestLook(look);
                KytDatabase reader;
                reader.OpenDatabase(each.path());
                kyttest::OtherProgram(each.path(), change);
                FileStamp::SetTestLook(look);
                ExpectRefused(reader, road, each.path());
                reader.CloseDatabase();
            }
        }
    }
}

// Bob made by New alone, with his password: his day file holds the same bytes as every crew member's made so.
void MakeAnnAndNewBob(KytDatabase& other) {
    other.Pilots()->Add(QStringLiteral("Ann"))->Save();
    const auto bob = other.Pilots()->Add(QStringLiteral("Bob"));
    bob->setPassword(QStringLiteral("pw-old"));
    bob->Save();
}

// Another program deletes Bob and makes him anew within the tick of his files' times, and the file system hands the
// new files the numbers of the old ones, as ext4 does at once: every road from the view of the old Bob is refused,
// the copy of settings onto him too. Where the file system gives no birth time, all his files tell the new Bob from
// the old, even where his day file holds the same bytes as the old one's (a Bob made by New alone).
TEST_F(CrewViewCheckTest, ANewCrewMemberWhoseFilesGetTheOldNumbersIsNotTheOneRead) {
    const std::vector<std::pair<const char*, void (*)(KytDatabase&)>> bobs{{"Bob with days", MakeAnnAndBob},
                                                                           {"Bob made by New", MakeAnnAndNewBob}};
    for (const auto& [which, make] : bobs) {
        for (const bool noBirth : {false, true}) {
            for (const Road& road :
                 {kSettingsCopiedTo, kSettingsSaved, kDeleted, kOpened, kDaySaved, kRemarkSaved, kRenamed, kSavedAs}) {
                SCOPED_TRACE(std::string(which) + ", " + road.what + (noBirth ? ", no birth times" : ""));
                QTemporaryDir each;
                kyttest::OtherProgram(each.path(), make);
                FileStamp::TestLook look{.tickNs = kSecond, .noBirth = noBirth};
                FileStamp::SetTestLook(look);
                KytDatabase reader;
                reader.OpenDatabase(each.path());
                std::map<QString, struct stat> old;
                for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
                    struct stat info {};
                    if (::stat(QFile::encodeName(QDir(each.path()).filePath(QStringLiteral("Bob") + extension)),
                               &info) == 0)
                        old[extension] = info;
                }
                kyttest::OtherProgram(each.path(), [](KytDatabase& other) {
                    other.Pilots()->Delete(Bob(other));
                    const auto bob = other.Pilots()->Add(QStringLiteral("Bob"));
                    bob->setPassword(QStringLiteral("pw-new"));
                    bob->Save();
                });
                std::map<uint64_t, uint64_t> handedOut;
                for (const auto& [extension, info] : old) {
                    const QString path = QDir(each.path()).filePath(QStringLiteral("Bob") + extension);
                    struct stat made {};
                    if (::stat(QFile::encodeName(path), &made) != 0) continue;
                    handedOut[made.st_ino] = info.st_ino;
                    // Made within the tick of the old file's last write.
                    const struct timespec times[2] = {info.st_atim, info.st_mtim};
                    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
                }
                look.inode = [handedOut](uint64_t inode) {
                    const auto found = handedOut.find(inode);
                    return found == handedOut.end() ? inode : found->second;
                };
                FileStamp::SetTestLook(look);
                ExpectRefused(reader, road, each.path(), noBirth ? kRemadeOrChanged : kRemade);
                EXPECT_TRUE(Bob(reader)->PasswordMatches(QStringLiteral("pw-new")));
                EXPECT_FALSE(Bob(reader)->PasswordMatches(QStringLiteral("pw-old")));
                reader.CloseDatabase();
            }
        }
    }
}

// Where no birth time is given, a crew member renamed in another program is found under the new name by their files'
// bytes, whether the reading digested them or they had settled (only what the entry holds then tells them), and so is
// one renamed onto the name of the crew member read.
TEST_F(CrewViewCheckTest, ACrewMemberRenamedElsewhereIsFoundUnderTheNewNameWithoutBirthTimes) {
    const auto renameBob = [](KytDatabase& other) {
        other.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Zed"));
    };
    const std::vector<std::tuple<const char*, std::function<void(KytDatabase&)>, QString>> changes{
        {"Bob renamed", renameBob, QStringLiteral("'Bob' was renamed 'Zed' in another program")},
        {"Bob renamed, then Ann renamed onto his name",
         [&](KytDatabase& other) {
             renameBob(other);
             other.Pilots()->Rename(QStringLiteral("Ann"), QStringLiteral("Bob"));
         },
         QStringLiteral("'Bob' was renamed 'Zed' in another program; the name 'Bob' now holds 'Ann', renamed there")},
    };
    for (const bool settled : {false, true}) {
        for (const auto& [what, change, told] : changes) {
            SCOPED_TRACE(std::string(what) + (settled ? ", read settled" : ""));
            QTemporaryDir each;
            kyttest::OtherProgram(each.path(), MakeAnnAndBob);
            FileStamp::SetTestLook({.noBirth = true, .agedNs = settled ? 60 * kSecond : 0});
            KytDatabase reader;
            reader.OpenDatabase(each.path());
            kyttest::OtherProgram(each.path(), change);
            ExpectRefused(reader, kRemarkSaved, each.path(), told);
            reader.CloseDatabase();
        }
    }
}

// Sets the file's times to those given, as `touch -d` does.
void PutTimesBack(const QString& path, const struct stat& before) {
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A copy of the file beside it with one byte of its remark changed and its times, the same length.
QString ChangedCopy(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("before");
    EXPECT_GE(at, 0);
    bytes[at] = 'B';
    const QString copy = path + QStringLiteral(".copy");
    kyttest::WriteAll(copy, bytes);
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    PutTimesBack(copy, info);
    return copy;
}

void CopyKeepingTimes(const QString& from, const QString& to) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), from, to}), 0);
}

// Changes made outside any program of this library that leave the length and the time of the last write as they were:
// those that change the bytes are refused, those that leave them (the file's mode, a move away and back) let the
// save go on. So whether the stamps Bob was read with had settled or not, with or without birth times.
// A change made outside any program of this library to a crew member's file.
struct Outside {
    const char* what;
    bool changesBytes;
    // May hand the file's new number the old one (`look`).
    std::function<void(const QString& path, FileStamp::TestLook& look)> run;
};

// Changes that leave the length and the time of the last write as they were: those that change the bytes, and those
// that leave them (the file's mode, a move away and back).
std::vector<Outside> TimesPutBack() {
    return {
        {"rewritten in place, its times put back", true,
         [](const QString& path, FileStamp::TestLook&) {
             struct stat before {};
             ::stat(QFile::encodeName(path).constData(), &before);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             QByteArray bytes = file.readAll();
             file.close();
             bytes[bytes.indexOf("before")] = 'B';
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(bytes);
             file.close();
             PutTimesBack(path, before);
         }},
        {"copied over with its times (cp -p)", true,
         [](const QString& path, FileStamp::TestLook&) { CopyKeepingTimes(ChangedCopy(path), path); }},
        {"removed and copied back with its times, under the old number", true,
         [](const QString& path, FileStamp::TestLook& look) {
             struct stat old {};
             ::stat(QFile::encodeName(path).constData(), &old);
             const QString copy = ChangedCopy(path);
             QFile::remove(path);
             CopyKeepingTimes(copy, path);
             struct stat made {};
             ::stat(QFile::encodeName(path).constData(), &made);
             look.inode = [made = made.st_ino, old = old.st_ino](uint64_t inode) {
                 return inode == made ? old : inode;
             };
         }},
        {"its mode changed", false,
         [](const QString& path, FileStamp::TestLook&) {
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
         }},
        {"moved away and back", false,
         [](const QString& path, FileStamp::TestLook&) {
             ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
             ASSERT_TRUE(QFile::rename(path + QStringLiteral(".away"), path));
         }},
    };
}

TEST_F(CrewViewCheckTest, AnOutsideChangeThatPutsTheTimesBackIsToldByTheBytes) {
    const std::vector<Outside> outside = TimesPutBack();
    for (const bool noBirth : {false, true}) {
        for (const bool settled : {false, true}) {
            for (const Outside& change : outside) {
                SCOPED_TRACE(std::string("Bob's remarks ") + change.what + (settled ? ", read settled" : "") +
                             (noBirth ? ", no birth times" : ""));
                QTemporaryDir each;
                kyttest::OtherProgram(each.path(), MakeAnnAndBob);
                // Read settled: every file time a minute before the clock.
                FileStamp::TestLook look{.noBirth = noBirth, .agedNs = settled ? 60 * kSecond : 0};
                FileStamp::SetTestLook(look);
                KytDatabase reader;
                reader.OpenDatabase(each.path());
                change.run(QDir(each.path()).filePath(QStringLiteral("Bob.60R")), look);
                FileStamp::SetTestLook(look);
                if (change.changesBytes) {
                    // A day file read settled and untouched is proved the one read, birth time or not: the name still
                    // holds Bob, changed.
                    ExpectRefused(reader, kRemarkSaved, each.path(), noBirth && !settled ? kRemadeOrChanged : kChanged);
                } else {
                    kRemarkSaved.run(reader);
                    EXPECT_EQ(Bob(reader)->Days()->Item(kBobsDay)->Remarks(), "mine");
                }
                FileStamp::SetTestLook({});
                reader.CloseDatabase();
            }
        }
    }
}

// Through a FUSE mount a file's stamp cannot show every change: sshfs (and bindfs with its ctime-from-mtime option)
// gives the time of last write as the change time, and sshfs numbers files per path. A change made through another
// mount of the folder that keeps the length and puts the time of last write back then leaves every part of this
// mount's stamp as it was, settled or not: the bytes decide, and every road from the stale view is refused with the
// folder as the other mount left it, and the view read anew. A change that leaves the bytes (the mode, a move away and
// back) lets the save go on.
TEST_F(CrewViewCheckTest, ThroughAMountWhoseStampsCannotShowEveryChangeTheBytesDecide) {
    std::vector<Outside> outside = TimesPutBack();
    outside.push_back(
        {"another file renamed over it with its times, numbered as the old one (per path)", true,
         [](const QString& path, FileStamp::TestLook& look) {
             struct stat old {};
             ::stat(QFile::encodeName(path).constData(), &old);
             ASSERT_EQ(::rename(QFile::encodeName(ChangedCopy(path)).constData(), QFile::encodeName(path).constData()),
                       0);
             struct stat made {};
             ::stat(QFile::encodeName(path).constData(), &made);
             look.inode = [made = made.st_ino, old = old.st_ino](uint64_t inode) {
                 return inode == made ? old : inode;
             };
         }});
    QTemporaryDir mounts;
    const QString mine = mounts.filePath(QStringLiteral("mine"));
    const QString theirs = mounts.filePath(QStringLiteral("theirs"));
    const QString stampsAsSshfs = QStringLiteral("ctime-from-mtime");
    for (const Outside& change : outside) {
        const std::vector<Road> roads = change.changesBytes
                                            ? std::vector<Road>{kRemarkSaved,      kDaySaved, kSettingsSaved, kOpened,
                                                                kSettingsCopiedTo, kDeleted,  kRenamed}
                                            : std::vector<Road>{kRemarkSaved};
        // Read settled, or just written: every file time a minute before the clock, or as given.
        for (const int64_t agedNs : {60 * kSecond, int64_t{0}}) {
            for (const Road& road : roads) {
                SCOPED_TRACE(std::string("Bob's remarks ") + change.what + " through another mount, then " + road.what +
                             (agedNs != 0 ? ", read settled" : ""));
                QTemporaryDir each;
                kyttest::OtherProgram(each.path(), MakeAnnAndBob);
                const kyttest::FuseMirror mirror(each.path(), mine, false, stampsAsSshfs);
                if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
                const kyttest::FuseMirror other(each.path(), theirs, false, stampsAsSshfs);
                ASSERT_EQ(other.Why(), "");
                FileStamp::TestLook look{.agedNs = agedNs};
                FileStamp::SetTestLook(look);
                KytDatabase reader;
                reader.OpenDatabase(mine);
                change.run(QDir(theirs).filePath(QStringLiteral("Bob.60R")), look);
                FileStamp::SetTestLook(look);
                if (change.changesBytes) {
                    ExpectRefused(reader, road, each.path(), QStringLiteral("'Bob' was changed in another program"));
                    // The table read again shows what the other mount left, though every stamp is as it was, and a
                    // change tried again lands.
                    EXPECT_EQ(Bob(reader)->Days()->Item(kBobsDay)->Remarks(), "Before");
                }
                kRemarkSaved.run(reader);
                EXPECT_EQ(Bob(reader)->Days()->Item(kBobsDay)->Remarks(), "mine");
                FileStamp::SetTestLook({});
                reader.CloseDatabase();
            }
        }
    }
}

// A mount whose FUSE program has the kernel keep a file's pages across opens (sshfs or bindfs with `kernel_cache`):
// another mount's change that leaves every part of the stamp reads there as it was through a plain read. The bytes
// that decide are read from the share, and the stale save is refused on every road.
TEST_F(CrewViewCheckTest, ThroughAMountThatKeepsFilesPagesTheBytesAreReadFromTheShare) {
    QTemporaryDir mounts;
    const QString mine = mounts.filePath(QStringLiteral("mine"));
    const QString theirs = mounts.filePath(QStringLiteral("theirs"));
    const Outside change = TimesPutBack().front();
    for (const Road& road : {kRemarkSaved, kDaySaved, kSettingsSaved}) {
        SCOPED_TRACE(std::string("Bob's remarks ") + change.what + " through another mount, then " + road.what);
        QTemporaryDir each;
        kyttest::OtherProgram(each.path(), MakeAnnAndBob);
        const kyttest::FuseMirror mirror(each.path(), mine, false, QStringLiteral("ctime-from-mtime,kernel_cache"));
        if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
        const kyttest::FuseMirror other(each.path(), theirs, false, QStringLiteral("ctime-from-mtime"));
        ASSERT_EQ(other.Why(), "");
        FileStamp::TestLook look{.agedNs = 60 * kSecond};
        FileStamp::SetTestLook(look);
        KytDatabase reader;
        reader.OpenDatabase(mine);
        EXPECT_EQ(Bob(reader)->Days()->Item(kBobsDay)->Remarks(), "before");
        change.run(QDir(theirs).filePath(QStringLiteral("Bob.60R")), look);
        FileStamp::SetTestLook(look);
        ExpectRefused(reader, road, each.path(), QStringLiteral("'Bob' was changed in another program"));
        EXPECT_EQ(Bob(reader)->Days()->Item(kBobsDay)->Remarks(), "Before");
        FileStamp::SetTestLook({});
        reader.CloseDatabase();
    }
}

}  // namespace
