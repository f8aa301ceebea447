#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "kytdb/core/FileStamp.h"

namespace kytdb {

// A fast hash of a file's bytes in the order they are read, however they are cut into pieces: where a file's stamp
// could hide a change (not yet settled, or its change time moved), what a copy in memory was read from is told
// from what the file holds now by this. The hash (XXH3, 64 bits) is the same on every processor and build, so a
// digest a journal notes is compared rightly by any program that finishes its change. Not meant to stand against
// anyone who makes collisions on purpose.
class FileDigest {
public:
    FileDigest();
    ~FileDigest();
    FileDigest(FileDigest&& other) noexcept;
    FileDigest& operator=(FileDigest&& other) noexcept;

    void Add(const char* data, qint64 size);
    void Add(const QByteArray& bytes) { Add(bytes.constData(), bytes.size()); }
    quint64 Value() const;

    static quint64 Of(const QByteArray& bytes);
    // The digest of the file at the path as it is now, with its stamp from the open's own look; none where it cannot
    // be read (nothing there, no regular file).
    static std::optional<quint64> OfFile(const QString& path, FileStamp* stamp = nullptr);

private:
    struct State;
    // Made at the first bytes: most files read are digested by no one.
    std::unique_ptr<State> m_state;
};

}  // namespace kytdb
