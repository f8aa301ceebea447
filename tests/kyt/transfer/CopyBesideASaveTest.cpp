// Every copy of a crew member (the automatic backup, a backup into an archive folder, Backup All, the e-mailed package)
// holds them as of one moment while another program, which holds them open as its window does, saves their logbook
// again and again: a logbook save writes the logbook and then the day's totals, each in place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>

#include "kyt/app/CMDialog.h"
#include "kyt/app/Main_module.h"
#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/DataPackage.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/ChangingProgram.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipContents.h"

using namespace kyt;

namespace {

const QString kAnn = QStringLiteral("Ann");
constexpr int kCopies = 100;

// What a copy holds of Ann, opened afresh.
enum class Copied { Whole, Mixed, LeftOut };

float LoggedInstrumentTime(kytdb::KytDatabase& database) {
    return database.Pilots()
        ->Item(kAnn)
        ->Logbook()
        ->Item(kyttest::kLoggedFlightDay)
        ->Item(int16_t{1})
        ->InstrumentFlight();
}

float DaysInstrumentTime(kytdb::KytDatabase& database) {
    return database.Pilots()->Item(kAnn)->Days()->Item(kyttest::kLoggedFlightDay)->Hours()->InstrumentFlightTime();
}

// The other program's round: it holds Ann from its first round on, as her window would, and saves her entry with the
// other instrument time each round. A copy that began first may hold her lock shared for a moment: her window opens
// once it has let go, as it would (a loaded machine can start the copies first).
void SaveTheOtherInstrumentTime(kytdb::KytDatabase& other, const QString& folder) {
    static std::unique_ptr<kytdb::CrewMemberLock> shown;
    if (!shown) {
        shown = std::make_unique<kytdb::CrewMemberLock>(folder, kAnn);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!shown->TryAcquire()) {
            if (std::chrono::steady_clock::now() > giveUp) std::abort();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const auto entry = other.Pilots()->Item(kAnn)->Logbook()->Item(kyttest::kLoggedFlightDay)->Item(int16_t{1});
    entry->setInstrumentFlight(entry->InstrumentFlight() == 0.5f ? 1.0f : 0.5f);
    entry->Save();
}

class CopyBesideASaveTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        MakeCrewMember(kAnn);
        kyttest::Log(kAnn, kyttest::AddAircraft(QStringLiteral("VH-ANN")));
        const auto entry =
            Database().Pilots()->Item(kAnn)->Logbook()->Item(kyttest::kLoggedFlightDay)->Item(int16_t{1});
        entry->setInstrumentFlight(0.5f);
        entry->Save();
        ASSERT_EQ(OpenedAfresh(DataFolder()), Copied::Whole);
    }

    // Ann in the folder, opened by a program of its own.
    static Copied OpenedAfresh(const QString& folder) {
        Copied copied = Copied::LeftOut;
        kyttest::OtherProgram(folder, [&](kytdb::KytDatabase& fresh) {
            if (!fresh.Pilots()->Exists(kAnn)) return;
            copied = LoggedInstrumentTime(fresh) == DaysInstrumentTime(fresh) ? Copied::Whole : Copied::Mixed;
        });
        return copied;
    }

    // A folder of Ann's files and the register, as an archive folder or another data folder holds them.
    void CopyAnnInto(const QString& folder) const {
        for (const QString& name :
             QDir(DataFolder()).entryList({kAnn + QStringLiteral(".*"), QStringLiteral("Aircraft.dat")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(DataFolder() + name, QDir(folder).filePath(name)));
    }

    // Unzips the entries of the zip into the folder.
    static void Unzip(const QString& zip, const QString& folder) {
        for (const QString& name : test::ZipEntryNames(zip))
            kyttest::WriteAll(QDir(folder).filePath(name), test::ZipEntryBytes(zip, name));
    }

    // Makes the copies, each into a fresh folder (`copy` puts it there), while another program saves Ann in `source`:
    // none mixed, and some hold her. `copy` gives the folder the copy is in where that is not the one it was given.
    void ExpectNoneMixed(const std::function<QString(const QString& folder)>& copy, const QString& source = {}) {
        const QString data = source.isEmpty() ? DataFolder() : source;
        kyttest::ChangingProgram other(
            data, [&](kytdb::KytDatabase& changing) { SaveTheOtherInstrumentTime(changing, data); }, 1, kCopies);
        ASSERT_TRUE(other.Started());
        int mixed = 0;
        int whole = 0;
        for (int made = 0; made < kCopies; ++made) {
            QTemporaryDir folder;
            const QString copiedTo = copy(folder.path());
            other.Read();
            const Copied copied = OpenedAfresh(copiedTo.isEmpty() ? folder.path() : copiedTo);
            mixed += copied == Copied::Mixed;
            whole += copied == Copied::Whole;
        }
        const int saves = other.RoundsDone();
        EXPECT_TRUE(other.Ended());
        EXPECT_EQ(mixed, 0) << whole << " whole of " << kCopies << " beside " << saves << " saves";
        // How many are left out depends on how the machine shares its cores between the copy and a saver at full
        // pace; some copies must still hold her.
        EXPECT_GT(whole, 0) << saves << " saves";
        EXPECT_GT(saves, kCopies / 10);
    }
};

TEST_F(CopyBesideASaveTest, TheAutomaticBackupHoldsEachCrewMemberAsOfOneMoment) {
    QTemporaryDir backups;
    ExpectNoneMixed([&](const QString& folder) {
        frmAutomaticBackup window;
        EXPECT_TRUE(window.CreateBackup(DataFolder(), backups.path()).IsDone());
        Unzip(QDir(backups.path()).filePath(frmAutomaticBackup::BackupFileName(StartTime().date())), folder);
        return QString();
    });
}

TEST_F(CopyBesideASaveTest, ABackupIntoAnArchiveFolderAndBackupAllHoldEachCrewMemberAsOfOneMoment) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Backup All" : "a backup of Ann");
        ExpectNoneMixed([&](const QString& folder) {
            ArchiveObserver observer;
            Archive archive(observer);
            archive.DataPath = DataFolder();
            archive.ArchivePath = folder + u'/';
            archive.OverwriteFiles = true;
            archive.AllCrew = all;
            archive.ArchivePilots(Archive::kytArchive, {kAnn});
            return QString();
        });
    }
}

TEST_F(CopyBesideASaveTest, TheEmailedPackageHoldsTheCrewMemberAsOfOneMoment) {
    ExpectNoneMixed([&](const QString& folder) {
        DataPackage package(DataFolder(), kAnn);
        if (package.Write()) Unzip(package.Path(), folder);
        return QString();
    });
}

TEST_F(CopyBesideASaveTest, ARestoreFromAnArchiveFolderHoldsTheCrewMemberAsOfOneMoment) {
    QTemporaryDir archiveFolder;
    CopyAnnInto(archiveFolder.path());
    ExpectNoneMixed(
        [&](const QString&) {
            ArchiveObserver observer;
            Archive archive(observer);
            archive.DataPath = DataFolder();
            archive.ArchivePath = archiveFolder.path() + u'/';
            archive.OverwriteFiles = true;
            archive.ArchivePilots(Archive::kytRestore, {kAnn});
            return DataFolder();
        },
        archiveFolder.path());
}

// File > Open of Ann's day file in another data folder, where another program has her open and saves her.
TEST_F(CopyBesideASaveTest, FileOpenOfAnotherFoldersFilesHoldsTheCrewMemberAsOfOneMoment) {
    QTemporaryDir other;
    CopyAnnInto(other.path());
    Main_module::setDataFolder(DataFolder());
    ExpectNoneMixed(
        [&](const QString&) {
            if (Database().Pilots()->Exists(kAnn)) Database().Pilots()->Delete(Database().Pilots()->Item(kAnn));
            prompts->AnswerOpenFile(QDir(other.path()).filePath(QStringLiteral("Ann.60D")));
            prompts->AnswerMessage(kytOK);
            CMDialog::OpenPilotFile(nullptr, QString(), false, [](const QString&, bool, bool) { return true; });
            return DataFolder();
        },
        other.path());
    Main_module::setDataFolder(QString());
}

}  // namespace
