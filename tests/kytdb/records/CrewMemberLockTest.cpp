#include "kytdb/records/CrewMemberLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SharedFilesLock.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/TestSupport.h"

using kytdb::CrewMemberLock;

namespace {

class CrewMemberLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The user that owns the files this process makes, as the lock file of another process of this user shows it.
    QString ThisUser() {
        kyttest::WriteAll(dir.filePath(QStringLiteral("owned")), "x");
        return QFileInfo(dir.filePath(QStringLiteral("owned"))).owner();
    }

    QTemporaryDir dir;
};

TEST_F(CrewMemberLockTest, ALockHeldByAnotherProgramNamesItsComputerAndUserUntilReleased) {
    kyttest::CrewLockHolder other(dir.path(), QStringLiteral("Smith"));
    ASSERT_TRUE(other.Held());
    // Every spelling of a name meets the same lock.
    CrewMemberLock lock(dir.path(), QStringLiteral("SMITH"));
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_EQ(lock.HeldBy().host, QSysInfo::machineHostName());
    EXPECT_EQ(lock.HeldBy().user, ThisUser());
    EXPECT_TRUE(lock.Problem().isEmpty());
    EXPECT_EQ(lock.HeldByText(), QStringLiteral("'SMITH' is in use on the computer '") + QSysInfo::machineHostName() +
                                     QStringLiteral("' by the user '") + ThisUser() + u'\'');
    other.Release();
    EXPECT_TRUE(lock.TryAcquire());
    lock.Release();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("owned")});
}

// A lock caught between its holder making the file and writing its name in is read again: the holder is named,
// not 'unknown'.
TEST_F(CrewMemberLockTest, ALockCaughtWhileItsHolderWritesItNamesTheHolder) {
    const QByteArray path =
        QFile::encodeName(QDir(dir.path()).filePath(CrewMemberLock::FileName(QStringLiteral("Ann"))));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(3);
        (void)write(ready[1], "x", 1);
        // Slower than the wait for a nameless file's holder, as a holder that is stopped for a moment is.
        usleep(1300 * 1000);
        const char name[] = "4242\nkyt\nanother-computer\n";
        (void)write(fd, name, sizeof name - 1);
        usleep(3000 * 1000);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    CrewMemberLock lock(dir.path(), QStringLiteral("Ann"));
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_EQ(lock.HeldBy().host, "another-computer");
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(CrewMemberLockTest, TheLockOfAProcessThatDiedIsTakenOver) {
    kyttest::CrewLockHolder crashed(dir.path(), QStringLiteral("Smith"));
    ASSERT_TRUE(crashed.Held());
    crashed.Kill();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(CrewMemberLock::FileName(QStringLiteral("Smith")))));
    CrewMemberLock lock(dir.path(), QStringLiteral("Smith"));
    EXPECT_TRUE(lock.TryAcquire());
}

// What any member of a shared folder can write at a lock's name: a file that names no holder anybody could find is
// never a lock held for ever.
TEST_F(CrewMemberLockTest, ALockFileNamingNoHolderThatCouldBeFoundIsTakenOver) {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray content;
        int secondsAhead;
    } cases[] = {
        {"no name yet, stamped an hour ahead of the clock", QByteArray(), 3600},
        {"no computer, and another computer's id", QByteArray::number(ended) + "\nkyt\n\nanother-machine-id\n", 0},
        {"a process number beyond 32 bits", "34294967295\nkyt\nanother-computer\n", 0},
        {"a process number of this computer beyond its type", "4294967295\nkyt\n" + host + "\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(CrewMemberLock::FileName(QStringLiteral("Ann")));
        kyttest::WriteAll(path, c.content);
        const timespec stamp{time(nullptr) + c.secondsAhead, 0};
        const timespec times[2] = {stamp, stamp};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        CrewMemberLock lock(dir.path(), QStringLiteral("Ann"));
        EXPECT_TRUE(lock.TryAcquire()) << lock.HeldByText().toStdString();
    }
}

TEST_F(CrewMemberLockTest, ASecondLockInThisProgramKnowsTheLockIsItsOwn) {
    CrewMemberLock shown(dir.path(), QStringLiteral("Smith"));
    ASSERT_TRUE(shown.TryAcquire());
    CrewMemberLock second(dir.path(), QStringLiteral("smith"));
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(second.HeldByThisProgram());
    EXPECT_FALSE(shown.HeldByThisProgram());
    shown.Release();
    EXPECT_TRUE(second.TryAcquire());
}

// A folder given relative to the working folder names another folder once the working folder changes: whether this
// program holds a crew member there is asked of the folder it names now.
TEST_F(CrewMemberLockTest, ARelativeFolderMeansTheFolderItNamesAtEachAsk) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("one/data")) &&
                QDir(dir.path()).mkpath(QStringLiteral("two/data")));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("one"))));
    CrewMemberLock shown(QStringLiteral("data"), QStringLiteral("Smith"));
    const bool taken = shown.TryAcquire();
    const bool heldInOne = CrewMemberLock::HeldHere(QStringLiteral("data"), QStringLiteral("Smith"));
    const bool movedOn = QDir::setCurrent(dir.filePath(QStringLiteral("two")));
    const bool heldInTwo = CrewMemberLock::HeldHere(QStringLiteral("data"), QStringLiteral("Smith"));
    const quint64 holdInTwo =
        CrewMemberLock::HoldNumberAt(CrewMemberLock::PathOf(QStringLiteral("data"), QStringLiteral("Smith")));
    ASSERT_TRUE(QDir::setCurrent(before));
    ASSERT_TRUE(taken && movedOn);
    EXPECT_TRUE(heldInOne);
    EXPECT_TRUE(CrewMemberLock::HeldHere(dir.filePath(QStringLiteral("one/data")), QStringLiteral("smith")));
    EXPECT_FALSE(heldInTwo);
    EXPECT_EQ(holdInTwo, 0u);
}

// The lock files lie among the crew files: no listing of crew members, no file pattern of the backups and archives
// (every crew file extension) may take them for data.
TEST_F(CrewMemberLockTest, NoPatternOfTheCrewOrSharedFilesPicksUpTheLockFiles) {
    const QStringList lockFiles{CrewMemberLock::FileName(QStringLiteral("Smith")), kytdb::SharedFilesLock::FileName(),
                                CrewMemberLock::FileName(QStringLiteral("Smith")) + QStringLiteral(".rmlock")};
    for (const QString& name : lockFiles) kyttest::WriteAll(dir.filePath(name), "1\nkyt\nhost\n");
    kyttest::WriteAll(dir.filePath(QStringLiteral("Smith.60D")), QByteArray());
    QStringList leftOut;
    EXPECT_EQ(kytdb::Data::GetPilotNamesInFolder(dir.path(), 100, &leftOut), QStringList{QStringLiteral("Smith")});
    EXPECT_TRUE(leftOut.isEmpty());
    const auto types = kytdb::NewFileTypes();
    for (const QString& name : lockFiles) {
        EXPECT_TRUE(name.startsWith(u'.')) << name.toStdString();
        for (int16_t i = 1; i <= types->Count(); ++i) EXPECT_FALSE(name.endsWith(types->Item(i), Qt::CaseInsensitive));
    }
}

}  // namespace
