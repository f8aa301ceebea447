#pragma once

#include <QList>
#include <QString>

struct zip;

namespace kyt::platform {

// Reads the directory of a zip file and extracts its entries one by one. It trusts nothing in the zip: names come
// back as stored, each entry says whether it is a folder or a symbolic link, and an extraction stops at a byte
// limit counted on the bytes it actually inflates, not on the size the directory claims.
class ZipReader {
public:
    struct Entry {
        QString name;
        bool isFolder = false;
        bool isLink = false;
    };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the zip and reads its directory; false, with LastError, when it is no zip or is damaged.
    bool Open(const QString& zipPath);
    // The same of the zip open as `fd`, which stays open and the caller's: what is read is that very file, whatever
    // was put under its name since it was opened.
    bool OpenDescriptor(int fd);
    // The bytes of the zip open as `fd` that its directory is read from (the central directory and its end record
    // with the comment), for telling whether two zips hold the same entries under the same comment without reading
    // the directory entry by entry; empty where the file ends in no such record (no zip, a damaged one, a ZIP64 one).
    static QByteArray DirectoryBytes(int fd);
    const QList<Entry>& Entries() const { return m_entries; }
    // The zip's own comment; empty when it has none.
    const QString& Comment() const { return m_comment; }
    // Writes entry `index` to a new file at `targetPath`; false, with LastError and no file left behind, when
    // it cannot be read, holds more than maxBytes, or the file cannot be written.
    bool Extract(int index, const QString& targetPath, qint64 maxBytes);
    QString LastError() const { return m_lastError; }

private:
    bool Fail(const QString& error);
    bool ReadDirectory(zip* archive, int code);
    bool CopyEntry(int index, const QString& targetPath, qint64 maxBytes);

    zip* m_zip = nullptr;
    QList<Entry> m_entries;
    QString m_comment;
    QString m_lastError;
};

}  // namespace kyt::platform
