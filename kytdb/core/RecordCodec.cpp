/*
 * Holds the codec parts that need no template: reading and writing texts and bytes, and checking a
 * recorded layout. Offsets are relative to a block's base, so a nested block walks the same way as
 * a whole record. Reading tolerates short data, while writing raises an error outside the buffer.
 */
#include "kytdb/core/RecordCodec.h"

#include <algorithm>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {

void RecordReader::Text(int offset, int width, FixedText& text) {
    if (Has(offset, width)) text.SetRaw(m_bytes.mid(m_base + offset, width));
}

void RecordReader::Bytes(int offset, int width, QByteArray& bytes) {
    if (Has(offset, width)) bytes = m_bytes.mid(m_base + offset, width);
}

char* RecordWriter::Place(int offset, int width) {
    const int start = m_base + offset;
    // A field outside the buffer is a fault in a layout function, never a data error.
    if (start < 0 || start + width > m_bytes.size()) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return m_bytes.data() + start;
}

void RecordWriter::Float(int offset, const float& value) {
    LittleEndian::PutFloat(Place(offset, 4), value);
}

void RecordWriter::Double(int offset, const double& value) {
    LittleEndian::PutDouble(Place(offset, 8), value);
}

void RecordWriter::Text(int offset, int width, const FixedText& text) {
    char* out = Place(offset, width);
    const QByteArray& raw = text.Raw();
    // Blanks fill a short text and a long one is cut: "AB" in width 4 is stored as "AB" and two
    // blanks.
    for (int i = 0; i < width; ++i) out[i] = i < raw.size() ? raw[i] : ' ';
}

void RecordWriter::Bytes(int offset, int width, const QByteArray& bytes) {
    char* out = Place(offset, width);
    // Bytes are filled up with NULs, not blanks.
    for (int i = 0; i < width; ++i) out[i] = i < bytes.size() ? bytes[i] : '\0';
}

QString RecordLayoutRecorder::FirstOverlap() const {
    std::vector<Span> sorted = *m_spans;
    std::sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    for (size_t i = 1; i < sorted.size(); ++i) {
        // Once sorted, comparing neighbours is enough: a span reaching any later one also reaches
        // the next. Offset 0 with width 8 and offset 6 give "0 / 6"; a field starting at 8 only
        // touches and passes.
        if (sorted[i - 1].offset + sorted[i - 1].width > sorted[i].offset) {
            return QStringLiteral("%1 / %2").arg(sorted[i - 1].offset).arg(sorted[i].offset);
        }
    }
    return {};
}

int RecordLayoutRecorder::UncoveredBytes(int length) const {
    std::vector<bool> covered(static_cast<size_t>(length), false);
    for (const Span& span : *m_spans) {
        // Parts of a field outside the length are ignored. Fields of 8 bytes at 0 and 2 at 8 leave
        // 2 of 12 bytes uncovered.
        for (int i = span.offset; i < span.offset + span.width && i < length; ++i) {
            if (i >= 0) covered[static_cast<size_t>(i)] = true;
        }
    }
    return static_cast<int>(std::count(covered.begin(), covered.end(), false));
}

}  // namespace kytdb
