#include "platform/zip/SyncedZipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/zip/TemporaryZip.h"

namespace kyt::platform {
namespace {

constexpr int kNameAttempts = 100;
// Sixteen of stdio's buffers: a zip of the data folder takes a few hundred writes.
constexpr qint64 kBufferSize = 64 * 1024;

QString SystemText(int failure) {
    return QString::fromLocal8Bit(std::strerror(failure));
}

// An answer of a file system that does not offer the call (some shares, FAT for links), rather than a refusal of it.
bool CallUnoffered(int failure) {
    return failure == EINVAL || failure == ENOSYS || failure == ENOTSUP || failure == EOPNOTSUPP;
}

// The whole zip under a name where nothing stands, never over a file another program put there meanwhile (EEXIST
// then): a rename that refuses to replace, where the file system offers one; else a second link to the zip, its
// temporary name removed; else, where it offers neither, the name taken by making it and the zip renamed over it at
// once. 0, or the system's error.
int PlaceWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (!CallUnoffered(errno)) return errno;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && !CallUnoffered(errno)) return errno;
    const int taken = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (taken < 0) return errno;
    ::close(taken);
    if (std::rename(from.constData(), to.constData()) == 0) return 0;
    const int failure = errno;
    ::unlink(to.constData());
    return failure;
}

// A folder sync that the file system does not offer (some shares answer so) is no failure, as SQLite holds.
bool SyncUnoffered(int failure) {
    return failure == EINVAL || failure == ENOTSUP || failure == ENOSYS;
}

}  // namespace

SyncedZipFile::SyncedZipFile(const QString& path, Lander land, QByteArray mark)
    : m_target(QFile::encodeName(path)), m_land(std::move(land)), m_mark(std::move(mark)) {
    zip_error_init(&m_error);
}

SyncedZipFile::~SyncedZipFile() {
    RollbackWrite();
    zip_error_fini(&m_error);
}

zip_source_t* SyncedZipFile::NewSource(zip_error_t* error) {
    return zip_source_function_create(OnCommand, this, error);
}

zip_t* SyncedZipFile::Open(zip_error_t* error) {
    zip_source_t* source = NewSource(error);
    if (!source) return nullptr;
    // The source tells that no zip is there to be read, so that libzip starts afresh without reading the earlier one.
    zip_t* archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, error);
    if (!archive) zip_source_free(source);
    return archive;
}

zip_int64_t SyncedZipFile::Fail(int zipError, int systemError) {
    zip_error_set(&m_error, zipError, systemError);
    return -1;
}

zip_int64_t SyncedZipFile::BeginWrite() {
    m_failure.clear();
    // The earlier zip's permissions stay with its name, and a new one gets 0666, less what the umask takes from
    // either, as libzip gives them.
    struct stat earlier {};
    const bool replacing = ::stat(m_target.constData(), &earlier) == 0;
    const mode_t mode = replacing ? earlier.st_mode & 07777 : 0666;
    // An empty file is a name taken, not a zip.
    m_replacing = replacing && earlier.st_size > 0;
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_temporary = TemporaryZip::NameFor(m_target, m_mark);
        m_fd = ::open(m_temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST) break;
        if (m_fd >= 0 && !TemporaryZip::Hold(m_fd, m_temporary)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0) {
        const int failure = errno;
        m_temporary.clear();
        return Fail(ZIP_ER_TMPOPEN, failure);
    }
    // Not cleared first: only the bytes written are ever written out.
    if (!m_buffer) m_buffer = std::make_unique_for_overwrite<char[]>(size_t(kBufferSize));
    m_filled = m_bufferAt = m_position = m_written = 0;
    return 0;
}

zip_int64_t SyncedZipFile::Write(const void* data, zip_uint64_t length) {
    const auto* bytes = static_cast<const char*>(data);
    for (zip_uint64_t done = 0; done < length;) {
        if (m_position == kBufferSize && !Flush()) return -1;
        const qint64 count = std::min(qint64(length - done), kBufferSize - m_position);
        std::memcpy(m_buffer.get() + m_position, bytes + done, size_t(count));
        m_position += count;
        m_filled = std::max(m_filled, m_position);
        done += zip_uint64_t(count);
    }
    return zip_int64_t(length);
}

// The buffer to the file where it stands in it; the next write starts a new buffer at the write's position.
bool SyncedZipFile::Flush() {
    for (qint64 done = 0; done < m_filled;) {
        const ssize_t n = ::pwrite(m_fd, m_buffer.get() + done, size_t(m_filled - done), m_bufferAt + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(ZIP_ER_WRITE, n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    m_written = std::max(m_written, m_bufferAt + m_filled);
    m_bufferAt += m_position;
    m_position = m_filled = 0;
    return true;
}

zip_int64_t SyncedZipFile::SeekWrite(void* data, zip_uint64_t length) {
    const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &m_error);
    if (!seek) return -1;
    // The file ends where its last byte was written: a position only sought past the end, as the buffer's start is
    // after a seek, holds nothing until a byte is written there.
    const qint64 end = std::max(m_written, m_filled > 0 ? m_bufferAt + m_filled : 0);
    qint64 to = seek->offset;
    if (seek->whence == SEEK_CUR) to += m_bufferAt + m_position;
    if (seek->whence == SEEK_END) to += end;
    if (to < 0) return Fail(ZIP_ER_SEEK, EINVAL);
    if (to >= m_bufferAt && to <= m_bufferAt + m_filled) {
        m_position = to - m_bufferAt;
        return 0;
    }
    if (!Flush()) return -1;
    m_bufferAt = to;
    return 0;
}

zip_int64_t SyncedZipFile::TellWrite() {
    return m_bufferAt + m_position;
}

// The new zip on the disk, then in its place, then the folder that names it.
zip_int64_t SyncedZipFile::CommitWrite() {
    if (!Flush()) return -1;
    if (::fsync(m_fd) != 0) {
        const int failure = errno;
        m_failure = QStringLiteral("The disk could not hold the new zip: ") + SystemText(failure) + u'.';
        if (m_replacing) m_failure += QStringLiteral(" The earlier zip of that name was left as it was.");
        return Fail(ZIP_ER_WRITE, failure);
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) return Fail(ZIP_ER_CLOSE, errno);
    if (Land() != 0) return -1;
    return SyncFolder() ? 0 : -1;
}

zip_int64_t SyncedZipFile::Land() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const ZipLanding landing = m_land ? m_land() : ZipLanding{QFile::decodeName(m_target), true};
        const QByteArray path = QFile::encodeName(landing.path);
        const int failure = landing.replaces ? (std::rename(m_temporary.constData(), path.constData()) == 0 ? 0 : errno)
                                             : PlaceWithoutReplacing(m_temporary, path);
        if (failure == EEXIST && !landing.replaces) continue;
        if (failure != 0) return Fail(ZIP_ER_RENAME, failure);
        m_temporary.clear();
        m_landed = landing.path;
        return 0;
    }
    return Fail(ZIP_ER_EXISTS, EEXIST);
}

bool SyncedZipFile::SyncFolder() {
    const QByteArray folder = QFile::encodeName(QFileInfo(m_landed).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int failure = fd < 0 || ::fsync(fd) == 0 ? 0 : errno;
    if (fd >= 0) ::close(fd);
    if (failure == 0 || SyncUnoffered(failure)) return true;
    m_failure = QStringLiteral(
                    "The zip was written, but the disk reported an error as its folder was to name it: %1. A power "
                    "cut may yet take the zip away.")
                    .arg(SystemText(failure));
    Fail(ZIP_ER_WRITE, failure);
    return false;
}

void SyncedZipFile::RollbackWrite() {
    m_filled = m_position = 0;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
    m_temporary.clear();
}

zip_int64_t SyncedZipFile::OnCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& file = *static_cast<SyncedZipFile*>(state);
    switch (command) {
        case ZIP_SOURCE_STAT:
            // Nothing to read: the zip is written afresh (ZIP_TRUNCATE).
            return file.Fail(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_BEGIN_WRITE:
            return file.BeginWrite();
        case ZIP_SOURCE_WRITE:
            return file.Write(data, length);
        case ZIP_SOURCE_SEEK_WRITE:
            return file.SeekWrite(data, length);
        case ZIP_SOURCE_TELL_WRITE:
            return file.TellWrite();
        case ZIP_SOURCE_COMMIT_WRITE:
            return file.CommitWrite();
        case ZIP_SOURCE_ROLLBACK_WRITE:
            file.RollbackWrite();
            return 0;
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&file.m_error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
        default:
            // Reading back, and the removal libzip makes of a zip left without entries, which would take an earlier
            // backup away: the writer never asks for either.
            return file.Fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace kyt::platform
