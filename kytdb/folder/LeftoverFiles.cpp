#include "kytdb/folder/LeftoverFiles.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <atomic>

namespace kytdb::LeftoverFiles {
namespace {

struct Noted {
    QMutex mutex;
    QHash<QString, QStringList> byLock;
    // Every save takes a lock: it looks no further while nothing is noted.
    std::atomic<bool> any{false};
};

Noted& TheNoted() {
    static Noted noted;
    return noted;
}

}  // namespace

void Note(const QString& lockPath, const QString& path) {
    Noted& noted = TheNoted();
    QMutexLocker locker(&noted.mutex);
    QStringList& files = noted.byLock[lockPath];
    if (!files.contains(path)) files << path;
    noted.any = true;
}

void RemoveUnder(const QString& lockPath) {
    Noted& noted = TheNoted();
    if (!noted.any) return;
    QStringList files;
    {
        QMutexLocker locker(&noted.mutex);
        files = noted.byLock.take(lockPath);
        noted.any = !noted.byLock.isEmpty();
    }
    for (const QString& path : files) QFile::remove(path);
}

}  // namespace kytdb::LeftoverFiles
