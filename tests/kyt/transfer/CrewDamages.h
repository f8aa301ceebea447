#pragma once

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "tests/support/TestSupport.h"

namespace kyttest {

// How a backup names what stands at a crew file's path: a folder as what it is, anything else as the file.
inline QString NamedAt(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() ? u'\'' + path : QStringLiteral("the file '") + path;
}

// A damage done to one of Ben's files, and how the load names it (after the file's path).
struct CrewDamage {
    const char* file;
    std::function<void(const QString& path)> damage;
    const char* reason;

    // How a backup names the damage of the file at the path: a folder there is named as what it is, never a file.
    QString Cause(const QString& path) const { return NamedAt(path) + QStringLiteral("' ") + QLatin1String(reason); }
};

// Ben's settings cut short, emptied and gone, and his logbook a folder: each makes the load call him damaged.
inline std::vector<CrewDamage> BenDamages() {
    return {
        {"Ben.60C", [](const QString& path) { WriteAll(path, ReadAll(path).left(100)); }, "is cut short (100 bytes)"},
        {"Ben.60C", [](const QString& path) { WriteAll(path, QByteArray()); }, "is empty"},
        {"Ben.60C", [](const QString& path) { QFile::remove(path); }, "is missing"},
        {"Ben.60L",
         [](const QString& path) {
             QFile::remove(path);
             QDir().mkdir(path);
         },
         "is a folder"},
    };
}

// What may stand at a day file's name and is no regular file, each put at the path: the load calls the crew member
// damaged by what stands there.
struct NoFile {
    const char* kind;
    std::function<bool(const QString& path)> put;
};

inline std::vector<NoFile> NoFiles() {
    return {
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
        {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to nothing", [](const QString& path) { return QFile::link(QStringLiteral("/nonexistent"), path); }},
        {"a link to a folder", [](const QString& path) { return QFile::link(QDir::tempPath(), path); }},
    };
}

}  // namespace kyttest
