/*
 * Lays a report out once and feeds its pages to the preview, the printer or an export. Each
 * printing or export call raises the request count, finishes the layout through the engine, hands
 * a page source to ReportOutput and lets Finish turn the outcome into a bool, a notice or an Error
 * signal. The engine is made when first needed and then kept, so a layout stopped halfway goes on
 * where it was. The preview pointer is set while Show runs, and is the window that exports and
 * error messages go over.
 */
#include "platform/report/Report.h"

#include <QPrinter>

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportProgress.h"
#include "platform/report/ReportServices.h"

namespace kyt::platform {
namespace {

// Records laid out between two looks at the progress: one, whose text may take long to fit, and the look costs
// little.
constexpr int kRecordsPerLook = 1;

}  // namespace

Report::Report(std::shared_ptr<ReportServices> services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// Defined here, where ReportEngine is a complete type, as the unique_ptr that holds it needs.
Report::~Report() = default;

ReportEngine& Report::Engine() {
    // The engine refers to m_layout and does not copy it; m_layout is declared before m_engine and
    // so outlives it.
    if (!m_engine) m_engine = std::make_unique<ReportEngine>(m_layout);
    return *m_engine;
}

bool Report::LayOutMore(int records) {
    return Engine().Step(records);
}

int Report::PageCount() const {
    return m_engine ? m_engine->PageCount() : 0;
}

int Report::LayOutAll() {
    while (!Engine().Step(1000)) {
    }
    return PageCount();
}

bool Report::LayOutAll(ReportProgress& progress) {
    ReportEngine& engine = Engine();
    while (!engine.Step(kRecordsPerLook)) {
        if (!progress.Reached(ReportProgress::Stage::LayingOut, engine.RecordsLaidOut(), engine.RecordCount()))
            return false;
    }
    return true;
}

bool Report::LaidOut() const {
    return m_engine && m_engine->Done();
}

bool Report::LayOutUnder(ReportProgress* progress) {
    if (progress == nullptr) {
        LayOutAll();
        return true;
    }
    return LayOutAll(*progress);
}

std::unique_ptr<ReportProgress> Report::ProgressOver(QWidget* owner) {
    return m_services->Progress(owner, m_layout.Title());
}

const ReportPage& Report::Page(int number) {
    return Engine().Page(number);
}

const std::vector<ReportPage>& Report::Pages() {
    return Engine().Pages();
}

ReportOutput::PageSource Report::PageSource() {
    // The source refers to this report and must not outlive it.
    return [this](int number) -> const ReportPage& { return Page(number); };
}

void Report::Show(QWidget* owner) {
    ReportPreview preview(*this, owner);
    m_preview = &preview;
    m_services->ShowModal(preview);
    m_preview = nullptr;
}

ReportPreview* Report::Preview() const {
    return m_preview.data();
}

void Report::Unload() {
    if (m_preview) m_preview->reject();
}

bool Report::PrintReport(bool showDialog, QWidget* owner) {
    ++m_requests;
    QWidget* const over = owner != nullptr ? owner : static_cast<QWidget*>(m_preview.data());
    // The progress made here ends with this statement, before the print dialog opens; the printing
    // gets a fresh one below.
    if (!LaidOut() && !LayOutUnder(ProgressOver(over).get())) return false;
    const int count = PageCount();
    QPrinter printer(QPrinter::HighResolution);
    ReportOutput::PreparePrinter(printer, m_layout);
    // The range needs the final page count, so the layout must be finished before the printer is
    // set up.
    printer.setFromTo(1, std::max(1, count));
    printer.setPrintRange(QPrinter::AllPages);
    if (showDialog && !m_services->AskPrint(printer, owner)) return false;
    const auto progress = ProgressOver(over);
    return Finish(ReportJob::Print, ReportOutput::Print(count, PageSource(), m_layout, printer, progress.get()), over);
}

bool Report::ExportPdf(const QString& path) {
    ++m_requests;
    const auto progress = ProgressOver(m_preview);
    if (!LayOutUnder(progress.get())) return false;
    return Finish(ReportJob::ExportPdf,
                  ReportOutput::WritePdf(PageCount(), PageSource(), m_layout, path, progress.get()), m_preview);
}

bool Report::ExportHtml(const QString& path) {
    ++m_requests;
    const auto progress = ProgressOver(m_preview);
    if (!LayOutUnder(progress.get())) return false;
    return Finish(ReportJob::ExportHtml,
                  ReportOutput::WriteHtml(PageCount(), PageSource(), m_layout, path, progress.get()), m_preview);
}

bool Report::Finish(ReportJob job, const ReportOutput::Outcome& outcome, QWidget* owner) {
    if (outcome.pagesSent > 0) {
        m_services->ShowNotice(owner, QStringLiteral("Printing was stopped. %1 page(s) had already gone to the "
                                                     "printer and will print.")
                                          .arg(outcome.pagesSent));
    }
    // An empty error with stopped set is the user's own doing: the result is false and no Error
    // signal goes out.
    if (outcome.error.isEmpty()) return !outcome.stopped;
    RaiseError(job, outcome.error);
    return false;
}

void Report::RaiseError(ReportJob job, const QString& description) {
    // The error lives on the stack: a handler must read it and clear showError during the emit,
    // and a queued connection would find the pointer dead.
    ReportError error{job, m_requests, description, true};
    emit Error(&error);
    if (error.showError) m_services->ShowError(m_preview, description);
}

}  // namespace kyt::platform
