#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/CrewFolderGenerator.h"
#include "kyt/transfer/frmAutomaticBackup.h"

using kytbench::CrewFolderGenerator;

namespace {

// One zip of the data folder over the day's earlier zip; kept apart, so that a count of instructions can take these
// runs alone (`--toggle-collect='*::ZipBackupOverTodays(*'`: a pattern that also matches BM_ZipBackupOverTodays turns
// the count off inside these runs and counts the window's making and the day's first zip instead).
[[gnu::noinline]] bool ZipBackupOverTodays(kyt::frmAutomaticBackup& window, const QString& data,
                                           const QString& backups) {
    return window.CreateBackup(data, backups).IsDone();
}

// The zip that Backup All and the automatic backup at exit write (frmAutomaticBackup::CreateBackup) of every crew
// member of the generated folder, over the day's earlier zip, as every backup of a day after its first writes it.
void BM_ZipBackupOverTodays(benchmark::State& state) {
    const QString data =
        CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QTemporaryDir backups;
    kyt::frmAutomaticBackup window;
    if (window.CreateBackup(data, backups.path()).IsRefused()) {
        state.SkipWithError("the first backup failed");
        return;
    }
    for (auto _ : state) {
        if (!ZipBackupOverTodays(window, data, backups.path())) {
            state.SkipWithError("the backup failed");
            break;
        }
    }
}

// The day's first zip: Backup All's, or the automatic backup's at the first exit of a day, into a backup folder that
// holds no zip of the day yet.
void BM_ZipBackupFirstOfTheDay(benchmark::State& state) {
    const QString data =
        CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    kyt::frmAutomaticBackup window;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir backups;
        state.ResumeTiming();
        if (!ZipBackupOverTodays(window, data, backups.path())) {
            state.SkipWithError("the backup failed");
            break;
        }
    }
}

BENCHMARK(BM_ZipBackupFirstOfTheDay)->Args({200, 1})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ZipBackupOverTodays)
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
