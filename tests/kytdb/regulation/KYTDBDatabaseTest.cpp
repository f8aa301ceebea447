#include "kytdb/regulation/KYTDBDatabase.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <typeinfo>

#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/rulesets/CAO481Appendix4A.h"
#include "kytdb/rulesets/GenericRegulation.h"
#include "kytdb/rulesets/RegulationFactory.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

const int32_t kNotSupported = ErrorNumber(KytErrorCode::NotSupported);

QString NotImplemented(int32_t setup) {
    return QStringLiteral("Method or property is not supported or deprecated: Regulation %1 has not been implemented")
        .arg(setup);
}

const std::vector<CAOSetupEnum> kEverySetup = {dbCAO481Appendix5,  dbCAO481Appendix4, dbCAO481Appendix4A,
                                               dbCAO481Appendix4B, dbCAO481Appendix6, dbGenericRegulation,
                                               dbCAO481Appendix5A, dbCAO481Appendix1};

// A rule set whose only rule is a fixed duty-hours adjustment; remembers what it was asked.
class AdjustingRegulation : public GenericRegulation {
public:
    explicit AdjustingRegulation(float adjustment) : m_adjustment(adjustment) {}

    float GetDutyHoursAdjustment(const DutyTimes& objTodaysDuties, DutyRestLocationType eRestLocation) override {
        askedDuties = &objTodaysDuties;
        askedLocation = eRestLocation;
        if (fail) ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, "rule");
        return m_adjustment;
    }

    const DutyTimes* askedDuties = nullptr;
    DutyRestLocationType askedLocation = dbDutyRestNoAccomodation;
    bool fail = false;

private:
    float m_adjustment;
};

TimeOnOff Period(int16_t on, int16_t off) {
    TimeOnOff period;
    period.setTimeOn(on);
    period.setTimeOff(off);
    return period;
}

DutyTimes Duties(int16_t on1 = 0, int16_t off1 = 0, int16_t on2 = 0, int16_t off2 = 0) {
    DutyTimes duties;
    duties.Initialize(Period(on1, off1), Period(on2, off2));
    return duties;
}

}  // namespace

TEST(CreateRegulation, EverySettingGivesANewRuleSetOrSaysItIsNotImplemented) {
    for (CAOSetupEnum setup : kEverySetup) {
        try {
            const auto first = KYTDBDatabase::CreateRegulation(setup);
            const auto second = KYTDBDatabase::CreateRegulation(setup);
            ASSERT_NE(first, nullptr) << setup;
            EXPECT_NE(first, second) << setup;
            const ICAORegulation& firstRuleSet = *first;
            const ICAORegulation& secondRuleSet = *second;
            EXPECT_EQ(typeid(firstRuleSet), typeid(secondRuleSet)) << setup;
        } catch (const KytError& error) {
            EXPECT_EQ(error.Number(), kNotSupported) << setup;
            EXPECT_EQ(error.Description(), NotImplemented(setup));
        }
    }
}

TEST(CreateRegulation, BuiltInRuleSetsAreTheirOwnClasses) {
    const auto generic = KYTDBDatabase::CreateRegulation(dbGenericRegulation);
    EXPECT_NE(dynamic_cast<GenericRegulation*>(generic.get()), nullptr);
    const auto appendix4A = KYTDBDatabase::CreateRegulation(dbCAO481Appendix4A);
    EXPECT_NE(dynamic_cast<CAO481Appendix4A*>(appendix4A.get()), nullptr);
}

TEST(CreateRegulation, TableHoldsEachKnownSettingOnce) {
    std::set<int32_t> seen;
    for (const RegulationFactory::Entry& entry : RegulationFactory::BuiltInRegulations()) {
        EXPECT_TRUE(std::find(kEverySetup.begin(), kEverySetup.end(), entry.setup) != kEverySetup.end());
        EXPECT_TRUE(seen.insert(entry.setup).second) << "twice: " << entry.setup;
        ASSERT_NE(entry.make, nullptr);
    }
}

TEST(CreateRegulation, UnknownSettingsRaiseTheNotImplementedError) {
    for (int32_t setup : {0, 1, 4, 13, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        kyttest::ExpectKytError([&] { KYTDBDatabase::CreateRegulation(setup); }, kNotSupported, NotImplemented(setup));
    }
}

TEST(GetAdjustedDutyHours, CountsOnlyTheHoursOfTheCalendarDay) {
    struct Case {
        const char* what;
        DutyTimes today;
        DutyTimes yesterday;
        float hours;
    };
    const std::vector<Case> cases = {
        {"no duties either day", Duties(), Duties(), 0.0f},
        {"day duty", Duties(800, 1600), Duties(), 8.0f},
        {"today across midnight", Duties(2200, 600), Duties(), 2.0f},
        {"yesterday across midnight", Duties(), Duties(2200, 600), 6.0f},
        {"both across midnight", Duties(2000, 200), Duties(1800, 100), 5.0f},
        {"yesterday ended before midnight", Duties(900, 1000), Duties(800, 2359), 1.0f},
        {"minutes on both sides", Duties(2330, 45), Duties(2300, 45), 1.25f},
        {"split duty ending after midnight", Duties(600, 1000, 2000, 130), Duties(), 18.0f},
        {"yesterday's second duty ran on", Duties(900, 1100), Duties(1800, 2000, 2200, 300), 5.0f},
    };
    for (const Case& c : cases) {
        AdjustingRegulation regulation(0.0f);
        EXPECT_FLOAT_EQ(KYTDBDatabase::GetAdjustedDutyHours(regulation, c.today, dbDutyRestNoAccomodation, c.yesterday),
                        c.hours)
            << c.what;
    }
}

TEST(GetAdjustedDutyHours, AddsTheRuleSetsAdjustmentForTodaysDuties) {
    const DutyTimes today = Duties(600, 1000, 1400, 1800);
    AdjustingRegulation regulation(-2.0f);
    EXPECT_FLOAT_EQ(
        KYTDBDatabase::GetAdjustedDutyHours(regulation, today, dbDutyRestAtSleepingAccomodation, Duties(2200, 100)),
        12.0f - 2.0f + 1.0f);
    EXPECT_EQ(regulation.askedDuties, &today);
    EXPECT_EQ(regulation.askedLocation, dbDutyRestAtSleepingAccomodation);

    AdjustingRegulation adjustmentOnly(1.5f);
    EXPECT_FLOAT_EQ(KYTDBDatabase::GetAdjustedDutyHours(adjustmentOnly, Duties(), dbDutyRestNoAccomodation, Duties()),
                    1.5f);
}

TEST(GetAdjustedDutyHours, ErrorsOfTheRuleSetPassThrough) {
    AdjustingRegulation regulation(0.0f);
    regulation.fail = true;
    kyttest::ExpectKytError(
        [&] { KYTDBDatabase::GetAdjustedDutyHours(regulation, Duties(800, 900), dbDutyRestNoAccomodation, Duties()); },
        ErrorNumber(KytErrorCode::InvalidArgument), "Invalid argument rule");
}
