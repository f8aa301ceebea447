#include "platform/report/Report.h"

#include <QPrinter>

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportServices.h"

namespace kyt::platform {

Report::Report(std::shared_ptr<ReportServices> services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

Report::~Report() = default;

ReportEngine& Report::Engine() {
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

const ReportPage& Report::Page(int number) {
    return Engine().Page(number);
}

const std::vector<ReportPage>& Report::Pages() {
    return Engine().Pages();
}

ReportOutput::PageSource Report::PageSource() {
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
    QPrinter printer(QPrinter::HighResolution);
    ReportOutput::PreparePrinter(printer, m_layout);
    const int count = LayOutAll();
    printer.setFromTo(1, std::max(1, count));
    printer.setPrintRange(QPrinter::AllPages);
    if (showDialog && !m_services->AskPrint(printer, owner)) return false;
    return Finish(ReportJob::Print, ReportOutput::Print(count, PageSource(), m_layout, printer));
}

bool Report::ExportPdf(const QString& path) {
    ++m_requests;
    const int count = LayOutAll();
    return Finish(ReportJob::ExportPdf, ReportOutput::WritePdf(count, PageSource(), m_layout, path));
}

bool Report::ExportHtml(const QString& path) {
    ++m_requests;
    const int count = LayOutAll();
    return Finish(ReportJob::ExportHtml, ReportOutput::WriteHtml(count, PageSource(), m_layout, path));
}

bool Report::Finish(ReportJob job, const QString& error) {
    if (error.isEmpty()) return true;
    RaiseError(job, error);
    return false;
}

void Report::RaiseError(ReportJob job, const QString& description) {
    ReportError error{job, m_requests, description, true};
    emit Error(&error);
    if (error.showError) m_services->ShowError(m_preview, description);
}

}  // namespace kyt::platform
