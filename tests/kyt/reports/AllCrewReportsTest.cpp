/*
 * Tests the printing that covers the whole crew: the summary's columns and headings, the batch
 * that puts the reports into one PDF, the words told when a batch is stopped, and the windows and
 * questions on the way to a printer, a file or a preview. Each test starts with the crew members
 * Ann and Bob. A test queues its answers to the coming windows and messages before the call that
 * asks for them, then checks what was recorded and that no answer is left over. The summary tests
 * first save which columns are visible, because the report takes its columns from those stored
 * setups.
 */
#include <QDateEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include "kyt/reports/AllPilotsReports.h"
#include "kyt/reports/frmPrint.h"
#include "kyt/reports/rptPilotSummary.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItem.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/api/SummaryItemTitle.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "platform/report/ReportLayout.h"
#include "tests/kyt/reports/ReportPages.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/SecondMount.h"
#include "tests/support/TestSupport.h"

using namespace kyt;
using kytdb::OleDate::FromDate;
using kyttest::Printed;

namespace {

// Ann and Bob are both needed: two names show the order of the lines and that the batch goes on
// from one report to the next.
class AllCrewReportsTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        prompts->SetPrinterNames({"Office"});
        MakeCrewMember("Ann");
        MakeCrewMember("Bob");
    }
    // Shows the summary columns from the first to the count-th of the setups' order, hides the rest.
    void ShowColumns(int count) {
        // Counts the setups from 0 in the collection's order. With a count of 2 the setups at 0
        // and 1 are shown and the rest hidden; 0 hides them all, and a count above the number of
        // setups shows them all. Each setup is saved, hidden ones too, so an earlier choice does
        // not linger.
        int position = 0;
        const auto setups = Database().SummaryItemSetups();
        for (const auto& setup : *setups) {
            setup->setVisible(position++ < count);
            setup->Save();
        }
    }
    // Copies the collection into a vector, so that a test can take an item by its index and look
    // back at the one before it. The setups are read at the call, so ShowColumns must come first.
    std::vector<std::shared_ptr<kytdb::PilotsSummaryItem>> Items() {
        std::vector<std::shared_ptr<kytdb::PilotsSummaryItem>> items;
        const auto all = Database().PilotsSummaryItems(Database().Pilots()->All());
        for (const auto& item : *all) items.push_back(item);
        return items;
    }
    // Compared letter for letter with the message. The 13 in it goes with the report's kColumns,
    // so a change of that number has to reach this text and the literal counts in the tests below.
    static constexpr const char* kTooMany =
        "The report can only display the first 13 fields, any additional fields will not be printed.";
};

// The name column is not one of the optional ones: with every setup hidden, the report still
// prints one line for each crew member.
TEST_F(AllCrewReportsTest, WithoutSummaryColumnsOnlyThePilotNameHasAHeading) {
    ShowColumns(0);
    rptPilotSummary report;
    report.Load(FromDate({2024, 3, 1}));
    const auto& pages = report.Report().Pages();
    EXPECT_EQ(Printed(pages, "lblPilotName"), QStringList{"Pilot Name"});
    for (int k = 1; k <= rptPilotSummary::kColumns; ++k) {
        // A list of one empty text, not an empty list: the heading control is still printed once,
        // with nothing in it.
        EXPECT_EQ(Printed(pages, QStringLiteral("lblHeader%1").arg(k)), QStringList{""}) << k;
        EXPECT_EQ(Printed(pages, QStringLiteral("lblSubHeader%1").arg(k)), QStringList{""}) << k;
    }
    EXPECT_EQ(Printed(pages, "Text1"), (QStringList{"Ann", "Bob"}));
    // The date asked for and the date of printing differ, so a report that mixed up the two would
    // fail here.
    EXPECT_EQ(Printed(pages, "txtDateAsAt"), QStringList{kyttest::LongDate(FromDate({2024, 3, 1}))});
    EXPECT_EQ(Printed(pages, "txtDatePrinted"), QStringList{kyttest::LongDate(FromDate({2024, 3, 15}))});
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(report.Report().Layout().Orientation(), platform::ReportOrientation::Landscape);
}

TEST_F(AllCrewReportsTest, MoreThanThirteenColumnsPrintTheFirstThirteenUnderSpanningGreyHeadings) {
    ShowColumns(1000);
    const auto items = Items();
    // Thirteen columns would bring the message too, so at least fourteen are needed to have one
    // that is really left out.
    ASSERT_GE(items.size(), 14u);
    // Load itself shows the message, so the answer has to be queued before it is called.
    prompts->AnswerMessage(kytOK);
    rptPilotSummary report;
    const double date = FromDate({2024, 3, 1});
    report.Load(date);
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message)[0].text, kTooMany);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message)[0].icon, kytInformation);
    const auto& pages = report.Report().Pages();
    const auto& layout = report.Report().Layout();
    // Ann's line is the first one printed, so her day is the one compared with the first value of
    // each column below.
    const auto day = Database().Pilots()->Item("Ann")->Days()->Item(date);
    int opened = 0;
    for (int k = 1; k <= rptPilotSummary::kColumns; ++k) {
        const auto& setup = *items[k - 1]->SummaryItem();
        const auto& heading = layout.Control(QStringLiteral("lblHeader%1").arg(k));
        // Text1 holds the pilot's name, so the fields are one ahead of the headings: column 1 is
        // lblHeader1 over Text2, and column 13 is lblHeader13 over Text14. The items count from 0,
        // which makes column k the item k - 1.
        const auto& field = layout.Control(QStringLiteral("Text%1").arg(k + 1));
        // A column of the same group as its left neighbour has an empty heading, and the heading
        // that opened the group must reach over it. If columns 1 to 3 share a group, opened stays
        // 1 and lblHeader1 must reach the right edges of Text3 and Text4. The test for k > 1 keeps
        // column 1 from looking at an item before the first.
        if (k > 1 && setup.TheTypeGroup() == items[k - 2]->SummaryItem()->TheTypeGroup()) {
            EXPECT_EQ(heading.Caption(), "") << k;
            EXPECT_GE(layout.Control(QStringLiteral("lblHeader%1").arg(opened)).Geometry().right(),
                      field.Geometry().right())
                << "the group's heading spans column " << k;
        } else {
            opened = k;
            EXPECT_EQ(heading.Caption(), setup.TypeDescription()) << k;
            EXPECT_EQ(heading.BackColor(), QColor(0xE0, 0xE0, 0xE0)) << k;
            EXPECT_EQ(heading.Geometry().left(), field.Geometry().left()) << k;
        }
        // An item may have no title; its sub-heading must then be empty.
        const QString title = items[k - 1]->Title() ? items[k - 1]->Title()->Value() : QString();
        EXPECT_EQ(layout.Control(QStringLiteral("lblSubHeader%1").arg(k)).Caption(), title) << k;
        // value(0) gives an empty text when the field was not printed at all, so the comparison
        // decides instead of an index outside the list.
        EXPECT_EQ(Printed(pages, QStringLiteral("Text%1").arg(k + 1)).value(0),
                  DisplayFormat::FormatSummaryValue(day->SummaryItem(setup)))
            << k;
    }
    EXPECT_LE(layout.Control("Text14").Geometry().right(), layout.PrintWidth());
}

// Every heading and title of every summary column prints whole in the PDF, under whatever fonts the system has (the
// report asks for Arial, which another font stands in for where it is missing): one that its column cannot hold on
// one line takes a second line or a smaller font, never an ellipsis or a broken word.
TEST_F(AllCrewReportsTest, EveryColumnHeadingPrintsWholeInThePdf) {
    if (!kyttest::HavePdfToText()) GTEST_SKIP() << "pdftotext is missing";
    const auto setups = Database().SummaryItemSetups();
    int count = 0;
    for (const auto& setup : *setups) count += setup ? 1 : 0;
    // More setups than one report can hold, so the loop below needs at least two reports to get
    // through them.
    ASSERT_GT(count, rptPilotSummary::kColumns);
    for (int first = 0; first < count; first += rptPilotSummary::kColumns) {
        SCOPED_TRACE(first);
        int position = 0;
        for (const auto& setup : *setups) {
            // Shows one window of thirteen neighbouring setups at a time: 0 to 12, then 13 to 25,
            // and so on. The last window may be shorter.
            setup->setVisible(position >= first && position < first + rptPilotSummary::kColumns);
            setup->Save();
            ++position;
        }
        // Only a full window brings the message about the first 13 fields; a shorter last one gets
        // no answer queued.
        if (Items().size() >= static_cast<size_t>(rptPilotSummary::kColumns)) prompts->AnswerMessage(kytOK);
        rptPilotSummary report;
        report.Load(FromDate({2024, 3, 1}));
        const QStringList pages = kyttest::PdfPages(report.Report());
        ASSERT_FALSE(pages.isEmpty());
        // A ligature the font drew (the "ff" of "Takeoffs") reads as its letters.
        const QString text = pages.join(u' ').normalized(QString::NormalizationForm_KC);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        // U+2026 is the single ellipsis character, the mark of a text cut short.
        EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
        for (const auto& item : Items()) {
            QString heading = item->SummaryItem()->TypeDescription();
            if (item->Title()) heading += u' ' + item->Title()->Value();
            // Looks for the words one by one, because a heading may run over two lines and its
            // words need not follow each other in the PDF's text. A word broken in two would not
            // be found whole.
            for (const QString& word : heading.split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(words.contains(word)) << heading.toStdString() << " lost \"" << word.toStdString() << '"';
        }
    }
}

TEST_F(AllCrewReportsTest, ExactlyThirteenColumnsBringTheMessageTooAndTwelveDoNot) {
    // The order matters: the recorded messages add up over the loop. Twelve must come first, while
    // there are none; after thirteen there is one, which would still be counted in a later round.
    for (const int count : {12, 13}) {
        ShowColumns(count);
        const size_t shown = Items().size();
        if (shown >= 13) prompts->AnswerMessage(kytOK);
        rptPilotSummary report;
        report.Load(FromDate({2024, 3, 1}));
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), shown >= 13 ? 1u : 0u) << count;
    }
}

TEST_F(AllCrewReportsTest, EveryAllCrewReportIsOffered) {
    // The report numbers run from 0 to 3 without a gap, and 4 is the first one past them.
    for (int16_t report = 0; report <= 3; ++report) EXPECT_TRUE(AllPilotsReports::IsAvailable(report)) << report;
    EXPECT_FALSE(AllPilotsReports::IsAvailable(4));
}

TEST_F(AllCrewReportsTest, TheBatchPutsEveryCrewMembersReportIntoOnePdfEachFromANewPage) {
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("batch.pdf"));
    QStringList told;
    // The callback is told each crew member's name in the order of printing, which the comparison
    // with Ann, Bob checks.
    ASSERT_TRUE(AllPilotsReports::PrintBatch(printer, FromDate({2024, 3, 1}), FromDate({2024, 3, 31}), false,
                                             [&](const QString& name) { told << name; }));
    EXPECT_EQ(told, (QStringList{"Ann", "Bob"}));
    QFile pdf(folder.filePath("batch.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // One page each: two page objects in the one file.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2)
        << "pages in the file";
}

// A batch stopped on a printer that cannot call back what it was sent says which crew members' reports will print,
// whole or in part; one that sent nothing (or wrote a file, which is removed) says nothing.
TEST_F(AllCrewReportsTest, AStoppedBatchSaysWhoseReportsHadGoneToThePrinter) {
    const std::vector<std::pair<QString, int>> printed = {{"Ann", 3}, {"Bob", 2}};
    const QString stopped = "Printing was stopped. What had gone to the printer will print:";
    const struct {
        std::vector<std::pair<QString, int>> printed;
        // The pages sent in the whole batch, not those of the current report. Ann's 3 and Bob's 2
        // make 5, so 7 sent leaves 2 for Carl, whose report was under way, and 5 leaves him
        // unnamed. With 0 sent the text is empty even though reports were finished.
        int sent;
        QString text;
    } cases[] = {
        {printed, 0, ""},
        {{}, 0, ""},
        {{}, 4, stopped + " the first 4 page(s) of the report of Carl."},
        {printed, 5, stopped + " the reports of Ann, Bob."},
        {printed, 7, stopped + " the reports of Ann, Bob, and the first 2 page(s) of the report of Carl."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllPilotsReports::StoppedBatchText(c.printed, "Carl", c.sent), c.text) << c.sent;
    }
}

TEST_F(AllCrewReportsTest, CancellingTheDatesOrThePrinterPrintsNothing) {
    // The batch: the dates confirmed, remarks declined, the printer dialog cancelled.
    prompts->AnswerModal([](QDialog& window) { static_cast<frmPrint&>(window).cmdOK->click(); });
    prompts->AnswerMessage(kytNo);
    prompts->AnswerPrint(false);
    AllPilotsReports().DoPrint(AllPilotsReports::kytReportKytBatch, FromDate({2024, 3, 1}), nullptr);
    // No answer left over means that the dates window, the remarks question and the printer dialog
    // were each really reached.
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u) << "only the remarks question";
    // The one-date report: the dates window cancelled.
    prompts->AnswerModal([](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "Kyt");
        static_cast<frmPrint&>(window).cmdCancel->click();
    });
    AllPilotsReports().DoPrint(AllPilotsReports::kytReportKyt, FromDate({2024, 3, 1}), nullptr);
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
}

// The batch and the checks due, printed to a file, never write over the data folder, however it is reached: the
// printer is given nothing and the reason is told.
TEST_F(AllCrewReportsTest, NeitherPrintsToAFileOverTheDataFolderHoweverItIsReached) {
    const kyttest::OtherPathsTo other(DataFolder());
    ASSERT_TRUE(other.Made());
    // The same folder reached by its own path and through a link, and below through a mirror where
    // one can be made. Comparing the paths as text would catch only the first.
    QStringList paths = {DataFolder() + "Aircraft.dat", other.Linked() + "/Ann.60D"};
    if (other.MirrorsMissing().isEmpty()) paths << other.Mirrored() + "/GlobalOptions.dat";
    for (const auto report : {AllPilotsReports::kytReportKytBatch, AllPilotsReports::kytReportCurrencyChecksDue}) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString() + " report " + std::to_string(report));
            const auto before = kyttest::FolderBytes(DataFolder());
            // Only the batch asks for dates and remarks. The checks due go straight to the printer
            // dialog, so answers queued for them here would stay pending and fail the test.
            if (report == AllPilotsReports::kytReportKytBatch) {
                prompts->AnswerModal([](QDialog& window) { static_cast<frmPrint&>(window).cmdOK->click(); });
                prompts->AnswerMessage(kytNo);
            }
            prompts->AnswerPrintToFile(path);
            prompts->AnswerMessage(kytOK);
            AllPilotsReports().DoPrint(report, FromDate({2024, 3, 1}), nullptr);
            EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
            EXPECT_TRUE(prompts->Records().back().text.contains("a file of the data folder"))
                << prompts->Records().back().text.toStdString();
            // Compares the folder's content from before and after, so a file that was written to
            // shows even though the refusal was told.
            EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
        }
    }
    // Comes last, so that the direct and linked paths are tested even where no mirror can be made.
    if (!other.MirrorsMissing().isEmpty())
        GTEST_SKIP() << "the mirror's case: " << other.MirrorsMissing().toStdString();
}

TEST_F(AllCrewReportsTest, TheOneDateReportAndTheSummaryArePreviewed) {
    QStringList previews;
    // Notes the title and closes the preview, as DoPrint returns only once its window is closed.
    const auto preview = [&](QDialog& window) {
        previews << window.windowTitle();
        window.reject();
    };
    // The one-date report opens two windows, so two answers are queued in the order they come up:
    // the dates window, then the preview. The summary further down opens its preview at once and
    // needs only one.
    prompts->AnswerModal([](QDialog& window) {
        static_cast<frmPrint&>(window).dtpBeginningDate->setDate({2024, 3, 2});
        static_cast<frmPrint&>(window).cmdOK->click();
    });
    prompts->AnswerModal(preview);
    AllPilotsReports().DoPrint(AllPilotsReports::kytReportKyt, FromDate({2024, 3, 1}), nullptr);
    prompts->AnswerModal(preview);
    AllPilotsReports().DoPrint(AllPilotsReports::kytReportPilotSummary, FromDate({2024, 3, 1}), nullptr);
    EXPECT_EQ(previews, (QStringList{"Kyt", "Pilot Summary"}));
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
}

}  // namespace
