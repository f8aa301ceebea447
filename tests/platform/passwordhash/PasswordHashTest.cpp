#include "platform/passwordhash/PasswordHash.h"

#include <gtest/gtest.h>

namespace ph = kyt::platform::PasswordHash;

TEST(PasswordHash, HashIsBcryptAndVerifies) {
    const QString hash = ph::Hash(QStringLiteral("secret"), 4);
    EXPECT_EQ(hash.size(), 60);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$2b$04$")));
    EXPECT_TRUE(ph::Verify(QStringLiteral("secret"), hash));
    EXPECT_FALSE(ph::Verify(QStringLiteral("Secret"), hash));
    EXPECT_FALSE(ph::Verify(QString(), hash));
}

TEST(PasswordHash, SaltsDifferAndEmptyPasswordHashes) {
    const QString a = ph::Hash(QString(), 4);
    const QString b = ph::Hash(QString(), 4);
    EXPECT_EQ(a.size(), 60);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ph::Verify(QString(), a));
    EXPECT_FALSE(ph::Verify(QStringLiteral("x"), a));
}

TEST(PasswordHash, NonAsciiUsesUtf8AndBadHashesNeverMatch) {
    const QString pw = QStringLiteral("pässwörd✈");
    EXPECT_TRUE(ph::Verify(pw, ph::Hash(pw, 4)));
    EXPECT_FALSE(ph::Verify(pw, QString()));
    EXPECT_FALSE(ph::Verify(pw, QStringLiteral("$2b$04$short")));
    EXPECT_FALSE(ph::Verify(pw, QString(60, QLatin1Char('x'))));
    EXPECT_TRUE(ph::Hash(pw, 3).isEmpty());
}
