/*
 * Drives the window in which the hours flown before a reference date are entered, either per
 * aircraft type or as one brought-forward total. The tests store types through the fixture, load
 * the window, type into its grid and then compare the library with what was typed. Typed hours and
 * new types live in the window until OK or the close box stores them, and Cancel drops them. A
 * deletion is different: it reaches the library as soon as it is confirmed. The totals row stays
 * last in the grid, so a new type is put in just above it.
 */
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include "kyt/app/ExperienceText.h"
#include "kyt/experience/frmPilotPastExperience.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "tests/kyt/experience/ExperienceTestSupport.h"

using namespace kyt;
using platform::KytGrid;
using PastWindow = kyt::frmPilotPastExperience;

namespace {

class frmPilotPastExperienceTest : public kyttest::ExperienceTest {
protected:
    static double WorkDate() { return Date(2024, 3, 10); }

    // The window is shown as well as loaded, because the tests tell from isVisible whether OK,
    // Cancel or the close box really closed it.
    std::unique_ptr<PastWindow> Loaded() {
        auto window = std::make_unique<PastWindow>();
        EXPECT_TRUE(window->Load(Ann(), WorkDate()));
        window->show();
        return window;
    }
    // Per aircraft type: "B737" with 12.5 hours and "C172" with 10.
    void StoreTwoTypes() {
        SetPastExperience(kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward, Date(2023, 12, 31));
        // Stored out of alphabetical order on purpose, so that B737 in row 1 proves that the
        // window sorts.
        SaveType("C172", 10.0f);
        SaveType("B737", 12.5f);
    }
    // The grid column that belongs to SingleEngineCommand()->Day(), which StoredCommandDay reads
    // from the library. The two must stay in step: tests type into this column and check the
    // stored value through that method.
    static constexpr int kCommandDay = PastWindow::kFirstDayNight + 4;
    float StoredCommandDay(const QString& type) {
        return Types()->Item(type)->PastExperience()->SingleEngineCommand()->Day();
    }
};

TEST_F(frmPilotPastExperienceTest, PerAircraftTypeTheRowsAreSortedAndTheTotalsFollowEveryEdit) {
    StoreTwoTypes();
    const auto window = Loaded();
    KytGrid& grid = *window->grdStartingHours;
    EXPECT_EQ(window->windowTitle(), "Past Experience - Ann");
    EXPECT_TRUE(window->optAircraftTypeTotalHours->isChecked());
    EXPECT_TRUE(window->cmdAddAircraftType->isEnabled());
    EXPECT_EQ(grid.ColumnCount(), 22);
    EXPECT_EQ(grid.HeaderLevels(), 3);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(RowTexts(grid, 1, 1, 1) + RowTexts(grid, 2, 1, 1) + RowTexts(grid, 3, 1, 1),
              (QStringList{"B737", "C172", "Totals:"}));
    // 12.5 for B737 plus 10.0 for C172.
    EXPECT_EQ(grid.CellText(3, kCommandDay), "22.5");
    EXPECT_TRUE(grid.CellBold(3, kCommandDay));
    EXPECT_EQ(grid.CellBackColor(3, kCommandDay), QColor(223, 248, 255));
    // An invalid colour means that the cell has no background of its own; only figures of the
    // totals row are marked, not this column.
    EXPECT_FALSE(grid.CellBackColor(3, 2).isValid());
    EXPECT_FALSE(grid.CellEditable(3, kCommandDay));
    // The length limit differs between neighbouring columns: 7 characters here, 6 in the next one.
    EXPECT_EQ(grid.CellMaxLength(1, kCommandDay), 7);
    EXPECT_EQ(grid.CellMaxLength(1, kCommandDay + 1), 6);
    EXPECT_FALSE(grid.StartEdit(1, PastWindow::kAircraftType)) << "a stored type keeps its name";

    // What is typed, what the cell then shows, and the total of the column after it.
    struct Case {
        const char* typed;
        const char* shown;
        const char* total;
    };
    // The cases are typed one after another into the B737 row, so each total is the shown value
    // plus the 10.0 of C172. Text without a number counts as 0, a number in front of text is
    // taken, and one decimal is kept: 12.34 gives 12.3 and a total of 22.3, 1.25 goes up to 1.3. A
    // negative value is accepted: -5.0 + 10.0 = 5.0.
    for (const Case& c : std::initializer_list<Case>{{"letters", "0.0", "10.0"},
                                                     {"12.34", "12.3", "22.3"},
                                                     {"1.25", "1.3", "11.3"},
                                                     {"7 hours", "7.0", "17.0"},
                                                     {"-5", "-5.0", "5.0"}}) {
        ASSERT_TRUE(TypeInto(grid, 1, kCommandDay, c.typed)) << c.typed;
        EXPECT_EQ(grid.CellText(1, kCommandDay), c.shown) << c.typed;
        EXPECT_EQ(grid.CellText(3, kCommandDay), c.total) << c.typed;
        EXPECT_EQ(grid.CurrentColumn(), kCommandDay + 1) << "the edit moves on to the right";
    }
    // The library's text ends its lines with a carriage return and line feed, while a text box
    // gives back plain line feeds, so the ends are evened out before comparing.
    EXPECT_EQ(window->txtImportDetails->toPlainText(),
              ExperienceText::PastExperienceText(*Ann(), WorkDate()).replace("\r\n", "\n"));
    EXPECT_TRUE(window->txtImportDetails->isReadOnly());
    window->tabMain->setCurrentIndex(1);
    Screenshot(*window, "frmPilotPastExperienceImportDetails");
}

TEST_F(frmPilotPastExperienceTest, OkStoresTheRowsTheModeAndTheReferenceDateAndCancelNothing) {
    StoreTwoTypes();
    {
        const auto window = Loaded();
        ASSERT_TRUE(TypeInto(*window->grdStartingHours, 2, kCommandDay, "11"));
        window->cmdCancel->click();
        EXPECT_FALSE(window->isVisible());
    }
    // The 11 typed before Cancel must not have reached the library.
    EXPECT_EQ(StoredCommandDay("C172"), 10.0f);
    {
        const auto window = Loaded();
        KytGrid& grid = *window->grdStartingHours;
        ASSERT_TRUE(TypeInto(grid, 2, kCommandDay, "11"));
        window->cmdAddAircraftType->click();
        // With two types stored the totals were in row 3; the new row takes that place and the
        // totals move to row 4. The cursor waits in the name cell.
        EXPECT_EQ(grid.CurrentRow(), 3);
        EXPECT_EQ(grid.CurrentColumn(), PastWindow::kAircraftType);
        ASSERT_TRUE(TypeInto(grid, 3, PastWindow::kAircraftType, "PA28 long name over twenty"));
        ASSERT_TRUE(TypeInto(grid, 3, kCommandDay, "3"));
        // The total includes the new row before anything is stored: 12.5 + 11.0 + 3.0 = 26.5.
        EXPECT_EQ(grid.CellText(4, kCommandDay), "26.5");
        window->dtpReferenceDate->setDate(QDate(2024, 1, 31));
        window->cmdOK->click();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(StoredCommandDay("C172"), 11.0f);
    // The first 20 characters of the typed name are "PA28 long name over" and a blank. The blank
    // at the end is dropped, which leaves the 19 characters looked up here.
    EXPECT_EQ(StoredCommandDay("PA28 long name over"), 3.0f) << "names stop at 20 characters";
    EXPECT_EQ(Ann()->Settings()->PastExperienceReferenceDate(), Date(2024, 1, 31));
    EXPECT_EQ(Ann()->Settings()->PastExperienceHoursTotalling(),
              kytdb::dbPastExperienceAircraftTypeTotalsBroughtForward);
}

TEST_F(frmPilotPastExperienceTest, OneTotalStoresTheBroughtForwardRowAndKeepsTheHoursPerType) {
    StoreTwoTypes();
    SaveBroughtForward(4.0f);
    {
        const auto window = Loaded();
        // Switching the mode replaces the rows per type with a single brought-forward row. Adding
        // and deleting types make no sense there, so both buttons go grey.
        window->optTotalHours->click();
        KytGrid& grid = *window->grdStartingHours;
        EXPECT_FALSE(window->cmdAddAircraftType->isEnabled());
        EXPECT_FALSE(window->cmdDeleteAircraftType->isEnabled());
        ASSERT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(grid.CellText(1, 1), "(Brought Fwd)");
        EXPECT_FALSE(grid.StartEdit(1, PastWindow::kAircraftType));
        // The column of MultiEngineCommand()->Night(), the figure that SaveBroughtForward filled
        // with 4.0 above.
        const int multiCommandNight = PastWindow::kFirstDayNight + 13;
        EXPECT_EQ(grid.CellText(1, multiCommandNight), "4.0");
        ASSERT_TRUE(TypeInto(grid, 1, multiCommandNight, "6.5"));
        // The close box stores as OK does.
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(Ann()->Settings()->PastExperienceHoursTotalling(), kytdb::dbPastExperienceTotalsBroughtForward);
    EXPECT_EQ(Types()->BroughtForward()->MultiEngineCommand()->Night(), 6.5f);
    // Storing one total leaves the hours per type in the library, so the user can switch back
    // without typing them again.
    EXPECT_EQ(StoredCommandDay("B737"), 12.5f);
    const auto window = Loaded();
    // The stored mode is now the single total, so the window opens with that and the types show
    // only after switching back.
    window->optAircraftTypeTotalHours->click();
    EXPECT_EQ(window->grdStartingHours->CellText(1, kCommandDay), "12.5");
}

TEST_F(frmPilotPastExperienceTest, WithoutAReferenceDateTheWorkingDateIsShownAndStored) {
    // No past experience settings are stored here, so the window falls back to the working date
    // given to Load.
    const auto window = Loaded();
    EXPECT_EQ(window->dtpReferenceDate->date(), QDate(2024, 3, 10));
    const QString medium = DisplayFormat::MediumDate(QDate(2024, 3, 10));
    EXPECT_EQ(window->lblStartingHours->text(), "Starting Hours: (The hours completed at the end of " + medium + ")");
    window->dtpReferenceDate->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(window->lblStartingHours->text(), "Starting Hours: (The hours completed at the end of " +
                                                    DisplayFormat::MediumDate(QDate(2024, 2, 29)) + ")");
    // The date is put back to the one shown at the start, so OK has to store it although it equals
    // the default.
    window->dtpReferenceDate->setDate(QDate(2024, 3, 10));
    window->cmdOK->click();
    EXPECT_EQ(Ann()->Settings()->PastExperienceReferenceDate(), WorkDate());
}

TEST_F(frmPilotPastExperienceTest, RowsAreCheckedInOrderAndTheFirstBadOneKeepsTheWindowOpen) {
    // The names typed into new rows, the message expected, and the grid row that must hold the
    // cursor afterwards.
    struct Case {
        const char* name;
        QStringList newNames;
        const char* message;
        int row;
        // A type stored by then, which the window does not show.
        const char* storedSince = nullptr;
    };
    // B737 and C172 fill rows 1 and 2, so new names start in row 3. Names are compared without
    // outer blanks and without regard to case. Of two names alike the earlier row is reported: 3
    // for DHC6 and dhc6, and 2 when " c172" in row 3 repeats the stored C172. A good name in
    // front, such as B747, is passed over, so the blank one in row 4 is reported.
    const std::vector<Case> cases = {
        {"empty", {"B747", "  "}, "The aircraft type is invalid, please try again.", 4},
        {"stored in other case", {"B747", " dhc8 "}, "The aircraft type exists, please try again", 4, "DHC8"},
        {"two new rows alike", {"DHC6", "dhc6"}, "Duplicate aircraft type entered, please try again.", 3},
        {"a new row like a shown one", {" c172"}, "Duplicate aircraft type entered, please try again.", 2},
        {"a character the file cannot hold", {"B7\u27087"}, "The aircraft type is invalid, please try again.", 3},
    };
    StoreTwoTypes();
    for (const Case& c : cases) {
        const auto window = Loaded();
        // Stored only after the window has loaded, so the grid does not list it and the clash can
        // be found only by asking the library.
        if (c.storedSince != nullptr) SaveType(c.storedSince, 1.0f);
        KytGrid& grid = *window->grdStartingHours;
        for (const QString& name : c.newNames) {
            window->cmdAddAircraftType->click();
            // The last row holds the totals, so the row just added is the one before it.
            ASSERT_TRUE(TypeInto(grid, grid.RowCount() - 1, PastWindow::kAircraftType, name)) << c.name;
        }
        // Leaves the first tab, so that the check below proves that the window brings the faulty
        // row back into view.
        window->tabMain->setCurrentIndex(1);
        // The records pile up over the cases, so the number is taken before OK and one more is
        // expected.
        const size_t before = prompts->Records().size();
        prompts->AnswerMessage(kytOK);
        window->cmdOK->click();
        ASSERT_EQ(prompts->Records().size(), before + 1) << c.name;
        const PromptRequest shown = prompts->Records().back();
        EXPECT_EQ(shown.text, c.message) << c.name;
        EXPECT_EQ(shown.title, "Past Experience");
        EXPECT_EQ(shown.icon, kytInformation);
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_EQ(window->tabMain->currentIndex(), 0);
        EXPECT_EQ(grid.CurrentRow(), c.row) << c.name;
        EXPECT_EQ(grid.CurrentColumn(), PastWindow::kAircraftType) << c.name;
        // A good row in front of the bad one must not be stored either: the count stays at the two
        // types, or three with the one stored since. All rows have to pass before the first is
        // written.
        EXPECT_EQ(Types()->Count(), c.storedSince != nullptr ? 3 : 2) << c.name;
        // Cancel and the deletion bring the library back to two types for the next case.
        window->cmdCancel->click();
        if (c.storedSince != nullptr) Types()->Delete(Types()->Item(QString::fromLatin1(c.storedSince)));
    }
}

TEST_F(frmPilotPastExperienceTest, ADeletionIsStoredAtOnceAndStaysAfterCancel) {
    StoreTwoTypes();
    const auto window = Loaded();
    KytGrid& grid = *window->grdStartingHours;
    // With nothing selected the button has no row to work on and asks for a selection instead of a
    // confirmation.
    grid.ClearSelection();
    prompts->AnswerMessage(kytOK);
    window->cmdDeleteAircraftType->click();
    EXPECT_EQ(prompts->Records().back().text, "Please select an aircraft type to delete");
    EXPECT_EQ(prompts->Records().back().title, "Past Experience");

    // Row 3 is the totals row. Choosing delete there does nothing and says nothing: the record
    // count stays at the one message from above.
    grid.setCurrentCell(3, 2);
    window->mnuDeleteAircraftType->trigger();
    EXPECT_EQ(grid.RowCount(), 3) << "the totals row stays";
    EXPECT_EQ(prompts->Records().size(), 1u);

    grid.ClearSelection();
    grid.setCurrentCell(1, 2);
    // First the question is answered with No, which has to leave the row in place.
    prompts->AnswerMessage(kytNo);
    window->cmdDeleteAircraftType->click();
    EXPECT_EQ(prompts->Records().back().text, "Are you sure you want to delete 'B737'");
    EXPECT_EQ(prompts->Records().back().buttons, kytYesNo);
    EXPECT_EQ(grid.RowCount(), 3);

    prompts->AnswerMessage(kytYes);
    window->cmdDeleteAircraftType->click();
    EXPECT_EQ(grid.RowCount(), 2);
    // With B737 gone, C172 moves up to row 1 and the totals to row 2, where only its 10.0 hours
    // remain.
    EXPECT_EQ(grid.CellText(2, kCommandDay), "10.0");
    EXPECT_FALSE(Types()->Exists("B737"));
    // Cancel drops typed entries only; it does not bring back a type whose deletion was confirmed.
    window->cmdCancel->click();
    EXPECT_FALSE(Types()->Exists("B737"));
    EXPECT_TRUE(Types()->Exists("C172"));
}

TEST_F(frmPilotPastExperienceTest, TheRightButtonMenuOffersNoDeleteOnTheTotalsRow) {
    StoreTwoTypes();
    const auto window = Loaded();
    KytGrid& grid = *window->grdStartingHours;
    // Gives the middle of a cell in the grid's own coordinates. Grid rows and columns count from 1
    // and those of the model from 0, hence the two subtractions; the cell's rectangle is relative
    // to the viewport and has to be mapped.
    const auto pointOf = [&](int row, int column) {
        const QRect cell = grid.View()->visualRect(grid.View()->model()->index(row - 1, column - 1));
        return grid.View()->viewport()->mapTo(&grid, cell.center());
    };
    window->grdStartingHours_MouseDown(Qt::RightButton, pointOf(3, 2));
    EXPECT_TRUE(window->mnuPopup->isVisible());
    EXPECT_FALSE(window->mnuDeleteAircraftType->isEnabled());
    // The popup is closed before the next press, so that its visibility tells about that press
    // alone.
    window->mnuPopup->hide();
    window->grdStartingHours_MouseDown(Qt::RightButton, pointOf(1, 2));
    EXPECT_TRUE(window->mnuDeleteAircraftType->isEnabled());
    window->mnuPopup->hide();
    window->optTotalHours->click();
    // In the single total mode the right button brings up no menu at all, not a menu with disabled
    // entries.
    window->grdStartingHours_MouseDown(Qt::RightButton, pointOf(1, 2));
    EXPECT_FALSE(window->mnuPopup->isVisible());
    window->cmdCancel->click();
}

TEST_F(frmPilotPastExperienceTest, ALibraryErrorOnStoringIsShownAndTheWindowStaysOpenWithItsEntries) {
    StoreTwoTypes();
    const auto window = Loaded();
    // Row 2 is C172, the type that is deleted next.
    ASSERT_TRUE(TypeInto(*window->grdStartingHours, 2, kCommandDay, "11"));
    // The type goes from under the window.
    Types()->Delete(Types()->Item(QStringLiteral("C172")));
    prompts->AnswerMessage(kytOK);
    window->cmdOK->click();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(prompts->Records().front().text.contains("Subscript out of range"));
    EXPECT_TRUE(window->isVisible());
    // After the failed store the typed value still stands in the grid, so the user loses nothing.
    EXPECT_EQ(window->grdStartingHours->CellText(2, kCommandDay), "11.0");
    // Cancel closes without storing; the close box would try to store as OK does.
    window->cmdCancel->click();
}

}  // namespace
