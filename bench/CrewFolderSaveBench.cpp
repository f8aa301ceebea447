#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/CrewFolderGenerator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/support/FuseMirror.h"

using namespace kytdb;
using kytbench::CrewFolderGenerator;

namespace {

constexpr int kGeneratedCrew = 200;
constexpr int kYears = 1;
// Longer than the library waits before it trusts a file's or folder's times to show every later change.
constexpr std::chrono::milliseconds kSettle{3200};

// The first `crew` crew members of a generated folder, with its shared files, copied once for each benchmark and
// size and kept for the run, in memory when the system offers it: a save is put on the disk, and a disk's time for
// that would hide what the library spends, which is what grows with the folder (KYT_BENCH_ON_DISK=1 puts it in the
// system's folder for temporary files instead, to see the saves as a disk makes them). The first crew member's lock is
// held from the copy on, as the main window holds the crew member it shows.
QString FolderCopy(const QString& benchmark, int crew) {
    struct Copy {
        QTemporaryDir dir{QFileInfo(QStringLiteral("/dev/shm")).isWritable() &&
                                  qEnvironmentVariableIsEmpty("KYT_BENCH_ON_DISK")
                              ? QStringLiteral("/dev/shm/kyt-bench-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/kyt-bench-XXXXXX")};
        std::unique_ptr<CrewMemberLock> lock;
    };
    static std::map<QString, std::unique_ptr<Copy>> copies;
    // Gone with the application, before the library's own statics that the locks' release needs.
    if (copies.empty()) qAddPostRoutine([] { copies.clear(); });
    const QString key = benchmark + QLatin1Char('/') + QString::number(crew);
    if (const auto found = copies.find(key); found != copies.end()) return found->second->dir.path();
    // A copy whose crew member is opened as the main window opens them, after the folder, takes no lock here.
    const bool heldFromCopy = !benchmark.endsWith(QStringLiteral("-shown"));
    auto copy = std::make_unique<Copy>();
    const QString source = CrewFolderGenerator::Folder(kGeneratedCrew, kYears);
    QStringList kept;
    for (int n = 0; n < crew; ++n) kept << CrewFolderGenerator::CrewName(n) + QLatin1Char('.');
    for (const QString& name : QDir(source).entryList(QDir::Files)) {
        const bool keptFile =
            std::any_of(kept.begin(), kept.end(), [&](const QString& k) { return name.startsWith(k); });
        if (name.startsWith(QStringLiteral("Crew")) && !keptFile) continue;
        QFile::copy(source + QLatin1Char('/') + name, copy->dir.path() + QLatin1Char('/') + name);
    }
    if (heldFromCopy) {
        copy->lock = std::make_unique<CrewMemberLock>(copy->dir.path(), CrewFolderGenerator::CrewName(0));
        copy->lock->TryAcquire();
    }
    return copies.emplace(key, std::move(copy)).first->second->dir.path();
}

// The copy opened, and its first crew member's days, with the totals of a day shown as the window shows them, so
// that the sums are kept up to date. The copy is then left to settle (the times of its files and of the folder more
// than three seconds old), so that a refresh finds them as the window finds what nobody wrote in the last seconds.
class CrewFolder {
public:
    CrewFolder(const QString& benchmark, int crew) : CrewFolder(FolderCopy(benchmark, crew)) {}
    // The folder at that path (a mirror of a copy).
    explicit CrewFolder(const QString& folder) {
        m_database.OpenDatabase(folder);
        m_pilot = m_database.Pilots()->Item(CrewFolderGenerator::CrewName(0));
        m_days = m_pilot->Days();
        benchmark::DoNotOptimize(m_days->Item(DayAt(0))->Totals());
        std::this_thread::sleep_for(kSettle);
    }
    ~CrewFolder() { m_database.CloseDatabase(); }

    const std::shared_ptr<Pilot>& Crew() const { return m_pilot; }

    // A change of one day's flight time, saved as the window saves a day; the dates walk the year.
    void SaveDay(int64_t step) {
        const auto hours = m_days->Item(DayAt(step))->Hours();
        hours->setFlightTime(hours->FlightTime() > 1.0f ? hours->FlightTime() - 0.1f : 2.0f);
        hours->Save(CrewFolderGenerator::kFirstDay + 8000.5);
    }

private:
    static double DayAt(int64_t step) {
        constexpr int kDays = kYears * 365;
        return CrewFolderGenerator::kFirstDay + kDays / 10 + static_cast<int>((step * 7919) % (kDays - kDays / 10));
    }

    KytDatabase m_database;
    std::shared_ptr<Pilot> m_pilot;
    std::shared_ptr<PilotDays> m_days;
};

// What the main window does before every day save and on opening a crew member: the crew member's files are looked
// at again, and read again only where another program changed them.
void BM_CrewFolder_Refresh(benchmark::State& state) {
    CrewFolder folder(QStringLiteral("refresh"), static_cast<int>(state.range(0)));
    for (auto _ : state) folder.Crew()->Refresh();
}
BENCHMARK(BM_CrewFolder_Refresh)->Arg(1)->Arg(kGeneratedCrew)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A day saved in the main window: the refresh, then the save.
void BM_CrewFolder_RefreshAndSaveDay(benchmark::State& state) {
    CrewFolder folder(QStringLiteral("refresh-save"), static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        folder.Crew()->Refresh();
        folder.SaveDay(++step);
    }
}
BENCHMARK(BM_CrewFolder_RefreshAndSaveDay)
    ->Arg(1)
    ->Arg(kGeneratedCrew)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// A new latest day saved in the main window: the refresh, the save, and the crew member's settings written with the
// new date of their last entry (a whole-file save by rename, which changes the data folder).
void BM_CrewFolder_RefreshAndSaveNewDay(benchmark::State& state) {
    CrewFolder folder(QStringLiteral("refresh-save-new"), static_cast<int>(state.range(0)));
    const auto settings = folder.Crew()->Settings();
    int64_t step = 0;
    for (auto _ : state) {
        folder.Crew()->Refresh();
        folder.SaveDay(++step);
        settings->setLastEntryDate(CrewFolderGenerator::kFirstDay + kYears * 365 + static_cast<double>(step));
        settings->Save();
    }
}
BENCHMARK(BM_CrewFolder_RefreshAndSaveNewDay)
    ->Arg(1)
    ->Arg(5)
    ->Arg(kGeneratedCrew)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// The save alone with the crew member's lock held, as every save of a program that shows the crew member is made: the
// folder opened first, then the crew member opened as the main window opens them (their lock taken, and their files
// found under it to be those the crew list was read from), then their days saved. KYT_BENCH_SAVES sets the number of
// saves (20,000), so that two runs of different counts give what one save costs in system calls.
void BM_CrewFolder_SaveDayShown(benchmark::State& state) {
    CrewFolder folder(QStringLiteral("save-shown"), static_cast<int>(state.range(0)));
    CrewMemberLock window(Data::GetDataDirectory(), CrewFolderGenerator::CrewName(0));
    window.TryAcquire();
    Data::RefuseChangedPilot(CrewFolderGenerator::CrewName(0));
    int64_t step = 0;
    for (auto _ : state) folder.SaveDay(++step);
}
BENCHMARK(BM_CrewFolder_SaveDayShown)
    ->Arg(1)
    ->Arg(kGeneratedCrew)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(qEnvironmentVariableIntValue("KYT_BENCH_SAVES") > 0 ? qEnvironmentVariableIntValue("KYT_BENCH_SAVES")
                                                                     : 20000);

// The bytes this process has read so far (/proc/self/io), through every file system.
qint64 BytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
    }
    return 0;
}

// The same saves of the crew member shown, through a FUSE mirror of the copy (bindfs, mounted in a mount namespace of
// this thread's own): a folder whose locks stay on this computer, where every save under the hold opens the file it
// replaces and compares it with what this program last read or wrote there. Skipped where no mirror can be made (not
// root, no /dev/fuse, no bindfs). Counts the bytes read per save. KYT_BENCH_SAVES sets the number of saves (2,000).
void BM_CrewFolder_SaveDayShownThroughAMirror(benchmark::State& state) {
    const QString copy = FolderCopy(QStringLiteral("save-mirror-shown"), static_cast<int>(state.range(0)));
    const QTemporaryDir points;
    const QString mounted = points.filePath(QStringLiteral("mirror"));
    const kyttest::FuseMirror mirror(copy, mounted);
    if (!mirror.Why().isEmpty()) {
        // Kept: older versions of the benchmark library keep the text's pointer.
        static std::string why;
        why = mirror.Why().toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    CrewFolder folder(mounted);
    CrewMemberLock window(Data::GetDataDirectory(), CrewFolderGenerator::CrewName(0));
    window.TryAcquire();
    Data::RefuseChangedPilot(CrewFolderGenerator::CrewName(0));
    int64_t step = 0;
    const qint64 readBefore = BytesRead();
    for (auto _ : state) folder.SaveDay(++step);
    state.counters["read_bytes_per_save"] =
        static_cast<double>(BytesRead() - readBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrewFolder_SaveDayShownThroughAMirror)
    ->Arg(kGeneratedCrew)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(qEnvironmentVariableIntValue("KYT_BENCH_SAVES") > 0 ? qEnvironmentVariableIntValue("KYT_BENCH_SAVES")
                                                                     : 2000);

// The save alone, as the library's own users make it: every write of it passes the write gate.
void BM_CrewFolder_SaveDay(benchmark::State& state) {
    CrewFolder folder(QStringLiteral("save"), static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) folder.SaveDay(++step);
}
BENCHMARK(BM_CrewFolder_SaveDay)->Arg(1)->Arg(kGeneratedCrew)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
