/*
 * Checks password hashing by round trips: a text goes through Hash, and the result, whole or
 * altered, goes to Verify with the same or another text. The tests share no state, and the hashes
 * they compute are made at cost 4, because the work doubles with each step of cost. A refusal is
 * an ordinary result here: an empty hash, or false.
 */
#include "platform/passwordhash/PasswordHash.h"

#include <gtest/gtest.h>

namespace ph = kyt::platform::PasswordHash;

TEST(PasswordHash, HashIsBcryptAndVerifies) {
    const QString hash = ph::Hash(QStringLiteral("secret"), 4);
    // A prefix of 7 characters, a salt of 22 and a hash of 31 make the 60. The cost has two
    // digits, so 4 is written 04.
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
    // The salt is new at each call, so equal passwords give different strings and only Verify can
    // compare them.
    EXPECT_NE(a, b);
    EXPECT_TRUE(ph::Verify(QString(), a));
    EXPECT_FALSE(ph::Verify(QStringLiteral("x"), a));
}

TEST(PasswordHash, NonAsciiUsesUtf8AndBadHashesNeverMatch) {
    const QString pw = QStringLiteral("pässwörd✈");
    EXPECT_TRUE(ph::Verify(pw, ph::Hash(pw, 4)));
    EXPECT_FALSE(ph::Verify(pw, QString()));
    EXPECT_FALSE(ph::Verify(pw, QStringLiteral("$2b$04$short")));
    // This one has the right length, 60, but not the form.
    EXPECT_FALSE(ph::Verify(pw, QString(60, QLatin1Char('x'))));
    EXPECT_TRUE(ph::Hash(pw, 3).isEmpty());
    EXPECT_TRUE(ph::Hash(pw, 15).isEmpty());
}

TEST(PasswordHash, OnlyTheFormsItWritesAreEverComputed) {
    // A real bcrypt hash of "match" at cost 15: checking it would take seconds, and each step of cost doubles that.
    const QString cost15 = QStringLiteral("$2b$15$H5yVtkPmqx6mfq3ievhgye4YUrhmJd3zQEawaEcX8tfXvChfL5FkC");
    EXPECT_FALSE(ph::Verify(QStringLiteral("match"), cost15));

    const QString good = ph::Hash(QStringLiteral("match"), 4);
    // This must hold first: it shows that the refusals below come from the altered form, not from
    // a wrong password.
    ASSERT_TRUE(ph::Verify(QStringLiteral("match"), good));
    const QString rest = good.mid(7);  // the 53 characters of salt and hash
    // All but the last keep 60 characters, so their length is not what refuses them: "$2b$4$" is
    // one short, hence the added "a".
    const std::vector<std::pair<const char*, QString>> refused{
        {"cost 24", "$2b$24$" + rest},
        {"cost 31", "$2b$31$" + rest},
        {"cost 3", "$2b$03$" + rest},
        {"cost without its leading zero", "$2b$4$" + rest + "a"},
        {"older variant 2a", "$2a$04$" + rest},
        {"variant 2y", "$2y$04$" + rest},
        {"character outside bcrypt's alphabet", "$2b$04$" + rest.left(52) + "!"},
        {"one character short", "$2b$04$" + rest.left(52)},
    };
    for (const auto& [label, hash] : refused) EXPECT_FALSE(ph::Verify(QStringLiteral("match"), hash)) << label;
}

// bcrypt reads a C string: a NUL character must neither end the password nor be lost.
TEST(PasswordHash, APasswordIsHashedWholeNulCharactersIncluded) {
    // The size is passed because a C string would end at its NUL: "secret\0x" counts 8 characters.
    const auto text = [](const char* bytes, qsizetype size) { return QString::fromLatin1(bytes, size); };
    const struct {
        QString stored, typed;
        bool matches;
    } cases[] = {
        {QStringLiteral("secret"), text("secret\0x", 8), false},
        {text("secret\0x", 8), QStringLiteral("secret"), false},
        {text("secret\0x", 8), text("secret\0x", 8), true},
        {text("secret\0x", 8), text("secret\0y", 8), false},
        {text("ab\0cd", 5), QStringLiteral("ab"), false},
        {text("\0", 1), QString(), false},
        {QString(), text("\0", 1), false},
        {text("\0", 1), text("\0", 1), true},
        // Its long form is what a NUL is hashed as, but no text holds those bytes as such.
        {text("a\0", 2), QString::fromUtf8("a\xC0\x80"), false},
    };
    for (const auto& c : cases) {
        // Percent-encoding shows a NUL as %00, where the raw text would be cut short in the
        // message.
        SCOPED_TRACE(c.stored.toUtf8().toPercentEncoding().toStdString() + " / " +
                     c.typed.toUtf8().toPercentEncoding().toStdString());
        EXPECT_EQ(ph::Verify(c.typed, ph::Hash(c.stored, 4)), c.matches);
    }
}
