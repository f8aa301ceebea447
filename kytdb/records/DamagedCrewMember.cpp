#include "kytdb/records/DamagedCrewMember.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/PathLookup.h"

#include "kytdb/records/DataFolder.h"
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
    const int order = QString::compare(other, own, Qt::CaseInsensitive);
    return order < 0 || (order == 0 && other < own);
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

// Why the crew file at the path cannot be read as theirs, from one look at it that follows no link; `exists` tells
// whether anything stands there. Only a file that is not a regular file of its own is looked at again.
QString DamageAt(const QString& path, bool settings, bool& inTheWay, bool& exists) {
    struct stat info {};
    exists = ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    inTheWay = false;
    if (!exists) return settings ? QStringLiteral("is missing") : QString();
    if (S_ISREG(info.st_mode)) {
        QString reason = settings ? SetupOptionsAll::DamageOfLength(info.st_size) : QString();
        if (reason.isEmpty() && info.st_nlink > 1) {
            if (const QString other = SameFileAs(path, info); !other.isEmpty())
                reason = QStringLiteral("is the same file as '") + other + u'\'';
        }
        return reason;
    }
    inTheWay = true;
    return settings ? SetupOptionsAll::DamageOf(path) : DamageOf(path);
}

// The look at each file of the crew member, each found where `pathOf` gives for its extension.
std::optional<DamagedCrewMember> FindAt(const QString& storedName,
                                        const std::function<QString(const QString&)>& pathOf) {
    const auto fileTypes = Data::NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        const QString path = pathOf(extension);
        bool inTheWay = false;
        bool exists = false;
        const QString reason = DamageAt(path, extension == SetupOptionsAll::ConfigExtension(), inTheWay, exists);
        if (extension == kDayExtension && !exists) return std::nullopt;
        if (!reason.isEmpty()) return DamagedCrewMember{storedName, path, reason, inTheWay};
    }
    return std::nullopt;
}

}  // namespace

std::optional<DamagedCrewMember> DamagedCrewMember::Find(const QString& storedName) {
    return FindAt(storedName, [&](const QString& extension) {
        return Data::ReadPathOf(Data::PilotFilePath(storedName, extension));
    });
}

std::optional<DamagedCrewMember> DamagedCrewMember::FindIn(const QString& folder, const QString& name) {
    return FindAt(name, [&](const QString& extension) { return PathLookup::Resolve(folder, name + extension); });
}

QString DamagedCrewMember::Cause() const {
    return QStringLiteral("the file '") + File + QStringLiteral("' ") + Reason;
}

QString DamagedCrewMember::Text() const {
    return u'\'' + Name + QStringLiteral("' cannot be opened: ") + Cause() +
           (InTheWay
                ? QStringLiteral(". Move it out of the data folder, then restore the crew member from a backup "
                                 "with Archive / Transfer Data > Restore.")
                : QStringLiteral(". Restore the crew member from a backup with Archive / Transfer Data > Restore."));
}

QString DamagedCrewMember::NameTakenText() const {
    return QStringLiteral("The name is taken by a damaged crew member of this folder, who is in no list: ") + Text();
}

}  // namespace kytdb
