// What a load finds in the data folder is only read: it writes no file, a crew member whose files are damaged is
// listed as such and left out of the table (the others load), and a crew member another program renames while the
// folder is read is read again, never written. The library's state is per thread, so a thread with its own database
// object stands for another program.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/GlobalOptionsRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "tests/support/ChangingProgram.h"
#include "tests/support/FolderWatch.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/StoppedChange.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// Every entry of the folder (hidden ones too) by name: what it is, its bytes and its modification time.
std::map<QString, QString> FolderState(const QString& folder) {
    std::map<QString, QString> state;
    const auto entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        struct stat st {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        QString text = QString::number(st.st_mode) + u' ' + QString::number(st.st_mtim.tv_sec) + u'.' +
                       QString::number(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) text += u' ' + QString::fromLatin1(kyttest::ReadAll(info.filePath()).toHex());
        state[info.fileName()] = text;
    }
    return state;
}

// The same without the lock files, which a road that takes a lock makes once and leaves.
std::map<QString, QString> FolderStateWithoutLocks(const QString& folder) {
    auto state = FolderState(folder);
    std::erase_if(state, [](const auto& entry) { return entry.first.endsWith(QStringLiteral(".kytlock")); });
    return state;
}

class ReadingWritesNothingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        ASSERT_TRUE(m_dir.isValid());
        folder = m_dir.path() + QStringLiteral("/");
        // Made by another program: this thread's state stays unloaded until the test opens the folder.
        kyttest::OtherProgram(m_dir.path(), [](KytDatabase& other) {
            for (const char* name : {"Ann", "Cat"}) {
                auto pilot = other.Pilots()->Add(QString::fromLatin1(name));
                pilot->setPassword(QString::fromLatin1(name) + QStringLiteral("-secret"));
                pilot->Save();
            }
        });
    }
    QString Path(const QString& name) const { return folder + name; }

    QString folder;

private:
    QTemporaryDir m_dir;
};

// What stands under a name of Cat's files, and what the load makes of it: the reason Cat is listed as damaged for,
// or an empty text where Cat loads.
struct Entry {
    const char* what;
    std::function<void(const QString& path, const QString& annsFile)> make;
};

TEST_F(ReadingWritesNothingTest, WhatStandsUnderEachCrewFileNameDamagesOnlyThatCrewMember) {
    const std::vector<Entry> entries{
        {"missing", [](const QString& path, const QString&) { QFile::remove(path); }},
        {"empty", [](const QString& path, const QString&) { kyttest::WriteAll(path, {}); }},
        {"short",
         [](const QString& path, const QString&) { kyttest::WriteAll(path, kyttest::ReadAll(path).left(100)); }},
        {"fifo",
         [](const QString& path, const QString&) {
             QFile::remove(path);
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         }},
        {"folder",
         [](const QString& path, const QString&) {
             QFile::remove(path);
             ASSERT_TRUE(QDir().mkdir(path));
         }},
        {"dangling link",
         [](const QString& path, const QString&) {
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path));
         }},
        {"link to Ann's",
         [](const QString& path, const QString& annsFile) {
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(annsFile, path));
         }},
        {"second name of Ann's",
         [](const QString& path, const QString& annsFile) {
             QFile::remove(path);
             ASSERT_EQ(::link(QFile::encodeName(annsFile).constData(), QFile::encodeName(path).constData()), 0);
         }},
    };
    const auto same = [&](const char* extension) {
        return QStringLiteral("is the same file as '") + Path(QStringLiteral("Ann") + QLatin1String(extension)) + u'\'';
    };
    // Per extension, per entry (in the order above): why Cat is damaged, "" where Cat loads, "-" where Cat is no
    // crew member at all (no day file).
    const std::map<QString, std::vector<QString>> expected{
        {".60C",
         {"is missing", "is empty", "is cut short (100 bytes)", "is a named pipe (FIFO)", "is a folder",
          "is a link that leads nowhere", "is a link", same(".60C")}},
        {".60D",
         {"-", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", "", same(".60D")}},
        {".60R",
         {"", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", "", same(".60R")}},
        {".60L",
         {"", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", "", same(".60L")}},
        {".60A",
         {"", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", "", same(".60A")}},
    };
    QTemporaryDir pristine;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(Path(name), pristine.path() + u'/' + name);
    for (const auto& [extension, reasons] : expected) {
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(extension.toStdString() + " " + entries[i].what);
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            for (const QString& name : QDir(pristine.path()).entryList(QDir::Files | QDir::Hidden))
                QFile::copy(pristine.path() + u'/' + name, Path(name));
            entries[i].make(Path(QStringLiteral("Cat") + extension), Path(QStringLiteral("Ann") + extension));
            const auto before = FolderState(folder);

            KytDatabase database;
            database.OpenDatabase(folder);
            database.Refresh();
            const auto after = FolderState(folder);
            for (const auto& [name, state] : after) {
                const auto found = before.find(name);
                EXPECT_TRUE(found != before.end() && found->second == state)
                    << "the load changed " << name.toStdString();
            }
            EXPECT_EQ(after.size(), before.size());
            ASSERT_TRUE(database.Pilots()->Exists(QStringLiteral("Ann")));
            EXPECT_NE(database.Pilots()->Item(QStringLiteral("Ann"))->PasswordMatches(QStringLiteral("Ann-secret")), 0);
            const QString& reason = reasons[i];
            if (reason != QStringLiteral("-")) EXPECT_EQ(database.PilotNamesWithoutDayFile(), QStringList());
            const QString damaged = database.DamagedPilotText(QStringLiteral("cat"));
            if (reason.isEmpty()) {
                EXPECT_TRUE(damaged.isEmpty()) << damaged.toStdString();
                ASSERT_TRUE(database.Pilots()->Exists(QStringLiteral("Cat")));
                EXPECT_NE(database.Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QStringLiteral("Cat-secret")),
                          0);
                EXPECT_EQ(database.Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QString()), 0);
            } else if (reason == QStringLiteral("-")) {
                EXPECT_TRUE(damaged.isEmpty());
                EXPECT_FALSE(database.Pilots()->Exists(QStringLiteral("Cat")));
                // Never without a word: the files that stay are told, none of them opened.
                EXPECT_EQ(database.PilotNamesWithoutDayFile(), QStringList{QStringLiteral("Cat")});
                const QString left = database.PilotsWithoutDayFile().value(0);
                for (const char* other : {".60A", ".60C", ".60L", ".60R"})
                    EXPECT_TRUE(left.contains(u'\'' + Path(QStringLiteral("Cat") + QLatin1String(other)) + u'\''))
                        << left.toStdString();
            } else {
                EXPECT_FALSE(database.Pilots()->Exists(QStringLiteral("Cat")));
                // What is no file of theirs must be moved out first: a restore replaces no such entry.
                const bool inTheWay = !reason.startsWith(QStringLiteral("is missing")) &&
                                      !reason.startsWith(QStringLiteral("is empty")) &&
                                      !reason.startsWith(QStringLiteral("is cut short")) &&
                                      !reason.startsWith(QStringLiteral("is the same file"));
                // A folder is named as what it is, anything else as the file.
                const QString named =
                    reason == QStringLiteral("is a folder") ? QStringLiteral("'") : QStringLiteral("the file '");
                EXPECT_EQ(damaged, QStringLiteral("'Cat' cannot be opened: ") + named + Path("Cat" + extension) +
                                       QStringLiteral("' ") + reason +
                                       (inTheWay ? QStringLiteral(". Move it out of the data folder, then restore the "
                                                                  "crew member from a backup with Archive / Transfer "
                                                                  "Data > Restore.")
                                                 : QStringLiteral(". Restore the crew member from a backup with "
                                                                  "Archive / Transfer Data > Restore.")));
                EXPECT_EQ(database.DamagedPilots(), QStringList{damaged});
                EXPECT_THROW(database.Pilots()->Item(QStringLiteral("Cat")), KytError);
                // No road writes over what is left of them: no rename, no new crew member of the name.
                EXPECT_THROW(database.Pilots()->Rename(QStringLiteral("Cat"), QStringLiteral("Dog")), KytError);
                EXPECT_THROW(database.Pilots()->Add(QStringLiteral("Cat"))->Save(), KytError);
                // A new name of theirs, in any letter case, is refused as a damaged crew member's, with the load's
                // text.
                for (const QString& name : {QStringLiteral("Cat"), QStringLiteral("CAT"), QStringLiteral("cat")}) {
                    EXPECT_EQ(database.Pilots()->NewNameIsValid(name),
                              QStringLiteral("The name is taken by a damaged crew member of this folder, whom the "
                                             "crew summary's List... window names: ") +
                                  damaged);
                    try {
                        database.Pilots()->Add(name)->Save();
                        ADD_FAILURE() << "made " << name.toStdString();
                    } catch (const KytError& error) {
                        EXPECT_TRUE(error.Description().contains(damaged)) << error.Description().toStdString();
                    }
                }
                // Only the lock files those roads took, which stay once made and name their last taker.
                const auto withoutLocks = [](std::map<QString, QString> state) {
                    std::erase_if(state,
                                  [](const auto& entry) { return entry.first.endsWith(QStringLiteral(".kytlock")); });
                    return state;
                };
                EXPECT_TRUE(withoutLocks(FolderState(folder)) == withoutLocks(before));
            }
            database.CloseDatabase();
        }
    }
}

// Older files (settings of the oldest layout with an enciphered password, no tail, a data version before every
// upgrade, no logbook, types or remarks file) are read as they are: the load writes nothing.
TEST_F(ReadingWritesNothingTest, ALoadOfOlderFilesLeavesEveryFileAsItWas) {
    QByteArray settings = kyttest::ReadAll(Path("Cat.60C")).left(SetupOptionsRecord::kMainLength);
    settings.replace(3270, 20, QByteArray(20, ' '));
    kyttest::WriteAll(Path("Cat.60C"), settings);
    QByteArray annSettings = kyttest::ReadAll(Path("Ann.60C"));
    annSettings.replace(10143, 60, QByteArray(60, '\0'));  // no hash: converted at a read
    annSettings.replace(10040, 2, QByteArray(2, '\0'));    // required flags not set yet
    kyttest::WriteAll(Path("Ann.60C"), annSettings);
    for (const char* extension : {".60L", ".60A", ".60R"}) QFile::remove(Path(QStringLiteral("Cat") + extension));
    const auto before = FolderState(folder);

    KytDatabase database;
    database.OpenDatabase(folder);
    database.Refresh();
    database.Pilots()->Item(QStringLiteral("Cat"))->Refresh();
    EXPECT_EQ(FolderState(folder), before);

    EXPECT_NE(database.Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QString()), 0);
    EXPECT_NE(database.Pilots()->Item(QStringLiteral("Ann"))->PasswordMatches(QString()), 0);
}

// The administrator's settings and the shared files are read as a crew member's are: cut short or empty (the
// administrator's missing too, from a folder that holds crew members) they are told, and no load or refresh writes
// them. Damaged administrator's settings match no password, not even a blank one, and are never written over.
TEST_F(ReadingWritesNothingTest, DamagedAdministratorsSettingsAndSharedFilesAreToldAndNoLoadWritesThem) {
    kyttest::OtherProgram(folder, [](KytDatabase& other) {
        other.Administrator()->SetPassword(QStringLiteral("boss"));
        kyttest::AddAircraft(QStringLiteral("VH-AAA"));
        kyttest::AddAircraft(QStringLiteral("VH-BBB"));
    });
    const auto cut = [](qsizetype length) {
        return [length](const QString& path) { kyttest::WriteAll(path, kyttest::ReadAll(path).left(length)); };
    };
    const auto remove = [](const QString& path) { QFile::remove(path); };
    const QString adminDamaged = QStringLiteral(
        ": the administrator's password cannot be checked, so the administrator's commands stay closed until the file "
        "is restored.");
    const QString optionsRead = QStringLiteral(": its options are read as far as they are whole");
    const QString registerRead = QStringLiteral(": the aircraft register is read as far as its aircraft are whole");
    struct Case {
        const char* file;
        std::function<void(const QString&)> damage;
        QString told;
        QString consequence;
    };
    const std::vector<Case> cases{
        {"Admin.60C", cut(100), QStringLiteral("is cut short (100 bytes)"), adminDamaged},
        {"Admin.60C", cut(3000), QStringLiteral("is cut short (3000 bytes)"), adminDamaged},
        {"Admin.60C", cut(0), QStringLiteral("is empty"), adminDamaged},
        {"Admin.60C", remove, QStringLiteral("is missing, so no administrator's password is set in this folder"), {}},
        {"GlobalOptions.dat", cut(500), QStringLiteral("is cut short (500 bytes)"), optionsRead},
        {"GlobalOptions.dat", cut(0), QStringLiteral("is empty"), optionsRead},
        {"Aircraft.dat", cut(100), QStringLiteral("is cut short (100 bytes)"), registerRead},
        {"Aircraft.dat", cut(20), QStringLiteral("is cut short (20 bytes)"), registerRead},
        {"Aircraft.dat", cut(0), QStringLiteral("is empty"), registerRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.file), c.told).toStdString());
        const QString path = Path(QLatin1String(c.file));
        const QByteArray whole = kyttest::ReadAll(path);
        c.damage(path);
        const auto before = FolderState(folder);
        KytDatabase database;
        database.OpenDatabase(folder);
        database.Refresh();
        // The agreement given over damaged settings holds for the run alone.
        if (c.consequence == adminDamaged) database.UserLicenceAgreement()->Agree();
        database.OpenDatabase(folder);
        EXPECT_EQ(FolderState(folder), before);
        ASSERT_EQ(database.DamagedSharedFiles().size(), 1);
        const QString told = database.DamagedSharedFiles().first();
        EXPECT_TRUE(told.contains(u'\'' + path + QStringLiteral("' ") + c.told)) << told.toStdString();
        EXPECT_TRUE(told.contains(c.consequence)) << told.toStdString();
        EXPECT_EQ(database.Pilots()->Count(), 2);
        const bool damagedAdmin = c.consequence == adminDamaged;
        EXPECT_EQ(database.Administrator()->Damage().isEmpty(), !damagedAdmin);
        if (damagedAdmin) {
            for (const QString& entry : {QString(), QStringLiteral("boss")})
                EXPECT_FALSE(database.Administrator()->PasswordMatches(entry));
            EXPECT_THROW(database.Administrator()->SetPassword(QStringLiteral("new")), KytError);
            EXPECT_EQ(FolderState(folder), before);
        }
        if (c.consequence == optionsRead) {
            // A change of an option, under the folder's lock, writes the options whole.
            const auto options = database.Options();
            options->setAutomaticBackupFolder(QStringLiteral("Elsewhere"));
            options->Save();
            EXPECT_EQ(kyttest::ReadAll(path).size(), GlobalOptionsRecord::kLength);
            // With what the load completed in memory: the next load finds nothing to complete.
            const auto written = FolderState(folder);
            database.OpenDatabase(folder);
            EXPECT_EQ(FolderState(folder), written);
            EXPECT_TRUE(database.DamagedSharedFiles().isEmpty());
            EXPECT_EQ(database.Options()->AutomaticBackupFolder(), QStringLiteral("Elsewhere"));
        }
        database.CloseDatabase();
        kyttest::WriteAll(path, whole);
    }
    // A missing administrator's file is made when the user sets a password.
    QFile::remove(Path("Admin.60C"));
    KytDatabase database;
    database.OpenDatabase(folder);
    EXPECT_TRUE(database.Administrator()->PasswordMatches(QString()));
    database.Administrator()->SetPassword(QStringLiteral("new boss"));
    database.OpenDatabase(folder);
    EXPECT_TRUE(database.DamagedSharedFiles().isEmpty());
    EXPECT_TRUE(database.Administrator()->PasswordMatches(QStringLiteral("new boss")));
}

// The entries of the folder that were made, written, moved, removed or given other attributes while the work ran,
// as the system's watch saw them.
QStringList EntriesWrittenBy(const QString& folder, const std::function<void()>& work) {
    return kyttest::EntriesSeenBy(
        folder, IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ATTRIB, work);
}

// A shared file missing from a folder that holds crew members is told as a cut one is and read as defaults: no load
// or refresh makes it, under the folder's lock or not; the first change of what it holds makes it, under that lock.
// A folder that holds no crew member still gets both at its first opening.
TEST_F(ReadingWritesNothingTest, AMissingSharedFileIsToldAndOnlyAChangeMakesIt) {
    kyttest::OtherProgram(folder, [](KytDatabase&) { kyttest::AddAircraft(QStringLiteral("VH-AAA")); });
    struct Case {
        const char* file;
        QString consequence;
        std::function<void(KytDatabase&)> change;
    };
    const std::vector<Case> cases{
        {"GlobalOptions.dat", QStringLiteral(": its options are read as defaults"),
         [](KytDatabase& database) {
             const auto options = database.Options();
             options->setAutomaticBackupFolder(QStringLiteral("Elsewhere"));
             options->Save();
         }},
        {"Aircraft.dat", QStringLiteral(": the aircraft register is read as empty"),
         [](KytDatabase&) { kyttest::AddAircraft(QStringLiteral("VH-BBB")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Path(QLatin1String(c.file));
        const QByteArray whole = kyttest::ReadAll(path);
        ASSERT_TRUE(QFile::remove(path));
        KytDatabase database;
        const QStringList written = EntriesWrittenBy(folder, [&] {
            database.OpenDatabase(folder);
            database.Refresh();
            database.OpenDatabase(folder);
        });
        EXPECT_EQ(written, QStringList()) << written.join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_EQ(database.DamagedSharedFiles().size(), 1);
        const QString told = database.DamagedSharedFiles().first();
        EXPECT_TRUE(told.contains(u'\'' + path + QStringLiteral("' is missing") + c.consequence)) << told.toStdString();
        EXPECT_EQ(database.Pilots()->Count(), 2);
        c.change(database);
        EXPECT_TRUE(QFileInfo(path).isFile());
        database.OpenDatabase(folder);
        EXPECT_TRUE(database.DamagedSharedFiles().isEmpty()) << database.DamagedSharedFiles().join(u' ').toStdString();
        database.CloseDatabase();
        kyttest::WriteAll(path, whole);
    }
    // An empty folder's first opening makes both, and the next writes nothing.
    QTemporaryDir empty;
    const QString emptyFolder = empty.path() + u'/';
    KytDatabase database;
    database.OpenDatabase(emptyFolder);
    for (const char* file : {"GlobalOptions.dat", "Aircraft.dat"})
        EXPECT_TRUE(QFileInfo(emptyFolder + QLatin1String(file)).isFile()) << file;
    EXPECT_TRUE(database.DamagedSharedFiles().isEmpty());
    EXPECT_EQ(database.Aircraft()->Count(), 1);
    EXPECT_EQ(EntriesWrittenBy(emptyFolder, [&] { database.OpenDatabase(emptyFolder); }), QStringList());
}

// Two spellings of one of a crew member's files, of any kind (copied in by hand, or from a folder that ignores letter
// case), are told as a damaged crew member is, naming every such file and what to do, whichever the folder lists
// first; neither spelling is opened, written or taken by a new crew member or a rename, and with the copies moved
// out the crew member opens again. Letter case is folded as names compare, beyond ASCII too; another letter is
// another name, and one spelling of each kind, however it is spelt, is one crew member.
TEST_F(ReadingWritesNothingTest, TwoSpellingsOfOneNameAreToldAndNeitherIsOpened) {
    kyttest::OtherProgram(folder, [](KytDatabase& other) {
        auto pilot = other.Pilots()->Add(QStringLiteral("Åsa"));
        pilot->setPassword(QStringLiteral("Åsa-secret"));
        pilot->Save();
    });
    struct Case {
        const char* what;
        QString name;        // the crew member's files the copies are made of (name and extension upper-cased)
        QStringList copies;  // the copies' names
        QStringList told;    // the files told, in the order of names; none where the crew member opens
        QStringList moved;   // the crew member's own files moved away first, to their names with ".away"
    };
    const QString ann = QStringLiteral("Ann");
    const QString asa = QStringLiteral("Åsa");
    const std::vector<Case> cases{
        {"ANN's files beside Ann's",
         ann,
         {"ANN.60A", "ANN.60C", "ANN.60D", "ANN.60L", "ANN.60R"},
         {"ANN.60A", "Ann.60A", "ANN.60C", "Ann.60C", "ANN.60D", "Ann.60D", "ANN.60L", "Ann.60L", "ANN.60R", "Ann.60R"},
         {}},
        {"a second day file of Ann's", ann, {"Ann.60d"}, {"Ann.60D", "Ann.60d"}, {}},
        {"a second settings file", ann, {"ANN.60C"}, {"ANN.60C", "Ann.60C"}, {}},
        {"a second logbook", ann, {"ann.60L"}, {"Ann.60L", "ann.60L"}, {}},
        {"a second types file, by its extension's case", ann, {"Ann.60a"}, {"Ann.60A", "Ann.60a"}, {}},
        {"a second remarks file of a name beyond ASCII", asa, {"ÅSA.60R"}, {"ÅSA.60R", "Åsa.60R"}, {}},
        {"a second day file of a name beyond ASCII", asa, {"åsa.60D"}, {"Åsa.60D", "åsa.60D"}, {}},
        {"another letter is another name", asa, {"Asa.60R", "ÄSA.60C"}, {}, {}},
        {"one spelling of each kind", ann, {"ANN.60C", "ann.60L"}, {}, {"Ann.60C", "Ann.60L"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto own = [&](const QString& copy) { return Path(c.name + copy.mid(copy.lastIndexOf(u'.')).toUpper()); };
        for (const QString& copy : c.copies) ASSERT_TRUE(QFile::copy(own(copy), Path(copy)));
        for (const QString& file : c.moved) ASSERT_TRUE(QFile::rename(Path(file), Path(file + ".away")));
        const auto before = FolderStateWithoutLocks(folder);
        KytDatabase database;
        database.OpenDatabase(folder);
        database.Refresh();
        EXPECT_TRUE(database.Pilots()->Exists(QStringLiteral("Cat")));
        const QString told = database.DamagedPilotText(c.name.toLower());
        if (c.told.isEmpty()) {
            EXPECT_TRUE(database.DamagedPilots().isEmpty()) << database.DamagedPilots().join(u'\n').toStdString();
            ASSERT_TRUE(database.Pilots()->Exists(c.name));
            EXPECT_NE(database.Pilots()->Item(c.name)->PasswordMatches(c.name + "-secret"), 0);
        } else {
            EXPECT_FALSE(database.Pilots()->Exists(c.name));
            EXPECT_EQ(database.DamagedPilots(), QStringList{told});
            EXPECT_EQ(told.section(u'\'', 1, 1).compare(c.name, Qt::CaseInsensitive), 0) << told.toStdString();
            QStringList quoted;
            for (const QString& file : c.told) quoted << u'\'' + Path(file) + u'\'';
            const QString files = quoted.mid(0, quoted.size() - 1).join(", ") + " and " + quoted.last();
            EXPECT_TRUE(told.contains(QStringLiteral("the files ") + files + " are ")) << told.toStdString();
            EXPECT_TRUE(
                told.contains(QStringLiteral("Move the files of all but one of these spellings out of the data "
                                             "folder")))
                << told.toStdString();
            for (const QString& name : {c.name, c.name.toUpper(), c.name.toLower()}) {
                EXPECT_THROW(database.Pilots()->Item(name), KytError);
                EXPECT_THROW(database.Pilots()->Add(name)->Save(), KytError);
                EXPECT_THROW(database.Pilots()->Rename(QStringLiteral("Cat"), name), KytError);
            }
        }
        EXPECT_TRUE(FolderStateWithoutLocks(folder) == before);
        // Moved out, the crew member opens as before.
        for (const QString& copy : c.copies) ASSERT_TRUE(QFile::remove(Path(copy)));
        for (const QString& file : c.moved) ASSERT_TRUE(QFile::rename(Path(file + ".away"), Path(file)));
        database.Refresh();
        EXPECT_TRUE(database.DamagedPilots().isEmpty());
        ASSERT_TRUE(database.Pilots()->Exists(c.name));
        EXPECT_NE(database.Pilots()->Item(c.name)->PasswordMatches(c.name + "-secret"), 0);
        database.CloseDatabase();
    }
}

// A second spelling of one of Ann's files copied in while this program holds her: once the folder is read again,
// every road that names her, by any spelling, or by the object it kept from before, refuses with the text that
// tells of the two spellings, and writes nothing.
TEST_F(ReadingWritesNothingTest, EveryRoadThatWritesByNameRefusesANameOfTwoSpellings) {
    KytDatabase database;
    database.OpenDatabase(folder);
    const auto ann = database.Pilots()->Item(QStringLiteral("Ann"));
    const auto cat = database.Pilots()->Item(QStringLiteral("Cat"));
    ASSERT_TRUE(QFile::copy(Path("Ann.60C"), Path("ANN.60C")));
    database.Refresh();
    const QString told = database.DamagedPilotText(QStringLiteral("Ann"));
    ASSERT_TRUE(told.contains(QStringLiteral("are files of one name in different letter case"))) << told.toStdString();
    const auto before = FolderStateWithoutLocks(folder);
    const auto copyOptions = std::make_shared<PilotSettingsCopyOptions>();
    copyOptions->CopyBaseLocation = true;
    const std::vector<std::pair<const char*, std::function<void()>>> roads{
        {"open", [&] { database.Pilots()->Item(QStringLiteral("ANN")); }},
        {"a new crew member", [&] { database.Pilots()->Add(QStringLiteral("ann"))->Save(); }},
        {"the kept object's save",
         [&] {
             ann->setPassword(QStringLiteral("new"));
             ann->Save();
         }},
        {"the kept object's delete", [&] { database.Pilots()->Delete(ann); }},
        {"rename from", [&] { database.Pilots()->Rename(QStringLiteral("ANN"), QStringLiteral("Zed")); }},
        {"rename to", [&] { database.Pilots()->Rename(QStringLiteral("Cat"), QStringLiteral("ANN")); }},
        {"save as from", [&] { Data::CopyPilot(QStringLiteral("Ann"), QStringLiteral("Zed")); }},
        {"save as to", [&] { Data::CopyPilot(QStringLiteral("Cat"), QStringLiteral("ANN")); }},
        {"settings copied to", [&] { cat->Settings()->CopyTo(copyOptions, ann); }},
    };
    for (const auto& [what, road] : roads) {
        SCOPED_TRACE(what);
        try {
            road();
            ADD_FAILURE() << "not refused";
        } catch (const KytError& error) {
            EXPECT_TRUE(error.Description().contains(told)) << error.Description().toStdString();
        }
    }
    EXPECT_TRUE(FolderStateWithoutLocks(folder) == before);
    database.CloseDatabase();
}

// Another program's restore or import of Cat, stopped at the moment her settings file is set aside and the new one
// not yet in place (the change holds her lock and its working folder stands): a load then neither fails nor calls
// her damaged, and lists Ann; once the change lands, a load lists Cat as she now is.
TEST_F(ReadingWritesNothingTest, ALoadBesideAnotherProgramsRestoreOrImportCallsNobodyDamaged) {
    const QByteArray settings = kyttest::ReadAll(Path("Cat.60C"));
    for (const ChangeJournal::Kind kind : {ChangeJournal::Kind::Restore, ChangeJournal::Kind::Import}) {
        SCOPED_TRACE(kind == ChangeJournal::Kind::Restore ? "restore" : "import");
        kyttest::StoppedChange change(kind, folder, QStringLiteral("Cat"), {{QStringLiteral("Cat.60C"), settings}});
        ASSERT_TRUE(change.Stopped());
        ASSERT_FALSE(QFileInfo::exists(Path("Cat.60C")));
        const auto load = [&](bool catListed) {
            std::thread([&] {
                try {
                    KytDatabase loader;
                    loader.OpenDatabase(folder);
                    EXPECT_EQ(loader.DamagedPilots(), QStringList());
                    EXPECT_TRUE(loader.Pilots()->Exists(QStringLiteral("Ann")));
                    if (catListed) EXPECT_TRUE(loader.Pilots()->Exists(QStringLiteral("Cat")));
                    loader.CloseDatabase();
                } catch (const KytError& error) {
                    ADD_FAILURE() << error.Description().toStdString();
                }
            }).join();
        };
        load(false);
        EXPECT_TRUE(change.Land());
        load(true);
    }
}

// A crew member that another program is restoring or importing, its change stopped midway: a program that had read
// her before goes on showing her as she was, refreshed or not, and its save from that view is refused once the
// change lands, naming what happened, her new files untouched; a program that never read her leaves her out and
// says why. Nobody calls her damaged.
TEST_F(ReadingWritesNothingTest, ACrewMemberBeingChangedElsewhereIsShownAsBeforeOrToldNeverDamaged) {
    const QByteArray settings = kyttest::ReadAll(Path("Cat.60C"));
    kyttest::OtherProgram(folder, [](KytDatabase& other) {
        auto cat = other.Pilots()->Item(QStringLiteral("Cat"));
        cat->setPassword(QStringLiteral("Cat-new"));
        cat->Save();
    });
    const QByteArray newSettings = kyttest::ReadAll(Path("Cat.60C"));
    const QByteArray day = kyttest::ReadAll(Path("Cat.60D"));
    struct Case {
        const char* what;
        ChangeJournal::Kind kind;
        std::map<QString, QByteArray> landed;
    };
    const std::vector<Case> cases{
        {"restore, settings set aside", ChangeJournal::Kind::Restore, {{QStringLiteral("Cat.60C"), newSettings}}},
        {"import, settings and day file set aside",
         ChangeJournal::Kind::Import,
         {{QStringLiteral("Cat.60C"), newSettings}, {QStringLiteral("Cat.60D"), day}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kyttest::WriteAll(Path("Cat.60C"), settings);
        KytDatabase viewer;
        viewer.OpenDatabase(folder);
        ASSERT_TRUE(viewer.Pilots()->Exists(QStringLiteral("Cat")));
        kyttest::StoppedChange change(c.kind, folder, QStringLiteral("Cat"), c.landed);
        ASSERT_TRUE(change.Stopped());
        viewer.Refresh();
        EXPECT_EQ(viewer.DamagedPilots(), QStringList());
        EXPECT_EQ(viewer.PilotsBeingChanged(), QStringList());
        ASSERT_TRUE(viewer.Pilots()->Exists(QStringLiteral("Cat")));
        EXPECT_NE(viewer.Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QStringLiteral("Cat-secret")), 0);
        std::thread([&] {
            KytDatabase loader;
            loader.OpenDatabase(folder);
            EXPECT_EQ(loader.DamagedPilots(), QStringList());
            EXPECT_FALSE(loader.Pilots()->Exists(QStringLiteral("Cat")));
            EXPECT_EQ(loader.PilotsBeingChanged(),
                      QStringList{QStringLiteral("'Cat' is being changed in another program (an import, a restore, "
                                                 "a rename or a delete): not listed until that change ends. Refresh "
                                                 "the list then.")});
            loader.CloseDatabase();
        }).join();
        ASSERT_TRUE(change.Land());
        auto cat = viewer.Pilots()->Item(QStringLiteral("Cat"));
        cat->setPassword(QStringLiteral("Cat-stale"));
        try {
            cat->Save();
            ADD_FAILURE() << "a save from the view before the change went through";
        } catch (const KytError& error) {
            // A restore of her settings leaves her day file: the same Cat, whom trying again acts on. Files brought
            // over all of hers are told as what nothing tells apart from a delete and a new Cat.
            EXPECT_EQ(
                error.Description(),
                c.landed.count(QStringLiteral("Cat.60D"))
                    ? QStringLiteral("'Cat' was deleted in another program, or their files replaced there; the "
                                     "name 'Cat' now holds a crew member made there")
                    : QStringLiteral("'Cat' was changed in another program: the crew summary is refreshed; try again"));
        }
        EXPECT_EQ(kyttest::ReadAll(Path("Cat.60C")), newSettings);
        EXPECT_NE(viewer.Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QStringLiteral("Cat-new")), 0);
        viewer.CloseDatabase();
    }
}

// Another program's round of renames: Ann to Ann2 and back.
void RenameAnnAndBack(KytDatabase& other) {
    kyttest::RenameAndBack(other, QStringLiteral("Ann"), QStringLiteral("Ann2"));
}

// One program renames Ann to Ann2 and back while this one loads the folder again and again: no load fails with a
// write error, and no file is left under the other name beside Ann's five. The renames run in a process of their
// own, whose crew locks this program's loads do not hold.
TEST_F(ReadingWritesNothingTest, LoadsBesideAnotherProgramsRenamesWriteNothing) {
    QFile::remove(Path("Cat.60D"));
    constexpr int kRenames = 30;  // each to Ann2 and back
    kyttest::ChangingProgram renamer(folder, RenameAnnAndBack, kRenames, 6);
    ASSERT_TRUE(renamer.Started());
    QStringList errors;
    // Each load on a database object of its own reads every file (a refresh would keep what did not change).
    while (renamer.Running()) {
        try {
            KytDatabase loader;
            loader.OpenDatabase(folder);
            loader.CloseDatabase();
        } catch (const KytError& error) {
            errors << error.Description();
        }
        renamer.Read();
    }
    EXPECT_TRUE(renamer.Ended()) << "the renames did not all go through: " << renamer.RoundsDone() << " of " << kRenames
                                 << ", " << renamer.Refused() << " refused";
    for (const QString& error : errors) EXPECT_FALSE(error.contains(QStringLiteral("writing"))) << error.toStdString();
    const QStringList annFiles = QDir(folder).entryList({QStringLiteral("Ann*.60?")}, QDir::Files);
    EXPECT_EQ(annFiles, QStringList({"Ann.60A", "Ann.60C", "Ann.60D", "Ann.60L", "Ann.60R"}))
        << QDir(folder).entryList().join(u' ').toStdString();
    KytDatabase database;
    database.OpenDatabase(folder);
    EXPECT_EQ(database.Pilots()->Count(), 1);
    EXPECT_TRUE(database.DamagedPilots().isEmpty());
    EXPECT_NE(database.Pilots()->Item(QStringLiteral("Ann"))->PasswordMatches(QStringLiteral("Ann-secret")), 0);
}

// A road of changes another program runs over and over beside this program's loads and refreshes: one round of it
// leaves the folder as it began. Every reading must list `stays`, and one of `oneOf` where it is given.
struct ChangeRoad {
    const char* label;
    std::function<void(KytDatabase& other, const std::map<QString, QByteArray>& catsFiles)> round;
    QString stays;
    QStringList oneOf;
    // Whether a round puts files in place without the library (no working folder): a reading between two of its
    // files may find them without a day file, and says so.
    bool byHand = false;
};

// Cat's five files as they are, for a road that brings them back as a restore lands them (the day file last).
std::map<QString, QByteArray> FilesOf(const QString& folder, const QString& name) {
    std::map<QString, QByteArray> files;
    for (const char* extension : {".60R", ".60C", ".60L", ".60A", ".60D"})
        files[name + QLatin1String(extension)] = kyttest::ReadAll(folder + name + QLatin1String(extension));
    return files;
}

const ChangeRoad kChangeRoads[] = {
    {"renames",
     [](KytDatabase& other, const auto&) { RenameAnnAndBack(other); },
     QStringLiteral("Cat"),
     {QStringLiteral("Ann"), QStringLiteral("Ann2")}},
    {"new and delete",
     [](KytDatabase& other, const auto&) {
         // A round whose delete was refused (Bob held in use at that moment) leaves Bob for the next round.
         if (!other.Pilots()->Exists(QStringLiteral("Bob"))) other.Pilots()->Add(QStringLiteral("Bob"))->Save();
         other.Pilots()->Delete(other.Pilots()->Item(QStringLiteral("Bob")));
     },
     QStringLiteral("Ann"),
     {}},
    {"save as and delete",
     [](KytDatabase& other, const auto&) {
         if (!other.Pilots()->Exists(QStringLiteral("Cat2")))
             Data::CopyPilot(QStringLiteral("Cat"), QStringLiteral("Cat2"));
         other.Pilots()->Delete(other.Pilots()->Item(QStringLiteral("Cat2")));
     },
     QStringLiteral("Ann"),
     {}},
    {"delete and restore",
     [](KytDatabase& other, const std::map<QString, QByteArray>& catsFiles) {
         other.Pilots()->Delete(other.Pilots()->Item(QStringLiteral("Cat")));
         const QString folder = Data::GetDataDirectory() + u'/';
         for (const char* extension : {".60R", ".60C", ".60L", ".60A", ".60D"}) {
             const QString name = QStringLiteral("Cat") + QLatin1String(extension);
             kyttest::WriteAll(folder + name + QStringLiteral(".part"), catsFiles.at(name));
             QFile::rename(folder + name + QStringLiteral(".part"), folder + name);
         }
         other.Refresh();
     },
     QStringLiteral("Ann"),
     {},
     true},
};

// What went wrong in the readings of one road: each kind counted.
struct ReadingFaults {
    int readings = 0;
    QStringList failures;
    int withoutStaying = 0;
    int withNeither = 0;
    int damaged = 0;
    int withoutDayFile = 0;

    void Look(KytDatabase& database, const ChangeRoad& road) {
        ++readings;
        if (!database.Pilots()->Exists(road.stays)) ++withoutStaying;
        if (!road.oneOf.isEmpty() && std::none_of(road.oneOf.begin(), road.oneOf.end(),
                                                  [&](const QString& name) { return database.Pilots()->Exists(name); }))
            ++withNeither;
        if (!database.DamagedPilots().isEmpty()) ++damaged;
        if (!database.PilotNamesWithoutDayFile().isEmpty()) ++withoutDayFile;
    }
    // A refresh, and a look at what it lists; one that fails is counted.
    void Refresh(KytDatabase& database, const ChangeRoad& road) {
        try {
            database.Refresh();
            Look(database, road);
        } catch (const KytError& error) {
            failures << error.Description();
        }
    }
};

// Beside another program's renames, new crew members deleted again, copies deleted again and a crew member deleted
// and brought back, no load and no refresh fails, drops a crew member the change does not touch, lists a crew member
// being renamed under neither name, or calls anyone damaged; nor, beside the library's own changes, tells of files
// without a day file.
TEST_F(ReadingWritesNothingTest, LoadsAndRefreshesBesideAnotherProgramsChangesListEveryCrewMember) {
    // Each road's rounds, and the loads and refreshes among them.
    constexpr int kChanges = 8;
    constexpr int kReadings = 5;
    const auto catsFiles = FilesOf(folder, QStringLiteral("Cat"));
    for (const ChangeRoad& road : kChangeRoads) {
        SCOPED_TRACE(road.label);
        kyttest::ChangingProgram changer(
            folder, [&](KytDatabase& other) { road.round(other, catsFiles); }, kChanges, kReadings);
        ASSERT_TRUE(changer.Started());
        ReadingFaults loads;
        ReadingFaults refreshes;
        KytDatabase refreshed;
        refreshed.OpenDatabase(folder);
        while (changer.Running()) {
            // A fresh load: the library's state is per thread.
            std::thread([&] {
                try {
                    KytDatabase loader;
                    loader.OpenDatabase(folder);
                    loads.Look(loader, road);
                    loader.CloseDatabase();
                } catch (const KytError& error) {
                    loads.failures << error.Description();
                }
            }).join();
            refreshes.Refresh(refreshed, road);
            changer.Read();
        }
        refreshed.CloseDatabase();
        EXPECT_TRUE(changer.Ended()) << "the changes did not go through: " << changer.RoundsDone() << " of " << kChanges
                                     << ", " << changer.Refused() << " refused";
        for (const ReadingFaults* faults : {&loads, &refreshes}) {
            const char* what = faults == &loads ? "loads" : "refreshes";
            EXPECT_GE(faults->readings, kReadings) << what;
            EXPECT_EQ(faults->failures, QStringList()) << what << ": " << faults->failures.join(u'\n').toStdString();
            EXPECT_EQ(faults->withoutStaying, 0) << what << " without " << road.stays.toStdString();
            // A fresh load cannot know of a crew member whose day file is on its way to the new name.
            if (faults == &refreshes) EXPECT_EQ(faults->withNeither, 0) << what << " listing neither name";
            EXPECT_EQ(faults->damaged, 0) << what << " that found someone damaged";
            if (!road.byHand) EXPECT_EQ(faults->withoutDayFile, 0) << what << " that found files without a day file";
        }
    }
}

// Through a share whose looks lag behind its files (a FUSE mirror that keeps what it saw for 30 s, as sshfs does),
// beside another program's renames made on the folder itself: a crew member both looks still show, whose files are
// gone at their open, is left out as a listing a moment later would have, and no refresh fails or calls them damaged.
TEST_F(ReadingWritesNothingTest, RefreshesThroughAShareWhoseLooksLagBesideRenamesNeitherFailNorFindDamage) {
    // The renames there and back, and the refreshes among them.
    constexpr int kChanges = 10;
    constexpr int kReadings = 10;
    QTemporaryDir elsewhere;
    const QString mirrored = elsewhere.filePath(QStringLiteral("mirror"));
    const kyttest::FuseMirror mirror(folder, mirrored, false, QStringLiteral("attr_timeout=30,entry_timeout=30"));
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    const ChangeRoad& road = kChangeRoads[0];
    // This program's locks do not reach the folder's own mount through the mirror: a refresh here may end a rename
    // of the changer's that it takes for one cut short. The changer goes on from whichever name Ann is under then.
    kyttest::ChangingProgram changer(folder, RenameAnnAndBack, kChanges, kReadings);
    ASSERT_TRUE(changer.Started());
    ReadingFaults refreshes;
    KytDatabase refreshed;
    refreshed.OpenDatabase(mirrored);
    while (changer.Running()) {
        refreshes.Refresh(refreshed, road);
        changer.Read();
    }
    refreshed.CloseDatabase();
    EXPECT_TRUE(changer.Ended()) << "the renames did not go through: " << changer.RoundsDone() << " of " << kChanges
                                 << ", " << changer.Refused() << " refused";
    EXPECT_GE(refreshes.readings, kReadings);
    EXPECT_EQ(refreshes.failures, QStringList()) << refreshes.failures.join(u'\n').toStdString();
    EXPECT_EQ(refreshes.withoutStaying, 0);
    EXPECT_EQ(refreshes.damaged, 0);
}

}  // namespace
