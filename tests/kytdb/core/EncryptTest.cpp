/*
 * Checks the deciphering of texts that were stored by adding a repeating key to their Windows-1252
 * bytes. The cipher only works backwards: a new object starts in enciphering mode, which raises an
 * error, so the mode has to be switched before a text is passed in. Encipher stands in for the old
 * writer and gives the tests something to undo.
 */
#include "kytdb/core/Encrypt.h"

#include <gtest/gtest.h>

#include "kytdb/core/Windows1252.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

// Switches the mode first, since EncryptText refuses text in the mode a new object has.
Encrypt Decipherer(const QString& key) {
    Encrypt cipher;
    cipher.setEncrypting(false);
    cipher.setKey(key);
    return cipher;
}

// Enciphers the way the older files were written, to give the decipher something to undo.
QString Encipher(const QString& text, const QString& key) {
    QByteArray bytes = Windows1252::Encode(text);
    const QByteArray k = Windows1252::Encode(key);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] + k[i % k.size()]);
    return Windows1252::Decode(bytes);
}

}  // namespace

// The default key is already in place, so only the mode has to change. Empty text then comes back
// empty.
TEST(Encrypt, NewObjectRefusesUntilDecipheringIsChosen) {
    Encrypt cipher;
    EXPECT_TRUE(cipher.Encrypting());
    EXPECT_EQ(cipher.Key(), QString::fromLatin1(Encrypt::kLegacyKey));
    kyttest::ExpectKytError(
        [&] { cipher.EncryptText(QStringLiteral("abc")); }, static_cast<int32_t>(0x80040013),
        QStringLiteral("Method or property has been deprecated: Encrypting is no longer unsupported"));
    cipher.setEncrypting(false);
    EXPECT_EQ(cipher.EncryptText(QString()), QString());
}

TEST(Encrypt, LegacyKeyIsThirteenPrintableCharacters) {
    const QString key = QString::fromLatin1(Encrypt::kLegacyKey);
    EXPECT_EQ(key.size(), 13);
    for (const QChar ch : key) EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F);
}

// Each byte has its key byte subtracted and wraps at 256: 65 - 70 = -5 becomes 251, which is 0xFB.
TEST(Encrypt, ShiftsBackByTheKeyModulo256) {
    EXPECT_EQ(Decipherer(QStringLiteral("F")).EncryptText(QStringLiteral("A")), QString(QChar(0x00FB)));  // 65-70
    // The key starts over for the third character: B - 1 = A, D - 2 = B, D - 1 = C.
    EXPECT_EQ(Decipherer(QStringLiteral("\x01\x02")).EncryptText(QStringLiteral("BDD")), QStringLiteral("ABC"));
    // Bytes 0x80 to 0x9F are the code page's own characters, not the same code points.
    EXPECT_EQ(Decipherer(QStringLiteral("\x01")).EncryptText(QString(QChar(0x20AC))), QString(QChar(0x007F)));
}

// With 13 key characters and 20 of text, the last seven characters use key characters 1 to 7
// again.
TEST(Encrypt, KeyRepeatsAfterItsLastCharacter) {
    const QString key = QString::fromLatin1(Encrypt::kLegacyKey);
    const QString secret = QStringLiteral("Twenty chars secret!");
    ASSERT_EQ(secret.size(), 20);
    const QString stored = Encipher(secret, key);
    EXPECT_EQ(Decipherer(key).EncryptText(stored), secret);
    // Only the first seven key characters are used again: a key that differs after them gives the same tail.
    QString otherKey = key;
    // Position 10 is used once only, for the character at index 10, so the last seven stay
    // readable while the whole text differs.
    otherKey[10] = QLatin1Char('~');
    const QString other = Decipherer(otherKey).EncryptText(stored);
    EXPECT_EQ(other.right(7), secret.right(7));
    EXPECT_NE(other, secret);
}

// An empty key has nothing to repeat, so any text raises an error, but empty text never needs the
// key.
TEST(Encrypt, EmptyKeyWithTextIsAnInvalidCall) {
    const Encrypt cipher = Decipherer(QString());
    EXPECT_EQ(cipher.EncryptText(QString()), QString());
    kyttest::ExpectKytError([&] { cipher.EncryptText(QStringLiteral("x")); }, 5,
                            QStringLiteral("Invalid procedure call or argument"));
}
