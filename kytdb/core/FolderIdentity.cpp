#include "kytdb/core/FolderIdentity.h"

#include <sys/stat.h>

#include <QFile>

namespace kytdb::FolderIdentity {
namespace {

// The folder as the system knows it, following links; false when it is not a folder that can be looked at.
bool Identify(const QString& path, struct stat& info) {
    const QByteArray native = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    return ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool Same(const QString& one, const QString& other) {
    struct stat first {};
    struct stat second {};
    return Identify(one, first) && Identify(other, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace kytdb::FolderIdentity
