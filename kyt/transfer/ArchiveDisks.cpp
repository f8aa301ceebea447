#include "kyt/transfer/ArchiveDisks.h"

#include <QStorageInfo>

#include "kytdb/core/Misc.h"

namespace kyt {

double ArchiveDisks::FreeBytes(const QString& folder) const {
    const QStorageInfo volume(folder);
    if (!volume.isValid()) return 0.0;
    return static_cast<double>(volume.bytesAvailable());
}

QString ArchiveDisks::RootOf(const QString& folder) const {
    return kytdb::Misc::EnsureTrailingBackslash(QStorageInfo(folder).rootPath());
}

}  // namespace kyt
