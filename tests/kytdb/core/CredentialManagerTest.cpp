/*
 * Checks that user name and password pairs are written, read back and deleted through the
 * credential manager, with an in-memory store in place of the system's. The store is set for the
 * whole class, so it is put in before each test and replaced after it. The tests also look into
 * the store directly or make it refuse writes.
 */
#include "kytdb/core/CredentialManager.h"

#include <gtest/gtest.h>
#include <vector>

#include "kytdb/core/KytError.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

using kytdb::CredentialManager;
using kytdb::NewCredential;
using kytdb::NewCredentialManager;

namespace {

class CredentialManagerTest : public ::testing::Test {
protected:
    // The manager member is already built when this runs, so it has to find the store when it is
    // used, not when it is made.
    void SetUp() override { CredentialManager::SetStoreForTesting(store); }
    // Back to a fresh in-memory store, never to the real keyring.
    void TearDown() override {
        CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    }

    // Kept by the fixture so that a test can read behind the manager's back and make writes fail.
    std::shared_ptr<kyt::platform::InMemoryCredentialStore> store =
        std::make_shared<kyt::platform::InMemoryCredentialStore>();
    std::shared_ptr<CredentialManager> manager = NewCredentialManager();
};

}  // namespace

TEST_F(CredentialManagerTest, NothingBeforeAnythingWasWritten) {
    EXPECT_EQ(manager->TryReadCredential(), nullptr);
    EXPECT_FALSE(manager->TryDelete());
}

// Each pair overwrites the one before under the same target. Characters outside Latin-1, an empty
// password and a wholly empty pair all come back, and an empty pair still reads as a stored
// credential, not as null.
TEST_F(CredentialManagerTest, PairsRoundTripUnderTheMailTarget) {
    struct Case {
        QString userName;
        QString password;
    };
    const std::vector<Case> cases{
        {QStringLiteral("pilot@example.com"), QStringLiteral("secret")},
        {QStringLiteral("✈ pässwörd 日本"), QStringLiteral("✈ pässwörd 日本")},
        {QStringLiteral("pilot@example.com"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        manager->WriteCredential(*NewCredential(c.userName, c.password));
        const auto read = manager->TryReadCredential();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->UserName(), c.userName);
        EXPECT_EQ(read->Password(), c.password);
        EXPECT_EQ(store->Read(QStringLiteral("KYT Email"))->password, c.password);
    }
}

// Both managers share one store and differ only in their target. A second delete returns false
// because the first has already removed the pair.
TEST_F(CredentialManagerTest, TargetsAreSeparateAndDeleteRemovesOnlyItsOwn) {
    auto other = NewCredentialManager();
    other->Initialize(QStringLiteral("Other"));
    manager->WriteCredential(*NewCredential(QStringLiteral("mail"), QStringLiteral("one")));
    other->WriteCredential(*NewCredential(QStringLiteral("other"), QStringLiteral("two")));

    EXPECT_TRUE(manager->TryDelete());
    EXPECT_EQ(manager->TryReadCredential(), nullptr);
    EXPECT_FALSE(manager->TryDelete());
    ASSERT_NE(other->TryReadCredential(), nullptr);
    EXPECT_EQ(other->TryReadCredential()->Password(), QStringLiteral("two"));
}

// The store's code, 1312, ends up in the message, while the error number is the general one. The
// failed write must not have removed the earlier pair first.
TEST_F(CredentialManagerTest, RefusedWriteRaisesWithTheCodeAndKeepsTheOldPair) {
    manager->WriteCredential(*NewCredential(QStringLiteral("old"), QStringLiteral("old")));
    store->FailWritesWith(1312);
    kyttest::ExpectKytError([&] { manager->WriteCredential(*NewCredential(QStringLiteral("new"), QString())); },
                            kytdb::ErrorNumber(kytdb::KytErrorCode::General),
                            QStringLiteral("Could not save credentials to credential manager. 1312"));
    EXPECT_EQ(manager->TryReadCredential()->Password(), QStringLiteral("old"));
}
