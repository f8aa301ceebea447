/*
 * Checks what leaves a report: PDF and HTML files, printing, the preview window and a plain text
 * printer. Each report shares a recording services object with its test, which sets the target
 * path, the progress callback or the preview's driver beforehand and reads the recorded errors and
 * dialogs afterwards. Files go to a temporary folder and are read back to see that they hold every
 * row. PDF text is checked only where pdftotext is installed, so the checks that can do without it
 * come first.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/report/PainterTextPrinter.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace kyt::platform;
using namespace kyttest;

namespace {

// Each test gets its own folder and services, so no file or recorded message carries over. The
// folder and its files are removed with the fixture.
class ReportOutputTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
    std::shared_ptr<RecordingReportServices> services = std::make_shared<RecordingReportServices>();
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with "old report" also fails when
    // the file is gone.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ExpectEveryRow(const QString& text, int rows, const char* what) {
    for (int row = 1; row <= rows; ++row) {
        // The padding keeps the search exact: "Row 1" would also be found in "Row 10", but "Row
        // 001" is found only as itself.
        const QString name = QStringLiteral("Row %1").arg(row, 3, 10, QChar('0'));
        EXPECT_TRUE(text.contains(name)) << what << " lacks " << name.toStdString();
    }
}

TEST_F(ReportOutputTest, PdfAndHtmlExportsHoldEveryRowOfEveryPage) {
    auto report = RowsReport(120, services);
    // These characters have a meaning in HTML, so the export must escape them there while the PDF
    // shows them as they are.
    report->Layout().Control("lblTitle").setCaption("Fish & <Chips> \"quoted\"");
    ASSERT_TRUE(report->ExportPdf(Path("rows.pdf")));
    ASSERT_TRUE(report->ExportHtml(Path("rows.html")));
    EXPECT_TRUE(services->errors.isEmpty());

    const QString html = QString::fromUtf8(Contents(Path("rows.html")));
    ExpectEveryRow(html, 120, "HTML");
    EXPECT_TRUE(html.contains("Fish &amp; &lt;Chips&gt; &quot;quoted&quot;"));
    EXPECT_EQ(html.count("class=\"page\""), 3);
    EXPECT_TRUE(html.contains("Page: 3 of 3"));

    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is missing; scripts/install-deps installs it";
    const QString pdf = PdfText(Path("rows.pdf"));
    ExpectEveryRow(pdf, 120, "PDF");
    // pdftotext ends each page with a form feed, the last one too, so the count equals the number
    // of pages.
    EXPECT_EQ(pdf.count(QChar('\f')), 3) << "three pages";
    EXPECT_TRUE(pdf.contains("Fish & <Chips>"));
    EXPECT_TRUE(pdf.contains("Page: 2 of 3"));
}

TEST_F(ReportOutputTest, AFailedExportIsToldOnceAndLeavesTheOldFileAsItWas) {
    auto report = RowsReport(5, services);
    std::vector<ReportError> told;
    // The error is copied, so the checks below do not depend on how long its pointer stays valid.
    QObject::connect(report.get(), &Report::Error, [&told](ReportError* error) { told.push_back(*error); });
    const QString missingFolder = Path("missing/rows.pdf");
    EXPECT_FALSE(report->ExportPdf(missingFolder));
    EXPECT_FALSE(QFile::exists(missingFolder));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].job, ReportJob::ExportPdf);
    EXPECT_TRUE(told[0].description.contains(missingFolder)) << told[0].description.toStdString();
    // Nobody took the error on: the report shows its own message, once.
    EXPECT_EQ(services->errors, QStringList{told[0].description});

    // An export that fails part-way (here: the disk is full) leaves the file it would have replaced as it was.
    for (const auto& [name, pdf] : {std::pair{"old.pdf", true}, std::pair{"old.html", false}}) {
        const QString path = Path(name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        {
            // The limit lives only in this block, so the checks that follow run without it.
            const FileSizeLimit full(2000);
            EXPECT_FALSE(pdf ? report->ExportPdf(path) : report->ExportHtml(path)) << name;
        }
        EXPECT_EQ(Contents(path), "old report") << name;
        EXPECT_EQ(told.back().job, pdf ? ReportJob::ExportPdf : ReportJob::ExportHtml);
    }
    // One error for the missing folder and one for each of the two limited exports.
    EXPECT_EQ(told.size(), 3u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"old.html", "old.pdf"})) << "no file left over";
}

// A print or an export that the user stops, while the report is laid out or while its pages go out, returns false
// with no error and leaves no file: the printer's file is removed, an export's old file stays as it was. A layout
// stopped part-way goes on from there when asked again.
TEST_F(ReportOutputTest, AStoppedPrintOrExportLeavesNoFileAndTellsNoError) {
    using Stage = ReportProgress::Stage;
    enum Job { PrintJob, PdfJob, HtmlJob };
    // Each kind of output is stopped once during layout and once during its own stage, which makes
    // six cases.
    const struct {
        Job job;
        Stage stage;
        Stage stopAt;
    } cases[] = {
        {PrintJob, Stage::Printing, Stage::LayingOut},     {PrintJob, Stage::Printing, Stage::Printing},
        {PdfJob, Stage::ExportingPdf, Stage::LayingOut},   {PdfJob, Stage::ExportingPdf, Stage::ExportingPdf},
        {HtmlJob, Stage::ExportingHtml, Stage::LayingOut}, {HtmlJob, Stage::ExportingHtml, Stage::ExportingHtml}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.job) * 10 + static_cast<int>(c.stopAt));
        auto report = RowsReport(120, services);
        int told = 0;
        QObject::connect(report.get(), &Report::Error, [&told](ReportError*) { ++told; });
        std::vector<std::pair<Stage, int>> seen;
        // Returning false stops the work. The call is recorded before it is answered, so the last
        // entry in seen is the one that stopped it.
        services->progress = [&](Stage stage, int done, int total) {
            seen.emplace_back(stage, done);
            EXPECT_LE(done, total);
            // Layout stops at its first report. Output stops when done is 2, in the middle of the
            // three pages, so that part of the work is already behind it.
            return !(stage == c.stopAt && (stage == Stage::LayingOut || done == 2));
        };
        const QString path = Path(c.job == HtmlJob ? "old.html" : "old.pdf");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        // The same call serves for the stopped run and the repeated one. A print takes its target
        // from printToPdf, while an export gets the path directly.
        const auto run = [&] {
            if (c.job == PrintJob) {
                services->printToPdf = path;
                return report->PrintReport(true);
            }
            services->exportPath = path;
            return c.job == PdfJob ? report->ExportPdf(path) : report->ExportHtml(path);
        };
        EXPECT_FALSE(run());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().first, c.stopAt);
        if (c.stopAt != Stage::LayingOut) EXPECT_EQ(seen.back().second, 2) << "stopped before page 2";
        // Printing writes straight to its file, so the old content is lost once pages go out.
        // Stopped during layout, the printer has not started and the old file is still there.
        if (c.job == PrintJob && c.stopAt != Stage::LayingOut) {
            EXPECT_FALSE(QFile::exists(path)) << "the printer's half-written file is removed";
        } else {
            EXPECT_EQ(Contents(path), "old report");
        }
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(services->errors.isEmpty());
        EXPECT_TRUE(services->notices.isEmpty()) << "nothing went to a printer";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(),
                  c.job == PrintJob && c.stopAt != Stage::LayingOut ? 0 : 1)
            << "no file left over";

        // Asked again, the work goes on and finishes, the pages one after another.
        seen.clear();
        // The new callback lets everything through, so the same report object finishes from the
        // state the stop left it in.
        services->progress = [&](Stage stage, int done, int) {
            seen.emplace_back(stage, done);
            return true;
        };
        EXPECT_TRUE(run());
        ASSERT_FALSE(seen.empty());
        // The last call reports the output stage with all three pages done.
        EXPECT_EQ(seen.back(), std::make_pair(c.stage, 3));
        if (c.job == HtmlJob) ExpectEveryRow(QString::fromUtf8(Contents(path)), 120, "HTML");
        // The cases share one folder and count its files, so a PDF left here would make the HTML
        // cases find two files instead of one.
        QFile::remove(path);
        // The callback refers to seen, which ends with this round of the loop, so it must not stay
        // behind.
        services->progress = nullptr;
    }
}

TEST_F(ReportOutputTest, PrintingThroughTheDialogPrintsEveryPageAndCancelPrintsNothing) {
    auto report = RowsReport(100, services);
    // With no printToPdf set, the dialog counts as cancelled: PrintReport returns false, but the
    // dialog was still shown once.
    EXPECT_FALSE(report->PrintReport(true));
    EXPECT_EQ(services->printDialogs, 1);
    services->printToPdf = Path("printed.pdf");
    EXPECT_TRUE(report->PrintReport(true));
    EXPECT_EQ(services->printDialogs, 2);
    EXPECT_TRUE(services->errors.isEmpty());
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is missing";
    const QString text = PdfText(Path("printed.pdf"));
    ExpectEveryRow(text, 100, "printed");
    EXPECT_EQ(text.count(QChar('\f')), 3);
}

TEST_F(ReportOutputTest, ThePreviewShowsThePagesOnceLaidOutAndExports) {
    auto report = RowsReport(100, services);
    services->exportPath = Path("preview.html");
    QStringList labels;
    // The driver runs while Show is busy with the preview, so it has to be set before Show. Its
    // results are collected in labels and checked after Show returns.
    services->driver = [&](ReportPreview& preview) {
        // A failed ASSERT leaves only this lambda; the label check after Show then fails as well.
        ASSERT_TRUE(WaitForLayout(preview));
        labels.append(preview.lblPage->text());
        preview.cmdNext->click();
        preview.cmdNext->click();
        labels.append(preview.lblPage->text());
        // Two clicks lead from page 1 to page 3, the last, where there is no next page.
        EXPECT_FALSE(preview.cmdNext->isEnabled());
        preview.cmdFirst->click();
        labels.append(preview.lblPage->text());
        preview.cmdExportHtml->click();
        EXPECT_TRUE(report->Preview() != nullptr) << "the preview stays after an export";
    };
    report->Show(nullptr);
    EXPECT_EQ(labels, (QStringList{"Page 1 of 3", "Page 3 of 3", "Page 1 of 3"}));
    EXPECT_EQ(services->exportTitles, QStringList{"Export HTML"});
    EXPECT_TRUE(QFile::exists(Path("preview.html")));
    // The preview lasts only as long as Show; afterwards the report no longer refers to it.
    EXPECT_EQ(report->Preview(), nullptr);
}

TEST_F(ReportOutputTest, ThePreviewCountsPagesWhileItLaysOut) {
    // So many rows keep the layout going over several rounds of events, which lets the loop below
    // see it in progress.
    auto report = RowsReport(3000, services);
    QStringList seen;
    services->driver = [&](ReportPreview& preview) {
        while (!preview.LayoutDone()) {
            // The label is kept only when it changes, so seen lists the different texts in order
            // and not one entry per round.
            if (seen.isEmpty() || seen.back() != preview.lblPage->text()) seen.append(preview.lblPage->text());
            EXPECT_FALSE(preview.cmdPrint->isEnabled()) << "nothing prints before the page count is final";
            // Events have to run here, since the layout goes on only between them; without this
            // the loop would not end.
            QCoreApplication::processEvents();
        }
        seen.append(preview.lblPage->text());
        // The keyboard meets the first button once the pages are there, not the control that had the focus while
        // the buttons were off.
        EXPECT_EQ(preview.focusWidget(), preview.cmdPrint);
    };
    report->Show(nullptr);
    // At least three texts are needed: the first label, a running count and the final page number.
    ASSERT_GE(seen.size(), 3) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen[1].startsWith("Laying out: ")) << seen[1].toStdString();
    EXPECT_EQ(seen.back(), QStringLiteral("Page 1 of %1").arg(report->PageCount()));
}

TEST_F(ReportOutputTest, AnErrorThatItsHandlerTakesOnShowsOneMessageAndClosesThePreview) {
    auto report = RowsReport(10, services);
    QStringList handlerMessages;
    QObject::connect(report.get(), &Report::Error, [&](ReportError* error) {
        // The handler unloads the report while its export is still reporting the error, so Unload
        // must work in the middle of that call.
        report->Unload();
        // This flag is read back after the handler returns, and it keeps the report from showing
        // its own message.
        error->showError = false;
        handlerMessages.append(error->description);
    });
    services->exportPath = Path("missing/out.pdf");
    bool closed = false;
    services->driver = [&](ReportPreview& preview) {
        ASSERT_TRUE(WaitForLayout(preview));
        preview.cmdExportPdf->click();
        // The window is asked right after the click, so it has to be closed by then but still
        // exist as an object.
        closed = !preview.isVisible();
    };
    report->Show(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(handlerMessages.size(), 1);
    EXPECT_TRUE(services->errors.isEmpty()) << "the report's own message is suppressed";
}

TEST_F(ReportOutputTest, TheTextPrinterWritesLinesAndTurnsThePageWhenItIsFull) {
    QPdfWriter writer(Path("text.pdf"));
    PainterTextPrinter printer(writer);
    // The second argument says whether the line ends: with false the position stays behind the
    // text, with true it returns to 0 on a new line.
    printer.Print("Crew member", false);
    EXPECT_GT(printer.CurrentX(), 0);
    // Setting the position makes a column, so "Due" lands on the same line as "Crew member".
    printer.SetCurrentX(4000);
    printer.SetUnderline(true);
    printer.Print("Due", true);
    EXPECT_EQ(printer.CurrentX(), 0);
    printer.SetUnderline(false);
    for (int line = 1; line <= 120; ++line) printer.Print(QStringLiteral("Line %1").arg(line), true);
    // The document has to be finished before its file is read.
    EXPECT_EQ(printer.EndDoc(), QString());
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext is missing";
    const QString text = PdfText(Path("text.pdf"));
    // The gap between the columns may come out as one or more blanks, hence the pattern.
    EXPECT_TRUE(text.contains(QRegularExpression("Crew member +Due"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Line 120"));
    // The exact number of pages depends on the font's line height; 120 lines only have to need
    // more than one.
    EXPECT_GE(text.count(QChar('\f')), 2);
}

}  // namespace
