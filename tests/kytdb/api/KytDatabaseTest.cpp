/*
 * Exercises the root database object, made directly or through CreateObject, on real files in
 * temporary folders. The open folder belongs to the process and not to one object, so what one
 * root opens or saves is what another root then reads. Tests therefore open a folder first, change
 * it through one root or by writing files into it, and check the result through the same root,
 * another root or the bytes on disk. Failures are checked by error number and exact text.
 */
#include "kytdb/api/KytDatabase.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "kytdb/api/CreateObject.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/api/SummaryItemTitles.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/KytError.h"
#include "kytdb/data/Data.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/IPilotHoursStore.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// Puts a new in-memory credential store in place of the process-wide one before each test, so that
// tests share no stored credentials.
class KytDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptionsAll::SetPasswordHashCost(4);
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
        ASSERT_TRUE(first.isValid() && second.isValid());
    }

    // With two folders a test can tell the open one from one that is merely read or opened next.
    QTemporaryDir first;
    QTemporaryDir second;
};

TEST_F(KytDatabaseTest, CreateObjectGivesTheRootByItsIdentifierOnly) {
    // The identifier matches in any letter case; another name under the same prefix is refused
    // with 429.
    EXPECT_NE(CreateObject("KytDB.KytDatabase"), nullptr);
    EXPECT_NE(CreateObject("kytdb.kytdatabase"), nullptr);
    kyttest::ExpectKytError([] { CreateObject("KytDB.Pilot"); }, 429, "Cannot create object: KytDB.Pilot");
}

TEST_F(KytDatabaseTest, FileTypesListTheFiveExtensionsInOrder) {
    const auto types = KytDatabase().FileTypes();
    ASSERT_EQ(types->Count(), 5);
    const QStringList expected{".60D", ".60R", ".60C", ".60L", ".60A"};
    // Item counts from 1 and the list from 0, so Item(1) is compared with expected[0], ".60D"; 0
    // and 6 lie just outside the two ends.
    for (int16_t i = 1; i <= 5; ++i) EXPECT_EQ(types->Item(i), expected[i - 1]);
    for (int16_t bad : {0, 6}) kyttest::ExpectKytError([&] { types->Item(bad); }, 9, "Subscript out of range");
}

TEST_F(KytDatabaseTest, RootsShareOneOpenDatabase) {
    const auto a = CreateObject("KytDB.KytDatabase");
    const auto b = CreateObject("KytDB.KytDatabase");
    a->OpenDatabase(first.path());
    a->Pilots()->Add("Alice")->Save();
    // Root b has opened nothing itself: it finds Alice through the folder that a opened.
    EXPECT_TRUE(b->Pilots()->Exists("Alice"));
    // Two calls give two collection objects, so callers must compare contents and not pointers.
    EXPECT_NE(a->Pilots(), a->Pilots());

    // Opening through b moves a as well: the count drops from 1 to 0 because Alice is in the first
    // folder.
    b->OpenDatabase(second.path());
    EXPECT_EQ(a->Pilots()->Count(), 0);
    a->Refresh();
    EXPECT_EQ(b->Pilots()->Count(), 0);
    // Closing leaves the data directory at the folder opened last, with its trailing slash.
    a->CloseDatabase();
    EXPECT_EQ(Data::GetDataDirectory(), second.path() + "/");
}

// Two programs in one process (a thread with a database object each, as the tests' other programs are) may start at
// once: making a database object never swaps a service another thread is using.
TEST_F(KytDatabaseTest, DatabaseObjectsMadeAtOnceOnManyThreadsShareTheServicesTheyFound) {
    // The address is taken before any thread starts, so a replacement made at any later point
    // shows as a different address.
    IPilotHoursStore* const store = &GetPilotHoursStore();
    std::atomic<int> swapped = 0;
    std::vector<std::thread> programs;
    for (int program = 0; program < 4; ++program) {
        programs.emplace_back([&] {
            for (int round = 0; round < 2000; ++round) {
                // Each round makes and destroys one object, 4 x 2000 = 8000 in all, with the
                // threads overlapping.
                const KytDatabase database;
                if (&GetPilotHoursStore() != store) ++swapped;
            }
        });
    }
    for (auto& program : programs) program.join();
    EXPECT_EQ(swapped, 0);
    EXPECT_EQ(&GetPilotHoursStore(), store);
}

TEST_F(KytDatabaseTest, NamesInAnyFolderComeWithoutTheirExtension) {
    KytDatabase root;
    root.OpenDatabase(first.path());
    const QString o = second.path() + "/";
    kyttest::WriteAll(o + "Alpha.60D", {});
    // The extension counts in any letter case, so "beta.60d" is listed, while Gamma.60C has
    // another extension and is left out.
    kyttest::WriteAll(o + "beta.60d", {});
    kyttest::WriteAll(o + "Gamma.60C", {});
    EXPECT_EQ(root.GetPilotNamesInDirectory(second.path()), (QStringList{"Alpha", "beta"}));
    // Listing a folder must not open it: the crew and the data directory are still those of the
    // first folder.
    EXPECT_EQ(root.Pilots()->Count(), 0);
    EXPECT_EQ(Data::GetDataDirectory(), first.path() + "/");
}

TEST_F(KytDatabaseTest, OpeningAMissingFolderFailsWithTheOptionsFileText) {
    // The folder is never made, so opening must fail at writing its options file and not create
    // the folder silently.
    const QString missing = first.path() + "/none";
    kyttest::ExpectKytError([&] { KytDatabase().OpenDatabase(missing); }, static_cast<int32_t>(0x80040001),
                            "An error occurred when writing the global settings data. File " + missing +
                                "/GlobalOptions.dat: No such file or directory");
}

TEST_F(KytDatabaseTest, DayFilesWhoseNamesCannotBeCrewMembersAreLeftOutAndTouchNothing) {
    KytDatabase root;
    root.OpenDatabase(first.path());
    root.Pilots()->Add("y")->Save();
    const QString o = first.path() + "/";
    // Legal file names here, but none of them could have been given to a crew member.
    const QStringList refused{"a\\b.60D", "x:y.60D", "admin.60D", QString(21, 'n') + ".60D", " lead.60D"};
    for (const QString& name : refused) kyttest::WriteAll(o + name, {});
    // Taken after the odd files are planted and before the folder is opened again, so that any
    // file the opening adds, removes or rewrites shows below.
    const QByteArray settingsOfY = kyttest::ReadAll(o + "y.60C");
    const QStringList files = QDir(o).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    root.OpenDatabase(first.path());
    EXPECT_EQ(root.Pilots()->Count(), 1);
    EXPECT_TRUE(root.Pilots()->Exists("y"));
    QStringList leftOut = root.PilotFilesLeftOut();
    leftOut.sort();
    // As shown: a backslash written out, as in a name that spells out a byte that is no text.
    QStringList expected = refused;
    // The name a\b.60D is therefore expected as a\x5Cb.60D. Both lists are sorted because the
    // order of the files left out is not part of what is checked.
    expected.replaceInStrings(QStringLiteral("\\"), QStringLiteral("\\x5C"));
    expected.sort();
    EXPECT_EQ(leftOut, expected);
    EXPECT_EQ(QDir(o).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    EXPECT_EQ(kyttest::ReadAll(o + "y.60C"), settingsOfY);
    EXPECT_EQ(root.GetPilotNamesInDirectory(first.path()), QStringList{"y"});
}

TEST_F(KytDatabaseTest, NothingInPlaceOfTheCrewRaisesObjectIsNothing) {
    KytDatabase root;
    root.OpenDatabase(first.path());
    root.Pilots()->Add("Alice")->Save();
    // The value is above the largest int32_t, so the cast turns it into the negative number that
    // errors carry.
    const int32_t nothing = static_cast<int32_t>(0x80040009);
    kyttest::ExpectKytError([&] { root.SummaryItemTitles(nullptr); }, nothing, "Object is Nothing");
    kyttest::ExpectKytError([&] { root.PilotsSummaryItems(nullptr); }, nothing, "Object is Nothing");

    // The collection itself is valid and its first member is real, so the null second member has
    // to be noticed while the crew is gone through.
    auto withAHole = std::make_shared<Collection<Pilot>>();
    withAHole->Add(root.Pilots()->Item("Alice"));
    withAHole->Add(nullptr);
    kyttest::ExpectKytError([&] { root.SummaryItemTitles(withAHole)->Exists(dbSummaryItemLastEntry, 1); }, nothing,
                            "Object is Nothing");
    kyttest::ExpectKytError([&] { root.PilotsSummaryItems(withAHole)->All(); }, nothing, "Object is Nothing");
}

}  // namespace
