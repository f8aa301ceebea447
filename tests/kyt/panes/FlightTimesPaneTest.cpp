/*
 * Tests how the flight times pane follows two neighbouring panes to show the maximum flight time,
 * and how it shows the flight time and the flight totals. Link is the point where the panes meet:
 * it asks the rule set for a maximum at once, and later changes in the duty or sectors pane make
 * it ask again with the values then in the boxes. A scripted rule set gives the hours a test
 * chooses, counts how often it is asked and keeps the facts it was last given. The totals take a
 * separate path, from the settings and the calculated day through UpdateTitles and DisplayTotals.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/FlightTimesPane.h"
#include "kyt/panes/FlightTotalsDisplay.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/panes/SectorsPane.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotTotals.h"
#include "tests/kyt/panes/PaneTest.h"
#include "tests/support/ScriptedRegulation.h"

using kyt::FlightTimesPane;
using kyttest::CrewDays;

namespace {

// The flight times pane linked to a duty times and a sectors pane, as the controller links them, on a rule set
// whose maximum the test sets.
class FlightTimesPaneTest : public kyttest::PaneTest {
protected:
    // Day 1 is stored with 7.5 flight hours and 2 sectors, the values the tests expect to find in
    // the panes.
    void SetUp() override {
        PaneTest::SetUp();
        duty.Initialize();
        sectors.Initialize();
        pane.Initialize();
        Open(kytdb::dbGenericRegulation);
        crew->Store({{1, "0800-1600", {}, 0, {}, 7.5f, {}, 2}});
    }
    // Display, then Link, as the controller shows a day.
    void Show(int day, std::shared_ptr<kytdb::ICAORegulation> regulation) {
        // All three panes are filled before any is linked, because linking computes the maximum
        // from their boxes; linked earlier, it would work on the boxes of the day before.
        const auto hours = crew->Day(day);
        duty.Display(regulation, crew->Pilot(), *hours);
        pane.Display(regulation, crew->Pilot(), *hours);
        sectors.Display(*hours);
        duty.Link(&sectors);
        pane.Link(&duty, &sectors);
    }
    void ShowScripted(int day = 1) { Show(day, regulation); }
    // A hidden label may still hold an old text, so hidden counts as no caption. isHidden also
    // works while the pane itself is not shown.
    QString MaxCaption() const { return pane.lblDayMaxHours->isHidden() ? QString() : pane.lblDayMaxHours->text(); }

    // The test and the rule set share this one object, so a value changed here is used the next
    // time the rule set is asked, without building it again. It is declared first because the rule
    // set is constructed from it.
    std::shared_ptr<kyttest::RegulationScript> script = std::make_shared<kyttest::RegulationScript>();
    std::shared_ptr<kyttest::ScriptedRegulation> regulation = std::make_shared<kyttest::ScriptedRegulation>(script);
    kyt::DutyTimesPane duty;
    kyt::SectorsPane sectors;
    FlightTimesPane pane;
};

TEST_F(FlightTimesPaneTest, TheMaximumShowsOnlyBetweenNoneAndAWholeDay) {
    struct Case {
        float hours;
        const char* caption;
    };
    // Both ends are left out: 23.9 is shown, while 24.0 and 0.0 hide the label, as does a negative
    // maximum. Whole hours appear without a decimal.
    const Case cases[] = {{8.0f, "Max 8hrs"}, {12.5f, "Max 12.5hrs"}, {23.9f, "Max 23.9hrs"}, {24.0f, ""}, {0.0f, ""},
                          {-1.0f, ""}};
    for (const Case& c : cases) {
        script->maxFlightHours = c.hours;
        ShowScripted();
        EXPECT_EQ(MaxCaption(), c.caption) << c.hours;
    }

    // Duty boxes that do not form duty times hide it without asking the rule set.
    script->maxFlightHours = 10.0f;
    ShowScripted();
    ASSERT_EQ(MaxCaption(), "Max 10hrs");
    // Counted after the day is shown, so that a later difference could come only from the edit
    // that follows.
    const int asked = script->maxFlightCalls;
    // 2460 is no time of day, as its minutes run to 60. Typing alone does not finish the entry, so
    // the box is left as well.
    Type(*duty.mskDutyOff[0], QStringLiteral("2460"));
    Leave(*duty.mskDutyOff[0]);
    EXPECT_EQ(MaxCaption(), QString());
    EXPECT_EQ(script->maxFlightCalls, asked);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(FlightTimesPaneTest, EachFollowedEventRecomputesFromThePanesAsTheyAreNow) {
    ShowScripted();
    EXPECT_EQ(script->maxFlightCalls, 1);  // Link, not Display
    EXPECT_EQ(script->flightFacts.sectors, 2);
    EXPECT_TRUE(script->flightFacts.firstDutySet);

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // Each step changes one control the pane follows. The duty time also needs the box to be left
    // before it counts, whereas typing is enough for the sectors.
    const Step steps[] = {
        {"sectors", [this] { Type(*sectors.mskSectorsDay, QStringLiteral("05")); }},
        {"fit for extension", [this] { duty.chkFitForExtension->click(); }},
        {"mustering", [this] { duty.chkMusteringOperation->click(); }},
        {"crew configuration", [this] { duty.cmbCrewConfiguration->setCurrentIndex(1); }},
        {"duty times",
         [this] {
             Type(*duty.mskDutyOn[0], QStringLiteral("0900"));
             Leave(*duty.mskDutyOn[0]);
         }},
    };
    // The maximum rises with each step, from 6 to 10, so a caption left over from the step before
    // cannot pass.
    float hours = 5.0f;
    for (const Step& step : steps) {
        script->maxFlightHours = ++hours;
        const int before = script->maxFlightCalls;
        step.act();
        // Exactly one call: none would mean the event is not followed, and two that it is followed
        // twice.
        EXPECT_EQ(script->maxFlightCalls, before + 1) << step.what;
        EXPECT_EQ(MaxCaption(), QStringLiteral("Max %1hrs").arg(hours)) << step.what;
    }
    // The facts are those of the last call, made for the duty times, and still hold the 5 sectors
    // of the first step. Each call therefore gathers the values of both panes, not just the one
    // that changed.
    EXPECT_EQ(script->flightFacts.sectors, 5);
    EXPECT_TRUE(script->flightFacts.fitForExtension);
    EXPECT_TRUE(script->flightFacts.musteringOperation);
    EXPECT_EQ(script->flightFacts.crewConfiguration, kytdb::dbCrewConfigurationMultiPilot);
    // Changes in the followed panes are not edits of this one.
    EXPECT_FALSE(pane.Edited());

    // A later Link replaces the panes followed.
    kyt::SectorsPane other;
    other.Initialize();
    other.Display(*crew->Day(1));
    // The duty pane is passed again along with the new sectors pane. The old sectors pane has to
    // fall silent, and the new one has to cause a single call.
    pane.Link(&duty, &other);
    const int calls = script->maxFlightCalls;
    Type(*sectors.mskSectorsDay, QStringLiteral("07"));
    EXPECT_EQ(script->maxFlightCalls, calls);
    Type(*other.mskSectorsDay, QStringLiteral("07"));
    EXPECT_EQ(script->maxFlightCalls, calls + 1);
}

TEST_F(FlightTimesPaneTest, DisplayShowsTheDayQuietlyAndAWriteTellsBeforeItCountsAsAnEdit) {
    QSignalSpy changed(&pane, &FlightTimesPane::FlightTimeChanged);
    std::vector<bool> editedWhenTold;
    // Connected before the day is shown, to catch a signal sent by Display, and it notes the
    // edited state as a follower would see it during the signal.
    QObject::connect(&pane, &FlightTimesPane::FlightTimeChanged, [&] { editedWhenTold.push_back(pane.Edited()); });
    ShowScripted();
    EXPECT_EQ(pane.mskFlight->text(), "07.5");
    EXPECT_FLOAT_EQ(pane.FlightTime(), 7.5f);
    // The box takes no typing; the time is written through setFlightTime.
    EXPECT_FALSE(pane.mskFlight->isEnabled());
    EXPECT_FALSE(pane.Edited());
    EXPECT_EQ(changed.count(), 0);

    pane.setFlightTime(9.0f);
    EXPECT_EQ(pane.mskFlight->text(), "09.0");
    EXPECT_EQ(changed.count(), 1);
    // The follower ran while the pane still counted as unedited, and the edited state came after
    // the signal.
    EXPECT_EQ(editedWhenTold, std::vector<bool>{false});
    EXPECT_TRUE(pane.Edited());

    // The same time again changes nothing; a long day shows in full; an empty box reads none.
    pane.setFlightTime(9.0f);
    EXPECT_EQ(changed.count(), 1);
    pane.setFlightTime(123.5f);
    EXPECT_EQ(pane.mskFlight->text(), "123.5");
    EXPECT_FLOAT_EQ(pane.FlightTime(), 123.5f);
    pane.mskFlight->clear();
    EXPECT_EQ(pane.FlightTime(), 0.0f);
    EXPECT_FALSE(pane.HasFlightTime());
    // The empty box already reads as 0, yet writing 0 has to fill it with 00.0, so equal readings
    // alone must not make the write be skipped.
    pane.setFlightTime(0.0f);
    EXPECT_EQ(pane.mskFlight->text(), "00.0");
}

// A follower that fails does not undo the write: the box holds the new time, so the day must count as edited.
TEST_F(FlightTimesPaneTest, AFailingFollowerOfTheNewTimeLeavesThePaneEdited) {
    ShowScripted();
    // The follower throws in the middle of setFlightTime, after the box has changed and before the
    // pane would normally count as edited.
    QObject::connect(&pane, &FlightTimesPane::FlightTimeChanged,
                     [] { throw kytdb::KytError(kyttest::RegulationScript::kFailure, QStringLiteral("rule failed")); });
    prompts->AnswerMessage(kyt::kytOK);
    // The error ends inside the pane as a message and does not reach the caller.
    EXPECT_NO_THROW(pane.setFlightTime(4.0f));
    ASSERT_EQ(prompts->RecordsOf(kyt::PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().text, "rule failed");
    EXPECT_TRUE(pane.Edited());
    EXPECT_FLOAT_EQ(pane.FlightTime(), 4.0f);
}

TEST_F(FlightTimesPaneTest, AClickExplainsTheMaximum) {
    script->maxFlightHours = 12.5f;
    // Each reason becomes a paragraph of its own after the sentence, separated by a blank line.
    script->reasons = {QStringLiteral("First reason."), QStringLiteral("Second reason.")};
    ShowScripted();
    pane.show();
    CatchInformation();
    QTest::mouseClick(pane.lblDayMaxHours, Qt::LeftButton);
    EXPECT_EQ(informationTitle, kyt::ProgramInfo::ProgramTitle());
    EXPECT_EQ(informationText, "The maximum flight is 12.5 hours.\n\nFirst reason.\n\nSecond reason.");

    // Without reasons the sentence stands alone.
    script->reasons.clear();
    CatchInformation();
    // The day is not shown again between the clicks, so the reasons have to be asked for at the
    // click and not kept from the time the maximum was computed.
    QTest::mouseClick(pane.lblDayMaxHours, Qt::LeftButton);
    EXPECT_EQ(informationText, "The maximum flight is 12.5 hours.");
}

TEST_F(FlightTimesPaneTest, ALibraryErrorWhileFollowingIsShownAndGoesNoFurther) {
    // Appendix 4 cannot give a maximum for a day with duty 2 alone.
    Open(kytdb::dbCAO481Appendix4);
    crew->Store({{1, "0800-1200"}});
    Show(1, Regulation());
    // A valid maximum comes first, to show that the day worked before the duty boxes were changed.
    ASSERT_EQ(MaxCaption(), "Max 9hrs");
    // Equal times of 0000 leave duty 1 unset, while 1300 to 1500 fills duty 2. The boxes are not
    // left, so the pane does not react to the states in between.
    Type(*duty.mskDutyOn[0], QStringLiteral("0000"));
    Type(*duty.mskDutyOff[0], QStringLiteral("0000"));
    Type(*duty.mskDutyOn[1], QStringLiteral("1300"));
    Type(*duty.mskDutyOff[1], QStringLiteral("1500"));
    prompts->AnswerMessage(kyt::kytOK);
    // The signal is sent by hand once all four boxes are final. The library's error is raised
    // while the pane follows it and must not travel back through the emit into the duty pane.
    EXPECT_NO_THROW(emit duty.DutyTimesChanged());
    ASSERT_EQ(prompts->RecordsOf(kyt::PromptKind::Message).size(), 1u);
    EXPECT_EQ(prompts->Records().back().text, "Invalid argument First duty must be set");
    EXPECT_EQ(prompts->Records().back().icon, kyt::kytCritical);
}

TEST(FlightTotalsDisplayTest, ATotalThatStartsAfreshTellsWhenInItsTitleAndTooltip) {
    struct Case {
        int16_t daysReset, resetIn, dynamicDays;
        const char* title;
        const char* tooltip;
    };
    // The first number is the days of rest that reset the total, and 0 turns the reset part of the
    // title off. The second is the days still to go: -1 reads Reset, 0 reads tomorrow, and 1 takes
    // the singular. The third is the days since the last reset, where 1 reads yesterday.
    const Case cases[] = {
        {2, -1, 7, "7 Day/Reset", "Total was reset."},
        {2, 0, 1, "7 Day/0",
         "Total will be reset tomorrow if no further duty is performed. Total was reset yesterday."},
        {2, 1, 4, "7 Day/1",
         "Total will be reset in 1 more day if no further duty is performed. Total was reset 4 "
         "days ago."},
        {5, 3, 5, "7 Day/3",
         "Total will be reset in 3 more days if no further duty is performed. Total was reset 5 "
         "days ago."},
        {0, 0, 7, "7 Day", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kyt::FlightTotalsDisplay::Title(7, c.daysReset, c.resetIn), c.title) << c.resetIn;
        // Without a reset rule there is no reset text to compare.
        if (c.daysReset > 0) {
            EXPECT_EQ(kyt::FlightTotalsDisplay::ResetText(c.resetIn, c.dynamicDays), c.tooltip);
        }
    }
}

TEST_F(FlightTimesPaneTest, TotalsShowTheCrewMembersFlightTotalsAndWhenTheyStartAfresh) {
    auto settings = crew->Pilot()->Settings();
    // Total 1 allows 10 hours in 7 days and total 2 allows 100 hours in 28 days; totals 3 and 4
    // are disabled, so their rows have to be hidden.
    for (int16_t i = 1; i <= 4; ++i) {
        settings->FlightTotal(i)->setEnabled(i <= 2);
        settings->FlightTotal(i)->setDays(i == 1 ? 7 : 28);
        settings->FlightTotal(i)->setMaxHours(kytdb::KytCommon::NewTotalItemLimit(i == 1 ? 10 : 100));
    }
    // Two days in a row without duty reset total 1, and 0 means total 2 is never reset that way.
    settings->FlightTotal(1)->setDaysResetOnConsecutiveDaysRest(2);
    settings->FlightTotal(2)->setDaysResetOnConsecutiveDaysRest(0);
    settings->Save();
    crew->Store({{1, "0800-1600", {}, 0, {}, 7.5f}, {2, "0800-1600", {}, 0, {}, 4.0f}});
    // The titles are updated before the totals are displayed, as this call decides from the
    // settings which rows are shown.
    pane.UpdateTitles(*crew->Pilot()->Settings());
    EXPECT_FALSE(pane.totals->TitleLabel(1).isHidden());
    EXPECT_FALSE(pane.totals->Remaining(2).isHidden());
    EXPECT_TRUE(pane.totals->TitleLabel(3).isHidden());
    EXPECT_TRUE(pane.totals->Completed(4).isHidden());

    const auto day = crew->Pilot()->Days()->Item(CrewDays::Date(2));
    pane.DisplayTotals(*day->Totals(), *crew->Pilot()->Settings());
    // Duty on the day: the total starts afresh after two more days without duty.
    EXPECT_EQ(pane.totals->TitleLabel(1).text(), "7 Day/2");
    EXPECT_TRUE(pane.totals->TitleLabel(1).toolTip().startsWith("Total will be reset in 2 more days"));
    // 7.5 + 4.0 = 11.5 hours flown, and 10 - 11.5 = -1.5 hours remain, which is below zero and
    // therefore red.
    EXPECT_EQ(pane.totals->Completed(1).text(), "11.5");
    EXPECT_EQ(pane.totals->Remaining(1).text(), "-1.5");
    EXPECT_EQ(kyt::PaneLook::TextColour(pane.totals->Remaining(1)), kyt::PaneLook::kBelowZeroRed);
    EXPECT_EQ(pane.totals->TitleLabel(2).text(), "28 Day");
    EXPECT_EQ(pane.totals->TitleLabel(2).toolTip(), QString());
    // The same 11.5 hours against the limit of 100 leave 88.5, which stays black.
    EXPECT_EQ(pane.totals->Remaining(2).text(), "88.5");
    EXPECT_EQ(kyt::PaneLook::TextColour(pane.totals->Remaining(2)), QColor(Qt::black));
    // Totals without results keep their captions.
    EXPECT_EQ(pane.totals->TitleLabel(3).text(), "28 Day / Reset");

    // Days later without duty the total has started afresh.
    const auto later = crew->Pilot()->Days()->Item(CrewDays::Date(6));
    // The last duty was on day 2, so days 3 to 5 are free, more than the two days the reset needs.
    pane.DisplayTotals(*later->Totals(), *crew->Pilot()->Settings());
    EXPECT_EQ(pane.totals->TitleLabel(1).text(), "7 Day/Reset");
    EXPECT_EQ(pane.totals->TitleLabel(1).toolTip(), "Total was reset.");
}

}  // namespace
