#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "bench/CrewFolderGenerator.h"
#include "kytdb/api/KytDatabase.h"

using namespace kytdb;
using kytbench::CrewFolderGenerator;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bytes the heap holds for the program now.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The floor an open cannot go below: every file of the folder read whole into memory and kept until all are read.
std::vector<QByteArray> ReadEveryFile(const QString& folder) {
    std::vector<QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) continue;
        // Into a buffer of the file's length, in one read: QFile::readAll would read to the end in steps.
        QByteArray& bytes = files.emplace_back(file.size(), Qt::Uninitialized);
        bytes.truncate(std::max<qint64>(0, file.read(bytes.data(), bytes.size())));
    }
    return files;
}

// Opening a data folder, the start of both programs, against reading the folder's bytes in the same run; and the
// memory the open folder holds against its bytes on disk. The process is warm: the folder was opened once before.
// Every open starts from an empty table (an empty folder was opened), so it never pays for freeing the last one.
//
// Warm also means that the process keeps the memory it freed: on a virtual machine, taking fresh memory from the
// system costs far more than reading the bytes into it, and which of the two runs on memory the other gave back
// would decide the result. So the heap keeps what it frees, for the read and the open alike.
void BM_OpenFolder(benchmark::State& state) {
    const QString folder =
        CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    QTemporaryDir empty;
    KytDatabase database;
    database.OpenDatabase(folder);
    database.OpenDatabase(empty.path());
    benchmark::DoNotOptimize(ReadEveryFile(folder).data());
    double floorSeconds = 0;
    double openSeconds = 0;
    double fastestFloor = std::numeric_limits<double>::max();
    double fastestOpen = std::numeric_limits<double>::max();
    std::vector<double> ratios;
    double held = 0;
    for (auto _ : state) {
        database.OpenDatabase(empty.path());
        double floor = 0;
        {
            const auto start = Clock::now();
            const auto bytes = ReadEveryFile(folder);
            const double seconds = SecondsSince(start);
            floor = seconds;
            floorSeconds += seconds;
            fastestFloor = std::min(fastestFloor, seconds);
            benchmark::DoNotOptimize(bytes.data());
        }
        const double before = HeapInUse();
        const auto start = Clock::now();
        database.OpenDatabase(folder);
        const double seconds = SecondsSince(start);
        held = HeapInUse() - before;
        openSeconds += seconds;
        ratios.push_back(seconds / floor);
        if (std::getenv("KYT_BENCH_TRACE"))
            std::fprintf(stderr, "floor %.1f ms, open %.1f ms\n", floor * 1e3, seconds * 1e3);
        fastestOpen = std::min(fastestOpen, seconds);
        state.SetIterationTime(seconds);
    }
    const double onDisk = static_cast<double>(CrewFolderGenerator::BytesOnDisk(folder));
    const double iterations = static_cast<double>(state.iterations());
    state.counters["read_floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["open_per_floor"] = openSeconds / floorSeconds;
    // On a machine that others share, the fastest of each is the one least disturbed by them.
    state.counters["fastest_open_per_floor"] = fastestOpen / fastestFloor;
    // Each open against the read just before it: a burst of other work slows both, and one slow pair moves the
    // median of the ratios far less than the sums above.
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) state.counters["median_open_per_floor"] = ratios[ratios.size() / 2];
    state.counters["disk_MiB"] = onDisk / (1 << 20);
    state.counters["held_MiB"] = held / (1 << 20);
    state.counters["held_per_disk"] = held / onDisk;
    database.OpenDatabase(empty.path());
}
BENCHMARK(BM_OpenFolder)
    ->Args({200, 1})
    ->Args({200, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
