#include "kyt/transfer/BackupZipJudge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "kytdb/core/EntryKind.h"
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

}  // namespace
}  // namespace kyt
