#include "kytdb/records/DamagedCrewMember.h"

#include <sys/stat.h>

#include <QFile>

#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb {
namespace {

const QString kDayExtension = QStringLiteral(".60D");

// What stands at a path that is not a regular file, or the empty text for a regular file or nothing.
QString KindAt(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a FIFO");
    if (S_ISSOCK(info.st_mode)) return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

bool Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Why a crew file other than the settings cannot be read as theirs. A missing one reads as empty; a link to a
// regular file is read as any file of the folder may be.
QString DamageOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) {
        if (::stat(native.constData(), &info) != 0) return QStringLiteral("is a link to nothing");
        const QString kind = KindAt(info);
        return kind.isEmpty() ? QString() : QStringLiteral("is a link to ") + kind;
    }
    const QString kind = KindAt(info);
    return kind.isEmpty() ? QString() : QStringLiteral("is ") + kind;
}

}  // namespace

std::optional<DamagedCrewMember> DamagedCrewMember::Find(const QString& storedName) {
    const auto fileTypes = Data::NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        const QString path = Data::ReadPathOf(Data::PilotFilePath(storedName, extension));
        const bool settings = extension == SetupOptionsAll::ConfigExtension();
        if (extension == kDayExtension && !Exists(path)) return std::nullopt;
        const QString reason = settings ? SetupOptionsAll::DamageOf(path) : DamageOf(path);
        if (!reason.isEmpty()) return DamagedCrewMember{storedName, path, reason};
    }
    return std::nullopt;
}

QString DamagedCrewMember::Text() const {
    return u'\'' + Name + QStringLiteral("' cannot be opened: the file '") + File + QStringLiteral("' ") + Reason +
           QStringLiteral(". Restore the crew member from a backup in the archive window.");
}

}  // namespace kytdb
