/*
 * Checks how the crew reports are launched and what the shared print routines write. The fixture
 * passes launchers that only record their arguments, so the tests can see which report the print
 * dates window led to, with which dates and in which order. Scripted answers stand in for the user
 * and are queued before the call that needs them. The later tests bypass the dates window and
 * compare printer output, logged as text, with an expected list.
 */
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "kyt/reports/AllPilotsReports.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/PilotReports.h"
#include "kyt/reports/frmPrint.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/report/ReportTypes.h"
#include "platform/report/TextPrinter.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;
using kytdb::OleDate::FromDate;

namespace {

class ReportLaunchTest : public kyttest::KytWidgetTest {
protected:
    // One printer has to be listed before any report can be launched: with an empty list DoPrint
    // only shows a message and opens no window.
    void SetUp() override {
        KytWidgetTest::SetUp();
        prompts->SetPrinterNames({"Office"});
    }
    // Launchers that note what they were asked.
    PilotReportLaunchers Recording() {
        // The launchers capture this and write into calls, so a PilotReports built from them must
        // not outlive the fixture.
        PilotReportLaunchers launchers;
        launchers.dutyFlightTimes = [this](const auto& pilot, double start, double end, bool remarks, QWidget* owner) {
            calls.push_back(Call{"day records", pilot->Name(), start, end, remarks, owner});
        };
        launchers.logbook = [this](const auto& pilot, double start, double end, QWidget* owner) {
            calls.push_back(Call{"logbook", pilot->Name(), start, end, false, owner});
        };
        // This launcher takes the end date before the start date, unlike the day records and the
        // logbook. Both are stored as they arrive, so first holds the end here.
        launchers.experienceSummary = [this](const auto& pilot, double end, double start, QWidget* owner) {
            calls.push_back(Call{"experience", pilot->Name(), end, start, false, owner});
        };
        // There is only one date to pass on, so second is filled with 0.
        launchers.currencyChecks = [this](const auto& pilot, double date, QWidget* owner) {
            calls.push_back(Call{"currency", pilot->Name(), date, 0, false, owner});
        };
        return launchers;
    }
    // Creates the crew member as well as returning it, so each test calls it once and keeps the
    // pointer.
    std::shared_ptr<kytdb::Pilot> Ann() {
        MakeCrewMember("Ann");
        return Database().Pilots()->Item(QStringLiteral("Ann"));
    }

    struct Call {
        QString report;
        QString pilot;
        // First and second follow the launcher's argument order, not the calendar. For an
        // experience summary over February, first is the 29th and second the 1st.
        double first;
        double second;
        bool remarks;
        QWidget* owner;
    };
    // Grows with every launch, so a test that prints more than once clears it before each round.
    std::vector<Call> calls;
};

TEST_F(ReportLaunchTest, OneDateShowsOnlyTheDateAndARangeStartsWithTheWholeMonth) {
    frmPrint one;
    one.Initialize("Currency Checks", frmPrint::kytPrintOneDate, FromDate({2020, 2, 14}));
    EXPECT_EQ(one.windowTitle(), "Currency Checks");
    EXPECT_EQ(one.lblBeginDate->text(), "Date:");
    // The window is never shown, so isVisible would be false for every control. isVisibleTo tells
    // whether the control would appear if its window did.
    EXPECT_FALSE(one.lblEndDate->isVisibleTo(&one));
    EXPECT_FALSE(one.dtpEndingDate->isVisibleTo(&one));
    EXPECT_EQ(one.dtpBeginningDate->date(), QDate(2020, 2, 14));
    // The spy has to be attached before the click, because it records only signals emitted after
    // its creation.
    QSignalSpy date(&one, &frmPrint::PrintReportWithDate);
    one.cmdOK->click();
    ASSERT_EQ(date.count(), 1);
    EXPECT_EQ(date[0][0].toDouble(), FromDate({2020, 2, 14}));

    struct Case {
        QDate work, first, last;
    };
    // The work dates cover a leap February (14 to 29 February 2020), a work date that is already
    // the last day of its month, and a December whose end must stay in the same year.
    for (const Case c :
         {Case{{2020, 2, 14}, {2020, 2, 1}, {2020, 2, 29}}, Case{{2021, 2, 28}, {2021, 2, 1}, {2021, 2, 28}},
          Case{{2024, 12, 31}, {2024, 12, 1}, {2024, 12, 31}}}) {
        frmPrint range;
        range.Initialize("Logbook", frmPrint::kytPrintDateRange, FromDate(c.work));
        EXPECT_EQ(range.lblBeginDate->text(), "Beginning Date:");
        EXPECT_TRUE(range.dtpEndingDate->isVisibleTo(&range));
        EXPECT_EQ(range.dtpBeginningDate->date(), c.first);
        EXPECT_EQ(range.dtpEndingDate->date(), c.last);
        QSignalSpy dates(&range, &frmPrint::PrintReportWithDateRange);
        range.cmdOK->click();
        // ASSERT stops the test here when no signal came, since the next lines index into the
        // recorded arguments.
        ASSERT_EQ(dates.count(), 1);
        EXPECT_EQ(dates[0][0].toDouble(), FromDate(c.first));
        EXPECT_EQ(dates[0][1].toDouble(), FromDate(c.last));
    }
}

TEST_F(ReportLaunchTest, APickerMovedPastTheOtherDragsItAlong) {
    frmPrint range;
    range.Initialize("Logbook", frmPrint::kytPrintDateRange, FromDate({2020, 2, 14}));
    // 5 March lies after the end of 29 February, so the end follows to 5 March.
    range.dtpBeginningDate->setDate({2020, 3, 5});
    EXPECT_EQ(range.dtpEndingDate->date(), QDate(2020, 3, 5));
    // The same rule the other way: 20 January is before the beginning of 5 March and pulls it
    // back.
    range.dtpEndingDate->setDate({2020, 1, 20});
    EXPECT_EQ(range.dtpBeginningDate->date(), QDate(2020, 1, 20));
    // 25 January is still after the beginning of 20 January, so the order holds and nothing else
    // moves.
    range.dtpEndingDate->setDate({2020, 1, 25});
    EXPECT_EQ(range.dtpBeginningDate->date(), QDate(2020, 1, 20)) << "a later end leaves the beginning";
}

TEST_F(ReportLaunchTest, EachReportGetsItsDatesInItsOrder) {
    const auto pilot = Ann();
    const double work = FromDate({2020, 2, 14});
    const double first = FromDate({2020, 2, 1});
    const double last = FromDate({2020, 2, 29});
    struct Case {
        int16_t report;
        const char* title;
        const char* launched;
        // What the launcher receives, in its own argument order; a report with a single date
        // expects 0 as the second value.
        double expectedFirst;
        double expectedSecond;
    };
    // With 14 February 2020 as work date, the range reports expect 1 and 29 February and the
    // single date ones the 14th itself. Both experience summaries use the same launcher: the
    // single date one passes 0 as start, the range one passes the end first.
    const Case cases[] = {
        {PilotReports::kytReportLogbook, "Logbook", "logbook", first, last},
        {PilotReports::kytReportExperienceSummary, "Summary of Experience", "experience", work, 0},
        {PilotReports::kytReportExperienceSummaryRange, "Summary of Experience (Date Range)", "experience", last,
         first},
        {PilotReports::kytReportCurrencyChecks, "Currency Checks", "currency", work, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        PilotReports reports(Recording());
        bool closedAfter = false;
        // The answer runs inside DoPrint while the dates window is open, which is why it may
        // capture locals by reference. It must be queued before DoPrint is called.
        prompts->AnswerModal([&](QDialog& window) {
            EXPECT_EQ(window.windowTitle(), c.title);
            // The cast is unchecked and relies on DoPrint opening a frmPrint as its modal window.
            static_cast<frmPrint&>(window).cmdOK->click();
            // Read straight after the click, so it shows that handling OK both launched the report
            // and hid the window before returning.
            closedAfter = !window.isVisible();
        });
        reports.DoPrint(pilot, c.report, work, nullptr);
        ASSERT_EQ(calls.size(), 1u) << c.title;
        EXPECT_EQ(calls[0].report, c.launched);
        EXPECT_EQ(calls[0].pilot, "Ann");
        EXPECT_EQ(calls[0].first, c.expectedFirst) << c.title;
        EXPECT_EQ(calls[0].second, c.expectedSecond) << c.title;
        // DoPrint is given no parent here, so an owner that is not null must come from the launch
        // itself.
        EXPECT_NE(calls[0].owner, nullptr) << "the report shows over the print dates window";
        EXPECT_TRUE(closedAfter) << "the print dates window closes once the report has";
    }
}

TEST_F(ReportLaunchTest, TheDayRecordReportAsksAboutRemarksAndCancelPrintsNothing) {
    const auto pilot = Ann();
    for (const MsgBoxResult answer : {kytYes, kytNo}) {
        calls.clear();
        PilotReports reports(Recording());
        // Two answers are needed for each round: OK in the dates window, then Yes or No to the
        // remarks question.
        prompts->AnswerModal([](QDialog& window) { static_cast<frmPrint&>(window).cmdOK->click(); });
        prompts->AnswerMessage(answer);
        reports.DoPrint(pilot, PilotReports::kytReportDutyFlightTimes, FromDate({2020, 2, 14}), nullptr);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].remarks, answer == kytYes);
    }
    // Both rounds ask the same question, so looking at the last one is enough.
    const PromptRequest question = prompts->RecordsOf(PromptKind::Message).back();
    EXPECT_EQ(question.text, "Do you want to include Remarks in the print out?");
    EXPECT_EQ(question.title, "Print Remarks");
    EXPECT_EQ(question.icon, kytQuestion);
    EXPECT_EQ(question.buttons, kytYesNo);
    // Button 2 of Yes and No is No, so remarks are left out unless the user chooses them.
    EXPECT_EQ(question.defaultButton, 2);

    // Emptied so that the check below sees only the cancelled run.
    calls.clear();
    PilotReports reports(Recording());
    prompts->AnswerModal([](QDialog& window) { static_cast<frmPrint&>(window).cmdCancel->click(); });
    reports.DoPrint(pilot, PilotReports::kytReportDutyFlightTimes, FromDate({2020, 2, 14}), nullptr);
    EXPECT_TRUE(calls.empty());
    // The two messages are those of the Yes and No rounds; a third would mean that Cancel still
    // led to the question.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 2u) << "no remarks question after Cancel";
}

TEST_F(ReportLaunchTest, WithoutAPrinterNoWindowOpensAndEveryReportIsOffered) {
    const auto pilot = Ann();
    // Replaces the printer list from SetUp. No modal answer is queued, as the dates window must
    // not be reached.
    prompts->SetPrinterNames({});
    prompts->AnswerMessage(kytOK);
    PilotReports(Recording()).DoPrint(pilot, PilotReports::kytReportCurrencyChecks, FromDate({2020, 2, 14}), nullptr);
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Modal).empty());
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).front().text, "There is no printer installed.");

    // Built without the recording launchers, so this asks the default set whether it covers report
    // numbers 0 to 4.
    const PilotReports program;
    for (int16_t report = 0; report <= 4; ++report) EXPECT_TRUE(program.IsAvailable(report)) << report;
}

TEST_F(ReportLaunchTest, AReportErrorShowsThePrinterWarningInsteadOfTheReportsOwn) {
    // The error is passed by reference and changed: showError has to be false afterwards,
    // otherwise the report would add its own message to the warning.
    platform::ReportError error{platform::ReportJob::Print, 3, "Printer out of paper", true};
    prompts->AnswerMessage(kytOK);
    MPrint::ShowReportPrintError(error);
    EXPECT_FALSE(error.showError);
    const PromptRequest shown = prompts->Records().back();
    EXPECT_EQ(shown.text,
              "An error occured while attempting to print, please check your printer settings: Printer out of paper.");
    EXPECT_EQ(shown.icon, kytExclamation);
    EXPECT_EQ(shown.buttons, kytOKOnly);
}

// Notes every call on the printer as text.
class RecordingTextPrinter : public platform::TextPrinter {
public:
    // The horizontal position is really kept and logged, while the vertical one stays 0 and its
    // setter leaves no trace in the log.
    int CurrentX() const override { return x; }
    void SetCurrentX(int twips) override {
        x = twips;
        log << QStringLiteral("x=%1").arg(twips);
    }
    int CurrentY() const override { return 0; }
    void SetCurrentY(int) override {}
    QFont Font() const override { return {}; }
    void SetFont(const QFont&) override {}
    // Returns the true state, so the routines under test and the log agree on when underlining is
    // on.
    bool Underline() const override { return underline; }
    void SetUnderline(bool on) override { underline = on; }
    void Print(const QString& text, bool endLine) override {
        // Underlined text is wrapped in underscores and a finished line gets a line break: "Due"
        // underlined without a line end becomes "_Due_", and an empty text that ends the line
        // becomes a lone line break.
        log << (underline ? "_" + text + "_" : text) + (endLine ? "\n" : "");
    }
    void NewPage() override {}
    void PaintPicture(const QImage&, const QRect&) override {}
    QString EndDoc() override { return {}; }

    QStringList log;
    int x = 0;
    bool underline = false;
};

TEST_F(ReportLaunchTest, ThePrinterTextRoutinesKeepTheLineGoingAndUnderlineOnlyTheirText) {
    RecordingTextPrinter printer;
    MPrint::PrintAtColumn(printer, "Ann", 20);
    MPrint::PrintUnderlinedAtColumn(printer, "Medical", 3000);
    MPrint::PrintUnderlined(printer, "Due");
    // Logged without underscores, which proves that the routines before it switched underlining
    // off again, and without a line break in between.
    printer.Print("after", false);
    MPrint::SetPrinterUnderline(printer, true);
    EXPECT_TRUE(printer.Underline());
    EXPECT_EQ(printer.log, (QStringList{"x=20", "Ann", "x=3000", "_Medical_", "_Due_", "after"}));
}

TEST_F(ReportLaunchTest, TheChecksDueListNamesEachCrewMemberOnceAboveItsChecks) {
    for (const char* name : {"Ann", "Bob", "Cy"}) MakeCrewMember(name);
    // Each check is written as name=expiry and split at the equals sign, so a name must not
    // contain one. The settings object is held in a variable so that the one changed is the one
    // saved.
    const auto due = [this](const char* name, const QStringList& checks) {
        const auto settings = Database().Pilots()->Item(QString::fromLatin1(name))->Settings();
        for (const QString& check : checks) {
            const QStringList parts = check.split('=');
            settings->CurrencyChecks()->Add(parts[0])->setExpiryDate(parts[1]);
        }
        settings->Save();
    };
    due("Ann", {"Medical=2024-03-01", "Line Check=2024-03-15"});
    // Bob's only check expires 297 days after the work date, too far ahead to be listed, so his
    // name must not appear either.
    due("Bob", {"Far Away=2025-01-01"});
    due("Cy", {"Medical=2024-03-10"});
    const QDate workDate(2024, 3, 10);
    RecordingTextPrinter printer;
    // The two dates differ on purpose. Line Check expires on the printing date, 15 March, yet
    // reads "5 days" because days are counted from the work date, 10 March.
    AllPilotsReports::PrintCurrencyChecksDue(printer, kytdb::OleDate::FromDate(workDate), QDate(2024, 3, 15));
    const auto longDate = [](const QDate& date) { return QLocale().toString(date, QLocale::LongFormat); };
    // Columns are 120 twips wide here: names start at 1080 and checks at 2280.
    const QString nameAt = QStringLiteral("x=%1").arg(9 * 120);
    const QString checkAt = QStringLiteral("x=%1").arg(19 * 120);
    // The whole log is compared, so order, positions and blank lines count as well as the texts. A
    // lone line break is an empty print that ends a line.
    EXPECT_EQ(printer.log, (QStringList{"\n",
                                        "\n",
                                        nameAt,
                                        "_Pilot Currency Checks_",
                                        "\n",
                                        "\n",
                                        nameAt,
                                        "_Date Printed:_",
                                        " " + longDate(QDate(2024, 3, 15)) + "\n",
                                        nameAt,
                                        "_Date as at:_",
                                        " " + longDate(workDate) + "\n",
                                        "\n",
                                        nameAt,
                                        "Ann",
                                        "\n",
                                        checkAt,
                                        "Medical - Now",
                                        "\n",
                                        checkAt,
                                        "Line Check - 5 days",
                                        "\n",
                                        nameAt,
                                        "Cy",
                                        "\n",
                                        checkAt,
                                        "Medical - Today",
                                        "\n"}));
}

}  // namespace
