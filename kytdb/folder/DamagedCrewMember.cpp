#include "kytdb/folder/DamagedCrewMember.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <functional>
#include <vector>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/PathLookup.h"

#include "kytdb/folder/CrewFileStamps.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb {
namespace {

const QString kDayExtension = QStringLiteral(".60D");

// Why a crew file other than the settings cannot be read as theirs. A missing one reads as empty; a link to a
// regular file is read as any file of the folder may be.
QString DamageOf(const QString& path) {
    const QString odd = EntryKind::OddEntry(path);
    return odd.isEmpty() ? QString() : QStringLiteral("is ") + odd;
}

// Of two names of one file, the crew file is another's when the other name is a shared file (or the
// administrator's), or a crew file that comes first in the folder's order: of Ann.60R and Cat.60R, Cat's is the
// second name.
bool OtherNameComesFirst(const QString& own, const QString& other) {
    if (Data::IsSharedFileName(other)) return true;
    if (Data::CrewMemberOfFile(other).isEmpty()) return false;
    return CrewFolderListing::NameOrder(other, own);
}

// Another data file of the folder that is the same file as the one at the path (one device and inode), which the
// look at the path found with more than one name; the empty text when none is. A second name outside the data
// folder, or one that is no data file, leaves the file theirs: a save gives it a copy of its own.
QString SameFileAs(const QString& path, const struct stat& seen) {
    const QFileInfo file(path);
    const QDir folder = file.dir();
    const QStringList names = folder.entryList(QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (name == file.fileName() || !OtherNameComesFirst(file.fileName(), name)) continue;
        struct stat info {};
        if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &info) == 0 && info.st_dev == seen.st_dev &&
            info.st_ino == seen.st_ino)
            return folder.filePath(name);
    }
    return {};
}

// One look at a crew file's name that follows no link, with the clocks read before it for the file's stamp.
struct FileLook {
    QString path;
    bool exists = false;
    struct stat info {};
    FileStamp::Moment taken;
    int64_t bornNs = FileStamp::kNoBirth;
};

FileLook LookAt(const QString& path) {
    FileLook look;
    look.path = path;
    look.taken = FileStamp::Now();
    look.exists = FileStamp::Look(-1, path, false, look.info, look.bornNs);
    return look;
}

// The file's stamp as the look found it: a file that is no link is the file a look that follows links finds.
FileStamp StampOf(const FileLook& look) {
    if (!look.exists) return FileStamp();
    return S_ISLNK(look.info.st_mode) ? FileStamp::Of(look.path)
                                      : FileStamp::OfOpened(look.info, look.taken, look.bornNs);
}

// Why the crew file looked at cannot be read as theirs; `inTheWay` tells whether what stands there is no file of
// theirs. Only a file that is not a regular file of its own is looked at again.
QString DamageAt(const FileLook& look, bool settings, bool& inTheWay) {
    inTheWay = false;
    if (!look.exists) return settings ? QStringLiteral("is missing") : QString();
    if (S_ISREG(look.info.st_mode)) {
        QString reason = settings ? SetupOptionsAll::DamageOfLength(look.info.st_size) : QString();
        if (reason.isEmpty() && look.info.st_nlink > 1) {
            if (const QString other = SameFileAs(look.path, look.info); !other.isEmpty())
                reason = QStringLiteral("is the same file as '") + other + u'\'';
        }
        return reason;
    }
    inTheWay = true;
    return settings ? SetupOptionsAll::DamageOf(look.path) : DamageOf(look.path);
}

// The look at each file of the crew member, each found by `lookAt` for its extension; with `stamps`, the stamps of
// every file as looked at, damaged or not.
std::optional<DamagedCrewMember> FindAt(const QString& storedName,
                                        const std::function<FileLook(const QString&)>& lookAt, CrewFileStamps* stamps) {
    const auto fileTypes = Data::NewFileTypes();
    std::vector<FileStamp> seen;
    std::optional<DamagedCrewMember> found;
    bool gone = false;
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        const FileLook look = lookAt(extension);
        if (stamps) seen.push_back(StampOf(look));
        if (!gone && !found) {
            bool inTheWay = false;
            const QString reason = DamageAt(look, extension == SetupOptionsAll::ConfigExtension(), inTheWay);
            gone = extension == kDayExtension && !look.exists;
            if (!gone && !reason.isEmpty()) found = DamagedCrewMember{storedName, look.path, reason, inTheWay, {}, {}};
        }
        if ((gone || found) && !stamps) break;
    }
    if (stamps) *stamps = CrewFileStamps::Taken(std::move(seen));
    return gone ? std::nullopt : found;
}

}  // namespace

std::optional<DamagedCrewMember> DamagedCrewMember::Find(const QString& storedName, CrewFileStamps* stamps) {
    return FindAt(
        storedName,
        [&](const QString& extension) {
            // Under the stored spelling first, as the files are after every load: anything there but a link is what
            // a lookup of the name's spelling finds too. Another spelling is looked up only where nothing, or a
            // link, stands there.
            FileLook look = LookAt(Data::ReadPathOf(Data::PilotFileStem(storedName) + extension));
            if (look.exists && !S_ISLNK(look.info.st_mode)) return look;
            return LookAt(Data::ReadPathOf(Data::PilotFilePath(storedName, extension)));
        },
        stamps);
}

std::optional<DamagedCrewMember> DamagedCrewMember::FindIn(const QString& folder, const QString& name) {
    return FindAt(
        name, [&](const QString& extension) { return LookAt(PathLookup::Resolve(folder, name + extension)); }, nullptr);
}

DamagedCrewMember DamagedCrewMember::OfSpellings(const QString& name, const QStringList& files) {
    DamagedCrewMember damaged;
    damaged.Name = name;
    damaged.File = files.value(0);
    damaged.Reason = QStringLiteral("is one name in several spellings");
    damaged.Spellings = files;
    return damaged;
}

DamagedCrewMember DamagedCrewMember::OfChangeLeft(const QString& name, const QString& workingFolder,
                                                  const QString& why) {
    DamagedCrewMember damaged;
    damaged.Name = name;
    damaged.File = workingFolder;
    damaged.Reason = why;
    damaged.WorkingFolder = workingFolder;
    return damaged;
}

std::vector<DamagedCrewMember> DamagedCrewMember::OfSpellingsIn(const QString& folder) {
    return OfSpellingsIn(folder, CrewFolderListing::Of(folder, Data::kMaxListedPilots));
}

std::vector<DamagedCrewMember> DamagedCrewMember::OfSpellingsIn(const QString& folder,
                                                                const CrewFolderListing& listing) {
    std::vector<DamagedCrewMember> found;
    const QDir dir(folder);
    for (const CrewFolderListing::NameSpellings& spelt : listing.Spellings) {
        QStringList paths;
        for (const QString& fileName : spelt.Files) paths << dir.filePath(fileName);
        found.push_back(OfSpellings(spelt.Name, paths));
    }
    return found;
}

std::optional<DamagedCrewMember> DamagedCrewMember::SpellingsStanding() const {
    QHash<QString, QStringList> byFoldedName;
    for (const QString& path : Spellings) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            byFoldedName[QFileInfo(path).fileName().toCaseFolded()] << path;
    }
    QStringList standing;
    for (const QString& path : Spellings) {
        if (byFoldedName.value(QFileInfo(path).fileName().toCaseFolded()).size() > 1) standing << path;
    }
    if (standing.isEmpty()) return std::nullopt;
    return OfSpellings(Name, standing);
}

QString DamagedCrewMember::Cause() const {
    if (!WorkingFolder.isEmpty()) {
        return Reason + QStringLiteral(", and their files wait in the data folder and in the hidden working folder '") +
               QDir::toNativeSeparators(WorkingFolder) + u'\'';
    }
    // A folder in a crew file's place is named as what it is ("'…/Adams.60C' is a folder"), never called a file.
    if (Spellings.isEmpty()) {
        const bool folder = InTheWay && Reason.startsWith(QStringLiteral("is a folder"));
        return (folder ? QString(u'\'') : QStringLiteral("the file '")) + File + QStringLiteral("' ") + Reason;
    }
    QStringList quoted;
    bool dayFilesOnly = true;
    for (const QString& path : Spellings) {
        quoted << u'\'' + path + u'\'';
        dayFilesOnly = dayFilesOnly && path.endsWith(kDayExtension, Qt::CaseInsensitive);
    }
    return QStringLiteral("the files ") + quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + quoted.last() +
           (dayFilesOnly ? QStringLiteral(" are the day files of one name in different letter case")
                         : QStringLiteral(" are files of one name in different letter case"));
}

QString DamagedCrewMember::Text() const {
    if (!WorkingFolder.isEmpty()) {
        return u'\'' + Name + QStringLiteral("' cannot be opened: ") + Cause() +
               QStringLiteral(
                   ". Move their files from its folder 'set-aside' back into the data folder under one name, then "
                   "remove the working folder; or remove it, then restore the crew member from a backup with "
                   "Archive / Transfer Data > Restore.");
    }
    if (!Spellings.isEmpty()) {
        return u'\'' + Name + QStringLiteral("' cannot be opened: ") + Cause() +
               QStringLiteral(
                   ". Move the files of all but one of these spellings out of the data folder; the one "
                   "left is then opened.");
    }
    return u'\'' + Name + QStringLiteral("' cannot be opened: ") + Cause() +
           (InTheWay
                ? QStringLiteral(". Move it out of the data folder, then restore the crew member from a backup "
                                 "with Archive / Transfer Data > Restore.")
                : QStringLiteral(". Restore the crew member from a backup with Archive / Transfer Data > Restore."));
}

QString DamagedCrewMember::NameTakenText() const {
    return QStringLiteral(
               "The name is taken by a damaged crew member of this folder, whom the crew summary's List... window "
               "names: ") +
           Text();
}

}  // namespace kytdb
