#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/CrewFolderGenerator.h"
#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kytdb/api/KytDatabase.h"

using kytbench::CrewFolderGenerator;

namespace {

// The user CPU time of the process so far, in seconds: the archive's own work, without the disk's waits.
double UserSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

// Counts the files the run reports and fails the benchmark on anything but a clean end.
class CountingObserver : public kyt::ArchiveObserver {
public:
    int files = 0;
    QString failure;
    bool completed = false;

    void FileCopy(const QString&, int) override { ++files; }
    void GeneralError(const QString& text) override { failure = text; }
    void ErrorNoFiles() override { failure = QStringLiteral("no files"); }
    void FloppyDriveInaccessable() override { failure = QStringLiteral("folder inaccessible"); }
    void LocalDriveFull() override { failure = QStringLiteral("disk full"); }
    void CompletedSuccessfully() override { completed = true; }
};

QStringList CrewNames(int crew) {
    QStringList names;
    for (int n = 0; n < crew; ++n) names << CrewFolderGenerator::CrewName(n);
    return names;
}

bool CopyFolder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + u'/' + name, to + u'/' + name)) return false;
    }
    return true;
}

// One backup (data folder into archive folder) or restore (back), every file replaced without a question.
bool RunArchive(int procedure, const QString& data, const QString& archive, const QStringList& crew,
                benchmark::State& state) {
    CountingObserver observer;
    kyt::Archive run(observer);
    run.DataPath = data;
    run.ArchivePath = archive;
    run.OverwriteFiles = true;
    run.ArchivePilots(procedure, crew);
    state.counters["files_reported"] = observer.files;
    if (observer.completed) return true;
    state.SkipWithError(("the run did not complete: " + observer.failure).toStdString().c_str());
    return false;
}

enum class Into { EmptyArchive, ExistingArchive, DataFolder };

// Every crew member of the generated folder at once, as Backup All and Restore All carry them; user CPU per run
// beside the wall-clock time (the disk's syncs are most of that).
void RunBench(benchmark::State& state, Into into) {
    const int crew = static_cast<int>(state.range(0));
    const QString data = CrewFolderGenerator::Folder(crew, static_cast<int>(state.range(1)));
    const QStringList names = CrewNames(crew);
    double user = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir archive;
        QTemporaryDir restored;
        bool ready = true;
        if (into != Into::EmptyArchive)
            ready = RunArchive(kyt::Archive::kytArchive, data, archive.path(), names, state);
        if (ready && into == Into::DataFolder) ready = CopyFolder(data, restored.path());
        if (!ready) break;
        // A restore lands in the folder the program has open, as it does from the archive window.
        kytdb::KytDatabase database;
        if (into == Into::DataFolder) database.OpenDatabase(restored.path());
        const double userBefore = UserSeconds();
        state.ResumeTiming();
        const bool done = into == Into::DataFolder
                              ? RunArchive(kyt::Archive::kytRestore, restored.path(), archive.path(), names, state)
                              : RunArchive(kyt::Archive::kytArchive, data, archive.path(), names, state);
        // A run that failed has stopped the benchmark already: its timing may not be paused again.
        if (!done) {
            database.CloseDatabase();
            break;
        }
        state.PauseTiming();
        user += UserSeconds() - userBefore;
        database.CloseDatabase();
        state.ResumeTiming();
    }
    state.counters["user_s"] = benchmark::Counter(user, benchmark::Counter::kAvgIterations);
}

void BM_ArchiveBackupIntoEmpty(benchmark::State& state) {
    RunBench(state, Into::EmptyArchive);
}
void BM_ArchiveBackupOverExisting(benchmark::State& state) {
    RunBench(state, Into::ExistingArchive);
}
void BM_ArchiveRestore(benchmark::State& state) {
    RunBench(state, Into::DataFolder);
}

BENCHMARK(BM_ArchiveBackupIntoEmpty)
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ArchiveBackupOverExisting)
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ArchiveRestore)
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
