#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/SafeFile.h"
#include "tests/support/JournallessExt4.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/RefusedStepsCalls.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;
using kyttest::RefusedSteps::Refused;
using kyttest::RefusedSteps::RefusedSyncs;

namespace {

// A file of old bytes, and what the notice of writes that stand with a disk error told.
class SafeFileOutcome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        kyttest::WriteAll(path, "old");
        SafeFile::SetDiskErrorNotice([this](const QString& text) { told << text; });
    }
    void TearDown() override { SafeFile::SetDiskErrorNotice(nullptr); }

    // No temporary file of the write stays beside the file.
    QStringList Leftovers() const {
        return QDir(dir.path()).entryList({QStringLiteral(".kyt-save-*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ann.60L"));
    QStringList told;
};

bool IsFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

// A step the disk refuses before the new file stands (its sync, the rename) leaves the old file as it was and says
// why; one refused after (the folder's sync) leaves the new file, done, and told through the notice alone.
TEST_F(SafeFileOutcome, EachRefusedStepGivesTheOutcomeTheFileShows) {
    struct Case {
        const char* step;
        std::function<int(const QString& synced, int call)> syncRefusal;
        bool renameRefused;
        SafeFile::WriteOutcome outcome;
        QString reason;
    };
    const Case cases[] = {
        {"the file's sync", [](const QString& p, int) { return IsFolder(p) ? 0 : EIO; }, false, SafeFile::NotWritten,
         ErrorDescriptions::SystemReason(EIO)},
        {"the rename", {}, true, SafeFile::NotWritten, ErrorDescriptions::MoveReason(EIO)},
        {"the folder's sync", [](const QString& p, int) { return IsFolder(p) ? EIO : 0; }, false,
         SafeFile::WrittenWithDiskError, ErrorDescriptions::SyncReason(EIO)},
        {"nothing", {}, false, SafeFile::Written, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        kyttest::WriteAll(path, "old");
        told.clear();
        QString reason;
        SafeFile::WriteOutcome outcome;
        {
            const RefusedSyncs syncs(c.syncRefusal ? c.syncRefusal : [](const QString&, int) { return 0; });
            const Refused moves([&](const QString& moved, int) {
                return c.renameRefused && moved.contains(QStringLiteral(".kyt-save-")) ? EIO : 0;
            });
            outcome = SafeFile::Write(path, "new", &reason);
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(kyttest::ReadAll(path), c.outcome == SafeFile::NotWritten ? QByteArray("old") : QByteArray("new"));
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();
        if (c.outcome == SafeFile::WrittenWithDiskError) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(path) && told[0].contains(c.reason)) << told[0].toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty());
        }
    }
}

// A caller that acts on the outcome itself (a change's journal, which refuses its step) is not told through the
// notice; "not written" stays 0, so that `!Write(...)` still asks whether the file is as it was.
TEST_F(SafeFileOutcome, ACallerThatTellsTheDiskErrorItselfIsGivenItAlone) {
    QString reason;
    SafeFile::WriteOutcome outcome;
    {
        const RefusedSyncs syncs([](const QString& p, int) { return IsFolder(p) ? EIO : 0; });
        outcome = SafeFile::Write(path, "new", &reason, SafeFile::CallerTellsDiskError);
    }
    EXPECT_EQ(outcome, SafeFile::WrittenWithDiskError);
    EXPECT_EQ(reason, ErrorDescriptions::SyncReason(EIO));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(!outcome);
    EXPECT_TRUE(!SafeFile::NotWritten);
}

// The new file is put on the disk once it has its name, never before: synced without one, a file system without a
// journal can lose it, and the old file with it, to a power cut after the rename. One sync of the file, one of the
// folder, as before.
TEST_F(SafeFileOutcome, TheNewFileIsSyncedOnceItHasItsName) {
    QStringList namedAtSync;
    int fileSyncs = 0;
    int folderSyncs = 0;
    {
        const RefusedSyncs syncs([&](const QString& synced, int) {
            if (IsFolder(synced)) {
                ++folderSyncs;
            } else {
                ++fileSyncs;
                namedAtSync += Leftovers();
            }
            return 0;
        });
        ASSERT_EQ(SafeFile::Write(path, "new"), SafeFile::Written);
    }
    EXPECT_EQ(fileSyncs, 1);
    EXPECT_EQ(folderSyncs, 1);
    EXPECT_EQ(namedAtSync.size(), 1) << "the file was synced before it had a name";
}

// A power cut at the instant a save is told done, on ext4 made without a journal: the checked disk holds the file,
// with its new bytes, every time.
TEST(SafeFilePowerCut, ASaveToldDoneOnExt4WithoutAJournalKeepsItsFileThroughACut) {
    kyttest::JournallessExt4 disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString path = QDir(disk.Path()).filePath(QStringLiteral("Ann.60L"));
    const QByteArray oldBytes(8192, 'o');
    const QByteArray newBytes(8192, 'n');
    for (int cut = 1; cut <= 4; ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(SafeFile::Write(path, oldBytes), SafeFile::Written);
        disk.SyncAll();
        ASSERT_EQ(SafeFile::Write(path, newBytes), SafeFile::Written);
        ASSERT_TRUE(disk.CutPower());
        QString problem;
        const std::optional<QByteArray> after = disk.AfterTheCut(QStringLiteral("Ann.60L"), &problem);
        ASSERT_TRUE(after.has_value()) << "the file is gone " << problem.toStdString();
        EXPECT_TRUE(*after == newBytes);
    }
}

}  // namespace
