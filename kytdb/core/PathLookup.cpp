#include "kytdb/core/PathLookup.h"

#include <QDir>
#include <QFileInfo>

namespace kytdb::PathLookup {
namespace {

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

QString StoredName(const QString& folder, const QString& fileName) {
    if (QFileInfo::exists(Join(folder, fileName))) return fileName;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return entry;
    }
    return fileName;
}

QString Resolve(const QString& folder, const QString& fileName) {
    return Join(folder, StoredName(folder, fileName));
}

QString ResolvePath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return path;
    return Resolve(path.left(slash + 1), path.mid(slash + 1));
}

}  // namespace kytdb::PathLookup
