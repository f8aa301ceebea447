/*
 * Lists the entries and comment of a zip through libzip and copies single entries out to files.
 * Opening by path and opening by descriptor both end in ReadDirectory, which takes over the libzip
 * handle and replaces whatever the previous zip left in the members. Extraction needs an earlier
 * successful open, since it uses that handle and the position of an entry in the list as libzip's
 * index. DirectoryBytes stands apart: it parses the end of the file itself, with no libzip handle
 * and no object state. Failures of the other methods pass through Fail, which keeps the text for
 * LastError.
 */
#include "platform/zip/ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <algorithm>
#include <memory>

namespace kyt::platform {
namespace {

// Unix file types that an archiver stores in the upper half of the external attributes.
ZipReader::Entry ReadEntry(zip_t* archive, zip_uint64_t index) {
    ZipReader::Entry entry;
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    entry.name = name ? QString::fromUtf8(name) : QString();
    // A name ending in a slash marks a folder whatever system wrote the zip; the mode bits below
    // can only add to that.
    entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        // The upper 16 bits are a Unix mode only when the entry names Unix as its system. For
        // example 0xA1FF0000 shifts to 0xA1FF, octal 120777, which is a symbolic link.
        const auto mode = static_cast<mode_t>(attributes >> 16);
        entry.isLink = S_ISLNK(mode);
        entry.isFolder = entry.isFolder || S_ISDIR(mode);
    }
    return entry;
}

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipReader::~ZipReader() {
    if (m_zip) zip_discard(m_zip);
}

bool ZipReader::Open(const QString& zipPath) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    return ReadDirectory(archive, code);
}

bool ZipReader::OpenDescriptor(int fd) {
    // libzip takes the descriptor it is given for its own and closes it.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return Fail(QString::fromLocal8Bit(std::strerror(errno)));
    int code = 0;
    zip_t* archive = zip_fdopen(own, ZIP_CHECKCONS, &code);
    // On failure libzip has not taken the duplicate, so it must be closed here; after success
    // closing it would pull the file from under the archive.
    if (!archive) ::close(own);
    return ReadDirectory(archive, code);
}

namespace {

constexpr qint64 kEndRecordSize = 22;
// The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 bytes before
// the end of the file.
constexpr qint64 kLongestComment = 0xFFFF;

quint32 Little32(const char* at) {
    // Going through unsigned char keeps bytes above 0x7F from being sign-extended into the higher
    // bits.
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

quint16 Little16(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return quint16(b[0] | b[1] << 8);
}

// Succeeds only when the full length was read: short reads continue where they stopped, and an end
// of file before that is a failure. pread leaves the descriptor's own offset where the caller had
// it.
bool ReadAt(int fd, char* into, qint64 length, qint64 at) {
    for (qint64 done = 0; done < length;) {
        const ssize_t n = ::pread(fd, into + done, size_t(length - done), at + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

QByteArray ZipReader::DirectoryBytes(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < kEndRecordSize) return {};
    const qint64 size = info.st_size;
    // A file of 100000 bytes is read from 34443 on; one shorter than 65557 bytes is read whole.
    const qint64 tailAt = std::max<qint64>(0, size - kEndRecordSize - kLongestComment);
    QByteArray tail(size - tailAt, Qt::Uninitialized);
    if (!ReadAt(fd, tail.data(), tail.size(), tailAt)) return {};
    // The end record is the one whose comment runs to the file's end, as a reader finds it.
    for (qint64 at = tail.size() - kEndRecordSize; at >= 0; --at) {
        const char* record = tail.constData() + at;
        // With a tail of 65557 bytes and a 5-byte comment, the record matches at 65530, as 65530 +
        // 22 + 5 = 65557. Signature bytes whose length field does not fit this sum are passed
        // over.
        if (Little32(record) != 0x06054b50 || at + kEndRecordSize + Little16(record + 20) != tail.size()) continue;
        const quint32 directorySize = Little32(record + 12);
        const quint32 directoryAt = Little32(record + 16);
        // All ones in either field means that the real value is in a ZIP64 record. The sum is
        // taken in 64 bits so that it cannot wrap, and the directory must end at or before the
        // record's place in the file, which also bounds the allocation below.
        if (directorySize == 0xFFFFFFFF || directoryAt == 0xFFFFFFFF ||
            qint64(directoryAt) + directorySize > tailAt + at)
            return {};
        QByteArray bytes(qint64(directorySize) + tail.size() - at, Qt::Uninitialized);
        if (!ReadAt(fd, bytes.data(), directorySize, directoryAt)) return {};
        std::memcpy(bytes.data() + directorySize, record, size_t(tail.size() - at));
        return bytes;
    }
    return {};
}

bool ZipReader::ReadDirectory(zip_t* archive, int code) {
    m_entries.clear();
    m_comment.clear();
    if (m_zip) zip_discard(m_zip);
    m_zip = archive;
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The text belongs to the error object, so it is copied before zip_error_fini releases it.
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Fail(text);
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // No entry is skipped, even one without a name, because Extract hands the list position back
    // to libzip as the index.
    for (zip_int64_t i = 0; i < count; ++i) m_entries << ReadEntry(m_zip, zip_uint64_t(i));
    int length = 0;
    if (const char* comment = zip_get_archive_comment(m_zip, &length, ZIP_FL_ENC_GUESS))
        m_comment = QString::fromUtf8(comment, length);
    return true;
}

bool ZipReader::Extract(int index, const QString& targetPath, qint64 maxBytes) {
    if (CopyEntry(index, targetPath, maxBytes)) return true;
    QFile::remove(targetPath);
    return false;
}

bool ZipReader::CopyEntry(int index, const QString& targetPath, qint64 maxBytes) {
    if (!m_zip || index < 0 || index >= m_entries.size()) return Fail(QStringLiteral("no such entry"));
    std::unique_ptr<zip_file_t, EntryCloser> source(zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!source) return Fail(QString::fromUtf8(zip_strerror(m_zip)));
    QFile target(targetPath);
    if (!target.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return Fail(target.errorString());
    char buffer[65536];
    qint64 total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(source.get(), buffer, sizeof buffer);
        if (read < 0) return Fail(QString::fromUtf8(zip_file_strerror(source.get())));
        if (read == 0) break;
        total += read;
        // Checked before the write, so the target never holds more than maxBytes; an entry of
        // exactly that size still passes.
        if (total > maxBytes) return Fail(m_entries[index].name + QStringLiteral(" is larger than allowed"));
        if (target.write(buffer, read) != read) return Fail(target.errorString());
    }
    // QFile buffers writes, so a full disk may show only here; the destructor could not report it.
    if (!target.flush()) return Fail(target.errorString());
    return true;
}

bool ZipReader::Fail(const QString& error) {
    m_lastError = error;
    return false;
}

}  // namespace kyt::platform
