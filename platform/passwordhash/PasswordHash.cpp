#include "platform/passwordhash/PasswordHash.h"

#include <crypt.h>

#include <QByteArray>
#include <cstring>

namespace kyt::platform::PasswordHash {
namespace {

constexpr const char* kPrefix = "$2b$";
constexpr int kHashLength = 60;

}  // namespace

QString Hash(const QString& password, int cost) {
    if (cost < 4 || cost > 31) return {};
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Cost 0 would silently mean the library's default, so it is always passed.
    if (!crypt_gensalt_rn(kPrefix, static_cast<unsigned long>(cost), nullptr, 0, setting, sizeof setting)) {
        return {};
    }
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const QByteArray utf8 = password.toUtf8();
    const char* result = crypt_r(utf8.constData(), setting, &data);
    if (!result || result[0] == '*' || std::strlen(result) != kHashLength) return {};
    return QString::fromLatin1(result);
}

bool Verify(const QString& password, const QString& hash) {
    if (hash.size() != kHashLength || !hash.startsWith(QLatin1String(kPrefix))) return false;
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const QByteArray utf8 = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    const char* result = crypt_r(utf8.constData(), stored.constData(), &data);
    if (!result || result[0] == '*') return false;
    // Constant-time comparison of the two 60-byte texts.
    unsigned char diff = 0;
    for (int i = 0; i < kHashLength; ++i) diff |= static_cast<unsigned char>(result[i] ^ stored[i]);
    return diff == 0 && std::strlen(result) == kHashLength;
}

}  // namespace kyt::platform::PasswordHash
