#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/core/StoredRecords.h"

namespace kytdb {

// The records of one fixed-length record file held in memory in file order: position n is record n of the file.
// Every change goes to the file before memory, so a failed write leaves both as they were, and a write that stands
// (though the disk reported an error as it was put there) is taken by memory too; a change of more than
// one record is a safe rewrite of the whole file. Record needs kLength, a layout (WalkFields), FromBytes and
// ToBytes. Records read from the file are decoded when first asked for (see StoredRecords).
template <class Record>
class RecordList {
public:
    RecordList() = default;
    // `what` names the file's kind in the write-failure text.
    RecordList(QString path, QString what) : m_path(std::move(path)), m_what(std::move(what)) {}

    // The whole records of the file (none when it is missing); with `create` a missing file is created empty. With
    // `readFrom`, they are read from that file, and the list still stands for (and writes) the one at `path`.
    static RecordList ReadFile(const QString& path, const QString& what, bool create, const QString& readFrom = {}) {
        RecordList list(path, what);
        const RecordFile file = readFrom.isEmpty() ? list.File() : RecordFile(readFrom, Record::kLength, what);
        // A file read from elsewhere is only read.
        if (create && (readFrom.isEmpty() || readFrom == path)) file.EnsureExists();
        // What stands at the name but is no file (a folder, a FIFO) is named by the read, never taken for none.
        QByteArray bytes = file.ReadBytesOrNone();
        list.m_readLength = bytes.size();
        if (RecordsDigest::Kept()) list.m_digest = RecordsDigest::Of(bytes, Record::kLength);
        list.m_records.AssignBytes(std::move(bytes));
        return list;
    }
    // The length of the file as ReadFile read it, a partial last record included.
    qint64 ReadLength() const { return m_readLength; }
    // What this program last read or wrote of the file, where readings keep it (RecordsDigest::Kept); none where they
    // do not, or where a write's outcome is not known.
    const std::optional<RecordsDigest>& Digest() const { return m_digest; }

    const QString& Path() const { return m_path; }
    int32_t Size() const { return static_cast<int32_t>(m_records.Size()); }
    const std::vector<Record>& Records() const { return m_records.Records(); }
    // Positions 1 to Size; any other raises "Subscript out of range".
    const Record& At(int32_t position) const {
        CheckPosition(position, Size());
        return Records()[static_cast<size_t>(position - 1)];
    }

    // Writes the record at a position (1 to Size + 1) of the file, then into memory.
    void Put(int32_t position, const Record& record) {
        CheckPosition(position, Size() + 1);
        const QByteArray bytes = record.ToBytes();
        // Until the write is known to have gone through, what the file holds is not known.
        std::optional<RecordsDigest> digest = std::exchange(m_digest, std::nullopt);
        File().Write(position, bytes);
        if (digest) digest->Put(position, position <= Size() ? At(position).ToBytes() : QByteArray(), bytes);
        m_digest = std::move(digest);
        std::vector<Record>& records = m_records.RecordsForChange();
        if (position == Size() + 1) {
            records.push_back(record);
        } else {
            records[static_cast<size_t>(position - 1)] = record;
        }
    }

    // Replaces the whole file safely with these records, then memory.
    void Rewrite(std::vector<Record> records) {
        std::vector<QByteArray> bytes;
        bytes.reserve(records.size());
        for (const Record& record : records) bytes.push_back(record.ToBytes());
        std::optional<RecordsDigest> digest = std::exchange(m_digest, std::nullopt);
        File().RewriteAll(bytes);
        if (digest) {
            digest = RecordsDigest();
            for (size_t i = 0; i < bytes.size(); ++i)
                digest->Add(static_cast<int64_t>(i) + 1, bytes[i].constData(), Record::kLength);
        }
        m_digest = std::move(digest);
        m_records.AssignRecords(std::move(records));
    }

    // Cuts the file back to its first `count` records (0 to Size), then memory; see RecordFile::Truncate. A cut that
    // the disk reported an error on stands all the same: memory follows what the file holds, and the error is raised.
    void Truncate(int32_t count) {
        CheckPosition(count + 1, Size() + 1);
        std::optional<RecordsDigest> digest = std::exchange(m_digest, std::nullopt);
        try {
            File().Truncate(count);
        } catch (const KytError&) {
            if (File().Count() <= count) DropFrom(count);
            throw;
        }
        if (digest) {
            for (int32_t position = Size(); position > count; --position)
                digest->Drop(position, At(position).ToBytes());
        }
        m_digest = std::move(digest);
        DropFrom(count);
    }

    // Rewrites the file without the record at a position.
    void Remove(int32_t position) {
        CheckPosition(position, Size());
        std::vector<Record> kept = Records();
        kept.erase(kept.begin() + (position - 1));
        Rewrite(std::move(kept));
    }

    // Appends a record to memory alone, where the file is not this program's to write now.
    void AppendToMemory(const Record& record) { m_records.RecordsForChange().push_back(record); }

    // Drops the record at a position from memory alone; the next Rewrite writes the file as memory holds it.
    void DropFromMemory(int32_t position) {
        CheckPosition(position, Size());
        std::vector<Record>& records = m_records.RecordsForChange();
        records.erase(records.begin() + (position - 1));
    }

private:
    // Drops the records after the first `count` from memory.
    void DropFrom(int32_t count) {
        std::vector<Record>& records = m_records.RecordsForChange();
        records.erase(records.begin() + count, records.end());
    }
    static void CheckPosition(int32_t position, int32_t last) {
        if (position < 1 || position > last) ErrorDescriptions::RaiseSubscriptOutOfRange();
    }
    RecordFile File() const { return RecordFile(m_path, Record::kLength, m_what); }

    QString m_path;
    QString m_what;
    qint64 m_readLength = 0;
    std::optional<RecordsDigest> m_digest;
    StoredRecords<Record> m_records;
};

}  // namespace kytdb
