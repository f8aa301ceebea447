#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "tests/support/TestSupport.h"

namespace kyttest {

// A damage done to one of Ben's files, and how the load names it (after the file's path).
struct CrewDamage {
    const char* file;
    std::function<void(const QString& path)> damage;
    const char* reason;

    // How a backup names the damage of the file at the path: a folder there is named as what it is, never a file.
    QString Cause(const QString& path) const {
        const QString named = QFileInfo(path).isDir() ? u'\'' + path : QStringLiteral("the file '") + path;
        return named + QStringLiteral("' ") + QLatin1String(reason);
    }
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

}  // namespace kyttest
