#include "kytdb/settings/PilotHours.h"

#include <gtest/gtest.h>

#include <functional>

#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/core/TimeOnOff.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::ExpectKytError;

namespace {

constexpr int32_t kIndexOutOfBounds = static_cast<int32_t>(0x80040002);
constexpr int32_t kNothing = static_cast<int32_t>(0x80040009);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);
constexpr int32_t kSubscript = 9;

std::shared_ptr<TimeOnOff> Duty(int16_t on, int16_t off) {
    return std::make_shared<TimeOnOff>(kyttest::Pair(on, off));
}

TEST(PilotHoursTest, NewObjectIsEmpty) {
    PilotHours h;
    EXPECT_EQ(h.TheDate(), 0.0);
    EXPECT_FALSE(h.Duty(1)->IsSet());
    EXPECT_FALSE(h.DutyIsSplit());
    EXPECT_EQ(kyttest::Of(h.DutyUnit(16)), (kyttest::Hmd{0, 0, 0}));
    EXPECT_EQ(h.DutyDay(), 0.0f);
    EXPECT_FALSE(h.DutyDayIsUserSet());
    EXPECT_FALSE(h.OffDutyDisplacement()->AtHomeBase());
    EXPECT_EQ(h.ModifiedDateTimeUTC(), 0.0);
    EXPECT_EQ(h.CrewConfiguration, dbCrewConfigurationSinglePilot);
    EXPECT_EQ(h.DutyRestLocation, dbDutyRestNoAccomodation);
}

struct RefusedCase {
    const char* label;
    std::function<void(PilotHours&)> set;
    int32_t number;
    QString text;
};

TEST(PilotHoursTest, CheckedSettersRefuseAndKeepTheOldValue) {
    const std::vector<RefusedCase> cases{
        {"takeoffs 25", [](PilotHours& h) { h.setFlightTakeoffs(25); }, kInvalidArgument,
         "Invalid argument Flight takeoffs 25"},
        {"takeoffs -1", [](PilotHours& h) { h.setFlightTakeoffs(-1); }, kInvalidArgument,
         "Invalid argument Flight takeoffs -1"},
        {"landings 25", [](PilotHours& h) { h.setFlightLandings(25); }, kInvalidArgument,
         "Invalid argument Flight landings 25"},
        {"ground 24.1", [](PilotHours& h) { h.setInstrumentGround(24.1f); }, kInvalidArgument,
         "Invalid argument Instrument Ground 24.1"},
        {"ground -0.5", [](PilotHours& h) { h.setInstrumentGround(-0.5f); }, kInvalidArgument,
         "Invalid argument Instrument Ground -0.5"},
        {"ground 1234.567", [](PilotHours& h) { h.setInstrumentGround(1234.567f); }, kInvalidArgument,
         "Invalid argument Instrument Ground 1234.567"},
        {"sectors -1", [](PilotHours& h) { h.setSectors(-1); }, kInvalidArgument, "Invalid argument -1"},
        {"duty 3", [](PilotHours& h) { h.Duty(3); }, kIndexOutOfBounds, "Index: 3 out of bounds"},
        {"set duty 0", [](PilotHours& h) { h.setDuty(0, Duty(800, 900)); }, kIndexOutOfBounds,
         "Index: 0 out of bounds"},
        {"set duty nothing", [](PilotHours& h) { h.setDuty(1, nullptr); }, kNothing, "Object is Nothing"},
        {"approach 0", [](PilotHours& h) { h.InstrumentApproach(0); }, kIndexOutOfBounds, "Index: 0 out of bounds"},
        {"set approach 7", [](PilotHours& h) { h.setInstrumentApproach(7, true); }, kIndexOutOfBounds,
         "Index: 7 out of bounds"},
        {"unit 17", [](PilotHours& h) { h.DutyUnit(17); }, kSubscript, "Subscript out of range"},
        {"set unit nothing", [](PilotHours& h) { h.setDutyUnit(1, nullptr); }, kNothing, "Object is Nothing"},
        {"aircraft index 5", [](PilotHours& h) { h.AircraftFlightHoursByIndex(5); }, kSubscript,
         "Subscript out of range"},
        {"aircraft index -1", [](PilotHours& h) { h.setAircraftFlightHoursByIndex(-1, 1.0f); }, kSubscript,
         "Subscript out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PilotHours h;
        h.setFlightTakeoffs(3);
        h.setFlightLandings(4);
        h.setInstrumentGround(2.5f);
        h.setSectors(6);
        ExpectKytError([&] { c.set(h); }, c.number, c.text);
        EXPECT_EQ(h.FlightTakeoffs(), 3);
        EXPECT_EQ(h.FlightLandings(), 4);
        EXPECT_EQ(h.InstrumentGround(), 2.5f);
        EXPECT_EQ(h.Sectors(), 6);
    }
}

TEST(PilotHoursTest, LimitsAreInclusive) {
    PilotHours h;
    h.setFlightTakeoffs(24);
    h.setFlightLandings(0);
    h.setInstrumentGround(0.0f);
    h.setInstrumentGround(24.0f);
    h.setSectors(32767);
    EXPECT_EQ(h.FlightTakeoffs(), 24);
    EXPECT_EQ(h.InstrumentGround(), 24.0f);
    EXPECT_EQ(h.Sectors(), 32767);
}

TEST(PilotHoursTest, DutyDaySetByTheUserIsMarkedButTheLibrarysValueIsNot) {
    PilotHours h;
    h.setDutyDayCalculated(7.5f);
    EXPECT_FALSE(h.DutyDayIsUserSet());
    h.setDutyDay(9.0f);
    EXPECT_TRUE(h.DutyDayIsUserSet());
    EXPECT_EQ(h.DutyDay(), 9.0f);
}

TEST(PilotHoursTest, HeldObjectsAreHandedOutAndReplaced) {
    PilotHours h;
    h.Duty(1)->setTimeOn(800);
    EXPECT_EQ(h.Duty(1)->TimeOn(), 800);
    const auto split = Duty(1500, 1800);
    h.setDuty(2, split);
    EXPECT_EQ(h.Duty(2), split);
    EXPECT_TRUE(h.DutyIsSplit());

    h.OffDutyDisplacement()->setHoursOffset(2.5f);
    EXPECT_EQ(h.OffDutyDisplacement()->HoursOffset(), 2.5f);

    const auto unit = std::make_shared<KytTime>();
    h.setDutyUnit(16, unit);
    EXPECT_EQ(h.DutyUnit(16), unit);
}

TEST(PilotHoursTest, DutyTimesIsANewWorkingFormOfBothPeriods) {
    PilotHours h;
    h.setDuty(1, Duty(2200, 200));
    const auto first = h.DutyTimes();
    EXPECT_NE(first, h.DutyTimes());
    EXPECT_TRUE(first->OverflowsToTomorrow());
    EXPECT_FLOAT_EQ(first->TotalHours(), 4.0f);
}

TEST(PilotHoursTest, DutyTotalCountsEachPeriodWrappingOncePastMidnight) {
    struct Case {
        int16_t on1, off1, on2, off2;
        int32_t minutes;
    };
    const std::vector<Case> cases{
        {2200, 200, 0, 0, 240},  // past midnight; an unset period counts 0
        {800, 800, 0, 0, 0},     // same clock time is no duty
        {600, 1000, 1400, 1730, 450},
    };
    for (const auto& c : cases) {
        PilotHours h;
        h.setDuty(1, Duty(c.on1, c.off1));
        h.setDuty(2, Duty(c.on2, c.off2));
        EXPECT_EQ(h.DutyTotal()->MinutesPastMidnight(), c.minutes) << c.on1;
    }
}

TEST(PilotHoursTest, DutyUnitsTotalAddsEveryUnit) {
    PilotHours h;
    h.DutyUnit(1)->setTotalHours(1.5f);
    h.DutyUnit(16)->setTotalHours(23.0f);
    const auto total = h.DutyUnitsTotal();
    EXPECT_EQ(kyttest::Of(total), (kyttest::Hmd{0, 30, 1}));
    EXPECT_NE(total, h.DutyUnitsTotal());
}

TEST(PilotHoursTest, AircraftIndexFourAndZeroReachOther) {
    PilotHours h;
    h.setAircraftFlightHoursByIndex(4, 1.5f);
    EXPECT_EQ(h.AircraftFlightHoursByIndex(0), 1.5f);
    EXPECT_EQ(h.AircraftFlightHoursBySlot(4), 1.5f);
    h.setAircraftFlightHoursByIndex(2, 3.0f);
    EXPECT_EQ(h.AircraftFlightHoursBySlot(2), 3.0f);
    EXPECT_EQ(h.AircraftFlightHoursByIndex(4), 1.5f);
}

TEST(PilotHoursTest, InstrumentTimeIsGroundPlusFlight) {
    PilotHours h;
    h.setInstrumentGround(1.5f);
    h.setInstrumentFlightTime(2.25f);
    EXPECT_FLOAT_EQ(h.InstrumentTime(), 3.75f);
}

// What decides whether a day needs writing: any one value changed makes it another day; the crew member, the date
// and the stamp do not count.
TEST(PilotHoursTest, SameEntriesSeesEveryValueButTheIdentityAndTheStamp) {
    const std::pair<const char*, std::function<void(PilotHours&)>> changes[] = {
        {"duty info", [](PilotHours& h) { h.DutyInfo = QStringLiteral("x"); }},
        {"night take-offs", [](PilotHours& h) { h.NightTakeOffs = 1; }},
        {"night landings", [](PilotHours& h) { h.NightLandings = 1; }},
        {"IF check", [](PilotHours& h) { h.InstrumentFlightCheck = true; }},
        {"fit for extension", [](PilotHours& h) { h.ConsiderMyselfFitForExtension = true; }},
        {"rest over 2 nights", [](PilotHours& h) { h.SubsequentRestOver2LocalNights = true; }},
        {"rest over a night", [](PilotHours& h) { h.SubsequentRestOverALocalNight = true; }},
        {"rest 1 day", [](PilotHours& h) { h.SubsequentRest1Day = true; }},
        {"late night tomorrow", [](PilotHours& h) { h.TomorrowWillBeLateNightOperation = true; }},
        {"flight training", [](PilotHours& h) { h.ConductedFlightTraining = true; }},
        {"crew", [](PilotHours& h) { h.CrewConfiguration = dbCrewConfigurationMultiPilot; }},
        {"urgent", [](PilotHours& h) { h.UrgentOperation = true; }},
        {"mustering", [](PilotHours& h) { h.MusteringOperation = true; }},
        {"rest location", [](PilotHours& h) { h.DutyRestLocation = dbDutyRestAtRestingAccomodation; }},
        {"duty day", [](PilotHours& h) { h.setDutyDay(2.0f); }},
        {"flight", [](PilotHours& h) { h.setFlightTime(1.5f); }},
        {"night flight", [](PilotHours& h) { h.setNightFlightTime(0.5f); }},
        {"instrument flight", [](PilotHours& h) { h.setInstrumentFlightTime(0.5f); }},
        {"instrument ground", [](PilotHours& h) { h.setInstrumentGround(0.5f); }},
        {"take-offs", [](PilotHours& h) { h.setFlightTakeoffs(1); }},
        {"landings", [](PilotHours& h) { h.setFlightLandings(1); }},
        {"sectors", [](PilotHours& h) { h.setSectors(1); }},
        {"approach 6", [](PilotHours& h) { h.setInstrumentApproach(6, true); }},
        {"aircraft slot 3", [](PilotHours& h) { h.setAircraftFlightHoursBySlot(3, 1.0f); }},
        {"other aircraft", [](PilotHours& h) { h.setAircraftFlightHoursBySlot(4, 1.0f); }},
        {"duty 2 off", [](PilotHours& h) { h.Duty(2)->setTimeOff(1700); }},
        {"duty unit 16", [](PilotHours& h) { h.DutyUnit(16)->setTotalHours(1.0f); }},
        {"displacement hours", [](PilotHours& h) { h.OffDutyDisplacement()->setHoursOffset(2.0f); }},
        {"displacement direction", [](PilotHours& h) { h.OffDutyDisplacement()->setDirection(dbDirectionEast); }},
        {"at home base", [](PilotHours& h) { h.OffDutyDisplacement()->setAtHomeBase(true); }},
    };
    for (const auto& [what, change] : changes) {
        PilotHours stored;
        PilotHours entered;
        EXPECT_TRUE(entered.SameEntries(stored)) << what;
        change(entered);
        EXPECT_FALSE(entered.SameEntries(stored)) << what;
        EXPECT_FALSE(stored.SameEntries(entered)) << what;
    }
    PilotHours stored;
    PilotHours entered;
    entered.setPilotName(QStringLiteral("Ann"));
    entered.setTheDate(45000.0);
    entered.setModifiedDateTimeUTC(45000.5);
    EXPECT_TRUE(entered.SameEntries(stored));
}

TEST(PilotHoursTest, SavingAnObjectTheLibraryDidNotFillIsRefused) {
    PilotHours h;
    try {
        h.Save(0.0);
        ADD_FAILURE() << "saved a day without a crew member";
    } catch (const KytError& error) {
        EXPECT_EQ(error.Number(), static_cast<int32_t>(0x80040005));
    }
}

}  // namespace
