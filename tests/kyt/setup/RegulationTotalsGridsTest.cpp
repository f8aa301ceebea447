/*
 * Exercises the totals grids of the regulation setup dialog from the user's side: entries are
 * typed, rows ticked and OK pressed, and the tests then look at the cells, the prompts raised and
 * the settings stored. Where a test needs particular settings it puts them into working before
 * Open, and an answer is queued in prompts before the step that raises the prompt. A number passes
 * through two stages: the cell takes or refuses the typed text, and OK later rounds what was taken
 * into both working and copying. The last test covers two plain currency boxes, which show the
 * stored number again after an unusable entry.
 */
#include <QLabel>
#include <QTextEdit>

#include "kyt/dialogs/frmInformationDialog.h"
#include "kyt/setup/DutyTotalsGrid.h"
#include "kyt/setup/FlightTotalsGrid.h"
#include "kyt/setup/InstrumentApproachesGrid.h"
#include "kyt/setup/NumberTotalsGrid.h"
#include "tests/kyt/setup/RegulationSetupTest.h"

using namespace kyt;
using kyt::platform::GridEditorKind;

namespace {

class RegulationTotalsGridsTest : public kyttest::RegulationSetupTest {
protected:
    // Looks a grid up by its object name, because the tables of cases are built before Open and so
    // cannot hold pointers into the dialog. Open must have run first. The name goes into the
    // failure text, as the pointer alone would not tell which grid was not found.
    RegulationGrid& Grid(const char* name) {
        auto* grid = dialog->findChild<RegulationGrid*>(QString::fromLatin1(name));
        EXPECT_NE(grid, nullptr) << name;
        return *grid;
    }
};

// The messages are compared character by character. This one ends in a blank that belongs to the
// expected text, so trimming it would make the duty day cases fail.
const QString kDutyDays = "Please enter the number days for the duty total and try again. ";
const QString kDutyHours =
    "Please enter the max hours for the duty total and try again. Enter 0 if there is no maximum hours.";
const QString kFlightHours =
    "Please enter the max hours for the flight total and try again. Enter 0 if there is no maximum hours.";
const QString kFlightDays = "Please enter the number days for the flight total and try again.";
const QString kFlightReset =
    "Please enter the number of consecutive days rest required that will reset the flight total and try again.";
const QString kTypeDays = "Please enter the number days for the aircraft type total and try again.";
const QString kSectorDays = "Please enter the number days for the sector total and try again.";
const QString kTLDays = "Please enter the number days for the flight takeoffs and landings total and try again.";
const QString kTLRequired = "Please enter the required flight takeoffs or landings (per days period) and try again.";
const QString kNightTLDays = "Please enter the number days for the night takeoffs and landings total and try again.";
const QString kNightTLRequired =
    "Please enter the required night takeoffs or landings (per days period) and try again.";
const QString kInstrumentDays = "Please enter the number days for the instrument total and try again.";
const QString kNightDays = "Please enter the number days for the night flight total and try again.";
const QString kApproachDays = "Please enter the number days for the instrument approach and try again.";
const QString kApproachName = "The instrument approach name cannot be blank.";

// All cases run in one open dialog, so an entry that is taken stays in its cell and is what a
// later refusal must leave standing. In row 1 of the duty totals "365" is taken, and "365.4",
// "366" and "abc" must then each leave 365 there. Reordering cases is possible, since the earlier
// text is read afresh for each, but a case must not rely on the value the dialog opened with.
TEST_F(RegulationTotalsGridsTest, EveryColumnTakesItsRangeAndRefusesTheRestWithItsMessage) {
    struct Case {
        const char* grid;
        int row;
        int column;
        QString typed;
        QString message;  // empty: taken
        QString shown;    // what the cell then shows; empty: as typed
    };
    // Limits are tried on both sides. The upper limit applies to the number as typed: 365.4 would
    // round to 365 and is still refused. At the lower end of the duty days the rounded number
    // counts as well: 0.4 becomes 0 and is refused, 0.6 becomes 1 and is taken. Text without a
    // leading number counts as 0, so "abc" fails as duty days, which start at 1, while "none"
    // passes as maximum hours and shows 0. Flight total days do accept 0. An approach name fails
    // only when empty, as three blanks are taken.
    const std::vector<Case> cases{
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "0", kDutyDays, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "0.4", kDutyDays, {}},  // above 0, but stored as 0
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "0.6", {}, "0.6"},
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "365", {}, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "365.4", kDutyDays, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "366", kDutyDays, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "abc", kDutyDays, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kDays, "08", {}, "8"},
        {"grdDutyTotals", 2, DutyTotalsGrid::kDays, "12 days", {}, "12"},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "0", {}, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "10000", {}, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "10000.5", kDutyHours, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "-1", kDutyHours, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "1e5", kDutyHours, {}},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "none", {}, "0"},
        {"grdDutyTotals", 1, DutyTotalsGrid::kMaxHours, "12.50", {}, "12.5"},
        {"grdFlightTotals", 1, FlightTotalsGrid::kDays, "0", {}, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kDays, "365", {}, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kDays, "366", kFlightDays, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kDays, "-0.6", kFlightDays, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kMaxHours, "10000", {}, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kMaxHours, "10000.5", kFlightHours, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kMaxHours, "007", {}, "7"},
        {"grdFlightTotals", 1, FlightTotalsGrid::kReset, "0", {}, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kReset, "365", {}, {}},
        {"grdFlightTotals", 1, FlightTotalsGrid::kReset, "366", kFlightReset, {}},
        {"grdAircraftTypeTotals", 1, 2, "0", kTypeDays, {}},
        {"grdAircraftTypeTotals", 2, 2, "365", {}, {}},
        {"grdAircraftTypeTotals", 2, 2, "08", {}, "08"},  // only duty and flight totals are rewritten
        {"grdSectorTotals", 1, 2, "0", kSectorDays, {}},
        {"grdSectorTotals", 1, 2, "366", kSectorDays, {}},
        {"grdSectorTotals", 1, 2, "1", {}, {}},
        {"grdTakeoffsAndLandings", 1, 2, "0", kTLDays, {}},
        {"grdTakeoffsAndLandings", 1, 2, "90", {}, {}},
        {"grdTakeoffsAndLandings", 1, 3, "100", {}, {}},
        {"grdTakeoffsAndLandings", 1, 3, "101", kTLRequired, {}},
        {"grdTakeoffsAndLandings", 1, 3, "0", kTLRequired, {}},
        {"grdNightTakeoffsAndLandings", 1, 2, "366", kNightTLDays, {}},
        {"grdNightTakeoffsAndLandings", 1, 3, "100", {}, {}},
        {"grdNightTakeoffsAndLandings", 1, 3, "101", kNightTLRequired, {}},
        {"grdNightTakeoffsAndLandings", 1, 3, "0", kNightTLRequired, {}},
        {"grdInstrumentTimes", 1, 2, "0", kInstrumentDays, {}},
        {"grdInstrumentTimes", 4, 2, "366", kInstrumentDays, {}},
        {"grdInstrumentTimes", 3, 2, "365", {}, {}},
        {"grdNightFlightTotals", 1, 2, "0", kNightDays, {}},
        {"grdNightFlightTotals", 1, 2, "365", {}, {}},
        {"grdInstrumentApproaches", 1, InstrumentApproachesGrid::kDays, "0", kApproachDays, {}},
        {"grdInstrumentApproaches", 1, InstrumentApproachesGrid::kDays, "366", kApproachDays, {}},
        {"grdInstrumentApproaches", 1, InstrumentApproachesGrid::kDays, "7", {}, {}},
        {"grdInstrumentApproaches", 1, InstrumentApproachesGrid::kName, "", kApproachName, {}},
        {"grdInstrumentApproaches", 1, InstrumentApproachesGrid::kName, "   ", {}, {}},
    };
    ReadSettings(kytdb::dbGenericRegulation);
    // Every row ticked, so that every cell is open.
    for (int16_t i = 1; i <= 4; ++i) working->FlightTotal(i)->setEnabled(true);
    for (int16_t i = 1; i <= 6; ++i) working->InstrumentApproach(i)->setEnabled(true);
    Open();
    for (const Case& c : cases) {
        // Labels each failure with its case, for example grdSectorTotals (1, 2) "366", since all
        // cases share the same few expectations.
        const QString what = QStringLiteral("%1 (%2, %3) \"%4\"").arg(c.grid).arg(c.row).arg(c.column).arg(c.typed);
        RegulationGrid& grid = Grid(c.grid);
        // Must be read before Type, as it is the only record of what a refused entry has to leave
        // in the cell.
        const QString before = grid.CellText(c.row, c.column);
        // Only a case that expects a refusal queues an answer, and it does so ahead of Type
        // because the prompt is answered while Type is still running. A spare answer queued for an
        // accepted entry would be left over for a later prompt.
        if (!c.message.isEmpty()) prompts->AnswerMessage(kytOK);
        const size_t messages = prompts->Records().size();
        // Type returns whether the cell took the entry, so the result must be true exactly when
        // the case has no message.
        EXPECT_EQ(Type(grid, c.row, c.column, c.typed), c.message.isEmpty()) << what.toStdString();
        if (c.message.isEmpty()) {
            // An accepted entry has to be silent: the count of recorded prompts may not move.
            EXPECT_EQ(prompts->Records().size(), messages) << what.toStdString();
            EXPECT_EQ(grid.CellText(c.row, c.column), c.shown.isEmpty() ? c.typed : c.shown) << what.toStdString();
        } else {
            // Stops the test here if no prompt came, because back() would then return the prompt
            // of an earlier case and the checks below would compare the wrong one.
            ASSERT_EQ(prompts->Records().size(), messages + 1) << what.toStdString();
            const kyt::PromptRequest& shown = prompts->Records().back();
            EXPECT_EQ(shown.text, c.message) << what.toStdString();
            EXPECT_EQ(shown.icon, kytExclamation);
            EXPECT_EQ(shown.buttons, kytOKOnly);
            EXPECT_EQ(shown.title, "Kyt");
            // A refusal neither clears the cell nor leaves the rejected text in it.
            EXPECT_EQ(grid.CellText(c.row, c.column), before) << what.toStdString();
        }
    }
}

// Contrasts with the approach name, where an empty entry is refused: a duty unit's name may be
// empty or blank. The lengths are limits on typing, and three characters are just enough for 365,
// the highest number of days taken.
TEST_F(RegulationTotalsGridsTest, TheUnitNamesAreNotChecked) {
    Open();
    for (const char* name : {"", "  ", "Standby 1"}) {
        EXPECT_TRUE(Type(Grid("grdDutyUnits"), 3, 1, QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(Grid("grdDutyUnits").CellMaxLength(3, 1), 20);
    EXPECT_EQ(Grid("grdInstrumentApproaches").CellMaxLength(1, InstrumentApproachesGrid::kName), 10);
    EXPECT_EQ(Grid("grdInstrumentApproaches").CellMaxLength(1, InstrumentApproachesGrid::kDays), 3);
    EXPECT_EQ(Grid("grdNightFlightTotals").CellMaxLength(1, 2), 3);
}

// Typed fractions survive in the cells and are rounded only when stored. The halves are chosen to
// rule out other roundings: 12.5 to 12 and 6.5 to 6 exclude rounding halves up, which would give
// 13 and 7, while 13.5 to 14 and 7.5 to 8 exclude cutting off the fraction.
TEST_F(RegulationTotalsGridsTest, WholeNumbersAreStoredHalfToEven) {
    ReadSettings(kytdb::dbGenericRegulation);
    // Gives the two duty totals 7 and 14 days, both within the 1 to 365 the column takes, before
    // the dialog opens. Row 2 is then typed over with 6.5.
    for (int16_t i = 1; i <= 2; ++i) working->DutyTotal(i)->setDays(7 * i);
    Open();
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 1, DutyTotalsGrid::kMaxHours, "12.5"));
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 2, DutyTotalsGrid::kMaxHours, "13.5"));
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 2, DutyTotalsGrid::kDays, "6.5"));
    ASSERT_TRUE(Type(*dialog->grdSectorTotals, 1, 2, "7.5"));
    ASSERT_TRUE(PressOK());
    // OK has to write the same rounded numbers into both settings objects, so a store into just
    // one of them fails here.
    for (const auto& s : {working, copying}) {
        EXPECT_EQ(s->DutyTotal(1)->MaxHours()->Value(nullptr, nullptr), 12);
        EXPECT_EQ(s->DutyTotal(2)->MaxHours()->Value(nullptr, nullptr), 14);
        EXPECT_EQ(s->DutyTotal(2)->Days(), 6);
        EXPECT_EQ(s->SectorTotal(1)->Days(), 8);
    }
}

// Whether a cell is open depends on more than the present tick. Right after filling, the days are
// open although the row is unticked; after ticking and unticking by hand, the same unticked row
// has them closed. A change that derives the state from the tick alone would break the first half
// of this test.
TEST_F(RegulationTotalsGridsTest, AFlightTotalsCellsFollowItsOwnFlagsAndItsTick) {
    ReadSettings(kytdb::dbGenericRegulation);
    const auto& total = working->FlightTotal(2);
    // With the total's general flag off, only the cells whose own flag is set can open: here the
    // tick and the days. That is why the maximum hours stay closed even once the row is ticked.
    total->setIsUserEditable(false);
    total->setEnabledIsUserEditable(true);
    total->setDaysIsUserEditable(true);
    total->setEnabled(false);
    Open();
    FlightTotalsGrid& grid = *dialog->grdFlightTotals;
    // Filled: the flags alone decide, ticked or not.
    EXPECT_FALSE(grid.CellChecked(2, FlightTotalsGrid::kEnabled));
    EXPECT_TRUE(grid.CellEditable(2, FlightTotalsGrid::kDays));
    EXPECT_FALSE(grid.CellEditable(2, FlightTotalsGrid::kMaxHours));
    EXPECT_FALSE(grid.CellEditable(2, FlightTotalsGrid::kReset));
    Tick(grid, 2, FlightTotalsGrid::kEnabled);
    EXPECT_TRUE(grid.CellChecked(2, FlightTotalsGrid::kEnabled));
    EXPECT_TRUE(grid.CellEditable(2, FlightTotalsGrid::kDays));
    EXPECT_FALSE(grid.CellEditable(2, FlightTotalsGrid::kMaxHours));
    Tick(grid, 2, FlightTotalsGrid::kEnabled);
    EXPECT_FALSE(grid.CellEditable(2, FlightTotalsGrid::kDays));
}

TEST_F(RegulationTotalsGridsTest, DetailsOpenTheTotalsExplanationAsPlainText) {
    Open(kytdb::dbCAO481Appendix5A);
    FlightTotalsGrid& grid = *dialog->grdFlightTotals;
    // Ends up as the last row that has an explanation. Rows count from 1, so 0 means that none was
    // found, and the test stops before pressing a button in a row that does not exist.
    int explained = 0;
    for (int row = 1; row <= 4; ++row) {
        const QString information = working->FlightTotal(static_cast<int16_t>(row))->Information();
        // The dots and the button go together: a total without an explanation shows neither, so
        // there is nothing to press.
        EXPECT_EQ(grid.CellText(row, FlightTotalsGrid::kDetails), information.isEmpty() ? "" : "...") << row;
        EXPECT_EQ(grid.CellEditor(row, FlightTotalsGrid::kDetails),
                  information.isEmpty() ? GridEditorKind::None : GridEditorKind::Button)
            << row;
        if (!information.isEmpty()) explained = row;
    }
    ASSERT_NE(explained, 0);
    ShowTabOf(grid);
    Screenshot(*dialog, "frmSetupRegulation-FlightTotals-Appendix5A");
    QString title;
    QString text;
    bool information = false;
    // The handler runs while the modal dialog is up and copies what it needs into the outer
    // variables, so the checks after Tick do not touch the dialog itself. It must accept, as that
    // is what ends the dialog and lets Tick return.
    prompts->AnswerModal([&](QDialog& shown) {
        auto& details = static_cast<frmInformationDialog&>(shown);
        title = details.windowTitle();
        text = details.rtbInfo->toPlainText();
        // Asks whether the icon would show once its dialog is shown, so the result does not depend
        // on whether the dialog is on screen at this moment.
        information = details.imgInfo->isVisibleTo(&details);
        EXPECT_EQ(details.parentWidget(), dialog.get());
        details.accept();
    });
    Tick(grid, explained, FlightTotalsGrid::kDetails);
    EXPECT_EQ(title, "Flight Total");
    // Comparing the plain text with the stored explanation shows that nothing in it was taken for
    // formatting and lost.
    EXPECT_EQ(text, working->FlightTotal(static_cast<int16_t>(explained))->Information());
    EXPECT_TRUE(information);
}

// Unticking closes a row but does not discard its contents: the days typed just before and the
// name set beforehand are both stored by OK, along with the cleared tick.
TEST_F(RegulationTotalsGridsTest, AnApproachNotKeptIsGreyedAndStoredAsShown) {
    ReadSettings(kytdb::dbGenericRegulation);
    working->InstrumentApproach(3)->setEnabled(true);
    working->InstrumentApproach(3)->setDays(40);
    working->InstrumentApproach(3)->setName(QStringLiteral("NDB"));
    Open(kytdb::dbCAO481Appendix4);  // approaches are open under every rule set
    InstrumentApproachesGrid& grid = *dialog->grdInstrumentApproaches;
    // Has to come before the tick is removed, since the cell is closed afterwards. 45 differs from
    // the 40 set above, so the check after OK tells the typed number from the original one.
    ASSERT_TRUE(Type(grid, 3, InstrumentApproachesGrid::kDays, "45"));
    Tick(grid, 3, InstrumentApproachesGrid::kEnabled);
    EXPECT_FALSE(grid.CellEnabled(3, InstrumentApproachesGrid::kName));
    EXPECT_FALSE(grid.CellEnabled(3, InstrumentApproachesGrid::kDays));
    EXPECT_FALSE(grid.CellEditable(3, InstrumentApproachesGrid::kDays));
    ASSERT_TRUE(PressOK());
    for (const auto& s : {working, copying}) {
        EXPECT_FALSE(s->InstrumentApproach(3)->Enabled());
        EXPECT_EQ(s->InstrumentApproach(3)->Days(), 45);
        EXPECT_EQ(s->InstrumentApproach(3)->Name(), "NDB");
    }
}

TEST_F(RegulationTotalsGridsTest, AnApproachCurrencyBoxLeftOutOfRangeShowsTheStoredNumberAgain) {
    struct Case {
        const char* typed;
        const char* shown;  // the stored number is 3
    };
    // The range is tested before rounding: 0.6 would round to 1 but is below 1 and brings back 3,
    // while 2.5 is within 1 to 999 and shows 2, the even neighbour. The refused entries come
    // first, so 3 is the stored number for each of them even if leaving the box were to store an
    // accepted one.
    const std::vector<Case> cases{{"", "3"},    {"0", "3"},    {"0.6", "3"},   {"abc", "3"}, {"-2", "3"},
                                  {"1e5", "3"}, {"1000", "3"}, {"999", "999"}, {"1", "1"},   {"2.5", "2"}};
    ReadSettings(kytdb::dbGenericRegulation);
    working->setInstrumentApproachesCurrentMinRequired(3);
    working->setInstrumentApproachesCurrentMinRequiredInDays(3);
    Open();
    for (QLineEdit* box :
         {dialog->txtInstrumentApproachesCurrentMinRequired, dialog->txtInstrumentApproachesCurrentRequiredInDays}) {
        EXPECT_EQ(box->text(), "3");
        // Four characters let "1000" into the box, so it is the range check and not the length
        // that turns it down.
        EXPECT_EQ(box->maxLength(), 4);
        for (const Case& c : cases) {
            TypeAndLeave(*box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text(), c.shown) << c.typed;
        }
    }
}

}  // namespace
