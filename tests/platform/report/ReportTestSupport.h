#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportServices.h"

namespace kyttest {

using kyt::platform::Report;
using kyt::platform::ReportItem;
using kyt::platform::ReportPage;
using kyt::platform::ReportPreview;
using kyt::platform::ReportSectionKind;

// Answers a report's questions instead of a user and records what it was asked.
class RecordingReportServices : public kyt::platform::ReportServices {
public:
    // A print dialog answered with OK sends the pages to this PDF file; empty answers Cancel.
    QString printToPdf;
    int printDialogs = 0;
    // The answer to every export question; empty answers Cancel.
    QString exportPath;
    QStringList exportTitles;
    QStringList errors;
    // Runs once the preview shows; the preview is closed as cancelled when it returns with the preview open.
    std::function<void(ReportPreview&)> driver;
    // Answers the progress of long work when set (false stops it); no progress is shown otherwise.
    std::function<bool(kyt::platform::ReportProgress::Stage stage, int done, int total)> progress;
    QStringList notices;

    class Answering : public kyt::platform::ReportProgress {
    public:
        explicit Answering(std::function<bool(Stage, int, int)> answer) : m_answer(std::move(answer)) {}
        bool Reached(Stage stage, int done, int total) override { return m_answer(stage, done, total); }

    private:
        std::function<bool(Stage, int, int)> m_answer;
    };

    bool AskPrint(QPrinter& printer, QWidget*) override {
        ++printDialogs;
        if (printToPdf.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToPdf);
        return true;
    }
    QString AskExportPath(QWidget*, const QString& title, const QString&, const QString&) override {
        exportTitles.append(title);
        return exportPath;
    }
    void ShowError(QWidget*, const QString& text) override { errors.append(text); }
    void ShowNotice(QWidget*, const QString& text) override { notices.append(text); }
    std::unique_ptr<kyt::platform::ReportProgress> Progress(QWidget*, const QString&) override {
        if (!progress) return nullptr;
        return std::make_unique<Answering>(progress);
    }
    void ShowModal(QDialog& dialog) override {
        auto& preview = static_cast<ReportPreview&>(dialog);
        QTimer::singleShot(0, &dialog, [this, &preview] {
            if (driver) driver(preview);
            if (preview.isVisible()) preview.reject();
        });
        dialog.exec();
    }
};

// Lets the preview lay its report out; false when it did not finish within the time.
inline bool WaitForLayout(const ReportPreview& preview, int milliseconds = 20000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!preview.LayoutDone() && !deadline.hasExpired()) QCoreApplication::processEvents();
    return preview.LayoutDone();
}

// The items of a page that a control of that name printed.
inline std::vector<const ReportItem*> ItemsNamed(const ReportPage& page, const QString& name) {
    std::vector<const ReportItem*> found;
    for (const ReportItem& item : page.items) {
        if (item.name == name) found.push_back(&item);
    }
    return found;
}

// The text of a PDF file as pdftotext reads it; empty when the tool is missing.
inline QString PdfText(const QString& path) {
#ifdef KYT_PDFTOTEXT
    QProcess tool;
    tool.start(QStringLiteral(KYT_PDFTOTEXT), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
#else
    (void)path;
    return QString();
#endif
}

inline bool HavePdfToText() {
#ifdef KYT_PDFTOTEXT
    return true;
#else
    return false;
#endif
}

// A report of numbered rows ("Row 001" ...): a report header, a page header, one row per record, a page footer
// "Page: %p of %P" and a report footer.
std::unique_ptr<Report> RowsReport(int rows, std::shared_ptr<kyt::platform::ReportServices> services);

}  // namespace kyttest
