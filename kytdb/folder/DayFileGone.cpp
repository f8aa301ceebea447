#include "kytdb/folder/DayFileGone.h"

#include <QDir>
#include <QSet>
#include <chrono>
#include <optional>
#include <thread>

#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/DataFolder.h"

namespace kytdb {

namespace {

bool Disturbed(const CrewFolderListing& listing) {
    return listing.ChangeUnderWay || listing.ChangedWhileListed;
}

QSet<QString> FoldedNames(const CrewFolderListing& listing) {
    QSet<QString> names;
    for (const CrewFolderListing::NameSpellings& left : listing.WithoutDayFile) names.insert(left.Name.toCaseFolded());
    return names;
}

}  // namespace

std::vector<DayFileGone> DayFileGone::Of(const CrewFolderListing& listing, const QString& folder,
                                         const QStringList& told) {
    std::vector<DayFileGone> gone;
    if (listing.WithoutDayFile.isEmpty()) return gone;
    // The names without a day file in every listing so far, as a name with its files on their way under another would
    // not stay.
    QSet<QString> everyTime = FoldedNames(listing);
    std::optional<CrewFolderListing> again;
    std::chrono::milliseconds wait{1};
    for (int round = 0; round < kListings && Disturbed(again ? *again : listing); ++round, wait *= 2) {
        std::this_thread::sleep_for(wait);
        again = CrewFolderListing::Of(folder, Data::kMaxListedPilots);
        everyTime &= FoldedNames(*again);
    }
    const CrewFolderListing& last = again ? *again : listing;
    const bool undecided = Disturbed(last);
    // A change's own crew members are told by the load as being changed, and read again once it lands.
    const QStringList changing =
        last.ChangeUnderWay ? ChangeJournal::CrewOfWorkingFolders(last.WorkingFolders) : QStringList();
    const QDir dir(folder);
    for (const CrewFolderListing::NameSpellings& left : last.WithoutDayFile) {
        if (told.contains(left.Name, Qt::CaseInsensitive) || changing.contains(left.Name, Qt::CaseInsensitive) ||
            (undecided && !everyTime.contains(left.Name.toCaseFolded())))
            continue;
        DayFileGone files{left.Name, dir.filePath(left.Name + QStringLiteral(".60D")), {}, undecided};
        for (const QString& fileName : left.Files) files.Files << dir.filePath(fileName);
        gone.push_back(std::move(files));
    }
    return gone;
}

QString DayFileGone::Cause() const {
    if (Undecided) {
        return QStringLiteral("their file(s) '") + Files.join(QStringLiteral("', '")) +
               QStringLiteral("' stood without the file '") + DayFile +
               QStringLiteral(
                   "' while another program kept changing the data folder, so whether that file is missing could "
                   "not be told");
    }
    return QStringLiteral("the file '") + DayFile + QStringLiteral("' is missing, and their file(s) '") +
           Files.join(QStringLiteral("', '")) + QStringLiteral("' stay without it");
}

// A restore of the name is refused while any file is left under it (a file the backup lacks would be read as the
// restored crew member's), so the files go first.
QString DayFileGone::Text() const {
    if (Undecided) {
        return u'\'' + Name + QStringLiteral("' is not listed: ") + Cause() +
               QStringLiteral(
                   ". Once that program has saved, the next look at the folder tells; if the file is still missing "
                   "then, "
                   "move their files out of the data folder and restore '") +
               Name + QStringLiteral("' from a backup with Archive / Transfer Data > Restore.");
    }
    return u'\'' + Name + QStringLiteral("' is not listed: ") + Cause() +
           QStringLiteral(
               " in the data folder, where no crew member can be made under the name. Move them out of the data "
               "folder, then restore '") +
           Name + QStringLiteral("' from a backup with Archive / Transfer Data > Restore.");
}

}  // namespace kytdb
