#include "kytdb/records/SharedFilesLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "kytdb/core/KytError.h"
#include "kytdb/records/CrewMemberLock.h"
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

// A lock file as a program leaves it when it is killed between making the file and writing its name in.
void LeaveNamelessLockFile(const QString& path) {
    kyttest::WriteAll(path, QByteArray());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-2), QFileDevice::FileModificationTime));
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
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
}

TEST_F(SharedFilesLockTest, ALockFileThatNamesNoHolderAndThatNobodyHoldsIsTakenOverAtOnce) {
    LeaveNamelessLockFile(LockPath());
    EXPECT_LT(MillisecondsToLock(dir.path()), 2000);
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
}

// The program's sign is made only when the lock must wait for another holder, and let go as the wait ends.
TEST_F(SharedFilesLockTest, TheWaitSignShowsOnlyWhileTheLockWaitsForAnotherHolder) {
    struct Sign {
        explicit Sign(QStringList& events) : events(events) {}
        ~Sign() { events << QStringLiteral("ended"); }
        QStringList& events;
    };
    QStringList events;
    QLockFile other(LockPath());
    ASSERT_TRUE(other.tryLock(0));
    const auto previous = SharedFilesLock::SetWaitSign([&]() -> std::shared_ptr<void> {
        events << QStringLiteral("waiting");
        // The other holder's change ends while this one waits.
        other.unlock();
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

// The crew member's lock has the same weakness and the same cure.
TEST_F(SharedFilesLockTest, ACrewMembersLockFileThatNamesNoHolderIsTakenOver) {
    LeaveNamelessLockFile(dir.filePath(kytdb::CrewMemberLock::FileName(QStringLiteral("Smith"))));
    kytdb::CrewMemberLock lock(dir.path(), QStringLiteral("Smith"));
    EXPECT_TRUE(lock.TryAcquire());
}

}  // namespace
