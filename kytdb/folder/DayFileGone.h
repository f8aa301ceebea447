#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kytdb {

class CrewFolderListing;

// Files of a crew member whose day file is gone while other files of theirs stay (a change another program broke,
// files put back by hand without it). A crew member is listed by their day file, and a new one is never given a name
// that still holds an earlier one's files: without a word the user would see the crew member vanish and the name
// refused, and a backup would pass over the files. So each road that lists the folder tells which files stay and
// what to do; nothing opens, reads or writes them.
struct DayFileGone {
    QString Name;       // the stem of the first of their files, as listed
    QString DayFile;    // the path the day file would have
    QStringList Files;  // the paths of the files that stay, in the order of names
    // No listing of the folder held still within the looks again (another program kept changing it): the day file
    // may be on its way under another name, or gone; told as not known.
    bool Undecided = false;

    // How often the folder is listed again while another program's change disturbs the listing, after a wait that
    // doubles from 1 ms: about a quarter of a second in all, as a reader beside a change waits (ChangeElsewhere).
    static constexpr int kListings = 8;

    // Of a listing's names without a day file (CrewFolderListing::WithoutDayFile) of `folder`, except those named in
    // `told`, which the caller tells otherwise. A listing that a change may have caught midway (a change's working
    // folder stands, or the folder changed as it was listed: a rename or a delete moves the day file first and the
    // other files after it, a making writes the day file last, and any save of another crew member moves the folder's
    // stamp) is made again, a few times at most, until one holds still; the crew members of a change's working folder
    // are that change's to tell. Where none held still, those without a day file in every listing are told Undecided,
    // never passed over. Only a listing with names without a day file is made again.
    static std::vector<DayFileGone> Of(const CrewFolderListing& listing, const QString& folder,
                                       const QStringList& told);

    // The sentence the programs show: what is missing, which files stay, and what to do, by the menu's words.
    QString Text() const;
    // Why, as a backup names the crew member it left out: "the file '…/Ann.60D' is missing, and their file(s) …", or
    // of one Undecided, that it could not be told while another program kept changing the folder.
    QString Cause() const;
};

}  // namespace kytdb
