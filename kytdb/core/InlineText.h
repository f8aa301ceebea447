#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>

#include "kytdb/core/FixedText.h"

namespace kytdb {

// A fixed-width text field of `Width` bytes held inside its record, for the records a data folder holds by the
// hundred thousand (days, remarks, logbook entries): no heap block per text, so a record in memory is no larger
// than on disk. Reads and writes like FixedText; a field never assigned holds zero bytes.
template <int Width>
class InlineText {
public:
    static constexpr int kWidth = Width;

    QString Text() const { return FixedText::TextOf(m_raw.data(), Width); }
    QString Untrimmed() const { return FixedText::UntrimmedOf(m_raw.data(), Width); }
    void SetText(const QString& text) { SetRaw(FixedText::Stored(text, Width)); }

    // The bytes exactly as stored.
    QByteArray Raw() const { return QByteArray(m_raw.data(), Width); }
    // Takes stored bytes: a longer text is cut, a shorter one padded with blanks as a record write pads it.
    void SetRaw(const QByteArray& raw) { Assign(raw.constData(), static_cast<int>(raw.size())); }

    const char* Data() const { return m_raw.data(); }
    // `size` bytes from `bytes`, as SetRaw takes them.
    void Assign(const char* bytes, int size) {
        if (size == Width) {
            // The usual case, a field of its record: a copy of a known length, which the compiler does in place.
            std::copy_n(bytes, Width, m_raw.begin());
            return;
        }
        const int kept = std::min(size, Width);
        std::copy_n(bytes, kept, m_raw.begin());
        std::fill(m_raw.begin() + kept, m_raw.end(), ' ');
    }

    bool operator==(const InlineText& other) const = default;

private:
    std::array<char, Width> m_raw{};
};

}  // namespace kytdb
