#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bench/CrewFolderGenerator.h"
#include "bench/FreshProcess.h"
#include "kytdb/api/KytDatabase.h"

using kytbench::CrewFolderGenerator;
using kytbench::FreshProcess;

namespace {

// Longer than the library waits before a file's stamp may vouch for it: files written sooner before an open are
// read again by the refresh after it whatever their stamps say.
void LetFilesSettle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
}

// KytDatabase::Refresh as the crew summary runs it at every change of its date, F5 and every return from the main
// window, each in a fresh process just after the open of the folder in that process, which it is measured against:
// on the folder as generated (`unchanged_*`), and after one crew member's day file was written by another program
// (`changed_*`). The peaks are the process's high-water mark of resident memory from the end of the open to the
// end of the refresh, against the folder's bytes.
void BM_Refresh(benchmark::State& state) {
    const int years = static_cast<int>(state.range(1));
    const QString folder = CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), years);
    const double date = CrewFolderGenerator::kFirstDay + years * 365 - 1;
    const double bytes = static_cast<double>(CrewFolderGenerator::BytesOnDisk(folder));
    struct Series {
        const char* name;
        FreshProcess::Task task;
        std::vector<double> perOpen, milliseconds, peakPerBytes;
    };
    std::vector<Series> series{{"unchanged", FreshProcess::kRefresh, {}, {}, {}},
                               {"changed", FreshProcess::kChangeRefresh, {}, {}, {}}};
    std::vector<double> openMilliseconds;
    FreshProcess::Run(FreshProcess::kReadFloor, folder, date);  // the files into the system's cache
    LetFilesSettle();
    for (auto _ : state) {
        double seconds = 0;
        for (Series& s : series) {
            const FreshProcess::Result result = FreshProcess::Run(s.task, folder, date);
            openMilliseconds.push_back(result.openSeconds * 1e3);
            s.perOpen.push_back(result.seconds / result.openSeconds);
            s.milliseconds.push_back(result.seconds * 1e3);
            s.peakPerBytes.push_back(result.peakBytes / bytes);
            if (std::getenv("KYT_BENCH_TRACE")) {
                std::fprintf(stderr, "open %.1f ms, %s refresh %.1f ms, peak %.0f MiB\n", result.openSeconds * 1e3,
                             s.name, result.seconds * 1e3, result.peakBytes / (1 << 20));
            }
            seconds += result.seconds;
        }
        // The changed day file settles before the next unchanged refresh.
        LetFilesSettle();
        state.SetIterationTime(seconds);
    }
    state.counters["bytes_MiB"] = bytes / (1 << 20);
    state.counters["open_ms"] = FreshProcess::Median(openMilliseconds);
    for (const Series& s : series) {
        const std::string name = s.name;
        state.counters[name + "_ms"] = FreshProcess::Median(s.milliseconds);
        state.counters[name + "_per_open"] = FreshProcess::Median(s.perOpen);
        state.counters[name + "_peak_per_bytes"] = FreshProcess::Median(s.peakPerBytes);
    }
}
BENCHMARK(BM_Refresh)->Args({200, 20})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The generated folder with `locks` lock files of crew members no longer there beside its own (a lock file stays
// once made), made once as "locks<N>/crew<C>-years<Y>" beside the generated folders: that root given as
// KYT_BENCH_DATA to another build's BM_OpenOnce/<C>/<Y>/0/1 measures that build on the very same folder.
QString FolderBesideLocks(int crew, int years, int locks) {
    const QString generated = CrewFolderGenerator::Folder(crew, years);
    if (locks == 0) return generated;
    const QString name = QFileInfo(generated).fileName();
    const QString root = QFileInfo(generated).dir().filePath(QStringLiteral("locks%1").arg(locks));
    const QString folder = root + u'/' + name;
    if (QFileInfo(folder).isDir()) return folder;
    const QString partial = folder + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    QDir().mkpath(partial);
    for (const QString& file : QDir(generated).entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(generated + u'/' + file, partial + u'/' + file)) qFatal("Cannot copy %s", qPrintable(file));
    }
    // As a lock file names its last taker.
    const QByteArray holder("kytlock 1\nprogram Kyt\ncomputer bench\nuser crew\ntaken 2026-01-01T00:00:00Z\n");
    for (int i = 0; i < locks; ++i) {
        QFile lock(partial + QStringLiteral("/.gone%1.kytlock").arg(i, 4, 10, QLatin1Char('0')));
        if (!lock.open(QIODevice::WriteOnly) || lock.write(holder) != holder.size()) qFatal("Cannot write a lock file");
    }
    if (!QDir().rename(partial, folder)) qFatal("Could not store the folder in %s", qPrintable(folder));
    return folder;
}

// KytDatabase::Refresh of an unchanged folder of <crew> crew members of <years>, beside <locks> lock files of names
// no longer used, each in a thread of its own (new library state) just after the open: the refresh alone is
// timed. For counts of instructions: valgrind --tool=callgrind --toggle-collect='kytdb::KytDatabase::Refresh*'.
void BM_RefreshBesideLocks(benchmark::State& state) {
    const QString folder = FolderBesideLocks(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                             static_cast<int>(state.range(2)));
    FreshProcess::Run(FreshProcess::kReadFloor, folder, CrewFolderGenerator::kFirstDay);  // into the system's cache
    LetFilesSettle();
    for (auto _ : state) {
        double seconds = 0;
        std::thread([&] {
            kytdb::KytDatabase database;
            database.OpenDatabase(folder);
            const auto start = std::chrono::steady_clock::now();
            database.Refresh();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            database.CloseDatabase();
        }).join();
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_RefreshBesideLocks)
    ->Args({200, 1, 0})
    ->Args({200, 1, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
