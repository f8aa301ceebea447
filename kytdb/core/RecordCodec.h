#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kytdb/core/FixedText.h"
#include "kytdb/core/InlineText.h"
#include "kytdb/core/RecordFile.h"

// Field codecs of the record files: little-endian integers, IEEE floats, dates as OLE doubles, fixed-width
// texts and reserved bytes, at explicit offsets. A record type describes its layout once, as one function
// template that names each field with its offset and width:
//
//     template <class Io> void WalkFields(Io& io, DayRecord& r) { io.Double(0, r.WorkDate); io.Int16(8, r.X); ... }
//
// and the reader, the writer and the layout recorder below all walk that same function, so reading and writing
// can never disagree about where a field lies.
namespace kytdb {

namespace LittleEndian {

template <typename T>
T Get(const char* p) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    U value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // One load: a data folder's records are read by the million.
        std::memcpy(&value, p, sizeof value);
    } else {
        for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<uint8_t>(p[i])) << (8 * i);
    }
    return static_cast<T>(value);
}

template <typename T>
void Put(char* p, T value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &bits, sizeof bits);
    } else {
        for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

inline float GetFloat(const char* p) {
    const uint32_t bits = Get<uint32_t>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double GetDouble(const char* p) {
    const uint64_t bits = Get<uint64_t>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutFloat(char* p, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put<uint32_t>(p, bits);
}

inline void PutDouble(char* p, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put<uint64_t>(p, bits);
}

}  // namespace LittleEndian

// Reads fields out of a record's bytes. A field beyond the end of the bytes keeps its value in the record
// (so a short record leaves defaults in place) and is counted in MissingFields().
class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes, int base = 0) : m_bytes(bytes), m_base(base) {}

    void Int16(int offset, int16_t& value) { Scalar(offset, value); }
    void Int32(int offset, int32_t& value) { Scalar(offset, value); }
    void UInt8(int offset, uint8_t& value) { Scalar(offset, value); }
    void Float(int offset, float& value) {
        if (Has(offset, 4)) value = LittleEndian::GetFloat(m_bytes.constData() + m_base + offset);
    }
    void Double(int offset, double& value) {
        if (Has(offset, 8)) value = LittleEndian::GetDouble(m_bytes.constData() + m_base + offset);
    }
    void Text(int offset, int width, FixedText& text);
    template <int Width>
    void Text(int offset, int width, InlineText<Width>& text) {
        if (Has(offset, width)) text.Assign(m_bytes.constData() + m_base + offset, width);
    }
    void Bytes(int offset, int width, QByteArray& bytes);
    template <size_t Width>
    void Bytes(int offset, int width, std::array<char, Width>& bytes) {
        if (!Has(offset, width)) return;
        const char* from = m_bytes.constData() + m_base + offset;
        // A copy of a known length where the field fills its bytes, which the compiler does in place.
        if (static_cast<size_t>(width) == Width) {
            std::copy_n(from, Width, bytes.begin());
        } else {
            std::copy_n(from, std::min<size_t>(Width, width), bytes.begin());
        }
    }

    // A nested block (an array element, a section) at an offset of its own.
    RecordReader At(int offset) const { return RecordReader(m_bytes, m_base + offset); }

    int MissingFields() const { return m_missing; }

private:
    bool Has(int offset, int width) {
        const bool present = m_base + offset >= 0 && m_base + offset + width <= m_bytes.size();
        if (!present) ++m_missing;
        return present;
    }

    template <typename T>
    void Scalar(int offset, T& value) {
        if (Has(offset, sizeof(T))) value = LittleEndian::Get<T>(m_bytes.constData() + m_base + offset);
    }

    const QByteArray& m_bytes;
    int m_base;
    int m_missing = 0;
};

// Writes fields into a record's bytes, which must already have the record's length (reserved bytes that no
// field names keep whatever the buffer held).
class RecordWriter {
public:
    explicit RecordWriter(QByteArray& bytes, int base = 0) : m_bytes(bytes), m_base(base) {}

    void Int16(int offset, const int16_t& value) { Scalar(offset, value); }
    void Int32(int offset, const int32_t& value) { Scalar(offset, value); }
    void UInt8(int offset, const uint8_t& value) { Scalar(offset, value); }
    void Float(int offset, const float& value);
    void Double(int offset, const double& value);
    void Text(int offset, int width, const FixedText& text);
    template <int Width>
    void Text(int offset, int width, const InlineText<Width>& text) {
        char* out = Place(offset, width);
        for (int i = 0; i < width; ++i) out[i] = i < Width ? text.Data()[i] : ' ';
    }
    void Bytes(int offset, int width, const QByteArray& bytes);
    template <size_t Width>
    void Bytes(int offset, int width, const std::array<char, Width>& bytes) {
        char* out = Place(offset, width);
        for (int i = 0; i < width; ++i) out[i] = static_cast<size_t>(i) < Width ? bytes[static_cast<size_t>(i)] : '\0';
    }

    RecordWriter At(int offset) const { return RecordWriter(m_bytes, m_base + offset); }

private:
    char* Place(int offset, int width);

    template <typename T>
    void Scalar(int offset, T value) {
        LittleEndian::Put<T>(Place(offset, sizeof(T)), value);
    }

    QByteArray& m_bytes;
    int m_base;
};

// Records where each field lies, so a test can hold a layout against the documented offsets and check that no
// two fields overlap.
class RecordLayoutRecorder {
public:
    struct Span {
        int offset;
        int width;
        // A fixed-width text, whose padding (blanks or NULs) is no part of its value.
        bool text = false;
    };

    explicit RecordLayoutRecorder(int base = 0, std::vector<Span>* spans = nullptr)
        : m_base(base), m_spans(spans ? spans : &m_own) {}

    void Int16(int offset, const int16_t&) { Add(offset, 2); }
    void Int32(int offset, const int32_t&) { Add(offset, 4); }
    void UInt8(int offset, const uint8_t&) { Add(offset, 1); }
    void Float(int offset, const float&) { Add(offset, 4); }
    void Double(int offset, const double&) { Add(offset, 8); }
    void Text(int offset, int width, const FixedText&) { Add(offset, width, true); }
    template <int Width>
    void Text(int offset, int width, const InlineText<Width>&) {
        Add(offset, width, true);
    }
    void Bytes(int offset, int width, const QByteArray&) { Add(offset, width); }
    template <size_t Width>
    void Bytes(int offset, int width, const std::array<char, Width>&) {
        Add(offset, width);
    }

    RecordLayoutRecorder At(int offset) const { return RecordLayoutRecorder(m_base + offset, m_spans); }

    const std::vector<Span>& Spans() const { return *m_spans; }
    // The first overlap found as "offset a / offset b", or the empty text.
    QString FirstOverlap() const;
    // Bytes of [0, length) that no field covers.
    int UncoveredBytes(int length) const;

private:
    void Add(int offset, int width, bool text = false) { m_spans->push_back({m_base + offset, width, text}); }

    int m_base;
    std::vector<Span> m_own;
    std::vector<Span>* m_spans;
};

// The record that starts at `offset` of the bytes, such as record n of a whole file read into one buffer.
template <class Record>
Record DecodeRecordAt(const QByteArray& bytes, int offset) {
    Record record;
    RecordReader reader(bytes, offset);
    WalkFields(reader, record);
    return record;
}

// A whole record read from its bytes through its layout function (found by argument-dependent lookup).
template <class Record>
Record DecodeRecord(const QByteArray& bytes) {
    return DecodeRecordAt<Record>(bytes, 0);
}

// A whole record written into `length` bytes that start as zeros.
template <class Record>
QByteArray EncodeRecord(const Record& record, int length) {
    QByteArray bytes(length, '\0');
    Record copy = record;
    RecordWriter writer(bytes);
    WalkFields(writer, copy);
    return bytes;
}

}  // namespace kytdb
