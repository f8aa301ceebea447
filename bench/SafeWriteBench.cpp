#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/CrewMemberLock.h"

using namespace kytdb;

namespace {

// The size of a crew member's settings file with every total and summary column switched on.
constexpr int kSettingsBytes = 13937;

// A whole-file save of a crew member's settings, by a temporary file and a rename, in a folder in memory when the
// system offers it: the save is put on the disk before it returns, and a disk's time for that would hide what the
// library spends on its way. With the argument 1 the crew member's lock is held, as the main window holds the crew
// member it shows and a save through the library's objects takes it; with 0 no program holds it.
void BM_SafeFile_WriteSettings(benchmark::State& state) {
    QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                          ? QStringLiteral("/dev/shm/kyt-bench-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/kyt-bench-XXXXXX"));
    const QString name = QStringLiteral("Crew0000");
    const QString path = dir.filePath(name + QStringLiteral(".60C"));
    std::unique_ptr<CrewMemberLock> lock;
    if (state.range(0) != 0) {
        lock = std::make_unique<CrewMemberLock>(dir.path(), name);
        lock->TryAcquire();
    }
    QByteArray bytes(kSettingsBytes, 'x');
    SafeFile::Write(path, bytes);
    int64_t step = 0;
    for (auto _ : state) {
        bytes[static_cast<qsizetype>(step++ % kSettingsBytes)] = 'y';
        if (!SafeFile::Write(path, bytes)) state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_SafeFile_WriteSettings)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
