#include "kytdb/core/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/core/SafeFile.h"

namespace kytdb {
namespace {

// The read of the file failed, with the system's error number where the failing call gave one (0: none given, a read
// that ended short).
[[noreturn]] void RaiseReadError(const QString& path, int failure = 0) {
    // A folder, a FIFO or a link that leads nowhere at the name is named as what it is.
    const QString odd = EntryKind::OddEntry(path);
    if (!odd.isEmpty())
        ErrorDescriptions::RaiseFileError(kytRtPathFileAccess, ErrorDescriptions::NotADataFile(path, odd));
    // The path alone would not say why: a failing disk and a file this user may not read ask different things.
    const QString reason =
        failure == 0 ? QString() : QStringLiteral(" (") + ErrorDescriptions::SystemReason(failure) + u')';
    ErrorDescriptions::RaiseFileError(kytRtPathFileAccess, QStringLiteral("Path/File access error: ") + path + reason);
}

// Opens the file for reading, never waiting on what is not a regular file.
void OpenToRead(QFile& file, const QString& path) {
    if (!EntryKind::OpenForReading(file, path)) RaiseReadError(path, errno);
}

// The whole of a file opened to be read.
QByteArray ReadWhole(ReadOnlyFile& file, const QString& path) {
    QByteArray all;
    if (!file.ReadAll(all)) RaiseReadError(path, errno);
    return all;
}

// Whether an open that failed so found no records, as Count() finds none: nothing at the name, no regular file there,
// or an empty file that cannot be read (a look at it, on this failure alone).
bool NoRecordsAt(const QString& path, int failure) {
    if (failure == ENOENT || failure == ENXIO) return true;
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0;
}

std::atomic<int64_t> g_syncedWrites{0};

// A file descriptor that is closed when it goes. Each is opened to write the file or to sync what was written,
// never through a link.
class OpenFile {
public:
    OpenFile(const QString& path, int flags) : m_fd(SafeFile::OpenForWriting(path, flags, m_info)) {}
    ~OpenFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    // What the open's look at the file found (its length, its number of names): nothing else changes them while
    // the crew member's lock, or the write's own, is held.
    const struct stat& Info() const { return m_info; }

private:
    struct stat m_info {};
    int m_fd;
};

// The record's bytes on the disk, so that a power cut after the save was reported cannot take it back.
bool SyncData(int fd) {
    if (::fdatasync(fd) != 0) return false;
    ++g_syncedWrites;
    return true;
}

// Back to the old length. When this fails too there is nothing more to try: the write error still tells the user.
bool CutBack(int fd, off_t length) {
    return ::ftruncate(fd, length) == 0;
}

// Fills `bytes` from the offset on; gives how many were read, fewer at the end of the file or on an error (errno).
qint64 ReadBytesAt(int fd, qint64 offset, QByteArray& bytes) {
    errno = 0;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

// The bytes of a record that a write is about to replace; empty when they cannot all be read.
QByteArray ReadRecordAt(int fd, qint64 offset, int length) {
    QByteArray bytes(length, Qt::Uninitialized);
    return ReadBytesAt(fd, offset, bytes) == length ? bytes : QByteArray();
}

}  // namespace

RecordFile::RecordFile(QString path, int recordLength, QString what)
    : m_path(std::move(path)), m_length(recordLength), m_what(std::move(what)) {}

bool RecordFile::Exists() const {
    return QFileInfo(m_path).isFile();
}

void RecordFile::EnsureExists() const {
    if (Exists()) return;
    const OpenFile file(m_path, O_WRONLY | O_CREAT);
    if (!file.IsOpen()) RaiseWriteError(SafeFile::FailureOf(m_path, errno));
}

int32_t RecordFile::Count() const {
    // One look of the system's at the path: every write asks it, and a QFileInfo made for it costs more than the
    // record's own work in memory.
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<int32_t>(info.st_size / m_length);
}

QByteArray RecordFile::Read(int32_t recordNumber) const {
    QFile file;
    OpenToRead(file, m_path);
    const qint64 offset = static_cast<qint64>(recordNumber - 1) * m_length;
    if (recordNumber < 1 || offset + m_length > file.size()) {
        ErrorDescriptions::RaiseFileError(kytRtBadRecordNumber, QStringLiteral("Bad record number: ") + m_path);
    }
    if (!file.seek(offset)) RaiseReadError(m_path);
    const QByteArray bytes = file.read(m_length);
    if (bytes.size() != m_length) RaiseReadError(m_path);
    return bytes;
}

std::vector<QByteArray> RecordFile::ReadAll() const {
    std::vector<QByteArray> records;
    const QByteArray all = ReadBytesOrNone();
    const qsizetype count = all.size() / m_length;
    records.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) records.push_back(all.mid(i * m_length, m_length));
    return records;
}

QByteArray RecordFile::ReadBytesOrNone(FileStamp* stamp) const {
    // Nothing at the name reads as no records; what is there but no file is named by the read. The open tells which:
    // no look at the name before it.
    ReadOnlyFile file(m_path);
    if (stamp) *stamp = file.Stamp();
    if (!file.IsOpen()) {
        if (file.Failure() == ENOENT && EntryKind::OddEntry(m_path).isEmpty()) return {};
        RaiseReadError(m_path, file.Failure());
    }
    return ReadWhole(file, m_path);
}

QByteArray RecordFile::ReadBytes() const {
    ReadOnlyFile file(m_path);
    if (!file.IsOpen()) RaiseReadError(m_path, file.Failure());
    return ReadWhole(file, m_path);
}

void RecordFile::ReadInPieces(const std::function<void(const QByteArray& piece, int records)>& take,
                              const std::function<void(int32_t count)>& opened, bool noneIsEmpty) const {
    // Small enough to stay in the processor's cache between the read and the decoding.
    constexpr int kPieceBytes = 256 * 1024;
    // Kept for the next file of the thread: fresh memory for each would cost its faults every time.
    thread_local QByteArray kept;
    ReadOnlyFile file(m_path);
    if (!file.IsOpen()) {
        if (noneIsEmpty && NoRecordsAt(m_path, file.Failure())) return;
        RaiseReadError(m_path, file.Failure());
    }
    if (opened) opened(static_cast<int32_t>(file.Size() / m_length));
    QByteArray piece = std::exchange(kept, QByteArray());
    piece.resize(std::max(m_length, kPieceBytes / m_length * m_length));
    const auto keep = qScopeGuard([&] { kept = std::move(piece); });
    for (;;) {
        // Filled whole before it is handed on, so that only the end of the file can leave a partial record.
        const qint64 done = file.ReadUpTo(piece.data(), piece.size());
        if (done < 0) RaiseReadError(m_path, errno);
        const auto records = static_cast<int>(done / m_length);
        if (records > 0) take(piece, records);
        if (done < piece.size()) return;
    }
}

void RecordFile::Write(int32_t recordNumber, const QByteArray& record, SyncMode sync) const {
    CheckLength(record);
    if (recordNumber < 1 || recordNumber > Count() + 1) {
        ErrorDescriptions::RaiseFileError(kytRtBadRecordNumber, QStringLiteral("Bad record number: ") + m_path);
    }
    const OpenFile file(m_path, O_RDWR | O_CREAT);
    if (!file.IsOpen()) RaiseWriteError(SafeFile::FailureOf(m_path, errno));
    const struct stat& before = file.Info();
    const qint64 offset = static_cast<qint64>(recordNumber - 1) * m_length;
    if (before.st_nlink > 1) return WriteCopy(file.Handle(), before.st_size, offset, record);
    const bool grows = offset + m_length > before.st_size;
    // A write over a stored record that stops part-way (a full copy-on-write disk, a quota, an I/O error) would
    // leave a record half new and half old, so the old bytes are kept to be put back.
    const QByteArray old = grows ? QByteArray() : ReadRecordAt(file.Handle(), offset, m_length);
    if (!grows && old.isEmpty()) RaiseWriteError(WriteFailure::OfSystem(errno));
    if (!SafeFile::WriteAllAt(file.Handle(), offset, record) || (sync == kSyncNow && !SyncData(file.Handle()))) {
        const int failure = errno;
        // A write that stopped part-way past the old end would leave a part record there: a file always holds
        // whole records, so it goes back to its old length. One over a stored record writes the old bytes
        // again; the part the failed write reached is the part the system lets this one reach.
        if (grows) {
            CutBack(file.Handle(), before.st_size);
        } else {
            SafeFile::WriteAllAt(file.Handle(), offset, old);
            ::fdatasync(file.Handle());
        }
        RaiseWriteError(WriteFailure::OfSystem(failure));
    }
}

void RecordFile::Sync() const {
    const OpenFile file(m_path, O_RDONLY);
    if (!file.IsOpen() || !SyncData(file.Handle())) RaiseWriteError(SafeFile::FailureOf(m_path, errno));
}

int64_t RecordFile::SyncedWrites() {
    return g_syncedWrites;
}

int32_t RecordFile::Append(const QByteArray& record) const {
    const int32_t number = Count() + 1;
    Write(number, record);
    return number;
}

int32_t RecordFile::WriteOrAppend(int32_t recordNumber, const QByteArray& record) const {
    if (recordNumber == 0) return Append(record);
    Write(recordNumber, record);
    return recordNumber;
}

void RecordFile::Blank(int32_t recordNumber) const {
    Write(recordNumber, QByteArray(m_length, '\0'));
}

void RecordFile::RewriteAll(const std::vector<QByteArray>& records) const {
    QByteArray all;
    all.reserve(static_cast<qsizetype>(records.size()) * m_length);
    for (const QByteArray& record : records) {
        CheckLength(record);
        all.append(record);
    }
    WriteFailure failure;
    if (!SafeFile::Write(m_path, all, failure)) RaiseWriteError(failure);
}

void RecordFile::Truncate(int32_t count) const {
    const OpenFile file(m_path, O_RDWR);
    if (!file.IsOpen()) RaiseWriteError(SafeFile::FailureOf(m_path, errno));
    const qint64 length = static_cast<qint64>(count) * m_length;
    const struct stat& info = file.Info();
    if (info.st_nlink > 1) return WriteCopy(file.Handle(), std::min<qint64>(length, info.st_size), length, {});
    if (!CutBack(file.Handle(), static_cast<off_t>(length)) || !SyncData(file.Handle()))
        RaiseWriteError(SafeFile::FailureOf(m_path, errno));
}

void RecordFile::DropPartialRecord() const {
    const QFileInfo info(m_path);
    if (info.isFile() && info.size() % m_length != 0) Truncate(Count());
}

void RecordFile::WriteCopy(int fd, qint64 keep, qint64 offset, const QByteArray& record) const {
    QByteArray bytes(keep, Qt::Uninitialized);
    if (ReadBytesAt(fd, 0, bytes) != keep) RaiseWriteError(WriteFailure::OfSystem(errno == 0 ? EIO : errno));
    bytes.resize(std::max(keep, offset + record.size()), '\0');
    std::copy(record.begin(), record.end(), bytes.begin() + offset);
    WriteFailure failure;
    if (!SafeFile::Write(m_path, bytes, failure)) RaiseWriteError(failure);
}

void RecordFile::RaiseWriteError(const WriteFailure& failure) const {
    ErrorDescriptions::RaiseWriteError(m_what, m_path, failure);
}

void RecordFile::CheckLength(const QByteArray& record) const {
    if (record.size() != m_length) ErrorDescriptions::RaiseInvalidCall(QStringLiteral("Bad record length"));
}

}  // namespace kytdb
