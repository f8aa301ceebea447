#include "platform/credentials/BoundedCredentialStore.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/credentials/InMemoryCredentialStore.h"
#include "platform/credentials/SecretServiceCredentialStore.h"
#include "tests/support/SilentCredentialStore.h"

using kyt::platform::BoundedCredentialStore;
using kyt::platform::CredentialStoreError;
using kyt::platform::StoredCredential;
using namespace std::chrono_literals;

namespace {

const QString kTarget = QStringLiteral("KYT Email");

// Well above the bound, well below a D-Bus time-out: a call that waited on the store for good would pass it.
constexpr qint64 kGenerousMs = 10000;

TEST(BoundedCredentialStore, AStoreThatAnswersBehavesAsItself) {
    auto inner = std::make_shared<kyt::platform::InMemoryCredentialStore>();
    BoundedCredentialStore store(inner, 2s);
    EXPECT_FALSE(store.Read(kTarget).has_value());
    ASSERT_TRUE(store.Write(kTarget, {QStringLiteral("crew"), QStringLiteral("pw")}, nullptr));
    EXPECT_EQ(store.Read(kTarget)->password, QStringLiteral("pw"));
    inner->FailWritesWith(1312);
    CredentialStoreError error;
    EXPECT_FALSE(store.Write(kTarget, {QStringLiteral("crew"), QStringLiteral("new")}, &error));
    EXPECT_EQ(error.code, 1312);
    EXPECT_TRUE(store.Remove(kTarget));
    EXPECT_TRUE(store.Answers());
}

// Given up once, the store is not asked again until told; asked again while it still holds the first call, that
// call is waited on again rather than joined by a second.
TEST(BoundedCredentialStore, AStoreThatNeverAnswersIsGivenUpAndAskedAgainOnlyWhenTold) {
    auto silent = std::make_shared<kyttest::SilentCredentialStore>();
    BoundedCredentialStore store(silent, 300ms);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(store.Read(kTarget).has_value());
    EXPECT_LT(timer.elapsed(), kGenerousMs);
    EXPECT_FALSE(store.Answers());

    CredentialStoreError error;
    EXPECT_FALSE(store.Write(kTarget, {QStringLiteral("crew"), QStringLiteral("pw")}, &error));
    EXPECT_EQ(error.code, BoundedCredentialStore::kNoAnswer);
    EXPECT_FALSE(store.Remove(kTarget));
    EXPECT_FALSE(store.Read(kTarget).has_value());
    EXPECT_EQ(silent->Calls(), 1);

    store.AskAgain();
    EXPECT_FALSE(store.Read(kTarget).has_value());
    EXPECT_FALSE(store.Answers());
    EXPECT_EQ(silent->Calls(), 1);

    silent->Release();
    store.AskAgain();
    EXPECT_FALSE(store.Read(kTarget).has_value());
    EXPECT_TRUE(store.Answers());
    EXPECT_EQ(silent->Calls(), 2);
}

// The desktop's keyring on a session bus of the test's own (run-silent-bus-test.sh): "absent" is a bus where no
// program offers the Secret Service, which answers at once that there is none; "silent" is one where the service's
// program is started and never answers, as on a second display whose keyring waits for good.
TEST(BoundedCredentialStore, TheSecretServiceOnABusWithoutAnAnsweringKeyring) {
    const char* bus = std::getenv("KYT_TEST_BUS");
    if (!bus) GTEST_SKIP() << "No bus of the test's own (run through run-silent-bus-test.sh)";
    const bool silent = QByteArray(bus) == "silent";
    BoundedCredentialStore store(std::make_shared<kyt::platform::SecretServiceCredentialStore>(), 1s);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(store.Read(kTarget).has_value());
    CredentialStoreError error;
    EXPECT_FALSE(store.Write(kTarget, {QStringLiteral("crew"), QStringLiteral("pw")}, &error));
    EXPECT_LT(timer.elapsed(), kGenerousMs);
    EXPECT_EQ(store.Answers(), !silent);
    EXPECT_NE(error.code, 0);
    if (silent) EXPECT_EQ(error.code, BoundedCredentialStore::kNoAnswer);
}

}  // namespace
