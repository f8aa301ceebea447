#include "kytdb/core/Windows1252.h"

#include <array>

namespace kytdb::Windows1252 {
namespace {

// Bytes 0x80 to 0x9F; the rest are the same code point as the byte.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return static_cast<char16_t>(byte);
}

std::optional<uint8_t> FromUnicode(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<uint8_t>(ch);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

QString Decode(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(ToUnicode(static_cast<uint8_t>(bytes[i])));
    return text;
}

QByteArray Encode(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = FromUnicode(text[i].unicode());
        bytes[i] = static_cast<char>(byte.value_or('?'));
    }
    return bytes;
}

bool CanEncode(const QString& text) {
    for (const QChar ch : text) {
        if (!FromUnicode(ch.unicode())) return false;
    }
    return true;
}

}  // namespace kytdb::Windows1252
