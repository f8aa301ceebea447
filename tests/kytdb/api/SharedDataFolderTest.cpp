// Two programs on one data folder: the library's state is per thread, so a second thread with its own database
// object stands for a second program (an import, Kyt on another computer); a second process holds crew locks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <thread>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/core/WriteGate.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsCopyOptions.h"
#include "kytdb/settings/PilotSettingsSectorTotal.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

class SharedDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
        ASSERT_TRUE(dir.isValid());
        kyt.OpenDatabase(dir.path());
    }

    // Runs the work as another program would, on the folder as its files are now.
    void OtherProgram(const std::function<void(KytDatabase&)>& work) { kyttest::OtherProgram(dir.path(), work); }

    static void AddAircraft(KytDatabase& database, const QString& registration) {
        auto aircraft = database.Aircraft()->Add(registration);
        aircraft->setTheType(QStringLiteral("C172"));
        aircraft->Save();
    }

    // The register of another folder that holds one aircraft, as a package brings it.
    QString PackageRegister(const QString& registration) {
        std::thread([&] {
            KytDatabase package;
            package.OpenDatabase(packageDir.path());
            AddAircraft(package, registration);
            package.CloseDatabase();
        }).join();
        return packageDir.filePath(QStringLiteral("Aircraft.dat"));
    }

    // Registration and ID of every aircraft of the register as a fresh opening reads it.
    QMap<QString, int16_t> RegisterOnDisk() {
        QMap<QString, int16_t> found;
        OtherProgram([&](KytDatabase& fresh) {
            const auto aircraftSet = fresh.Aircraft();
            for (const auto& aircraft : *aircraftSet) found[aircraft->Registration()] = aircraft->ID();
        });
        return found;
    }

    QTemporaryDir dir;
    QTemporaryDir packageDir;
    KytDatabase kyt;
};

// A program that does not hold a crew member's lock only views them: where another program holds it, or where no
// lock file can be made at all, every write of their files is refused with the reason and nothing is written in
// place; without the folder's lock, the same for the shared files. Reading goes on.
TEST_F(SharedDataFolderTest, WithoutItsLockAProgramOnlyViews) {
    constexpr double kDay = 45000.0;
    const auto ann = kyt.Pilots()->Add(QStringLiteral("Ann"));
    ann->Save();
    ann->Days()->Item(kDay)->setRemarks(QStringLiteral("before"));
    const auto write = [&](KytDatabase& database) {
        const auto pilot = database.Pilots()->Item(QStringLiteral("Ann"));
        const std::vector<std::pair<const char*, std::function<void()>>> writes{
            {"day",
             [pilot] {
                 const auto hours = pilot->Days()->Item(kDay + 1)->Hours();
                 hours->DutyInfo = QStringLiteral("written");
                 hours->Save(0);
             }},
            {"remarks", [pilot] { pilot->Days()->Item(kDay)->setRemarks(QStringLiteral("after")); }},
            {"settings",
             [pilot] {
                 const auto settings = pilot->Settings();
                 settings->setEmailAddress(QStringLiteral("ann@example.com"));
                 settings->Save();
             }},
        };
        return writes;
    };
    const auto before = kyttest::TreeBytes(dir.path(), false);
    const auto expectRefused = [&](KytDatabase& database, const QString& reason) {
        for (const auto& [what, change] : write(database)) {
            SCOPED_TRACE(what);
            try {
                change();
                ADD_FAILURE() << "written without the lock";
            } catch (const KytError& error) {
                EXPECT_TRUE(error.Description().contains(reason)) << error.Description().toStdString();
                // The reason alone: permissions are not what keeps the file from being written.
                EXPECT_FALSE(error.Description().contains(QStringLiteral("Check the permissions")))
                    << error.Description().toStdString();
            }
        }
        EXPECT_EQ(database.Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(kDay)->Remarks(), "before");
        EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
    };
    {
        kyttest::CrewLockHolder other(dir.path(), QStringLiteral("ann"));
        ASSERT_TRUE(other.Held());
        expectRefused(kyt, QStringLiteral("'Ann' is in use on the computer"));
    }
    {
        const kyttest::FolderTakingNoLocks viewer(dir.path());
        OtherProgram([&](KytDatabase& viewing) {
            expectRefused(viewing, QStringLiteral("is open for viewing only"));
            const auto options = viewing.Options();
            options->setSMTPServer(QStringLiteral("mail.example.com"));
            EXPECT_THROW(options->Save(), KytError);
            kyttest::ExpectKytError([&] { viewing.Pilots()->Add(QStringLiteral("Cid"))->Save(); },
                                    ErrorNumber(KytErrorCode::General),
                                    QStringLiteral("'Cid' cannot be made: the lock file '") +
                                        QDir(dir.path()).filePath(QStringLiteral(".cid.kytlock")) +
                                        QStringLiteral("' could not be made (Permission denied), and this program "
                                                       "only views the folder without it."));
        });
        EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
    }
    // With the lock free again the same writes go ahead.
    for (const auto& [what, change] : write(kyt)) change();
    EXPECT_EQ(ann->Days()->Item(kDay)->Remarks(), "after");
}

// Whether a folder is only viewed is known from its opening, with the system's reason, for the program to say so
// before anything is typed. Reading writes nothing there: notice files that are missing read as empty instead of
// being made. A folder other than the data folder that takes no lock (an export's) gives the system's reason alone.
// A file system that refuses the lock itself (ENOLCK, as NFS without its lock manager answers) keeps nobody off a crew
// member: the folder is only viewed from then on, with that reason, and nothing is changed without a lock.
TEST_F(SharedDataFolderTest, AFolderWhoseFileSystemRefusesLocksIsOnlyViewedWithThatReason) {
    const auto ann = kyt.Pilots()->Add(QStringLiteral("Ann"));
    ann->Save();
    const auto before = kyttest::TreeBytes(dir.path(), false);
    LockFile::SetStepHook([](const char* call) { return QByteArray(call) == "lock" ? ENOLCK : 0; });
    QString refusal;
    try {
        ann->Days()->Item(45000.0)->setRemarks(QStringLiteral("without a lock"));
    } catch (const KytError& error) {
        refusal = error.Description();
    }
    LockFile::SetStepHook(nullptr);
    EXPECT_TRUE(refusal.contains(QStringLiteral("does not keep the locks")) &&
                refusal.contains(QStringLiteral("No locks available")))
        << refusal.toStdString();
    EXPECT_TRUE(LockedWrites::ViewOnlyReason(dir.path()).contains(QStringLiteral("No locks available")));
    // A rename and a delete name that cause too, not a lock file that "could not be made" though it is there.
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { kyt.Pilots()->Rename(QStringLiteral("Ann"), QStringLiteral("Bea")); },
                                            [&] { kyt.Pilots()->Delete(kyt.Pilots()->Item(QStringLiteral("Ann"))); }}) {
        try {
            change();
            ADD_FAILURE() << "changed without a lock";
        } catch (const KytError& error) {
            EXPECT_TRUE(error.Description().contains(QStringLiteral("does not keep the lock")) &&
                        !error.Description().contains(QStringLiteral("could not be made")))
                << error.Description().toStdString();
        }
    }
    EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
}

// Any answer of the lock call but "held elsewhere" or a file system without locks (an I/O error, no memory, a
// deadlock, a bad descriptor) tells nothing of the other holders: while another program holds the shared files'
// lock, no change of them and no save of a crew member is made, each refused with the system's reason.
TEST_F(SharedDataFolderTest, AFailedLockCallRefusesEveryChangeWithTheSystemsReason) {
    kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
    LockFile otherProgramsChange(dir.filePath(SharedFilesLock::FileName()));
    ASSERT_EQ(otherProgramsChange.Take(), LockFile::State::Held);
    const auto before = kyttest::TreeBytes(dir.path(), false);
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"an aircraft",
         [&] {
             const auto aircraft = kyt.Aircraft()->Add(QStringLiteral("VH-EIO"));
             aircraft->setTheType(QStringLiteral("C172"));
             aircraft->Save();
         }},
        {"a remark", [&] { kyt.Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(45000.0)->setRemarks("x"); }},
    };
    for (const int error : {EIO, ENOMEM, EDEADLK, EBADF}) {
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(error));
            LockFile::SetStepHook([error](const char* call) { return QByteArray(call) == "lock" ? error : 0; });
            QString refusal;
            try {
                change();
            } catch (const KytError& raised) {
                refusal = raised.Description();
            }
            LockFile::SetStepHook(nullptr);
            EXPECT_TRUE(refusal.contains(ErrorDescriptions::SystemReason(error))) << refusal.toStdString();
            EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
        }
    }
}

// Asking about a name, and a change refused before it starts, make no lock file: only a change that writes under a
// name leaves one.
TEST_F(SharedDataFolderTest, OnlyAChangeThatWritesUnderANameMakesItsLockFile) {
    kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
    const auto lockFiles = [&] {
        return QDir(dir.path()).entryList({QStringLiteral(".*lock")}, QDir::Files | QDir::Hidden);
    };
    const QStringList before = lockFiles();
    const std::vector<std::pair<const char*, std::function<void()>>> asks{
        {"who has a bad name open", [&] { (void)kyt.Pilots()->InUseElsewhere(QStringLiteral("bad*name")); }},
        {"who has nobody open", [&] { (void)kyt.Pilots()->InUseElsewhere(QStringLiteral("Nobody")); }},
        {"a delete of nobody", [&] { kyt.Pilots()->Delete(kyt.Pilots()->Item(QStringLiteral("Nobody"))); }},
        {"a rename of nobody", [&] { kyt.Pilots()->Rename(QStringLiteral("Nobody"), QStringLiteral("Bea")); }},
        {"a rename to a bad name", [&] { kyt.Pilots()->Rename(QStringLiteral("Ann"), QStringLiteral("bad*name")); }},
    };
    for (const auto& [what, ask] : asks) {
        SCOPED_TRACE(what);
        try {
            ask();
        } catch (const KytError&) {
        }
        EXPECT_EQ(lockFiles(), before);
    }
}

TEST_F(SharedDataFolderTest, AViewedFolderIsKnownAtItsOpeningAndReadingItWritesNothing) {
    EXPECT_EQ(kyt.ViewOnlyReason(), "");
    kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
    for (const QString& name : kyt.Notifications()->DataFileNames()) QFile::remove(dir.filePath(name));
    QTemporaryDir exportDir;
    // Made read-only before the viewer stops acting as root, whom permissions do not bind.
    ASSERT_TRUE(QFile::setPermissions(exportDir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                            QFileDevice::ReadOther | QFileDevice::ExeOther));
    const auto before = kyttest::TreeBytes(dir.path(), false);
    {
        const kyttest::FolderTakingNoLocks viewer(dir.path(), false);
        OtherProgram([&](KytDatabase& viewing) {
            EXPECT_EQ(viewing.ViewOnlyReason(),
                      u'\'' + dir.path() +
                          QStringLiteral("' is open for viewing only: this program may not make the lock files there "
                                         "that keep two programs from writing the same file (Permission denied), so "
                                         "it changes none of the folder's files"));
            EXPECT_NO_THROW(EXPECT_EQ(viewing.Notifications()->ReadAll()->Count(), 0));
            QString reason;
            EXPECT_FALSE(SafeFile::Write(exportDir.filePath(QStringLiteral("days.csv")), "x", &reason));
            EXPECT_EQ(reason, "Permission denied");
        });
    }
    EXPECT_EQ(kyttest::TreeBytes(dir.path(), false), before);
    // The program that may write makes them as before.
    EXPECT_EQ(kyt.Notifications()->ReadAll()->Count(), 0);
    for (const QString& name : kyt.Notifications()->DataFileNames()) EXPECT_TRUE(QFileInfo::exists(dir.filePath(name)));
}

// A folder reached through a FUSE file system that keeps the locks on this computer (a bindfs mirror, as sshfs or a
// share that GNOME's file manager mounted) is told so when it is opened, with what can happen and the road out; the
// same folder opened directly is not. Nothing is refused there: a crew member is added and held as ever. Through a
// read-only mirror, nothing can be lost to another computer: the folder is only viewed, and that alone is told.
TEST_F(SharedDataFolderTest, AFolderWhoseLocksStayOnThisComputerIsToldWhenItIsOpenedAndStillChanges) {
    kyt.Pilots()->Add(QStringLiteral("Ann"))->Save();
    QTemporaryDir elsewhere;
    const QString mirrored = elsewhere.filePath(QStringLiteral("mirror"));
    const QString viewed = elsewhere.filePath(QStringLiteral("viewed"));
    {
        const kyttest::FuseMirror mirror(dir.path(), mirrored);
        if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
        const kyttest::FuseMirror viewer(dir.path(), viewed, true);
        kyt.OpenDatabase(mirrored);
        const QString told = kyt.LocalLocksWarning();
        EXPECT_TRUE(told.startsWith(u'\'' + mirrored +
                                    QStringLiteral("' is a folder mounted by a FUSE program (such as bindfs). Kyt's "
                                                   "locks there stay with this one mount on this computer: Kyt on "
                                                   "another computer, or Kyt on this computer through another mount "
                                                   "of the same folder, does not see them.")))
            << told.toStdString();
        EXPECT_TRUE(
            told.contains(QStringLiteral("Whoever set up this computer can mount the share with the system's "
                                         "own client for it (SMB for a Windows share, or NFS)")))
            << told.toStdString();
        EXPECT_EQ(kyt.ViewOnlyReason(), "");
        kyt.Pilots()->Add(QStringLiteral("Bob"))->Save();
        CrewMemberLock held(mirrored, QStringLiteral("Ann"));
        EXPECT_TRUE(held.TryAcquire()) << held.RefusalText().toStdString();
        held.Release();
        kyt.OpenDatabase(viewed);
        EXPECT_NE(kyt.ViewOnlyReason(), "");
        EXPECT_EQ(kyt.LocalLocksWarning(), "");
        kyt.OpenDatabase(dir.path());
    }
    EXPECT_EQ(kyt.LocalLocksWarning(), "");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Bob.60D"))));
}

TEST_F(SharedDataFolderTest, OptionsChangedByTwoProgramsBothSurvive) {
    const auto stale = kyt.Options();
    OtherProgram([](KytDatabase& other) {
        const auto options = other.Options();
        options->setSMTPServer(QStringLiteral("mail.example.com"));
        options->setSMTPServerPort(587);
        options->Save();
    });
    stale->setAutomaticBackupFolder(QStringLiteral("/backups"));
    stale->Save();
    // Memory follows the file, so that a later save in this program keeps the other's change too.
    EXPECT_EQ(kyt.Options()->SMTPServer(), "mail.example.com");
    OtherProgram([](KytDatabase& fresh) {
        EXPECT_EQ(fresh.Options()->SMTPServer(), "mail.example.com");
        // The stale program's unset port (0) would have been written back as the default port.
        EXPECT_EQ(fresh.Options()->SMTPServerPort(), 587);
        EXPECT_EQ(fresh.Options()->AutomaticBackupFolder(), "/backups");
    });
}

// Once a folder's shared settings are complete, opening or refreshing it changes none of them: it neither waits for
// another program's change of the shared files nor touches their files.
TEST_F(SharedDataFolderTest, AnOpeningThatCompletesNothingNeitherWaitsForTheSharedFilesNorWritesThem) {
    const QString options = dir.filePath(QStringLiteral("GlobalOptions.dat"));
    const QByteArray before = kyttest::ReadAll(options);
    kytdb::LockFile otherProgramsChange(dir.filePath(SharedFilesLock::FileName()));
    ASSERT_EQ(otherProgramsChange.Take(), kytdb::LockFile::State::Held);
    int waits = 0;
    const auto previous = SharedFilesLock::SetWaitSign([&]() -> std::shared_ptr<void> {
        ++waits;
        return nullptr;
    });
    KytDatabase other;
    EXPECT_NO_THROW(other.OpenDatabase(dir.path()));
    EXPECT_NO_THROW(other.Refresh());
    EXPECT_NO_THROW(kyt.Refresh());
    SharedFilesLock::SetWaitSign(previous);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(kyttest::ReadAll(options), before);
}

// An import adds an aircraft behind Kyt's back; each of Kyt's register changes keeps it, with its own ID.
TEST_F(SharedDataFolderTest, AnAircraftAddedByAnotherProgramSurvivesEveryRegisterChange) {
    AddAircraft(kyt, QStringLiteral("VH-OLD"));
    AddAircraft(kyt, QStringLiteral("VH-GONE"));
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a new aircraft", [&] { AddAircraft(kyt, QStringLiteral("VH-NEW")); }},
        {"an edited aircraft",
         [&] {
             auto aircraft = kyt.Aircraft()->Item(QStringLiteral("VH-OLD"));
             aircraft->setTheType(QStringLiteral("PA28"));
             aircraft->Save();
         }},
        {"a deleted aircraft", [&] { kyt.Aircraft()->Delete(kyt.Aircraft()->Item(QStringLiteral("VH-GONE"))); }},
        {"a merged register", [&] { kyt.Aircraft()->Integrate(PackageRegister(QStringLiteral("VH-PKG"))); }},
    };
    int imported = 0;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const QString registration = QStringLiteral("VH-IMP%1").arg(++imported);
        OtherProgram([&](KytDatabase& other) { AddAircraft(other, registration); });
        change();
        const auto onDisk = RegisterOnDisk();
        EXPECT_TRUE(onDisk.contains(registration));
        QList<int16_t> ids = onDisk.values();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two aircraft share an ID";
    }
    const auto onDisk = RegisterOnDisk();
    EXPECT_TRUE(onDisk.contains(QStringLiteral("VH-NEW")));
    EXPECT_TRUE(onDisk.contains(QStringLiteral("VH-PKG")));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("VH-GONE")));
    EXPECT_EQ(kyt.Aircraft()->Item(QStringLiteral("VH-OLD"))->TheType(), "PA28");
}

TEST_F(SharedDataFolderTest, ACrewMemberOpenInAnotherProgramIsNeitherRenamedNorDeleted) {
    kyt.Pilots()->Add(QStringLiteral("Smith"))->Save();
    const QByteArray days = kyttest::ReadAll(dir.filePath(QStringLiteral("Smith.60D")));
    kyttest::CrewLockHolder other(dir.path(), QStringLiteral("smith"));
    ASSERT_TRUE(other.Held());
    const QString holder = QStringLiteral("on the computer '") + QSysInfo::machineHostName() + u'\'';
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { kyt.Pilots()->Rename(QStringLiteral("Smith"), QStringLiteral("Jones")); },
             [&] { kyt.Pilots()->Delete(kyt.Pilots()->Item(QStringLiteral("Smith"))); }}) {
        try {
            change();
            ADD_FAILURE() << "the change went ahead";
        } catch (const KytError& error) {
            EXPECT_TRUE(error.Description().contains(holder)) << error.Description().toStdString();
        }
    }
    EXPECT_EQ(kyttest::ReadAll(dir.filePath(QStringLiteral("Smith.60D"))), days);
    other.Release();
    kyt.Pilots()->Delete(kyt.Pilots()->Item(QStringLiteral("Smith")));
    // Only the lock file stays.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("smith"), Qt::CaseInsensitive),
        QStringList{QStringLiteral(".smith.kytlock")});
}

// A program about to make or open a crew member of the new name holds that name: the rename waits for it.
TEST_F(SharedDataFolderTest, ARenameOntoANameAnotherProgramHoldsIsRefused) {
    kyt.Pilots()->Add(QStringLiteral("Smith"))->Save();
    const auto before = kyttest::FolderBytes(dir.path());
    kyttest::CrewLockHolder other(dir.path(), QStringLiteral("Jones"));
    ASSERT_TRUE(other.Held());
    try {
        kyt.Pilots()->Rename(QStringLiteral("Smith"), QStringLiteral("Jones"));
        ADD_FAILURE() << "the rename went ahead";
    } catch (const KytError& error) {
        EXPECT_TRUE(error.Description().startsWith(QStringLiteral("'Jones' is in use on the computer")))
            << error.Description().toStdString();
    }
    other.Release();
    auto after = kyttest::FolderBytes(dir.path());
    std::erase_if(after, [](const auto& entry) { return CrewMemberLock::IsLockFileName(entry.first); });
    auto expected = before;
    std::erase_if(expected, [](const auto& entry) { return CrewMemberLock::IsLockFileName(entry.first); });
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(kyt.Pilots()->Exists(QStringLiteral("Smith")));
}

// A settings copy writes a crew member only under their lock, into their file as it is then: one that another
// program has open is skipped and named, and the others keep what other programs saved in them.
TEST_F(SharedDataFolderTest, ASettingsCopySkipsACrewMemberOpenElsewhereAndKeepsWhatOthersSaved) {
    for (const char* name : {"Smith", "Bob", "Cy"}) kyt.Pilots()->Add(QString::fromLatin1(name))->Save();
    // After this program read them, another one gave both a password and a full name.
    OtherProgram([](KytDatabase& other) {
        for (const char* name : {"Bob", "Cy"}) {
            const auto pilot = other.Pilots()->Item(QString::fromLatin1(name));
            pilot->setPassword(QStringLiteral("new-secret"));
            pilot->Save();
            const auto settings = pilot->Settings();
            settings->Details()->setFullName(QString::fromLatin1(name) + QStringLiteral(" Smithers"));
            settings->Save();
        }
    });
    const QByteArray bobFile = kyttest::ReadAll(dir.filePath(QStringLiteral("Bob.60C")));
    kyttest::CrewLockHolder holder(dir.path(), QStringLiteral("Bob"));
    ASSERT_TRUE(holder.Held());

    const auto source = kyt.Pilots()->Item(QStringLiteral("Smith"))->Settings();
    source->SectorTotal(1)->setDays(41);
    auto options = std::make_shared<PilotSettingsCopyOptions>();
    options->CopySectors = true;
    auto crew = std::make_shared<Collection<Pilot>>();
    for (const char* name : {"Bob", "Cy"}) crew->Add(kyt.Pilots()->Item(QString::fromLatin1(name)));
    const QStringList skipped = source->CopyToAll(options, crew);

    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].startsWith(QStringLiteral("'Bob' is in use on the computer '") +
                                      QSysInfo::machineHostName() + u'\''))
        << skipped[0].toStdString();
    EXPECT_TRUE(skipped[0].endsWith(QStringLiteral(": his settings were not copied"))) << skipped[0].toStdString();
    EXPECT_EQ(kyttest::ReadAll(dir.filePath(QStringLiteral("Bob.60C"))), bobFile);
    holder.Release();
    OtherProgram([](KytDatabase& other) {
        const auto cy = other.Pilots()->Item(QStringLiteral("Cy"));
        EXPECT_TRUE(cy->PasswordMatches(QStringLiteral("new-secret")));
        EXPECT_EQ(cy->Settings()->Details()->FullName(), "Cy Smithers");
        EXPECT_EQ(cy->Settings()->SectorTotal(1)->Days(), 41);
        EXPECT_TRUE(other.Pilots()->Item(QStringLiteral("Bob"))->PasswordMatches(QStringLiteral("new-secret")));
    });
    EXPECT_EQ(kyt.Pilots()->Item(QStringLiteral("Cy"))->Settings()->SectorTotal(1)->Days(), 41);
}

// The main window of this program holds the lock of the crew member it shows; a rename carries it to the new name.
TEST_F(SharedDataFolderTest, ARenameCarriesThisProgramsLockToTheNewName) {
    kyt.Pilots()->Add(QStringLiteral("Smith"))->Save();
    CrewMemberLock shown(dir.path(), QStringLiteral("Smith"));
    ASSERT_TRUE(shown.TryAcquire());
    kyt.Pilots()->Rename(QStringLiteral("Smith"), QStringLiteral("Jones"));
    EXPECT_TRUE(shown.IsHeld());
    EXPECT_EQ(shown.Name(), "Jones");
    kyttest::CrewLockHolder forJones(dir.path(), QStringLiteral("Jones"));
    EXPECT_FALSE(forJones.Held());
    kyttest::CrewLockHolder forSmith(dir.path(), QStringLiteral("Smith"));
    EXPECT_TRUE(forSmith.Held());
}

}  // namespace

namespace {

// Bob with a remark, a logbook entry and an aircraft type on the day, beside Ann, made by the program.
constexpr double kBobsDay = 45000.0;

void MakeAnnAndBob(KytDatabase& program) {
    program.Pilots()->Add(QStringLiteral("Ann"))->Save();
    const auto bob = program.Pilots()->Add(QStringLiteral("Bob"));
    bob->Save();
    bob->Days()->Item(kBobsDay)->setRemarks(QStringLiteral("before"));
    const auto entry = bob->Logbook()->Item(kBobsDay)->Add();
    entry->setDetails(QStringLiteral("before"));
    entry->Save();
    const auto type = bob->AircraftTypes()->Add();
    type->setTheType(QStringLiteral("C172"));
    type->Save();
}

struct Road {
    const char* what;
    std::function<void(KytDatabase&)> run;
};

// The library's own saves of Bob, as a program of its own makes them without the window's refresh first.
std::vector<Road> LibrarySavesOfBob() {
    return {
        {"day saved",
         [](KytDatabase& db) {
             const auto hours = db.Pilots()->Item(QStringLiteral("Bob"))->Days()->Item(kBobsDay + 1)->Hours();
             hours->DutyInfo = QStringLiteral("written");
             hours->Save(0);
         }},
        {"remark saved",
         [](KytDatabase& db) {
             db.Pilots()
                 ->Item(QStringLiteral("Bob"))
                 ->Days()
                 ->Item(kBobsDay + 1)
                 ->setRemarks(QStringLiteral("written"));
         }},
        {"logbook entry saved",
         [](KytDatabase& db) {
             const auto entry = db.Pilots()->Item(QStringLiteral("Bob"))->Logbook()->Item(kBobsDay + 1)->Add();
             entry->setDetails(QStringLiteral("written"));
             entry->Save();
         }},
        {"logbook entry deleted",
         [](KytDatabase& db) {
             const auto logbook = db.Pilots()->Item(QStringLiteral("Bob"))->Logbook();
             logbook->Delete(logbook->Item(kBobsDay)->Item(1));
         }},
        {"aircraft type saved",
         [](KytDatabase& db) {
             const auto type = db.Pilots()->Item(QStringLiteral("Bob"))->AircraftTypes()->Add();
             type->setTheType(QStringLiteral("PA28"));
             type->Save();
         }},
        {"aircraft type deleted",
         [](KytDatabase& db) {
             const auto types = db.Pilots()->Item(QStringLiteral("Bob"))->AircraftTypes();
             types->Delete(types->Item(QStringLiteral("C172")));
         }},
        {"hours brought forward saved",
         [](KytDatabase& db) {
             const auto types = db.Pilots()->Item(QStringLiteral("Bob"))->AircraftTypes();
             types->BroughtForward();
             types->Save();
         }},
        {"part 61 upgrade", [](KytDatabase& db) { db.Pilots()->Item(QStringLiteral("Bob"))->UpgradePart61Data(); }},
        {"settings' default aircraft type set",
         [](KytDatabase& db) { db.Pilots()->Item(QStringLiteral("Bob"))->AircraftTypesKYT()->setDefaultIndex(2); }},
    };
}

// A program whose crew list was read before another program renamed or deleted Bob makes no file of his name on any
// road: it tells its user and reads the crew list again. So too where it took Bob's lock after the change (a window
// that opened him from the crew list it had) without reading the list again.
TEST_F(SharedDataFolderTest, NoRoadMakesTheFilesOfACrewMemberAnotherProgramRenamedOrDeleted) {
    std::vector<Road> roads{
        {"opened", [](KytDatabase& db) { db.Pilots()->Item(QStringLiteral("Bob"))->Refresh(); }},
        {"saved", [](KytDatabase& db) { db.Pilots()->Item(QStringLiteral("Bob"))->Save(); }},
        {"settings saved", [](KytDatabase& db) { db.Pilots()->Item(QStringLiteral("Bob"))->Settings()->Save(); }},
        {"settings copied to",
         [](KytDatabase& db) {
             auto options = std::make_shared<PilotSettingsCopyOptions>();
             options->CopySectors = true;
             auto crew = std::make_shared<Collection<Pilot>>();
             crew->Add(db.Pilots()->Item(QStringLiteral("Bob")));
             const QStringList skipped = db.Pilots()->Item(QStringLiteral("Ann"))->Settings()->CopyToAll(options, crew);
             ASSERT_EQ(skipped.size(), 1);
             throw KytError(1, skipped[0]);
         }},
    };
    for (const Road& road : LibrarySavesOfBob()) roads.push_back(road);
    const std::vector<std::pair<const char*, std::function<void(KytDatabase&)>>> changes{
        {"renamed",
         [](KytDatabase& other) { other.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Robert")); }},
        {"deleted", [](KytDatabase& other) { other.Pilots()->Delete(other.Pilots()->Item(QStringLiteral("Bob"))); }},
    };
    for (const auto& [changed, change] : changes) {
        for (const Road& road : roads) {
            for (const bool holding : {false, true}) {
                SCOPED_TRACE(std::string("Bob ") + changed + " elsewhere, then " + road.what +
                             (holding ? ", his lock taken after it" : ""));
                QTemporaryDir folder;
                KytDatabase program;
                program.OpenDatabase(folder.path());
                MakeAnnAndBob(program);
                kyttest::OtherProgram(folder.path(), change);
                CrewMemberLock held(folder.path(), QStringLiteral("Bob"));
                if (holding) ASSERT_TRUE(held.TryAcquire());
                try {
                    road.run(program);
                    ADD_FAILURE() << "nothing was said";
                } catch (const KytError& error) {
                    const QString told = std::string(changed) == "renamed"
                                             ? QStringLiteral("'Bob' was renamed 'Robert' in another program")
                                             : QStringLiteral("'Bob' was deleted in another program");
                    EXPECT_TRUE(error.Description().startsWith(told)) << error.Description().toStdString();
                }
                EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("Bob*")}, QDir::Files | QDir::System),
                          QStringList());
                // The settings roads are the library's settings layer, which leaves reading the list again to the
                // window.
                if (std::string(road.what).rfind("settings", 0) != 0)
                    EXPECT_FALSE(program.Pilots()->Exists(QStringLiteral("Bob")));
                program.CloseDatabase();
            }
        }
    }
}

// A program that does not show Bob (no window holds his lock) saves him through the library's objects: every file of
// his is written under his lock, taken for the save and let go after it, so that no other program renames, deletes or
// writes him between the save's checks and its writes. While another program holds him, the save is refused before
// any file of his is touched.
TEST_F(SharedDataFolderTest, ASaveThroughTheLibrarysObjectsWritesUnderTheCrewMembersLock) {
    std::vector<Road> roads = LibrarySavesOfBob();
    roads.push_back(
        {"settings saved", [](KytDatabase& db) { db.Pilots()->Item(QStringLiteral("Bob"))->Settings()->Save(); }});
    for (const Road& road : roads) {
        for (const bool heldElsewhere : {false, true}) {
            SCOPED_TRACE(std::string(road.what) + (heldElsewhere ? ", Bob held by another program" : ""));
            QTemporaryDir folder;
            KytDatabase program;
            program.OpenDatabase(folder.path());
            MakeAnnAndBob(program);
            int written = 0;
            int writtenWithoutLock = 0;
            WriteGate::Install([&](const QString& path) {
                if (QFileInfo(path).fileName().startsWith(QStringLiteral("Bob."))) {
                    ++written;
                    if (!CrewMemberLock::HeldHere(folder.path(), QStringLiteral("Bob"))) ++writtenWithoutLock;
                }
                return LockedWrites::Refusal(path);
            });
            std::optional<kyttest::CrewLockHolder> other;
            if (heldElsewhere) {
                other.emplace(folder.path(), QStringLiteral("Bob"));
                ASSERT_TRUE(other->Held());
            }
            try {
                road.run(program);
                EXPECT_FALSE(heldElsewhere) << "the save went through another program's lock";
            } catch (const KytError& error) {
                EXPECT_TRUE(heldElsewhere) << error.Description().toStdString();
                EXPECT_TRUE(error.Description().contains(QStringLiteral("'Bob' is in use on the computer")))
                    << error.Description().toStdString();
            }
            WriteGate::Install(&LockedWrites::Refusal);
            EXPECT_EQ(writtenWithoutLock, 0);
            if (heldElsewhere) {
                EXPECT_EQ(written, 0);
                other->Release();
            } else {
                EXPECT_GT(written, 0);
            }
            EXPECT_TRUE(CrewMemberLock(folder.path(), QStringLiteral("Bob")).TryAcquire()) << "the save kept the lock";
            program.CloseDatabase();
        }
    }
}

// What a refusal tells after another program renamed Bob to Robert, or deleted him, and made a new Bob.
QString RemadeText(const std::string& changed) {
    return (changed == "renamed"
                ? QStringLiteral("'Bob' was renamed 'Robert' in another program")
                : QStringLiteral("'Bob' was deleted in another program, or their files replaced there")) +
           QStringLiteral("; the name 'Bob' now holds a crew member made there");
}

// Another program makes a new Bob, with password "pw-new", a remark and a logbook entry of his own, and an aircraft
// type of the same name as the old Bob's.
void MakeNewBob(KytDatabase& other) {
    const auto bob = other.Pilots()->Add(QStringLiteral("Bob"));
    bob->setPassword(QStringLiteral("pw-new"));
    bob->Save();
    bob->Days()->Item(kBobsDay)->setRemarks(QStringLiteral("new Bob's"));
    const auto entry = bob->Logbook()->Item(kBobsDay)->Add();
    entry->setDetails(QStringLiteral("new Bob's"));
    entry->Save();
    const auto type = bob->AircraftTypes()->Add();
    type->setTheType(QStringLiteral("C172"));
    type->Save();
}

// Every change of Bob a program makes from what it read of him: the library's saves, his settings and password, a
// copy of settings onto him, his delete and rename, Save As of him, and his opening (the lock taken and the files
// looked at under it, before the password is asked).
std::vector<Road> ChangesOfBob() {
    const auto bob = [](KytDatabase& db) { return db.Pilots()->Item(QStringLiteral("Bob")); };
    std::vector<Road> roads = LibrarySavesOfBob();
    const std::vector<Road> more{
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
    roads.insert(roads.end(), more.begin(), more.end());
    return roads;
}

// Program A read Bob; program B renamed him (or deleted him) and made a new Bob. Whatever A then does from its view
// of the old Bob is refused with the cause, changes no file (the new Bob's are as B left them) and reads the crew
// list again: A's view then is the new Bob, whose own password opens him and the old one's does not. So too where
// A took Bob's lock after B's change (a window opening him from the list it had) without reading the list again.
TEST_F(SharedDataFolderTest, NothingOfAProgramsViewOfACrewMemberLandsOnANewOneOfTheSameName) {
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
                program.Pilots()->Item(QStringLiteral("Bob"))->SetPassword(QStringLiteral("pw-old"));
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
                    EXPECT_TRUE(error.Description().contains(RemadeText(changed))) << error.Description().toStdString();
                }
                held.reset();
                EXPECT_EQ(kyttest::TreeBytes(folder.path(), false), before);
                const auto bob = program.Pilots()->Item(QStringLiteral("Bob"));
                EXPECT_TRUE(bob->PasswordMatches(QStringLiteral("pw-new")));
                EXPECT_FALSE(bob->PasswordMatches(QStringLiteral("pw-old")));
                EXPECT_EQ(bob->Days()->Item(kBobsDay)->Remarks(), "new Bob's");
                program.CloseDatabase();
            }
        }
    }
}

// What a caller kept of Bob across a refusal (the settings of a window left open, a day, a logbook entry, an aircraft
// type) holds the old Bob's values: saved again once the crew list was read again, it is refused again, and no file of
// the new Bob changes. A save from what the caller takes afresh goes ahead.
TEST_F(SharedDataFolderTest, WhatACallerKeptOfACrewMemberAcrossARefusalLandsOnNoNewOne) {
    struct Kept {
        const char* what;
        std::function<std::function<void()>(const std::shared_ptr<Pilot>&)> take;
    };
    // The settings and the days of the main window, its logbook and aircraft types tabs, as a caller keeps them.
    const std::vector<Kept> kept{
        {"settings",
         [](const std::shared_ptr<Pilot>& bob) {
             const auto settings = bob->Settings();
             return [settings] { settings->Save(); };
         }},
        {"day",
         [](const std::shared_ptr<Pilot>& bob) {
             const auto hours = bob->Days()->Item(kBobsDay)->Hours();
             return [hours] {
                 hours->DutyInfo = QStringLiteral("written");
                 hours->Save(0);
             };
         }},
        {"logbook entry",
         [](const std::shared_ptr<Pilot>& bob) {
             const auto entry = bob->Logbook()->Item(kBobsDay)->Item(1);
             return [entry] {
                 entry->setDetails(QStringLiteral("written"));
                 entry->Save();
             };
         }},
        {"aircraft type",
         [](const std::shared_ptr<Pilot>& bob) {
             const auto type = bob->AircraftTypes()->Item(QStringLiteral("C172"));
             return [type] {
                 type->setTheType(QStringLiteral("C182"));
                 type->Save();
             };
         }},
        {"hours brought forward",
         [](const std::shared_ptr<Pilot>& bob) {
             const auto types = bob->AircraftTypes();
             types->BroughtForward();
             return [types] { types->Save(); };
         }},
        {"settings' aircraft types",
         [](const std::shared_ptr<Pilot>& bob) {
             const auto types = bob->AircraftTypesKYT();
             return [types] { types->setDefaultIndex(2); };
         }},
    };
    for (const Kept& item : kept) {
        SCOPED_TRACE(item.what);
        QTemporaryDir folder;
        KytDatabase program;
        program.OpenDatabase(folder.path());
        MakeAnnAndBob(program);
        program.Pilots()->Item(QStringLiteral("Bob"))->SetPassword(QStringLiteral("pw-old"));
        const std::function<void()> save = item.take(program.Pilots()->Item(QStringLiteral("Bob")));
        kyttest::OtherProgram(folder.path(), [](KytDatabase& other) {
            other.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Robert"));
            MakeNewBob(other);
        });
        const auto before = kyttest::TreeBytes(folder.path(), false);
        for (const char* attempt : {"first", "again"}) {
            try {
                save();
                ADD_FAILURE() << attempt << ": nothing was said";
            } catch (const KytError& error) {
                EXPECT_EQ(error.Description(), RemadeText("renamed")) << attempt;
            }
            EXPECT_EQ(kyttest::TreeBytes(folder.path(), false), before) << attempt;
        }
        const std::function<void()> fresh = item.take(program.Pilots()->Item(QStringLiteral("Bob")));
        EXPECT_NO_THROW(fresh());
        EXPECT_TRUE(program.Pilots()->Item(QStringLiteral("Bob"))->PasswordMatches(QStringLiteral("pw-new")));
        // Kept across this program's own saves and readings of the crew list, shown (the lock held throughout) or
        // not, it is still the crew member's.
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(shown ? "kept while shown" : "kept while not shown");
            std::optional<CrewMemberLock> window;
            if (shown) {
                window.emplace(folder.path(), QStringLiteral("Bob"));
                ASSERT_TRUE(window->TryAcquire());
            }
            const std::function<void()> keptOwn = item.take(program.Pilots()->Item(QStringLiteral("Bob")));
            program.Pilots()
                ->Item(QStringLiteral("Bob"))
                ->Days()
                ->Item(kBobsDay + 2)
                ->setRemarks(QStringLiteral("own"));
            program.Refresh();
            EXPECT_NO_THROW(keptOwn());
            program.Refresh();
            EXPECT_NO_THROW(keptOwn());
        }
        program.CloseDatabase();
    }
}

// A refusal tells what became of the crew member read, found by their files in the list read again, and says "try
// again" only where trying again acts on them: renamed, deleted, or changed in another program, the name now holding
// another crew member or none, or renamed, saved as or deleted by this program itself. The settings kept across the
// change stand for whatever a caller kept; their save is refused the same the first time and again.
TEST_F(SharedDataFolderTest, ARefusalTellsWhatBecameOfTheCrewMemberRead) {
    const auto renameBob = [](KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Bob"), QStringLiteral("Zed")); };
    const auto deleteBob = [](KytDatabase& db) { db.Pilots()->Delete(db.Pilots()->Item(QStringLiteral("Bob"))); };
    const auto newBob = [](KytDatabase& db) { db.Pilots()->Add(QStringLiteral("Bob"))->Save(); };
    const auto catToBob = [](KytDatabase& db) { db.Pilots()->Rename(QStringLiteral("Cat"), QStringLiteral("Bob")); };
    const auto remark = [](KytDatabase& db) {
        db.Pilots()->Item(QStringLiteral("Bob"))->Days()->Item(kBobsDay)->setRemarks(QStringLiteral("other"));
    };
    const struct {
        const char* what;
        std::function<void(KytDatabase&)> elsewhere;
        std::function<void(KytDatabase&)> here;
        QString told;
    } cases[] = {
        {"renamed and made again elsewhere",
         [&](KytDatabase& db) {
             renameBob(db);
             newBob(db);
         },
         {},
         "'Bob' was renamed 'Zed' in another program; the name 'Bob' now holds a crew member made there"},
        {"renamed elsewhere", renameBob, {}, "'Bob' was renamed 'Zed' in another program"},
        {"renamed elsewhere, then another renamed onto the name",
         [&](KytDatabase& db) {
             renameBob(db);
             catToBob(db);
         },
         {},
         "'Bob' was renamed 'Zed' in another program; the name 'Bob' now holds 'Cat', renamed there"},
        {"deleted elsewhere, then another renamed onto the name",
         [&](KytDatabase& db) {
             deleteBob(db);
             catToBob(db);
         },
         {},
         "'Bob' was deleted in another program; the name 'Bob' now holds 'Cat', renamed there"},
        {"renamed here, then another renamed onto the name",
         {},
         [&](KytDatabase& db) {
             renameBob(db);
             catToBob(db);
         },
         "'Bob' was renamed to 'Zed' here; the name 'Bob' now holds 'Cat', renamed here"},
        {"deleted and made again elsewhere",
         [&](KytDatabase& db) {
             deleteBob(db);
             newBob(db);
         },
         {},
         "'Bob' was deleted in another program, or their files replaced there; the name 'Bob' now holds a crew "
         "member made there"},
        {"deleted elsewhere", deleteBob, {}, "'Bob' was deleted in another program"},
        {"changed elsewhere",
         remark,
         {},
         "'Bob' was changed in another program: the crew summary is refreshed; try again"},
        {"renamed here", {}, renameBob, "'Bob' was renamed to 'Zed' here"},
        {"renamed here, then saved as Bob",
         {},
         [&](KytDatabase& db) {
             renameBob(db);
             Data::CopyPilot(QStringLiteral("Zed"), QStringLiteral("Bob"));
         },
         "'Bob' was renamed to 'Zed' here; the name 'Bob' now holds a crew member made here"},
        {"deleted here", {}, deleteBob, "'Bob' was deleted here"},
        {"deleted here, then made again elsewhere", newBob, deleteBob,
         "'Bob' was deleted here; the name 'Bob' now holds a crew member made in another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        KytDatabase program;
        program.OpenDatabase(folder.path());
        MakeAnnAndBob(program);
        program.Pilots()->Add(QStringLiteral("Cat"))->Save();
        const auto settings = program.Pilots()->Item(QStringLiteral("Bob"))->Settings();
        const auto annsSettings = program.Pilots()->Item(QStringLiteral("Ann"))->Settings();
        if (c.here) c.here(program);
        if (c.elsewhere) kyttest::OtherProgram(folder.path(), c.elsewhere);
        // This program's own change read the list again already: it learns of the other's at its next refresh.
        if (c.here && c.elsewhere) program.Refresh();
        for (const char* attempt : {"first", "again"}) {
            try {
                settings->Save();
                ADD_FAILURE() << attempt << ": nothing was said";
            } catch (const KytError& error) {
                EXPECT_EQ(error.Description(), c.told) << attempt;
            }
            if (c.told.endsWith(QStringLiteral("try again"))) break;
        }
        // What was kept of another crew member is still theirs.
        EXPECT_NO_THROW(annsSettings->Save());
        program.CloseDatabase();
    }
}

// What this program itself wrote is no other program's change: saves with the crew member shown (their lock held
// throughout) and without, in turn, then a rename and a delete, all go ahead.
TEST_F(SharedDataFolderTest, ThisProgramsOwnSavesAreNeverTakenForAnothersChange) {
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
    EXPECT_NO_THROW(program.Pilots()->Item(QStringLiteral("Cid"))->Days()->Item(kBobsDay)->setRemarks("Cid's"));
    EXPECT_NO_THROW(program.Pilots()->Delete(program.Pilots()->Item(QStringLiteral("Cid"))));
    EXPECT_FALSE(program.Pilots()->Exists(QStringLiteral("Cid")));
}

// A rename keeps the renaming program's hold from start to end: stopped before the lock call of every taking during
// the rename, a second program can take neither the crew member's old name while their files are under
// it nor the new one once they are there, in any letter case; after it the window holds them under the new name.
TEST_F(SharedDataFolderTest, ARenameKeepsThisProgramsHoldWithoutAMomentUnheld) {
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
        EXPECT_NO_THROW(program.Pilots()->Item(newName)->Days()->Item(kBobsDay)->setRemarks(QStringLiteral("after")));
        if (newName == "Zed") EXPECT_GT(stops, 0);
    }
}

}  // namespace
