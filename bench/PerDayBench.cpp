#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "bench/CrewFolderGenerator.h"
#include "bench/FirstUse.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/Collection.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotTotals.h"

using namespace kytdb;
using kytbench::CrewFolderGenerator;
namespace FirstUse = kytbench::FirstUse;

namespace {

constexpr int kCrew = 200;

// A folder of one crew member of a generated folder (with the folder's shared files), which the operations may
// change without touching the cached folder. It lies in memory when the system offers it: a save is put on the
// disk, and a disk's time for that would hide what the library itself spends.
class OneCrewMember {
public:
    explicit OneCrewMember(int years)
        : m_days(years * 365),
          m_dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                    ? QStringLiteral("/dev/shm/kyt-bench-XXXXXX")
                    : QDir::tempPath() + QStringLiteral("/kyt-bench-XXXXXX")) {
        const QString source = CrewFolderGenerator::Folder(kCrew, years);
        const QString own = CrewFolderGenerator::CrewName(0) + QLatin1Char('.');
        for (const QString& name : QDir(source).entryList(QDir::Files)) {
            if (name.startsWith(QStringLiteral("Crew")) && !name.startsWith(own)) continue;
            QFile::copy(source + QLatin1Char('/') + name, m_dir.path() + QLatin1Char('/') + name);
        }
        m_database.OpenDatabase(m_dir.path());
        m_pilot = m_database.Pilots()->Item(CrewFolderGenerator::CrewName(0));
        // Held as the main window holds the crew member it shows, which is what every save of the program meets.
        m_lock = std::make_unique<kytdb::CrewMemberLock>(m_dir.path(), CrewFolderGenerator::CrewName(0));
        m_lock->TryAcquire();
    }
    ~OneCrewMember() { m_database.CloseDatabase(); }

    const std::shared_ptr<Pilot>& Crew() const { return m_pilot; }

    // A day of the history, walking through its last nine tenths so that every total has a full window and no one
    // day stays in the caches.
    double DayAt(int64_t step) const {
        const int span = m_days - m_days / 10;
        return CrewFolderGenerator::kFirstDay + m_days / 10 + static_cast<int>((step * 7919) % span);
    }

private:
    int m_days;
    QTemporaryDir m_dir;
    KytDatabase m_database;
    std::shared_ptr<Pilot> m_pilot;
    std::unique_ptr<kytdb::CrewMemberLock> m_lock;
};

void BM_PerDay_FindDay(benchmark::State& state) {
    OneCrewMember crew(static_cast<int>(state.range(0)));
    const auto days = crew.Crew()->Days();
    int64_t step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(days->Item(crew.DayAt(++step))->Hours());
}
BENCHMARK(BM_PerDay_FindDay)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_PerDay_SaveDay(benchmark::State& state) {
    OneCrewMember crew(static_cast<int>(state.range(0)));
    const auto days = crew.Crew()->Days();
    // With the day's totals shown, so that the sums are kept up to date.
    benchmark::DoNotOptimize(days->Item(crew.DayAt(0))->Totals());
    int64_t step = 0;
    for (auto _ : state) {
        const auto hours = days->Item(crew.DayAt(++step))->Hours();
        hours->setFlightTime(hours->FlightTime() > 1.0f ? hours->FlightTime() - 0.1f : 2.0f);
        hours->Save(CrewFolderGenerator::kFirstDay + 8000.5);
    }
}
BENCHMARK(BM_PerDay_SaveDay)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_PerDay_SaveRemark(benchmark::State& state) {
    OneCrewMember crew(static_cast<int>(state.range(0)));
    const auto days = crew.Crew()->Days();
    int64_t step = 0;
    for (auto _ : state) {
        ++step;
        days->Item(crew.DayAt(step))
            ->setRemarks(step % 2 ? QStringLiteral("Checked by the chief pilot")
                                  : QStringLiteral("Standby at base, called out"));
    }
}
BENCHMARK(BM_PerDay_SaveRemark)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_PerDay_Totals(benchmark::State& state) {
    OneCrewMember crew(static_cast<int>(state.range(0)));
    const auto days = crew.Crew()->Days();
    int64_t step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(days->Item(crew.DayAt(++step))->Totals());
}
BENCHMARK(BM_PerDay_Totals)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_PerDay_Warnings(benchmark::State& state) {
    OneCrewMember crew(static_cast<int>(state.range(0)));
    const auto days = crew.Crew()->Days();
    int64_t step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(days->Item(crew.DayAt(++step))->Warnings()->Count());
}
BENCHMARK(BM_PerDay_Warnings)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_PerDay_SummaryColumns(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    const QString folder = CrewFolderGenerator::Folder(kCrew, years);
    KytDatabase database;
    database.OpenDatabase(folder);
    const double date = CrewFolderGenerator::kFirstDay + years * 365 - 1;
    // Once every crew member's days were read: the first pass after the open is what BM_FreshOpen measures.
    FirstUse::SummaryColumns(database, date);
    for (auto _ : state) FirstUse::SummaryColumns(database, date);
    state.counters["per_crew_member_us"] =
        benchmark::Counter(kCrew * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    database.CloseDatabase();
}
BENCHMARK(BM_PerDay_SummaryColumns)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
