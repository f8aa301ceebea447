#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kyt/app/RestoreChange.h"

// Another program that removes what a restore or File > Open kept in its working folder of the data folder, at a
// step of the change: the register alone before the merge reads it, or the working folder whole before and after.
namespace kyttest {

struct KeptFilesRemoval {
    const char* what;
    kyt::RestoreChange::Step at;
    std::function<bool()> remove;
};

// The one working folder of a restore in the data folder, or empty.
inline QString RestoreWorkingFolder(const QString& dataFolder) {
    const QStringList found = QDir(dataFolder).entryList({".kyt-restore-*"}, QDir::Dirs | QDir::Hidden);
    return found.size() == 1 ? QDir(dataFolder).filePath(found[0]) : QString();
}

inline std::vector<KeptFilesRemoval> KeptFilesRemovals(const QString& dataFolder) {
    using Step = kyt::RestoreChange::Step;
    const auto removeRegister = [dataFolder] {
        const QDir kept(RestoreWorkingFolder(dataFolder) + "/incoming");
        const QStringList found = kept.entryList({"aircraft.dat"}, QDir::Files);
        return found.size() == 1 && QFile::remove(kept.filePath(found[0]));
    };
    const auto removeWorkingFolder = [dataFolder] {
        return QDir(RestoreWorkingFolder(dataFolder)).removeRecursively();
    };
    return {{"the register", Step::Decided, removeRegister},
            {"the working folder", Step::Decided, removeWorkingFolder},
            {"the working folder", Step::AircraftNoted, removeWorkingFolder}};
}

}  // namespace kyttest
