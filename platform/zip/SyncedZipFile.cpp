#include "platform/zip/SyncedZipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kyt::platform {
namespace {

constexpr int kNameAttempts = 100;

QString SystemText(int failure) {
    return QString::fromLocal8Bit(std::strerror(failure));
}

// The target's name, a dot and six letters or digits: the form libzip gives its own, which the automatic backup
// knows as a leftover of a backup cut short.
QByteArray TemporaryName(const QByteArray& target) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i) name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// A folder sync that the file system does not offer (some shares answer so) is no failure, as SQLite holds.
bool SyncUnoffered(int failure) {
    return failure == EINVAL || failure == ENOTSUP || failure == ENOSYS;
}

}  // namespace

SyncedZipFile::SyncedZipFile(const QString& path) : m_target(QFile::encodeName(path)) {
    zip_error_init(&m_error);
}

SyncedZipFile::~SyncedZipFile() {
    RollbackWrite();
    zip_error_fini(&m_error);
}

zip_t* SyncedZipFile::Open(zip_error_t* error) {
    zip_source_t* source = zip_source_function_create(OnCommand, this, error);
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
        m_temporary = TemporaryName(m_target);
        m_fd = ::open(m_temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        const int failure = errno;
        m_temporary.clear();
        return Fail(ZIP_ER_TMPOPEN, failure);
    }
    return 0;
}

zip_int64_t SyncedZipFile::Write(const void* data, zip_uint64_t length) {
    const auto* bytes = static_cast<const char*>(data);
    zip_uint64_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(m_fd, bytes + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(ZIP_ER_WRITE, n < 0 ? errno : ENOSPC);
        done += zip_uint64_t(n);
    }
    return zip_int64_t(length);
}

zip_int64_t SyncedZipFile::SeekWrite(void* data, zip_uint64_t length) {
    const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &m_error);
    if (!seek) return -1;
    if (::lseek(m_fd, off_t(seek->offset), seek->whence) < 0) return Fail(ZIP_ER_SEEK, errno);
    return 0;
}

zip_int64_t SyncedZipFile::TellWrite() {
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    return at < 0 ? Fail(ZIP_ER_TELL, errno) : zip_int64_t(at);
}

// The new zip on the disk, then in the target's place, then the folder that names it.
zip_int64_t SyncedZipFile::CommitWrite() {
    if (::fsync(m_fd) != 0) {
        const int failure = errno;
        m_failure = QStringLiteral("The disk could not hold the new zip: ") + SystemText(failure) + u'.';
        if (m_replacing) m_failure += QStringLiteral(" The earlier zip of that name was left as it was.");
        return Fail(ZIP_ER_WRITE, failure);
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) return Fail(ZIP_ER_CLOSE, errno);
    if (std::rename(m_temporary.constData(), m_target.constData()) != 0) return Fail(ZIP_ER_RENAME, errno);
    m_temporary.clear();
    return SyncFolder() ? 0 : -1;
}

bool SyncedZipFile::SyncFolder() {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(m_target)).absolutePath());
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
