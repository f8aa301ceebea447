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
    QString Text() const;
    // The text as stored, without trimming.
    QString Untrimmed() const;
    void SetText(const QString& text);

    // The bytes exactly as stored.
    const QByteArray& Raw() const { return m_raw; }
    // Takes stored bytes; the width becomes their length.
    void SetRaw(const QByteArray& raw) { m_raw = raw; }

    bool operator==(const FixedText& other) const = default;

private:
    QByteArray m_raw;
};

}  // namespace kytdb
