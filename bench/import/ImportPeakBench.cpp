// The package importer's peak memory on a large data folder: what `kytpackageimport` holds at its highest while it
// imports one small package, in a fresh process of this binary, against the folder's bytes; paired with reading
// every file of the folder whole in a fresh process just before it (the read floor).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/CrewFolderGenerator.h"
#include "bench/FreshProcess.h"
#include "kytdb/core/EntryKind.h"
#include "packageimport/ImportProgram.h"
#include "packageimport/ImportPrompts.h"
#include "platform/zip/ZipWriter.h"

using kytbench::CrewFolderGenerator;
using kytbench::FreshProcess;

namespace {

constexpr const char* kSwitch = "--kyt_import";
const QString kImported = QStringLiteral("Imported");

// The answers of a user who agrees to everything; the administrator has no password in generated folders.
class YesPrompts : public kyt::packageimport::ImportPrompts {
public:
    void Tell(const QString& text, Icon icon) override {
        if (icon != Icon::Information) std::fprintf(stderr, "importer: %s\n", qPrintable(text));
    }
    bool Ask(const QString&) override { return true; }
    bool AskPassword(const QString&, QString*) override { return false; }
};

// In the fresh process: the importer's run as its main() makes it, with the answers above.
[[noreturn]] void ImportInThisProcess(const QString& package, const QString& folder) {
    const auto start = std::chrono::steady_clock::now();
    YesPrompts prompts;
    kyt::packageimport::ImportProgram program(prompts, QCoreApplication::applicationDirPath());
    const int exitCode = program.Run({package, folder});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d %.9f %.0f\n", exitCode, seconds, FreshProcess::PeakResidentBytes());
    std::fflush(stdout);
    std::_Exit(0);
}

struct ImportResult {
    double seconds = 0;
    double peakBytes = 0;
};

ImportResult ImportInFreshProcess(const QString& package, const QString& folder) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kSwitch), package, folder});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) qFatal("The import crashed");
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3 || figures[0] != "0") {
        qFatal("The import failed: %s", process.readAllStandardError().constData());
    }
    return {figures[1].toDouble(), figures[2].toDouble()};
}

// A package of a crew member of one year's days (about 150 KB) under a name the large folder does not hold, so
// that importing it adds a crew member and leaves the folder's own as they are.
QString MakePackage(const QTemporaryDir& work) {
    const QString small = CrewFolderGenerator::Folder(1, 1);
    const QString staging = work.filePath(QStringLiteral("staging"));
    QDir().mkpath(staging);
    const QString stem = CrewFolderGenerator::CrewName(0);
    for (const QString& name : QDir(small).entryList({stem + QStringLiteral(".*")}, QDir::Files)) {
        QFile::copy(small + u'/' + name, staging + u'/' + kImported + name.mid(stem.size()));
    }
    QFile::copy(small + QStringLiteral("/Aircraft.dat"), staging + QStringLiteral("/Aircraft.dat"));
    kyt::platform::ZipWriter zip(kytdb::EntryKind::OpenRegularAt);
    zip.ZipFileName = work.filePath(kImported + QStringLiteral(".kytp"));
    zip.BaseFolder = staging;
    zip.AddFilePattern(staging + QStringLiteral("/*"));
    if (!zip.Run()) qFatal("The package was not written: %s", qPrintable(zip.LastError()));
    return zip.ZipFileName;
}

// The imported crew member's files out of the folder again, so that every run imports into the folder as it was
// generated.
void RemoveImported(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList({kImported + QStringLiteral(".*")}, QDir::Files)) dir.remove(name);
}

void BM_ImportPeak(benchmark::State& state) {
    const int years = static_cast<int>(state.range(1));
    const QString folder = CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), years);
    const double bytes = static_cast<double>(CrewFolderGenerator::BytesOnDisk(folder));
    const double date = CrewFolderGenerator::kFirstDay + years * 365 - 1;
    QTemporaryDir work;
    const QString package = MakePackage(work);
    RemoveImported(folder);
    std::vector<double> importPeak, readPeak, importMilliseconds;
    FreshProcess::Run(FreshProcess::kReadFloor, folder, date);  // the files into the system's cache
    for (auto _ : state) {
        const FreshProcess::Result read = FreshProcess::Run(FreshProcess::kReadFloor, folder, date);
        const ImportResult import = ImportInFreshProcess(package, folder);
        RemoveImported(folder);
        readPeak.push_back(read.peakBytes / bytes);
        importPeak.push_back(import.peakBytes / bytes);
        importMilliseconds.push_back(import.seconds * 1e3);
        if (std::getenv("KYT_BENCH_TRACE")) {
            std::fprintf(stderr, "read peak %.0f MiB, import %.1f ms peak %.0f MiB\n", read.peakBytes / (1 << 20),
                         import.seconds * 1e3, import.peakBytes / (1 << 20));
        }
        state.SetIterationTime(import.seconds);
    }
    state.counters["bytes_MiB"] = bytes / (1 << 20);
    state.counters["import_ms"] = FreshProcess::Median(importMilliseconds);
    state.counters["import_peak_per_bytes"] = FreshProcess::Median(importPeak);
    state.counters["read_peak_per_bytes"] = FreshProcess::Median(readPeak);
}
BENCHMARK(BM_ImportPeak)->Args({200, 20})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kSwitch) == 0) {
        ImportInThisProcess(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (FreshProcess::RunIfAsked(argc, argv)) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
