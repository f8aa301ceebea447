#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The single-byte code page of the data files. Qt 6 has no codec for it, so the table is our own. The five
// bytes the code page leaves undefined map to the C1 controls of the same value, so every byte string survives
// a decode and encode unchanged.
namespace kytdb::Windows1252 {

char16_t ToUnicode(uint8_t byte);

// The byte of a character, or nothing when the code page cannot hold it.
std::optional<uint8_t> FromUnicode(char16_t ch);

QString Decode(const QByteArray& bytes);

// Characters the code page cannot hold become '?' (what the platform's conversion does); user input is
// checked with CanEncode before it gets here.
QByteArray Encode(const QString& text);

bool CanEncode(const QString& text);

}  // namespace kytdb::Windows1252
