#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/DataPackage.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/KeptPagesShare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipContents.h"

using namespace kyt;

namespace {

const QByteArray kBefore = kyttest::KeptPagesShare::Days(10);
const QByteArray kAfter = kyttest::KeptPagesShare::Days(25);

// A data folder read through a mount that keeps pages (KeptPagesShare), whose Ann's day another mount saved after
// this one read it. Every copy of her files reads them as the share holds them: a backup of the old day, told
// complete, would later restore over the other save.
class KeptPagesTest : public kyttest::KytWidgetTest {
protected:
    QTemporaryDir share;
    QTemporaryDir mounts;
    QTemporaryDir copies;
    std::optional<kyttest::KeptPagesShare> mount;

    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        for (const char* kind : {".60R", ".60L", ".60A"})
            kyttest::WriteAll(share.filePath(QStringLiteral("Ann") + kind), {});
        kyttest::WriteAll(share.filePath(QStringLiteral("Ann.60C")),
                          QByteArray("Ann").leftJustified(kytdb::SetupOptionsRecord::kFileLength, '\0'));
        kyttest::WriteAll(share.filePath(QStringLiteral("Aircraft.dat")), QByteArray());
        mount.emplace(share.path(), Mine());
        if (!mount->Why().isEmpty()) GTEST_SKIP() << mount->Why().toStdString();
        ASSERT_TRUE(mount->SavedBehind(QStringLiteral("Ann.60D"), kBefore, kAfter)) << "the mount kept no pages";
    }

    QString Mine() const { return mounts.filePath(QStringLiteral("mine")); }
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
