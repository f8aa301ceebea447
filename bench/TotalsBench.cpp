#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/LibraryServices.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/core/Collection.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/SummaryItemValues.h"
#include "kytdb/data/TotalsBuilder.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayStore.h"
#include "kytdb/records/FlightTakeoffsLandingsMiscBits.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "kytdb/settings/PilotTotals.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/passwordhash/PasswordHash.h"

using namespace kytdb;

namespace {

constexpr int32_t kFirstDay = 36526;  // 1 January 2000
// Where a settings file keeps its password hash.
constexpr int kPasswordHashOffset = 10143;
constexpr int kPasswordHashWidth = 60;

DayRecord GeneratedDay(int32_t day, int crewMember) {
    const int32_t n = day + crewMember * 13;
    DayRecord r;
    r.DayNumber = day;
    const bool rest = n % 9 == 0 || n % 9 == 1;  // two days of rest every nine
    r.FlightTime = rest || n % 3 == 0 ? 0 : 10 + n % 70;
    r.DutyDay = rest ? 0 : r.FlightTime + 20;
    r.InstrumentFlightTime = r.FlightTime / 4;
    r.InstrumentGround = n % 17 == 0 ? 10 : 0;
    r.NightFlightTime = r.FlightTime / 3;
    r.NightTakeOffs = n % 5 == 0 ? 1 : 0;
    r.NightLandings = n % 7 == 0 ? 1 : 0;
    r.InstrumentFlightCheck = n % 97 == 0 ? -1 : 0;
    for (int16_t kind = 1; kind <= 6; ++kind) r.setApproach(kind, n % (11 + 5 * kind) == 0 ? -1 : 0);
    r.Sectors = rest ? 0 : static_cast<int32_t>(n % 4);
    FlightTakeoffsLandingsMiscBits bits;
    bits.setTakeoffs(static_cast<int16_t>(r.Sectors));
    bits.setLandings(static_cast<int16_t>(r.Sectors));
    r.FlightTakeoffsLandingsMiscBits = bits.Value();
    r.ModifiedDateTimeUTC = day;
    return r;
}

// Every running total switched on: four flight totals with a maximum, two of them starting afresh after days of
// rest, and every approach tracked.
void SwitchOnEveryTotal(const QString& name) {
    auto s = Data::GetPilotSettings(name);
    const std::array<int16_t, 4> resets{0, 2, 0, 3};
    for (int16_t i = 1; i <= 4; ++i) {
        s->FlightTotal(i)->setEnabled(true);
        s->FlightTotal(i)->setDaysResetOnConsecutiveDaysRest(resets[static_cast<size_t>(i - 1)]);
    }
    for (int16_t i = 1; i <= 6; ++i) s->InstrumentApproach(i)->setEnabled(true);
    s->Save();
}

// A data folder of `crew` crew members, each of whom recorded every day of the given number of years.
class GeneratedFolder {
public:
    GeneratedFolder(int crew, int years) {
        // What the root object does first: the rule sets and the day store the settings reach.
        LibraryServices::Install();
        SetupOptionsAll::SetPasswordHashCost(4);
        m_days = years * 365;
        for (int c = 0; c < crew; ++c) {
            std::vector<QByteArray> file;
            file.reserve(static_cast<size_t>(m_days));
            for (int32_t i = 0; i < m_days; ++i) file.push_back(GeneratedDay(kFirstDay + i, c).ToBytes());
            RecordFile(
                m_dir.path() + QStringLiteral("/Crew%1").arg(c, 3, 10, QLatin1Char('0')) + DayStore::kDayFileExtension,
                DayRecord::kLength, QStringLiteral("pilot"))
                .RewriteAll(file);
        }
        Data::OpenDatabase(m_dir.path());
        for (int16_t i = 1; i <= Data::GetPilotCount(); ++i) SwitchOnEveryTotal(Data::GetPilotNameAt(i));
        // Every column of the crew summary shown.
        const auto setups = SummaryItemSetups().All();
        for (const auto& setup : *setups) {
            setup->setVisible(true);
            setup->Save();
        }
    }

    ~GeneratedFolder() { Data::CloseDatabase(); }

    QString Path() const { return m_dir.path(); }

    // A day of the history, walking through its last nine tenths so that every total has a full window.
    double DayAt(int64_t step) const {
        const int32_t span = m_days - m_days / 10;
        return kFirstDay + m_days / 10 + static_cast<int32_t>((step * 7919) % span);
    }
    double LastDay() const { return kFirstDay + m_days - 1; }

private:
    QTemporaryDir m_dir;
    int32_t m_days = 0;
};

void BM_AllTotalsOfOneDay(benchmark::State& state) {
    GeneratedFolder folder(1, static_cast<int>(state.range(0)));
    const QString name = Data::GetPilotNameAt(1);
    int64_t step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Data::GetPilotTotals(name, folder.DayAt(++step)));
}
BENCHMARK(BM_AllTotalsOfOneDay)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The first open of a folder of the older format, whose settings files keep no password hash: each is hashed at
// the product's cost as it is read.
void BM_OpenOlderDatabase(benchmark::State& state) {
    GeneratedFolder folder(static_cast<int>(state.range(0)), 1);
    Data::CloseDatabase();
    QDir dir(folder.Path());
    std::vector<std::pair<QString, QByteArray>> olderFiles;
    for (const QString& name : dir.entryList({QStringLiteral("Crew*.60C")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        bytes.replace(kPasswordHashOffset, kPasswordHashWidth, QByteArray(kPasswordHashWidth, '\0'));
        olderFiles.emplace_back(file.fileName(), bytes);
    }
    SetupOptionsAll::SetPasswordHashCost(kyt::platform::PasswordHash::kProductCost);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [path, bytes] : olderFiles) {
            QFile file(path);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(bytes);
        }
        state.ResumeTiming();
        Data::OpenDatabase(folder.Path());
    }
    SetupOptionsAll::SetPasswordHashCost(4);
}
BENCHMARK(BM_OpenOlderDatabase)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
