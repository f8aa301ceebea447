/*
 * Hashes bytes given in pieces, all at once or read from a file. Add makes the state on its first
 * call and feeds it, Value reads the result so far, and OfFile drives both.
 */
#include "kytdb/core/FileDigest.h"

#include "kytdb/core/FileDigestWide.h"
#include "kytdb/core/ReadOnlyFile.h"

// The hash's own code, inlined here alone: nothing else sees its names.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kytdb {

struct FileDigest::State {
    XXH3_state_t hash;
};

FileDigest::FileDigest() = default;
// Defaulted here, where State is complete: unique_ptr must see the whole type to delete it.
FileDigest::~FileDigest() = default;
FileDigest::FileDigest(FileDigest&& other) noexcept = default;
FileDigest& FileDigest::operator=(FileDigest&& other) noexcept = default;

void FileDigest::Add(const char* data, qint64 size) {
    if (!m_state) {
        m_state = std::make_unique<State>();
        XXH3_64bits_reset(&m_state->hash);
    }
    if (size <= 0) return;
    // The same state either way: only the steps differ.
    if (FileDigestWide::Usable()) {
        FileDigestWide::Update(&m_state->hash, data, static_cast<size_t>(size));
    } else {
        XXH3_64bits_update(&m_state->hash, data, static_cast<size_t>(size));
    }
}

quint64 FileDigest::Value() const {
    // A fresh or moved-from digest has no state and gives the hash of empty input.
    return m_state ? XXH3_64bits_digest(&m_state->hash) : XXH3_64bits(nullptr, 0);
}

quint64 FileDigest::Of(const QByteArray& bytes) {
    const auto size = static_cast<size_t>(bytes.size());
    if (FileDigestWide::Usable()) return FileDigestWide::Of(bytes.constData(), size);
    return XXH3_64bits(bytes.constData(), size);
}

std::optional<quint64> FileDigest::OfFile(const QString& path, FileStamp* stamp) {
    ReadOnlyFile file(path);
    if (stamp) *stamp = file.Stamp();
    if (!file.IsOpen()) return std::nullopt;
    FileDigest digest;
    char piece[64 * 1024];
    for (;;) {
        const qint64 done = file.ReadUpTo(piece, sizeof piece);
        if (done < 0) return std::nullopt;
        digest.Add(piece, done);
        // A short piece is taken as the end: 150000 bytes come as 65536, 65536 and 18928, while
        // 131072 bytes need a third read that gives 0.
        if (done < static_cast<qint64>(sizeof piece)) return digest.Value();
    }
}

}  // namespace kytdb
