#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/DataPackage.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipContents.h"

using namespace kyt;

namespace {

// Forty days of Ann's, each of this flight time: a save that changes one field leaves the file's length as it was.
QByteArray Days(int32_t flightTime) {
    QByteArray bytes;
    for (int32_t day = 0; day < 40; ++day) {
        kytdb::DayRecord record;
        record.DayNumber = 43000 + day;
        record.FlightTime = flightTime;
        bytes += record.ToBytes();
    }
    return bytes;
}

const QByteArray kBefore = Days(10);
const QByteArray kAfter = Days(25);

// A data folder read through a mount whose FUSE program has the kernel keep a file's pages across opens (bindfs, as
// sshfs, with `kernel_cache`): Ann's day was read through it, then saved through another mount in place and of the
// same length, so that a plain read through this mount still finds the day as it was. Every copy of her files reads
// them as the share holds them: a backup of the old day, told complete, would later restore over the other save.
class KeptPagesTest : public kyttest::KytWidgetTest {
protected:
    QTemporaryDir share;
    QTemporaryDir mounts;
    QTemporaryDir copies;
    std::optional<kyttest::FuseMirror> mirror;

    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        for (const char* kind : {".60R", ".60L", ".60A"}) kyttest::WriteAll(Shared(QStringLiteral("Ann") + kind), {});
        kyttest::WriteAll(Shared(QStringLiteral("Ann.60C")),
                          QByteArray("Ann").leftJustified(kytdb::SetupOptionsRecord::kFileLength, '\0'));
        kyttest::WriteAll(Shared(QStringLiteral("Aircraft.dat")), QByteArray());
        kyttest::WriteAll(Shared(QStringLiteral("Ann.60D")), kBefore);
        mirror.emplace(share.path(), Mine(), false, QStringLiteral("kernel_cache"));
        if (!mirror->Why().isEmpty()) GTEST_SKIP() << mirror->Why().toStdString();
        ASSERT_EQ(kyttest::ReadAll(Mine(QStringLiteral("Ann.60D"))), kBefore);
        QFile day(Shared(QStringLiteral("Ann.60D")));
        ASSERT_TRUE(day.open(QIODevice::ReadWrite));
        ASSERT_EQ(day.write(kAfter), kAfter.size());
        day.close();
        ASSERT_EQ(kyttest::ReadAll(Mine(QStringLiteral("Ann.60D"))), kBefore) << "the mount kept no pages";
    }

    QString Shared(const QString& name) const { return share.filePath(name); }
    QString Mine(const QString& name = {}) const {
        const QString mine = mounts.filePath(QStringLiteral("mine"));
        return name.isEmpty() ? mine : QDir(mine).filePath(name);
    }
    QString Copy(const QString& name) const { return copies.filePath(name); }
};

TEST_F(KeptPagesTest, TheAutomaticBackupsZipHoldsTheDayTheShareHolds) {
    frmAutomaticBackup window;
    window.DataFolder = Mine() + u'/';
    window.BackupFolder = copies.path();
    window.DisplayMessageOnComplete = false;
    prompts->AnswerModal(nullptr);
    Prompts().ShowModal(window);
    const QStringList zips = QDir(copies.path()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(zips.size(), 1) << prompts->RecordsOf(PromptKind::Message).size();
    EXPECT_EQ(kyt::test::ZipEntryBytes(Copy(zips.first()), QStringLiteral("Ann.60D")), kAfter);
}

// What an archive run tells of the crew members it could not copy.
struct TellingObserver : ArchiveObserver {
    QStringList told;
    void GeneralError(const QString& text) override { told << text; }
    void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList&,
                                  const QStringList&) override {
        for (const LeftOutCrewMember& each : leftOut) told << each.pilot + QStringLiteral(": ") + each.reason;
    }
};

// A backup into an archive folder reading the share, and a restore from an archive folder on the share.
TEST_F(KeptPagesTest, ABackupAndARestoreCopyTheDayTheShareHolds) {
    struct Run {
        const char* what;
        int procedure;
        QString from;
        QString into;
    };
    for (const Run& run : {Run{"backup", Archive::kytArchive, Mine(), copies.path() + u'/'},
                           Run{"restore", Archive::kytRestore, Mine(), DataFolder()}}) {
        SCOPED_TRACE(run.what);
        TellingObserver observer;
        Archive archive(observer);
        archive.DataPath = run.procedure == Archive::kytArchive ? run.from : run.into;
        archive.ArchivePath = run.procedure == Archive::kytArchive ? run.into : run.from;
        archive.OverwriteFiles = true;
        archive.ArchivePilots(run.procedure, {QStringLiteral("Ann")});
        EXPECT_EQ(kyttest::ReadAll(run.into + QStringLiteral("Ann.60D")), kAfter)
            << observer.told.join(u'\n').toStdString();
    }
}

TEST_F(KeptPagesTest, TheEmailedPackageHoldsTheDayTheShareHolds) {
    DataPackage package(Mine(), QStringLiteral("Ann"));
    ASSERT_TRUE(package.Write()) << package.Problem().toStdString();
    EXPECT_EQ(kyt::test::ZipEntryBytes(package.Path(), QStringLiteral("Ann.60D")), kAfter);
}

}  // namespace
