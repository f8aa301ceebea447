#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/CrewFolderGenerator.h"
#include "bench/FreshProcess.h"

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

}  // namespace
