#include "kytdb/folder/DayFileGone.h"

#include <QDir>

#include "kytdb/folder/CrewFolderListing.h"

namespace kytdb {

std::vector<DayFileGone> DayFileGone::Of(const CrewFolderListing& listing, const QString& folder,
                                         const QStringList& told) {
    std::vector<DayFileGone> gone;
    if (listing.ChangeUnderWay || listing.ChangedWhileListed) return gone;
    const QDir dir(folder);
    for (const CrewFolderListing::NameSpellings& left : listing.WithoutDayFile) {
        if (told.contains(left.Name, Qt::CaseInsensitive)) continue;
        DayFileGone files{left.Name, dir.filePath(left.Name + QStringLiteral(".60D")), {}};
        for (const QString& fileName : left.Files) files.Files << dir.filePath(fileName);
        gone.push_back(std::move(files));
    }
    return gone;
}

QString DayFileGone::Cause() const {
    return QStringLiteral("the file '") + DayFile + QStringLiteral("' is missing, and their file(s) '") +
           Files.join(QStringLiteral("', '")) + QStringLiteral("' stay without it");
}

// A restore of the name is refused while any file is left under it (a file the backup lacks would be read as the
// restored crew member's), so the files go first.
QString DayFileGone::Text() const {
    return u'\'' + Name + QStringLiteral("' is not listed: ") + Cause() +
           QStringLiteral(
               " in the data folder, where no crew member can be made under the name. Move them out of the data "
               "folder, then restore '") +
           Name + QStringLiteral("' from a backup with Archive / Transfer Data > Restore.");
}

}  // namespace kytdb
