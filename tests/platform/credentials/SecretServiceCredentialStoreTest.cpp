#include "platform/credentials/SecretServiceCredentialStore.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <vector>

#include "tests/support/TestSupport.h"

using kyt::platform::CredentialStoreError;
using kyt::platform::SecretServiceCredentialStore;
using kyt::platform::StoredCredential;

namespace {

// These tests need a keyring of their own, started by run-secret-service-test.sh; they never touch the user's.
class SecretServiceCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KYT_TEST_SECRET_SERVICE")) {
            GTEST_SKIP() << "No test keyring was started (run through run-secret-service-test.sh)";
        }
        QString error;
        if (!store.Connect(&error)) GTEST_SKIP() << "No Secret Service: " << error.toStdString();
    }

    void Write(const QString& target, const StoredCredential& credential) {
        CredentialStoreError error;
        ASSERT_TRUE(store.Write(target, credential, &error)) << error.code << " " << error.message.toStdString();
    }

    SecretServiceCredentialStore store;
};

// True when any file below the folder holds the bytes.
bool AnyFileHolds(const QString& folder, const QByteArray& bytes) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) return true;
    }
    return false;
}

}  // namespace

TEST_F(SecretServiceCredentialStoreTest, MissingTargetReadsAndRemovesNothing) {
    EXPECT_FALSE(store.Read(QStringLiteral("Kyt test never written")).has_value());
    EXPECT_FALSE(store.Remove(QStringLiteral("Kyt test never written")));
}

TEST_F(SecretServiceCredentialStoreTest, PairsRoundTrip) {
    const std::vector<StoredCredential> cases{
        {QStringLiteral("pilot@example.com"), QStringLiteral("secret")},
        {QStringLiteral("✈ pässwörd 日本"), QStringLiteral("✈ pässwörd 日本")},
        {QStringLiteral("pilot@example.com"), QString()},
        {QString(), QString()},
        {QStringLiteral("\"quoted\" \\ {user}"), QStringLiteral("line\nbreak ") + QChar(0) + QStringLiteral(" nul")},
    };
    const QString target = QStringLiteral("Kyt test round trip");
    for (const StoredCredential& written : cases) {
        Write(target, written);
        const auto read = store.Read(target);
        ASSERT_TRUE(read.has_value()) << written.password.toStdString();
        EXPECT_EQ(read->userName, written.userName);
        EXPECT_EQ(read->password, written.password);
    }
    EXPECT_TRUE(store.Remove(target));
}

TEST_F(SecretServiceCredentialStoreTest, TargetsAreSeparateItems) {
    const QString first = QStringLiteral("Kyt test first");
    const QString second = QStringLiteral("Kyt test second");
    Write(first, {QStringLiteral("a"), QStringLiteral("one")});
    Write(second, {QStringLiteral("b"), QStringLiteral("two")});
    Write(first, {QStringLiteral("c"), QStringLiteral("three")});

    EXPECT_EQ(store.Read(first)->password, QStringLiteral("three"));
    EXPECT_TRUE(store.Remove(first));
    EXPECT_FALSE(store.Read(first).has_value());
    EXPECT_FALSE(store.Remove(first));
    ASSERT_TRUE(store.Read(second).has_value());
    EXPECT_EQ(store.Read(second)->userName, QStringLiteral("b"));
    EXPECT_TRUE(store.Remove(second));
}

TEST_F(SecretServiceCredentialStoreTest, ItemIsFoundByOurSchemaAndNeverInClearOnDisk) {
    const QString target = QStringLiteral("Kyt test schema");
    const StoredCredential written{QStringLiteral("user-7f3a91"), QStringLiteral("password-c4e2d8")};
    Write(target, written);

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
    if (!tool.isEmpty()) {
        QProcess lookup;
        lookup.start(tool, {QStringLiteral("lookup"), QStringLiteral("xdg:schema"),
                            QStringLiteral("org.kyt.Credential"), QStringLiteral("target"), target});
        ASSERT_TRUE(lookup.waitForFinished(30000));
        const QByteArray secret = lookup.readAllStandardOutput();
        EXPECT_TRUE(secret.contains(written.password.toUtf8())) << secret.toStdString();
        EXPECT_TRUE(secret.contains(written.userName.toUtf8())) << secret.toStdString();
    }

    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    EXPECT_FALSE(AnyFileHolds(home, written.password.toUtf8()));
    EXPECT_FALSE(AnyFileHolds(home, written.userName.toUtf8()));
    EXPECT_TRUE(store.Remove(target));
}
