#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kytdb {

// What one listing of the data folder tells a load of its crew members: the crew members' names (the stems of their
// day files), the day-file names put there by other means, what stands under a day file's name and is no regular
// file, and whether a logbook change left days for the load to store. One pass over the folder's entries answers
// all of it: the kind of most entries comes with the listing itself, and only a link (or an entry of a file system
// that tells no kind) is looked at.
class CrewFolderListing {
public:
    // Lists the folder (empty: the current one). A folder that cannot be listed lists nothing.
    static CrewFolderListing Of(const QString& folder, int maxCount);
    // Whether the folder holds a change's working folder now (ChangeUnderWay of a listing made now, without one).
    static bool ChangeUnderWayIn(const QString& folder);
    // For tests: what another program does while a listing reads the folder, after its first entry.
    static void SetTestWhileListing(std::function<void()> change);
    // The order of names of the listing: by their characters without regard to letter case, the spellings of one
    // name then by their characters, whatever order the folder lists them in.
    static bool NameOrder(const QString& a, const QString& b);

    // The stems of the regular day files ("*.60D", any letter case, not hidden; a link to a regular file counts),
    // in the order of their names without regard to letter case, one per name in any letter case, at most maxCount.
    QStringList Names;
    // Day files whose stem is no crew member's name (IsCrewMemberName) or whose name is no text, whatever they are,
    // as shown (FolderHandle::ShownName), in the order of names.
    QStringList LeftOut;
    // Names of day files that are no regular file (a folder, a FIFO, a socket, a device, a link to no regular file).
    QStringList OddDayFiles;
    // Whether the folder holds any "*.60L.pending": the days a logbook change left for the next load.
    bool HasPendingLogbookDays = false;
    // A name of which one kind of crew file stands in several spellings, differing in letter case alone: "Ann.60D"
    // beside "ANN.60D", or Ann's "Ann.60C" beside "ANN.60C" or "Ann.60c". No spelling of such a name is listed in
    // Names: a lookup of the name, or a folder that ignores letter case, could take one spelling's file for the
    // other's.
    struct NameSpellings {
        QString Name;       // the stem of the name's first day file
        QStringList Files;  // every file of a kind that stands in several spellings, in the order of names
    };
    // In the order of names.
    QList<NameSpellings> Spellings;
    // The crew files of other kinds ("Ann.60C") of each name of a crew member that has no day file in any letter case
    // (another program's change cut short, or one that lost it), by the first of their stems that is a crew member's
    // name (none without one): a load tells what stays of them. In the order of names.
    QList<NameSpellings> WithoutDayFile;
    // Whether the folder holds a change's working folder: a crew member the listing missed may be moving to
    // another name, or coming back.
    bool ChangeUnderWay = false;
    // Their names (ChangeJournal::CrewOfWorkingFolders tells whose): a crew member whose day file such a change had set
    // aside at the listing is in no listing, and is told or read again all the same.
    QStringList WorkingFolders;
    // Whether the folder's entries changed while they were read (its stamp moved): the system lists what stood when
    // each entry was reached, so a crew member another program renamed meanwhile may be under neither name, though
    // that change began and ended between two looks for its working folder.
    bool ChangedWhileListed = false;
};

}  // namespace kytdb
