#include "kytdb/core/FileDigest.h"

#include <QHash>
#include <algorithm>

#include "kytdb/core/ReadOnlyFile.h"

namespace kytdb {

void FileDigest::Add(const char* data, qint64 size) {
    m_length += size;
    if (!m_partial.isEmpty()) {
        const qint64 fill = std::min<qint64>(size, kBlock - m_partial.size());
        m_partial.append(data, fill);
        data += fill;
        size -= fill;
        if (m_partial.size() < kBlock) return;
        m_state = qHashBits(m_partial.constData(), kBlock, m_state);
        m_partial.clear();
    }
    for (; size >= kBlock; data += kBlock, size -= kBlock) m_state = qHashBits(data, kBlock, m_state);
    if (size > 0) m_partial.append(data, size);
}

quint64 FileDigest::Value() const {
    const size_t last = qHashBits(m_partial.constData(), static_cast<size_t>(m_partial.size()), m_state);
    return qHashMulti(last, m_length);
}

quint64 FileDigest::Of(const QByteArray& bytes) {
    FileDigest digest;
    digest.Add(bytes);
    return digest.Value();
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
        if (done < static_cast<qint64>(sizeof piece)) return digest.Value();
    }
}

}  // namespace kytdb
