#pragma once

#include <zip.h>

#include <QFile>
#include <QStringList>

// Reads a zip back with libzip: its entry names in the stored order, and one entry's bytes.
namespace kyt::test {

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

}  // namespace kyt::test
