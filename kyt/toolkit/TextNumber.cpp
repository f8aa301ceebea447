/*
 * Reads numbers out of free text without reporting failure: what can not be read becomes 0.
 * NumberLength finds how far the number reaches, Leading converts just that part, and the
 * whole-number forms round and clamp its result. IsNumber uses the same scan, so both agree on how
 * a number is written.
 */
#include "kyt/toolkit/TextNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kyt::TextNumber {
namespace {

// Length of the decimal number at the start of the text (after leading blanks), 0 when there is none.
qsizetype NumberLength(const QString& text, qsizetype start) {
    qsizetype i = start;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    // isDigit also accepts the digits of other scripts; the limit of 128 keeps to 0 to 9.
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i, ++digits;
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) ++j, ++fraction;
        // A lone point is no number, but "5." and ".5" are.
        if (digits + fraction > 0) i = j, digits += fraction;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype expStart = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) ++j;
        if (j > expStart) i = j;
    }
    return i - start;
}

qsizetype SkipBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    return i;
}

// Clamps before the cast, since casting a double outside the type's range is undefined: 40000
// gives 32767 for 16 bits.
template <typename T>
T HeldWithin(double value) {
    const double rounded = std::nearbyint(value);
    return static_cast<T>(std::clamp(rounded, static_cast<double>(std::numeric_limits<T>::min()),
                                     static_cast<double>(std::numeric_limits<T>::max())));
}

}  // namespace

double Leading(const QString& text) {
    const qsizetype start = SkipBlanks(text);
    const qsizetype length = NumberLength(text, start);
    if (length == 0) return 0.0;
    bool ok = false;
    const double value = text.mid(start, length).toDouble(&ok);
    // "1e999" is too large for a double and gives 0, not the type's limit.
    return ok && std::isfinite(value) ? value : 0.0;
}

int32_t Whole(const QString& text) {
    return HeldWithin<int32_t>(Leading(text));
}

int16_t Whole16(const QString& text) {
    return HeldWithin<int16_t>(Leading(text));
}

bool IsNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // "12 kg" fails here: the number takes only 2 of its 5 characters.
    return !trimmed.isEmpty() && NumberLength(trimmed, 0) == trimmed.size();
}

}  // namespace kyt::TextNumber
