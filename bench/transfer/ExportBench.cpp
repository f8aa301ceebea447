#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "bench/CrewFolderGenerator.h"
#include "kyt/transfer/DataExport.h"
#include "kyt/transfer/FAIDExport.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/EntryKind.h"
#include "platform/zip/ZipWriter.h"

using kytbench::CrewFolderGenerator;

namespace {

// The longest wait between two progress reports, and how many there were: a bar that stops moving for seconds
// looks like a program that hangs.
class ProgressGaps {
public:
    ProgressGaps() { m_since.start(); }
    void Report() {
        m_longest = std::max(m_longest, m_since.restart());
        ++m_count;
    }
    double LongestMs() const { return static_cast<double>(m_longest); }
    double Count() const { return static_cast<double>(m_count); }

private:
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    int m_count = 0;
};

// The folder of that size opened once for every benchmark of the binary.
kytdb::KytDatabase& OpenFolder(int crew, int years) {
    static kytdb::KytDatabase database;
    static QString opened;
    const QString folder = CrewFolderGenerator::Folder(crew, years);
    if (opened != folder) {
        database.OpenDatabase(folder);
        opened = folder;
    }
    return database;
}

// "Export All Data" of the crew summary: every crew member's whole history, one file each.
void BM_DataExportAllCrew(benchmark::State& state) {
    const int years = static_cast<int>(state.range(1));
    OpenFolder(static_cast<int>(state.range(0)), years);
    ProgressGaps gaps;
    for (auto _ : state) {
        QTemporaryDir output;
        kyt::DataExport exporter;
        QObject::connect(&exporter, &kyt::DataExport::Percentage, [&gaps] { gaps.Report(); });
        exporter.ExportMode = kyt::DataExport::kytAllPilots;
        exporter.BeginningDate = CrewFolderGenerator::kFirstDay;
        exporter.EndingDate = CrewFolderGenerator::kFirstDay + years * 365 - 1;
        exporter.ExportLocation = output.path();
        exporter.Export();
        state.counters["files"] = static_cast<double>(QDir(output.path()).entryList(QDir::Files).size());
    }
    state.counters["progress_reports"] = gaps.Count();
    state.counters["longest_gap_ms"] = gaps.LongestMs();
}
BENCHMARK(BM_DataExportAllCrew)->Args({200, 20})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The roster of every crew member over the last year of their history.
void BM_FAIDRosterOneYear(benchmark::State& state) {
    const int years = static_cast<int>(state.range(1));
    auto& database = OpenFolder(static_cast<int>(state.range(0)), years);
    QStringList names;
    const auto pilots = database.Pilots()->All();
    for (const auto& pilot : *pilots) names << pilot->Name();
    ProgressGaps gaps;
    for (auto _ : state) {
        QTemporaryDir output;
        kyt::FAIDExport exporter;
        QObject::connect(&exporter, &kyt::FAIDExport::Percentage, [&gaps] { gaps.Report(); });
        exporter.EndingDate = CrewFolderGenerator::kFirstDay + years * 365 - 1;
        exporter.BeginningDate = exporter.EndingDate - 364;
        exporter.ExportFilePath = output.filePath(QStringLiteral("roster.avr"));
        exporter.Export(names);
    }
    state.counters["progress_reports"] = gaps.Count();
    state.counters["longest_gap_ms"] = gaps.LongestMs();
}
BENCHMARK(BM_FAIDRosterOneYear)->Args({200, 20})->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// The automatic backup's zip of the whole data folder, with the longest wait between two files it reports: the
// window shows each file's name, so a long gap is a window that seems to hang.
void BM_AutomaticBackupZip(benchmark::State& state) {
    const QString folder =
        CrewFolderGenerator::Folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ProgressGaps gaps;
    for (auto _ : state) {
        QTemporaryDir output;
        kyt::platform::ZipWriter zip(kytdb::EntryKind::OpenRegularAt);
        zip.SetProgressHandler([&gaps](const QString&) { gaps.Report(); });
        zip.ZipFileName = output.filePath(QStringLiteral("backup.zip"));
        zip.BaseFolder = folder;
        for (const QString& name : kyt::frmAutomaticBackup::ContentsList(folder))
            zip.AddFile(folder + QLatin1Char('/') + name);
        if (!zip.Run()) state.SkipWithError(zip.LastError().toStdString().c_str());
        state.counters["zip_bytes"] = static_cast<double>(QFileInfo(zip.ZipFileName).size());
    }
    state.counters["folder_bytes"] = static_cast<double>(CrewFolderGenerator::BytesOnDisk(folder));
    state.counters["files_reported"] = gaps.Count();
    state.counters["longest_gap_ms"] = gaps.LongestMs();
}
BENCHMARK(BM_AutomaticBackupZip)->Args({200, 20})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
