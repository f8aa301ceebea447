#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/CrewFolderGenerator.h"
#include "bench/FreshProcess.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/Encrypt.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/Windows1252.h"

using kytbench::CrewFolderGenerator;
using kytbench::FreshProcess;

namespace {

// Where the settings file keeps what tells the older format: the enciphered password (20 characters), the
// version of the day file, and the password hash (60 characters, none in the older format).
constexpr qsizetype kLegacyPasswordAt = 3270;
constexpr qsizetype kDayFileVersionAt = 3298;
constexpr qsizetype kPasswordHashAt = 10143;
constexpr qsizetype kPasswordHashLength = 60;
// The day file's version of the program's earlier versions.
constexpr char kOlderDayFileVersion = 6;

// What the older program stored for a password: each character shifted up by the key's.
QByteArray Enciphered(const QString& plain) {
    const QByteArray key(kytdb::Encrypt::kLegacyKey);
    QByteArray bytes = kytdb::Windows1252::Encode(plain);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) + static_cast<uint8_t>(key[i % key.size()]));
    }
    return bytes.leftJustified(20, ' ');
}

// The settings file as the program's earlier versions wrote it: the password enciphered, no hash, the day file
// at version 6.
QByteArray Older(QByteArray settings) {
    settings.replace(kLegacyPasswordAt, 20, Enciphered(QStringLiteral("secret")));
    settings[kDayFileVersionAt] = kOlderDayFileVersion;
    settings[kDayFileVersionAt + 1] = 0;
    settings.replace(kPasswordHashAt, kPasswordHashLength, QByteArray(kPasswordHashLength, '\0'));
    return settings;
}

// The generated folder of that size as the program's earlier versions left it (every crew member's settings of
// the older format), made once beside it. Nothing the library does to it writes it: a load converts in memory.
QString OlderFolder(int crew, int years) {
    const QString current = CrewFolderGenerator::Folder(crew, years);
    const QString older = current + QStringLiteral("-older");
    if (QFileInfo(older).isDir()) return older;
    const QString partial = older + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    QDir().mkpath(partial);
    for (const QString& name : QDir(current).entryList(QDir::Files | QDir::Hidden)) {
        QFile source(current + u'/' + name);
        QFile copy(partial + u'/' + name);
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
            qFatal("Cannot copy %s", qPrintable(name));
        const QByteArray bytes = source.readAll();
        copy.write(name.endsWith(QStringLiteral(".60C")) && name != QStringLiteral("Admin.60C") ? Older(bytes) : bytes);
    }
    if (!QDir().rename(partial, older)) qFatal("Could not store the older folder in %s", qPrintable(older));
    return older;
}

double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A start of the program on a folder of the older format against one on the same folder in the current format
// (argument 2: 1 older, 0 current): the open, then a refresh as the crew summary runs at every change of its date.
// Each iteration is a start of its own (a thread of its own, whose library state is new), so that every iteration
// after the first is a later start: a load writes nothing, and the older folder stays older until a crew member's
// lock is taken.
void BM_OlderFolder(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    const bool older = state.range(2) != 0;
    const QString folder = older ? OlderFolder(crew, years) : CrewFolderGenerator::Folder(crew, years);
    FreshProcess::Run(FreshProcess::kReadFloor, folder, CrewFolderGenerator::kFirstDay);  // into the system's cache
    std::vector<double> open, refresh;
    for (auto _ : state) {
        std::thread([&] {
            kytdb::KytDatabase database;
            const auto start = std::chrono::steady_clock::now();
            database.OpenDatabase(folder);
            const auto opened = std::chrono::steady_clock::now();
            database.Refresh();
            const auto refreshed = std::chrono::steady_clock::now();
            database.CloseDatabase();
            open.push_back(Milliseconds(start, opened));
            refresh.push_back(Milliseconds(opened, refreshed));
        }).join();
        state.SetIterationTime((open.back() + refresh.back()) / 1e3);
        if (std::getenv("KYT_BENCH_TRACE"))
            std::fprintf(stderr, "open %.1f ms, refresh %.1f ms\n", open.back(), refresh.back());
    }
    state.counters["open_ms"] = FreshProcess::Median(open);
    state.counters["refresh_ms"] = FreshProcess::Median(refresh);
}
BENCHMARK(BM_OlderFolder)
    ->Args({20, 1, 0})
    ->Args({20, 1, 1})
    ->Args({200, 1, 0})
    ->Args({200, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A start of its own (a thread whose library state is new): the open, and a refresh after it where asked.
void OpenAlone(const QString& folder, bool refresh) {
    std::thread([&] {
        kytdb::KytDatabase database;
        database.OpenDatabase(folder);
        if (refresh) database.Refresh();
        database.CloseDatabase();
    }).join();
}

// One start alone on the folder (argument 2: 1 older, 0 current), with nothing before it in the process, and a
// refresh after it when argument 3 is 1: what a count of instructions (valgrind --tool=callgrind
// --toggle-collect='kytdb::KytDatabase::OpenDatabase*' --toggle-collect='kytdb::KytDatabase::Refresh*') or of system
// calls (strace -f -c of the open alone at two sizes: the difference per crew member) measures of one.
void BM_OpenOnce(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    const QString folder = state.range(2) != 0 ? OlderFolder(crew, years) : CrewFolderGenerator::Folder(crew, years);
    const bool refresh = state.range(3) != 0;
    for (auto _ : state) {
        OpenAlone(folder, refresh);
    }
}
BENCHMARK(BM_OpenOnce)->ArgsProduct({{20, 200}, {1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

// How long ago, in nanoseconds, the folder's file changed last whose last change lies furthest back.
int64_t AgeOfOldestFile(const QString& folder) {
    QDateTime oldest = QDateTime::currentDateTimeUtc();
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        oldest = std::min(oldest, std::min(file.lastModified(), file.metadataChangeTime()));
    return oldest.msecsTo(QDateTime::currentDateTimeUtc()) * 1000000;
}

// BM_OpenOnce of the current format on the folder as another file system would give it (argument 2): 0 as this one
// gives it, 1 as one that gives no birth time and keeps whole seconds (ext4 with 128-byte inodes), 2 as if every file
// had been written just before the open, however long the open takes (under valgrind, seconds; every file time put
// after the clock): the test looks of FileStamp.
void BM_OpenOnceAs(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    const int look = static_cast<int>(state.range(2));
    const bool refresh = state.range(3) != 0;
    const QString folder = CrewFolderGenerator::Folder(crew, years);
    constexpr int64_t kSecond = 1000000000;
    if (look == 1) kytdb::FileStamp::SetTestLook({.tickNs = kSecond, .noBirth = true});
    if (look == 2) kytdb::FileStamp::SetTestLook({.agedNs = -AgeOfOldestFile(folder) - 60 * kSecond});
    for (auto _ : state) OpenAlone(folder, refresh);
    kytdb::FileStamp::SetTestLook({});
}
BENCHMARK(BM_OpenOnceAs)->ArgsProduct({{200}, {1}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
