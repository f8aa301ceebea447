#include "kytdb/core/RecordsDigest.h"

#include <algorithm>
#include <cerrno>

#include "kytdb/core/FileStamp.h"
#include "kytdb/core/ReadOnlyFile.h"

// The hash's own code, inlined here alone: nothing else sees its names.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kytdb {
namespace {

bool (*g_kept)() = nullptr;

// Whole records, about 64 KB, read at a time.
constexpr int kPieceBytes = 64 * 1024;

}  // namespace

void RecordsDigest::InstallKept(bool (*kept)()) {
    g_kept = kept;
}

bool RecordsDigest::Kept() {
    return g_kept && g_kept();
}

quint64 RecordsDigest::Share(int64_t position, const char* data, qsizetype length) {
    return XXH3_64bits_withSeed(data, static_cast<size_t>(length), static_cast<XXH64_hash_t>(position));
}

RecordsDigest RecordsDigest::Of(QByteArrayView bytes, int recordLength) {
    RecordsDigest digest;
    digest.Add(1, bytes.data(), recordLength, bytes.size() / recordLength);
    return digest;
}

std::optional<RecordsDigest> RecordsDigest::OfFile(const QString& path, int recordLength, FileStamp* opened,
                                                   int* failure) {
    ReadOnlyFile file(path);
    if (opened) *opened = file.Stamp();
    if (!file.IsOpen()) {
        if (failure) *failure = file.Failure();
        return std::nullopt;
    }
    // Filled whole before it is digested (ReadUpTo), so that only the end of the file can leave a part record; on the
    // stack and not cleared first, which would cost as much as the digest.
    char piece[kPieceBytes];
    const qint64 size = std::max(1, kPieceBytes / recordLength) * recordLength;
    if (size > kPieceBytes) return std::nullopt;
    RecordsDigest digest;
    for (;;) {
        const qint64 done = file.ReadUpTo(piece, size);
        if (done < 0) {
            if (failure) *failure = errno;
            return std::nullopt;
        }
        digest.Add(digest.m_count + 1, piece, recordLength, done / recordLength);
        if (done < size) return digest;
    }
}

void RecordsDigest::Add(int64_t position, const char* data, int recordLength, int64_t count) {
    for (int64_t i = 0; i < count; ++i) m_sum += Share(position + i, data + i * recordLength, recordLength);
    m_count = std::max(m_count, position + count - 1);
}

void RecordsDigest::Put(int64_t position, QByteArrayView before, QByteArrayView after) {
    if (before.isEmpty()) {
        ++m_count;
    } else {
        m_sum -= Share(position, before.data(), before.size());
    }
    m_sum += Share(position, after.data(), after.size());
}

void RecordsDigest::Drop(int64_t position, QByteArrayView before) {
    m_sum -= Share(position, before.data(), before.size());
    --m_count;
}

}  // namespace kytdb
