// Counting duties and rest gaps over windows of stored days, and the two predicates.
#include "kytdb/rulesets/DutyTimesCalculator.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kytdb/core/TimeOnOff.h"
#include "kytdb/rulesets/FlightDutyPeriod.h"
#include "kytdb/rulesets/LateNightOperation.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kytdb/rulesets/RuleTestSupport.h"
#include "tests/support/CrewDays.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::CrewDay;
using kyttest::CrewDays;
using ruletest::Span;
using ruletest::Time;

namespace {

constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);

std::shared_ptr<LateNightOperation> LateNight(std::shared_ptr<KytTimeOnOff> bounds, int16_t minimum,
                                              bool fitNullifies = false) {
    auto filter = std::make_shared<LateNightOperation>();
    filter->Initialize(std::move(bounds), minimum, fitNullifies);
    return filter;
}

// 0000 to 0459 of the day, one minute of overlap enough.
std::shared_ptr<LateNightOperation> EarlyMorning() {
    return LateNight(Span(0, 0, 459, 0), 1);
}

KytTimeOnOff Period(int16_t on, int16_t off) {
    KytTimeOnOff period;
    if (on != 0 || off != 0) period.Initialize(kyttest::Pair(on, off));
    return period;
}

struct PredicateCase {
    const char* label;
    const IDutyTimesCalculatorPredicate& filter;
    int16_t on;
    int16_t off;
    bool fitForExtension;
    int16_t expected;
};

TEST(DutyTimesPredicateTest, AnswersPerDutyPeriod) {
    const auto early = EarlyMorning();
    const auto lateNight30 = LateNight(Span(2300, -1, 529, 0), 30);  // 2300 the evening before to 0529
    const auto nullified = LateNight(Span(0, 0, 459, 0), 1, true);
    const FlightDutyPeriod fdp;
    const std::vector<PredicateCase> cases{
        {"into next day's early morning", *early, 2200, 100, false, 1},
        {"in its own early morning", *early, 400, 1200, false, 0},
        {"daytime", *early, 800, 1700, false, -1},
        {"touching 0459 for a minute", *early, 458, 900, false, 0},
        {"unset period", *early, 0, 0, false, -1},
        {"30 minutes into the next late night", *lateNight30, 1800, 2330, false, 1},
        {"29 minutes into the next late night", *lateNight30, 1800, 2329, false, -1},
        {"its own late night", *lateNight30, 400, 1200, false, 0},
        {"fit for an extension, not cancelling", *early, 400, 1200, true, 0},
        {"fit for an extension cancels", *nullified, 400, 1200, true, -1},
        {"fdp past midnight", fdp, 2200, 200, false, 1},
        {"fdp within the day", fdp, 800, 1700, false, 0},
        {"fdp unset", fdp, 0, 0, false, -1},
    };
    for (const auto& c : cases) {
        PilotHours day;
        day.ConsiderMyselfFitForExtension = c.fitForExtension;
        EXPECT_EQ(c.filter.Intersects(day, Period(c.on, c.off)), c.expected) << c.label;
    }
}

TEST(DutyTimesPredicateTest, LateNightRefusesBoundsOverTwoMidnightsAndAZeroMinimum) {
    LateNightOperation tooLong;
    kyttest::ExpectKytError([&] { tooLong.Initialize(Span(2300, 0, 500, 2), 1, false); }, kInvalidArgument,
                            QStringLiteral("Invalid argument Only supports intersecting duty bounds for one day."));
    const auto noMinimum = LateNight(Span(0, 0, 459, 0), 0);
    kyttest::ExpectKytError([&] { noMinimum->Intersects(PilotHours(), Period(100, 300)); }, kInvalidArgument,
                            QStringLiteral("Invalid argument Minumum duration not set"));
}

// Windows of 7 back days ending with day 0: day -7 only lends what its duties run past midnight.
struct IntersectingCase {
    const char* label;
    std::vector<CrewDay> days;
    int expected;
    std::optional<kyttest::Hmd> firstDutyOff;
};

TEST(DutyTimesCalculatorTest, CountsLateNightDutiesOverTheWindow) {
    const std::vector<IntersectingCase> cases{
        {"no duty", {}, 0, std::nullopt},
        {"day before the window into its first day", {{.day = -7, .duties = "2200-0200"}}, 1, kyttest::Hmd{2, 0, 0}},
        {"day before the window ending before midnight", {{.day = -7, .duties = "1800-2300"}}, 0, std::nullopt},
        {"two windows in one day count twice",
         {{.day = -3, .duties = "0100-0300 2300-0200"}},
         2,
         kyttest::Hmd{3, 0, 0}},
        {"one window in one day counts once", {{.day = -3, .duties = "0100-0300 0400-0600"}}, 1, kyttest::Hmd{3, 0, 0}},
        {"first duty met need not count",
         {{.day = -6, .duties = "0800-1700"}, {.day = -2, .duties = "2200-0100"}},
         1,
         kyttest::Hmd{17, 0, 0}},
        {"older days are outside", {{.day = -8, .duties = "2200-0200"}}, 0, std::nullopt},
        {"work date's own early morning", {{.day = 0, .duties = "0300-0900"}}, 1, kyttest::Hmd{9, 0, 0}},
    };
    const auto filter = EarlyMorning();
    const DutyTimesCalculator calculator;
    CrewDays crew;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        crew.Replace(-8, 0, c.days);
        std::shared_ptr<KytTime> first = Time(1234);
        const int16_t count =
            calculator.GetDutiesIntersectingCount(crew.Name(), CrewDays::Date(0), 7, CrewDays::Date(0), *filter, first);
        EXPECT_EQ(count, c.expected);
        if (c.firstDutyOff) {
            ASSERT_TRUE(first);
            EXPECT_EQ(kyttest::Of(first), *c.firstDutyOff);
        } else {
            EXPECT_FALSE(first);
        }
    }
}

TEST(DutyTimesCalculatorTest, DaysAfterTheDataDateAreDaysOff) {
    CrewDays crew;
    crew.Store(
        {{.day = -6, .duties = "0100-0300"}, {.day = -4, .duties = "0100-0300"}, {.day = 1, .duties = "0100-0300"}});
    const auto filter = EarlyMorning();
    const DutyTimesCalculator calculator;
    std::shared_ptr<KytTime> first;
    // Work date day 2, data up to day 0: days -5 to 2 are counted and day 1's stored duty is not.
    EXPECT_EQ(
        calculator.GetDutiesIntersectingCount(crew.Name(), CrewDays::Date(2), 7, CrewDays::Date(0), *filter, first), 1);
    const auto days = calculator.GetPeriodDays(crew.Name(), CrewDays::Date(2), 7, CrewDays::Date(0));
    ASSERT_EQ(days.size(), 8u);
    EXPECT_EQ(days.front()->TheDate(), CrewDays::Date(-5));
    EXPECT_EQ(days.back()->TheDate(), CrewDays::Date(2));
    EXPECT_FALSE(days[6]->Duty(1)->IsSet()) << "day 1 is after the data date";

    kyttest::ExpectKytError(
        [&] {
            calculator.GetDutiesIntersectingCount(crew.Name(), CrewDays::Date(8), 7, CrewDays::Date(0), *filter, first);
        },
        kInvalidArgument,
        QStringLiteral("Invalid argument A window of 7 days back from the work date cannot hold 8 days after the "
                       "data date."));
}

// Rests of at least 36 hours over two local nights (2200 on the day the rest begins to 0600 two days later),
// among days -6 to 0 with a duty 0800-1800 on every day the case does not change.
struct RestCase {
    const char* label;
    std::vector<CrewDay> changes;
    int expected;
    kyttest::Hmd lastSignOff;  // relative to the work date
};

TEST(DutyTimesCalculatorTest, CountsRestGapsEnclosingTheRestPeriod) {
    const std::vector<RestCase> cases{
        {"1800 to 0800 two days later", {{.day = -2, .duties = ""}}, 1, {18, 0, 0}},
        {"37 hours beginning after 2200",
         {{.day = -3, .duties = "1200-2300"}, {.day = -2}, {.day = -1, .duties = "1200-1800"}},
         0,
         {18, 0, 0}},
        // The window placed on the day after: the nights of days -3 and -2.
        {"sign-off at 2330, then 56 hours",
         {{.day = -4, .duties = "1430-2330"}, {.day = -3}, {.day = -2}, {.day = -1, .duties = "0800-1800"}},
         1,
         {18, 0, 0}},
        {"sign-off after midnight: the rest begins on the next day",
         {{.day = -4, .duties = "1400-0100"}, {.day = -3}, {.day = -2}, {.day = -1, .duties = "0800-1800"}},
         1,
         {18, 0, 0}},
        {"exactly 36 hours", {{.day = -3, .duties = "0800-2000"}, {.day = -2}}, 1, {18, 0, 0}},
        {"35 hours 59 minutes", {{.day = -3, .duties = "0800-2001"}, {.day = -2}}, 0, {18, 0, 0}},
        {"trailing gap too short", {{.day = 0}, {.day = -1, .duties = "0800-2300"}}, 0, {23, 0, -1}},
        {"trailing gap over the work date and the day before", {{.day = 0}, {.day = -1}}, 1, {18, 0, -2}},
    };
    const DutyTimesCalculator calculator;
    const auto rest = Span(2200, 0, 600, 2);
    CrewDays crew;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (int day = -7; day <= 0; ++day) crew.Store({.day = day, .duties = "0800-1800"});
        for (const auto& day : c.changes) crew.Store(day);
        std::shared_ptr<KytTime> lastSignOff;
        EXPECT_EQ(calculator.GetDutiesRestIntersectingCount(crew.Name(), CrewDays::Date(0), 7, CrewDays::Date(0), *rest,
                                                            2160, lastSignOff),
                  c.expected);
        ASSERT_TRUE(lastSignOff);
        EXPECT_EQ(kyttest::Of(lastSignOff), c.lastSignOff);
    }
}

TEST(DutyTimesCalculatorTest, AWindowWithoutDutyIsOneRestFromItsFirstDay) {
    CrewDays crew;
    const DutyTimesCalculator calculator;
    std::shared_ptr<KytTime> lastSignOff;
    EXPECT_EQ(calculator.GetDutiesRestIntersectingCount(crew.Name(), CrewDays::Date(0), 7, CrewDays::Date(0),
                                                        *Span(2200, 0, 600, 2), 2160, lastSignOff),
              1);
    EXPECT_EQ(kyttest::Of(lastSignOff), (kyttest::Hmd{0, 0, -6}));
}

}  // namespace
