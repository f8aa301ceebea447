#include "platform/zip/ZipReader.h"

#include <sys/stat.h>
#include <zip.h>

#include <QFile>
#include <memory>

namespace kyt::platform {
namespace {

// Unix file types that an archiver stores in the upper half of the external attributes.
ZipReader::Entry ReadEntry(zip_t* archive, zip_uint64_t index) {
    ZipReader::Entry entry;
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    entry.name = name ? QString::fromUtf8(name) : QString();
    entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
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
    m_entries.clear();
    m_comment.clear();
    m_zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Fail(text);
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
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
        if (total > maxBytes) return Fail(m_entries[index].name + QStringLiteral(" is larger than allowed"));
        if (target.write(buffer, read) != read) return Fail(target.errorString());
    }
    if (!target.flush()) return Fail(target.errorString());
    return true;
}

bool ZipReader::Fail(const QString& error) {
    m_lastError = error;
    return false;
}

}  // namespace kyt::platform
