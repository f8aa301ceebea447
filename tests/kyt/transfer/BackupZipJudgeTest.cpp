#include "kyt/transfer/BackupZipJudge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/FileStamp.h"
#include "platform/zip/ZipWriter.h"
#include "tests/support/TestSupport.h"

namespace kyt {
namespace {

class BackupZipJudgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(backups.isValid());
        kyttest::WriteAll(QDir(data.path()).filePath(QStringLiteral("Ann.60D")), "days");
    }
    void TearDown() override { kytdb::FileStamp::SetTestLook({}); }

    // A zip of Ann's day file whose comment says whose backup it is, put at the path by a rename as a backup puts it.
    void ZipAt(const QString& path, const QString& marker) const {
        platform::ZipWriter zip(kytdb::EntryKind::OpenRegularAt);
        zip.ZipFileName = path + QStringLiteral(".new");
        zip.BaseFolder = data.path();
        zip.Comment = marker;
        zip.AddFile(QDir(data.path()).filePath(QStringLiteral("Ann.60D")));
        ASSERT_TRUE(zip.Run()) << zip.LastError().toStdString();
        ASSERT_EQ(::rename(QFile::encodeName(zip.ZipFileName).constData(), QFile::encodeName(path).constData()), 0);
    }

    QTemporaryDir data;
    QTemporaryDir backups;
};

// A judgement stands only for the file judged: another backup's zip put under the name since is judged afresh, both
// ways, and what the zip holds is asked of it for each set of crew members kept for.
TEST_F(BackupZipJudgeTest, AZipPutUnderTheNameSinceItWasJudgedIsJudgedAfresh) {
    const QString path = QDir(backups.path()).filePath(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    ZipAt(path, QStringLiteral("mine"));
    BackupZipJudge judge(QStringLiteral("mine"));
    EXPECT_TRUE(judge.Replaceable(path, {}));
    EXPECT_FALSE(judge.Replaceable(path, {QStringLiteral("ANN")}));
    EXPECT_TRUE(judge.Replaceable(path, {QStringLiteral("Bob")}));

    ZipAt(path, QStringLiteral("another computer's"));
    EXPECT_FALSE(judge.Replaceable(path, {}));
    ZipAt(path, QStringLiteral("mine"));
    EXPECT_TRUE(judge.Replaceable(path, {}));

    // Whatever stands there now that is no zip is none of this folder's backups.
    kyttest::WriteAll(path + QStringLiteral(".txt"), "no zip");
    ASSERT_EQ(
        ::rename(QFile::encodeName(path + QStringLiteral(".txt")).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_FALSE(judge.Replaceable(path, {}));
}

// Where the file system hands a freed number out again and keeps its times in ticks (ext4's birth time by the
// kernel's coarse clock), a zip put in the judged one's place within one tick looks like it in every part of its
// stamp: only a stamp that proves the zip unchanged keeps the judgement.
TEST_F(BackupZipJudgeTest, AZipGivenTheJudgedOnesNumberAndTimesWithinATickIsJudgedAfresh) {
    constexpr int64_t kTick = int64_t{2} * 1000 * 1000 * 1000;
    kytdb::FileStamp::SetTestLook({.tickNs = kTick, .birthTickNs = kTick, .inode = [](uint64_t) { return 1; }});
    const QString path = QDir(backups.path()).filePath(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    // Tried again where the clock's tick turned between the two zips, which then differ in their times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ZipAt(path, QStringLiteral("mine"));
        BackupZipJudge judge(QStringLiteral("mine"));
        const kytdb::FileStamp judged = kytdb::FileStamp::Of(path);
        ASSERT_TRUE(judge.Replaceable(path, {}));
        ZipAt(path, QStringLiteral("them"));
        if (!judged.Matches(kytdb::FileStamp::Of(path))) continue;
        EXPECT_FALSE(judge.Replaceable(path, {})) << "another computer's zip taken for the one judged";
        return;
    }
    FAIL() << "no two zips were made within one tick of the clock in 20 tries";
}

}  // namespace
}  // namespace kyt
