#include "kytdb/core/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>

namespace kytdb::SafeFile {
namespace {

void SyncFolder(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool Write(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Without this a read-only folder would make QSaveFile write the target in place.
    file.setDirectWriteFallback(false);
    bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (ok) {
        ::fsync(file.handle());
        ok = file.commit();
    } else {
        file.cancelWriting();
    }
    if (!ok) {
        if (error) *error = file.errorString();
        return false;
    }
    SyncFolder(path);
    return true;
}

}  // namespace kytdb::SafeFile
