/*
 * Gathers names in three passes over one listing, each given the names the caller told and those
 * found before, so the order of the passes decides which reason a name gets.
 */
#include "kytdb/folder/UnlistedCrew.h"

#include <QDir>
#include <algorithm>

#include "kytdb/core/Misc.h"
#include "kytdb/folder/ChangeElsewhere.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"

namespace kytdb {
namespace {

bool Named(const std::vector<UnlistedCrew>& crew, const QStringList& told, const QString& name) {
    return told.contains(name, Qt::CaseInsensitive) ||
           std::any_of(crew.begin(), crew.end(), [&](const UnlistedCrew& unlisted) {
               return unlisted.Name.compare(name, Qt::CaseInsensitive) == 0;
           });
}

// A crew member whose day file is a folder, a FIFO, a link to nothing or to a folder: damaged, as the load tells them,
// unless another program's change of theirs is still under way after the waits a load makes.
UnlistedCrew OfOddDayFile(const QString& folder, const QString& name, const QString& fileName) {
    bool changing = false;
    const auto damaged = ChangeElsewhere::DamageOf(folder, name, &changing);
    // Looked at before the damage: while a change is under way, an odd day file does not yet prove
    // damage.
    if (changing) return {name, UnlistedCrew::Why::Changing, ChangeElsewhere::LeftOutText(), std::nullopt};
    if (damaged) return {name, UnlistedCrew::Why::Damaged, damaged->Cause(), std::nullopt};
    // DamageOf gave no cause, but the listing found the day file odd, so the name is still told.
    return {name, UnlistedCrew::Why::Damaged,
            QStringLiteral("the file '") + QDir(folder).filePath(fileName) + QStringLiteral("' is no regular file"),
            std::nullopt};
}

}  // namespace

std::vector<UnlistedCrew> UnlistedCrew::Of(const CrewFolderListing& listing, const QString& folder,
                                           const QStringList& told) {
    std::vector<UnlistedCrew> crew;
    for (const DamagedCrewMember& spelt : DamagedCrewMember::OfSpellingsIn(folder, listing)) {
        if (!Named(crew, told, spelt.Name)) crew.push_back({spelt.Name, Why::Spellings, spelt.Cause(), std::nullopt});
    }
    for (const QString& fileName : listing.OddDayFiles) {
        const QString name = Misc::RemoveExtension(fileName);
        // A name the listing also gives is not unlisted, whatever odd file stands beside it.
        if (Data::IsCrewMemberName(name) && !Named(crew, told, name) &&
            !listing.Names.contains(name, Qt::CaseInsensitive))
            crew.push_back(OfOddDayFile(folder, name, fileName));
    }
    // The last pass makes no Named check of its own: the names found so far are handed to it with
    // the told ones.
    QStringList named = told;
    for (const UnlistedCrew& unlisted : crew) named << unlisted.Name;
    for (DayFileGone& gone : DayFileGone::Of(listing, folder, named))
        crew.push_back({gone.Name, gone.Undecided ? Why::Changing : Why::DayFileGone, gone.Cause(), std::move(gone)});
    return crew;
}

}  // namespace kytdb
