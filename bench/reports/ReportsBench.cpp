// The day record report of one crew member over 20 years (7,300 days) of the generated folder: its record set
// built by Load, and its layout into pages; and the batch of the all-crew reports, 200 crew members over one month,
// printed to one PDF file.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "bench/CrewFolderGenerator.h"
#include "kyt/app/MKyt.h"
#include "kyt/reports/AllPilotsReports.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"

using kytbench::CrewFolderGenerator;

namespace {

// Times one crew member's day record report in two separate stages, Load and page layout, and then
// the batch print for the whole crew. Each benchmark holds an OpenFolder, which opens the
// generated folder in the application's shared database before the timed loop and closes it when
// the benchmark returns. The reports and the batch therefore need it alive throughout.
constexpr int kCrew = 200;
constexpr int kYears = 20;
constexpr double kFirstDay = CrewFolderGenerator::kFirstDay;
// The last day itself counts, hence the - 1: 20 * 365 = 7,300 days end at kFirstDay + 7299. Leap
// days are not added.
constexpr double kLastDay = kFirstDay + kYears * 365 - 1;

class OpenFolder {
public:
    OpenFolder() { kyt::MKyt::GetDatabase().OpenDatabase(CrewFolderGenerator::Folder(kCrew, kYears)); }
    ~OpenFolder() { kyt::MKyt::GetDatabase().CloseDatabase(); }
    std::shared_ptr<kytdb::Pilot> First() const { return kyt::MKyt::GetDatabase().Pilots()->Item(1); }
};

void BM_DayRecord_Load20Years(benchmark::State& state) {
    OpenFolder folder;
    const auto pilot = folder.First();
    for (auto _ : state) {
        kyt::rptPilotKYT report;
        report.Load(*pilot, kFirstDay, kLastDay, true);
        benchmark::DoNotOptimize(report.Report().Layout().DataSource()->RecordCount());
    }
}
BENCHMARK(BM_DayRecord_Load20Years)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DayRecord_LayOut20Years(benchmark::State& state) {
    OpenFolder folder;
    const auto pilot = folder.First();
    int pages = 0;
    for (auto _ : state) {
        // Building and loading a new report stays off the clock, so the time is that of Pages,
        // plus the report's destruction at the end of the pass.
        state.PauseTiming();
        kyt::rptPilotKYT report;
        report.Load(*pilot, kFirstDay, kLastDay, true);
        state.ResumeTiming();
        pages = static_cast<int>(report.Report().Pages().size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DayRecord_LayOut20Years)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Batch_200CrewOneMonthToPdf(benchmark::State& state) {
    OpenFolder folder;
    QTemporaryDir output;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.filePath(QStringLiteral("batch.pdf")));
        // From kLastDay - 30 to kLastDay is 31 days with both ends counted.
        kyt::AllPilotsReports::PrintBatch(printer, kLastDay - 30, kLastDay, true);
    }
}
BENCHMARK(BM_Batch_200CrewOneMonthToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
