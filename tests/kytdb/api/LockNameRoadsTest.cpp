// Anything at a crew member's lock name, or at the ".rmlock" name earlier versions used beside it, is a lock nobody
// can take: every road of the library that would change that crew member (or bring files under that name) is refused
// with the entry named, and no file changes; with another program holding the lock or not.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "kytdb/settings/PilotSettingsSectorTotal.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// The day on which both seeded crew members have a remark; the save road writes to the next one,
// 45001.
constexpr double kDay = 45000.0;

// One sort of entry to plant: its label for the trace, the words the refusal must use for it, and
// how to make it at `path`. `other` is a file outside the data folder that the link kinds start
// from; `make` returns false when the system refuses.
struct Kind {
    const char* label;
    const char* named;
    std::function<bool(const QString& path, const QString& other)> make;
};

const Kind kKinds[] = {
    {"folder", "a folder", [](const QString& path, const QString&) { return QDir().mkdir(path); }},
    {"fifo", "a named pipe (FIFO)",
     [](const QString& path, const QString&) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }},
    {"dangling link", "a link that leads nowhere",
     [](const QString& path, const QString& other) { return QFile::link(other + QStringLiteral("-gone"), path); }},
    {"link to a file", "a link", [](const QString& path, const QString& other) { return QFile::link(other, path); }},
    {"socket", "a socket", [](const QString& path, const QString&) { return kyttest::MakeSocket(path); }},
};

// Every entry of the folder, as the system gives it, but the lock files the roads may leave and the planted one.
std::map<QString, std::string> Entries(const QString& folder, const QString& planted) {
    // Maps each name to its mode, size, inode and time of last change, so a file rewritten in
    // place and one replaced by a new file of equal size both show as a difference.
    std::map<QString, std::string> entries;
    // The System flag brings in pipes, sockets and dangling links, which the listing would
    // otherwise pass over.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        // A planted ".cat.kytlock.rmlock" ends in neither suffix, so it has to be left out by its
        // own name; a ".rmlock" entry that was not planted would count as a change.
        if (name == planted || name.endsWith(QStringLiteral(".kytlock")) || name.endsWith(QStringLiteral(".lock")))
            continue;
        // Uses lstat so that a link is described as itself and not as its target, which also lets
        // a dangling link be recorded.
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) continue;
        entries[name] = std::to_string(info.st_mode) + ' ' + std::to_string(info.st_size) + ' ' +
                        std::to_string(info.st_ino) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
                        std::to_string(info.st_mtim.tv_nsec);
    }
    return entries;
}

class LockNameRoads : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
        ASSERT_TRUE(root.isValid());
    }

    // A fresh folder of Ann and Cat, open.
    QString Folder(int number) {
        const QString folder = QDir(root.path()).filePath(QString::number(number));
        EXPECT_TRUE(QDir().mkpath(folder));
        // Replaces the database object of the round before; the new one opens the new folder
        // before anything is seeded.
        db = std::make_unique<KytDatabase>();
        db->OpenDatabase(folder);
        for (const char* name : {"Ann", "Cat"}) {
            db->Pilots()->Add(QString::fromLatin1(name))->Save();
            db->Pilots()->Item(QString::fromLatin1(name))->Days()->Item(kDay)->setRemarks(QStringLiteral("Line check"));
        }
        return folder;
    }

    // On Linux this folder is held in memory, which suits the many small folders made below.
    QTemporaryDir root{QStringLiteral("/dev/shm/kyt-locknames-XXXXXX")};
    // Declared after `root` so that it is destroyed first, while its folder still exists.
    std::unique_ptr<KytDatabase> db;
};

// Runs 7 roads against 5 kinds of entry in 3 situations (at the lock name, at the old name, at the
// old name with the lock held), 105 rounds in all. Each round seeds a folder, plants the entry,
// runs the road and compares the folder with its state just before.
TEST_F(LockNameRoads, EveryRoadIsRefusedWithTheEntryNamedAndNothingChanges) {
    struct Road {
        // Shown in the trace, so a failure tells which road it came from.
        const char* label;
        // The crew member whose lock name holds the entry.
        const char* lockOf;
        // Makes the change on the freshly seeded folder; a refusal must leave it as a KytError.
        std::function<void(KytDatabase&)> run;
    };
    // Lock names are in lower case whatever the spelling of the crew member: "Cat" is guarded by
    // ".cat.kytlock", and both "Dan" and "DAN" by ".dan.kytlock". The rename is listed twice
    // because it needs the old name and the new one.
    const Road roads[] = {
        {"save", "cat",
         [](KytDatabase& db) {
             // No Save follows: setting the remark is itself the change that must be refused.
             db.Pilots()->Item(QStringLiteral("Cat"))->Days()->Item(kDay + 1)->setRemarks(QStringLiteral("x"));
         }},
        {"rename from", "cat",
         [](KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Cat"), QStringLiteral("Dan")); }},
        {"rename to", "dan",
         [](KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Ann"), QStringLiteral("Dan")); }},
        {"delete", "cat",
         [](KytDatabase& db) { db.Pilots()->Delete(db.Pilots()->Item(QStringLiteral("Cat"))); }},
        {"new", "dan", [](KytDatabase& db) { db.Pilots()->Add(QStringLiteral("DAN"))->Save(); }},
        {"save as", "dan", [](KytDatabase&) { Data::CopyPilot(QStringLiteral("Ann"), QStringLiteral("DAN")); }},
        {"copy of settings", "cat",
         [](KytDatabase& db) {
             const auto source = db.Pilots()->Item(QStringLiteral("Ann"))->Settings();
             // Gives the source a value of its own, so that a copy that went through would have
             // something to write.
             source->SectorTotal(1)->setDays(41);
             auto options = std::make_shared<PilotSettingsCopyOptions>();
             options->CopySectors = true;
             auto crew = std::make_shared<Collection<Pilot>>();
             crew->Add(db.Pilots()->Item(QStringLiteral("Cat")));
             const QStringList skipped = source->CopyToAll(options, crew);
             // CopyToAll returns the crew members it passed over instead of throwing, so their
             // texts are raised here as an error and judged like those of the other roads.
             if (!skipped.isEmpty()) throw KytError(1, skipped.join(u' '));
         }},
    };
    int number = 0;
    for (const Road& road : roads) {
        for (const Kind& kind : kKinds) {
            for (const bool atOldName : {false, true}) {
                for (const bool held : {false, true}) {
                    if (held && !atOldName) continue;  // nobody can hold a lock whose name holds no file
                    SCOPED_TRACE(std::string(road.label) + ", " + kind.label + (atOldName ? " at .rmlock" : "") +
                                 (held ? ", held by another program" : ""));
                    const QString folder = Folder(++number);
                    const QString lockName = QLatin1Char('.') + QString::fromLatin1(road.lockOf) +
                                             QStringLiteral(".kytlock");
                    // For "cat" this gives ".cat.kytlock", or ".cat.kytlock.rmlock" at the old
                    // name.
                    const QString planted = lockName + (atOldName ? QStringLiteral(".rmlock") : QString());
                    const QString path = QDir(folder).filePath(planted);
                    // Lives until the end of the round, so the lock stays held while the road
                    // runs. The refusal must still name the planted entry and not the holder.
                    std::unique_ptr<LockFile> other;
                    if (held) {
                        other = std::make_unique<LockFile>(QDir(folder).filePath(lockName));
                        ASSERT_EQ(other->Take(), LockFile::State::Held);
                    }
                    // Lies beside the data folder, outside what Entries lists, so its bytes are
                    // compared separately to show that nothing was written through a link.
                    const QString otherFile = QDir(root.path()).filePath(QStringLiteral("other-%1").arg(number));
                    kyttest::WriteAll(otherFile, "another user's file");
                    // The lock file the seeding saves made gives way to the entry.
                    QFile::remove(path);
                    // Making any of these entries fails if the name is still taken, so a lock file
                    // that was not removed ends the test here.
                    ASSERT_TRUE(kind.make(path, otherFile));
                    // Taken after the planting, so only what the road does can make a difference.
                    const auto before = Entries(folder, planted);
                    // Stays empty if the road goes through, and the text checks below then fail.
                    QString refusal;
                    try {
                        road.run(*db);
                    } catch (const KytError& error) {
                        refusal = error.Description();
                    }
                    EXPECT_TRUE(refusal.contains(u'\'' + path + QStringLiteral("' is ") +
                                                 QString::fromLatin1(kind.named)))
                        << refusal.toStdString();
                    EXPECT_TRUE(refusal.contains(QStringLiteral("not a lock file of Kyt"))) << refusal.toStdString();
                    EXPECT_EQ(Entries(folder, planted), before);
                    EXPECT_EQ(kyttest::ReadAll(otherFile), "another user's file");
                    // Lets go of this round's folder before `other` releases its lock and the next
                    // folder is opened.
                    db.reset();
                }
            }
        }
    }
}

}  // namespace
