#include <malloc.h>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "kyt/reports/MPrint.h"
#include "kyt/reports/frmPrint.h"
#include "kyt/reports/rptPilotKYT.h"
#include "kyt/toolkit/ReportDateRange.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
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

// Cancel in the progress window of a long report stops it soon after, and no preview follows.
TEST_F(LongReportTest, CancelDuringALongReportStopsItAndShowsNothing) {
    const auto ann = Ann();
    QElapsedTimer sinceCancel;
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(window);
            if (!progress || !progress->isVisible() || sinceCancel.isValid()) continue;
            sinceCancel.start();
            progress->findChild<QPushButton*>()->click();
        }
    });
    cancel.start();
    MPrint::PrintKytReport(ann, FromDate(kFirst), FromDate(kLast), false, nullptr);
    cancel.stop();
    ASSERT_TRUE(sinceCancel.isValid()) << "no progress window came up";
    // Within a second as a user sees it; the slack is for a loaded machine under the sanitizers.
    EXPECT_LT(sinceCancel.elapsed(), 5000);
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Modal).empty()) << "a preview came up";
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
