#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "kytdb/core/RecordFile.h"
#include "kytdb/records/Database.h"

using namespace kytdb;

namespace {

constexpr int32_t kFirstDay = 36526;  // 1 January 2000

// A crew member who recorded every day of the given number of years, with flying on most of them.
class GeneratedCrewMember {
public:
    explicit GeneratedCrewMember(int years) {
        const QString stem = m_dir.path() + QStringLiteral("/Generated");
        std::vector<QByteArray> file;
        m_days = years * 365;
        for (int32_t i = 0; i < m_days; ++i) file.push_back(Day(kFirstDay + i).ToBytes());
        RecordFile(stem + DayStore::kDayFileExtension, DayRecord::kLength, QStringLiteral("pilot")).RewriteAll(file);
        Database::OpenDayStore(stem, m_store, {});
        Database::CloseDayFiles(m_store);
    }

    DayStore& Store() { return m_store; }
    // A day of the history, walking through it so that no one day stays cached.
    int32_t DayAt(int64_t step) const { return kFirstDay + static_cast<int32_t>((step * 7919) % m_days); }
    int32_t LastDay() const { return kFirstDay + m_days - 1; }

private:
    static DayRecord Day(int32_t day) {
        DayRecord r;
        r.DayNumber = day;
        r.FlightTime = (day % 3 == 0) ? 0 : 10 + day % 70;
        r.DutyDay = r.FlightTime + 20;
        r.NightLandings = day % 5 == 0 ? 1 : 0;
        r.InstrumentFlightCheck = day % 97 == 0 ? -1 : 0;
        r.ModifiedDateTimeUTC = day;
        return r;
    }

    QTemporaryDir m_dir;
    DayStore m_store;
    int32_t m_days = 0;
};

void BM_FindDay(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    int64_t step = 0;
    bool notFound = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Database::GetDayRecord(crew.Store(), crew.DayAt(++step), notFound));
    }
}
BENCHMARK(BM_FindDay)->Arg(1)->Arg(10)->Arg(20);

void BM_SaveDay(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    // With the sums in use, as they are once totals have been shown.
    benchmark::DoNotOptimize(Database::SumFieldOverDays(crew.Store(), dbDayFieldFlightTime, crew.LastDay(), 365));
    int64_t step = 0;
    bool notFound = false;
    for (auto _ : state) {
        DayRecord day = Database::GetDayRecord(crew.Store(), crew.DayAt(++step), notFound);
        day.FlightTime += 1;
        Database::PutDayRecord(day, crew.Store());
    }
}
BENCHMARK(BM_SaveDay)->Arg(1)->Arg(10)->Arg(20);

void BM_SaveNewLatestDay(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(Database::SumFieldOverDays(crew.Store(), dbDayFieldFlightTime, crew.LastDay(), 365));
    int32_t next = crew.LastDay();
    for (auto _ : state) {
        DayRecord day;
        day.DayNumber = ++next;
        day.FlightTime = 12;
        Database::PutDayRecord(day, crew.Store());
    }
}
BENCHMARK(BM_SaveNewLatestDay)->Arg(1)->Arg(10)->Arg(20)->Iterations(2000);

void BM_Sum365Days(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Database::SumFieldOverDays(crew.Store(), dbDayFieldFlightTime, crew.DayAt(++step), 365));
    }
}
BENCHMARK(BM_Sum365Days)->Arg(1)->Arg(10)->Arg(20);

void BM_DaysUntilLapse90(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Database::DaysUntilFieldTotalLapses(crew.Store(), dbDayFieldInstrumentFlightCheck, crew.LastDay(), 90, 1));
    }
}
BENCHMARK(BM_DaysUntilLapse90)->Arg(1)->Arg(10)->Arg(20);

void BM_DueAndRequired90(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Database::GetDueAndRequired(crew.Store(), dbDayFieldNightLandings, crew.DayAt(++step), 90, 3));
    }
}
BENCHMARK(BM_DueAndRequired90)->Arg(1)->Arg(10)->Arg(20);

void BM_RangeList365Days(benchmark::State& state) {
    GeneratedCrewMember crew(static_cast<int>(state.range(0)));
    int64_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Database::GetDayRecordsInRange(crew.Store(), crew.DayAt(++step), 365, false));
    }
}
BENCHMARK(BM_RangeList365Days)->Arg(1)->Arg(10)->Arg(20);

}  // namespace
