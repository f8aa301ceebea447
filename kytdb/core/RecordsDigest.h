#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace kytdb {

class FileStamp;

// A digest of the whole records of a record file in which each record counts by its own share, a hash of its bytes
// seeded with its position, added up: one record written over changes it by that record's share alone. So what this
// program last read or wrote of a crew member's file is kept in step with each write without reading or encoding the
// file's other records, and a file read once is told from it (a save on a share whose locks stay on this computer,
// where another mount's program may have written under this program's hold). A trailing part record is no record.
// Not meant to stand against anyone who makes collisions on purpose, as FileDigest.
class RecordsDigest {
public:
    // Whether readings of a crew member's record files keep one: only where something compares a file with it (a data
    // folder whose locks stay on this computer), as each record read costs a hash more. The folder layer installs the
    // question, which this thread's open folder answers; none kept without it.
    static void InstallKept(bool (*kept)());
    static bool Kept();

    // Of the whole records of the bytes, the first at position 1.
    static RecordsDigest Of(QByteArrayView bytes, int recordLength);
    // Of the whole records of the file at the path, read once as a data file is read (ReadOnlyFile); its stamp from the
    // open's own look in `opened`. None where it cannot be read, the errno in `failure` (ENOENT: nothing there).
    static std::optional<RecordsDigest> OfFile(const QString& path, int recordLength, FileStamp* opened = nullptr,
                                               int* failure = nullptr);

    // `count` records of `recordLength` bytes each at `data`, the first at `position` (from 1), read in file order.
    void Add(int64_t position, const char* data, int recordLength, int64_t count = 1);
    // The record at the position written as `after` over `before` (empty where the file held no record there: the
    // record is appended).
    void Put(int64_t position, QByteArrayView before, QByteArrayView after);
    // The last record, at the position, cut off the file; `before` its bytes.
    void Drop(int64_t position, QByteArrayView before);

    int64_t Count() const { return m_count; }
    bool operator==(const RecordsDigest& other) const = default;

private:
    static quint64 Share(int64_t position, const char* data, qsizetype length);

    quint64 m_sum = 0;
    int64_t m_count = 0;
};

}  // namespace kytdb
