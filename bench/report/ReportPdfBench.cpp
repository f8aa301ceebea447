#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "platform/report/Report.h"
#include "platform/report/ReportServices.h"

using namespace kyt::platform;

namespace {

constexpr int kPages = 300;

// Nothing to ask: the benchmark never shows a dialog.
class NoServices : public ReportServices {
public:
    bool AskPrint(QPrinter&, QWidget*) override { return false; }
    QString AskExportPath(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void ShowError(QWidget*, const QString&) override {}
    void ShowModal(QDialog&) override {}
};

// A list report of the currency checks report's shape: a report header, headings and a page footer with the page
// count on every page, and four text columns per line, one of them too long for its box. A round other than 0 gives
// the long texts a mark of its own, so that the report has texts no report had before.
std::unique_ptr<Report> ListReport(int count, int round = 0) {
    auto report = std::make_unique<Report>(std::make_shared<NoServices>());
    ReportLayout& layout = report->Layout();
    layout.setTitle(QStringLiteral("Benchmark"));
    ReportSection& header = layout.Section(ReportSectionKind::ReportHeader);
    header.AddLabel(QStringLiteral("lblTitle"), {0, 0, 9000, 420}, QStringLiteral("PILOT DETAILS & CURRENCY"));
    header.setHeight(600);
    ReportSection& pageHeader = layout.Section(ReportSectionKind::PageHeader);
    ReportSection& detail = layout.Section(ReportSectionKind::Detail);
    const char* fields[] = {"Name", "Due", "Days", "Completed"};
    for (int column = 0; column < 4; ++column) {
        const QRect place(column * 2400, 45, 2300, 270);
        pageHeader.AddLabel(QString(), place, QString::fromLatin1(fields[column])).setBold(true);
        detail.AddTextBox(QString(), place, QString::fromLatin1(fields[column]));
    }
    pageHeader.AddLine(QStringLiteral("linHeadings"), 0, 360, 9700, 360);
    pageHeader.setHeight(420);
    detail.setHeight(360);
    ReportSection& footer = layout.Section(ReportSectionKind::PageFooter);
    footer.AddLabel(QStringLiteral("lblPage"), {0, 120, 9700, 270}, QStringLiteral("Page: %p of %P"));
    footer.setHeight(390);
    auto records = std::make_shared<ReportRecordset>();
    for (const char* field : fields) records->AppendField(QString::fromLatin1(field), ReportFieldType::Text);
    for (int record = 0; record < count; ++record) {
        records->AddNew();
        QString name = QStringLiteral("Emergency procedures recurrent training %1").arg(record);
        if (round != 0) name += QStringLiteral(" r%1").arg(round);
        records->SetValue(record, "Name", name);
        records->SetValue(record, "Due", QStringLiteral("2024-03-%1").arg(record % 28 + 1, 2, 10, QChar('0')));
        records->SetValue(record, "Days", QStringLiteral("%1 days").arg(record % 400));
        records->SetValue(record, "Completed", QStringLiteral("2023-03-01"));
    }
    layout.setDataSource(records);
    return report;
}

// Where the PDF files go: a temporary folder, or the folder KYT_BENCH_REPORT_PDF names, so that the files of two
// builds can be compared.
QString PdfPath(const QTemporaryDir& folder, const char* name) {
    const QString kept = qEnvironmentVariable("KYT_BENCH_REPORT_PDF");
    return (kept.isEmpty() ? folder.path() : kept) + u'/' + QString::fromLatin1(name);
}

// A mark no report of this run had before.
int NewRound() {
    static int round = 0;
    return ++round;
}

// The fewest records that fill kPages pages.
int RecordsForPages() {
    int low = 1;
    int high = kPages * 100;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ListReport(middle)->Pages().size() < static_cast<size_t>(kPages)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void BM_Report300PagesToPdf(benchmark::State& state) {
    static const int records = RecordsForPages();
    QTemporaryDir folder;
    size_t pages = 0;
    for (auto _ : state) {
        auto report = ListReport(records);
        if (!report->ExportPdf(PdfPath(folder, "report.pdf"))) state.SkipWithError("export failed");
        pages = report->Pages().size();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["records"] = records;
}
BENCHMARK(BM_Report300PagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// As above, each time with long texts of its own: what the first report of its kind costs.
void BM_Report300PagesToPdfNewTexts(benchmark::State& state) {
    static const int records = RecordsForPages();
    QTemporaryDir folder;
    for (auto _ : state) {
        auto report = ListReport(records, NewRound());
        if (!report->ExportPdf(PdfPath(folder, "new-texts.pdf"))) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_Report300PagesToPdfNewTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Report300PagesLayoutOnly(benchmark::State& state) {
    static const int records = RecordsForPages();
    for (auto _ : state) benchmark::DoNotOptimize(ListReport(records)->Pages().size());
}
BENCHMARK(BM_Report300PagesLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Report300PagesLayoutOnlyNewTexts(benchmark::State& state) {
    static const int records = RecordsForPages();
    for (auto _ : state) benchmark::DoNotOptimize(ListReport(records, NewRound())->Pages().size());
}
BENCHMARK(BM_Report300PagesLayoutOnlyNewTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
