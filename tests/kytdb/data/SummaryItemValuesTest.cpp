/*
 * Checks how SummaryItemValues turns a crew member's totals into the value shown for one summary
 * item: text, a count of days or events, or a date. The fixture stores settings and day records,
 * then takes the totals for kDay, and each test asks for single items through Value. A table of
 * cases covers ordinary, blank, due and lapsed items. Separate tests cover the sign-on time, which
 * the scripted rule set answers, and the errors for unsupported types and indexes.
 */
#include "kytdb/data/SummaryItemValues.h"

#include "kytdb/core/KytCommon.h"
#include "tests/support/TotalsTestSupport.h"

using namespace kytdb;
using namespace totalstest;

namespace {

struct ValueCase {
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only letters, digits or underscores.
    const char* label;
    SummaryItemTypeEnum type;
    int16_t index;
    SummaryItemValue expected;
};

// GoogleTest finds this overload through the type's namespace and prints the label for a failed
// case instead of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.label;
}

// The day's totals: 12 hours of duty total 1 (7 days, no maximum), duty total 2 off, night flight of 12.3 hours, one
// night take-off of three required, no night landing, one flight take-off of one required, an instrument check 60 of 90
// days ago, approach 1 flown 45 of 90 days ago, approach 2 lapsed, approach 3 not tracked, two sectors.
class SummaryItemValuesTest : public TotalsTest {
protected:
    void SetUp() override {
        TotalsTest::SetUp();
        auto s = Settings();
        s->DutyTotal(1)->setDays(7);
        // With a maximum of 0 there is nothing to count down from: the remaining time is blank
        // while the completed time still reads "12".
        s->DutyTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(0));
        s->DutyTotal(2)->Disable();
        s->NightFlightTotal(1)->setDays(90);
        s->NightTakeoffAndLandingsTotal(1)->setDays(90);
        s->NightTakeoffAndLandingsTotal(1)->setRequired(3);
        s->InstrumentFlightCheckDue(1)->setDays(90);
        s->SectorTotal(1)->setDays(90);
        s->FlightTakeoffAndLandingsTotal(1)->setDays(90);
        s->FlightTakeoffAndLandingsTotal(1)->setRequired(1);
        for (int16_t i = 1; i <= 3; ++i) {
            s->InstrumentApproach(i)->setEnabled(i != 3);
            s->InstrumentApproach(i)->setDays(90);
        }
        // Differs from the newest record's day, kDay - 1, so the LastEntry case can tell this
        // setting from the records.
        s->setLastEntryDate(kDay - 2);
        s->Save();
        DayRecord night = Day(kDay - 10);
        // Times are in tenths of an hour: 120 here and the 3 on the day of the instrument check
        // make 123, shown as "12.3".
        night.NightFlightTime = 120;
        night.NightTakeOffs = 1;
        night.Sectors = 2;
        night.FlightTakeoffsLandingsMiscBits = TakeoffsAndLandings(1, 0);
        Put(night);
        DayRecord duty = Day(kDay - 1);
        duty.DutyDay = 120;
        Put(duty);
        DayRecord check = Day(kDay - 60);
        check.InstrumentFlightCheck = -1;
        check.NightFlightTime = 3;
        Put(check);
        DayRecord approach = Day(kDay - 45);
        approach.setApproach(1, -1);
        Put(approach);
        // Five days beyond the 90-day period, so approach 2 reads "Now" and not a number of days.
        DayRecord lapsed = Day(kDay - 95);
        lapsed.setApproach(2, -1);
        Put(lapsed);
        // Must come last, so that the totals are worked out from the saved settings and all five
        // records.
        totals = Totals();
    }

    SummaryItemValue Value(SummaryItemTypeEnum type, int16_t index) const {
        return SummaryItemValues::Summary(kPilot, kDay, *totals, type, index);
    }

    std::shared_ptr<PilotTotals> totals;
};

class SummaryValueTable : public SummaryItemValuesTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SummaryValueTable, FormatsTheTotal) {
    EXPECT_EQ(Value(GetParam().type, GetParam().index), GetParam().expected);
}

// Due days are the period less the age of the event: 90 - 10 = 80 for the flight take-off, 90 - 60
// = 30 for the instrument check. One night take-off of three leaves 2 required and no due day,
// hence "NA". Once the requirement is met, as with the flight take-off, the required count is the
// full 1, not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryValueTable,
    ::testing::Values(
        ValueCase{"HoursWithADecimal", dbSummaryItemNightFlightTime, 1, QStringLiteral("12.3")},
        ValueCase{"WholeHours", dbSummaryItemDutyCompletedTime, 1, QStringLiteral("12")},
        ValueCase{"SwitchedOffHours", dbSummaryItemDutyRemainingTime, 1, QString()},
        ValueCase{"SwitchedOffSecondTotal", dbSummaryItemDutyCompletedTime, 2, QString()},
        ValueCase{"Count", dbSummaryItemNightTakeOffs, 1, QStringLiteral("1")},
        ValueCase{"Sectors", dbSummaryItemSectors, 1, QStringLiteral("2")},
        ValueCase{"DueDays", dbSummaryItemFlightTakeOffsDue, 0, SummaryItemValue(int16_t{80})},
        ValueCase{"RequiredOnTheDueDay", dbSummaryItemFlightTakeOffsRequired, 0, SummaryItemValue(int16_t{1})},
        ValueCase{"NightTakeoffsShortOfTheCountAreNA", dbSummaryItemNightTakeOffsDue, 0, QStringLiteral("NA")},
        ValueCase{"NothingDueIsNA", dbSummaryItemNightLandingsDue, 0, QStringLiteral("NA")},
        ValueCase{"Required", dbSummaryItemNightTakeOffsRequired, 0, SummaryItemValue(int16_t{2})},
        ValueCase{"RequiredWithNothingFlown", dbSummaryItemNightLandingsRequired, 0, SummaryItemValue(int16_t{3})},
        ValueCase{"InstrumentCheckDays", dbSummaryItemInstrumentFlightCheck, 1, SummaryItemValue(int16_t{30})},
        ValueCase{"ApproachDays", dbSummaryItemInstrumentApproach, 1, QStringLiteral("45")},
        ValueCase{"LapsedApproachIsNow", dbSummaryItemInstrumentApproach, 2, QStringLiteral("Now")},
        ValueCase{"UntrackedApproach", dbSummaryItemInstrumentApproach, 3, QString()},
        ValueCase{"LastEntry", dbSummaryItemLastEntry, 1, SummaryItemDate{kDay - 2}},
        ValueCase{"Regulation", dbSummaryItemRegulation, 1, QStringLiteral("(Custom)")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SummaryItemValuesTest, EarliestSignOnAsksTheRuleSetAsOfTheDayBefore) {
    // Set after SetUp took the totals, so the expected value can only appear if the rule set is
    // asked when Value is called.
    script->earliestSignOn = kDay + 0.25;
    EXPECT_EQ(Value(dbSummaryItemEarliestSignOn, 1), SummaryItemValue(SummaryItemDate{kDay + 0.25}));
    EXPECT_EQ(script->askedReferenceDate, kDay - 1);
}

TEST_F(SummaryItemValuesTest, TypesWithoutAValueAreAnError) {
    // The numbers are cast to the enum, so the check has to happen at run time, and the error text
    // must carry the rejected number.
    for (int16_t type : {-23, -22, -15, 0, 5}) {
        kyttest::ExpectKytError([&] { Value(static_cast<SummaryItemTypeEnum>(type), 1); }, kInvalidArgument,
                                QStringLiteral("Invalid argument Summary type not implemented %1").arg(type));
    }
}

TEST_F(SummaryItemValuesTest, AnIndexOutsideTheTotalsRangeIsAnError) {
    // One case lies above the range and the other below it. Index 0 is refused for an approach,
    // although the due and required items in the table are asked for with 0.
    kyttest::ExpectKytError([&] { Value(dbSummaryItemFlightCompletedTime, 5); }, kSubscriptOutOfRange,
                            "Subscript out of range");
    kyttest::ExpectKytError([&] { Value(dbSummaryItemInstrumentApproach, 0); }, kSubscriptOutOfRange,
                            "Subscript out of range");
}

}  // namespace
