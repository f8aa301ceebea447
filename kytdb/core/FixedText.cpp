/*
 * Converts fixed-width Windows-1252 fields to text and back, padding with blanks that TextOf
 * trims.
 */
#include "kytdb/core/FixedText.h"

#include "kytdb/core/Windows1252.h"

namespace kytdb {

QString FixedText::TextOf(const char* stored, int width) {
    // Scanning from the end keeps inner blanks: "A B" plus a blank and a NUL (width 5) stops at 3.
    int end = width;
    while (end > 0 && (stored[end - 1] == ' ' || stored[end - 1] == '\0')) --end;
    return Windows1252::Decode(QByteArray::fromRawData(stored, end));
}

QString FixedText::UntrimmedOf(const char* stored, int width) {
    return Windows1252::Decode(QByteArray::fromRawData(stored, width));
}

QByteArray FixedText::Stored(const QString& text, int width) {
    QByteArray bytes = Windows1252::Encode(text.left(width));
    // At width 5, "AB" gets three blanks.
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

}  // namespace kytdb
