#include "kytdb/folder/SharedFilesLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "kytdb/core/KytError.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "tests/support/TestSupport.h"

using kytdb::SharedFilesLock;

namespace {

// Takes the folder's lock in a new SharedFilesLock; the milliseconds that took.
qint64 MillisecondsToLock(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    const SharedFilesLock lock(folder);
    return clock.elapsed();
}

class SharedFilesLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString LockPath() const { return dir.filePath(SharedFilesLock::FileName()); }
    QTemporaryDir dir;
};

// A program restarted right after a crash opens the folder without waiting for the lock's age limit.
TEST_F(SharedFilesLockTest, TheLockOfAProgramKilledWhileHoldingItIsTakenOverAtOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const SharedFilesLock lock(dir.path());
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(QFileInfo::exists(LockPath()));
    EXPECT_LT(MillisecondsToLock(dir.path()), 2000);
    EXPECT_TRUE(QFileInfo(LockPath()).isFile());
}

// A look takes nothing and makes nothing: a missing lock file is free, a held one is not, and none is made.
TEST_F(SharedFilesLockTest, IsFreeOnlyLooks) {
    EXPECT_TRUE(SharedFilesLock::IsFree(dir.path()));
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
    kytdb::LockFile other(LockPath());
    ASSERT_EQ(other.Take(), kytdb::LockFile::State::Held);
    EXPECT_FALSE(SharedFilesLock::IsFree(dir.path()));
    other.Release();
    EXPECT_TRUE(SharedFilesLock::IsFree(dir.path()));
}

// The program's sign is made only when the lock must wait for another holder, and let go as the wait ends.
TEST_F(SharedFilesLockTest, TheWaitSignShowsOnlyWhileTheLockWaitsForAnotherHolder) {
    struct Sign {
        explicit Sign(QStringList& events) : events(events) {}
        ~Sign() { events << QStringLiteral("ended"); }
        QStringList& events;
    };
    QStringList events;
    kytdb::LockFile other(LockPath());
    ASSERT_EQ(other.Take(), kytdb::LockFile::State::Held);
    const auto previous = SharedFilesLock::SetWaitSign([&]() -> std::shared_ptr<void> {
        events << QStringLiteral("waiting");
        // The other holder's change ends while this one waits.
        other.Release();
        return std::make_shared<Sign>(events);
    });
    {
        const SharedFilesLock lock(dir.path());
        events << QStringLiteral("held");
    }
    {
        const SharedFilesLock free(dir.path());
        const SharedFilesLock again(dir.path());
    }
    SharedFilesLock::SetWaitSign(previous);
    EXPECT_EQ(events, (QStringList{"waiting", "ended", "held"}));
}

}  // namespace
