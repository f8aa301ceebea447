#include "kytdb/records/CrewFolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "kytdb/core/Misc.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/LogbookPendingDays.h"

namespace kytdb {
namespace {

const QString kDayExtension = QStringLiteral(".60D");

// Whether the entry is a regular file, or a link to one. The listing's own kind answers for all but links and
// entries of a file system that tells none.
bool IsRegular(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

CrewFolderListing CrewFolderListing::Of(const QString& folder, int maxCount) {
    CrewFolderListing listing;
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return listing;
    const QString pendingSuffix = LogbookPendingDays::NamePattern().mid(1);
    std::vector<QString> dayFiles;
    while (const dirent* entry = ::readdir(dir)) {
        // Hidden entries (the locks, the library's working files) are no crew member's.
        if (entry->d_name[0] == '.') {
            // Every working folder's name begins so: the many locks are passed over without a copy of their name.
            if (std::strncmp(entry->d_name, ".kyt", 4) == 0) {
                const QString name = QFile::decodeName(entry->d_name);
                if (ChangeJournal::IsWorkingFolderName(name)) listing.WorkingFolders << name;
                listing.ChangeUnderWay = !listing.WorkingFolders.isEmpty();
            }
            continue;
        }
        const QString fileName = QFile::decodeName(entry->d_name);
        if (fileName.endsWith(pendingSuffix, Qt::CaseInsensitive)) listing.HasPendingLogbookDays = true;
        if (!fileName.endsWith(kDayExtension, Qt::CaseInsensitive)) continue;
        if (IsRegular(::dirfd(dir), *entry)) {
            dayFiles.push_back(fileName);
        } else {
            listing.OddDayFiles.append(fileName);
        }
    }
    ::closedir(dir);
    const auto byName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    // Spellings of one name in the order of their characters, whatever order the folder lists them in.
    std::sort(dayFiles.begin(), dayFiles.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order < 0 || (order == 0 && a < b);
    });
    std::sort(listing.OddDayFiles.begin(), listing.OddDayFiles.end(), byName);
    const auto sameName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (size_t first = 0, end = 0; first < dayFiles.size() && listing.Names.size() < maxCount; first = end) {
        // The sorted names of one name in any letter case stand together.
        for (end = first + 1; end < dayFiles.size() && sameName(dayFiles[first], dayFiles[end]);) ++end;
        const QString name = Misc::RemoveExtension(dayFiles[first]);
        // Files put in the folder by other means: such a name would build the paths the checks exist to keep out.
        if (!Data::IsCrewMemberName(name)) {
            for (size_t i = first; i < end; ++i) listing.LeftOut.append(dayFiles[i]);
            continue;
        }
        if (name.isEmpty()) continue;
        // Two stems that differ only in letter case would be one crew member where the data came from: neither is
        // listed, so that no road takes one's files for the other's.
        if (end - first > 1) {
            listing.Spellings.append(QStringList(dayFiles.begin() + static_cast<std::ptrdiff_t>(first),
                                                 dayFiles.begin() + static_cast<std::ptrdiff_t>(end)));
            continue;
        }
        listing.Names.append(name);
    }
    return listing;
}

bool CrewFolderListing::ChangeUnderWayIn(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, ".kyt", 4) != 0) continue;
        if ((found = ChangeJournal::IsWorkingFolderName(QFile::decodeName(entry->d_name)))) break;
    }
    ::closedir(dir);
    return found;
}

}  // namespace kytdb
