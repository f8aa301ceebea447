#include "kytdb/records/ChangeJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "kytdb/records/CrewMemberLock.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/TestSupport.h"

using kytdb::ChangeJournal;

namespace {

QStringList WorkingFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A restore of Ann and Cat that stopped without taking anything back (its program was killed): Ann's day file was
// replaced twice (two disks), Cat's is new.
class ChangeJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        kyttest::WriteAll(Path("Ann.60D"), "Ann's own");
        auto ann = std::make_unique<kytdb::CrewMemberLock>(dir.path(), QStringLiteral("Ann"));
        auto cat = std::make_unique<kytdb::CrewMemberLock>(dir.path(), QStringLiteral("Cat"));
        ASSERT_TRUE(ann->TryAcquire() && cat->TryAcquire());
        ChangeJournal journal(ChangeJournal::Kind::Restore, dir.path(), {"Ann", "Cat"});
        ASSERT_TRUE(journal.IsValid()) << journal.Problem().toStdString();
        QString error;
        ASSERT_TRUE(journal.Begin({Path("Ann.60D"), Path("Cat.60D")}, &error)) << error.toStdString();
        for (const char* copy : {"first disk", "second disk"}) {
            ASSERT_TRUE(journal.SetAside(Path("Ann.60D"), &error)) << error.toStdString();
            kyttest::WriteAll(Path("Ann.60D"), copy);
        }
        ASSERT_TRUE(journal.SetAside(Path("Cat.60D"), &error)) << error.toStdString();
        kyttest::WriteAll(Path("Cat.60D"), "restored");
    }

    QString Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// The restore is taken back only once no program holds any of its crew members, and then whole.
TEST_F(ChangeJournalTest, AChangeOfSeveralCrewMembersIsTakenBackOnceNoneOfThemIsHeld) {
    ASSERT_EQ(WorkingFolders(dir.path()).size(), 1);
    {
        kyttest::CrewLockHolder other(dir.path(), QStringLiteral("Cat"));
        ASSERT_TRUE(other.Held());
        ChangeJournal::TakeBackInterrupted(dir.path());
        EXPECT_EQ(kyttest::ReadAll(Path("Ann.60D")), "second disk");
        EXPECT_EQ(WorkingFolders(dir.path()).size(), 1);
    }
    ChangeJournal::TakeBackInterrupted(dir.path());
    EXPECT_EQ(kyttest::ReadAll(Path("Ann.60D")), "Ann's own");
    EXPECT_FALSE(QFileInfo::exists(Path("Cat.60D")));
    EXPECT_TRUE(WorkingFolders(dir.path()).isEmpty());
}

}  // namespace
