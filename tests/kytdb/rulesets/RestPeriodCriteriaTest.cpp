// Rest requirements asked for assumed days off after the reference date.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "kytdb/core/KytTime.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/rulesets/CAO481Appendix1.h"
#include "kytdb/rulesets/CAO481Appendix4.h"
#include "kytdb/rulesets/CAO481Appendix4B.h"
#include "kytdb/rulesets/CAO481Appendix5.h"
#include "kytdb/rulesets/CAO481Appendix6.h"
#include "kytdb/rulesets/EarliestSignOnDutyOffRestPeriod.h"
#include "kytdb/rulesets/EarliestSignOnRestInfo.h"
#include "kytdb/rulesets/EarliestSignOnRestPeriod.h"
#include "tests/kytdb/rulesets/RuleTestSupport.h"
#include "tests/support/CrewDays.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::CrewDays;
using ruletest::Span;
using ruletest::Stamp;

namespace {

constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);

std::shared_ptr<EarliestSignOnRestInfo> Info(int16_t hours, std::shared_ptr<KytTimeOnOff> period, int16_t backDays) {
    auto info = std::make_shared<EarliestSignOnRestInfo>();
    info->Initialize(hours, std::move(period), backDays);
    return info;
}

// 36 hours over two local nights within 14 days, or, for assumed days off, 72 hours over three within 21.
EarliestSignOnRestPeriod LocalNightsRest() {
    EarliestSignOnRestPeriod rest;
    rest.Initialize(Info(36, Span(2300, 0, 500, 2), 14), Info(72, Span(2300, 0, 500, 3), 21));
    return rest;
}

// A duty 0800-1800 on every day from `from` to 0 except the days off.
void StoreDuties(CrewDays& crew, int from, const std::set<int>& daysOff) {
    for (int day = from; day <= 0; ++day) {
        crew.Store({.day = day, .duties = daysOff.count(day) ? "" : "0800-1800"});
    }
}

TEST(RestPeriodCriteriaTest, DaysOffInAPeriodCountAssumedFutureDays) {
    CrewDays crew;
    EarliestSignOnDutyOffRestPeriod sevenIn28;
    sevenIn28.Initialize(7, 28);
    // Five days off among the 27 days up to the reference date, all within the last 25; a duty on the day before.
    StoreDuties(crew, -27, {-20, -15, -10, -5, -1});
    std::shared_ptr<KytTime> lastSignOff;
    EXPECT_FALSE(sevenIn28.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
    EXPECT_FALSE(sevenIn28.Satisfied(crew.Name(), CrewDays::Date(0), 1, lastSignOff));
    EXPECT_TRUE(sevenIn28.Satisfied(crew.Name(), CrewDays::Date(0), 2, lastSignOff));
    ASSERT_TRUE(lastSignOff);
    EXPECT_EQ(kyttest::Of(lastSignOff), (kyttest::Hmd{0, 0, 0}));
    EXPECT_EQ(sevenIn28.EncompassingMinimumHours(), 24.0f);
    EXPECT_EQ(sevenIn28.LookBackDays(), 27);

    // A day off just outside the 27 days does not help; one inside does.
    EarliestSignOnDutyOffRestPeriod sixIn28;
    sixIn28.Initialize(6, 28);
    EXPECT_FALSE(sixIn28.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
    crew.Store({.day = -27});
    EXPECT_FALSE(sixIn28.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
    crew.Store({.day = -26});
    EXPECT_TRUE(sixIn28.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
}

TEST(RestPeriodCriteriaTest, NoDutyAtAllMeetsDaysOffAtOnce) {
    CrewDays crew;
    EarliestSignOnDutyOffRestPeriod sevenIn28;
    sevenIn28.Initialize(7, 28);
    std::shared_ptr<KytTime> lastSignOff;
    EXPECT_TRUE(sevenIn28.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
}

TEST(RestPeriodCriteriaTest, ALongerRestIsWhatAssumedDaysOffMustMeet) {
    CrewDays crew;
    // Off on days -5 and -4: 62 hours over two local nights, short of 72.
    StoreDuties(crew, -21, {-5, -4});
    EarliestSignOnRestPeriod rest = LocalNightsRest();
    std::shared_ptr<KytTime> lastSignOff;
    EXPECT_TRUE(rest.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
    EXPECT_FALSE(rest.Satisfied(crew.Name(), CrewDays::Date(0), 1, lastSignOff));
    EXPECT_FALSE(rest.Satisfied(crew.Name(), CrewDays::Date(0), 2, lastSignOff));
    // Three days off after day 0's sign-off at 1800: the rest runs to the end of day 3 and holds three nights.
    EXPECT_TRUE(rest.Satisfied(crew.Name(), CrewDays::Date(0), 3, lastSignOff));
    EXPECT_EQ(kyttest::Of(lastSignOff), (kyttest::Hmd{18, 0, -3}));
    // The active requirement is the longer one.
    EXPECT_EQ(rest.EncompassingMinimumHours(), 72.0f);
    EXPECT_EQ(rest.LookBackDays(), 21);
    EXPECT_EQ(kyttest::Of(rest.TimeOff()), (kyttest::Hmd{5, 0, 3}));

    // Without the longer alternative the basic rest is enough, in the past or assumed.
    EarliestSignOnRestPeriod basic;
    basic.Initialize(Info(36, Span(2300, 0, 500, 2), 14), nullptr);
    crew.Store({{.day = -5, .duties = "0800-1800"}, {.day = -4, .duties = "0800-1800"}});
    EXPECT_FALSE(basic.Satisfied(crew.Name(), CrewDays::Date(0), 0, lastSignOff));
    EXPECT_FALSE(basic.Satisfied(crew.Name(), CrewDays::Date(0), 1, lastSignOff));
    EXPECT_TRUE(basic.Satisfied(crew.Name(), CrewDays::Date(0), 2, lastSignOff));
}

TEST(RestPeriodCriteriaTest, ALongerRestMustBeLongerOverAtLeastAsManyDays) {
    const auto basic = Info(36, Span(2300, 0, 500, 2), 14);
    const QString text =
        QStringLiteral("Invalid argument objLongerEarliestSignOnInfo must be greater than objEarliestSignOnRestInfo.");
    for (const auto& longer : {Info(36, Span(2300, 0, 500, 3), 21), Info(72, Span(2300, 0, 500, 3), 13)}) {
        EarliestSignOnRestPeriod rest;
        kyttest::ExpectKytError([&] { rest.Initialize(basic, longer); }, kInvalidArgument, text);
    }
    EXPECT_TRUE(Info(37, nullptr, 14)->IsGreaterThan(*basic));
    EXPECT_FALSE(basic->IsGreaterThan(*basic));
}

// A crew member who signs off at 2330 after a duty every day and then has days off: the two (or three) local
// nights after the sign-off count, wherever in the rest they fall, so the rest is had some three days later, not
// once the week of duties has left the window.
TEST(RestPeriodCriteriaTest, ARestThatBeginsLateInTheDayHasTheNightsThatFollow) {
    using Rule = std::function<std::shared_ptr<EarliestSignOnResult>(const QString&, double)>;
    const struct {
        const char* label;
        CAOSetupEnum setup;
        Rule rule;
        int days;  // after day 0, at the time below
        int hhmm;
    } cases[] = {
        {"Appendix 4 8.5", dbCAO481Appendix4,
         [](const QString& name, double date) {
             return CAO481Appendix4().EarliestSignOn36HoursOver2LateNightRestInPast7Days(name, date);
         },
         3, 500},
        {"Appendix 1 4.2 (a)", dbCAO481Appendix1,
         [](const QString& name, double date) {
             return CAO481Appendix1().EarliestSignOn36HoursOver2LateNightRestInPast7Days(name, date);
         },
         3, 700},  // not before the day's duty window opens
        // Assumed days off must give the longer rest: 72 hours over three nights.
        {"Appendix 4B 5.4", dbCAO481Appendix4B,
         [](const QString& name, double date) {
             return CAO481Appendix4B().EarliestSignOnConsecutiveLocalNightsRest(name, date);
         },
         4, 500},
        {"Appendix 5 5.2", dbCAO481Appendix5,
         [](const QString& name, double date) {
             return CAO481Appendix5().EarliestSignOnConsecutiveLocalNightsRest(name, date);
         },
         4, 500},
        {"Appendix 6 7.2", dbCAO481Appendix6,
         [](const QString& name, double date) {
             return CAO481Appendix6().EarliestSignOn36HoursOver2LateNightRestInPast7Days(name, date);
         },
         3, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CrewDays crew(c.setup);
        for (int day = -25; day <= 0; ++day) crew.Store({.day = day, .duties = "1430-2330"});
        EXPECT_EQ(Stamp(c.rule(crew.Name(), CrewDays::Date(0))->TheDate),
                  Stamp(CrewDays::Date(c.days) + (c.hhmm / 100) / 24.0 + (c.hhmm % 100) / 1440.0));
    }
}

}  // namespace
