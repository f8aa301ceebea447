#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/DataPackage.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipContents.h"

using namespace kyt;

namespace {

const QByteArray kBefore = QByteArray("Ann's day as this mount read it ").repeated(200);
const QByteArray kAfter = QByteArray("Ann's day as another mount saved ").repeated(200).left(kBefore.size());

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
        for (const char* kind : {".60R", ".60L", ".60A"}) kyttest::WriteAll(Shared(QStringLiteral("Ann") + kind), kind);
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

TEST_F(KeptPagesTest, ABackupIntoAnArchiveFolderCopiesTheDayTheShareHolds) {
    ArchiveObserver observer;
    Archive archive(observer);
    archive.DataPath = Mine();
    archive.ArchivePath = copies.path();
    archive.ArchivePilots(Archive::kytArchive, {QStringLiteral("Ann")});
    EXPECT_EQ(kyttest::ReadAll(Copy(QStringLiteral("Ann.60D"))), kAfter);
}

// The archive folder the restore reads is the one behind the mount.
TEST_F(KeptPagesTest, ARestoreFromTheShareBringsTheDayTheShareHolds) {
    ArchiveObserver observer;
    Archive archive(observer);
    archive.DataPath = DataFolder();
    archive.ArchivePath = Mine();
    archive.OverwriteFiles = true;
    archive.ArchivePilots(Archive::kytRestore, {QStringLiteral("Ann")});
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Ann.60D")), kAfter);
}

TEST_F(KeptPagesTest, TheEmailedPackageHoldsTheDayTheShareHolds) {
    DataPackage package(Mine(), QStringLiteral("Ann"));
    ASSERT_TRUE(package.Write()) << package.Problem().toStdString();
    EXPECT_EQ(kyt::test::ZipEntryBytes(package.Path(), QStringLiteral("Ann.60D")), kAfter);
}

}  // namespace
