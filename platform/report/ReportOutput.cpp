#include "platform/report/ReportOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

#include "platform/report/ReportHtml.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportPainter.h"

namespace kyt::platform::ReportOutput {
namespace {

QPageLayout PageLayoutOf(const ReportLayout& layout) {
    const auto orientation =
        layout.Orientation() == ReportOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
}

// Paints pages first to last (numbered from 1) on a device that the painter has begun.
QString PaintPages(const PageSource& page, QPagedPaintDevice& device, QPainter& painter, int first, int last) {
    ReportPainter::ScaleToTwips(painter, device);
    for (int number = first; number <= last; ++number) {
        if (number > first && !device.newPage()) return QStringLiteral("A new page could not be started");
        ReportPainter::PaintPage(painter, page(number));
    }
    if (!painter.end()) return QStringLiteral("The output could not be finished");
    return QString();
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

QString Print(int count, const PageSource& page, const ReportLayout& layout, QPrinter& printer) {
    if (count <= 0) return QString();
    const bool ranged = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int first = ranged ? std::clamp(printer.fromPage(), 1, count) : 1;
    const int last = ranged && printer.toPage() > 0 ? std::clamp(printer.toPage(), first, count) : count;
    // The dialog may have turned the sheet; the layout's orientation is what the pages were laid out for.
    printer.setPageOrientation(PageLayoutOf(layout).orientation());
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer '%1' could not be started").arg(printer.printerName());
    return PaintPages(page, printer, painter, first, last);
}

QString WritePdf(int count, const PageSource& page, const ReportLayout& layout, const QString& path) {
    // The PDF is made in memory, where nothing can cut it short, and then written whole.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(PageLayoutOf(layout));
        writer.setTitle(layout.Title());
        writer.setCreator(QStringLiteral("Kyt"));
        QPainter painter;
        if (!painter.begin(&writer)) return QStringLiteral("The PDF file '%1' could not be started").arg(path);
        if (count <= 0) {
            painter.end();
        } else {
            const QString error = PaintPages(page, writer, painter, 1, count);
            if (!error.isEmpty()) return error;
        }
    }
    return WriteWhole(path, pdf.data());
}

QString WriteHtml(int count, const PageSource& page, const ReportLayout& layout, const QString& path) {
    return WriteWhole(path, ReportHtml::Document(count, page, layout).toUtf8());
}

}  // namespace kyt::platform::ReportOutput
