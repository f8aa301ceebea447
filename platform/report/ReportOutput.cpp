#include "platform/report/ReportOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

#include "platform/report/ReportHtml.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportPrintJob.h"
#include "platform/report/ReportProgress.h"

namespace kyt::platform::ReportOutput {
namespace {

using Stage = ReportProgress::Stage;

QPageLayout PageLayoutOf(const ReportLayout& layout) {
    const auto orientation =
        layout.Orientation() == ReportOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
}

// Paints pages first to last (numbered from 1 of count) in the job, and ends it unless the user stopped it.
Outcome PaintPages(const PageSource& page, ReportPrintJob& job, int first, int last, int count,
                   ReportProgress* progress, Stage stage) {
    for (int number = first; number <= last; ++number) {
        if (progress != nullptr && !progress->Reached(stage, number, count)) return {QString(), true, job.Stop()};
        const QString error = job.PaintPage(page(number));
        if (!error.isEmpty()) return {error};
    }
    return {job.End()};
}

QString FileError(const QSaveFile& file) {
    return QStringLiteral("The file '%1' could not be written: %2").arg(file.fileName(), file.errorString());
}

// Writes the bytes in place of the file, or leaves it as it was. Unbuffered, so that a write cut short (a full disk)
// is seen: a buffered save file would commit the cut file as if whole.
QString WriteWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return FileError(file);
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        return QStringLiteral("The file '%1' could not be written: only %2 of %3 bytes were written")
            .arg(path)
            .arg(std::max<qint64>(written, 0))
            .arg(bytes.size());
    }
    if (!file.commit()) return FileError(file);
    return QString();
}

}  // namespace

void PreparePrinter(QPrinter& printer, const ReportLayout& layout) {
    printer.setFullPage(true);
    printer.setPageLayout(PageLayoutOf(layout));
    printer.setDocName(layout.Title());
}

Outcome Print(int count, const PageSource& page, const ReportLayout& layout, QPrinter& printer,
              ReportProgress* progress) {
    if (count <= 0) return {};
    const bool ranged = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int first = ranged ? std::clamp(printer.fromPage(), 1, count) : 1;
    const int last = ranged && printer.toPage() > 0 ? std::clamp(printer.toPage(), first, count) : count;
    // The dialog may have turned the sheet; the layout's orientation is what the pages were laid out for.
    printer.setPageOrientation(PageLayoutOf(layout).orientation());
    ReportPrintJob job(printer, QStringLiteral("The printer '%1' could not be started").arg(printer.printerName()));
    return PaintPages(page, job, first, last, count, progress, Stage::Printing);
}

Outcome WritePdf(int count, const PageSource& page, const ReportLayout& layout, const QString& path,
                 ReportProgress* progress) {
    // The PDF is made in memory, where nothing can cut it short, and then written whole.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(PageLayoutOf(layout));
        writer.setTitle(layout.Title());
        writer.setCreator(QStringLiteral("Kyt"));
        const QString startFailure = QStringLiteral("The PDF file '%1' could not be started").arg(path);
        ReportPrintJob job(writer, startFailure);
        if (count <= 0) {
            // An empty report still makes a file of one blank page.
            QPainter painter;
            if (!painter.begin(&writer)) return {startFailure};
            painter.end();
        } else {
            const Outcome outcome = PaintPages(page, job, 1, count, count, progress, Stage::ExportingPdf);
            if (!outcome.Done()) return outcome;
        }
    }
    return {WriteWhole(path, pdf.data())};
}

Outcome WriteHtml(int count, const PageSource& page, const ReportLayout& layout, const QString& path,
                  ReportProgress* progress) {
    QString html = ReportHtml::Head(layout);
    for (int number = 1; number <= count; ++number) {
        if (progress != nullptr && !progress->Reached(Stage::ExportingHtml, number, count)) return {QString(), true};
        html += ReportHtml::PageElement(page(number), layout);
    }
    return {WriteWhole(path, (html + ReportHtml::Tail()).toUtf8())};
}

}  // namespace kyt::platform::ReportOutput
