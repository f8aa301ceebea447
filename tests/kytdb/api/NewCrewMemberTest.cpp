// Making a crew member: one program at a time makes a name, and a new crew member starts with nothing of an
// earlier one's that was left under the name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <latch>
#include <thread>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/StoppedAtEvent.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr int32_t kGeneral = static_cast<int32_t>(0x80040001);
constexpr double kDay = 46000;

QString Password(int program) {
    return QStringLiteral("secret-%1").arg(program);
}

class NewCrewMemberTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
        ASSERT_TRUE(dir.isValid());
        kyt.OpenDatabase(dir.path());
    }

    QString Path(const QString& name) const { return dir.path() + QStringLiteral("/") + name; }
    QStringList FilesOf(const QString& name) const {
        return QDir(dir.path()).entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

    // Of files left without the day file, which stay of a crew member whose day file is gone as often as of an
    // earlier one: every one named, the day file missing, and the restore that brings that crew member back.
    static QString LeftoverText(const QStringList& paths, const QString& dayFile, const QString& name) {
        QStringList quoted;
        for (const QString& path : paths) quoted << u'"' + path + u'"';
        const QString listed = paths.size() == 1 ? QStringLiteral("the file ") + quoted.first()
                                                 : QStringLiteral("the files ") +
                                                       quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) +
                                                       QStringLiteral(" and ") + quoted.last();
        return QStringLiteral("The data folder still holds ") + listed +
               QStringLiteral(" under this name, and the day file \"") + dayFile +
               QStringLiteral(
                   "\" is missing: what stays of a crew member whose day file is gone, or of an earlier crew "
                   "member. Move ") +
               (paths.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
               QStringLiteral(" out of the data folder, then restore '") + name +
               QStringLiteral(
                   "' from a backup with Archive / Transfer Data > Restore to bring that crew member back, "
                   "or choose another name.");
    }

    QTemporaryDir dir;
    KytDatabase kyt;
};

// Two programs that make one name (in two spellings) at the same moment: each time one makes the crew member and the
// other is told that it exists or is being made, and writes nothing (only the maker's password opens the crew
// member).
TEST_F(NewCrewMemberTest, TwoProgramsMakingOneNameAtOnceMakeOneCrewMember) {
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QString name = QStringLiteral("Dan%1").arg(round);
        std::latch start(2);
        std::array<bool, 2> made{};
        std::array<QString, 2> told;
        const auto make = [&](int program) {
            kyttest::OtherProgram(dir.path(), [&](KytDatabase& other) {
                const auto pilot = other.Pilots()->Add(program == 0 ? name : name.toUpper());
                pilot->setPassword(Password(program));
                start.arrive_and_wait();
                try {
                    pilot->Save();
                    made[static_cast<size_t>(program)] = true;
                } catch (const KytError& error) {
                    told[static_cast<size_t>(program)] = error.Description();
                }
            });
        };
        std::thread first(make, 0);
        std::thread second(make, 1);
        first.join();
        second.join();
        ASSERT_NE(made[0], made[1]);
        const int maker = made[0] ? 0 : 1;
        const QString refusal = told[static_cast<size_t>(1 - maker)];
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Pilot already exists: ")) ||
                    refusal.endsWith(QStringLiteral(": a crew member of this name is being made there.")) ||
                    refusal.endsWith(QStringLiteral(", which holds this name: it may be making a crew member of it or "
                                                    "have one of it open, and the name can be used once it lets it "
                                                    "go.")))
            << refusal.toStdString();

        kyt.Refresh();
        const auto dan = kyt.Pilots()->Item(name);
        EXPECT_TRUE(dan->PasswordMatches(Password(maker)));
        EXPECT_FALSE(dan->PasswordMatches(Password(1 - maker)));
        EXPECT_EQ(FilesOf(name).size(), 5) << FilesOf(name).join(u' ').toStdString();
    }
}

// Of two programs making one name in two spellings, the one that made it saves the rest of the crew member's
// settings at once, as the new crew member window does: the other, refused because the crew member is there, never
// holds the name meanwhile, so that this save is never refused as if the maker only viewed the crew member.
TEST_F(NewCrewMemberTest, TheMakersNextSaveIsNeverRefusedByTheOtherProgramThatIsRefusedTheName) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        KytDatabase other;
        other.OpenDatabase(dir.path());
        const auto pilot = other.Pilots()->Add(QStringLiteral("DAN"));
        char byte = 0;
        if (write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(3);
        try {
            pilot->Save();
        } catch (const KytError& error) {
            _exit(error.Number() == ErrorNumber(KytErrorCode::PilotExists) ? 0 : 1);
        }
        _exit(2);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const auto dan = kyt.Pilots()->Add(QStringLiteral("Dan"));
    dan->Save();
    // Before the other program goes on, after this one's own writes: it may write the lock before this process is
    // scheduled again.
    const QString lockName = CrewMemberLock::FileName(QStringLiteral("Dan"));
    kyttest::EventWatch modifies(dir.path(), IN_MODIFY);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    QString told;
    const auto saveTheRest = [&] {
        try {
            const auto settings = dan->Settings();
            settings->setLastEntryDate(kDay);
            settings->Save();
        } catch (const KytError& error) {
            told = error.Description();
        }
    };
    // Stopped once the other program has written its name into the lock file of the name, were it to take it.
    const bool stopped = modifies.WhileStoppedAt(
        child, [&](const inotify_event& event) { return event.len > 0 && QString::fromUtf8(event.name) == lockName; },
        saveTheRest);
    if (!stopped) saveTheRest();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program was not told that Dan exists";
    for (int end : {ready[0], ready[1], go[0], go[1]}) close(end);
}

// A delete that stopped after Bob's day file leaves his remarks, settings, logbook and types and his pending notice.
// A new Bob, on every road, is refused naming what is left and writes nothing; once the files are moved out he
// starts empty, with no notice of the old Bob's either.
TEST_F(NewCrewMemberTest, ANewCrewMemberNeverTakesOverWhatAnEarlierOneLeftUnderTheName) {
    const auto old = kyt.Pilots()->Add(QStringLiteral("Bob"));
    old->setPassword(QStringLiteral("old"));
    old->Save();
    old->Days()->Item(kDay)->setRemarks(QStringLiteral("old remark"));
    const auto entry = old->Logbook()->Item(kDay)->Add();
    entry->setDetails(QStringLiteral("old flight"));
    entry->Save();
    const auto notice = kyt.Notifications()->Add();
    notice->setTitle(QStringLiteral("Read me"));
    notice->setMemo(QStringLiteral("memo"));
    notice->Save();
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("Bob.60D"))));
    kyt.Refresh();
    ASSERT_FALSE(kyt.Pilots()->Exists(QStringLiteral("Bob")));

    const auto left = kyttest::FolderBytes(dir.path());
    QStringList staying;
    for (const char* kind : {".60R", ".60C", ".60L", ".60A"})
        staying << Path(QStringLiteral("Bob") + QLatin1String(kind));
    const QString refusal = LeftoverText(staying, Path(QStringLiteral("Bob.60D")), QStringLiteral("Bob"));
    kyttest::ExpectKytError([&] { kyt.Pilots()->Add(QStringLiteral("bob"))->Save(); }, kGeneral, refusal);
    kyttest::OtherProgram(dir.path(), [&](KytDatabase& other) {
        kyttest::ExpectKytError([&] { other.Pilots()->Add(QStringLiteral("Bob"))->Save(); }, kGeneral, refusal);
    });
    EXPECT_EQ(kyttest::FolderBytes(dir.path()), left);
    EXPECT_FALSE(kyt.Pilots()->Exists(QStringLiteral("Bob")));

    for (const QString& file : FilesOf(QStringLiteral("Bob"))) ASSERT_TRUE(QFile::remove(Path(file)));
    const auto bob = kyt.Pilots()->Add(QStringLiteral("Bob"));
    bob->Save();
    EXPECT_FALSE(bob->PasswordMatches(QStringLiteral("old")));
    EXPECT_EQ(bob->Days()->Item(kDay)->Remarks(), QString());
    EXPECT_EQ(bob->Logbook()->Item(kDay)->Count(), 0);
    EXPECT_EQ(kyt.Notifications()->PendingAcceptanceForCrewMember(bob)->Count(), 0);
}

// Any one file left under the name, in any letter case, is enough to refuse it.
TEST_F(NewCrewMemberTest, EachKindOfFileLeftUnderTheNameRefusesIt) {
    for (const char* leftover : {"eve.60R", "EVE.60C", "Eve.60L", "Eve.60a", "Eve.60L.pending"}) {
        SCOPED_TRACE(leftover);
        kyttest::WriteAll(Path(QString::fromLatin1(leftover)), QByteArray("left"));
        const auto left = kyttest::FolderBytes(dir.path());
        kyttest::ExpectKytError(
            [&] { kyt.Pilots()->Add(QStringLiteral("Eve"))->Save(); }, kGeneral,
            LeftoverText({Path(QString::fromLatin1(leftover))},
                         Path(QString::fromLatin1(leftover).section(u'.', 0, 0) + QStringLiteral(".60D")),
                         QString::fromLatin1(leftover).section(u'.', 0, 0)));
        EXPECT_EQ(kyttest::FolderBytes(dir.path()), left);
        ASSERT_TRUE(QFile::remove(Path(QString::fromLatin1(leftover))));
    }
    kyt.Pilots()->Add(QStringLiteral("Eve"))->Save();
    EXPECT_TRUE(kyt.Pilots()->Exists(QStringLiteral("Eve")));
}

// A making refused by a link in the place of a file of the change is told as that link, whichever file it is: not as
// what a disk said of the change's working folder.
TEST_F(NewCrewMemberTest, ALinkInTheWayIsToldAsTheLinkItIs) {
    ASSERT_TRUE(QFile::rename(Path("Aircraft.dat"), Path("Register.dat")));
    ASSERT_TRUE(QFile::link(Path("Register.dat"), Path("Aircraft.dat")));
    kyttest::ExpectKytError([&] { kyt.Pilots()->Add(QStringLiteral("Cy"))->Save(); }, kGeneral,
                            ErrorDescriptions::LinkRefusal(Path("Aircraft.dat")));
    EXPECT_EQ(FilesOf(QStringLiteral("Cy")), QStringList());
}

}  // namespace
