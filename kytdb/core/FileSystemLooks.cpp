/*
 * Tells FUSE by the type number statfs gives, which LockReach judges; a failed statfs
 * short-circuits to false.
 */
#include "kytdb/core/FileSystemLooks.h"

#include <sys/statfs.h>

#include <QFile>

#include "kytdb/core/LockReach.h"

namespace kytdb::FileSystemLooks {

bool IsFuse(const QString& path) {
    struct statfs info {};
    return ::statfs(QFile::encodeName(path).constData(), &info) == 0 && LockReach::IsFuse(info.f_type);
}

}  // namespace kytdb::FileSystemLooks
