#pragma once

#include <QString>

namespace kytdb {

// Deciphers the two passwords that older data files kept under a character-shift cipher, so that an upgrade can
// move them to their present stores. Enciphering is no longer offered.
class Encrypt {
public:
    // The key both legacy fields were enciphered with. Kept here, and only here, so the upgrade code names it.
    static constexpr const char kLegacyKey[] = "KytDB-Legacy1";

    bool Encrypting() const { return m_encrypting; }
    void setEncrypting(bool encrypting) { m_encrypting = encrypting; }

    void setKey(const QString& key) { m_key = key; }
    QString Key() const { return m_key; }

    // Deciphers the text with the key; the result has as many characters as the text. While Encrypting is true it
    // raises library error 19 ("Method or property has been deprecated: Encrypting is no longer unsupported"). An
    // empty key with a non-empty text raises error 5.
    QString EncryptText(const QString& text) const;

private:
    bool m_encrypting = true;
    QString m_key = QString::fromLatin1(kLegacyKey);
};

}  // namespace kytdb
