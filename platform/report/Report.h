#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportTypes.h"

class QWidget;

namespace kyt::platform {

class ReportEngine;
class ReportPreview;
class ReportProgress;
class ReportServices;

// A printed report at run time: its layout, filled and changed by the report's own code, then laid out into pages
// and shown in a modal preview, printed with or without the print dialog, or exported as PDF or HTML. Laying out,
// printing and exporting show their progress through the services and stop when the user stops them, leaving no
// file behind. Whatever goes wrong while printing or exporting is told through the Error signal; the report shows
// its own message only when no handler cleared showError.
class Report : public QObject {
    Q_OBJECT

public:
    explicit Report(std::shared_ptr<ReportServices> services, QObject* parent = nullptr);
    ~Report() override;

    ReportLayout& Layout() { return m_layout; }
    const ReportLayout& Layout() const { return m_layout; }

    // Lays out more of the report (at most that many records); true once it is laid out. The layout is taken as it
    // stands at the first call; later changes to it are not seen.
    bool LayOutMore(int records);
    // The pages laid out so far.
    int PageCount() const;
    // Lays out the rest of the report; its number of pages.
    int LayOutAll();
    // The same, telling the progress after every few records; false when the user stopped it. What is laid out
    // stays, and the layout goes on from there when asked again.
    bool LayOutAll(ReportProgress& progress);
    // Whether the whole report is laid out.
    bool LaidOut() const;
    // One page, from 1, laying out the rest first; the reference holds until a few other pages were asked for. Only
    // the pages asked for are held: a long report takes the memory of its records and of the pages in use.
    const ReportPage& Page(int number);
    // Every page, held at once, laying out the rest first.
    const std::vector<ReportPage>& Pages();

    // Shows the preview, owned by the window, and returns when the user has closed it (or the report was unloaded).
    void Show(QWidget* owner);
    // What the report asks of the program around it.
    ReportServices& Services() const { return *m_services; }
    // The preview while it is shown, else nullptr.
    ReportPreview* Preview() const;
    // Closes the preview when it is open.
    void Unload();

    // Prints every page on the printer, after the print dialog when asked; false when the user cancelled, stopped
    // the printing (a file the printer was writing is removed; pages that went to a printer are told) or the
    // printing failed (told by Error). The progress shows clear of the owner, else of the preview.
    bool PrintReport(bool showDialog, QWidget* owner = nullptr);
    // False when the user stopped the export, which then leaves any file of that name as it was, or when the file
    // could not be written (told by Error).
    bool ExportPdf(const QString& path);
    bool ExportHtml(const QString& path);

signals:
    void Error(kyt::platform::ReportError* error);

private:
    // Tells the handlers, then shows the report's own message unless one of them took the error on.
    void RaiseError(ReportJob job, const QString& description);
    bool Finish(ReportJob job, const ReportOutput::Outcome& outcome, QWidget* owner);
    // Lays out the rest, under the progress when there is one; false when the user stopped it.
    bool LayOutUnder(ReportProgress* progress);
    // The progress of a job of the report over the owner.
    std::unique_ptr<ReportProgress> ProgressOver(QWidget* owner);
    // The pages one at a time, for the outputs.
    ReportOutput::PageSource PageSource();
    ReportEngine& Engine();

    std::shared_ptr<ReportServices> m_services;
    ReportLayout m_layout;
    std::unique_ptr<ReportEngine> m_engine;
    QPointer<ReportPreview> m_preview;
    int m_requests = 0;
};

}  // namespace kyt::platform
