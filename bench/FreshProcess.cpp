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
constexpr std::array<const char*, 4> kTaskNames{"read", "open", "open-totals", "open-summary"};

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

// The process's high-water mark of resident memory: the system's own count, which every page the process ever
// touched at once enters, whoever allocated it.
double PeakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("VmHWM:")) continue;
        return line.mid(6).trimmed().split(' ').front().toDouble() * 1024;
    }
    return 0;
}

using Clock = std::chrono::steady_clock;

// Prints the seconds since `start` and the peak, and ends the process at once: a folder in memory is let go with
// the process, as the program lets it go when it ends, and freeing it is not what is measured.
[[noreturn]] void Report(Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.9f %.0f\n", seconds, PeakResidentBytes());
    std::fflush(stdout);
    std::_Exit(0);
}

[[noreturn]] void RunTask(size_t task, const QString& folder, double date) {
    const auto start = Clock::now();
    if (task == FreshProcess::kReadFloor) {
        const auto files = ReadEveryFile(folder);
        benchmark::DoNotOptimize(files.data());
        Report(start);
    }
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
    if (figures.size() != 2) qFatal("A fresh process for %s gave no figures", kTaskNames[task]);
    return {figures[0].toDouble(), figures[1].toDouble()};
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
