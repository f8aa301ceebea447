// How long a crew member with a long logbook and many aircraft types waits for the summary of experience, its
// report and the past experience window.
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "kyt/app/MKyt.h"
#include "kyt/experience/frmPilotExperienceSummary.h"
#include "kyt/experience/frmPilotPastExperience.h"
#include "kyt/reports/rptPilotExperienceSummary.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "platform/report/ReportServices.h"

namespace {

constexpr int kYears = 20;
constexpr int kTypes = 40;
// 1 January 2000.
constexpr double kFirstDay = 36526;
constexpr double kLastDay = kFirstDay + kYears * 365 - 1;
const QString kPilot = QStringLiteral("Long Logbook");

// Nothing to ask: the benchmark never shows a dialog.
class NoServices : public kyt::platform::ReportServices {
public:
    bool AskPrint(QPrinter&, QWidget*) override { return false; }
    QString AskExportPath(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void ShowError(QWidget*, const QString&) override {}
    void ShowModal(QDialog&) override {}
};

// One crew member with a logbook entry on every day of twenty years, spread over forty aircraft of forty types
// (every other one multi-engined), each type with past experience and a remark, kept per aircraft type. Written in
// memory where the system offers it: every save is put on the disk.
class LongLogbookFolder {
public:
    LongLogbookFolder()
        : m_folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/kyt-bench-XXXXXX")
                                                                      : QDir::tempPath() + "/kyt-bench-XXXXXX") {
        auto& database = kyt::MKyt::GetDatabase();
        database.OpenDatabase(Path());
        database.Pilots()->Add(kPilot)->Save();
        const auto pilot = database.Pilots()->Item(kPilot);
        const auto settings = pilot->Settings();
        settings->setPastExperienceHoursTotalling(kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward);
        settings->setPastExperienceReferenceDate(kFirstDay - 1);
        settings->Save();
        for (int type = 0; type < kTypes; ++type) {
            const auto aircraft = database.Aircraft()->Add(QStringLiteral("VH-%1").arg(type, 3, 10, QChar(u'0')));
            aircraft->setTheType(TypeName(type));
            aircraft->setEngines(type % 2 == 0 ? kytdb::kytSingleEngine : kytdb::kytMultiEngine);
            aircraft->Save();
            m_aircraft.push_back(aircraft->ID());
        }
        for (int day = 0; day < kYears * 365; ++day) {
            const auto entry = pilot->Logbook()->Item(kFirstDay + day)->Add();
            entry->setAircraftID(m_aircraft[static_cast<size_t>(day % kTypes)]);
            (day % 3 == 0 ? entry->CoPilot() : entry->Command())->setDay(1.5f);
            entry->Dual()->setNight(day % 5 == 0 ? 0.5f : 0.0f);
            entry->setInstrumentFlight(0.3f);
            entry->setInstructor(1 + day % 3, 0.2f);
            entry->Save();
        }
        const auto types = pilot->AircraftTypes();
        for (int16_t position = 1; position <= types->Count(); ++position) {
            const auto type = types->Item(position);
            type->setRemarks(QStringLiteral("Endorsed in %1 with a remark long enough to be cut").arg(1980 + position));
            type->PastExperience()->SingleEngineCommand()->setDay(100.0f + position);
            type->Save();
        }
    }
    QString Path() const { return m_folder.path() + u'/'; }
    // Opens the folder afresh, so that what the windows read first costs what it costs a user.
    std::shared_ptr<kytdb::Pilot> Reopened() {
        auto& database = kyt::MKyt::GetDatabase();
        database.CloseDatabase();
        database.OpenDatabase(Path());
        return database.Pilots()->Item(kPilot);
    }

private:
    static QString TypeName(int type) { return QStringLiteral("TYPE-%1").arg(type, 2, 10, QChar(u'0')); }
    QTemporaryDir m_folder;
    std::vector<int16_t> m_aircraft;
};

LongLogbookFolder& Folder() {
    static LongLogbookFolder folder;
    return folder;
}

// Each iteration opens the folder (not timed) and then loads the window or lays out the report.
template <class Load>
void Measure(benchmark::State& state, Load load) {
    auto& folder = Folder();
    for (auto _ : state) {
        state.PauseTiming();
        const auto pilot = folder.Reopened();
        state.ResumeTiming();
        load(pilot);
    }
}

void BM_ExperienceSummaryWindow(benchmark::State& state) {
    int rows = 0;
    Measure(state, [&rows](const std::shared_ptr<kytdb::Pilot>& pilot) {
        kyt::frmPilotExperienceSummary window;
        if (!window.Load(pilot, kLastDay)) std::abort();
        rows = window.grdTotals->RowCount();
    });
    // The aircraft types and the totals row.
    state.counters["rows"] = rows;
}

void BM_ExperienceSummaryReport(benchmark::State& state) {
    const double start = state.range(0) == 0 ? 0.0 : kFirstDay + 365;
    size_t pages = 0;
    Measure(state, [start, &pages](const std::shared_ptr<kytdb::Pilot>& pilot) {
        kyt::rptPilotExperienceSummary report(std::make_shared<NoServices>());
        report.Load(*pilot, kLastDay, start);
        pages = report.Report().Pages().size();
    });
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_PastExperienceWindow(benchmark::State& state) {
    Measure(state, [](const std::shared_ptr<kytdb::Pilot>& pilot) {
        kyt::frmPilotPastExperience window;
        if (!window.Load(pilot, kLastDay)) std::abort();
    });
}

}  // namespace

BENCHMARK(BM_ExperienceSummaryWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ExperienceSummaryReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PastExperienceWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
