/*
 * Remembers how a crew member's files looked at one moment and later judges whether they still
 * hold the same contents. A set pairs two vectors, stamps and optional digests, of equal length
 * and in the order of CrewFileTypes, so one index serves both. Of, OfLeft and Taken build a set;
 * With, WithDigests and WithDigestsRead return changed copies. ContentsAt decides a single file
 * for Contents, ContentsOf and ContentsAsRead, and turns to the bytes where the stamps do not
 * settle it. StillMatch, Agree, SameReading and SameDayFile judge without reading any bytes.
 */
#include "kytdb/folder/CrewFileStamps.h"

#include <QVarLengthArray>
#include <cerrno>
#include <utility>

#include "kytdb/core/FileDigest.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb {
namespace {

// The path of the crew member's file of that extension: the stored spelling, as the files are after every load; the
// folder is listed for another spelling only when nothing is there.
QString PathOf(const QString& storedName, const QString& extension, FileStamp* stamp = nullptr) {
    const QString stored = Data::ReadPathOf(Data::PilotFileStem(storedName) + extension);
    FileStamp found = FileStamp::Of(stored);
    if (found.IsEmpty()) {
        // With nothing at this spelling either, the path is still returned and the stamp is empty:
        // callers tell a missing file by the stamp, not by the path.
        const QString other = Data::ReadPathOf(Data::PilotFilePath(storedName, extension));
        if (stamp) *stamp = FileStamp::Of(other);
        return other;
    }
    if (stamp) *stamp = found;
    return stored;
}

// Must look in the same order as PathOf, or a stamp taken here and bytes read through PathOf could
// belong to two different files.
FileStamp StampOf(const QString& storedName, const QString& extension) {
    const FileStamp stamp = FileStamp::Of(Data::ReadPathOf(Data::PilotFileStem(storedName) + extension));
    if (!stamp.IsEmpty()) return stamp;
    return FileStamp::Of(Data::ReadPathOf(Data::PilotFilePath(storedName, extension)));
}

}  // namespace

CrewFileStamps CrewFileStamps::Of(const QString& storedName) {
    CrewFileStamps stamps;
    const auto& fileTypes = CrewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        // Item counts from 1 and the vectors from 0: the extension of Item(1) has its stamp at
        // m_stamps[0].
        stamps.m_stamps.push_back(StampOf(storedName, fileTypes->Item(i)));
    }
    // Fills the digests with nullopt up to the length of the stamps; DigestOf and ContentsAt index
    // them without a check of their own.
    stamps.m_digests.resize(stamps.m_stamps.size());
    return stamps;
}

bool CrewFileStamps::GoneAtOpen(const QString& storedName) const {
    const auto& types = CrewFileTypes();
    for (size_t index = 0; index < m_stamps.size(); ++index) {
        if (m_stamps[index].IsEmpty()) continue;
        const ReadOnlyFile file(PathOf(storedName, types->Item(static_cast<int16_t>(index + 1))), true);
        // ENOENT alone counts as gone. An open that fails for another reason, such as a refused
        // permission, says nothing about whether the file exists.
        if (!file.IsOpen() && file.Failure() == ENOENT) return true;
    }
    return false;
}

CrewFileStamps CrewFileStamps::OfLeft(const QString& storedName) {
    CrewFileStamps stamps;
    const auto& fileTypes = CrewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        FileStamp stamp;
        const QString path = PathOf(storedName, fileTypes->Item(i), &stamp);
        std::optional<quint64> digest;
        // Where the stamp would prove nothing (not settled, or on FUSE), the next check goes by the bytes; the stamp
        // of the open that read them goes with their digest.
        if (!stamp.IsEmpty() && !stamp.MayProve()) digest = FileDigest::OfFile(path, &stamp);
        // Pushed after the digest, since OfFile may have replaced the stamp with that of its own
        // open. Where it gave no digest, a later check that needs the bytes ends in Unknown.
        stamps.m_stamps.push_back(stamp);
        stamps.m_digests.push_back(digest);
    }
    return stamps;
}

CrewFileStamps CrewFileStamps::Taken(std::vector<FileStamp> stamps) {
    CrewFileStamps taken;
    taken.m_stamps = std::move(stamps);
    // Measured on the member, because the parameter has been moved from by now.
    taken.m_digests.resize(taken.m_stamps.size());
    return taken;
}

bool CrewFileStamps::StillMatch(const QString& storedName) const {
    const auto& fileTypes = CrewFileTypes();
    // Also turns away a set never taken: with no stamps, the settled loop would pass and the loop
    // after it would index past the end.
    if (m_stamps.size() != static_cast<size_t>(fileTypes->Count())) return false;
    // The settled test first: it needs no look at the disk, and a missing file's empty stamp fails it.
    for (const FileStamp& stamp : m_stamps) {
        if (!stamp.Settled()) return false;
    }
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const FileStamp now = StampOf(storedName, fileTypes->Item(i));
        if (!m_stamps[static_cast<size_t>(i - 1)].LooksUnchanged(now)) return false;
    }
    return true;
}

std::optional<size_t> CrewFileStamps::IndexOf(const QString& extension) const {
    const auto& fileTypes = CrewFileTypes();
    // Bounded by the stamps as well as the types, so an index handed out is valid for the vectors,
    // and a set never taken finds nothing.
    for (int16_t i = 1; i <= fileTypes->Count() && static_cast<size_t>(i) <= m_stamps.size(); ++i) {
        if (fileTypes->Item(i).compare(extension, Qt::CaseInsensitive) == 0) return static_cast<size_t>(i - 1);
    }
    return std::nullopt;
}

FileStamp CrewFileStamps::OfExtension(const QString& extension) const {
    const auto index = IndexOf(extension);
    return index ? m_stamps[*index] : FileStamp();
}

std::optional<quint64> CrewFileStamps::DigestOf(const QString& extension) const {
    const auto index = IndexOf(extension);
    return index ? m_digests[*index] : std::nullopt;
}

CrewFileStamps CrewFileStamps::With(const QString& extension, const FileStamp& stamp,
                                    std::optional<quint64> digest) const {
    CrewFileStamps changed = *this;
    if (const auto index = IndexOf(extension)) {
        changed.m_stamps[*index] = stamp;
        // The old digest goes even when none is given, since it described the bytes under the
        // replaced stamp. An extension not found leaves the copy equal to this set.
        changed.m_digests[*index] = digest;
    }
    return changed;
}

CrewFileStamps CrewFileStamps::WithDigests(const ReadOnlyFile::Digests& digests) const {
    CrewFileStamps digested = *this;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        // A digest already kept stays; the others are looked up by stamp among the files the
        // reading digested.
        if (!m_stamps[i].IsEmpty() && !digested.m_digests[i]) digested.m_digests[i] = digests.Of(m_stamps[i]);
    }
    return digested;
}

CrewFileStamps CrewFileStamps::WithDigestsRead(const QString& storedName, bool all) const {
    CrewFileStamps digested = *this;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        const FileStamp& stamp = m_stamps[i];
        if (stamp.IsEmpty() || digested.m_digests[i] || (!all && stamp.MayProve())) continue;
        FileStamp opened;
        const auto digest =
            FileDigest::OfFile(PathOf(storedName, CrewFileTypes()->Item(static_cast<int16_t>(i + 1))), &opened);
        // The file may have changed since it was stamped. Digesting newer bytes under the old
        // stamp would make a later check compare against contents the entry was never read from.
        if (digest && opened.Matches(stamp)) digested.m_digests[i] = digest;
    }
    return digested;
}

bool CrewFileStamps::Agree(const CrewFileStamps& later) const {
    // Two sets never taken agree, having no stamps to differ in.
    if (m_stamps.size() != later.m_stamps.size()) return false;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        const FileStamp& before = m_stamps[i];
        const FileStamp& after = later.m_stamps[i];
        if (before.IsEmpty() != after.IsEmpty()) return false;
        if (!before.IsEmpty() && !before.Matches(after)) return false;
    }
    return true;
}

// The index must be valid in both sets, so callers compare their sizes first. The stamps are
// weighed before the digest because that costs no read.
CrewFileStamps::Proof CrewFileStamps::ContentsAt(const QString& storedName, const CrewFileStamps& now,
                                                 size_t index) const {
    const FileStamp& read = m_stamps[index];
    const FileStamp& later = now.m_stamps[index];
    if (read.IsEmpty() || later.IsEmpty()) return read.IsEmpty() == later.IsEmpty() ? Proof::Same : Proof::Differs;
    // Another file (its birth time tells where its number was handed out again), another length or a later write.
    if (!read.SameContents(later)) return Proof::Differs;
    if (read.Proves(later)) return Proof::Same;
    const std::optional<quint64> digest = m_digests[index];
    if (!digest) return Proof::Unknown;
    FileStamp opened;
    const std::optional<quint64> bytes =
        FileDigest::OfFile(PathOf(storedName, CrewFileTypes()->Item(static_cast<int16_t>(index + 1))), &opened);
    // A file that cannot be digested counts as Differs, not Unknown. The stamp of the open must
    // match `later`, so that the bytes compared are those of the file that was looked at.
    return bytes && *bytes == *digest && opened.Matches(later) ? Proof::Same : Proof::Differs;
}

CrewFileStamps::Proof CrewFileStamps::Contents(const QString& storedName, const CrewFileStamps& now) const {
    if (m_stamps.size() != now.m_stamps.size()) return Proof::Differs;
    Proof proof = Proof::Same;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        const Proof file = ContentsAt(storedName, now, i);
        if (file == Proof::Differs) return file;
        // Unknown is kept while the loop goes on, as a later file may still differ: Same, Unknown,
        // Same ends as Unknown, but Same, Unknown, Differs as Differs.
        if (file == Proof::Unknown) proof = file;
    }
    return proof;
}

CrewFileStamps::Proof CrewFileStamps::ContentsOf(const QString& storedName, const CrewFileStamps& now,
                                                 const QString& extension) const {
    const auto index = IndexOf(extension);
    // An extension without an index counts as changed, so a caller never takes it as proved.
    if (!index || m_stamps.size() != now.m_stamps.size()) return Proof::Differs;
    return ContentsAt(storedName, now, *index);
}

bool CrewFileStamps::SameReading(const CrewFileStamps& later) const {
    if (m_stamps.size() != later.m_stamps.size()) return false;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        const FileStamp& before = m_stamps[i];
        const FileStamp& after = later.m_stamps[i];
        if (before.IsEmpty() || after.IsEmpty()) {
            if (before.IsEmpty() != after.IsEmpty()) return false;
            continue;
        }
        if (!before.SameContents(after)) return false;
        if (before.Proves(after)) continue;
        // The first test is needed because two empty optionals compare equal: without it, two
        // readings that kept no digest would pass as the same.
        if (!m_digests[i] || m_digests[i] != later.m_digests[i]) return false;
    }
    return true;
}

bool CrewFileStamps::ContentsAsRead(const QString& storedName, const CrewFileStamps& now,
                                    const BytesTell& bytesTell) const {
    if (m_stamps.size() != now.m_stamps.size()) return false;
    // Every file's stamp first: a file that differs refuses without a read of another's bytes.
    QVarLengthArray<Proof, 8> proofs;
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        proofs.push_back(ContentsAt(storedName, now, i));
        if (proofs.back() == Proof::Differs) return false;
    }
    for (size_t i = 0; i < m_stamps.size(); ++i) {
        // Differs has already returned, so what is left here is Unknown. With Same, Unknown, Same,
        // bytesTell is asked once, for i = 1, the extension of Item(2).
        if (proofs[i] == Proof::Same) continue;
        const QString extension = CrewFileTypes()->Item(static_cast<int16_t>(i + 1));
        if (!bytesTell(extension, PathOf(storedName, extension), now.m_stamps[i])) return false;
    }
    return true;
}

bool CrewFileStamps::SameDayFile(const CrewFileStamps& later) const {
    const QString day = QStringLiteral(".60D");
    const FileStamp read = OfExtension(day);
    const FileStamp now = later.OfExtension(day);
    // Either proof is enough: the first holds for a day file written to since, the second for one
    // whose stamp shows it unchanged.
    return read.SameFile(now) || read.Proves(now);
}

}  // namespace kytdb
