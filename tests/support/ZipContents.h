#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QStringList>
#include <cerrno>

// Reads a zip back with libzip: its entry names in the stored order, one entry's bytes and its mode.
namespace kyt::test {

// The opener the zip layer's own tests give its reader (WholeFileReader::Opener): a regular file, opened without
// waiting, as the library's EntryKind::OpenRegularAt opens one, without the FUSE page drop that layer adds.
inline int OpenRegularFile(int folder, const char* name, int flags) {
    const int fd = ::openat(folder, name, flags | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))) return fd;
    ::close(fd);
    errno = ENXIO;
    return -1;
}

inline QStringList ZipEntryNames(const QString& path) {
    QStringList names;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive) return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) names.append(QString::fromUtf8(zip_get_name(archive, i, 0)));
    zip_close(archive);
    return names;
}

inline QByteArray ZipEntryBytes(const QString& path, const QString& name) {
    QByteArray bytes;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive) return bytes;
    if (zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
        char buffer[4096];
        zip_int64_t read = 0;
        while ((read = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, qsizetype(read));
        zip_fclose(file);
    }
    zip_close(archive);
    return bytes;
}

// The access an unzip gives the entry's file, as zipinfo shows it: the Unix mode in the upper half of its external
// attributes; -1 when the entry is missing or was not written on Unix.
inline int ZipEntryMode(const QString& path, const QString& name) {
    int mode = -1;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive) return mode;
    const zip_int64_t index = zip_name_locate(archive, name.toUtf8().constData(), 0);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (index >= 0 && zip_file_get_external_attributes(archive, zip_uint64_t(index), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX)
        mode = int(attributes >> 16);
    zip_close(archive);
    return mode;
}

}  // namespace kyt::test
