#include "platform/credentials/InMemoryCredentialStore.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using kyt::platform::CredentialStoreError;
using kyt::platform::InMemoryCredentialStore;
using kyt::platform::StoredCredential;

namespace {

const QString kTarget = QStringLiteral("KYT Email");

}  // namespace

TEST(InMemoryCredentialStore, WritesReplacesAndRemovesByTarget) {
    InMemoryCredentialStore store;
    EXPECT_FALSE(store.Read(kTarget).has_value());
    EXPECT_FALSE(store.Remove(kTarget));

    ASSERT_TRUE(store.Write(kTarget, {QStringLiteral("a@example.com"), QStringLiteral("one")}, nullptr));
    ASSERT_TRUE(store.Write(QStringLiteral("Other"), {QStringLiteral("b"), QStringLiteral("two")}, nullptr));
    ASSERT_TRUE(store.Write(kTarget, {QStringLiteral("c@example.com"), QString()}, nullptr));

    const auto read = store.Read(kTarget);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->userName, QStringLiteral("c@example.com"));
    EXPECT_TRUE(read->password.isEmpty());

    EXPECT_TRUE(store.Remove(kTarget));
    EXPECT_FALSE(store.Read(kTarget).has_value());
    EXPECT_EQ(store.Read(QStringLiteral("Other"))->password, QStringLiteral("two"));
}

TEST(InMemoryCredentialStore, FailedWriteKeepsTheOldPairAndGivesTheCode) {
    InMemoryCredentialStore store;
    ASSERT_TRUE(store.Write(kTarget, {QStringLiteral("old"), QStringLiteral("old")}, nullptr));
    store.FailWritesWith(1312);

    CredentialStoreError error;
    EXPECT_FALSE(store.Write(kTarget, {QStringLiteral("new"), QStringLiteral("new")}, &error));
    EXPECT_EQ(error.code, 1312);
    EXPECT_FALSE(store.Write(QStringLiteral("Other"), {}, nullptr));
    EXPECT_EQ(store.Read(kTarget)->password, QStringLiteral("old"));
    EXPECT_FALSE(store.Read(QStringLiteral("Other")).has_value());

    store.FailWritesWith(0);
    EXPECT_TRUE(store.Write(kTarget, {QStringLiteral("new"), QStringLiteral("new")}, nullptr));
    EXPECT_EQ(store.Read(kTarget)->password, QStringLiteral("new"));
}
