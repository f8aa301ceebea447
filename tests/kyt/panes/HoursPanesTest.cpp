/*
 * Feeds one day's record to three panes together, then checks their boxes, labels and edit state.
 * Data goes in through Display, setNightFlight, DisplayExplicitly or simulated typing, and comes
 * back out through Store into a PilotHours record. Edited ties the tests together: showing a day,
 * its titles or its totals must leave it false, while an entry by the user or the logbook must set
 * it. The last test takes the longer path, where settings and days are saved for a crew member
 * first and the panes then read titles and totals from them.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "kyt/panes/FlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/InstrumentPane.h"
#include "kyt/panes/NightFlightPane.h"
#include "kyt/panes/TakeoffLandingCounts.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kyt/panes/PaneTest.h"

using kyttest::CrewDays;

namespace {

// The take-offs and landings, night flight and instrument panes: the panes of counts and hours that the logbook
// and the user fill, each with its totals.
class HoursPanesTest : public kyttest::PaneTest {
protected:
    // The base goes first so that the scripted prompts are installed before a pane is initialised.
    // No crew member is opened here: crew stays null until a test calls Open, and only the test of
    // titles and totals does.
    void SetUp() override {
        PaneTest::SetUp();
        takeoffs.Initialize();
        night.Initialize();
        instrument.Initialize();
    }
    // Each pane takes its own fields from the same record, so one record describes the whole day.
    void ShowAll(const kytdb::PilotHours& hours) {
        takeoffs.Display(hours);
        night.Display(hours);
        instrument.Display(hours);
    }
    // Shows the window for checks that put the focus somewhere.
    void Activate(QWidget& pane) {
        // The wait matters because Qt reports a focus widget only for an active window.
        // ASSERT_TRUE needs a function that returns void, which is why this helper gives no
        // result.
        pane.show();
        pane.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    }

    kyt::FlightTakeoffsAndLandingsPane takeoffs;
    kyt::NightFlightPane night;
    kyt::InstrumentPane instrument;
};

TEST_F(HoursPanesTest, DisplayShowsTheDayWithoutAnEdit) {
    kytdb::PilotHours hours;
    hours.setFlightTakeoffs(2);
    hours.setFlightLandings(11);
    hours.setNightFlightTime(1.5f);
    hours.NightTakeOffs = 1;
    hours.NightLandings = 2;
    hours.setInstrumentFlightTime(1.5f);
    hours.setInstrumentGround(0.5f);
    hours.InstrumentFlightCheck = true;
    ShowAll(hours);
    // Counts are padded to two digits and hours to two digits before the point, so 2 reads "02"
    // and 1.5 reads "01.5".
    EXPECT_EQ(takeoffs.mskTakeoffs->text(), "02");
    EXPECT_EQ(takeoffs.mskLandings->text(), "11");
    EXPECT_EQ(night.mskNightFlight->text(), "01.5");
    EXPECT_EQ(night.mskNightTakeoffs->text(), "01");
    EXPECT_EQ(night.mskNightLandings->text(), "02");
    EXPECT_EQ(instrument.mskFlightOrSim->text(), "01.5");
    EXPECT_EQ(instrument.mskInstrumentGround->text(), "00.5");
    // The sum of the two boxes above, 1.5 + 0.5. It is a label and not a masked box, so it has no
    // leading zero.
    EXPECT_EQ(instrument.lblInstrumentTime->text(), "2.0");
    EXPECT_TRUE(instrument.chkIFCheck->isChecked());
    EXPECT_TRUE(takeoffs.HasTakeOffsOrLandings());
    EXPECT_TRUE(night.HasTakeOffsOrLandings());
    // The list type is spelled out because the three addresses have different types, from which no
    // common element type could be deduced.
    for (const kyt::DayPane* pane : std::initializer_list<const kyt::DayPane*>{&takeoffs, &night, &instrument})
        EXPECT_FALSE(pane->Edited()) << pane->objectName().toStdString();
    // The logbook's hours only show.
    EXPECT_FALSE(night.mskNightFlight->isEnabled());
    EXPECT_FALSE(instrument.mskFlightOrSim->isEnabled());
    EXPECT_FALSE(instrument.mskInstrumentGround->isEnabled());

    // A blank day clears every box and its sum.
    ShowAll(kytdb::PilotHours());
    // The same panes still held the first day, so these zeros show that Display overwrites old
    // values. Zero is shown as digits, not as an empty box.
    EXPECT_EQ(takeoffs.mskTakeoffs->text(), "00");
    EXPECT_EQ(night.mskNightFlight->text(), "00.0");
    EXPECT_EQ(instrument.lblInstrumentTime->text(), "0.0");
    EXPECT_FALSE(instrument.chkIFCheck->isChecked());
    EXPECT_FALSE(takeoffs.HasTakeOffsOrLandings());
    EXPECT_FALSE(night.HasTakeOffsOrLandings());
    EXPECT_FALSE(instrument.Edited());
}

TEST_F(HoursPanesTest, WhatTheUserAndTheLogbookEnterCountsAsAnEditAndIsStored) {
    ShowAll(kytdb::PilotHours());
    Type(*takeoffs.mskTakeoffs, QStringLiteral("1"));
    EXPECT_TRUE(takeoffs.Edited());
    EXPECT_TRUE(takeoffs.HasTakeOffsOrLandings());
    Type(*night.mskNightLandings, QStringLiteral("3"));
    EXPECT_TRUE(night.Edited());
    // The box keeps one decimal. 2.25 is exact in binary, so this is a true tie, and it must round
    // up to 2.3 rather than to the even 2.2.
    night.setNightFlight(2.25f);
    EXPECT_EQ(night.mskNightFlight->text(), "02.3");
    // Unlike Display, this call counts as an edit. It fills both boxes and refreshes their sum,
    // 2.0 + 1.5 = 3.5.
    instrument.DisplayExplicitly(2.0f, 1.5f);
    EXPECT_EQ(instrument.mskFlightOrSim->text(), "02.0");
    EXPECT_EQ(instrument.mskInstrumentGround->text(), "01.5");
    EXPECT_EQ(instrument.lblInstrumentTime->text(), "3.5");
    EXPECT_TRUE(instrument.Edited());

    kytdb::PilotHours hours;
    takeoffs.Store(hours);
    night.Store(hours);
    instrument.Store(hours);
    EXPECT_EQ(hours.FlightTakeoffs(), 1);
    EXPECT_EQ(hours.FlightLandings(), 0);
    // Store reads the box, not the number once passed in, so the rounded 2.3 is stored and 2.25 is
    // gone.
    EXPECT_FLOAT_EQ(hours.NightFlightTime(), 2.3f);
    EXPECT_EQ(hours.NightTakeOffs, 0);
    EXPECT_EQ(hours.NightLandings, 3);
    EXPECT_FLOAT_EQ(hours.InstrumentFlightTime(), 2.0f);
    EXPECT_FLOAT_EQ(hours.InstrumentGround(), 1.5f);
    EXPECT_FALSE(hours.InstrumentFlightCheck);

    // A tick of the check alone is an edit and is stored; empty boxes store none.
    ShowAll(kytdb::PilotHours());
    instrument.chkIFCheck->click();
    EXPECT_TRUE(instrument.Edited());
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QLineEdit* box : {static_cast<QLineEdit*>(takeoffs.mskTakeoffs),
                           static_cast<QLineEdit*>(night.mskNightTakeoffs), instrument.mskInstrumentGround})
        box->clear();
    // The record is given other values first, so that a zero afterwards can only come from Store.
    // The ground time needs no such step, as it still holds 1.5 from the Store calls above.
    hours.setFlightTakeoffs(5);
    hours.NightTakeOffs = 5;
    takeoffs.Store(hours);
    night.Store(hours);
    instrument.Store(hours);
    EXPECT_EQ(hours.FlightTakeoffs(), 0);
    EXPECT_EQ(hours.NightTakeOffs, 0);
    EXPECT_EQ(hours.InstrumentGround(), 0.0f);
    EXPECT_TRUE(hours.InstrumentFlightCheck);
    // An empty box is a valid entry, in line with its being stored as zero.
    EXPECT_TRUE(night.EntriesAreValid());
}

// The limit is inclusive: 24 passes and 25 is refused. With both counts too high, as in 99 and 30,
// only the take-offs are reported, since they are checked first and one message ends the check.
TEST_F(HoursPanesTest, CountsTheDayCannotHoldAreRefusedWithTheFocusOnTheirBox) {
    Activate(takeoffs);
    struct Case {
        const char* takeoffs;
        const char* landings;
        const char* message;  // null: valid
        kyt::MaskedBox* focus;
    };
    // The table holds pointers to the pane's boxes, so it can be built only once SetUp has
    // initialised the pane.
    const Case cases[] = {
        {"24", "24", nullptr, nullptr},
        {"25", "00", "The takeoffs can not exceed 24.", takeoffs.mskTakeoffs},
        {"99", "30", "The takeoffs can not exceed 24.", takeoffs.mskTakeoffs},
        {"00", "30", "The landings can not exceed 24.", takeoffs.mskLandings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.takeoffs) + "/" + c.landings);
        Type(*takeoffs.mskTakeoffs, QLatin1String(c.takeoffs));
        Type(*takeoffs.mskLandings, QLatin1String(c.landings));
        // Takes the focus off the box the previous case left it on. Otherwise the second take-offs
        // case would pass even if the check did not move the focus.
        takeoffs.setFocus();
        // An answer is queued only where a message is due, because TearDown fails the test for an
        // answer that no prompt took.
        if (c.message != nullptr) prompts->AnswerMessage(kyt::kytOK);
        // The records pile up over the cases, so each case compares against the count it started
        // with.
        const size_t before = prompts->Records().size();
        EXPECT_EQ(takeoffs.EntriesAreValid(), c.message == nullptr);
        if (c.message == nullptr) {
            EXPECT_EQ(prompts->Records().size(), before);
            continue;
        }
        // An ASSERT, because the lines below read the last record and need it to exist.
        ASSERT_EQ(prompts->Records().size(), before + 1);
        EXPECT_EQ(prompts->Records().back().text, c.message);
        EXPECT_EQ(prompts->Records().back().title, "Invalid Entry");
        EXPECT_EQ(prompts->Records().back().icon, kyt::kytCritical);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
}

TEST_F(HoursPanesTest, TitlesAndTotalsComeFromTheSettingsAndTheLibrarysSummary) {
    Open(kytdb::dbGenericRegulation);
    auto settings = crew->Pilot()->Settings();
    // The day counts nearly all differ, so a title that read another total's setting would show
    // the wrong number.
    settings->FlightTakeoffAndLandingsTotal(1)->setDays(90);
    settings->FlightTakeoffAndLandingsTotal(1)->setRequired(3);
    settings->NightTakeoffAndLandingsTotal(1)->setDays(60);
    settings->NightTakeoffAndLandingsTotal(1)->setRequired(4);
    settings->NightFlightTotal(1)->setDays(30);
    settings->InstrumentFlightTimeTotal(1)->setDays(91);
    settings->InstrumentGroundTotal(1)->setDays(92);
    settings->InstrumentTimeTotal(1)->setDays(93);
    settings->InstrumentFlightCheckDue(1)->setDays(365);
    settings->Save();
    // Saves one day with the given figures and a fixed flight time of 3 hours.
    const auto store = [this](int day, int16_t to, int16_t ld, uint8_t nightTo, uint8_t nightLd, float nightHours,
                              float instrumentHours, float ground, bool check) {
        auto hours = crew->Day(day);
        hours->setFlightTime(3.0f);
        hours->setFlightTakeoffs(to);
        hours->setFlightLandings(ld);
        hours->NightTakeOffs = nightTo;
        hours->NightLandings = nightLd;
        hours->setNightFlightTime(nightHours);
        hours->setInstrumentFlightTime(instrumentHours);
        hours->setInstrumentGround(ground);
        hours->InstrumentFlightCheck = check;
        hours->Save(0);
    };
    // Day 0 alone meets the 3 take-offs required, while the landings reach only 1 + 1 = 2 of 3. At
    // night there are 1 take-off and 2 landings against the 4 required.
    store(0, 3, 1, 1, 2, 1.5f, 1.5f, 0.5f, true);
    store(1, 2, 1, 0, 0, 0.0f, 1.0f, 0.0f, false);

    takeoffs.UpdateTitles(*crew->Pilot()->Settings());
    night.UpdateTitles(*crew->Pilot()->Settings());
    instrument.UpdateTitles(*crew->Pilot()->Settings());
    // The totals are asked for as of day 1, so both days fall within every period set above.
    auto day = crew->Pilot()->Days()->Item(CrewDays::Date(1));
    takeoffs.DisplayTotals(*day);
    night.DisplayTotals(*day);
    instrument.DisplayTotals(*day);

    struct Shown {
        const QLabel* label;
        const char* text;
    };
    // Sums over both days: take-offs 3 + 2 = 5, instrument flight 1.5 + 1.0 = 2.5, and with 0.5 on
    // the ground 3.0 in all. Where a requirement is not met, the third figure equals what is
    // lacking: 3 - 2 = 1 landing, and at night 4 - 1 = 3 and 4 - 2 = 2. The check of day 0 has 365
    // - 1 = 364 days left.
    const Shown shown[] = {
        {takeoffs.counts->totalTitle, "90 Day"},
        {takeoffs.counts->takeoffFigures[0], "5.0"},  // a count, shown with one decimal
        {takeoffs.counts->takeoffFigures[1], "89"},   // met on day 0: current for 89 more days
        {takeoffs.counts->takeoffFigures[2], "1"},
        {takeoffs.counts->landingFigures[0], "2.0"},
        {takeoffs.counts->landingFigures[1], "NA"},  // not met
        {takeoffs.counts->landingFigures[2], "1"},
        {night.lblNightFlightTitle1, "30 Day"},
        {night.counts->totalTitle, "60 Day"},
        {night.lblNightFlightTotal1, "1.5"},
        {night.counts->takeoffFigures[0], "1.0"},
        {night.counts->landingFigures[0], "2.0"},
        {night.counts->takeoffFigures[1], "NA"},
        {night.counts->landingFigures[1], "NA"},
        {night.counts->takeoffFigures[2], "3"},
        {night.counts->landingFigures[2], "2"},
        {instrument.lblInstrumentFlightOrSimTotalLabel, "91 Day"},
        {instrument.lblInstrumentGroundTotalTitle, "92 Day"},
        {instrument.lblInstrumentTimeTotalTitle, "93 Day"},
        {instrument.lblCheckPeriodTitle, "365 Day"},
        {instrument.lblFlightOrSimulatorTotal, "2.5"},
        {instrument.lblInstrumentGroundTotal, "0.5"},
        {instrument.lblInstrumentTimeTotal, "3.0"},  // whole hours, shown with one decimal
        {instrument.lblInstrumentCheckTotal1, "364"},
    };
    // The label's object name is printed on a failure, as the loop gives no other hint of which
    // row was wrong.
    for (const Shown& s : shown) EXPECT_EQ(s.label->text(), s.text) << s.label->objectName().toStdString();
    EXPECT_FALSE(takeoffs.Edited() || night.Edited() || instrument.Edited());
}

}  // namespace
