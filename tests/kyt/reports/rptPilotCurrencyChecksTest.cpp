/*
 * Checks the report of a crew member's currency checks in two ways. Some tests load the report
 * directly and read the laid pages back by item name, which shows order, wording and page breaks.
 * The others go through MPrint, whose modal preview is worked by a handler that waits for the
 * layout, clicks an export or print button and looks at the outcome. Those tests queue the
 * handler, the file name and any message answer before the call, since the dialogs come up inside
 * it.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

#include "kyt/reports/MPrint.h"
#include "kyt/reports/rptPilotCurrencyChecks.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/settings/PilotAircraftTypeKYT.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotDetails.h"
#include "platform/report/ReportPreview.h"
#include "tests/kyt/reports/CurrencyTestSupport.h"
#include "tests/kyt/reports/ReportPages.h"
#include "tests/support/SecondMount.h"
#include "tests/support/TestSupport.h"

using namespace kyt;
using kyt::platform::ReportPage;

namespace {

using kyttest::Printed;

class rptPilotCurrencyChecksTest : public kyttest::CurrencyTest {
protected:
    // The report belongs to the caller and outlives this call, so a test can still ask it for its
    // margins and page size afterwards.
    std::vector<ReportPage> Laid(rptPilotCurrencyChecks& report) {
        report.Load(*Ann(), WorkDate());
        return report.Report().Pages();
    }
};

TEST_F(rptPilotCurrencyChecksTest, TheMostUrgentChecksComeFirstAndThoseWithoutADateLast) {
    // Stored out of order on purpose. Alpha and "Due in three" share a date, and Alpha is printed
    // first although it was stored last: equal dates go by name.
    StoreChecks({{"Due in three", "2024-03-13", "2023-03-13"},
                 {"Not a date", "N/A"},
                 {"Expired yesterday", "2024-03-09"},
                 {"Far away", "2112-03-10"},
                 {"Expired last year", "2023-06-01"},
                 {"Alpha", "2024-03-13"}});
    rptPilotCurrencyChecks report;
    const auto pages = Laid(report);
    EXPECT_EQ(Printed(pages, "CurrencyCheck"), (QStringList{"Expired last year", "Expired yesterday", "Alpha",
                                                            "Due in three", "Far away", "Not a date"}));
    // Counted from the work date, 13 March less 10 March is 3 days. Dates already past print
    // "Now", while the one in 2112 and the "N/A" print nothing.
    EXPECT_EQ(Printed(pages, "DueDaysDescription"), (QStringList{"Now", "Now", "3 days", "3 days", "", ""}));
    EXPECT_EQ(Printed(pages, "DueDateDescription"),
              (QStringList{"2023-06-01", "2024-03-09", "2024-03-13", "2024-03-13", "2112-03-10", "N/A"}));
    // Index 3 is "Due in three", the one check stored with a date completed.
    EXPECT_EQ(Printed(pages, "DateCompleted")[3], "2023-03-13");
    EXPECT_EQ(Printed(pages, "lblPage"), QStringList{"Page: 1 of 1"});
}

TEST_F(rptPilotCurrencyChecksTest, TheHeaderHoldsTheDetailsBothDatesAndTheHoursPerAircraftType) {
    // An empty list, so that the page holds the header and headings alone.
    StoreChecks({});
    const auto settings = Ann()->Settings();
    const auto details = settings->Details();
    details->setFullName("Ann Example");
    details->setLicenseNumber("ATPL 123456");
    details->setAddress("12 Long Street, Some Suburb, A Town Far Away From Anywhere, Queensland 4000, Australia");
    details->setComments("Line one\r\nLine two");
    details->BaseLocation()->setName("Brisbane");
    settings->Save();
    const auto type = Ann()->AircraftTypesKYT()->Item(1);
    type->setTheType("B737");
    type->setStartingHours(120.5);
    type->setStartingHoursReferenceDate(kytdb::OleDate::FromDate(QDate(2024, 1, 1)));
    type->Save();

    rptPilotCurrencyChecks report;
    const auto pages = Laid(report);
    ASSERT_EQ(pages.size(), 1u);
    const QLocale locale;
    // The report carries two dates: the work date it was reckoned for, 10 March, and the day it
    // was printed, 15 March. Both are written in the long form of the locale the test runs in.
    EXPECT_EQ(Printed(pages, "txtDate"), QStringList{locale.toString(QDate(2024, 3, 10), QLocale::LongFormat)});
    EXPECT_EQ(Printed(pages, "txtDatePrinted"), QStringList{locale.toString(QDate(2024, 3, 15), QLocale::LongFormat)});
    EXPECT_EQ(Printed(pages, "lblName"), QStringList{"Ann Example"});
    EXPECT_EQ(Printed(pages, "lblLicenceNumber"), QStringList{"ATPL 123456"});
    EXPECT_EQ(Printed(pages, "lblBaseOrLocation"), QStringList{"Brisbane"});
    EXPECT_EQ(Printed(pages, "lblAircraft1"), QStringList{"B737"});
    EXPECT_EQ(Printed(pages, "txtAircraft1"), QStringList{"120.5"});
    EXPECT_EQ(Printed(pages, "lblAircraftTotal"), QStringList{"Total"});
    // Taken from the library's own total for the work date, so the test compares the report with
    // that figure and its one decimal, not with a sum of its own.
    const float total = Ann()->Days()->Item(WorkDate())->TotalFlightHours();
    EXPECT_EQ(Printed(pages, "txtAircraftTotal"), QStringList{QString::number(total, 'f', 1)});
    // With no such hours entered, the item is left off the page instead of printing as zero.
    EXPECT_TRUE(Printed(pages, "txtNightVisionGoggleHours").isEmpty());
    // The address has two lines of room; the comments grow to show every line.
    const QStringList address = Printed(pages, "lblAddress");
    ASSERT_EQ(address.size(), 1);
    // One line break means exactly two printed lines, however long the address is.
    EXPECT_EQ(address[0].count('\n'), 1);
    EXPECT_EQ(Printed(pages, "txtComments"), QStringList{"Line one\nLine two"});
    // Everything prints between the margins.
    const auto& layout = report.Report().Layout();
    for (const auto& item : pages[0].items) {
        EXPECT_GE(item.rect.left(), layout.LeftMargin()) << item.name.toStdString();
        EXPECT_LE(item.rect.right(), layout.PageWidth() - layout.RightMargin()) << item.name.toStdString();
        EXPECT_LE(item.rect.bottom(), layout.PageHeight() - layout.BottomMargin()) << item.name.toStdString();
    }
    // Without checks: the headings and no detail line.
    EXPECT_EQ(Printed(pages, "CurrencyCheck"), QStringList{});
    EXPECT_EQ(Printed(pages, "lblPage"), QStringList{"Page: 1 of 1"});
}

TEST_F(rptPilotCurrencyChecksTest, ManyChecksRunOverPagesWithTheHeadingsOnEach) {
    std::vector<kyttest::CheckRow> rows;
    // The number is padded to two digits, so that name order and number order agree. Unpadded,
    // "Check 10" would sort before "Check 2", and the last printed check could be another than
    // "Check 50".
    for (int i = 1; i <= 50; ++i) rows.push_back({QStringLiteral("Check %1").arg(i, 2, 10, QChar('0')), "N/A"});
    StoreChecks(rows);
    const auto details = Ann()->Settings();
    // 27 characters 14 times make 378, which stays under the 400 that the currency window allows.
    details->Details()->setComments(QString("A long comment that wraps. ").repeated(14));
    details->Save();
    rptPilotCurrencyChecks report;
    const auto pages = Laid(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Printed(pages, "CurrencyCheck").size(), 50);
    EXPECT_EQ(Printed(pages, "CurrencyCheck").back(), "Check 50");
    EXPECT_EQ(Printed(pages, "lblPage"), (QStringList{"Page: 1 of 2", "Page: 2 of 2"}));
    int headings = 0;
    for (const auto& page : pages) {
        // The comparison adds 0 or 1, so the sum counts the heading over both pages.
        for (const auto& item : page.items) headings += item.Text() == "Currency Check";
    }
    EXPECT_EQ(headings, 2);
}

TEST_F(rptPilotCurrencyChecksTest, APrintingErrorShowsThePrinterWarningAndClosesThePreview) {
    StoreChecks({{"Medical", "2024-03-13"}});
    bool closed = false;
    // The handler does not close the preview itself. Finding it hidden right after the click shows
    // that the failed export closed it.
    prompts->AnswerModal([&](QDialog& dialog) {
        auto& preview = static_cast<platform::ReportPreview&>(dialog);
        while (!preview.LayoutDone()) QCoreApplication::processEvents();
        preview.cmdExportPdf->click();
        closed = !preview.isVisible();
    });
    // The folder "missing" is never made, so the file cannot be opened for writing.
    const QString path = DataFolder() + "missing/Ann.pdf";
    prompts->AnswerSaveFile(path);
    prompts->AnswerMessage(kytOK);
    MPrint::PrintCurrencyChecksReport(Ann(), WorkDate(), nullptr);
    EXPECT_TRUE(closed);
    const auto messages = prompts->RecordsOf(PromptKind::Message);
    ASSERT_EQ(messages.size(), 1u);
    // The message joins the general printer warning to the file error, which names the full path
    // that was asked for.
    EXPECT_TRUE(messages[0].text.startsWith(
        "An error occured while attempting to print, please check your printer settings: The file '" + path))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith("."));
    EXPECT_EQ(messages[0].icon, kytExclamation);
}

}  // namespace

namespace {

// A missing, an unreadable and an empty file all give an empty array. A refused path that never
// existed therefore compares equal before and after, and a file that should have been written but
// was not fails the check of its first bytes.
QByteArray BytesIfAny(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The preview's PDF and HTML exports and its print to a file refuse what every export refuses: a file of the data
// folder or one of its names, reached directly, through a link to the folder, a second mount of it or a mirror of it
// or of the folder above. The preview stays open, the file stays as it was, and another folder is written.

TEST_F(rptPilotCurrencyChecksTest, ThePreviewNeverExportsOrPrintsToAFileOverTheDataFolderHoweverItIsReached) {
    StoreChecks({{"Medical", "2024-03-13"}});
    const kyttest::OtherPathsTo other(DataFolder());
    ASSERT_TRUE(other.Made());
    const QString& linked = other.Linked();
    const kyttest::SecondMount& mount = other.Mount();
    struct Case {
        QString path;
        bool refused;
    };
    // Several names differ from the crew member's only in upper and lower case and are refused all
    // the same. "Ann checks.pdf" is allowed inside the data folder: the name decides, not the
    // folder alone.
    std::vector<Case> cases = {
        {DataFolder() + "Aircraft.dat", true},   {DataFolder() + "ann.60d", true},
        {linked + "/GlobalOptions.dat", true},   {linked + "/Ann.60C", true},
        {other.FilePath("Aircraft.dat"), false}, {DataFolder() + "Ann checks.pdf", false},
    };
    // Why() is empty when the second mount could be made. Otherwise its cases are left out here
    // and the test ends as skipped, after the remaining cases have run.
    if (mount.Why().isEmpty()) {
        cases.push_back({other.Mounted() + "/Aircraft.dat", true});
        cases.push_back({other.Mounted() + "/ANN.60D", true});
    }
    if (other.MirrorsMissing().isEmpty()) {
        cases.push_back({other.Mirrored() + "/Aircraft.dat", true});
        cases.push_back({other.Mirrored() + "/Ann.60L", true});
        cases.push_back({other.ParentMirrored() + "/ann.60r", true});
        cases.push_back({other.Mirrored() + "/Ann checks.pdf", false});
    }
    enum Job { Pdf, Html, PrintToFile };
    for (const Job job : {Pdf, Html, PrintToFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.toStdString() + " job " + std::to_string(job));
            // Taken afresh for each case, because the allowed cases write files in between.
            const auto before = kyttest::FolderBytes(DataFolder());
            const QByteArray file = BytesIfAny(c.path);
            bool open = false;
            prompts->AnswerModal([&](QDialog& dialog) {
                auto& preview = static_cast<platform::ReportPreview&>(dialog);
                while (!preview.LayoutDone()) QCoreApplication::processEvents();
                (job == Pdf ? preview.cmdExportPdf : job == Html ? preview.cmdExportHtml : preview.cmdPrint)->click();
                // Read before reject(), which would hide the preview in any case.
                open = preview.isVisible();
                preview.reject();
            });
            // Printing to a file asks for its name through another prompt than the exports do, so
            // each job queues the answer that fits.
            if (job == PrintToFile) {
                prompts->AnswerPrintToFile(c.path);
            } else {
                prompts->AnswerSaveFile(c.path);
            }
            // Only a refusal shows a message, so an answer is queued for those cases alone.
            if (c.refused) prompts->AnswerMessage(kytOK);
            // The records pile up over the whole loop. Counting them first shows that a refusal
            // adds exactly one message and an allowed file none.
            const size_t told = prompts->RecordsOf(PromptKind::Message).size();
            MPrint::PrintCurrencyChecksReport(Ann(), WorkDate(), nullptr);
            const auto messages = prompts->RecordsOf(PromptKind::Message);
            ASSERT_EQ(messages.size(), told + (c.refused ? 1 : 0));
            EXPECT_TRUE(open);
            if (c.refused) {
                EXPECT_TRUE(messages.back().text.contains("a file of the data folder"))
                    << messages.back().text.toStdString();
                EXPECT_EQ(BytesIfAny(c.path), file);
                EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
            } else {
                // Printing to a file gives a PDF just as the PDF export does; only the HTML export
                // starts with "<".
                EXPECT_TRUE(BytesIfAny(c.path).startsWith(job == Html ? "<" : "%PDF")) << c.path.toStdString();
                // Clears the way for the next job, which must not find this file and pass on its
                // bytes.
                QFile::remove(c.path);
            }
        }
    }
    // Left until the end, since GTEST_SKIP returns from the test at once and would drop the cases
    // that can run everywhere.
    if (!mount.Why().isEmpty()) GTEST_SKIP() << "the second mount's cases: " << mount.Why().toStdString();
    if (!other.MirrorsMissing().isEmpty())
        GTEST_SKIP() << "the mirrors' cases: " << other.MirrorsMissing().toStdString();
}

// A name typed without a suffix gets the suffix of what is written: the preview's PDF and HTML exports and its print to
// a file each write a file that a viewer offers to open, and nothing under the name as typed.
TEST_F(rptPilotCurrencyChecksTest, ThePreviewsExportsAndPrintToAFileAddTheSuffixToANameTypedWithoutOne) {
    StoreChecks({{"Medical", "2024-03-13"}});
    QTemporaryDir dir;
    const QString typed = QDir(dir.path()).filePath("day-record");
    enum Job { Pdf, Html, PrintToFile };
    // The typed "day-record" must come out as "day-record.pdf" for the PDF export and the print,
    // and as "day-record.html" for the HTML export.
    const struct {
        Job job;
        const char* suffix;
        const char* starts;
    } cases[] = {{Pdf, ".pdf", "%PDF"}, {Html, ".html", "<"}, {PrintToFile, ".pdf", "%PDF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " job " + std::to_string(c.job));
        prompts->AnswerModal([&](QDialog& dialog) {
            auto& preview = static_cast<platform::ReportPreview&>(dialog);
            while (!preview.LayoutDone()) QCoreApplication::processEvents();
            (c.job == Pdf ? preview.cmdExportPdf : c.job == Html ? preview.cmdExportHtml : preview.cmdPrint)->click();
            preview.reject();
        });
        if (c.job == PrintToFile) {
            prompts->AnswerPrintToFile(typed);
        } else {
            prompts->AnswerSaveFile(typed);
        }
        MPrint::PrintCurrencyChecksReport(Ann(), WorkDate(), nullptr);
        EXPECT_TRUE(BytesIfAny(typed + c.suffix).startsWith(c.starts));
        // The suffix has to be added before anything is written, so no file may be left under the
        // bare name.
        EXPECT_FALSE(QFile::exists(typed));
        // The first and the third job write the same name. Without this removal the PDF left by
        // the export would satisfy the check of the print.
        QFile::remove(typed + c.suffix);
    }
}

}  // namespace
