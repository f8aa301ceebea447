// A change lands only on the files a program read: another program that renames or deletes a crew member and makes a
// new one of the same name meanwhile gets nothing of the first program's view of the old one. The library's state is
// per thread, so a second thread with its own database object stands for the other program; a second process holds
// crew locks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/LockFile.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr double kDay = 45000.0;
const QString kChanged = QStringLiteral("'Bob' was changed in another program: the crew summary is refreshed; try again");

class StaleViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    }
};

// Ann, and Bob with password "pw-old", a remark, a logbook entry and an aircraft type on the day.
void MakeAnnAndBob(KytDatabase& program) {
    program.Pilots()->Add(QStringLiteral("Ann"))->Save();
    const auto bob = program.Pilots()->Add(QStringLiteral("Bob"));
    bob->setPassword(QStringLiteral("pw-old"));
    bob->Save();
    bob->Days()->Item(kDay)->setRemarks(QStringLiteral("old Bob's"));
    const auto entry = bob->Logbook()->Item(kDay)->Add();
    entry->setDetails(QStringLiteral("old Bob's"));
    entry->Save();
    const auto type = bob->AircraftTypes()->Add();
    type->setTheType(QStringLiteral("C172"));
    type->Save();
}

// Another program makes a new Bob, with password "pw-new", a remark and a logbook entry of his own, and an aircraft
// type of the same name as the old Bob's.
void MakeNewBob(KytDatabase& other) {
    const auto bob = other.Pilots()->Add(QStringLiteral("Bob"));
    bob->setPassword(QStringLiteral("pw-new"));
    bob->Save();
    bob->Days()->Item(kDay)->setRemarks(QStringLiteral("new Bob's"));
    const auto entry = bob->Logbook()->Item(kDay)->Add();
    entry->setDetails(QStringLiteral("new Bob's"));
    entry->Save();
    const auto type = bob->AircraftTypes()->Add();
    type->setTheType(QStringLiteral("C172"));
    type->Save();
}

struct Road {
    const char* what;
    std::function<void(KytDatabase&)> run;
};

// Every change of Bob a program makes from what it read of him: his days, remarks, logbook, types and settings, his
// password, a copy of settings onto him, his delete and rename, Save As of him, and his opening (the lock taken and
// the files looked at under it, before the password is asked).
std::vector<Road> ChangesOfBob() {
    const auto bob = [](KytDatabase& db) { return db.Pilots()->Item(QStringLiteral("Bob")); };
    return {
        {"day saved",
         [bob](KytDatabase& db) {
             const auto hours = bob(db)->Days()->Item(kDay + 1)->Hours();
             hours->DutyInfo = QStringLiteral("old Bob's");
             hours->Save(0);
         }},
        {"remark saved",
         [bob](KytDatabase& db) { bob(db)->Days()->Item(kDay)->setRemarks(QStringLiteral("old Bob's, later")); }},
        {"logbook entry saved",
         [bob](KytDatabase& db) {
             const auto entry = bob(db)->Logbook()->Item(kDay + 1)->Add();
             entry->setDetails(QStringLiteral("old Bob's"));
             entry->Save();
         }},
        {"logbook entry deleted",
         [bob](KytDatabase& db) {
             const auto logbook = bob(db)->Logbook();
             logbook->Delete(logbook->Item(kDay)->Item(1));
         }},
        {"aircraft type saved",
         [bob](KytDatabase& db) {
             const auto type = bob(db)->AircraftTypes()->Add();
             type->setTheType(QStringLiteral("PA28"));
             type->Save();
         }},
        {"aircraft type deleted",
         [bob](KytDatabase& db) {
             const auto types = bob(db)->AircraftTypes();
             types->Delete(types->Item(QStringLiteral("C172")));
         }},
        {"default aircraft type set", [bob](KytDatabase& db) { bob(db)->AircraftTypesKYT()->setDefaultIndex(2); }},
        {"settings saved", [bob](KytDatabase& db) { bob(db)->Settings()->Save(); }},
        {"password changed", [bob](KytDatabase& db) { bob(db)->SetPassword(QStringLiteral("pw-old-2")); }},
        {"settings copied to",
         [bob](KytDatabase& db) {
             auto options = std::make_shared<PilotSettingsCopyOptions>();
             options->CopySectors = true;
             auto crew = std::make_shared<Collection<Pilot>>();
             crew->Add(bob(db));
             const QStringList skipped = db.Pilots()->Item(QStringLiteral("Ann"))->Settings()->CopyToAll(options, crew);
             ASSERT_EQ(skipped.size(), 1);
             throw KytError(1, skipped[0]);
         }},
        {"deleted", [bob](KytDatabase& db) { db.Pilots()->Delete(bob(db)); }},
        {"renamed", [](KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Cid")); }},
        {"saved as", [](KytDatabase&) { Data::CopyPilot(QStringLiteral("Bob"), QStringLiteral("Cid")); }},
        {"opened",
         [](KytDatabase&) {
             CrewMemberLock lock(Data::GetDataDirectory(), QStringLiteral("Bob"));
             ASSERT_TRUE(lock.TryAcquire() || lock.HeldByThisProgram());
             Data::RefuseChangedPilot(QStringLiteral("Bob"));
         }},
    };
}

// Program A read Bob; program B renamed him (or deleted him) and made a new Bob. Whatever A then does from its view
// of the old Bob is refused with the cause, changes no file (the new Bob's are as B left them) and reads the crew
// list again: A's view then is the new Bob, whose own password opens him and the old one's does not. So too where
// A took Bob's lock after B's change (a window opening him from the list it had) without reading the list again.
TEST_F(StaleViewTest, NothingOfAProgramsViewOfACrewMemberLandsOnANewOneOfTheSameName) {
    const std::vector<std::pair<const char*, std::function<void(KytDatabase&)>>> changes{
        {"renamed",
         [](KytDatabase& other) { other.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Robert")); }},
        {"deleted", [](KytDatabase& other) { other.Pilots()->Delete(other.Pilots()->Item(QStringLiteral("Bob"))); }},
    };
    for (const auto& [changed, changeOf] : changes) {
        const auto& change = changeOf;
        for (const Road& road : ChangesOfBob()) {
            for (const bool holding : {false, true}) {
                // A delete and a rename leave the same: the lock taken after the change is tried with one of them.
                if (holding && std::string(changed) == "deleted") continue;
                SCOPED_TRACE(std::string("Bob ") + changed + " and made again elsewhere, then " + road.what +
                             (holding ? ", his lock taken after it" : ""));
                QTemporaryDir folder;
                KytDatabase program;
                program.OpenDatabase(folder.path());
                MakeAnnAndBob(program);
                kyttest::OtherProgram(folder.path(), [&](KytDatabase& other) {
                    change(other);
                    MakeNewBob(other);
                });
                const auto before = kyttest::TreeBytes(folder.path(), false);
                std::optional<CrewMemberLock> held;
                if (holding) {
                    held.emplace(folder.path(), QStringLiteral("Bob"));
                    ASSERT_TRUE(held->TryAcquire());
                }
                try {
                    road.run(program);
                    ADD_FAILURE() << "nothing was said";
                } catch (const KytError& error) {
                    EXPECT_TRUE(error.Description().contains(kChanged)) << error.Description().toStdString();
                }
                held.reset();
                EXPECT_EQ(kyttest::TreeBytes(folder.path(), false), before);
                const auto bob = program.Pilots()->Item(QStringLiteral("Bob"));
                EXPECT_TRUE(bob->PasswordMatches(QStringLiteral("pw-new")));
                EXPECT_FALSE(bob->PasswordMatches(QStringLiteral("pw-old")));
                EXPECT_EQ(bob->Days()->Item(kDay)->Remarks(), "new Bob's");
                program.CloseDatabase();
            }
        }
    }
}

// What this program itself wrote is no other program's change: saves with the crew member shown (their lock held
// throughout) and without, in turn, then a rename and a delete, all go ahead.
TEST_F(StaleViewTest, ThisProgramsOwnSavesAreNeverTakenForAnothersChange) {
    QTemporaryDir folder;
    KytDatabase program;
    program.OpenDatabase(folder.path());
    MakeAnnAndBob(program);
    bool first = true;
    for (const bool shown : {true, false, true, false}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        std::optional<CrewMemberLock> window;
        if (shown) {
            window.emplace(folder.path(), QStringLiteral("Bob"));
            ASSERT_TRUE(window->TryAcquire());
            ASSERT_NO_THROW(Data::RefuseChangedPilot(QStringLiteral("Bob")));
        }
        for (const Road& road : ChangesOfBob()) {
            const std::string what = road.what;
            // The changes of the crew list are made at the end; what is deleted, once.
            if (what == "deleted" || what == "renamed" || what == "saved as" || what == "settings copied to" ||
                (what == "opened" && shown) || (!first && what.find("deleted") != std::string::npos))
                continue;
            EXPECT_NO_THROW(road.run(program)) << what;
        }
        first = false;
    }
    EXPECT_NO_THROW(program.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Cid")));
    EXPECT_NO_THROW(program.Pilots()->Item(QStringLiteral("Cid"))->Days()->Item(kDay)->setRemarks("Cid's"));
    EXPECT_NO_THROW(program.Pilots()->Delete(program.Pilots()->Item(QStringLiteral("Cid"))));
    EXPECT_FALSE(program.Pilots()->Exists(QStringLiteral("Cid")));
}

// A rename keeps the renaming program's hold from start to end: stopped before the lock call of every taking during
// the rename, a second program can take neither the crew member's old name while their files are under
// it nor the new one once they are there, in any letter case; after it the window holds them under the new name.
TEST_F(StaleViewTest, ARenameKeepsThisProgramsHoldWithoutAMomentUnheld) {
    for (const QString& newName : {QStringLiteral("Zed"), QStringLiteral("ANN")}) {
        SCOPED_TRACE(newName.toStdString());
        QTemporaryDir folder;
        KytDatabase program;
        program.OpenDatabase(folder.path());
        program.Pilots()->Add(QStringLiteral("Ann"))->Save();
        CrewMemberLock shown(folder.path(), QStringLiteral("Ann"));
        ASSERT_TRUE(shown.TryAcquire());
        int stops = 0;
        QStringList takenBySecond;
        LockFile::SetStepHook([&](const char* call) {
            // Just before a taking's lock call: where a hold was let go to be taken again, neither name is held now.
            if (QByteArray(call) != "lock") return 0;
            ++stops;
            // The name the crew member's day file stands under now, in the folder's own spelling.
            const QStringList dayFiles = QDir(folder.path()).entryList({QStringLiteral("*.60D")}, QDir::Files);
            for (const QString& dayFile : dayFiles) {
                const QString name = dayFile.chopped(4);
                if (kyttest::CrewLockHolder(folder.path(), name).Held())
                    takenBySecond << name + QStringLiteral(" at ") + QString::fromLatin1(call);
            }
            return 0;
        });
        try {
            program.Pilots()->Rename(QStringLiteral("Ann"), newName);
        } catch (...) {
            LockFile::SetStepHook(nullptr);
            throw;
        }
        LockFile::SetStepHook(nullptr);
        EXPECT_EQ(takenBySecond, QStringList());
        EXPECT_TRUE(shown.IsHeld());
        EXPECT_EQ(shown.Name(), newName);
        EXPECT_FALSE(kyttest::CrewLockHolder(folder.path(), newName).Held());
        // The window's hold is the one the renamed crew member's saves go on under.
        EXPECT_NO_THROW(program.Pilots()->Item(newName)->Days()->Item(kDay)->setRemarks(QStringLiteral("after")));
        if (newName == "Zed") EXPECT_GT(stops, 0);
    }
}

}  // namespace
