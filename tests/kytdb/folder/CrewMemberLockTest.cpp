#include "kytdb/folder/CrewMemberLock.h"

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

#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/FileTypes.h"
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
    // The lock file stays, for the next taker.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{CrewMemberLock::FileName(QStringLiteral("smith")), QStringLiteral("owned")}));
}

TEST_F(CrewMemberLockTest, TheLockOfAProcessThatDiedIsTakenAtOnceAndItsFileStays) {
    kyttest::CrewLockHolder crashed(dir.path(), QStringLiteral("Smith"));
    ASSERT_TRUE(crashed.Held());
    crashed.Kill();
    const QString path = dir.filePath(CrewMemberLock::FileName(QStringLiteral("Smith")));
    ASSERT_TRUE(QFileInfo::exists(path));
    CrewMemberLock lock(dir.path(), QStringLiteral("Smith"));
    EXPECT_TRUE(lock.TryAcquire());
    lock.Release();
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// Whatever a lock file says, of an earlier version or written by anybody, only the system's lock decides: a file
// naming a living process of this computer, or a holder written a moment ago, holds nobody while nobody holds it; and
// one that names nobody is held while its holder holds it.
TEST_F(CrewMemberLockTest, OnlyTheSystemsLockDecidesWhateverTheFileSays) {
    const QString path = dir.filePath(CrewMemberLock::FileName(QStringLiteral("Ann")));
    const QByteArray living = QByteArray::number(getppid()) + "\nkyt\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    for (const QByteArray& says : {living, QByteArray(), QByteArray("kytlock\n1\nkyt\nhost\nuser\nnow\n")}) {
        SCOPED_TRACE(says.toStdString());
        kyttest::WriteAll(path, says);
        CrewMemberLock lock(dir.path(), QStringLiteral("Ann"));
        EXPECT_TRUE(lock.Look());
        EXPECT_TRUE(lock.TryAcquire()) << lock.RefusalText().toStdString();
    }
    // Another open file's lock, as another program's, on a file that names nobody yet.
    kyttest::WriteAll(path, QByteArray());
    kytdb::LockFile other(path);
    ASSERT_EQ(other.Take(), kytdb::LockFile::State::Held);
    kyttest::WriteAll(path, QByteArray());
    CrewMemberLock lock(dir.path(), QStringLiteral("Ann"));
    EXPECT_FALSE(lock.Look());
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_TRUE(lock.Problem().isEmpty());
    EXPECT_EQ(lock.HeldByText(), QStringLiteral("'Ann' is in use on the computer 'unknown' by the user 'unknown'"));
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

// A lock of an earlier version could be held through any name of its removal lock's file: a hard link there, as any
// entry but a file of one name, is a lock nobody can take, on a look as on a taking.
TEST_F(CrewMemberLockTest, AHardLinkAtTheOldRemovalLockNameIsALockNobodyCanTake) {
    const QString other = dir.filePath(QStringLiteral("other"));
    kyttest::WriteAll(other, "x");
    const QString removal = CrewMemberLock::PathOf(dir.path(), QStringLiteral("Ann")) + QStringLiteral(".rmlock");
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(removal).constData()), 0);
    CrewMemberLock lock(dir.path(), QStringLiteral("Ann"));
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_TRUE(lock.Refuses());
    EXPECT_TRUE(lock.Problem().contains(QStringLiteral("hard link"))) << lock.Problem().toStdString();
    // A look at a missing lock file costs one call and finds it free; beside a lock file, the look meets the link.
    kyttest::WriteAll(CrewMemberLock::PathOf(dir.path(), QStringLiteral("Ann")), {});
    EXPECT_FALSE(lock.Look());
    EXPECT_TRUE(lock.Problem().contains(QStringLiteral("hard link"))) << lock.Problem().toStdString();
}
