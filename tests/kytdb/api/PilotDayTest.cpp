// A crew member's days through the objects the programs use, over the rule sets the library holds.
#include "kytdb/api/PilotDay.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/LatestSignOffResult.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"
#include "kytdb/settings/PilotTotals.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "tests/support/ScriptedRegulation.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr double kDay = 45000.0;  // 15 March 2023

class PilotDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetupOptionsAll::SetPasswordHashCost(4);
        database.OpenDatabase(dir.path());
        pilot = database.Pilots()->Add(QStringLiteral("Ann"));
        pilot->Save();
    }

    QTemporaryDir dir;
    KytDatabase database;
    std::shared_ptr<Pilot> pilot;
};

TEST_F(PilotDayTest, NewCrewMemberStartsUnderTheGenericRuleSet) {
    const auto settings = pilot->Settings();
    EXPECT_EQ(settings->CAOSetup(), dbGenericRegulation);
    for (int16_t i = 1; i <= 4; ++i) EXPECT_TRUE(settings->FlightTotal(i)->MaxHoursIsUserEditable()) << i;
}

TEST_F(PilotDayTest, UnsavedCrewMemberRefusesDaysAndSettings) {
    const auto unsaved = database.Pilots()->Add(QStringLiteral("Bob"));
    kyttest::ExpectKytError([&] { unsaved->Days(); }, ErrorNumber(KytErrorCode::ObjectNotSaved),
                            QStringLiteral("Object not saved"));
    kyttest::ExpectKytError([&] { unsaved->Settings(); }, ErrorNumber(KytErrorCode::ObjectNotSaved),
                            QStringLiteral("Object not saved"));
}

TEST_F(PilotDayTest, SavingADayWorksOutDutyHoursThroughTheCrewMembersRuleSet) {
    const auto hours = pilot->Days()->Item(kDay)->Hours();
    auto duty = std::make_shared<TimeOnOff>();
    duty->setTimeOn(800);
    duty->setTimeOff(1630);
    hours->setDuty(1, duty);
    hours->Save(0);
    database.Refresh();
    EXPECT_FLOAT_EQ(pilot->Days()->Item(kDay)->Hours()->DutyDay(), 8.5f);
    EXPECT_FLOAT_EQ(pilot->DutyHoursCompleted(kDay - 6, kDay), 8.5f);
}

TEST_F(PilotDayTest, EachItemKeepsItsOwnTotals) {
    const auto days = pilot->Days();
    const auto first = days->Item(kDay);
    const auto second = days->Item(kDay);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Totals(), first->Totals());
    EXPECT_NE(first->Totals(), second->Totals());
}

TEST_F(PilotDayTest, SummaryTypeOutsideTheTableIsRefused) {
    const auto day = pilot->Days()->Item(kDay);
    kyttest::ExpectKytError([&] { day->Summary(static_cast<SummaryItemTypeEnum>(-23), 1); },
                            ErrorNumber(KytErrorCode::InvalidArgument),
                            QStringLiteral("Invalid argument Summary type not implemented -23"));
}

TEST_F(PilotDayTest, GenericRuleSetSetsNoSignOnBoundsAndNoRuleWarnings) {
    const auto day = pilot->Days()->Item(kDay);
    EXPECT_EQ(day->CalculateEarliestSignOn()->TheDate, 0.0);
    EXPECT_EQ(day->CalculateLatestSignOff()->TheDate, 0.0);
    EXPECT_EQ(day->Warnings()->Count(), 0);
}

TEST(PilotDaySignOnBounds, AskTheRuleSetAsOfTheDayBefore) {
    kyttest::ScriptedCrewFolder folder;
    kyttest::RegulationScript& script = *folder.regulations.script;
    const auto day = NewPilotDay(folder.kPilot, kDay);

    EXPECT_EQ(day->CalculateEarliestSignOn()->TheDate, 0.0);  // no rule restricts the day
    EXPECT_EQ(script.askedDate, kDay - 1);

    script.askedDate = 0;
    script.latestSignOffs = {{kDay + 0.75, "late"}};
    const auto latest = day->CalculateLatestSignOff();
    EXPECT_EQ(script.askedPilotName, folder.kPilot);
    EXPECT_EQ(script.askedDate, kDay - 1);
    EXPECT_EQ(latest->TheDate, kDay + 0.75);
    EXPECT_EQ(latest->Description, "late");
}

TEST_F(PilotDayTest, RemarksSurviveAReload) {
    pilot->Days()->Item(kDay)->setRemarks(QStringLiteral("Line check"));
    database.Refresh();
    EXPECT_EQ(pilot->Days()->Item(kDay)->Remarks(), QStringLiteral("Line check"));
}

}  // namespace
