#include "kytdb/storage/DayStore.h"

#include "kytdb/core/PathLookup.h"

namespace kytdb {
namespace {

QString FilePath(const QString& pathStem, const QString& extension) {
    const qsizetype slash = pathStem.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return pathStem + extension;
    return PathLookup::Resolve(pathStem.left(slash + 1), pathStem.mid(slash + 1) + extension);
}

}  // namespace

void DayStore::setPathStem(const QString& pathStem) {
    m_pathStem = pathStem;
    m_dayFilePath = FilePath(pathStem, kDayFileExtension);
    m_remarksFilePath = FilePath(pathStem, kRemarksFileExtension);
}

}  // namespace kytdb
