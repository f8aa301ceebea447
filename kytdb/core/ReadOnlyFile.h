#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/FileStamp.h"

namespace kytdb {

// A data file opened to be read on its bare descriptor. The open goes through EntryKind (it never waits, and what is
// no regular file is refused), its own look at the file answers its length and its stamp, and the reads go straight
// to the system: a QFile on the descriptor would look at the file twice more and ask where it stands, calls that a
// load would pay for every file of every crew member. On FUSE the reads pass the pages the kernel may have kept of the
// file since an earlier open, which another mount's change does not reach.
class ReadOnlyFile {
public:
    // `ownName`: a link at the name is refused too (errno ELOOP), for a file that must be one of its own.
    explicit ReadOnlyFile(const QString& path, bool ownName = false);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The errno of an open that failed: ENOENT where nothing is at the name, ENXIO where what is there is no
    // regular file.
    int Failure() const { return m_failure; }
    // What the open's look found (all zeros when it failed).
    const struct stat& Info() const { return m_info; }
    // The file's length when it was opened.
    qint64 Size() const { return static_cast<qint64>(m_info.st_size); }
    // Its stamp as it was opened (FileStamp::OfOpened); empty when the open failed.
    FileStamp Stamp() const;

    // Reads up to `size` bytes into `into`, fewer only where the file ends; -1 on an error, with errno telling why.
    qint64 ReadUpTo(char* into, qint64 size);
    // The whole file: its length at the open, and what it grew by while it was read; false on an error (errno).
    bool ReadAll(QByteArray& into);

    // While one lasts, the files this thread reads whole have their bytes digested as they are read (FileDigest):
    // those whose stamp at the open could not prove the file (FileStamp::MayProve: not settled, or on FUSE), or
    // every one (`all`). A copy in memory so keeps what proves it was read from a file whose stamp could hide a
    // change, without a second read of the file.
    class Digests {
    public:
        explicit Digests(bool all = false);
        ~Digests();
        Digests(const Digests&) = delete;
        Digests& operator=(const Digests&) = delete;
        // The digest of the file read whole whose stamp at its open was this one, or none.
        std::optional<quint64> Of(const FileStamp& stamp) const;
        // Whether any file was digested.
        bool Any() const { return !m_read.empty(); }

    private:
        friend class ReadOnlyFile;
        bool m_all;
        Digests* m_outer;
        std::vector<std::pair<FileStamp, quint64>> m_read;
    };

private:
    int m_fd = -1;
    int m_failure = 0;
    struct stat m_info {};
    FileStamp::Moment m_taken;
    int64_t m_bornNs = FileStamp::kNoBirth;
    // Where the thread's reads are digested and this file's are: its digest so far, noted once the end is read.
    Digests* m_digests = nullptr;
    FileDigest m_digest;
};

}  // namespace kytdb
