#include <malloc.h>
#include <time.h>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "kyt/reports/AllPilotsReports.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/frmPrint.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kyt/toolkit/ReportDateRange.h"
#include "kyt/toolkit/WorkProgress.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "platform/report/ReportPreview.h"
#include "tests/kyt/reports/ReportPages.h"
#include "tests/kyt/support/KytWidgetTest.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KYT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KYT_ASAN 1
#endif
#ifdef KYT_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using namespace kyt;
using kytdb::OleDate::FromDate;

namespace {

// The bytes the program holds allocated: the sanitizer's own count under it, which leaves out its red zones and
// the freed memory it keeps aside, else the C library's.
size_t AllocatedBytes() {
#ifdef KYT_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The hundred years that end on 31 December 2025: the longest range a report may cover.
const QDate kFirst(1926, 1, 1);
const QDate kLast(2025, 12, 31);
// Two years: every step of a report's work (reading the days, laying them out, printing pages) over several pages,
// the same work as over the longest range, in a time the sanitizers allow.
const QDate kLongRangeFirst(2024, 1, 1);
const QDate kLongRangeLast(2025, 12, 31);

// The window's thread never works longer than half a second without running its timers while the work runs,
// counted in the time the thread itself ran: a machine loaded by other work stretches every gap on the clock. The
// slack is for the sanitizers, where a step of the work (a record, a page) takes several times as long.
#ifdef KYT_ASAN
constexpr qint64 kSlack = 5;
#else
constexpr qint64 kSlack = 2;
#endif
constexpr qint64 kDrawsWithinMs = 500 * kSlack;

// The time this thread has run, in milliseconds.
qint64 ThreadMs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Presses Cancel in the progress window at the step whose words begin so, told by the work itself however fast it
// runs through that step, and meanwhile watches the window's thread run its timers, as it must to draw.
class CancelWhenSaying {
public:
    explicit CancelWhenSaying(QString words) : m_words(std::move(words)) {
        WorkProgress::SetStepObserver([this](QProgressDialog& progress) { Step(progress); });
        m_beat.setInterval(10);
        QObject::connect(&m_beat, &QTimer::timeout, [this] {
            const qint64 now = ThreadMs();
            m_longestGap = std::max(m_longestGap, now - m_lastBeat);
            m_lastBeat = now;
        });
        m_lastBeat = ThreadMs();
        m_beat.start();
    }
    ~CancelWhenSaying() { WorkProgress::SetStepObserver(nullptr); }
    // After the work has returned: Cancel was pressed at the words, the work stopped before its next step, and the
    // window's thread never stood still for long.
    void ExpectStoppedSoon() {
        m_beat.stop();
        WorkProgress::SetStepObserver(nullptr);
        ASSERT_TRUE(m_pressed) << "the progress window never said \"" << m_words.toStdString() << '"';
        EXPECT_EQ(m_stepsAfterPress, 0) << "the work went on after Cancel at " << m_label.toStdString();
        EXPECT_LT(m_longestGap, kDrawsWithinMs) << "the window stood still while " << m_words.toStdString();
    }
    // The progress window and the window it came from, as they stood when Cancel was pressed.
    QRect progressPlace;
    QRect ownerPlace;

private:
    void Step(QProgressDialog& progress) {
        if (m_pressed) ++m_stepsAfterPress;
        if (m_pressed || !progress.isVisible() || !progress.labelText().startsWith(m_words)) return;
        m_label = progress.labelText();
        progressPlace = progress.frameGeometry();
        if (progress.parentWidget() != nullptr) ownerPlace = progress.parentWidget()->window()->frameGeometry();
        EXPECT_FALSE(progress.windowTitle().isEmpty());
        m_pressed = true;
        progress.findChild<QPushButton*>()->click();
    }

    QString m_words;
    QString m_label;
    QTimer m_beat;
    qint64 m_lastBeat = 0;
    qint64 m_longestGap = 0;
    bool m_pressed = false;
    int m_stepsAfterPress = 0;
};

class LongReportTest : public kyttest::KytWidgetTest {
protected:
    std::shared_ptr<kytdb::Pilot> Ann() {
        MakeCrewMember(QStringLiteral("Ann"));
        return Database().Pilots()->Item(QStringLiteral("Ann"));
    }
};

TEST_F(LongReportTest, ThePickersOfferOnlyTheLibrarysDatesAndARangeOverTheBoundIsRefusedBeforeAnyWork) {
    frmPrint window;
    window.Initialize(QStringLiteral("Logbook"), frmPrint::kytPrintDateRange, FromDate({2020, 2, 14}));
    for (const QDateEdit* picker : {window.dtpBeginningDate, window.dtpEndingDate}) {
        EXPECT_EQ(picker->minimumDate(), QDate(100, 1, 1)) << picker->objectName().toStdString();
        EXPECT_EQ(picker->maximumDate(), QDate(9999, 12, 31)) << picker->objectName().toStdString();
    }
    const struct {
        QDate first, last;
        bool refused;
    } cases[] = {
        {kFirst, kLast, false},
        {kFirst, kLast.addDays(1), true},
        {QDate(100, 1, 1), QDate(9999, 12, 31), true},
        {QDate(9950, 1, 1), QDate(9999, 12, 31), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString() + " - " + c.last.toString(Qt::ISODate).toStdString());
        window.dtpEndingDate->setDate(c.last);
        window.dtpBeginningDate->setDate(c.first);
        QSignalSpy asked(&window, &frmPrint::PrintReportWithDateRange);
        const size_t messages = prompts->RecordsOf(PromptKind::Message).size();
        if (c.refused) prompts->AnswerMessage(kytOK);
        window.cmdOK->click();
        EXPECT_EQ(asked.count(), c.refused ? 0 : 1);
        ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), messages + (c.refused ? 1u : 0u));
        if (!c.refused) continue;
        EXPECT_EQ(prompts->Records().back().text,
                  "The date range can not be longer than 100 years. Please choose a shorter range.");
        EXPECT_EQ(prompts->Records().back().title, "Logbook");
    }
    // Dates the library cannot store are refused wherever they come from.
    EXPECT_EQ(ReportDateRange::Refusal(QDate(99, 12, 31), QDate(100, 1, 5)),
              "The dates must lie between 1 January 100 and 31 December 9999.");
    EXPECT_FALSE(ReportDateRange::Refusal(QDate(9999, 12, 31), QDate(10000, 1, 1)).isEmpty());
    EXPECT_FALSE(ReportDateRange::Refusal(QDate(), kLast).isEmpty());
}

// Cancel in the progress window of a long report stops it before its next step, and no preview follows.
TEST_F(LongReportTest, CancelDuringALongReportStopsItAndShowsNothing) {
    const auto ann = Ann();
    CancelWhenSaying cancel{QStringLiteral("Reading the days of Ann")};
    MPrint::PrintKytReport(ann, FromDate(kFirst), FromDate(kLast), false, nullptr);
    cancel.ExpectStoppedSoon();
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Modal).empty()) << "a preview came up";
}

// The batch of every crew member's day records over a long range, printed to a PDF file: Cancel while it reads a
// crew member's days, lays them out or prints their pages stops it within half a second, the window draws all the
// while, the progress window says what it does clear of the dates window, and the file it began is removed.
TEST_F(LongReportTest, CancelStopsTheBatchAtEveryStepAndLeavesNoFile) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Bob"));
    prompts->SetPrinterNames({"Office"});
    prompts->SetModalTimeoutMs(600000);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("batch.pdf");
    // Each step names the crew member and which of how many they are: a batch's pages count from one for each.
    for (const char* words :
         {"Reading the days of Bob (2 of 2)", "Laying out Bob (2 of 2)", "Printing Ann (1 of 2): page"}) {
        SCOPED_TRACE(words);
        prompts->AnswerModal([](QDialog& window) {
            auto& dates = static_cast<frmPrint&>(window);
            dates.dtpEndingDate->setDate(kLongRangeLast);
            dates.dtpBeginningDate->setDate(kLongRangeFirst);
            dates.cmdOK->click();
        });
        prompts->AnswerMessage(kytNo);
        prompts->AnswerPrintToFile(pdf);
        const size_t messages = prompts->RecordsOf(PromptKind::Message).size();
        CancelWhenSaying cancel{QString::fromLatin1(words)};
        AllPilotsReports().DoPrint(AllPilotsReports::kytReportKytBatch, FromDate(kLongRangeFirst), nullptr);
        cancel.ExpectStoppedSoon();
        EXPECT_FALSE(QFile::exists(pdf)) << "a stopped batch leaves no file";
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), messages + 1) << "only the remarks question";
        EXPECT_FALSE(cancel.progressPlace.intersects(cancel.ownerPlace))
            << "the progress window covers the dates window";
    }
}

// The preview's Print, Export PDF and Export HTML of a long report: Cancel while the pages go out stops each within
// half a second, the preview draws all the while and stays, and no file is left.
TEST_F(LongReportTest, CancelStopsThePreviewsPrintAndExportsAndLeavesNoFile) {
    const auto ann = Ann();
    prompts->SetModalTimeoutMs(600000);
    QTemporaryDir folder;
    rptPilotKYT report;
    ASSERT_TRUE(report.Load(*ann, FromDate(kLongRangeFirst), FromDate(kLongRangeLast), false));
    prompts->AnswerModal([&](QDialog& window) {
        auto& preview = static_cast<platform::ReportPreview&>(window);
        ASSERT_TRUE(kyttest::WaitForLayout(preview, 600000));
        const struct {
            const char* words;
            QPushButton* button;
            const char* file;
        } jobs[] = {{"Printing page", preview.cmdPrint, "printed.pdf"},
                    {"Writing page", preview.cmdExportPdf, "exported.pdf"},
                    {"Writing page", preview.cmdExportHtml, "exported.html"}};
        for (const auto& job : jobs) {
            SCOPED_TRACE(job.file);
            const QString path = folder.filePath(job.file);
            if (job.button == preview.cmdPrint) {
                prompts->AnswerPrintToFile(path);
            } else {
                prompts->AnswerSaveFile(path);
            }
            CancelWhenSaying cancel{QString::fromLatin1(job.words)};
            job.button->click();
            cancel.ExpectStoppedSoon();
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_TRUE(preview.isVisible()) << "the preview stays";
        }
        preview.reject();
    });
    report.Show(nullptr);
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Message).empty()) << "a stopped file job needs no message";
}

// The longest range a report may cover, for one crew member, laid out whole and its first and last pages shown:
// every day is a line, so this is the largest report of one crew member there can be. The pages are laid out again
// as they are asked for, so the memory is that of the records and the pages in use, not of all the pages. Slow under
// the sanitizers, it runs in a CTest entry of its own.
TEST_F(LongReportTest, AHundredYearReportOfOneCrewMemberFinishesWithinItsMemoryBound) {
    if (qEnvironmentVariableIsEmpty("KYT_LONG_REPORT")) GTEST_SKIP() << "run by test_kyt_reports_long_range";
    constexpr size_t kBoundBytes = size_t{150} << 20;
    const auto ann = Ann();
    const size_t before = AllocatedBytes();
    rptPilotKYT report;
    ASSERT_TRUE(report.Load(*ann, FromDate(kFirst), FromDate(kLast), true));
    const int count = report.Report().LayOutAll();
    EXPECT_GT(count, 800);
    EXPECT_EQ(report.Report().Page(1).number, 1);
    EXPECT_FALSE(report.Report().Page(count).items.empty());
    const size_t held = AllocatedBytes() - before;
    RecordProperty("held_megabytes", static_cast<int>(held >> 20));
    EXPECT_LT(held, kBoundBytes) << (held >> 20) << " MB for " << count << " pages";
}

}  // namespace
