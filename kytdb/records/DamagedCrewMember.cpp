#include "kytdb/records/DamagedCrewMember.h"

#include <sys/stat.h>

#include <QFile>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/PathLookup.h"

#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb {
namespace {

const QString kDayExtension = QStringLiteral(".60D");

bool Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Why a crew file other than the settings cannot be read as theirs. A missing one reads as empty; a link to a
// regular file is read as any file of the folder may be.
QString DamageOf(const QString& path) {
    const QString odd = EntryKind::OddEntry(path);
    return odd.isEmpty() ? QString() : QStringLiteral("is ") + odd;
}

}  // namespace

std::optional<DamagedCrewMember> DamagedCrewMember::Find(const QString& storedName) {
    return FindAt(storedName, [&storedName](const QString& extension) {
        return Data::ReadPathOf(Data::PilotFilePath(storedName, extension));
    });
}

std::optional<DamagedCrewMember> DamagedCrewMember::FindIn(const QString& folder, const QString& storedName) {
    return FindAt(storedName,
                  [&](const QString& extension) { return PathLookup::Resolve(folder, storedName + extension); });
}

std::optional<DamagedCrewMember> DamagedCrewMember::FindAt(const QString& storedName,
                                                           const std::function<QString(const QString&)>& pathOf) {
    const auto fileTypes = Data::NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        const QString path = pathOf(extension);
        const bool settings = extension == SetupOptionsAll::ConfigExtension();
        if (extension == kDayExtension && !Exists(path)) return std::nullopt;
        const QString reason = settings ? SetupOptionsAll::DamageOf(path) : DamageOf(path);
        if (!reason.isEmpty())
            return DamagedCrewMember{storedName, path, reason, !settings || !EntryKind::NotOwnFile(path).isEmpty()};
    }
    return std::nullopt;
}

QString DamagedCrewMember::Text() const {
    return u'\'' + Name + QStringLiteral("' cannot be opened: the file '") + File + QStringLiteral("' ") + Reason +
           (InTheWay
                ? QStringLiteral(". Move it out of the data folder, then restore the crew member from a backup "
                                 "with Archive / Transfer Data > Restore.")
                : QStringLiteral(". Restore the crew member from a backup with Archive / Transfer Data > Restore."));
}

QString DamagedCrewMember::NameTakenText() const {
    return QStringLiteral("The name is taken by a damaged crew member of this folder, who is in no list: ") + Text();
}

}  // namespace kytdb
