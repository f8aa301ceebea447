#pragma once

#include <QString>
#include <vector>

#include "kytdb/core/FileStamp.h"

namespace kytdb {

// The stamps of a crew member's files (every extension of FileTypes) as they were just before its entry of the
// crew table was read from them, so that a reload can keep an entry that provably still stands for its files and
// read again only those that may not.
class CrewFileStamps {
public:
    // The stamps of the files of the crew member of that stored name as they are now.
    static CrewFileStamps Of(const QString& storedName);
    // The stamps a look at the files took, one for each extension of FileTypes in its order.
    static CrewFileStamps Taken(std::vector<FileStamp> stamps);

    // True only when every file was settled when stamped (FileStamp::Settled) and its stamp now still matches:
    // nothing another program, or this one, did to the files since can have passed unseen. Stamps of an entry
    // never read (an empty set) never match.
    bool StillMatch(const QString& storedName) const;

    // Whether two sets of stamps, taken before and after a reading, tell of the same files: each file missing both
    // times or the same file unchanged. A reading between them read the files as of one moment.
    bool Agree(const CrewFileStamps& later) const;

    // Whether the files stamped later are those these stamps were taken of, with the same contents
    // (FileStamp::SameContents): each file missing both times or the same file, of the same length and last written
    // at the same time. A change of a file's mode or names alone is no change of what was read from it.
    bool SameContents(const CrewFileStamps& later) const;
    // Whether the day file stamped later is the one these stamps were taken of (FileStamp::SameFile): the same crew
    // member, whatever was written to their files since; a day file made anew (another crew member made under the
    // name) is not.
    bool SameDayFile(const CrewFileStamps& later) const;

    // The same stamps with the one of the file of that extension replaced.
    CrewFileStamps With(const QString& extension, const FileStamp& stamp) const;

    // The stamp of the file of that extension (of FileTypes); an empty stamp for another, or for a set never taken.
    FileStamp OfExtension(const QString& extension) const;

private:
    // Each file missing in both sets, or present in both and the same as `same` compares them.
    bool EachFile(const CrewFileStamps& later, bool (FileStamp::*same)(const FileStamp&) const) const;

    std::vector<FileStamp> m_stamps;
};

}  // namespace kytdb
