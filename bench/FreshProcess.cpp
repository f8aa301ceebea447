#include "bench/FreshProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/FirstUse.h"
#include "kytdb/api/KytDatabase.h"

namespace kytbench {
namespace {

constexpr const char* kSwitch = "--kyt_fresh";
constexpr std::array<const char*, 6> kTaskNames{"read",         "open",    "open-totals",
                                                "open-summary", "refresh", "change-refresh"};

// Every file of the folder read whole into a buffer of its length, in one read (QFile::readAll would read to the
// end in steps), and kept until all are read, as an open keeps the folder.
std::vector<QByteArray> ReadEveryFile(const QString& folder) {
    std::vector<QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) continue;
        QByteArray& bytes = files.emplace_back(file.size(), Qt::Uninitialized);
        bytes.truncate(std::max<qint64>(0, file.read(bytes.data(), bytes.size())));
    }
    return files;
}

using Clock = std::chrono::steady_clock;

// Prints the seconds since `start` and the peak, and ends the process at once: a folder in memory is let go with
// the process, as the program lets it go when it ends, and freeing it is not what is measured.
[[noreturn]] void Report(Clock::time_point start, double openSeconds = 0) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.9f %.0f %.9f\n", seconds, FreshProcess::PeakResidentBytes(), openSeconds);
    std::fflush(stdout);
    std::_Exit(0);
}

// The high-water mark set back to what the process holds now, so that the next peak is the next step's.
void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) qFatal("The peak memory cannot be reset");
}

// What another program's save of one day does to the first crew member's day file: its first record written
// again in place (with the bytes it holds, so that the folder stays as generated).
void ChangeOneCrewMember(const QString& folder) {
    QDir dir(folder);
    const QStringList dayFiles = dir.entryList({QStringLiteral("*.60D")}, QDir::Files, QDir::Name);
    if (dayFiles.isEmpty()) qFatal("The folder has no crew member");
    QFile file(dir.filePath(dayFiles.front()));
    if (!file.open(QIODevice::ReadWrite)) qFatal("The day file cannot be written");
    const QByteArray record = file.read(168);
    if (!file.seek(0) || file.write(record) != record.size() || !file.flush()) qFatal("The day file was not written");
}

[[noreturn]] void RunRefresh(size_t task, const QString& folder) {
    const auto start = Clock::now();
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    const double openSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (task == FreshProcess::kChangeRefresh) ChangeOneCrewMember(folder);
    ResetPeak();
    const auto refreshed = Clock::now();
    database.Refresh();
    Report(refreshed, openSeconds);
}

[[noreturn]] void RunTask(size_t task, const QString& folder, double date) {
    const auto start = Clock::now();
    if (task == FreshProcess::kReadFloor) {
        const auto files = ReadEveryFile(folder);
        benchmark::DoNotOptimize(files.data());
        Report(start);
    }
    if (task == FreshProcess::kRefresh || task == FreshProcess::kChangeRefresh) RunRefresh(task, folder);
    kytdb::KytDatabase database;
    database.OpenDatabase(folder);
    if (task == FreshProcess::kOpenTotals) FirstUse::EveryCrewMembersTotals(database, date);
    if (task == FreshProcess::kOpenSummary) FirstUse::SummaryColumns(database, date);
    Report(start);
}

}  // namespace

FreshProcess::Result FreshProcess::Run(Task task, const QString& folder, double date) {
    QProcess process;
    process.start(
        QCoreApplication::applicationFilePath(),
        {QString::fromLatin1(kSwitch), QString::fromLatin1(kTaskNames[task]), folder, QString::number(date, 'f', 3)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qFatal("A fresh process for %s failed: %s", kTaskNames[task], process.readAllStandardError().constData());
    }
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3) qFatal("A fresh process for %s gave no figures", kTaskNames[task]);
    return {figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble()};
}

double FreshProcess::PeakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("VmHWM:")) continue;
        return line.mid(6).trimmed().split(' ').front().toDouble() * 1024;
    }
    return 0;
}

double FreshProcess::Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool FreshProcess::RunIfAsked(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], kSwitch) != 0) return false;
    const auto named = std::find_if(kTaskNames.begin(), kTaskNames.end(),
                                    [&](const char* name) { return std::strcmp(name, argv[2]) == 0; });
    if (named == kTaskNames.end()) qFatal("No such task: %s", argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    RunTask(static_cast<size_t>(named - kTaskNames.begin()), folder, std::atof(argv[4]));
}

}  // namespace kytbench
