#pragma once

#include <QByteArray>
#include <cstdint>
#include <utility>
#include <vector>

#include "kytdb/core/RecordCodec.h"

namespace kytdb {

// The records of one record file in file order (record n at index n - 1), held either as the file's bytes or
// decoded. Records taken as bytes stay bytes until a record is first asked for, and are then decoded all at once
// and the bytes let go: opening a data folder reads every crew member's files, and most are never looked at
// before the folder is closed. Only whole records count; a trailing part record is dropped. Not for use from
// several threads at once.
template <class Record>
class StoredRecords {
public:
    size_t Size() const {
        if (m_stored) return static_cast<size_t>(m_bytes.size() / Record::kLength);
        return m_records.size();
    }
    bool IsStored() const { return m_stored; }
    // The file's bytes while they wait to be decoded, whole records only; empty once decoded.
    const QByteArray& Bytes() const { return m_bytes; }

    const std::vector<Record>& Records() const { return Decoded(); }
    // Decodes first when needed; the caller keeps any index of its own in step.
    std::vector<Record>& RecordsForChange() { return const_cast<std::vector<Record>&>(Decoded()); }

    void AssignRecords(std::vector<Record> records) {
        m_records = std::move(records);
        m_bytes = QByteArray();
        m_stored = false;
    }
    void AssignBytes(QByteArray bytes) {
        bytes.truncate(bytes.size() / Record::kLength * Record::kLength);
        m_records = std::vector<Record>();
        m_bytes = std::move(bytes);
        m_stored = true;
    }

private:
    const std::vector<Record>& Decoded() const {
        if (!m_stored) return m_records;
        const size_t count = Size();
        std::vector<Record> records;
        records.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // Decoded where it is kept, not copied there.
            RecordReader reader(m_bytes, static_cast<int>(i * Record::kLength));
            WalkFields(reader, records.emplace_back());
        }
        m_records = std::move(records);
        m_bytes = QByteArray();
        m_stored = false;
        return m_records;
    }

    mutable QByteArray m_bytes;
    mutable bool m_stored = false;
    mutable std::vector<Record> m_records;
};

}  // namespace kytdb
