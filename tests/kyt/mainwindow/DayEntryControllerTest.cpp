/*
 * Exercises the controller behind the main window's day entry: opening a crew member, moving
 * between days, checking, storing and dropping what was typed. The window is built on fake panes,
 * which note the calls they receive and let a test set entries, fail a check or throw. A normal
 * save runs from the checks through storing the hours and the remarks to showing the day again,
 * and the tests compare the library, the panes and the messages after it. The controller also
 * holds a lock on the crew member shown, which the tests try from outside with other processes and
 * folders that refuse writes. Answers to messages and windows must be queued before the call that
 * brings them up.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <utility>

#include "kyt/dialogs/frmSecurity.h"
#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/NotificationCrewRecord.h"
#include "kytdb/records/NotificationRecord.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/mainwindow/FakeDayPanes.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/TestSupport.h"

using namespace kyt;
using kyt::kytChangeDrop;
using kyt::kytChangeSave;
using kyt::kytChangeWarn;

namespace {

const QString kDropped =
    QStringLiteral("All unsaved values entered on this screen will be lost. Please ensure you re-enter the data.");

// Dates are day numbers, so adding 1 gives the next day: kDay + 1 is 11 March 2024.
double Date(int year, int month, int day) {
    return kytdb::OleDate::FromDate(QDate(year, month, day));
}

// The main window on fake panes, with a crew member open on 10 March 2024, whose last entry is 5 March.
class DayEntryControllerTest : public kyttest::MainWindowTest {
protected:
    static inline const double kDay = Date(2024, 3, 10);
    static inline const double kLastEntry = Date(2024, 3, 5);

    // The window asks for its panes through this function, which hands out the fakes kept in the
    // fixture, so a test can reach them through the panes member.
    void MakeWindow() {
        LoadWindow([this](QWidget* page) { return panes.Make(page); });
    }

    // Opens the crew member (made when missing) at the date, without a password.
    bool Open(const QString& name, double date = kDay, double lastEntry = kLastEntry) {
        if (!Database().Pilots()->Exists(name)) MakeCrewMember(name);
        // The crew member opens on the date of the last entry, so it is set to the wanted day
        // first. After opening it is set back to an earlier day, which lets a test see whether a
        // save moved it forward.
        SetLastEntry(name, date);
        const bool skip = true;
        const bool opened = Controller().OpenPilot(name, skip, false);
        SetLastEntry(name, lastEntry);
        return opened;
    }
    void OpenDefault() {
        MakeWindow();
        ASSERT_TRUE(Open(QStringLiteral("Ann")));
        // Opening a crew member calls the panes too; the list is emptied so that it holds only
        // what the test causes.
        panes.calls->clear();
    }

    // The settings are written through the library and not through the window, which is not told
    // about the change.
    void SetLastEntry(const QString& name, double date) {
        auto settings = Crew(name)->Settings();
        settings->setLastEntryDate(date);
        settings->Save();
    }
    std::shared_ptr<kytdb::Pilot> Crew(const QString& name = QStringLiteral("Ann")) {
        return Database().Pilots()->Item(name);
    }
    // Fetches the hours through the library and not from the panes, so tests compare with stored
    // data.
    std::shared_ptr<kytdb::PilotHours> StoredHours(double date, const QString& name = QStringLiteral("Ann")) {
        return Crew(name)->Days()->Item(date)->Hours();
    }
    QString StoredRemarks(double date, const QString& name = QStringLiteral("Ann")) {
        return Crew(name)->Days()->Item(date)->Remarks();
    }
    double LastEntry(const QString& name = QStringLiteral("Ann")) { return Crew(name)->Settings()->LastEntryDate(); }

    // Each warning window's text, in the order shown; the scripted answer closes it.
    void CollectWarnings(int count) {
        // One answer is queued per expected window. The text is read from the text box as plain
        // text, after its markup has been rendered.
        for (int i = 0; i < count; ++i) {
            prompts->AnswerModal([this](QDialog& dialog) {
                warnings << dialog.findChild<QTextEdit*>()->toPlainText();
                dialog.accept();
            });
        }
    }

    kyttest::FakeDayPanes panes;
    // Filled by the answers of CollectWarnings, in the order in which the windows appeared.
    QStringList warnings;
};

TEST_F(DayEntryControllerTest, TheModesStoreWarnOrDropAsTheEditsAsk) {
    // What the user has edited, the mode of the change, and what must then be stored or told.
    struct Case {
        const char* what;
        int16_t mode;
        bool paneEdited;
        bool remarksEdited;
        bool hoursStored;
        bool remarksStored;
        bool dropMessage;
    };
    const Case cases[] = {
        {"save without edits", kytChangeSave, false, false, false, false, false},
        {"save remarks only", kytChangeSave, false, true, false, true, false},
        {"save a pane", kytChangeSave, true, false, true, false, false},
        {"save both", kytChangeSave, true, true, true, true, false},
        {"drop", kytChangeDrop, true, true, false, false, false},
        {"warn with edits", kytChangeWarn, true, true, false, false, true},
        {"warn without edits", kytChangeWarn, false, false, false, false, false},
    };
    MakeWindow();
    int name = 0;
    for (const Case& c : cases) {
        // A new crew member per case, so that nothing stored by an earlier case can make this one
        // pass.
        const QString crew = QStringLiteral("Crew%1").arg(++name);
        ASSERT_TRUE(Open(crew)) << c.what;
        panes.duty->edited = c.paneEdited;
        // The text is filled in even where the pane is not marked as edited. Nothing may be stored
        // then: the mark decides, not the content.
        panes.duty->dutyInfo = QStringLiteral("typed");
        panes.remarks->edited = c.remarksEdited;
        // Typed with blanks around it; the stored remark is expected without them.
        panes.remarks->text = QStringLiteral("  a remark ");
        if (c.dropMessage) prompts->AnswerMessage(kytOK);
        const size_t before = prompts->Records().size();
        ASSERT_TRUE(Controller().ChangeWorkingDate(kDay + 1, c.mode)) << c.what;

        EXPECT_EQ(StoredHours(kDay, crew)->DutyInfo, c.hoursStored ? "typed" : "") << c.what;
        // A modified time of 0 stands for hours that were never stored, which catches a store of
        // unchanged values as well.
        EXPECT_EQ(StoredHours(kDay, crew)->ModifiedDateTimeUTC() != 0, c.hoursStored) << c.what;
        EXPECT_EQ(StoredRemarks(kDay, crew), c.remarksStored ? "a remark" : "") << c.what;
        // Only a stored pane moves the last entry forward (and would show the day's warnings).
        EXPECT_EQ(LastEntry(crew), c.hoursStored ? kDay : kLastEntry) << c.what;
        ASSERT_EQ(prompts->Records().size() - before, c.dropMessage ? 1u : 0u) << c.what;
        if (c.dropMessage) {
            EXPECT_EQ(prompts->Records().back().text, kDropped);
            EXPECT_EQ(prompts->Records().back().icon, kytExclamation);
        }
        // The new date is shown in every mode, and its display clears the edits.
        EXPECT_EQ(Controller().WorkingDate(), kDay + 1) << c.what;
        EXPECT_FALSE(panes.duty->edited) << c.what;
        EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 11)) << c.what;
    }
}

// Even dropping the entries requires that they pass the checks first; the mode matters only
// afterwards.
TEST_F(DayEntryControllerTest, AFailingCheckBlocksEveryModeAndStoresNothing) {
    OpenDefault();
    for (int16_t mode : {kytChangeSave, kytChangeDrop, kytChangeWarn}) {
        panes.duty->edited = true;
        panes.duty->dutyInfo = QStringLiteral("typed");
        panes.remarks->edited = true;
        panes.remarks->text = QStringLiteral("remark");
        panes.sectors->valid = false;
        // Emptied per round, so that a Display call found below would belong to this attempt.
        panes.calls->clear();
        EXPECT_FALSE(Controller().ChangeWorkingDate(kDay + 1, mode)) << mode;
        EXPECT_EQ(Controller().WorkingDate(), kDay) << mode;
        EXPECT_EQ(StoredHours(kDay)->DutyInfo, "") << mode;
        EXPECT_EQ(StoredRemarks(kDay), "") << mode;
        EXPECT_FALSE(panes.calls->contains("duty.Display")) << mode;
        // The entries stay as typed.
        EXPECT_TRUE(panes.duty->edited) << mode;
        EXPECT_EQ(panes.remarks->text, "remark") << mode;
    }
}

TEST_F(DayEntryControllerTest, TheLastEntryDateOnlyMovesForward) {
    OpenDefault();
    // The last entry is on 15 March, later than the day saved. Saving 10 March must not pull it
    // back.
    SetLastEntry(QStringLiteral("Ann"), kDay + 5);
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    ASSERT_TRUE(Controller().SaveWorkingDay());
    EXPECT_EQ(LastEntry(), kDay + 5);
    EXPECT_NE(StoredHours(kDay)->ModifiedDateTimeUTC(), 0.0);

    ASSERT_TRUE(Controller().ChangeWorkingDate(kDay + 7, kytChangeDrop));
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    ASSERT_TRUE(Controller().SaveWorkingDay());
    // Saving 17 March, two days past the last entry, moves it on, and the panel in the window
    // follows.
    EXPECT_EQ(LastEntry(), kDay + 7);
    EXPECT_EQ(window->pnlLastEntry->text(),
              "Last Entry: " + QLocale().toString(QDate(2024, 3, 17), QLocale::ShortFormat));
}

TEST_F(DayEntryControllerTest, TheControllerCallsThePanesInTheirOrder) {
    OpenDefault();
    // Only the duty pane is edited, yet the list below shows the other panes being stored too: one
    // edit stores the whole day.
    panes.duty->edited = true;
    ASSERT_TRUE(Controller().SaveWorkingDay());
    const QStringList expected{
        // Steps before the check, then the checks.
        "flight.ViewTotalFlightTime", "duty.CheckDutyTimesValid", "night.EntriesAreValid", "tol.EntriesAreValid",
        "sectors.EntryIsValid",
        // Storing: the flight time is the controller's, every other pane stores its own.
        "duty.Store", "eso.Store", "tol.Store", "night.Store", "checks.Store", "instrument.Store", "sectors.Store",
        // The new date: remarks first, then the entries and their links, then the totals.
        "remarks.Display", "duty.Display", "eso.Display", "flight.Display", "tol.Display", "instrument.Display",
        "night.Display", "checks.Display", "sectors.Display", "duty.Link", "flight.Link", "eso.DisplayEarliestSignOn",
        "duty.DisplayTotals", "flight.DisplayTotals", "tol.DisplayTotals", "instrument.DisplayTotals",
        "night.DisplayTotals", "checks.DisplayTotals", "sectors.DisplayTotals", "duty.SetFocusOnFirstInput"};
    // Compares the complete list, so an added, missing or moved call fails as well. A pane's
    // Display comes before Link and the totals, which build on the entries being in place.
    EXPECT_EQ(*panes.calls, expected);
}

// The checks run in a fixed order, and only the first failure is told, with one message and a
// switch to the tab of the faulty entry.
TEST_F(DayEntryControllerTest, ChecksStopAtTheFirstFailureWithItsTextAndTab) {
    struct Case {
        const char* what;
        // Times in hours, then whether there are day take-offs, night take-offs and approaches. A
        // null message means that the entries pass, and the tab is then not looked at.
        float flight, night, ground, instrument;
        bool tol, nightTol, approach;
        const char* message;
        int tab;
    };
    // Built from minutes to hit the limit exactly: 1440 minutes are 24 hours and pass, 1441 are
    // about 24.017 and fail.
    const float day = 1440.0f / 60.0f;
    const float dayAndAMinute = 1441.0f / 60.0f;
    // The instrument limit applies to flight and ground together: 12 + 12 passes and 12 + 12.1
    // fails. To reach the ground check, that case uses a flight of -1, which brings the sum down
    // to about 23.017 while the ground time alone stays over 24.
    const Case cases[] = {
        {"all empty", 0, 0, 0, 0, false, false, false, nullptr, 0},
        {"24 hours each", day, day, day / 2, day / 2, false, false, false, nullptr, 0},
        {"flight a minute over", dayAndAMinute, 0, 0, 0, false, false, false,
         "The flight time cannot be less than 0 or exceed 24 hours.", 1},
        {"negative flight", -0.1f, 0, 0, 0, false, false, false,
         "The flight time cannot be less than 0 or exceed 24 hours.", 1},
        {"night over", day, dayAndAMinute, 0, 0, false, false, false,
         "The night flight time cannot be less than 0 or exceed 24 hours.", 1},
        {"instrument over", 0, 0, 12, 12.1f, false, false, false,
         "The instrument flight time cannot be less than 0 or exceed 24 hours.", 1},
        {"ground over", 0, 0, dayAndAMinute, -1, false, false, false,
         "The instrument ground cannot be less than 0 or exceed 24 hours.", 0},
        {"night equals flight", 2, 2, 0, 0, false, false, false, nullptr, 0},
        {"night a minute more", 2, 2 + 1.0f / 60, 0, 0, false, false, false,
         "The night flight exceeds the flight time.", 1},
        {"several wrong: the first is told", dayAndAMinute, dayAndAMinute, 0, 0, true, false, false,
         "The flight time cannot be less than 0 or exceed 24 hours.", 1},
        {"take-off without flight", 0, 0, 0, 0, true, false, false,
         "One cannot have a day takeoff or landing entry without a flight or instrument flight time, please enter a "
         "new flight or instrument flight time.",
         1},
        {"night take-off without flight", 0, 0, 0, 0, false, true, false,
         "One cannot have a night takeoff or landing entry without a flight or instrument flight time, please enter "
         "a new flight or instrument flight time.",
         1},
        {"approach without flight", 0, 0, 0, 0, false, false, true,
         "An instrument approach has been completed but no flight or instrument time entered.", 1},
        {"counts with ground time only", 0, 0, 0.5f, 0, true, true, true, nullptr, 0},
    };
    OpenDefault();
    for (const Case& c : cases) {
        panes.flight->flightTime = c.flight;
        panes.night->nightFlight = c.night;
        panes.instrument->ground = c.ground;
        panes.instrument->flight = c.instrument;
        panes.tol->has = c.tol;
        panes.night->has = c.nightTol;
        panes.checks->has = c.approach;
        // Starts on the other tab, so that ending on the expected one proves that the check
        // switched it.
        window->ShowTab(c.tab == 0 ? 1 : 0);
        if (c.message != nullptr) prompts->AnswerMessage(kytOK);
        const size_t before = prompts->Records().size();
        EXPECT_EQ(Controller().Panes().ValidateDayEntry(Controller().WorkingDate()), c.message == nullptr) << c.what;
        if (c.message == nullptr) {
            EXPECT_EQ(prompts->Records().size(), before) << c.what;
            // A passing case has no message to compare, and the rest of the loop would read a
            // record that does not exist.
            continue;
        }
        ASSERT_EQ(prompts->Records().size(), before + 1) << c.what;
        EXPECT_EQ(prompts->Records().back().text, c.message) << c.what;
        EXPECT_EQ(prompts->Records().back().title, "Invalid Entry") << c.what;
        EXPECT_EQ(prompts->Records().back().icon, kytCritical) << c.what;
        EXPECT_EQ(window->tabMain->currentIndex(), c.tab) << c.what;
    }
}

TEST_F(DayEntryControllerTest, TheSpecialistWarningComesFirstThenTheLibrarysInOrder) {
    // The marks for bold and italics are there to show that the texts are rendered and not
    // displayed raw.
    regulations.script->warnings = {QStringLiteral("**First** rule"), QStringLiteral("Second _rule_")};
    OpenDefault();
    // One logbook row of the day with specialist hours and no flight; one of another day.
    for (int column = 1; column <= 27; ++column) window->grdLogbook->AddHeader(QString::number(column), 40);
    const int row = window->grdLogbook->AddRow();
    // The tag ties a logbook row to its day: the day number, an underscore and a further number.
    // For 10 March 2024 that is 45361_1.
    window->grdLogbook->setRowTag(row, QString::number(kDay) + QStringLiteral("_1"));
    window->grdLogbook->setCellText(row, 8, QStringLiteral("1.5"));
    const int other = window->grdLogbook->AddRow();
    window->grdLogbook->setRowTag(other, QString::number(kDay + 1) + QStringLiteral("_1"));
    // These 9.0 hours belong to the next day. They must not count as flight hours, or the warning
    // about the 1.5 specialist hours would not come.
    window->grdLogbook->setCellText(other, 10, QStringLiteral("9.0"));

    // The library is asked beforehand how many warnings it will give, because one answer has to be
    // queued for each, plus one for the specialist warning.
    const auto library = Crew()->Days()->Item(kDay)->Warnings();
    CollectWarnings(1 + library->Count());
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    ASSERT_TRUE(Controller().SaveWorkingDay());

    QStringList expected{
        QStringLiteral("The Total SPECIALIST/INSTRUCTOR of 1.5 hours for 10-Mar-24 exceeds the total "
                       "flight hours")};
    // The library counts its warnings from 1.
    for (int16_t i = 1; i <= library->Count(); ++i) expected << library->Item(i)->Description();
    // Makes sure that the comparison has substance: the specialist warning and at least the two
    // scripted rules.
    ASSERT_GE(expected.size(), 3);
    // Markdown is rendered: the markers are gone from the text shown.
    expected.replaceInStrings(QStringLiteral("**"), QString()).replaceInStrings(QStringLiteral("_"), QString());
    EXPECT_EQ(warnings, expected);
    EXPECT_TRUE(warnings.contains("First rule"));
    for (const auto& record : prompts->RecordsOf(PromptKind::Modal)) EXPECT_EQ(record.title, "Warning");
}

TEST_F(DayEntryControllerTest, LogbookTotalsSumTheDaysRowsOnly) {
    OpenDefault();
    auto& grid = *window->grdLogbook;
    for (int column = 1; column <= 27; ++column) grid.AddHeader(QString::number(column), 40);
    // Adds a row for a date with the given cells only; the columns not named stay empty.
    const auto addRow = [&grid](double date, std::initializer_list<std::pair<int, const char*>> cells) {
        const int row = grid.AddRow();
        grid.setRowTag(row, QString::number(date) + QStringLiteral("_1"));
        for (const auto& [column, text] : cells) grid.setCellText(row, column, QString::fromLatin1(text));
    };
    // Text is read as far as it is a number: "1.5abc" counts 1.5, while "x" and an empty cell
    // count 0. The day and night figures of the two rows, 1.0 + 0.5 + 2.0 + 1.5, make the 5.0
    // flight hours. Instrument time is 0.3 + 0.2 = 0.5 and stays out of them.
    addRow(kDay, {{10, "1.0"}, {11, "0.5"}, {25, "2.0"}, {26, "0.3"}, {27, "0.2"}, {7, "1.1"}, {9, "x"}});
    addRow(kDay, {{18, "1.5abc"}, {13, ""}});
    // A row of the next day, whose 8.0 would show at once in the sums if the tag were ignored.
    addRow(kDay + 1, {{10, "8.0"}});
    const auto sum = Controller().Panes().LogbookDayTotals(kDay);
    EXPECT_FLOAT_EQ(sum.Day, 2.5f);
    EXPECT_FLOAT_EQ(sum.Night, 2.5f);
    EXPECT_FLOAT_EQ(sum.Flight, 5.0f);
    EXPECT_FLOAT_EQ(sum.InstrumentFlight, 0.3f);
    EXPECT_FLOAT_EQ(sum.InstrumentGround, 0.2f);
    EXPECT_FLOAT_EQ(sum.InstrumentTotal, 0.5f);
    EXPECT_FLOAT_EQ(sum.SpecialistInstructor, 1.1f);
    // A day without rows gives zeros and no error.
    const auto none = Controller().Panes().LogbookDayTotals(kDay - 1);
    EXPECT_EQ(none.Flight, 0.0f);
    EXPECT_EQ(none.SpecialistInstructor, 0.0f);
}

TEST_F(DayEntryControllerTest, UndoShowsTheStoredEntriesAgainButNotTheRemarks) {
    OpenDefault();
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    panes.remarks->edited = true;
    panes.remarks->text = QStringLiteral("my remark");
    panes.calls->clear();
    // Undo only shows the stored hours again. Nothing is written, so the totals need no new
    // display, and the typed remark stays because the remarks pane is not touched.
    Controller().UndoDayEntry();
    EXPECT_FALSE(panes.duty->edited);
    EXPECT_EQ(panes.duty->dutyInfo, "");
    EXPECT_EQ(panes.remarks->text, "my remark");
    EXPECT_FALSE(panes.calls->contains("remarks.Display"));
    EXPECT_FALSE(panes.calls->contains("duty.DisplayTotals"));
    EXPECT_EQ(StoredHours(kDay)->ModifiedDateTimeUTC(), 0.0);
}

TEST_F(DayEntryControllerTest, ARefusedPasswordKeepsThePreviousCrewMember) {
    OpenDefault();
    MakeCrewMember(QStringLiteral("Bob"));
    auto bob = Crew(QStringLiteral("Bob"));
    bob->SetPassword(QStringLiteral("secret"));
    // The password window is closed with Cancel, which refuses the opening like a wrong answer
    // would.
    prompts->AnswerModal([](QDialog& dialog) { static_cast<frmSecurity&>(dialog).cmdCancel->click(); });
    // With false the password is asked for; most other tests here pass true to get past it.
    const bool skip = false;
    EXPECT_FALSE(Controller().OpenPilot(QStringLiteral("Bob"), skip, false));
    // Window, date and name panel must still belong to Ann; a half-made change would store her
    // entries under Bob.
    EXPECT_EQ(window->Pilot()->Name(), "Ann");
    EXPECT_EQ(Controller().WorkingDate(), kDay);
    EXPECT_TRUE(window->pnlPilotName->text().endsWith(":  Ann"));
}

// Another program (Kyt on another computer, an import) that has a crew member open keeps them; the window holds the
// lock of the crew member it shows until another is opened or the window goes.
TEST_F(DayEntryControllerTest, ACrewMemberOpenInAnotherProgramIsNotOpenedAndTheHolderIsNamed) {
    OpenDefault();
    MakeCrewMember(QStringLiteral("Bob"));
    // Tries to take the lock as another program would. The holder is a temporary that ends with
    // the statement, so a lock it gets is given back at once.
    const auto otherProgramGets = [this](const QString& name) {
        return kyttest::CrewLockHolder(DataFolder(), name).Held();
    };
    auto other = std::make_unique<kyttest::CrewLockHolder>(DataFolder(), QStringLiteral("Bob"));
    ASSERT_TRUE(other->Held());
    prompts->AnswerMessage(kyt::kytOK);
    const bool skip = true;
    // Asked for in lower case: the lock has to be found under the stored name, whatever the case
    // typed.
    EXPECT_FALSE(Controller().OpenPilot(QStringLiteral("bob"), skip, false));
    ASSERT_EQ(prompts->Records().size(), 1U);
    // The files were made by the user running the test, so their owner is the name expected in the
    // message.
    const QString user = QFileInfo(DataFolder() + QStringLiteral("Bob.60D")).owner();
    EXPECT_THAT(prompts->Records()[0].text.toStdString(),
                ::testing::HasSubstr("on the computer '" + QSysInfo::machineHostName().toStdString() +
                                     "' by the user '" + user.toStdString() + "'"));
    EXPECT_EQ(window->Pilot()->Name(), "Ann");
    // The failed attempt must not have given up the lock on Ann, who is still shown.
    EXPECT_FALSE(otherProgramGets(QStringLiteral("Ann")));

    // Ends the other holder. Now Bob can be opened, and Ann's lock is released with the change.
    other.reset();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), skip, false));
    EXPECT_TRUE(otherProgramGets(QStringLiteral("Ann")));
    EXPECT_FALSE(otherProgramGets(QStringLiteral("Bob")));
    // Opening the crew member shown again keeps the lock.
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), skip, false));
    EXPECT_FALSE(otherProgramGets(QStringLiteral("Bob")));
    // The lock goes with the window, not only with a change of crew member.
    window.reset();
    EXPECT_TRUE(otherProgramGets(QStringLiteral("Bob")));
}

// A lock file that a program of this computer left as it ended holds nobody, also where it cannot be removed: on a
// read-only folder (or a copy of one on read-only media) the crew member opens for viewing, whichever lock was left.
// A living holder still keeps them.
TEST_F(DayEntryControllerTest, ALockLeftByAnEndedProgramInAReadOnlyFolderHoldsNobody) {
    OpenDefault();
    MakeCrewMember(QStringLiteral("Bob"));
    SetLastEntry(QStringLiteral("Bob"), kDay);
    auto stored = StoredHours(kDay, QStringLiteral("Bob"));
    stored->DutyInfo = QStringLiteral("Bob's day");
    stored->Save(0);
    // Opening Ann gives Bob's lock free, so that the outside holder can take it.
    ASSERT_TRUE(Open(QStringLiteral("Ann")));
    const auto leaveCrewLock = [this] {
        kyttest::CrewLockHolder ended(DataFolder(), QStringLiteral("Bob"));
        ASSERT_TRUE(ended.Held());
        // Killed and not ended normally, so that the holder has no chance to remove its lock file.
        ended.Kill();
    };
    const auto leaveFolderLock = [this] {
        // A real process is needed, because the lock names its holder. The child takes the
        // folder's lock and kills itself; SIGKILL runs no destructors, so the lock file is left
        // behind.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const kytdb::SharedFilesLock held(DataFolder());
            raise(SIGKILL);
        }
        int status = 0;
        // An ended child keeps its process number until it has been waited for. Without this the
        // holder would still look alive.
        ASSERT_EQ(waitpid(child, &status, 0), child);
    };
    const struct {
        const char* what;
        std::function<void()> leave;
        QString file;
    } cases[] = {
        {"crew member's lock", leaveCrewLock, kytdb::CrewMemberLock::FileName(QStringLiteral("Bob"))},
        {"folder's lock", leaveFolderLock, kytdb::SharedFilesLock::FileName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        // Proves that the lock file really was left; without it the case would pass for nothing.
        ASSERT_TRUE(QFileInfo::exists(DataFolder() + c.file));
        // Another start of the program on the folder as it is now.
        window.reset();
        {
            // From here to the end of the block the folder takes no changes, so the window cannot
            // clear the old lock away.
            const kyttest::FolderRefusingWrites refusing(DataFolder());
            Database().OpenDatabase(DataFolder());
            MakeWindow();
            ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), true, false));
            EXPECT_EQ(window->Pilot()->Name(), "Bob");
            EXPECT_EQ(panes.duty->dutyInfo, "Bob's day");
            EXPECT_TRUE(QFileInfo::exists(DataFolder() + c.file)) << "the file stays in a folder that takes no change";
        }
        // The folder takes changes again, so the old lock is removed before the next case leaves
        // its own.
        ASSERT_TRUE(QFile::remove(DataFolder() + c.file));
    }
    EXPECT_TRUE(prompts->Records().empty());

    kyttest::CrewLockHolder living(DataFolder(), QStringLiteral("Bob"));
    ASSERT_TRUE(living.Held());
    // Ann is opened while the folder can still be written, so that she is on screen when Bob is
    // refused.
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
    {
        const kyttest::FolderRefusingWrites refusing(DataFolder());
        prompts->AnswerMessage(kytOK);
        EXPECT_FALSE(Controller().OpenPilot(QStringLiteral("Bob"), true, false));
    }
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_THAT(prompts->Records()[0].text.toStdString(), ::testing::HasSubstr("'Bob' is in use on the computer"));
    EXPECT_EQ(window->Pilot()->Name(), "Ann");
}

// A user who may write a crew member's files but not the folder (another user's data folder that shares its files
// with a group) can make no lock file: the crew member opens for viewing only, without a word about notice files
// that the folder lacks (they are not made). A save of the day is refused with the reason, the entries stay typed,
// and nothing is written in place, where another program may hold the lock and write.
TEST_F(DayEntryControllerTest, ACrewMemberWhoseLockCannotBeMadeOpensForViewingOnly) {
    OpenDefault();
    MakeCrewMember(QStringLiteral("Bob"));
    SetLastEntry(QStringLiteral("Bob"), kDay);
    window.reset();
    // The notice files are taken away to show that a viewer opens without them and is not told
    // about it.
    for (const QString& name : Database().Notifications()->DataFileNames()) QFile::remove(DataFolder() + name);
    // A picture of the folder's files to compare at the end, which finds a write wherever it
    // lands.
    const auto before = kyttest::TreeBytes(DataFolder(), false);
    {
        const kyttest::FolderTakingNoLocks viewer(DataFolder());
        Database().OpenDatabase(DataFolder());
        MakeWindow();
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), true, false));
        EXPECT_TRUE(prompts->Records().empty());
        panes.duty->edited = true;
        panes.duty->dutyInfo = QStringLiteral("typed");
        panes.remarks->edited = true;
        panes.remarks->text = QStringLiteral("remark");
        // The controller lets the library's error through; showing it as a message is left to the
        // caller. Getting past the call is a failure.
        try {
            Controller().SaveWorkingDay();
            ADD_FAILURE() << "the day was saved without the lock";
        } catch (const kytdb::KytError& error) {
            EXPECT_TRUE(error.Description().contains(QStringLiteral("is open for viewing only")))
                << error.Description().toStdString();
        }
        EXPECT_TRUE(panes.duty->edited);
        EXPECT_EQ(panes.remarks->text, "remark");
    }
    // Compared only after the folder is back to normal. Neither the opening nor the refused save
    // may have changed a byte.
    EXPECT_EQ(kyttest::TreeBytes(DataFolder(), false), before);
}

TEST_F(DayEntryControllerTest, OpeningAnotherCrewMemberNeverStoresTheEntriesOfTheLast) {
    OpenDefault();
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed for Ann");
    panes.remarks->edited = true;
    panes.remarks->text = QStringLiteral("Ann's remark");
    // With this check failing a move to another day would be blocked. Opening another crew member
    // does not run the checks and goes ahead.
    panes.sectors->valid = false;
    ASSERT_TRUE(Open(QStringLiteral("Bob")));
    EXPECT_EQ(window->Pilot()->Name(), "Bob");
    // Ann's entries must appear neither in Bob's day nor in her own: they are dropped.
    EXPECT_EQ(StoredHours(kDay, "Bob")->DutyInfo, "");
    EXPECT_EQ(StoredRemarks(kDay, "Bob"), "");
    EXPECT_EQ(StoredHours(kDay, "Ann")->DutyInfo, "");
    EXPECT_FALSE(panes.duty->edited);
    EXPECT_EQ(panes.remarks->text, "");
    // No check ran, so no message was shown.
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(DayEntryControllerTest, OverdueNotificationsKeepTheCrewMemberOutUnlessTheirWindowClearedThem) {
    OpenDefault();
    MakeCrewMember(QStringLiteral("Bob"));
    // A notice that Bob should have accepted by yesterday, written as it is stored (the library takes no due date
    // in the past).
    kytdb::NotificationRecord notice;
    notice.Title.SetText(QStringLiteral("Read the new manual"));
    notice.Memo.SetText(QStringLiteral("Chapter 4 changed."));
    notice.DateCreated = kytdb::OleDate::Today() - 10;
    notice.AcceptanceDate = kytdb::OleDate::Today() - 1;
    kyttest::WriteAll(DataFolder() + "Notifications.dat", notice.ToBytes());
    kytdb::NotificationCrewRecord addressee;
    // The number of the notice in the other file, counted from 1; that file holds just the one
    // written above.
    addressee.NotificationRecordNumber = 1;
    addressee.PilotName.SetText(QStringLiteral("Bob"));
    kyttest::WriteAll(DataFolder() + "NotificationsCrew.dat", addressee.ToBytes());
    const bool skip = true;

    // Another crew member's window left the flag set: without a window of Bob's own, Bob's notifications count.
    Controller().setNoOverdueNotifications(true);
    // The last argument says whether the notifications window is shown. With false there is no
    // window that could clear the notice, so the old flag must not count.
    EXPECT_FALSE(Controller().OpenPilot(QStringLiteral("Bob"), skip, false));
    // The main window's own notifications window lists it; closed with it still overdue, Bob stays out.
    prompts->AnswerModal([](QDialog& notifications) { notifications.close(); });
    EXPECT_FALSE(Controller().OpenPilot(QStringLiteral("Bob"), skip, true));
    EXPECT_EQ(window->Pilot()->Name(), "Ann");

    // Bob's window closed with nothing overdue (the user accepted it there).
    QStringList shownFor;
    // Stands in for the notifications window. It only sets the flag; the notice in the files
    // remains overdue, so it is the flag set during this opening that lets Bob in.
    Controller().setNotificationsWindow([this, &shownFor](const std::shared_ptr<kytdb::Pilot>& pilot) {
        shownFor << pilot->Name();
        Controller().setNoOverdueNotifications(true);
    });
    EXPECT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), skip, true));
    EXPECT_EQ(shownFor, QStringList{"Bob"});
    EXPECT_EQ(window->Pilot()->Name(), "Bob");
}

TEST_F(DayEntryControllerTest, OpeningFollowsTheOpenToRecordSetting) {
    MakeWindow();
    MakeCrewMember(QStringLiteral("Ann"));
    auto settings = Crew()->Settings();
    settings->setLastEntryDate(Date(2024, 5, 1));
    settings->setOpenToRecord(kytdb::TodaysRecord);
    settings->Save();
    const bool skip = true;
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), skip, false));
    // The last entry is on 1 May, so 15 March can only come from the setting. The date is fixed,
    // which needs a fixed "today" in the fixture.
    EXPECT_EQ(Controller().WorkingDate(), Date(2024, 3, 15));

    // A value outside the enumeration, as a damaged settings file could hold. It has to end in an
    // error and not in some default day.
    settings->setOpenToRecord(static_cast<kytdb::OpenToRecordMode>(7));
    settings->Save();
    try {
        Controller().OpenPilot(QStringLiteral("Ann"), skip, false);
        FAIL() << "an unknown setting opened";
    } catch (const kytdb::KytError& error) {
        EXPECT_EQ(error.Description(), "PilotSetting OpenToRecord is unknown");
        EXPECT_NE(error.Number(), 5);
    }
}

TEST_F(DayEntryControllerTest, NoDayIsShownOrStoredUnderTheZeroDate) {
    OpenDefault();
    // Day number 1 is 31 December 1899, the first day that can be worked on. A step back from it
    // would reach 0, so the date stays where it is and the call still succeeds.
    ASSERT_TRUE(Controller().ChangeWorkingDate(1.0, kytChangeDrop));
    ASSERT_TRUE(Controller().GoToPreviousDay());
    EXPECT_EQ(Controller().WorkingDate(), kyt::DayEntryController::kFirstWorkingDate);
    // Asking for 0 directly leads to the first day too, instead of being refused.
    ASSERT_TRUE(Controller().ChangeWorkingDate(0.0, kytChangeSave));
    EXPECT_EQ(Controller().WorkingDate(), kyt::DayEntryController::kFirstWorkingDate);
    EXPECT_EQ(window->dtpWorkingDate->minimumDate(), QDate(1899, 12, 31));
    // The picker's minimum keeps a date typed by the user within the same limit.
    window->dtpWorkingDate->setDate(QDate(1899, 12, 30));
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(1899, 12, 31));
    EXPECT_EQ(Controller().WorkingDate(), kyt::DayEntryController::kFirstWorkingDate);
}

TEST_F(DayEntryControllerTest, AFailedStoreShowsTheErrorKeepsTheEntriesAndSavesNoRemarks) {
    OpenDefault();
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    panes.remarks->edited = true;
    panes.remarks->text = QStringLiteral("remark");
    // The library refuses a count out of its range.
    panes.tol->store = [](kytdb::PilotHours& hours) { hours.setFlightTakeoffs(99); };
    prompts->AnswerMessage(kytOK);
    // Unlike a call to the controller, this one turns the error into a message and answers false.
    EXPECT_FALSE(window->CommitAndSaveDay());
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
    // The hours come before the remarks, so when they fail the remarks are not tried. The checks
    // below make sure that both stay marked as edited for another attempt.
    EXPECT_EQ(StoredRemarks(kDay), "");
    EXPECT_EQ(StoredHours(kDay)->ModifiedDateTimeUTC(), 0.0);
    EXPECT_TRUE(panes.duty->edited);
    EXPECT_TRUE(panes.remarks->edited);
    EXPECT_EQ(panes.remarks->text, "remark");
    EXPECT_EQ(LastEntry(), kLastEntry);
}

// The hours stored, the remarks refused: the message says that the hours were saved and the remarks were not, with
// the remarks' reason; the remarks stay in their pane for the next save.
TEST_F(DayEntryControllerTest, ARemarkRefusedAfterTheHoursWereStoredSaysTheHoursWereSaved) {
    OpenDefault();
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    panes.remarks->edited = true;
    panes.remarks->text = QStringLiteral("remark");
    const QString reason = QStringLiteral("An error occurred when writing the remarks data. File Ann.60R: I/O error");
    // Thrown by the remarks pane when it is asked to store, at which point the hours have already
    // been written.
    panes.remarks->refuse = [&] { throw kytdb::KytError(static_cast<int32_t>(0x80040001), reason); };
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(window->CommitAndSaveDay());
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    const QString told = prompts->Records().back().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The hours of ")) &&
                told.contains(QStringLiteral(" were saved, the remarks were not: ") + reason))
        << told.toStdString();
    EXPECT_NE(StoredHours(kDay)->ModifiedDateTimeUTC(), 0.0);
    EXPECT_EQ(StoredRemarks(kDay), "");
    // Still marked as edited, so the next save tries the remarks again.
    EXPECT_TRUE(panes.remarks->edited);
    // A remark refused alone says only its own reason.
    prompts->AnswerMessage(kytOK);
    // The second save finds no edited hours, so the message must not claim that hours were saved
    // this time.
    EXPECT_FALSE(window->CommitAndSaveDay());
    EXPECT_EQ(prompts->Records().back().text, reason);
}

TEST_F(DayEntryControllerTest, APickedDateThatFailsTheChecksReturnsThePicker) {
    OpenDefault();
    panes.sectors->valid = false;
    // The picker does not have the focus, so the date counts at once. The failing check sends it
    // back to the working date.
    window->dtpWorkingDate->setDate(QDate(2024, 3, 12));
    EXPECT_EQ(Controller().WorkingDate(), kDay);
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 10));
    panes.sectors->valid = true;
    window->dtpWorkingDate->setDate(QDate(2024, 3, 12));
    EXPECT_EQ(Controller().WorkingDate(), Date(2024, 3, 12));

    // Typed, the date counts when the box is left.
    window->show();
    // A widget gets the keyboard focus only in the active window, and the picker behaves
    // differently when it has it.
    QApplication::setActiveWindow(window.get());
    window->dtpWorkingDate->setFocus();
    window->dtpWorkingDate->setDate(QDate(2024, 3, 1));
    // While the user is typing, dates that come up on the way must not switch the day; the change
    // waits for editingFinished.
    EXPECT_EQ(Controller().WorkingDate(), Date(2024, 3, 12));
    emit window->dtpWorkingDate->editingFinished();
    EXPECT_EQ(Controller().WorkingDate(), Date(2024, 3, 1));
}

// The day moved to cannot be shown (its figures fail to read) after the panes began to show it: they show the
// working day again, so that nothing of the other day is stored under the working date, and the picker stays.
TEST_F(DayEntryControllerTest, ADayThatFailsToShowLeavesThePanesAndThePickerOnTheWorkingDay) {
    OpenDefault();
    // The next day gets text of its own, so that a duty pane left showing it can be told from one
    // showing the empty working day.
    auto next = StoredHours(kDay + 1);
    next->DutyInfo = QStringLiteral("next day");
    next->Save(1.0);
    bool failing = true;
    panes.flight->display = [&failing] {
        // Throws on the first display only. The second one, which brings back the working day, has
        // to succeed.
        if (std::exchange(failing, false)) throw kytdb::KytError(6, QStringLiteral("Overflow"));
    };
    prompts->AnswerMessage(kytOK);
    window->ToolbarButton(QStringLiteral("Right"))->trigger();
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().text, "Overflow");
    EXPECT_EQ(Controller().WorkingDate(), kDay);
    EXPECT_EQ(panes.duty->dutyInfo, "") << "the duty pane, shown before the failing one, holds the working day again";
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 10));
}

TEST_F(DayEntryControllerTest, ClosingWithFailingEntriesKeepsTheWindowOpen) {
    OpenDefault();
    window->show();
    panes.sectors->valid = false;
    // Close answers false when the window refuses to close, here because the check fails; the
    // entries would be lost otherwise.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    panes.sectors->valid = true;
    window->hide();
    EXPECT_TRUE(window->close());
}

TEST_F(DayEntryControllerTest, ANewRuleSetWarnsOnceAndShowsTheDayAgain) {
    OpenDefault();
    panes.duty->edited = true;
    panes.duty->dutyInfo = QStringLiteral("typed");
    prompts->AnswerMessage(kytOK);
    // Sent by hand in place of the pane, with the rule set the crew member already has: the signal
    // counts, not a difference in value.
    emit panes.eso->RegulationChanged(Crew()->Settings()->CAOSetupRegulation());
    ASSERT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().text, kDropped);
    EXPECT_FALSE(panes.duty->edited);
    EXPECT_EQ(StoredHours(kDay)->DutyInfo, "");
    // The calls noted while opening were cleared, so both updates belong to this one change.
    EXPECT_EQ(panes.calls->count("duty.UpdateLayout"), 2);
}

TEST_F(DayEntryControllerTest, AFlightTimeChangeReachesTheSectorsPane) {
    OpenDefault();
    panes.flight->flightTime = 2.5f;
    // The fake does not announce a new flight time by itself, so the signal is sent here. The
    // sectors pane must be told the 2.5 hours without a save or a new display.
    emit panes.flight->FlightTimeChanged();
    EXPECT_FLOAT_EQ(panes.sectors->toldFlightTime, 2.5f);
}

}  // namespace
