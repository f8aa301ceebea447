// A crew member this program holds (as its main window does) on a share whose locks stay with one mount: another
// program, through a second mount of the folder, deletes, renames or changes them all the same. This program's next
// save of theirs checks the file it replaces against what it last read or wrote there, through an open that reaches
// the server past the share's remembered looks, and is refused with what became of them, writing nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

using Through = kyttest::FuseMirror::Through;

constexpr double kDay = 45000.0;
const QString kAnn = QStringLiteral("Ann");

std::shared_ptr<Pilot> Ann(KytDatabase& db) {
    return db.Pilots()->Item(kAnn);
}

// A save road of one of Ann's files, with the text it stores there and where a view shows it.
struct Road {
    const char* what;
    std::function<void(KytDatabase&, const QString&)> save;
    std::function<QString(KytDatabase&)> shown;
};

std::vector<Road> Roads() {
    return {
        {"day saved",
         [](KytDatabase& db, const QString& text) {
             const auto hours = Ann(db)->Days()->Item(kDay)->Hours();
             hours->DutyInfo = text;
             hours->Save(0);
         },
         [](KytDatabase& db) { return Ann(db)->Days()->Item(kDay)->Hours()->DutyInfo; }},
        {"remark saved", [](KytDatabase& db, const QString& text) { Ann(db)->Days()->Item(kDay)->setRemarks(text); },
         [](KytDatabase& db) { return Ann(db)->Days()->Item(kDay)->Remarks(); }},
        {"settings saved",
         [](KytDatabase& db, const QString& text) {
             const auto settings = Ann(db)->Settings();
             settings->setEmailAddress(text + QStringLiteral("@example.org"));
             settings->Save();
         },
         [](KytDatabase& db) { return Ann(db)->Settings()->EmailAddress().section(u'@', 0, 0); }},
        {"logbook entry saved",
         [](KytDatabase& db, const QString& text) {
             const auto entry = Ann(db)->Logbook()->Item(kDay)->Item(1);
             entry->setDetails(text);
             entry->Save();
         },
         [](KytDatabase& db) { return Ann(db)->Logbook()->Item(kDay)->Item(1)->Details(); }},
        {"aircraft type saved",
         [](KytDatabase& db, const QString& text) {
             const auto type = Ann(db)->AircraftTypes()->Item(QStringLiteral("C172"));
             type->setRemarks(text);
             type->Save();
         },
         [](KytDatabase& db) { return Ann(db)->AircraftTypes()->Item(QStringLiteral("C172"))->Remarks(); }},
    };
}

// Ann with a day, a remark, a logbook entry and an aircraft type, beside Bob.
void MakeAnnAndBob(KytDatabase& program) {
    program.Pilots()->Add(QStringLiteral("Bob"))->Save();
    program.Pilots()->Add(kAnn)->Save();
    const auto entry = Ann(program)->Logbook()->Item(kDay)->Add();
    entry->setDetails(QStringLiteral("made"));
    entry->Save();
    const auto type = Ann(program)->AircraftTypes()->Add();
    type->setTheType(QStringLiteral("C172"));
    type->Save();
    for (const Road& road : Roads()) road.save(program, QStringLiteral("made"));
}

// What the other program does to Ann through its own mount.
struct Change {
    const char* what;
    // Of the road this program then takes.
    std::function<void(KytDatabase&, const Road&)> run;
    // How this program's save is refused (its start), or null where it lands.
    const char* told;
    // Whether the name still holds Ann after it.
    bool stays = true;
};

const std::vector<Change> kChanges = {
    {"left as they were", [](KytDatabase&, const Road&) {}, nullptr},
    {"deleted", [](KytDatabase& db, const Road&) { db.Pilots()->Delete(Ann(db)); },
     "'Ann' was renamed or deleted in another program.", false},
    {"renamed", [](KytDatabase& db, const Road&) { db.Pilots()->Rename(kAnn, QStringLiteral("Zed")); },
     "'Ann' was renamed ", false},
    {"changed in the file the save replaces",
     [](KytDatabase& db, const Road& road) { road.save(db, QStringLiteral("theirs")); },
     "'Ann' was changed in another program"},
};

// The files of the folder that differ between two of its trees (kyttest::TreeBytes), each named once.
QStringList Differing(const std::map<QString, std::string>& before, const std::map<QString, std::string>& after) {
    QStringList names;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end() || now->second != bytes) names << name;
    }
    for (const auto& [name, bytes] : after) {
        if (!before.contains(name)) names << name;
    }
    return names;
}

// Runs the change in a program of its own through the mount; false where it failed.
bool ChangedThrough(const QString& mount, const Change& change, const Road& road) {
    const pid_t other = fork();
    if (other == 0) {
        try {
            KytDatabase program;
            program.OpenDatabase(mount + u'/');
            change.run(program, road);
            program.CloseDatabase();
        } catch (const KytError&) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(other, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The two mounts of one folder: sshfs with its defaults, and bindfs with the stamps sshfs gives, whose looks the
// folder answers at once.
struct Mount {
    const char* what;
    Through through;
    QString options;
};
const Mount kSshfs{"sshfs", Through::kSshfs, {}};
const Mount kBindfs{"bindfs", Through::kBindfs, QStringLiteral("ctime-from-mtime")};

// One case: the change another program makes through its mount, and the road this program then saves by.
struct Case {
    const Mount& mount;
    const Change& change;
    const Road& road;
};

const std::vector<Road> kRoads = Roads();

class HeldCrewMemberOnAShare : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_seed = new QTemporaryDir;
        kyttest::OtherProgram(s_seed->path(), MakeAnnAndBob);
    }
    static void TearDownTestSuite() {
        delete s_seed;
        s_seed = nullptr;
    }

    // This program holds Ann through one mount and saves by every road twice, each finding what the others wrote as
    // its own; another program changes her through another mount; this program saves her by the road, still holding
    // her or once it let her go (`letGo`). False where the mounts cannot be made (the reason told).
    bool Run(const Case& c, bool letGo) {
        SCOPED_TRACE(std::string(c.mount.what) + ": Ann " + c.change.what + " through another mount, then " +
                     c.road.what + (letGo ? " once the hold was let go" : ""));
        QTemporaryDir folder;
        for (const QString& name : QDir(s_seed->path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(QFile::copy(QDir(s_seed->path()).filePath(name), folder.filePath(name)));
        QTemporaryDir points;
        const QString here = points.filePath(QStringLiteral("here"));
        const QString there = points.filePath(QStringLiteral("there"));
        const kyttest::FuseMirror mine(folder.path(), here, false, c.mount.options, c.mount.through);
        if (!mine.Why().isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.mount.what << ": " << mine.Why().toStdString() << std::endl;
            return false;
        }
        const kyttest::FuseMirror theirs(folder.path(), there, false, c.mount.options, c.mount.through);
        EXPECT_EQ(theirs.Why(), QString());
        KytDatabase program;
        program.OpenDatabase(here + u'/');
        std::optional<CrewMemberLock> held(std::in_place, Data::GetDataDirectory(), kAnn);
        EXPECT_TRUE(held->TryAcquire());
        for (const QString& text : {QStringLiteral("mine 1"), QStringLiteral("mine 2")}) {
            for (const Road& each : kRoads) EXPECT_NO_THROW(each.save(program, text)) << each.what;
        }
        EXPECT_TRUE(ChangedThrough(there, c.change, c.road));
        if (letGo) held.reset();
        const auto before = kyttest::TreeBytes(folder.path(), false);
        if (!c.change.told) {
            EXPECT_NO_THROW(c.road.save(program, QStringLiteral("mine 3")));
            EXPECT_EQ(c.road.shown(program), "mine 3");
            return true;
        }
        try {
            c.road.save(program, QStringLiteral("mine 3"));
            ADD_FAILURE() << "the save was told done";
        } catch (const KytError& error) {
            EXPECT_TRUE(error.Description().startsWith(QLatin1String(c.change.told)))
                << error.Description().toStdString();
        }
        // Nothing of the save refused is written.
        EXPECT_EQ(Differing(before, kyttest::TreeBytes(folder.path(), false)), QStringList());
        if (!c.change.stays) {
            EXPECT_FALSE(Data::FindPilotEntry(kAnn));
            return true;
        }
        // The view read anew shows the other program's save, and the save tried again lands.
        EXPECT_EQ(c.road.shown(program), "theirs");
        EXPECT_NO_THROW(c.road.save(program, QStringLiteral("mine 3")));
        EXPECT_EQ(c.road.shown(program), "mine 3");
        return true;
    }

    static QTemporaryDir* s_seed;
};

QTemporaryDir* HeldCrewMemberOnAShare::s_seed = nullptr;

const Change& kLeft = kChanges[0];
const Change& kDeleted = kChanges[1];
const Change& kRenamed = kChanges[2];
const Change& kChanged = kChanges[3];

// Each road's own file changed through either mount; through sshfs, whose looks still show her files for a while,
// Ann deleted or renamed.
TEST_F(HeldCrewMemberOnAShare, ASaveUnderTheHoldChecksTheFileItReplacesAgainstWhatThisProgramLastReadOrWrote) {
    std::vector<Case> cases;
    for (const Road& road : kRoads) {
        cases.push_back({kSshfs, kChanged, road});
        cases.push_back({kSshfs, kDeleted, road});
        cases.push_back({kBindfs, kChanged, road});
    }
    cases.push_back({kSshfs, kRenamed, kRoads[0]});
    cases.push_back({kSshfs, kRenamed, kRoads[3]});
    for (const Case& c : cases) {
        if (!Run(c, false)) return;
    }
}

// The hold let go meanwhile: what this program's saves left is noted as its own only where the files hold it.
TEST_F(HeldCrewMemberOnAShare, ASaveOnceTheHoldIsLetGoIsCheckedAgainstWhatThisProgramLastReadOrWrote) {
    std::vector<Case> cases;
    for (const Road& road : kRoads) cases.push_back({kSshfs, kChanged, road});
    cases.push_back({kBindfs, kChanged, kRoads[4]});
    cases.push_back({kSshfs, kDeleted, kRoads[0]});
    cases.push_back({kSshfs, kLeft, kRoads[0]});
    for (const Case& c : cases) {
        if (!Run(c, true)) return;
    }
}

}  // namespace
