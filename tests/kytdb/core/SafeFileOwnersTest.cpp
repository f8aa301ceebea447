#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "kytdb/core/SafeFile.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// Ids no account of the system is likely to have: the owners of a crew office's shared folder.
constexpr uid_t kOwner = 47101;
constexpr uid_t kMember = 47102;
constexpr uid_t kOutsider = 47103;
constexpr gid_t kShared = 47201;
constexpr gid_t kOwnGroup = 47202;

// The calling thread alone acts as another user while the object lives (the system calls themselves change only the
// calling thread; the library's wrappers would change every thread of the test), and is root again after.
class ActingAs {
public:
    ActingAs(uid_t user, gid_t primary, std::vector<gid_t> groups) {
        m_ok = ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0 &&
               ::syscall(SYS_setresgid, -1, primary, -1) == 0 && ::syscall(SYS_setresuid, -1, user, -1) == 0;
    }
    ~ActingAs() {
        ::syscall(SYS_setresuid, -1, 0, -1);
        ::syscall(SYS_setresgid, -1, 0, -1);
        ::syscall(SYS_setgroups, 0, nullptr);
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

struct stat Stat(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

class SafeFileOwnersTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder;
    QStringList told;

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "changing a file's owner and acting as another user need root";
        // A folder every user of the test may write, as a folder a group shares is to its members.
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        folder = root.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        SafeFile::SetGroupChangeNotice([this](const QString& text) { told << text; });
    }
    void TearDown() override { SafeFile::SetGroupChangeNotice(nullptr); }

    // A file of the shared group, as its owner made it.
    QString SharedFile(const QString& name, mode_t mode) {
        const QString path = QDir(folder).filePath(name);
        kyttest::WriteAll(path, "old");
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kOwner, kShared), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }
};

// Who saves, and what the file then belongs to: root keeps owner and group; a member of the group keeps the group
// (the owner is not its to give); a user outside the group cannot keep it, saves all the same and is told once.
TEST_F(SafeFileOwnersTest, ASaveKeepsTheFilesGroupWhereTheSaverMayAndTellsOnceWhereItCannot) {
    struct Case {
        const char* saver;
        uid_t user;
        std::vector<gid_t> groups;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool toldOnce;
    };
    const std::vector<Case> cases = {
        {"root", 0, {}, 0640, kOwner, kShared, false},
        {"member", kMember, {kShared}, 0664, kMember, kShared, false},
        {"member, set-group bit", kMember, {kShared}, 02664, kMember, kShared, false},
        {"outsider", kOutsider, {}, 0666, kOutsider, kOwnGroup, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver);
        told.clear();
        const QString path = SharedFile(QStringLiteral("Ann.60C"), c.mode);
        for (const char* bytes : {"new", "newer"}) {
            QString reason;
            {
                const ActingAs saver(c.user, c.user == 0 ? 0 : kOwnGroup, c.groups);
                ASSERT_TRUE(saver.Ok());
                ASSERT_TRUE(SafeFile::Write(path, bytes, &reason)) << reason.toStdString();
            }
            EXPECT_EQ(kyttest::ReadAll(path), QByteArray(bytes));
            const struct stat after = Stat(path);
            EXPECT_EQ(after.st_uid, c.owner);
            EXPECT_EQ(after.st_gid, c.group);
            EXPECT_EQ(after.st_mode & 07777, c.mode);
        }
        ASSERT_EQ(told.size(), c.toldOnce ? 1 : 0);
        if (c.toldOnce) {
            EXPECT_TRUE(told[0].contains(path)) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QString::number(kShared))) << told[0].toStdString();
        }
        QFile::remove(path);
    }
}

// In a folder with the sticky bit a user may not replace another user's file: the save fails with the system's reason
// and is told as that alone, since no file changed its group; the file and the folder stay as they were.
TEST_F(SafeFileOwnersTest, ASaveTheStickyBitRefusesIsToldAsItsFailureAlone) {
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString path = SharedFile(QStringLiteral("Ann.60C"), 0666);
    QString reason;
    {
        const ActingAs outsider(kOutsider, kOwnGroup, {});
        ASSERT_TRUE(outsider.Ok());
        EXPECT_FALSE(SafeFile::Write(path, "new", &reason));
    }
    EXPECT_EQ(reason, "Operation not permitted");
    EXPECT_EQ(kyttest::ReadAll(path), "old");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Ann.60C"});
    // Nor a file made elsewhere that is to replace it (File > Open, a restore, an import), whose rename is refused.
    const QString incoming = QDir(folder).filePath(QStringLiteral("incoming"));
    {
        const ActingAs outsider(kOutsider, kOwnGroup, {});
        ASSERT_TRUE(outsider.Ok());
        kyttest::WriteAll(incoming, "new");
        EXPECT_TRUE(SafeFile::TakeOwners(incoming, path));
        EXPECT_FALSE(SafeFile::Rename(incoming, path, &reason));
    }
    EXPECT_EQ(reason, "Operation not permitted");
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// A file with a second name is saved as safely as any: the saved name gets a file of its own with the new bytes and
// the old owners; the second name keeps the old file, never written through.
TEST_F(SafeFileOwnersTest, AFileWithASecondNameGetsAFileOfItsOwnWithItsOwners) {
    const QString path = SharedFile(QStringLiteral("Ann.60D"), 0664);
    const QString second = QDir(folder).filePath(QStringLiteral("second name"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    {
        const ActingAs member(kMember, kOwnGroup, {kShared});
        ASSERT_TRUE(member.Ok());
        ASSERT_TRUE(SafeFile::Write(path, "new"));
    }
    EXPECT_EQ(kyttest::ReadAll(path), "new");
    EXPECT_EQ(kyttest::ReadAll(second), "old");
    EXPECT_NE(Stat(path).st_ino, Stat(second).st_ino);
    EXPECT_EQ(Stat(path).st_gid, kShared);
    EXPECT_EQ(Stat(second).st_uid, kOwner);
    EXPECT_TRUE(told.isEmpty());
}

}  // namespace
