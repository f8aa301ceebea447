// What a load finds in the data folder is only read: it writes no file, a crew member whose files are damaged is
// listed as such and left out of the table (the others load), and a crew member another program renames while the
// folder is read is read again, never written. The library's state is per thread, so a thread with its own database
// object stands for another program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/support/OtherProgram.h"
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
    };
    // Per extension, per entry (in the order above): why Cat is damaged, "" where Cat loads, "-" where Cat is no
    // crew member at all (no day file).
    const std::map<QString, std::vector<QString>> expected{
        {".60C",
         {"is missing", "is empty", "is cut short (100 bytes)", "is a named pipe (FIFO)", "is a folder",
          "is a link that leads nowhere", "is a link"}},
        {".60D", {"-", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", ""}},
        {".60R", {"", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", ""}},
        {".60L", {"", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", ""}},
        {".60A", {"", "", "", "is a named pipe (FIFO)", "is a folder", "is a link that leads nowhere", ""}},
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
            } else {
                EXPECT_FALSE(database.Pilots()->Exists(QStringLiteral("Cat")));
                // What is no file of theirs must be moved out first: a restore replaces no such entry.
                const bool inTheWay = !reason.startsWith(QStringLiteral("is missing")) &&
                                      !reason.startsWith(QStringLiteral("is empty")) &&
                                      !reason.startsWith(QStringLiteral("is cut short"));
                EXPECT_EQ(damaged, QStringLiteral("'Cat' cannot be opened: the file '") + Path("Cat" + extension) +
                                       QStringLiteral("' ") + reason +
                                       (inTheWay ? QStringLiteral(". Move it out of the data folder, then restore the "
                                                                  "crew member from a backup in the archive window.")
                                                 : QStringLiteral(". Restore the crew member from a backup in the "
                                                                  "archive window.")));
                EXPECT_EQ(database.DamagedPilots(), QStringList{damaged});
                EXPECT_THROW(database.Pilots()->Item(QStringLiteral("Cat")), KytError);
                // No road writes over what is left of them: no rename, no new crew member of the name.
                EXPECT_THROW(database.Pilots()->Rename(QStringLiteral("Cat"), QStringLiteral("Dog")), KytError);
                EXPECT_THROW(database.Pilots()->Add(QStringLiteral("Cat"))->Save(), KytError);
                // Only the lock files those roads took, which stay once made and name their last taker.
                const auto withoutLocks = [](std::map<QString, QString> state) {
                    std::erase_if(state, [](const auto& entry) { return entry.first.endsWith(QStringLiteral(".kytlock")); });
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

// One program renames Ann to Ann2 and back while this one loads the folder again and again: no load fails with a
// write error, and no file is left under the other name beside Ann's five. The renames run in a process of their
// own, whose crew locks this program's loads do not hold.
TEST_F(ReadingWritesNothingTest, LoadsBesideAnotherProgramsRenamesWriteNothing) {
    QFile::remove(Path("Cat.60D"));
    constexpr int kRenames = 60;  // even: Ann is Ann again at the end
    const pid_t renamer = fork();
    if (renamer == 0) {
        int done = 0;
        {
            KytDatabase other;
            other.OpenDatabase(folder);
            QString from = QStringLiteral("Ann"), to = QStringLiteral("Ann2");
            for (int tries = 0; done < kRenames && tries < 20 * kRenames; ++tries) {
                try {
                    other.Pilots()->Rename(from, to);
                    std::swap(from, to);
                    ++done;
                } catch (const KytError&) {
                    try {
                        other.Refresh();
                    } catch (const KytError&) {
                    }
                }
            }
            other.CloseDatabase();
        }
        _exit(done == kRenames ? 0 : 1);
    }
    ASSERT_GT(renamer, 0);
    QStringList errors;
    int loads = 0;
    int status = 0;
    // Each load on a database object of its own reads every file (a refresh would keep what did not change).
    while (waitpid(renamer, &status, WNOHANG) == 0) {
        try {
            KytDatabase loader;
            loader.OpenDatabase(folder);
            loader.CloseDatabase();
        } catch (const KytError& error) {
            errors << error.Description();
        }
        ++loads;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the renames did not all go through";
    EXPECT_GT(loads, 5);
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

}  // namespace
