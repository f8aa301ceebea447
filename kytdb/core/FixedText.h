#pragma once

#include <QByteArray>
#include <QString>

namespace kytdb {

// A fixed-width text field of a record, kept as its stored bytes so that a field never assigned (zero bytes)
// is written back as it was read. Assigning cuts the text to the width or pads it with blanks.
class FixedText {
public:
    explicit FixedText(int width = 0) : m_raw(width, '\0') {}

    int Width() const { return static_cast<int>(m_raw.size()); }

    // The text without trailing blanks and NULs; the empty text for a field of padding only.
    QString Text() const { return TextOf(m_raw.constData(), Width()); }
    // The text as stored, without trimming.
    QString Untrimmed() const { return UntrimmedOf(m_raw.constData(), Width()); }
    void SetText(const QString& text) { m_raw = Stored(text, Width()); }

    // The bytes exactly as stored.
    const QByteArray& Raw() const { return m_raw; }
    // Takes stored bytes; the width becomes their length.
    void SetRaw(const QByteArray& raw) { m_raw = raw; }

    bool operator==(const FixedText& other) const = default;

    // What the members above do, for texts stored elsewhere (InlineText): `width` bytes at `stored`.
    static QString TextOf(const char* stored, int width);
    static QString UntrimmedOf(const char* stored, int width);
    // The text in Windows-1252, cut to the width or padded with blanks.
    static QByteArray Stored(const QString& text, int width);

private:
    QByteArray m_raw;
};

}  // namespace kytdb
