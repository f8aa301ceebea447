#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// The process's high-water mark of resident memory (VmHWM), or what it holds now (VmRSS), in bytes.
double ResidentBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').front().toDouble() * 1024;
    }
    return 0;
}

// Names the data folder, the archive folder and the crew count of a restore that a fresh process of this binary
// runs alone (BM_ArchiveRestoreInFreshProcess), so that the memory the restore takes is not hidden by what earlier
// benchmarks freed.
constexpr char kFreshRestore[] = "KYT_BENCH_FRESH_RESTORE";

// In the fresh process: the folder opened as the archive window has it, the peak set back to what that holds, then
// the restore; prints the peak and what the process held before the restore.
void BM_ArchiveRestoreInFreshProcess(benchmark::State& state) {
    const QStringList given = qEnvironmentVariable(kFreshRestore).split(u'|');
    for (auto _ : state) {
        kytdb::KytDatabase database;
        database.OpenDatabase(given.at(0));
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) state.SkipWithError("no peak to reset");
        clear.close();
        const double before = ResidentBytes("VmRSS:");
        // KYT_BENCH_BACKUP_HERE=1: the backup made by this process too, just before its restore, as a user makes both
        // from one archive window.
        if (qEnvironmentVariableIntValue("KYT_BENCH_BACKUP_HERE") == 1 &&
            !RunArchive(kyt::Archive::kytArchive, given.at(0), given.at(1), CrewNames(given.at(2).toInt()), state))
            break;
        if (!RunArchive(kyt::Archive::kytRestore, given.at(0), given.at(1), CrewNames(given.at(2).toInt()), state))
            break;
        std::printf("restore-peak %.0f %.0f\n", ResidentBytes("VmHWM:"), before);
        std::fflush(stdout);
    }
}
[[maybe_unused]] const bool kFreshRestoreRegistered = [] {
    if (std::getenv(kFreshRestore))
        benchmark::RegisterBenchmark("BM_ArchiveRestoreInFreshProcess", BM_ArchiveRestoreInFreshProcess)->Iterations(1);
    return true;
}();

// The restore of every crew member in a fresh process each time, as a user runs it from the archive window of a
// program just started: the process's peak of resident memory over the restore (`peak_mib`, medians), and the
// part of it the restore added to the open folder (`restore_mib`).
void BM_ArchiveRestorePeak(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    const QString data = CrewFolderGenerator::Folder(crew, static_cast<int>(state.range(1)));
    std::vector<double> peaks;
    std::vector<double> added;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir archive;
        QTemporaryDir restored;
        const bool backupHere = qEnvironmentVariableIntValue("KYT_BENCH_BACKUP_HERE") == 1;
        if ((!backupHere && !RunArchive(kyt::Archive::kytArchive, data, archive.path(), CrewNames(crew), state)) ||
            !CopyFolder(data, restored.path()))
            break;
        // KYT_BENCH_SETTLED=1: the backup's and the copy's files left to settle first, so that the restore reads them
        // as files nobody wrote in the last seconds rather than as just written.
        if (qEnvironmentVariableIntValue("KYT_BENCH_SETTLED") == 1) QThread::msleep(3200);
        state.ResumeTiming();
        QProcess fresh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFreshRestore),
                           restored.path() + u'|' + archive.path() + u'|' + QString::number(crew));
        fresh.setProcessEnvironment(environment);
        fresh.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=BM_ArchiveRestoreInFreshProcess")});
        fresh.waitForFinished(-1);
        const QByteArray said = fresh.readAllStandardOutput();
        const qsizetype at = said.indexOf("restore-peak ");
        if (at < 0) {
            state.SkipWithError("the fresh process gave no peak");
            break;
        }
        const QList<QByteArray> figures = said.mid(at).split('\n').front().split(' ');
        peaks.push_back(figures.value(1).toDouble() / (1 << 20));
        added.push_back((figures.value(1).toDouble() - figures.value(2).toDouble()) / (1 << 20));
        if (qEnvironmentVariableIsSet("KYT_BENCH_TRACE"))
            std::printf("restore of %d: peak %.1f MiB, %.1f MiB of it the restore's\n", crew, peaks.back(),
                        added.back());
    }
    std::sort(peaks.begin(), peaks.end());
    std::sort(added.begin(), added.end());
    if (peaks.empty()) return;
    state.counters["peak_mib"] = peaks[peaks.size() / 2];
    state.counters["restore_mib"] = added[added.size() / 2];
}

BENCHMARK(BM_ArchiveRestorePeak)
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
