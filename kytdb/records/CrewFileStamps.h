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

    // The stamp of the file of that extension (of FileTypes); an empty stamp for another, or for a set never taken.
    FileStamp OfExtension(const QString& extension) const;

private:
    std::vector<FileStamp> m_stamps;
};

}  // namespace kytdb
