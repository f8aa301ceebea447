#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "kytdb/core/WriteFailure.h"

namespace kytdb {

class FileStamp;

// Random access to a file of fixed-length records without a header: record n (from 1) lies at
// (n - 1) * length, and the count is the file length divided by the record length, rounded down, so a trailing
// partial record is never read. Each call opens, uses and closes the file. A file that has a second name (a hard link)
// is never written in place: each write makes it a copy of its own, so that the other name keeps its bytes.
class RecordFile {
public:
    // Whether a write is on the disk when it returns, or waits for Sync (passes over many records).
    enum SyncMode { kSyncNow, kSyncLater };

    // `what` names the file's kind in the write-failure text ("day", "remarks", ...).
    RecordFile(QString path, int recordLength, QString what);

    const QString& Path() const { return m_path; }
    int RecordLength() const { return m_length; }

    bool Exists() const;
    // Creates an empty file when there is none; raises the write error when it cannot.
    void EnsureExists() const;
    // 0 for a missing file.
    int32_t Count() const;

    // Raises a file error naming the path when the file cannot be opened or the record is not there.
    QByteArray Read(int32_t recordNumber) const;
    std::vector<QByteArray> ReadAll() const;
    // The whole file as stored, a trailing partial record included; raises a file error naming the path when the
    // file cannot be opened or read.
    QByteArray ReadBytes() const;
    // The same, but none where nothing is at the name (what is there but no file is named all the same); with
    // `stamp`, the file's stamp from the open's own look at it (empty where nothing is there).
    QByteArray ReadBytesOrNone(FileStamp* stamp = nullptr) const;
    // The whole file read from the start in pieces of whole records, each handed to `take` with its count of
    // records; a trailing partial record is left out. The pieces pass through one small buffer, so that a reader
    // that decodes the records where they are kept looks at bytes still in the processor's cache, and memory the
    // records are kept in is first touched by the program itself: on a virtual machine that maps a process's
    // memory lazily, a page that the system wrote into costs a second fault when the program first reads it.
    // Raises a file error naming the path when the file cannot be opened or read. `opened`, where given, is told
    // the count of records the file holds as the open found it, before the first piece. With `noneIsEmpty` a name
    // where Count() would find no records (nothing there, no regular file) hands nothing, as no records.
    void ReadInPieces(const std::function<void(const QByteArray& piece, int records)>& take,
                      const std::function<void(int32_t count)>& opened = {}, bool noneIsEmpty = false) const;

    // Writes record n (1 to Count + 1), on the disk before it returns unless `sync` is kSyncLater. Raises the
    // write error when the bytes did not all reach the file; a record that would have grown the file is then cut
    // off again, so the file keeps whole records only, and a stored record gets its old bytes back.
    void Write(int32_t recordNumber, const QByteArray& record, SyncMode sync = kSyncNow) const;
    // Puts the writes made with kSyncLater on the disk; raises the write error when the system cannot.
    void Sync() const;
    // How many times this process has put record writes on the disk (for tests and measurements).
    static int64_t SyncedWrites();
    // Appends at Count + 1 and gives that number.
    int32_t Append(const QByteArray& record) const;
    // Writes record n, or appends when n is 0 (a record not yet written); gives the number written at.
    int32_t WriteOrAppend(int32_t recordNumber, const QByteArray& record) const;
    // Overwrites record n with zero bytes: files whose records are found by number delete this way, so numbers
    // are never reused.
    void Blank(int32_t recordNumber) const;
    // Replaces the whole file through a safe rewrite. Raises the write error where the file was not written; one the
    // disk reported an error on once it had replaced the old file is done (SafeFile::WrittenWithDiskError, told through
    // the disk-error notice), so that what the caller keeps in memory follows the file.
    void RewriteAll(const std::vector<QByteArray>& records) const;
    // Cuts the file back to its first `count` records, on the disk when it returns. Needs no new space, unlike a
    // rewrite, so it can take back an append on a full disk. Raises the write error when the system cannot.
    void Truncate(int32_t count) const;

    // Cuts off a partial record at the end (what a write stopped by a kill or a power cut leaves), so that only
    // whole records stay; a file of whole records is not touched. Raises the write error when the system cannot.
    void DropPartialRecord() const;

    // "An error occurred when writing the <what> data. Check the permissions for file <path>", or what the failure's
    // kind says instead, with its reason when one is given (ErrorDescriptions::RaiseWriteError).
    [[noreturn]] void RaiseWriteError(const WriteFailure& failure = {}) const;

private:
    void CheckLength(const QByteArray& record) const;
    // The first `keep` bytes of the open file with the record at the offset, written as a copy that is renamed in:
    // the file has a second name (a hard link), which a write in place would change too, and keeps its bytes so.
    void WriteCopy(int fd, qint64 keep, qint64 offset, const QByteArray& record) const;

    QString m_path;
    int m_length;
    QString m_what;
};

}  // namespace kytdb
