#include "kytdb/api/Pilots.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "kytdb/api/Administrator.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/KytError.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

class PilotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
        ASSERT_TRUE(dir.isValid());
        root.OpenDatabase(dir.path());
        pilots = root.Pilots();
    }

    QString Path(const QString& name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
    KytDatabase root;
    std::shared_ptr<Pilots> pilots;
};

TEST_F(PilotsTest, ItemsByPositionAndByNameFollowTheTable) {
    pilots->Add("Alice")->Save();
    pilots->Add("Bob")->Save();
    EXPECT_EQ(pilots->Count(), 2);
    EXPECT_EQ(pilots->Item(2)->Name(), "Bob");
    EXPECT_EQ(pilots->Item("bob")->Name(), "bob");
    EXPECT_TRUE(pilots->Item("bob")->Equals(pilots->Item(2)));
    EXPECT_FALSE(pilots->Item(1)->Equals(nullptr));
    kyttest::ExpectKytError([&] { pilots->Item(0); }, static_cast<int32_t>(0x80040002), "Index: 0 out of bounds");
    kyttest::ExpectKytError([&] { pilots->Item(70000); }, 6, "Overflow");
    kyttest::ExpectKytError([&] { pilots->Item("Carol"); }, static_cast<int32_t>(0x80040005), "Pilot not found: Carol");

    QStringList names;
    for (const auto& pilot : *pilots) names << pilot->Name();
    EXPECT_EQ(names, (QStringList{"Alice", "Bob"}));
    EXPECT_EQ(pilots->All()->Count(), 2);
}

TEST_F(PilotsTest, AnUnsavedCrewMemberWritesNothingUntilSave) {
    const auto carol = pilots->Add("Carol");
    EXPECT_FALSE(carol->IsSaved());
    EXPECT_FALSE(QFile::exists(Path("Carol.60D")));
    carol->setPassword("s3cret");
    carol->Save();
    EXPECT_TRUE(carol->IsSaved());
    EXPECT_TRUE(carol->PasswordMatches("s3cret"));
    EXPECT_FALSE(carol->PasswordMatches("other"));
    EXPECT_TRUE(kyttest::ReadAll(Path("Carol.60C")).contains("$2b$"));
}

TEST_F(PilotsTest, PrincipalsCheckAndSetPasswords) {
    const IPrincipal nobody;
    EXPECT_EQ(nobody.Name(), QString());
    EXPECT_FALSE(nobody.IsAdministrator());
    EXPECT_FALSE(nobody.PasswordMatches(""));

    std::shared_ptr<IPrincipal> admin = root.Administrator();
    EXPECT_EQ(admin->Name(), "Admin");
    EXPECT_TRUE(admin->IsAdministrator());
    admin->SetPassword("boss");
    EXPECT_TRUE(Administrator().PasswordMatches("boss"));
    EXPECT_FALSE(Administrator().PasswordMatches("Boss"));
    root.Refresh();  // the hash was written, not only cached
    EXPECT_TRUE(Administrator().PasswordMatches("boss"));

    std::shared_ptr<IPrincipal> dave = pilots->Add("Dave");
    EXPECT_EQ(dave->Name(), "Dave");
    EXPECT_FALSE(dave->IsAdministrator());
    dave->SetPassword("pw");  // saves the new crew member
    EXPECT_TRUE(QFile::exists(Path("Dave.60D")));
    EXPECT_TRUE(pilots->Item("DAVE")->PasswordMatches("pw"));
    EXPECT_FALSE(Administrator().PasswordMatches("pw"));
}

TEST_F(PilotsTest, DeleteAndRenameReachTheFilesAndReportSuccess) {
    pilots->Add("Alice")->Save();
    pilots->Rename("ALICE", "Ann");
    EXPECT_TRUE(pilots->Exists("ann"));
    EXPECT_TRUE(QFile::exists(Path("Ann.60C")));
    EXPECT_TRUE(pilots->Delete(pilots->Item("Ann")));
    EXPECT_EQ(pilots->Count(), 0);
    EXPECT_FALSE(QFile::exists(Path("Ann.60D")));
    kyttest::ExpectKytError([&] { pilots->Delete(nullptr); }, static_cast<int32_t>(0x80040009), "Object is Nothing");
}

}  // namespace

namespace {

TEST_F(PilotsTest, FilesLeftUnderANameAreFoundInAnyLetterCaseForFreeNamesOnly) {
    pilots->Add("Alice")->Save();
    for (const char* leftover : {"carol.60C", "CAROL.60r", "Carol.60L.pending", "Carolyn.60D", "x.txt"}) {
        QFile file(Path(leftover));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(pilots->FilesLeftUnder("Carol"),
              (QStringList{Path("CAROL.60r"), Path("carol.60C"), Path("Carol.60L.pending")}));
    EXPECT_TRUE(pilots->FilesLeftUnder("Dave").isEmpty());
    // A crew member's own files are not left over, and a name no crew member could have builds no path.
    EXPECT_TRUE(pilots->FilesLeftUnder("alice").isEmpty());
    EXPECT_TRUE(pilots->FilesLeftUnder("../Carol").isEmpty());
}

}  // namespace
