#include "kytdb/core/ReadOnlyFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "kytdb/core/EntryKind.h"

namespace kytdb {
namespace {

thread_local ReadOnlyFile::Digests* t_digests = nullptr;

}  // namespace

ReadOnlyFile::Digests::Digests(bool all) : m_all(all), m_outer(t_digests) {
    t_digests = this;
}

ReadOnlyFile::Digests::~Digests() {
    t_digests = m_outer;
}

std::optional<quint64> ReadOnlyFile::Digests::Of(const FileStamp& stamp) const {
    for (const auto& [read, digest] : m_read) {
        if (read.Matches(stamp)) return digest;
    }
    return std::nullopt;
}

ReadOnlyFile::ReadOnlyFile(const QString& path, bool ownName) : m_taken(FileStamp::Now()) {
    m_fd = EntryKind::OpenRegular(path, O_RDONLY | (ownName ? O_NOFOLLOW : 0), m_info, &m_bornNs);
    if (m_fd < 0) {
        m_failure = errno;
        m_info = {};
        return;
    }
    if (t_digests && (t_digests->m_all || !Stamp().Settled())) m_digests = t_digests;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_fd >= 0) ::close(m_fd);
}

FileStamp ReadOnlyFile::Stamp() const {
    return IsOpen() ? FileStamp::OfOpened(m_info, m_taken, m_bornNs) : FileStamp();
}

qint64 ReadOnlyFile::ReadUpTo(char* into, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(m_fd, into + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    if (m_digests) {
        m_digest.Add(into, done);
        // The end is read: what was read is the file's whole contents.
        if (done < size && m_digests == t_digests) {
            m_digests->m_read.emplace_back(Stamp(), m_digest.Value());
            m_digests = nullptr;
        }
    }
    return done;
}

bool ReadOnlyFile::ReadAll(QByteArray& into) {
    // A buffer of the file's length, read into in place: reading to the end in steps would leave a buffer up to
    // twice that, and the bytes of remarks and logbook files are kept in memory.
    into = QByteArray(Size(), Qt::Uninitialized);
    const qint64 done = ReadUpTo(into.data(), into.size());
    if (done < 0) return false;
    into.truncate(done);
    // Short of the length: the end was reached (a read gave nothing), so the file was cut meanwhile.
    if (done < Size()) return true;
    // What a file that grew while it was read holds beyond its length at the open; a read that gives nothing ends it.
    char more[4096];
    for (;;) {
        const qint64 n = ReadUpTo(more, sizeof more);
        if (n < 0) return false;
        into.append(more, n);
        if (n < static_cast<qint64>(sizeof more)) return true;
    }
}

}  // namespace kytdb
