#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "kytdb/core/FileStamp.h"
#include "kytdb/core/ReadOnlyFile.h"

namespace kytdb {

// The stamps of a crew member's files (every extension of FileTypes) as they were just before its entry of the
// crew table was read from them, so that a reload can keep an entry that provably still stands for its files and
// read again only those that may not. Where a stamp could hide a change (not settled when taken), the digest of the
// bytes the entry was read from (or this program last left in the file) goes with it: the contents then decide. So too
// for every file where the file system cannot show every change in a stamp (FUSE, FileStamp::Proves): there no stamp
// proves a file to a change, a delete, a rename or a copy of settings, and the bytes decide; only a refresh goes on
// keeping an entry by its stamps, as the share's own looks lag.
class CrewFileStamps {
public:
    // The stamps of the files of the crew member of that stored name as they are now.
    static CrewFileStamps Of(const QString& storedName);
    // The same, with the digest of each file whose stamp is not settled (of every file where no stamp proves one),
    // read now: what this program's own saves leave, under the crew member's lock, so that a later check can tell
    // them from another program's.
    static CrewFileStamps OfLeft(const QString& storedName);
    // The stamps a look at the files took, one for each extension of FileTypes in its order.
    static CrewFileStamps Taken(std::vector<FileStamp> stamps);

    // True only when every file was settled when stamped (FileStamp::LooksUnchanged) and its stamp now still matches,
    // its change time too: nothing another program, or this one, did to the files since can have passed unseen, with or
    // without a birth time. Stamps of an entry never read (an empty set) never match. A refresh's test: it trusts the
    // stamps on every file system, and on one whose stamps cannot show every change (FUSE) the view then lags as the
    // share's own looks do, while every change is checked by the bytes (Contents).
    bool StillMatch(const QString& storedName) const;

    // Whether two sets of stamps, taken before and after a reading, tell of the same files: each file missing both
    // times or the same file unchanged. A reading between them read the files as of one moment.
    bool Agree(const CrewFileStamps& later) const;

    // What a look at one file tells of whether it still holds what it held when stamped.
    enum class Proof { Same, Differs, Unknown };
    // Whether the files under the name, stamped `now`, hold what they held when these stamps were taken: each
    // missing both times, or the same file (device, number, birth time) of the same length and time of last write,
    // proved either by a settled stamp that still matches, its change time too (where stamps prove), or by the digest
    // of its bytes now against the one kept. A change of a file's mode or names alone leaves its bytes, and so passes.
    // Unknown where only the bytes could tell and no digest was kept.
    Proof Contents(const QString& storedName, const CrewFileStamps& now) const;
    // The same for one file, by extension.
    Proof ContentsOf(const QString& storedName, const CrewFileStamps& now, const QString& extension) const;
    // What the bytes of the file of that extension at the path, which the look that could not prove it stamped
    // `now`, tell: whether it holds what it held when stamped.
    using BytesTell = std::function<bool(const QString& extension, const QString& path, const FileStamp& now)>;
    // Whether Contents proves every file as it was, asking `bytesTell` of each file that only the bytes could tell
    // (Unknown) once no file differs.
    bool ContentsAsRead(const QString& storedName, const CrewFileStamps& now, const BytesTell& bytesTell) const;
    // Whether a later reading, whose stamps and digests these are, read the same contents as this one, without a
    // look at the disk: each file the same as a settled stamp proves it (where stamps prove), or of the same digest.
    bool SameReading(const CrewFileStamps& later) const;
    // Whether the day file stamped later is the one these stamps were taken of, as its stamps alone prove it: the
    // same file by its birth time (FileStamp::SameFile), whatever was written to the crew member's files since, or
    // a stamp that proves it unchanged where stamps prove (a file made since under a number handed out again has a
    // later change time). A day file made anew (another crew member made under the name) is not. Where neither tells,
    // only all the crew member's files as read (ContentsAsRead) can: the day files of two crew members often hold the
    // same bytes (every crew member made by New without days).
    bool SameDayFile(const CrewFileStamps& later) const;

    // The same stamps with the one of the file of that extension replaced, and its digest with it.
    CrewFileStamps With(const QString& extension, const FileStamp& stamp,
                        std::optional<quint64> digest = std::nullopt) const;
    // The same stamps with the digests of the files the reading digested (those whose stamp at the open matched).
    CrewFileStamps WithDigests(const ReadOnlyFile::Digests& digests) const;
    // The same with the digest of each file still without one (read by a reader of its own), read now where its stamp
    // is unchanged: of every file with `all`, else of those whose stamp had not settled.
    CrewFileStamps WithDigestsRead(const QString& storedName, bool all) const;

    // Whether a file these stamps found is gone at an open now. A file system whose looks lag behind its files
    // (sshfs, and other FUSE shares that keep what they saw for a while) still shows a crew member whom another
    // program renamed or deleted meanwhile, to a look before a reading and to one after it alike: the open reaches
    // the files themselves.
    bool GoneAtOpen(const QString& storedName) const;
    // The stamp of the file of that extension (of FileTypes); an empty stamp for another, or for a set never taken.
    FileStamp OfExtension(const QString& extension) const;
    // The digest kept with it, if any.
    std::optional<quint64> DigestOf(const QString& extension) const;

private:
    // Where the file of that extension is, or none for an extension not of FileTypes.
    std::optional<size_t> IndexOf(const QString& extension) const;
    Proof ContentsAt(const QString& storedName, const CrewFileStamps& now, size_t index) const;

    std::vector<FileStamp> m_stamps;
    std::vector<std::optional<quint64>> m_digests;
};

}  // namespace kytdb
