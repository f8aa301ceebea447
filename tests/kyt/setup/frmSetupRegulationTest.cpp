/*
 * Drives the regulation setup dialog through its tabs of grids. The tests work on two settings
 * objects, working and copying: Open shows the dialog on them, Type, Tick and TypeAndLeave edit it
 * as a user would, and PressOK reports whether OK was accepted. The central rule is that OK writes
 * the same values into both objects or, when it is refused or the dialog is cancelled, into
 * neither; Snapshot gives the list of texts used for that comparison. Starting values a test needs
 * are set after ReadSettings and before Open.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "kyt/setup/DutyTotalsGrid.h"
#include "kyt/setup/DutyUnitsGrid.h"
#include "kyt/setup/FlightTotalsGrid.h"
#include "kyt/setup/InstrumentApproachesGrid.h"
#include "kyt/setup/NumberTotalsGrid.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "tests/kyt/setup/RegulationSetupTest.h"

using namespace kyt;
using kyt::platform::GridAlignment;
using kyt::platform::GridEditorKind;
using kyt::platform::KytGrid;

namespace {

class frmSetupRegulationTest : public kyttest::RegulationSetupTest {
protected:
    // Each grid of the dialog in the order of the tabs, the hidden one included.
    std::vector<KytGrid*> Grids() const {
        // Tests pair this list by index with the tab captions and with the expected layouts, so a
        // grid that is added or moved has to be moved in those lists too.
        return {dialog->grdDutyTotals,          dialog->grdDutyUnits,         dialog->grdAircraftTypeTotals,
                dialog->grdFlightTotals,        dialog->grdSectorTotals,      dialog->grdTakeoffsAndLandings,
                dialog->grdInstrumentTimes,     dialog->grdNightFlightTotals, dialog->grdNightTakeoffsAndLandings,
                dialog->grdInstrumentApproaches};
    }
};

// What a grid shows: "caption width alignment" per column, then the first cell of each row.
QString Layout(const KytGrid& grid) {
    // Joined with commas, a grid with two columns and one row gives for example "Name 120
    // left,Days 50 right,|,Sector Total".
    QStringList parts;
    const QAbstractItemModel& model = *grid.View()->model();
    // Grid columns and rows count from 1, the Qt model's sections from 0, hence c - 1 for the
    // header but c for the width.
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
        const auto alignment = model.headerData(c - 1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        const char* code = alignment & Qt::AlignRight ? "right" : alignment & Qt::AlignHCenter ? "centred" : "left";
        parts << QStringLiteral("%1 %2 %3")
                     .arg(model.headerData(c - 1, Qt::Horizontal).toString())
                     .arg(grid.ColumnWidth(c))
                     .arg(QLatin1String(code));
    }
    parts << QStringLiteral("|");
    for (int r = 1; r <= grid.RowCount(); ++r) parts << grid.CellText(r, 1);
    return parts.join(u',');
}

TEST_F(frmSetupRegulationTest, TheTabsStandInOrderAndOpenOnDutyTotalsWithUnitNamesHidden) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Setup Regulation");
    // A twip is 1/1440 inch, so at 96 dots per inch the window is 10170 / 15 = 678 pixels wide and
    // 6555 / 15 = 437 high.
    EXPECT_EQ(Twips::WindowWidth(*dialog), 10170);
    EXPECT_EQ(Twips::WindowHeight(*dialog), 6555);
    EXPECT_EQ(dialog->font().families().value(0), "Tahoma");
    // tabText returns the text as it was set: the doubled ampersand, which Qt draws as one, and
    // the trailing space are part of it.
    const QStringList captions{"Duty Totals ",       "Duty Unit Names ",     "Aircraft Type Totals ",
                               "Flight Totals ",     "Sectors Totals ",      "Flight Takeoffs && Landings Totals ",
                               "Instrument Totals ", "Night Flight Totals ", "Night Takeoffs && Landings Totals ",
                               "Instrument Checks "};
    ASSERT_EQ(dialog->tabMain->count(), captions.size());
    const std::vector<KytGrid*> grids = Grids();
    for (int tab = 0; tab < captions.size(); ++tab) {
        EXPECT_EQ(dialog->tabMain->tabText(tab), captions[tab]);
        EXPECT_EQ(dialog->tabMain->widget(tab), grids[static_cast<size_t>(tab)]->parentWidget()) << tab;
        // The unit names tab is hidden but not removed, so the tabs after it keep their numbers.
        EXPECT_EQ(dialog->tabMain->isTabVisible(tab), tab != frmSetupRegulation::kDutyUnitNamesTab);
    }
    EXPECT_EQ(dialog->tabMain->currentIndex(), frmSetupRegulation::kDutyTotalsTab);
    EXPECT_EQ(dialog->cmdOK->text(), "&OK");
    EXPECT_EQ(dialog->cmdCancel->text(), "&Cancel");
    EXPECT_EQ(dialog->lblDutyUnitsBreakdown->text(),
              "Duty units allow duty time to be broken down into smaller units that can be exported via a CSV file. "
              "Below are the names given to the fields.");
    EXPECT_EQ(dialog->lblInstrumentApproachesCurrent(0)->text(), "Instrument approaches are current when at least ");
    EXPECT_EQ(dialog->lblInstrumentApproachesCurrent(1)->text(), "approaches are completed in any");
    EXPECT_EQ(dialog->lblInstrumentApproachesCurrent(2)->text(), "days");
    Screenshot(*dialog, "frmSetupRegulation-DutyTotals-Custom");
    for (int tab : {frmSetupRegulation::kFlightTotalsTab, frmSetupRegulation::kInstrumentTotalsTab,
                    frmSetupRegulation::kInstrumentChecksTab}) {
        dialog->tabMain->setCurrentIndex(tab);
        Screenshot(*dialog, QStringLiteral("frmSetupRegulation-tab%1").arg(tab));
    }
}

TEST_F(frmSetupRegulationTest, EveryGridHasItsColumnsAndRows) {
    Open();
    // The unit and approach grids show their names from the settings.
    QString units;
    // Putting the comma before the name lets "|" + units match what Layout gives by joining, as in
    // "|,first,second".
    for (int16_t i = 1; i <= 16; ++i) units += u',' + working->DutyUnitTotal(i)->Name();
    QString approaches;
    for (int16_t i = 1; i <= 6; ++i) approaches += u',' + working->InstrumentApproach(i)->Name();
    const std::vector<QString> layouts{
        "Name 120 left,Enabled 50 left,Max Hours 80 right,Days 50 right,|,Duty Total 1,Duty Total 2",
        "Name 300 left,|" + units,
        "Name 120 left,Days 50 right,|,Aircraft Type Total 1,Aircraft Type Total 2",
        "Name 120 left,Enabled 50 centred,Max Hours 80 right,Days 50 right,Reset On Consecutive Days Rest 180 right,"
        "Details 100 left,|,Flight Total 1,Flight Total 2,Flight Total 3,Flight Total 4",
        "Name 120 left,Days 50 right,|,Sector Total",
        "Name 240 left,Days 50 right,Required 80 right,|,Flight Takeoffs and Landings Total",
        "Name 240 left,Days 50 right,|,Instrument Flight Total,Instrument Ground Total,Instrument Time Total,"
        "Instrument IF Check Total",
        "Name 120 left,Days 100 right,|,Night Total",
        "Name 240 left,Days 50 right,Required 80 right,|,Night Takeoffs and Landings Total",
        "Name 120 left,Enabled 50 left,Days 50 right,|" + approaches,
    };
    const std::vector<KytGrid*> grids = Grids();
    for (size_t i = 0; i < grids.size(); ++i)
        EXPECT_EQ(Layout(*grids[i]), layouts[i]) << grids[i]->objectName().toStdString();
}

TEST_F(frmSetupRegulationTest, OnlyTheApproachesAndWhatFlightTotalFlagsOpenCanBeChangedUnderACAORuleSet) {
    struct Case {
        kytdb::CAOSetupEnum setup;
        bool editable;
    };
    for (const Case& c : {Case{kytdb::dbGenericRegulation, true}, Case{kytdb::dbCAO481Appendix4B, false}}) {
        // Drops the settings of the round before, so that Open starts from this case's rule set.
        working.reset();
        Open(c.setup);
        for (KytGrid* grid : Grids()) {
            // The flight totals grid stays enabled under either rule set because its cells decide
            // for themselves what may change, which the loop over the columns below checks. The
            // approaches are open under both rule sets.
            const bool always = grid == dialog->grdFlightTotals || grid == dialog->grdInstrumentApproaches;
            EXPECT_EQ(grid->isEnabled(), always || c.editable) << grid->objectName().toStdString() << c.setup;
        }
        EXPECT_TRUE(dialog->txtInstrumentApproachesCurrentMinRequired->isEnabled());
        EXPECT_TRUE(dialog->txtInstrumentApproachesCurrentRequiredInDays->isEnabled());
        // A disabled grid still shows its values.
        EXPECT_EQ(dialog->grdDutyTotals->CellText(2, DutyTotalsGrid::kDays),
                  QString::number(working->DutyTotal(2)->Days()));
        for (int column : {FlightTotalsGrid::kEnabled, FlightTotalsGrid::kMaxHours, FlightTotalsGrid::kDays,
                           FlightTotalsGrid::kReset}) {
            EXPECT_EQ(dialog->grdFlightTotals->CellEditable(1, column), c.editable) << column << " " << c.setup;
        }
        dialog->close();
    }
}

TEST_F(frmSetupRegulationTest, AppendixFourBsWorkedOutDutyLimitShowsItsTextAndSurvivesOK) {
    Open(kytdb::dbCAO481Appendix4B);
    // The two limit objects are kept so that the checks after OK can compare pointers. A limit
    // rebuilt from the text in the cell would be another object and fail, even if it showed the
    // same words.
    const auto workingLimit = working->DutyTotal(1)->MaxHours();
    const auto copyingLimit = copying->DutyTotal(1)->MaxHours();
    ASSERT_EQ(workingLimit->Information(), "40 or 60 hours - CAO 48.1 Appendix 4B 7.1");
    EXPECT_EQ(dialog->grdDutyTotals->CellText(1, DutyTotalsGrid::kMaxHours),
              "40 or 60 hours - CAO 48.1 Appendix 4B 7.1");
    EXPECT_EQ(dialog->grdDutyTotals->CellEditor(1, DutyTotalsGrid::kMaxHours), GridEditorKind::None);
    EXPECT_EQ(dialog->grdDutyTotals->CellText(2, DutyTotalsGrid::kMaxHours), "100");
    Screenshot(*dialog, "frmSetupRegulation-DutyTotals-Appendix4B");
    const QStringList before = Snapshot(*working);
    ASSERT_TRUE(PressOK());
    EXPECT_EQ(working->DutyTotal(1)->MaxHours(), workingLimit);
    EXPECT_EQ(copying->DutyTotal(1)->MaxHours(), copyingLimit);
    // Nothing could be changed, so everything is written back as it was shown, flight totals whose flags forbid
    // every change included.
    EXPECT_EQ(Snapshot(*working), before);
    // copying is compared with the snapshot of working, not with one of its own: after OK both
    // must hold what the dialog showed.
    EXPECT_EQ(Snapshot(*copying), before);
}

TEST_F(frmSetupRegulationTest, OKWritesTheSameValuesIntoBothObjects) {
    ReadSettings(kytdb::dbGenericRegulation);
    // The two names differ so that the check at the end shows the direction: "Standby" from
    // working has to replace "Other" in copying.
    copying->DutyUnitTotal(1)->setName(QStringLiteral("Other"));
    working->DutyUnitTotal(1)->setName(QStringLiteral("Standby"));
    working->FlightTotal(1)->setEnabled(true);
    working->FlightTotal(1)->setDays(21);
    Open();
    // Halves round to the even neighbour: 12.5 is stored as 12, 13.5 as 14 and, further down, 45.5
    // days as 46. Rounding halves up would turn 12.5 into 13, which is why both hours are typed.
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 1, DutyTotalsGrid::kMaxHours, "12.5"));
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 2, DutyTotalsGrid::kMaxHours, "13.5"));
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 1, DutyTotalsGrid::kDays, "10"));
    ASSERT_TRUE(Type(*dialog->grdFlightTotals, 1, FlightTotalsGrid::kMaxHours, "900"));
    // Columns are given by number from here on where no constant is used: column 2 is Days in this
    // grid, column 3 of the takeoffs grid is Required.
    ASSERT_TRUE(Type(*dialog->grdAircraftTypeTotals, 2, 2, "45.5"));
    ASSERT_TRUE(Type(*dialog->grdTakeoffsAndLandings, 1, 3, "5"));
    // Row 4 is the Instrument IF Check Total, read back below through InstrumentFlightCheckDue(1),
    // so a row number in this grid is not the index of the setting behind it.
    ASSERT_TRUE(Type(*dialog->grdInstrumentTimes, 4, 2, "180"));
    ASSERT_TRUE(Type(*dialog->grdNightTakeoffsAndLandings, 1, 2, "60"));
    ASSERT_TRUE(Type(*dialog->grdInstrumentApproaches, 2, InstrumentApproachesGrid::kName, "RNAV"));
    TypeAndLeave(*dialog->txtInstrumentApproachesCurrentMinRequired, "4");
    ASSERT_TRUE(PressOK());

    EXPECT_EQ(Snapshot(*copying), Snapshot(*working));
    EXPECT_EQ(working->DutyTotal(1)->MaxHours()->Value(nullptr, nullptr), 12);
    EXPECT_EQ(working->DutyTotal(2)->MaxHours()->Value(nullptr, nullptr), 14);
    EXPECT_EQ(working->DutyTotal(1)->Days(), 10);
    EXPECT_EQ(working->FlightTotal(1)->MaxHours()->Value(nullptr, nullptr), 900);
    EXPECT_EQ(working->AircraftTypeTotal(2)->Days(), 46);
    EXPECT_EQ(working->FlightTakeoffAndLandingsTotal(1)->Required(), 5);
    EXPECT_EQ(working->InstrumentFlightCheckDue(1)->Days(), 180);
    EXPECT_EQ(working->NightTakeoffAndLandingsTotal(1)->Days(), 60);
    EXPECT_EQ(working->InstrumentApproach(2)->Name(), "RNAV");
    EXPECT_EQ(working->InstrumentApproachesCurrentMinRequired(), 4);
    // The hidden duty unit names go from the working settings into both.
    EXPECT_EQ(copying->DutyUnitTotal(1)->Name(), "Standby");
}

TEST_F(frmSetupRegulationTest, CancelEscapeAndTheCloseBoxTouchNeitherObject) {
    const std::vector<std::pair<const char*, std::function<void(frmSetupRegulation&)>>> ways{
        {"Cancel", [](frmSetupRegulation& d) { d.cmdCancel->click(); }},
        {"Escape", [](frmSetupRegulation& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](frmSetupRegulation& d) { d.close(); }},
    };
    for (const auto& [way, close] : ways) {
        // A fresh start for the round. The edits below must stay in the dialog and not reach these
        // objects, so the snapshot is taken before Open.
        working.reset();
        ReadSettings(kytdb::dbGenericRegulation);
        const QStringList before = Snapshot(*working);
        Open();
        ASSERT_TRUE(Type(*dialog->grdDutyTotals, 1, DutyTotalsGrid::kDays, "30")) << way;
        ASSERT_TRUE(Type(*dialog->grdSectorTotals, 1, 2, "9")) << way;
        Tick(*dialog->grdInstrumentApproaches, 1, InstrumentApproachesGrid::kEnabled);
        TypeAndLeave(*dialog->txtInstrumentApproachesCurrentRequiredInDays, "12");
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << way;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << way;
        EXPECT_EQ(Snapshot(*working), before) << way;
        EXPECT_EQ(Snapshot(*copying), before) << way;
    }
}

TEST_F(frmSetupRegulationTest, DuplicateDaysStopOKWithTheirNumberWhetherTheRowIsTickedOrNot) {
    const QString duty =
        " has been entered twice for two of the duty totals. Please ensure there are no duplicate "
        "days and try again.";
    const QString flight =
        " has been entered twice for two of the flight totals. Please ensure there are no "
        "duplicate days and try again.";
    struct Case {
        const char* what;
        std::function<void(kytdb::PilotSettings&)> stored;
        // ASSERT_TRUE inside such a function leaves the function and not the test, so after a
        // failed edit the round still runs on to PressOK.
        std::function<void()> edits;
        QString message;  // empty: OK passes
    };
    const std::vector<Case> cases{
        {"duty 7 and 7, the second not ticked",
         [](kytdb::PilotSettings& s) {
             s.DutyTotal(1)->setDays(7);
             s.DutyTotal(2)->setDays(28);
         },
         [this] {
             // Row 2 starts with 28 days, so it is ticked. The 7 is typed first, as the cells of
             // an unticked row are closed, and Tick then clears the row; its 7 still counts as a
             // duplicate of row 1.
             ASSERT_TRUE(Type(*dialog->grdDutyTotals, 2, DutyTotalsGrid::kDays, "7"));
             Tick(*dialog->grdDutyTotals, 2, DutyTotalsGrid::kEnabled);
         },
         "7" + duty},
        {"duty 0 and 0",
         [](kytdb::PilotSettings& s) {
             // Two totals without days are no duplicate of each other, so OK passes with both at
             // 0.
             s.DutyTotal(1)->setDays(0);
             s.DutyTotal(2)->setDays(0);
         },
         [] {}, QString()},
        {"flight 7.4 and 7",
         [](kytdb::PilotSettings& s) {
             // 10, 20, 30 and 40 days keep the rows apart, so the message can come just from the
             // two values typed below.
             for (int16_t i = 1; i <= 4; ++i) s.FlightTotal(i)->setDays(10 * i);
         },
         [this] {
             // 7.4 is rounded to 7 before the comparison, so it clashes with row 3 and the message
             // names 7.
             ASSERT_TRUE(Type(*dialog->grdFlightTotals, 1, FlightTotalsGrid::kDays, "7.4"));
             ASSERT_TRUE(Type(*dialog->grdFlightTotals, 3, FlightTotalsGrid::kDays, "7"));
         },
         "7" + flight},
        {"flight 0, 0 and 0",
         [](kytdb::PilotSettings& s) {
             for (int16_t i = 1; i <= 3; ++i) s.FlightTotal(i)->setDays(0);
         },
         [] {}, QString()},
    };
    for (const Case& c : cases) {
        working.reset();
        ReadSettings(kytdb::dbGenericRegulation);
        c.stored(*working);
        const QStringList before = Snapshot(*working);
        const QStringList copyBefore = Snapshot(*copying);
        Open();
        c.edits();
        if (!c.message.isEmpty()) prompts->AnswerMessage(kytOK);
        // Records pile up over the rounds, so the count before OK is what shows whether this press
        // raised a message.
        const size_t messages = prompts->Records().size();
        EXPECT_EQ(PressOK(), c.message.isEmpty()) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_EQ(prompts->Records().size(), messages) << c.what;
        } else {
            ASSERT_EQ(prompts->Records().size(), messages + 1) << c.what;
            EXPECT_EQ(prompts->Records().back().text, c.message) << c.what;
            EXPECT_EQ(prompts->Records().back().icon, kytExclamation) << c.what;
            EXPECT_EQ(prompts->Records().back().title, "Kyt") << c.what;
            EXPECT_TRUE(dialog->isVisible()) << c.what;
            EXPECT_EQ(Snapshot(*working), before) << c.what;
            EXPECT_EQ(Snapshot(*copying), copyBefore) << c.what;
        }
        dialog->close();
    }
}

TEST_F(frmSetupRegulationTest, UntickedTotalsAreStoredWithTheirRules) {
    ReadSettings(kytdb::dbGenericRegulation);
    // A duty total with 0 days opens unticked, one with days opens ticked; the two Tick calls on
    // this grid therefore turn total 2 off and total 1 on.
    working->DutyTotal(1)->setDays(0);
    working->DutyTotal(2)->setDays(14);
    working->DutyTotal(2)->setMaxHours(kytdb::KytCommon::NewTotalItemLimit(100));
    working->FlightTotal(3)->Disable();
    Open();
    // Duty total 2 cleared: no days, its limit kept. Duty total 1 ticked without days: 0 days again.
    Tick(*dialog->grdDutyTotals, 2, DutyTotalsGrid::kEnabled);
    // Clearing the tick closes both cells of the row, yet the 100 hours behind them are kept by OK
    // while the days become 0.
    EXPECT_FALSE(dialog->grdDutyTotals->CellEnabled(2, DutyTotalsGrid::kDays));
    EXPECT_FALSE(dialog->grdDutyTotals->CellEnabled(2, DutyTotalsGrid::kMaxHours));
    Tick(*dialog->grdDutyTotals, 1, DutyTotalsGrid::kEnabled);
    EXPECT_TRUE(dialog->grdDutyTotals->CellEditable(1, DutyTotalsGrid::kDays));
    // Flight total 3 ticked with 0 days: enabled, and still no days.
    Tick(*dialog->grdFlightTotals, 3, FlightTotalsGrid::kEnabled);
    ASSERT_TRUE(PressOK());
    for (const auto& s : {working, copying}) {
        EXPECT_EQ(s->DutyTotal(2)->Days(), 0);
        EXPECT_EQ(s->DutyTotal(2)->MaxHours()->Value(nullptr, nullptr), 100);
        EXPECT_EQ(s->DutyTotal(1)->Days(), 0);
        EXPECT_TRUE(s->FlightTotal(3)->Enabled());
        EXPECT_EQ(s->FlightTotal(3)->Days(), 0);
    }
    // Opened again, neither shows ticked.
    Open();
    // The tick shown follows the days too: duty total 1 has 0 days, and flight total 3 has 0 days
    // though it is stored as Enabled, so both open cleared.
    EXPECT_FALSE(dialog->grdDutyTotals->CellChecked(1, DutyTotalsGrid::kEnabled));
    EXPECT_FALSE(dialog->grdFlightTotals->CellChecked(3, FlightTotalsGrid::kEnabled));
}

TEST_F(frmSetupRegulationTest, AValueTheSettingsRefuseStopsOKBeforeEitherObjectChanges) {
    ReadSettings(kytdb::dbGenericRegulation);
    // As loaded from a settings file that holds no approach currency.
    working->LoadInstrumentApproachesCurrency(0, 30);
    // The required count of 0 is already in the settings, so OK has to refuse a value the user did
    // not type.
    const QStringList before = Snapshot(*working);
    const QStringList copyBefore = Snapshot(*copying);
    Open();
    // An acceptable change goes along with the refused value, so that the snapshots show it was
    // held back as well and not written on its own.
    ASSERT_TRUE(Type(*dialog->grdDutyTotals, 1, DutyTotalsGrid::kDays, "11"));
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(PressOK());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_FALSE(prompts->Records().empty());
    EXPECT_TRUE(
        prompts->Records().back().text.startsWith("The number of instrument approaches required holds a value "
                                                  "that cannot be stored"))
        << prompts->Records().back().text.toStdString();
    EXPECT_EQ(prompts->Records().back().icon, kytExclamation);
    EXPECT_EQ(Snapshot(*working), before);
    EXPECT_EQ(Snapshot(*copying), copyBefore);

    // The same dialog stays usable: with 2 typed as the count, OK passes and also writes the 11
    // days typed before the refusal.
    TypeAndLeave(*dialog->txtInstrumentApproachesCurrentMinRequired, "2");
    ASSERT_TRUE(PressOK());
    for (const auto& s : {working, copying}) {
        EXPECT_EQ(s->InstrumentApproachesCurrentMinRequired(), 2);
        EXPECT_EQ(s->DutyTotal(1)->Days(), 11);
    }
}

}  // namespace
