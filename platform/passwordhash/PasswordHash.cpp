#include "platform/passwordhash/PasswordHash.h"

#include <crypt.h>

#include <QByteArray>
#include <cstring>

namespace kyt::platform::PasswordHash {
namespace {

constexpr const char* kPrefix = "$2b$";
constexpr int kHashLength = 60;
// "$2b$" and "NN$" come before the salt and the hash.
constexpr int kCostOffset = 4;
constexpr int kSaltOffset = 7;

bool IsBcryptCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('/');
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only the form Hash writes: checking costs time by the hash's own cost, so that is never taken from a text
// that some other hand may have written.
bool IsAcceptedForm(const QString& hash) {
    if (hash.size() != kHashLength || !hash.startsWith(QLatin1String(kPrefix))) return false;
    const QChar tens = hash[kCostOffset];
    const QChar units = hash[kCostOffset + 1];
    if (!IsDigit(tens) || !IsDigit(units) || hash[kCostOffset + 2] != QLatin1Char('$')) return false;
    const int cost = (tens.unicode() - '0') * 10 + (units.unicode() - '0');
    if (cost < kMinCost || cost > kMaxCost) return false;
    for (qsizetype i = kSaltOffset; i < hash.size(); ++i) {
        if (!IsBcryptCharacter(hash[i])) return false;
    }
    return true;
}

// The bytes bcrypt is given: the password's UTF-8, whole. bcrypt reads up to the first NUL byte, which would let
// "ab" stand for "ab\0cd": each NUL character is given as C0 80, its long form, which no UTF-8 text holds, so a
// password that holds one matches no other. Every password without one is given as before, so that stored hashes
// still match.
QByteArray Secret(const QString& password) {
    QByteArray utf8 = password.toUtf8();
    if (utf8.contains('\0')) utf8.replace('\0', QByteArrayView("\xC0\x80", 2));
    return utf8;
}

}  // namespace

QString Hash(const QString& password, int cost) {
    if (cost < kMinCost || cost > kMaxCost) return {};
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Cost 0 would silently mean the library's default, so it is always passed.
    if (!crypt_gensalt_rn(kPrefix, static_cast<unsigned long>(cost), nullptr, 0, setting, sizeof setting)) {
        return {};
    }
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const QByteArray secret = Secret(password);
    const char* result = crypt_r(secret.constData(), setting, &data);
    if (!result || result[0] == '*' || std::strlen(result) != kHashLength) return {};
    return QString::fromLatin1(result);
}

bool Verify(const QString& password, const QString& hash) {
    if (!IsAcceptedForm(hash)) return false;
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const QByteArray secret = Secret(password);
    const QByteArray stored = hash.toLatin1();
    const char* result = crypt_r(secret.constData(), stored.constData(), &data);
    if (!result || result[0] == '*') return false;
    // Constant-time comparison of the two 60-byte texts.
    unsigned char diff = 0;
    for (int i = 0; i < kHashLength; ++i) diff |= static_cast<unsigned char>(result[i] ^ stored[i]);
    return diff == 0 && std::strlen(result) == kHashLength;
}

}  // namespace kyt::platform::PasswordHash
