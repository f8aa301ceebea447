// The crew summary window on the generated folder of 200 crew members with 20 years each, 13 summary columns
// shown: its refresh (the library reloads every file, then the grid is filled), the grid's fill alone, and the
// list of currency checks due that the window offers at its first activation.
#include <benchmark/benchmark.h>

#include <QDateEdit>
#include <QSet>

#include "bench/CrewFolderGenerator.h"
#include "kyt/app/MKyt.h"
#include "kyt/summary/frmPilotSum.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/grid/KytGrid.h"

using kytbench::CrewFolderGenerator;

namespace {

constexpr int kCrew = 200;
constexpr int kYears = 20;
constexpr int kColumns = 13;

// The generated folder open with its first 13 summary columns shown, and the window on its last recorded day.
// The folder's columns are switched on again afterwards.
class SummaryWindow {
public:
    SummaryWindow() {
        kyt::MKyt::GetDatabase().OpenDatabase(CrewFolderGenerator::Folder(kCrew, kYears));
        ShowColumns(kColumns);
        window.Form_Load();
        window.dtpNewDate->setDate(kytdb::OleDate::ToDate(LastDay()));
        window.RefreshList();
    }
    ~SummaryWindow() {
        ShowColumns(0);
        kyt::MKyt::GetDatabase().CloseDatabase();
    }
    static double LastDay() { return CrewFolderGenerator::kFirstDay + kYears * 365 - 1; }

    kyt::frmPilotSum window;

private:
    // The first `count` columns that the crew summary shows for the folder's crew, or every column for 0.
    static void ShowColumns(int count) {
        kytdb::KytDatabase& database = kyt::MKyt::GetDatabase();
        SetVisible([](const kytdb::SummaryItemSetup&) { return true; });
        if (count == 0) return;
        QSet<QString> shown;
        const auto items = database.PilotsSummaryItems(database.Pilots()->All());
        for (const auto& item : *items) {
            if (shown.size() < count) shown.insert(Key(*item->SummaryItem()));
        }
        SetVisible([&](const kytdb::SummaryItemSetup& setup) { return shown.contains(Key(setup)); });
    }
    static QString Key(const kytdb::SummaryItemSetup& setup) {
        return QString::number(setup.TheType()) + u'_' + QString::number(setup.TypeIndex());
    }
    template <typename Rule>
    static void SetVisible(Rule visible) {
        const auto setups = kyt::MKyt::GetDatabase().SummaryItemSetups();
        for (const auto& setup : *setups) {
            setup->setVisible(visible(*setup));
            setup->Save();
        }
    }
};

void BM_Summary_RefreshList(benchmark::State& state) {
    SummaryWindow summary;
    for (auto _ : state) summary.window.RefreshList();
    state.counters["rows"] = summary.window.grdPilotSum->RowCount();
    state.counters["columns"] = summary.window.grdPilotSum->ColumnCount() - 1;
}
BENCHMARK(BM_Summary_RefreshList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Summary_GridFill(benchmark::State& state) {
    SummaryWindow summary;
    // The crew group "Everyone" again: the grid is filled without reloading the folder.
    for (auto _ : state) summary.window.ShowCrewGroup(1);
}
BENCHMARK(BM_Summary_GridFill)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Summary_CurrencyChecksDue(benchmark::State& state) {
    SummaryWindow summary;
    size_t due = 0;
    for (auto _ : state) due = kyt::MKyt::CurrencyChecksDue(SummaryWindow::LastDay()).size();
    state.counters["due"] = static_cast<double>(due);
}
BENCHMARK(BM_Summary_CurrencyChecksDue)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
