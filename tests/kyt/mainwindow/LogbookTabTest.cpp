/*
 * Drives the logbook grid of a loaded main window as a user would and checks the result in up to
 * three places: the grid, the day's panes and the stored logbook. A test usually stores entries
 * first and then calls Open, because opening crew member Ann builds the grid from the month of her
 * working date. Edits go through Commit, which runs the cell checks, or through setCellText, which
 * puts a text straight into the grid. Answers to prompts are queued before the step that raises
 * them, and the recorded prompts are read afterwards. Rows and columns count from 1, and a row tag
 * ending in "_0" marks a row not stored yet.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/LogbookRows.h"
#include "kyt/mainwindow/LogbookTab.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/FlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/INightFlightPane.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"

using namespace kyt;
namespace OleDate = kytdb::OleDate;

namespace {

// OLE dates count days from 30 December 1899, so 10 March 2024 is 45361 and the next day is one
// more.
double March(int day) {
    return OleDate::FromDate(QDate(2024, 3, day));
}

// Builds the expected tag with the same function the grid uses; March(10) and index 1 give
// "45361_1". One literal tag in the first test below pins the format itself.
QString Tag(double date, int index) {
    return LogbookRows::RowTag(date, index);
}

// The main window on crew member Ann, whose working date is 10 March 2024, with a single-engined aircraft
// "VH-SGL" (C172) and a multi-engined one "VH-MLT" (BE76) in the register.
class LogbookTabTest : public kyttest::MainWindowTest {
protected:
    // The base set-up comes first because the database is used right after it. The last entry date
    // must be saved before the window opens Ann, as it decides her working date. The instructor
    // title turns up later as a column caption.
    void SetUp() override {
        MainWindowTest::SetUp();
        AddAircraft("VH-SGL", "C172", kytdb::kytSingleEngine);
        AddAircraft("VH-MLT", "BE76", kytdb::kytMultiEngine);
        MakeCrewMember(QStringLiteral("Ann"));
        auto settings = Crew()->Settings();
        settings->setLastEntryDate(March(10));
        settings->setInstructorTitle(1, QStringLiteral("Check"));
        settings->Save();
    }

    // The engine class decides which group of hour columns a row can use, so the two aircraft
    // cover both halves of the grid.
    void AddAircraft(const char* registration, const char* type, kytdb::EngineConfigurationEnum engines) {
        auto aircraft = Database().Aircraft()->Add(QString::fromLatin1(registration));
        aircraft->setTheType(QString::fromLatin1(type));
        aircraft->setEngines(engines);
        aircraft->Save();
    }

    // Looks the crew member up on each call and needs no window, so it serves both before Open and
    // after the window has gone.
    std::shared_ptr<kytdb::Pilot> Crew(const char* name = "Ann") {
        return Database().Pilots()->Item(QString::fromLatin1(name));
    }

    // A stored entry of Ann's.
    void Store(double date, const char* registration, const std::function<void(kytdb::PilotLogbookEntry&)>& fill = {}) {
        // Entries of one date are numbered in the order they are stored: two calls for 10 March
        // give indexes 1 and 2. The fill function runs before Save, so what it sets is stored too.
        auto entry = Crew()->Logbook()->Item(date)->Add();
        entry->setAircraft(Database().Aircraft()->Item(QString::fromLatin1(registration)));
        if (fill) fill(*entry);
        entry->Save();
    }

    // Call it after the entries are stored. The window has to be shown and active because Commit
    // finds the cell editor through the application's focus widget, which needs an active window.
    void Open() {
        LoadWindow();
        // A failed ASSERT in a helper leaves only the helper; the test itself goes on.
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
        window->show();
        QApplication::setActiveWindow(window.get());
        window->ShowTab(1);
    }

    platform::KytGrid& Grid() { return *window->grdLogbook; }
    LogbookTab& Tab() { return window->Logbook(); }

    // Types the text into the cell and commits it as the user would.
    void Commit(int row, int column, const QString& text) {
        // Fails when the cell cannot be edited, for example an hours cell of the other engine
        // class.
        ASSERT_TRUE(Grid().StartEdit(row, column)) << row << "," << column;
        QWidget* editor = QApplication::focusWidget();
        // A cell with a pick list opens a combo box, whose text is typed into its inner line edit.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) editor = combo->lineEdit();
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->setText(text);
        // Events are processed after the commit, so that anything the tab has queued, such as a
        // move of the cursor, is done before the test looks.
        Grid().CommitEdit();
        QApplication::processEvents();
    }

    // The row whose tag is that.
    int RowOf(double date, int index) {
        // Grid rows start at 1, which leaves 0 free to mean that no row has the tag.
        for (int row = 1; row <= Grid().RowCount(); ++row)
            if (Grid().RowTag(row) == Tag(date, index)) return row;
        return 0;
    }

    // Keeps the grid's order, so comparing the list checks the sorting and the number of rows as
    // well as the tags.
    QStringList Tags() {
        QStringList tags;
        for (int row = 1; row <= Grid().RowCount(); ++row) tags << Grid().RowTag(row);
        return tags;
    }

    QString LastMessage() { return prompts->Records().empty() ? QString() : prompts->Records().back().text; }
};

// Five entries are stored and four appear: 31 March is the last day taken in and 1 April is left
// out. Rows 2 and 3 both belong to the working date, so both are highlighted and the cursor stands
// on the registration of the first.
TEST_F(LogbookTabTest, TheMonthShowsItsEntriesWithTagsSelfColoursAndTheWorkingDateHighlighted) {
    Store(March(1), "VH-SGL", [](auto& entry) {
        entry.Command()->setDay(1.5f);
        entry.Command()->setNight(0.5f);
    });
    Store(March(10), "VH-MLT", [](auto& entry) { entry.Dual()->setDay(2.0f); });
    Store(March(10), "VH-MLT", [](auto& entry) { entry.setPilotInCommand(QStringLiteral("Bob")); });
    Store(March(31), "VH-SGL");
    Store(OleDate::FromDate(QDate(2024, 4, 1)), "VH-SGL");
    Open();

    EXPECT_EQ(Tags(), (QStringList{Tag(March(1), 1), Tag(March(10), 1), Tag(March(10), 2), Tag(March(31), 1)}));
    // A literal value, so a change of the tag format is noticed even though Tag follows the code
    // under test.
    EXPECT_EQ(Tag(OleDate::FromDate(QDate(2019, 3, 11)), 2), "43535_2");
    EXPECT_EQ(Grid().ColumnCount(), 27);
    EXPECT_EQ(Grid().HeaderLevels(), 3);
    EXPECT_EQ(Grid().CellText(1, 1), DisplayFormat::ShortDate(QDate(2024, 3, 1)));
    EXPECT_EQ(Grid().CellText(1, 2), "C172");
    // An entry stored without a pilot in command reads "Self"; row 3 was given a name and shows
    // that.
    EXPECT_EQ(Grid().CellText(1, 4), "Self");
    EXPECT_EQ(Grid().CellText(3, 4), "Bob");
    // Single-engined: Command day and night in 14 and 15, the night tinted, the multi-engine group grey and empty.
    EXPECT_EQ(Grid().CellText(1, 14), "1.5");
    EXPECT_EQ(Grid().CellText(1, 15), "0.5");
    EXPECT_EQ(Grid().CellBackColor(1, 15), QColor(223, 248, 255));
    // An invalid colour means that the cell has no colour of its own.
    EXPECT_FALSE(Grid().CellBackColor(1, 14).isValid());
    EXPECT_FALSE(Grid().CellBackColor(1, 1).isValid());
    for (int column : LogbookRows::MultiEngineCells()) {
        EXPECT_EQ(Grid().CellText(1, column), "") << column;
        EXPECT_EQ(Grid().CellBackColor(1, column), QColor(242, 242, 242)) << column;
        EXPECT_FALSE(Grid().CellEditable(1, column)) << column;
    }
    // Multi-engined: Dual day in 20, the single-engine group locked.
    EXPECT_EQ(Grid().CellText(2, 20), "2.0");
    EXPECT_FALSE(Grid().CellEditable(2, 10));
    EXPECT_TRUE(Grid().CellEditable(2, 20));
    EXPECT_EQ(Grid().SelectedRows(), (QList<int>{2, 3}));
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().CurrentColumn(), 3);
    // Filling the grid must not count as an edit, or merely opening a month would leave something
    // to save.
    EXPECT_FALSE(window->GridEdited());
}

// Tells a rebuild from a mere move by a text that is put into the grid but not stored: a rebuild
// from the logbook would wipe it.
TEST_F(LogbookTabTest, AnotherMonthIsBuiltAgainButNotAnotherDayOfTheSameMonth) {
    Store(OleDate::FromDate(QDate(2024, 2, 29)), "VH-SGL");
    Store(March(12), "VH-SGL");
    Open();
    // A mark no build would make: it survives a move within the month only.
    Grid().setCellText(1, 6, QStringLiteral("mark"));
    ASSERT_TRUE(Controller().ChangeWorkingDate(March(12), kytChangeSave));
    EXPECT_EQ(Grid().CellText(1, 6), "mark");
    EXPECT_EQ(Grid().SelectedRows(), QList<int>{1});

    // February of a leap year ends on the 29th; January has no entries.
    ASSERT_TRUE(Controller().ChangeWorkingDate(OleDate::FromDate(QDate(2024, 2, 1)), kytChangeSave));
    EXPECT_EQ(Tags(), QStringList{Tag(OleDate::FromDate(QDate(2024, 2, 29)), 1)});
    // 1 February is the working date and has no entry, so nothing is highlighted although the
    // month has a row.
    EXPECT_TRUE(Grid().SelectedRows().isEmpty());
    ASSERT_TRUE(Controller().ChangeWorkingDate(OleDate::FromDate(QDate(2024, 1, 31)), kytChangeSave));
    EXPECT_EQ(Grid().RowCount(), 0);
    // An empty month still has its full set of columns and its header.
    EXPECT_EQ(Grid().ColumnCount(), 27);
    // Walks the header tree from the root to the sixth top-level group and its first child, which
    // carries the instructor title saved in SetUp.
    EXPECT_EQ(Grid().HeaderCaption(Grid().HeaderChildren(Grid().HeaderChildren(platform::kNoHeader)[5])[0]), "Check");
}

// Row 1 is the single-engined aircraft and row 2 the multi-engined one. Columns 10 to 17 are
// skipped on row 2 and columns 18 to 25 on row 1, so the cursor does not stop in a locked cell.
TEST_F(LogbookTabTest, CommittedCellsAreCheckedAndTheCursorJumpsPastTheOtherEngineClass) {
    Store(March(10), "VH-SGL");
    Store(March(10), "VH-MLT");
    Open();
    const struct {
        int row;
        int column;
        const char* typed;
        const char* shown;
        int nextColumn;
    } cases[] = {
        {2, 9, "1", "1.0", 18},                                // multi-engined: past the single-engine group
        {1, 17, "0.2", "0.2", 26},                             // single-engined: past the multi-engine group
        {1, 9, "1", "1.0", 10},    {1, 27, "0.4", "0.4", 27},  // the last column stays
        {1, 12, "8", "8.0", 13},   {1, 13, "abc", "0.0", 14}, {1, 16, "24", "24.0", 17},
    };
    // The cases share one grid and their order matters, as the totals checked afterwards add up
    // what was typed: 8.0 in column 12, 24.0 in column 16 and 0.2 in column 17 make 32.2. The 1.0
    // in column 9 of both rows is no part of the flight time. "abc" counts as 0.0, and 24 is still
    // accepted.
    for (const auto& c : cases) {
        Commit(c.row, c.column, QString::fromLatin1(c.typed));
        EXPECT_EQ(Grid().CellText(c.row, c.column), c.shown) << c.column;
        EXPECT_EQ(Grid().CurrentColumn(), c.nextColumn) << c.column;
    }
    EXPECT_TRUE(window->GridEdited());
    // The panes show the day's logbook totals: day 8.0 + 0.0 + 24.0, night 0.2.
    EXPECT_FLOAT_EQ(window->FlightTimesPane->FlightTime(), 32.2f);
    EXPECT_FLOAT_EQ(window->NightFlightPane->NightFlight(), 0.2f);
    EXPECT_FLOAT_EQ(window->InstrumentPane->InstrumentGround(), 0.4f);

    // 25 hours: refused, the cell keeps its text and the cursor.
    const std::size_t before = prompts->Records().size();
    prompts->AnswerMessage(kytOK);
    Commit(1, 12, QStringLiteral("25"));
    ASSERT_EQ(prompts->Records().size(), before + 1);
    EXPECT_EQ(LastMessage(), "The hours entered is invalid, please enter hours in the range between 0 to 24.");
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
    EXPECT_EQ(Grid().CellText(1, 12), "8.0");
    EXPECT_EQ(Grid().CurrentColumn(), 12);
    // The refused editor is still open with the cursor in its cell; this ends it without another
    // check.
    Grid().CancelEdit();
}

// Goes through what a typed registration can lead to: known, blank, unknown and declined, unknown
// and created. The 1.5 hours of Command day must follow the aircraft from column 14 to column 22.
TEST_F(LogbookTabTest, ARegistrationOfTheOtherClassMovesTheHoursAndAnUnknownOneIsOfferedToTheRegister) {
    Store(March(10), "VH-SGL", [](auto& entry) { entry.Command()->setDay(1.5f); });
    Open();
    Commit(1, 3, QStringLiteral("vh-mlt"));
    EXPECT_EQ(Grid().CellText(1, 2), "BE76");
    EXPECT_EQ(Grid().CellText(1, 22), "1.5");
    EXPECT_EQ(Grid().CellText(1, 14), "");
    EXPECT_EQ(Grid().CellBackColor(1, 14), QColor(242, 242, 242));
    EXPECT_TRUE(Grid().CellEditable(1, 22));
    // An accepted registration is remembered under the crew member's own options, in the
    // register's spelling and not as typed.
    EXPECT_EQ(Setting(QStringLiteral("Options\\Ann"), QStringLiteral("AircraftLastUsed")), "VH-MLT");
    // Another crew member's option is its own.
    EXPECT_EQ(Setting(QStringLiteral("Options\\Bob"), QStringLiteral("AircraftLastUsed")), "");

    // Blank: cancelled silently. Unknown and declined: cancelled after the question.
    std::size_t before = prompts->Records().size();
    Commit(1, 3, QStringLiteral("  "));
    EXPECT_EQ(prompts->Records().size(), before);
    prompts->AnswerMessage(kytNo);
    Commit(1, 3, QStringLiteral("VH-NEW"));
    EXPECT_EQ(LastMessage(), "The aircraft 'VH-NEW' does not exist, would you like to create it?");
    EXPECT_EQ(Grid().CellText(1, 3), "VH-MLT");
    // Declining leaves the cell in edit, so the edit has to be ended before the next Commit starts
    // one.
    Grid().CancelEdit();

    // Created in the register's add-only window: the row takes it.
    prompts->AnswerMessage(kytYes);
    // Runs while the register window is open. The row for the new aircraft is the last one, and
    // only its type and engine class are filled in here; the registration is left alone.
    prompts->AnswerModal([](QDialog& dialog) {
        auto& register_ = static_cast<frmAircraft&>(dialog);
        const int row = register_.grdAircraft->RowCount();
        register_.grdAircraft->setCellText(row, 1, QStringLiteral("PA31"));
        register_.grdAircraft->setCellText(row, 4, QStringLiteral("Multi Engine"));
        register_.SaveAndClose();
    });
    Commit(1, 3, QStringLiteral("VH-NEW"));
    EXPECT_EQ(Grid().CellText(1, 3), "VH-NEW");
    EXPECT_EQ(Grid().CellText(1, 2), "PA31");
    // The created aircraft is multi-engined like the one before it, so the hours stay where they
    // were.
    EXPECT_EQ(Grid().CellText(1, 22), "1.5");
    EXPECT_TRUE(Database().Aircraft()->Exists(QStringLiteral("VH-NEW")));
    EXPECT_TRUE(Grid().CellList(1, 3).contains("VH-NEW"));
}

// The details hold each entry's first number, so after the deletion the text "3" in row 2 shows
// that the third entry moved up and was renumbered.
TEST_F(LogbookTabTest, DeletingEntryTwoOfFourAsksRenumbersAndRemembersOnlyAConfirmedDeletion) {
    for (int i = 1; i <= 4; ++i) Store(March(10), "VH-SGL", [i](auto& entry) { entry.setDetails(QString::number(i)); });
    Open();
    Grid().setCurrentCell(2, 6);
    prompts->AnswerMessage(kytNo);
    Tab().DeleteSelectedEntry();
    EXPECT_EQ(LastMessage(),
              "Are you sure you want to delete logbook entry 2 for " + DisplayFormat::ShortDate(QDate(2024, 3, 10)));
    // The second button is the default, so pressing Enter by habit does not choose the first.
    EXPECT_EQ(prompts->Records().back().defaultButton, 2);
    EXPECT_EQ(Grid().RowCount(), 4);
    // Nothing was deleted, so there is nothing to undo: the day is not even stored.
    const std::size_t before = prompts->Records().size();
    // The declined deletion must leave no undo behind; otherwise this call would add a fifth row.
    Tab().UndoDelete();
    EXPECT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(prompts->Records().size(), before);

    // The Delete key asks only while NumLock is on.
    Tab().setNumLockState([] { return false; });
    QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Raises the grid's signal directly, which reaches the tab's handler without a real key press.
    emit Grid().keyPressed(&deleteKey);
    EXPECT_EQ(prompts->Records().size(), before);
    Tab().setNumLockState([] { return true; });
    prompts->AnswerMessage(kytYes);
    emit Grid().keyPressed(&deleteKey);
    EXPECT_EQ(Tags(), (QStringList{Tag(March(10), 1), Tag(March(10), 2), Tag(March(10), 3)}));
    EXPECT_EQ(Grid().CellText(2, 6), "3");
    // The logbook has already lost the entry although the day has not been saved: a confirmed
    // deletion is written at once.
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Count(), 3);
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Item(2)->Details(), "3");
    EXPECT_TRUE(window->GridEdited());

    // A row not stored yet: its own question, and the store is not touched.
    Tab().Add();
    prompts->AnswerMessage(kytYes);
    Tab().DeleteSelectedEntry();
    EXPECT_EQ(LastMessage(),
              "Are you sure you want to delete the logbook entry for " + DisplayFormat::ShortDate(QDate(2024, 3, 10)));
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Count(), 3);

    // No current row.
    Grid().ClearCurrentCell();
    // With no current cell the message only needs closing, so the queued answer is OK and not Yes.
    prompts->AnswerMessage(kytOK);
    Tab().DeleteSelectedEntry();
    EXPECT_EQ(LastMessage(), "Please select a line to delete");
}

// The day has hours but no logbook entry, and the first row added takes them over. Column 14 gets
// the flight time less its night part: 2.5 - 0.5 = 2.0. The second case shows that instrument
// ground time alone is enough.
TEST_F(LogbookTabTest, AddCopiesTheHoursOfADayRecordedBeforeTheLogbook) {
    const struct {
        const char* what;
        float flight, night, instrument, ground;
        QStringList cells;  // columns 14, 15, 26, 27
    } cases[] = {
        {"flight", 2.5f, 0.5f, 1.0f, 0.0f, {"2.0", "0.5", "1.0", "0.0"}},
        {"instrument ground only", 0.0f, 0.0f, 0.0f, 0.7f, {"0.0", "0.0", "0.0", "0.7"}},
    };
    for (const auto& c : cases) {
        auto hours = Crew()->Days()->Item(March(10))->Hours();
        hours->setFlightTime(c.flight);
        hours->setNightFlightTime(c.night);
        hours->setInstrumentFlightTime(c.instrument);
        hours->setInstrumentGround(c.ground);
        hours->Save(kytdb::DateTimeExtensions::NowUtc());
        Open();
        // Two prompts follow one another, a question answered with Yes and then a message closed
        // with OK.
        prompts->AnswerMessage(kytYes);
        prompts->AnswerMessage(kytOK);
        Tab().Add();
        ASSERT_EQ(Grid().RowCount(), 1) << c.what;
        EXPECT_EQ(Grid().RowTag(1), Tag(March(10), 0));
        EXPECT_EQ(Grid().CellBackColor(1, 1), QColor(223, 248, 255));
        window->LogbookHighlightDayRows(March(10));
        EXPECT_TRUE(Grid().SelectedRows().isEmpty()) << "a new row is never highlighted";
        const QStringList cells{Grid().CellText(1, 14), Grid().CellText(1, 15), Grid().CellText(1, 26),
                                Grid().CellText(1, 27)};
        EXPECT_EQ(cells, c.cells) << c.what;
        EXPECT_EQ(Grid().CurrentColumn(), 3);
        // The window goes away without saving, so the added row is not stored and the second case
        // again starts from a day with no entry.
        window.reset();
    }
}

// Both added rows carry index 0 until the save, which numbers them in grid order after the stored
// entry, as 2 and 3.
TEST_F(LogbookTabTest, SavingGivesNewRowsOfOneDateConsecutiveIndexes) {
    Store(March(10), "VH-SGL", [](auto& entry) { entry.setDetails(QStringLiteral("first")); });
    Open();
    Tab().Add();
    Grid().setCellText(2, 6, QStringLiteral("second"));
    Tab().Add();
    Grid().setCellText(3, 6, QStringLiteral("third"));
    ASSERT_TRUE(window->CommitAndSaveDay());
    const auto day = Crew()->Logbook()->Item(March(10));
    ASSERT_EQ(day->Count(), 3);
    EXPECT_EQ(day->Item(2)->Details(), "second");
    EXPECT_EQ(day->Item(3)->Details(), "third");
    // The name was not typed: a new row starts as "Self" and is stored that way.
    EXPECT_EQ(day->Item(3)->PilotInCommand(), "Self");
    // The save also renews the tags in the grid; with index 0 left in them, the rows would still
    // pass for new ones.
    EXPECT_EQ(Tags(), (QStringList{Tag(March(10), 1), Tag(March(10), 2), Tag(March(10), 3)}));
    EXPECT_FALSE(window->GridEdited());
}

// Hours are summed by kind over the rows of one date. 14 + 14 gives 28 day hours; 20 day and 10
// night hours pass on their own but make 30 flight hours. A day or night total above 24 is the one
// named, although the flight total is too high as well. Exactly 24 passes, for instrument time
// also.
TEST_F(LogbookTabTest, DayTotalsAboveADayAreRefusedForEveryDateInTheGrid) {
    Store(March(10), "VH-SGL");
    Store(March(10), "VH-SGL");
    Store(March(11), "VH-SGL");
    const struct {
        const char* what;
        QList<std::pair<int, const char*>> first, second, other;  // (column, text) of rows 1, 2 and 3
        QString message;
    } cases[] = {
        {"28 day",
         {{10, "14.0"}},
         {{12, "14.0"}},
         {},
         "The DAY hours total of 28.0 hours for 10-Mar-24 exceeds 24 hours"},
        {"20 day + 10 night",
         {{10, "20.0"}},
         {{11, "10.0"}},
         {},
         "The FLIGHT hours total of 30.0 hours for 10-Mar-24 exceeds 24 hours"},
        {"exactly 24", {{10, "12.0"}, {26, "12.0"}}, {{12, "12.0"}, {27, "12.0"}}, {}, ""},
        {"another date", {}, {}, {{11, "24.5"}}, "The NIGHT hours total of 24.5 hours for 11-Mar-24 exceeds 24 hours"},
    };
    Open();
    for (const auto& c : cases) {
        // Clears the hour columns of all three rows, so that no case inherits hours from the one
        // before.
        for (int row = 1; row <= 3; ++row)
            for (int column = 7; column <= 27; ++column) Grid().setCellText(row, column, QStringLiteral("0.0"));
        for (const auto& [column, text] : c.first) Grid().setCellText(1, column, QString::fromLatin1(text));
        for (const auto& [column, text] : c.second) Grid().setCellText(2, column, QString::fromLatin1(text));
        for (const auto& [column, text] : c.other) Grid().setCellText(3, column, QString::fromLatin1(text));
        // Asks about 10 March in each case; the last one still reports 11 March, so the check
        // covers the other dates in the grid too.
        EXPECT_EQ(window->LogbookCheckHoursValid(March(10)), c.message) << c.what;
    }
    // Storing the day is refused with the message, titled "Logbook"; nothing is written.
    prompts->AnswerMessage(kytOK);
    // The grid still holds the last case, 24.5 night hours on 11 March, and that row is what stops
    // the save of 10 March.
    EXPECT_FALSE(window->CommitAndSaveDay());
    EXPECT_EQ(prompts->Records().back().title, "Logbook");
    EXPECT_EQ(Crew()->Logbook()->Item(March(11))->Item(1)->ICUS()->Night(), 0.0f);
}

TEST_F(LogbookTabTest, TheSaveWritesNothingWhenARowsAircraftLeftTheRegister) {
    Store(March(10), "VH-SGL");
    Open();
    Tab().Add();
    Grid().setCellText(2, 6, QStringLiteral("new"));
    // Put in directly, since typing it would raise the question about an unknown aircraft and the
    // save would never meet it.
    Grid().setCellText(1, 3, QStringLiteral("VH-GONE"));
    Grid().setCellText(1, 6, QStringLiteral("changed"));
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(window->CommitAndSaveDay());
    EXPECT_TRUE(LastMessage().startsWith("The aircraft 'VH-GONE' of the logbook entry for"))
        << LastMessage().toStdString();
    // Neither the new row nor the change to row 1 reached the store: the aircraft are checked
    // before the first entry is written. Both rows stay in the grid.
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Count(), 1);
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Item(1)->Details(), "");
    EXPECT_EQ(Grid().RowCount(), 2);
}

// The panes belong to 10 March with 2.0 hours. Deleting and restoring the 5.0 hours of 11 March
// must not put that day's total into them.
TEST_F(LogbookTabTest, DeleteAndUndoOfAnotherDatesRowLeaveTheWorkingDatesTotalsInThePanes) {
    Store(March(10), "VH-SGL", [](auto& entry) { entry.Command()->setDay(2.0f); });
    Store(March(11), "VH-SGL", [](auto& entry) { entry.Command()->setDay(5.0f); });
    Open();
    const int other = RowOf(March(11), 1);
    ASSERT_NE(other, 0);
    {
        // Selecting the row is the program's doing here, not a move the window follows.
        QSignalBlocker quiet(Grid());
        // Unblocked, a move into a row of another date would change the working date to 11 March,
        // and the test would no longer be about another date.
        Grid().setCurrentCell(other, 6);
    }
    prompts->AnswerMessage(kytYes);
    Tab().DeleteSelectedEntry();
    EXPECT_FLOAT_EQ(window->FlightTimesPane->FlightTime(), 2.0f);
    EXPECT_EQ(Crew()->Logbook()->Item(March(11))->Count(), 0);

    // Each store of the edited day shows the day's warning.
    const auto closeWarning = [](QDialog& dialog) { dialog.accept(); };
    prompts->AnswerModal(closeWarning);
    prompts->AnswerModal(closeWarning);
    window->ShowTab(1);
    window->mnuUndo->trigger();
    // The restored row comes back at the end of the grid with index 0, since its stored entry is
    // gone; the next save stores it again.
    ASSERT_EQ(RowOf(March(11), 0), Grid().RowCount());
    EXPECT_EQ(Grid().CellText(Grid().RowCount(), 14), "5.0");
    EXPECT_FLOAT_EQ(window->FlightTimesPane->FlightTime(), 2.0f);
    EXPECT_EQ(Grid().CurrentColumn(), 1);
    ASSERT_TRUE(window->CommitAndSaveDay());
    // The row is saved under its own date, not under the working date.
    EXPECT_EQ(Crew()->Logbook()->Item(March(11))->Item(1)->Command()->Day(), 5.0f);
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Count(), 1);
}

// A deletion is remembered for the crew member it was made for. Undoing it after the switch must
// not put Ann's entry into Bob's grid or logbook.
TEST_F(LogbookTabTest, UndoAfterOpeningAnotherCrewMemberAddsNothing) {
    Store(March(10), "VH-SGL");
    MakeCrewMember(QStringLiteral("Bob"));
    Open();
    Grid().setCurrentCell(1, 6);
    prompts->AnswerMessage(kytYes);
    Tab().DeleteSelectedEntry();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Bob"), true, false));
    Tab().UndoDelete();
    EXPECT_EQ(Grid().RowCount(), 0);
    EXPECT_EQ(Crew("Bob")->Logbook()->Item(Controller().WorkingDate())->Count(), 0);
}

// The window changes to the date of the row the cursor enters, but first the day being left has to
// pass its check. If it fails, both the date and the cursor return to where they were.
TEST_F(LogbookTabTest, MovingIntoAnotherDatesRowFollowsItOrReturnsWhenTheDayCannotBeLeft) {
    Store(March(10), "VH-SGL");
    Store(March(12), "VH-SGL");
    Open();
    Grid().setCurrentCell(2, 6);
    // The working date is read only after pending events have run, so that the window has had its
    // chance to follow the cursor.
    QApplication::processEvents();
    EXPECT_EQ(Controller().WorkingDate(), March(12));
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().SelectedRows(), QList<int>{2});

    // A day that fails its check keeps the working date and the cell.
    Grid().setCellText(2, 10, QStringLiteral("30.0"));
    prompts->AnswerMessage(kytOK);
    Grid().setCurrentCell(1, 6);
    QApplication::processEvents();
    EXPECT_EQ(Controller().WorkingDate(), March(12));
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().CurrentColumn(), 6);
}

}  // namespace

namespace {

// Widths are stored in twips, 15 to a pixel here: 3000 gives 200 pixels, and 90 pixels are stored
// as 1350. The setting's name is the column number, under a key of the crew member's own.
TEST_F(LogbookTabTest, OpeningACrewMemberBringsItsColumnWidthsAndRecentListsAndAcceptedTextsAreRanked) {
    Store(March(10), "VH-SGL");
    SaveSetting(QStringLiteral("HeaderWidths\\grdLogbook\\Ann"), QStringLiteral("6"), QStringLiteral("3000"));
    Open();
    EXPECT_EQ(Grid().ColumnWidth(6), 200);
    // A width the user drags is kept for the crew member at once, in twips.
    emit Grid().columnResized(5, 90);
    EXPECT_EQ(Setting(QStringLiteral("HeaderWidths\\grdLogbook\\Ann"), QStringLiteral("5")), "1350");
    Commit(1, 4, QStringLiteral("Bob"));
    // A blank text is accepted in the cell but does not enter the list of recent details.
    Commit(1, 6, QStringLiteral("  "));
    ASSERT_EQ(Tab().PilotInCommandList().Count(), 1);
    EXPECT_EQ(Tab().PilotInCommandList().Item(1), "Bob");
    EXPECT_EQ(Tab().DetailsList().Count(), 0);
    // Rows built afterwards offer it.
    Tab().Add();
    EXPECT_TRUE(Grid().CellList(2, 4).contains("Bob"));
}

// All four ways of moving are refused on this day. They differ in what follows: the menu commands
// leave the grid without a current cell, the toolbar arrows put the cursor on the working date's
// entry.
TEST_F(LogbookTabTest, AfterARefusedMoveOnlyTheToolbarArrowsSelectTheWorkingDatesEntry) {
    Store(March(10), "VH-SGL");
    Open();
    // The window holds the panes by their interfaces; the input boxes belong to the concrete
    // classes, hence the casts.
    auto* duty = dynamic_cast<DutyTimesPane*>(window->DutyTimesPane);
    auto* takeoffs = dynamic_cast<FlightTakeoffsAndLandingsPane*>(window->FlightTakeoffsAndLandingsPane);
    ASSERT_TRUE(duty && takeoffs);
    const auto type = [](MaskedBox& box, const QString& text) {
        // Selecting first makes the insert replace what the box holds instead of adding to it.
        box.selectAll();
        box.insert(text);
    };
    type(*duty->mskDutyOn[0], QStringLiteral("0800"));
    type(*duty->mskDutyOff[0], QStringLiteral("1200"));
    window->FlightTimesPane->setFlightTime(2.0f);
    type(*takeoffs->mskTakeoffs, QStringLiteral("30"));
    for (QAction* move : {window->mnuNextRecord, window->mnuPreviousRecord}) {
        // Cleared before each move, so the current row afterwards is the work of this move and not
        // of the one before.
        Grid().ClearCurrentCell();
        prompts->AnswerMessage(kytOK);
        move->trigger();
        EXPECT_EQ(Grid().CurrentRow(), platform::kNoCell) << move->objectName().toStdString();
    }
    for (const char* key : {"Right", "Left"}) {
        Grid().ClearCurrentCell();
        prompts->AnswerMessage(kytOK);
        window->ToolbarButton(QString::fromLatin1(key))->trigger();
        EXPECT_EQ(Grid().CurrentRow(), 1) << key;
    }
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 10));
    // One message for each of the four refused moves, so no move asks twice or passes in silence.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 4u);
}

// The signals are raised directly on the grid, so the tab's handlers are tested without real key
// presses or focus changes.
TEST_F(LogbookTabTest, KeysAndTheFocusMoveTheCursorAsTheTabExpects) {
    Store(March(10), "VH-SGL");
    Open();
    // A character on a cell that cannot be edited moves one column right.
    Grid().setCurrentCell(1, 1);
    // The event carries its text as well as its key code, as a typed character does.
    QKeyEvent character(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    emit Grid().keyPressed(&character);
    EXPECT_EQ(Grid().CurrentColumn(), 2);
    // Ctrl+D brings the "Day Hours" tab to the front.
    QKeyEvent ctrlD(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    emit Grid().keyPressed(&ctrlD);
    EXPECT_EQ(window->tabMain->currentIndex(), 0);
    // The grid taking the focus without a current cell selects the working date's first entry.
    Grid().ClearCurrentCell();
    emit Grid().focusReceived();
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(Grid().CurrentColumn(), 3);
}

}  // namespace

namespace {

// The password has to be set first, since without one the register is not guarded. One prompt
// after the first attempt shows that the register window did not open.
TEST_F(LogbookTabTest, TheAircraftCommandOpensTheRegisterForTheAdministratorOnlyAndShowsWhatItChanged) {
    Store(March(10), "VH-SGL");
    Open();
    // A crew member let in with the crew member's own password may not edit the register the administrator guards.
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    window->Controller().setUsedAdminPassword(false);
    prompts->AnswerMessage(kytOK);
    window->mnuAircraft->trigger();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records().front().text, "Please logon using the Admin password, to edit the aircraft list");
    EXPECT_EQ(prompts->Records().front().icon, kytInformation);
    window->Controller().setUsedAdminPassword(true);
    prompts->AnswerModal([](QDialog& dialog) {
        auto& register_ = static_cast<frmAircraft&>(dialog);
        for (int row = 1; row <= register_.grdAircraft->RowCount(); ++row) {
            // Finds the aircraft by its registration in column 2, so the test does not rely on the
            // order of the register.
            if (register_.grdAircraft->CellText(row, 2) == "VH-SGL")
                register_.grdAircraft->setCellText(row, 1, QStringLiteral("C182"));
        }
        register_.SaveAndClose();
    });
    window->mnuAircraft->trigger();
    // The open grid shows the new type as soon as the register closes, without reopening the
    // month.
    EXPECT_EQ(Grid().CellText(1, 2), "C182");
}

}  // namespace

namespace {

// The working date (10 March) has no entry and another day of its month has one: bringing the tab to the front,
// by its tab or by the menu, leaves the working date, and Add adds on it, with the new row alone selected.
TEST_F(LogbookTabTest, ShowingTheTabOnADateWithoutEntriesKeepsTheDateAndAddAddsOnIt) {
    Store(March(5), "VH-SGL");
    // The two ways are separate functions because each needs a fresh window that is not yet on the
    // logbook tab. Open is not used here, as it would bring that tab to the front itself.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"tab",
         [this] {
             QTabBar* bar = window->tabMain->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
         }},
        {"Edit > Logbook", [this] { window->mnuLogbook->trigger(); }},
    };
    for (const auto& [way, show] : ways) {
        SCOPED_TRACE(way);
        LoadWindow();
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
        window->show();
        QApplication::setActiveWindow(window.get());
        show();
        QApplication::processEvents();
        ASSERT_EQ(window->tabMain->currentIndex(), 1);
        EXPECT_EQ(Controller().WorkingDate(), March(10));
        EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 10));
        // The only entry in the grid is that of 5 March. Selecting it would pull the working date
        // along with it.
        EXPECT_TRUE(Grid().SelectedRows().isEmpty());

        window->cmdLogbookAdd->click();
        QApplication::processEvents();
        // One stored row and the new one. The second pass expects the same count, which holds
        // because the window is dropped without saving the added row.
        ASSERT_EQ(Grid().RowCount(), 2);
        EXPECT_EQ(Grid().RowTag(2), Tag(March(10), 0));
        EXPECT_EQ(Grid().SelectedRows(), QList<int>{2});
        EXPECT_EQ(Controller().WorkingDate(), March(10));
        window.reset();
    }
}

}  // namespace

namespace {

// Blanks around a typed registration are no part of it: the register's aircraft is found without them (and
// without regard to letter case) and the cell takes the register's spelling, so the day is stored; one the register
// does not hold is asked about at the cell.
TEST_F(LogbookTabTest, ARegistrationTypedWithBlanksAroundItIsTheRegistersAircraft) {
    Store(March(10), "VH-SGL");
    Open();
    Commit(1, 3, QStringLiteral("  vh-mlt "));
    EXPECT_EQ(Grid().CellText(1, 3), "VH-MLT");
    EXPECT_EQ(Grid().CellText(1, 2), "BE76");
    // The lookup succeeded without a question, so neither the blanks nor the small letters made
    // the aircraft unknown.
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_TRUE(window->CommitAndSaveDay());
    EXPECT_EQ(Crew()->Logbook()->Item(March(10))->Item(int16_t{1})->Aircraft()->Registration(), "VH-MLT");

    prompts->AnswerMessage(kytNo);
    Commit(1, 3, QStringLiteral(" VH-NEW  "));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(LastMessage(), "The aircraft 'VH-NEW' does not exist, would you like to create it?");
    // The declined text is not kept: the cell goes back to the aircraft accepted before.
    EXPECT_EQ(Grid().CellText(1, 3), "VH-MLT");
    Grid().CancelEdit();

    // A deleted row whose aircraft left the register since comes back on the aircraft it is given.
    Grid().setCurrentCell(1, 3);
    prompts->AnswerMessage(kytYes);
    Tab().DeleteSelectedEntry();
    // The entry is deleted first and its aircraft after that, so the remembered row names a
    // registration that the register no longer has.
    Database().Aircraft()->Delete(Database().Aircraft()->Item(QStringLiteral("VH-MLT")));
    // Sets the aircraft that the restored row will take. Its type follows from the register as
    // well, C172 instead of BE76, and the day can then be saved.
    Tab().SaveAircraftLastUsed(*Database().Aircraft()->Item(QStringLiteral("VH-SGL")));
    Tab().UndoDelete();
    EXPECT_EQ(Grid().CellText(Grid().RowCount(), 3), "VH-SGL");
    EXPECT_EQ(Grid().CellText(Grid().RowCount(), 2), "C172");
    EXPECT_TRUE(window->CommitAndSaveDay());
}

}  // namespace
