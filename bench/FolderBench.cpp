#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/CrewFolderGenerator.h"
#include "bench/FreshProcess.h"

using kytbench::CrewFolderGenerator;
using kytbench::FreshProcess;

namespace {

struct Measured {
    const char* name;
    FreshProcess::Task task;
    std::vector<double> perRead;  // the task's time against the read just before it
    std::vector<double> milliseconds;
    std::vector<double> peakPerBytes;
};

// What a user waits for when the program starts on a data folder, each in a fresh process with the folder's
// files in the system's cache: the open alone, the open and every crew member's totals on the last recorded day,
// the open and the crew summary window's columns for that day; each against reading every file of the folder into
// memory in a fresh process just before it (the read floor), and the peak resident memory of each process against
// the folder's bytes. A read just before each task means that a burst of other work on a shared machine slows
// both of a pair; the medians of the pairs are reported.
void BM_FreshOpen(benchmark::State& state) {
    const int years = static_cast<int>(state.range(1));
    const QString folder = CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), years);
    const double date = CrewFolderGenerator::kFirstDay + years * 365 - 1;
    const double bytes = static_cast<double>(CrewFolderGenerator::BytesOnDisk(folder));
    std::array<Measured, 3> measured{{{"open", FreshProcess::kOpen, {}, {}, {}},
                                      {"totals", FreshProcess::kOpenTotals, {}, {}, {}},
                                      {"summary", FreshProcess::kOpenSummary, {}, {}, {}}}};
    std::vector<double> readMilliseconds;
    std::vector<double> readPeakPerBytes;
    FreshProcess::Run(FreshProcess::kReadFloor, folder, date);  // the files into the system's cache
    for (auto _ : state) {
        double seconds = 0;
        for (Measured& m : measured) {
            const FreshProcess::Result read = FreshProcess::Run(FreshProcess::kReadFloor, folder, date);
            const FreshProcess::Result task = FreshProcess::Run(m.task, folder, date);
            readMilliseconds.push_back(read.seconds * 1e3);
            readPeakPerBytes.push_back(read.peakBytes / bytes);
            m.perRead.push_back(task.seconds / read.seconds);
            m.milliseconds.push_back(task.seconds * 1e3);
            m.peakPerBytes.push_back(task.peakBytes / bytes);
            if (std::getenv("KYT_BENCH_TRACE")) {
                std::fprintf(stderr, "read %.1f ms %.0f MiB, %s %.1f ms %.0f MiB\n", read.seconds * 1e3,
                             read.peakBytes / (1 << 20), m.name, task.seconds * 1e3, task.peakBytes / (1 << 20));
            }
            seconds += task.seconds;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["bytes_MiB"] = bytes / (1 << 20);
    state.counters["read_ms"] = FreshProcess::Median(readMilliseconds);
    state.counters["read_peak_per_bytes"] = FreshProcess::Median(readPeakPerBytes);
    for (const Measured& m : measured) {
        const std::string name = m.name;
        state.counters[name + "_ms"] = FreshProcess::Median(m.milliseconds);
        state.counters[name + "_per_read"] = FreshProcess::Median(m.perRead);
        state.counters[name + "_peak_per_bytes"] = FreshProcess::Median(m.peakPerBytes);
    }
}
BENCHMARK(BM_FreshOpen)->Args({200, 1})->Args({200, 20})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
