#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "kytdb/folder/DayFileGone.h"

namespace kytdb {

class CrewFolderListing;

// A crew member whose files stand in a folder though its listing gives no name for them, as a copy of every crew
// member (the automatic backup, Backup All) names them with why: no load opens them, so no list of crew members
// holds them, and a copy that passed over them without a word would be told whole while their files are not in it.
struct UnlistedCrew {
    enum class Why {
        Spellings,    // files of one name in several spellings (DamagedCrewMember::OfSpellingsIn)
        Damaged,      // a day file that is no regular file, which the load tells as damaged
        Changing,     // the same while another program's change of theirs is still under way, or other files of
                      // theirs without a day file while another program kept changing the folder (DayFileGone's
                      // Undecided): not known to be damaged
        DayFileGone,  // other files of theirs without a day file (DayFileGone)
    };

    QString Name;
    Why Reason = Why::Damaged;
    // As a copy names the crew member it left out: "the file '…/Ann.60D' is a FIFO".
    QString Cause;
    // Of a name whose files stand without a day file: those files (and Cause is Gone's).
    std::optional<DayFileGone> Gone;

    // Of a listing of `folder`, in this order: names in several spellings, day files that are no regular file, and
    // names without a day file, each name once, except those named in `told` (in any letter case), which the caller
    // copies or tells otherwise.
    static std::vector<UnlistedCrew> Of(const CrewFolderListing& listing, const QString& folder,
                                        const QStringList& told);
};

}  // namespace kytdb
