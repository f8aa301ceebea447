// The Appendix 4B rule set, as tables of days and the limits, texts and dates they give.
#include "kytdb/rulesets/CAO481Appendix4B.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QStringList>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/data/DayWarnings.h"
#include "kytdb/regulation/EarliestSignOnInput.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/regulation/LatestSignOffInput.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/rulesets/BuiltInRegulationFactory.h"
#include "kytdb/rulesets/CAO481Appendix4BDuty1Limit.h"
#include "kytdb/rulesets/CAO481Appendix4BRestPeriod.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"
#include "kytdb/settings/PilotTotalHoursRemaining.h"
#include "kytdb/settings/PilotTotals.h"
#include "tests/kytdb/rulesets/RuleTestSupport.h"
#include "tests/support/CrewDays.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::CrewDay;
using kyttest::CrewDays;
using ruletest::Stamp;

namespace {

// The literal is above the range of a signed 32-bit integer, so C++ gives it an unsigned type. The
// explicit cast yields the negative code that the thrown errors are compared with, and the same
// holds for the constant below.
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);
constexpr int32_t kObjectIsNothing = static_cast<int32_t>(0x80040009);
const QString kFirstDutyMustBeSet = QStringLiteral("Invalid argument First duty must be set");

constexpr auto kSingle = dbCrewConfigurationSinglePilot;
constexpr auto kMulti = dbCrewConfigurationMultiPilot;
// A value outside the two named configurations. It drives the branch for a crew that matches no
// column of the tables, where limits come out as 0 rather than as an error.
constexpr auto kOtherCrew = static_cast<CrewConfigurationType>(2);
constexpr auto kNoRest = dbDutyRestNoAccomodation;
constexpr auto kSleeping = dbDutyRestAtSleepingAccomodation;
constexpr auto kResting = dbDutyRestAtRestingAccomodation;

// The multi-line rule texts break with carriage return and line feed, so the tests split on this
// pair. Splitting on a bare line feed would leave a carriage return at the end of each line and
// the comparisons would fail.
const QString kCrLf = QStringLiteral("\r\n");

// Times are hhmm integers, and a pair of two zeros stands for an absent duty. Leaving out the
// second pair therefore gives a single duty, while Duties(0, 0, 1300, 1700) gives a second duty
// without a first. A sign-on of 0 with a real sign-off, as in Duties(0, 800), is still a duty that
// starts at midnight.
DutyTimes Duties(int16_t on1, int16_t off1, int16_t on2 = 0, int16_t off2 = 0) {
    DutyTimes duties;
    duties.Initialize(kyttest::Pair(on1, off1), kyttest::Pair(on2, off2));
    return duties;
}

// The rules add their reasons to the object they are given, so a caller that wants the texts of
// one call needs a fresh one or must clear it first. Passing nullptr instead asks for the number
// without reasons.
std::shared_ptr<InfoAggregator> NewInfo() {
    return std::make_shared<InfoAggregator>();
}

QStringList Texts(const InfoAggregator& info) {
    return info.Enumerator();
}

// The moment hhmm on the day counted from day 0, as a date stamp.
QString At(int day, int hhmm) {
    // The last two digits of hhmm are minutes, so they must be split off before the value becomes
    // a fraction of a day. At(1, 958) gives 9 * 60 + 58 = 598 minutes, hence day 1 plus 598 /
    // 1440. Dividing hhmm by 2400 would give a different moment.
    return Stamp(CrewDays::Date(day) + ((hhmm / 100) * 60 + hhmm % 100) / 1440.0);
}

// The stored days of one crew member under Appendix 4B, the dates of short dates pinned to one locale.
class Appendix4BDaysTest : public ::testing::Test {
protected:
    // Some reasons end in a short date, written day first here. Without the pinned default the
    // expected texts would depend on the machine that runs the tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); }
    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    const QString& Name() const { return crew.Name(); }
    static double Date(int day) { return CrewDays::Date(day); }

    // The days are stored under this crew member's name, and the rules find them again by Name()
    // and a date. A test must therefore store its days before it asks a rule that looks back, and
    // day numbers count from the same day 0 in both places.
    CrewDays crew{dbCAO481Appendix4B};
    CAO481Appendix4B rules;

private:
    // A default-constructed QLocale takes the default in force at that moment. The member is built
    // with the fixture, before SetUp changes the default, so TearDown can put the earlier one
    // back.
    QLocale m_previousLocale;
};

// ---- Tables 1.1 and 1.2 ----

TEST(CAO481Appendix4BTables, LimitsByLocalSignOnAndCrewColumnWithBothTextForms) {
    struct Case {
        int16_t on, off;
        CrewConfigurationType crew;
        // The sector count picks the column for a multi-pilot crew: the rows with 0 and 2 sectors
        // quote "Multi-pilot", those with 3 and 4 quote "Multi-pilot with 3+ sectors".
        int16_t sectors;
        // FDP limits come in half hours and need a float, while the flight limits of the table are
        // whole hours. Both are exactly representable, so plain equality is enough for them.
        float fdp;
        const char* fdpText;
        int16_t flight;
        const char* flightText;
    };
    // Most rows sit on the first or last minute of a sign-on band, such as 0459 against 0500 and
    // 0600 against 0659, so a band edge moved by a minute shows up. The band 1600 to 0459 wraps
    // past midnight: sign-ons of 1600, 0000 and 0459 all belong to it, and a simple from-to
    // comparison would miss the two early ones.
    const std::vector<Case> cases{
        {459, 1200, kSingle, 0, 10.5f,
         "CAO 48.1 Appendix 4B - 1.1; Single-pilot - local time at start of FDP 1600 – 0459 then 10.5 max FDP hours.",
         8,
         "CAO 48.1 Appendix 4B - 1.2; Single-pilot - local time at start of FDP: 1600 – 0459 then max of 8 flight "
         "hours."},
        {500, 1200, kMulti, 2, 12.0f,
         "CAO 48.1 Appendix 4B - 1.1; Multi-pilot - local time at start of FDP 0500 – 0559 then 12 max FDP hours.", 10,
         "CAO 48.1 Appendix 4B - 1.2; Multi-pilot - local time at start of FDP: 0500 – 0559 then max of 10 flight "
         "hours."},
        {600, 1200, kMulti, 3, 12.5f,
         "CAO 48.1 Appendix 4B - 1.1; Multi-pilot with 3+ sectors - local time at start of FDP 0600 – 0659 then 12.5 "
         "max FDP hours.",
         10,
         "CAO 48.1 Appendix 4B - 1.2; Multi-pilot with 3+ sectors - local time at start of FDP: 0600 – 0659 then max "
         "of 10 flight hours."},
        {659, 1200, kSingle, 1, 11.5f,
         "CAO 48.1 Appendix 4B - 1.1; Single-pilot - local time at start of FDP 0600 – 0659 then 11.5 max FDP hours.",
         9,
         "CAO 48.1 Appendix 4B - 1.2; Single-pilot - local time at start of FDP: 0600 – 0659 then max of 9 flight "
         "hours."},
        {700, 1500, kSingle, 0, 12.0f,
         "CAO 48.1 Appendix 4B - 1.1; Single-pilot - local time at start of FDP 0700 – 1159 then 12 max FDP hours.", 10,
         "CAO 48.1 Appendix 4B - 1.2; Single-pilot - local time at start of FDP: 0700 – 1159 then max of 10 flight "
         "hours."},
        {1159, 1800, kMulti, 4, 13.0f,
         "CAO 48.1 Appendix 4B - 1.1; Multi-pilot with 3+ sectors - local time at start of FDP 0700 – 1159 then 13 "
         "max FDP hours.",
         11,
         "CAO 48.1 Appendix 4B - 1.2; Multi-pilot with 3+ sectors - local time at start of FDP: 0700 – 1159 then max "
         "of 11 flight hours."},
        {1200, 1800, kMulti, 0, 13.0f,
         "CAO 48.1 Appendix 4B - 1.1; Multi-pilot - local time at start of FDP 1200 – 1459 then 13 max FDP hours.", 10,
         "CAO 48.1 Appendix 4B - 1.2; Multi-pilot - local time at start of FDP: 1200 – 1459 then max of 10 flight "
         "hours."},
        {1459, 2000, kSingle, 0, 11.0f,
         "CAO 48.1 Appendix 4B - 1.1; Single-pilot - local time at start of FDP 1200 – 1459 then 11 max FDP hours.", 9,
         "CAO 48.1 Appendix 4B - 1.2; Single-pilot - local time at start of FDP: 1200 – 1459 then max of 9 flight "
         "hours."},
        {1530, 2000, kMulti, 3, 11.5f,
         "CAO 48.1 Appendix 4B - 1.1; Multi-pilot with 3+ sectors - local time at start of FDP 1500 – 1559 then 11.5 "
         "max FDP hours.",
         10,
         "CAO 48.1 Appendix 4B - 1.2; Multi-pilot with 3+ sectors - local time at start of FDP: 1500 – 1559 then max "
         "of 10 flight hours."},
        {1600, 2200, kMulti, 2, 11.0f,
         "CAO 48.1 Appendix 4B - 1.1; Multi-pilot - local time at start of FDP 1600 – 0459 then 11 max FDP hours.", 9,
         "CAO 48.1 Appendix 4B - 1.2; Multi-pilot - local time at start of FDP: 1600 – 0459 then max of 9 flight "
         "hours."},
        {0, 800, kSingle, 0, 10.5f,
         "CAO 48.1 Appendix 4B - 1.1; Single-pilot - local time at start of FDP 1600 – 0459 then 10.5 max FDP hours.",
         8,
         "CAO 48.1 Appendix 4B - 1.2; Single-pilot - local time at start of FDP: 1600 – 0459 then max of 8 flight "
         "hours."},
    };
    const CAO481Appendix4B rules;
    for (const Case& c : cases) {
        const DutyTimes duties = Duties(c.on, c.off);
        // Each limit gets its own collector because the expected list holds exactly one text. With
        // a shared one the flight text would be added behind the FDP text and the second
        // comparison would fail.
        const auto fdpInfo = NewInfo();
        EXPECT_EQ(rules.GetMaxDutyBaseHours(duties, c.crew, c.sectors, fdpInfo), c.fdp) << c.on;
        // The band is written with an en dash, which takes several bytes in UTF-8, so the expected
        // text is decoded explicitly before it is compared.
        EXPECT_EQ(Texts(*fdpInfo), QStringList{QString::fromUtf8(c.fdpText)}) << c.on;
        const auto flightInfo = NewInfo();
        EXPECT_EQ(rules.GetMaxFlightHours(duties, c.crew, c.sectors, flightInfo), c.flight) << c.on;
        EXPECT_EQ(Texts(*flightInfo), QStringList{QString::fromUtf8(c.flightText)}) << c.on;
        // When the crew member is not fit for an extension, the full flight calculation adds
        // nothing and must equal the table value. The null collector shows that the number does
        // not depend on reasons being gathered.
        EXPECT_EQ(rules.GetMaxFlightHoursAll(duties, false, c.crew, c.sectors, nullptr), c.flight) << c.on;
    }
}

TEST(CAO481Appendix4BTables, FitForAnExtensionAddsHalfAnHourOfFlightTime) {
    const CAO481Appendix4B rules;
    const auto info = NewInfo();
    // A single pilot signing on at 0700 has 10 flight hours from table 1.2, and fitness adds 0.5,
    // giving 10.5. The reasons follow the order of the calculation: the table text at index 0,
    // then the extension text at index 1.
    EXPECT_EQ(rules.GetMaxFlightHoursAll(Duties(700, 1500), true, kSingle, 0, info), 10.5f);
    ASSERT_EQ(info->Enumerator().size(), 2);
    EXPECT_EQ(info->Enumerator()[1],
              "CAO 48.1 Appendix 4B - 3.3; Despite the limits provided in the operations manual, the flight time limit "
              "for an FDP may be extended by not more than 30 minutes if: \r\n"
              "  (a) it is operationally necessary in order to complete the duty; and \r\n"
              "  (b) the FCM, or each FCM, considers himself or herself fit for the extension. (+0.5 hour).");
}

TEST(CAO481Appendix4BTables, NoDutyOtherCrewAndAMissingFirstDuty) {
    const CAO481Appendix4B rules;
    // No duty: no flight time and no FDP, and nothing to explain.
    const auto info = NewInfo();
    const auto references = NewInfo();
    // Fitness is set here, yet the result stays 0: without a duty the half hour is not added. This
    // differs from the unknown crew further down, which has a duty and does get it.
    EXPECT_EQ(rules.GetMaxFlightHoursAll(DutyTimes(), true, kSingle, 0, info), 0.0f);
    EXPECT_EQ(rules.GetMaxDutyHoursAll("Nobody", CrewDays::Date(0), DutyTimes(), kNoRest, kSingle, true, true, 0, info,
                                       references),
              0.0f);
    EXPECT_TRUE(info->IsEmpty());
    EXPECT_TRUE(references->IsEmpty());

    // A crew that is neither single nor multi pilot has no limits and no texts, but the fit-for-extension half hour.
    const DutyTimes duties = Duties(700, 1500);
    EXPECT_EQ(rules.GetMaxDutyBaseHours(duties, kOtherCrew, 0, info), 0.0f);
    EXPECT_EQ(rules.GetMaxFlightHours(duties, kOtherCrew, 0, info), 0);
    EXPECT_EQ(rules.GetMaxFlightHoursAll(duties, false, kOtherCrew, 0, info), 0.0f);
    EXPECT_TRUE(info->IsEmpty());
    // The table gives 0 and fitness adds 0.5, so the total is 0.5 and the extension text is the
    // single reason. The collector can be reused because the calls before it left it empty, which
    // the line above has just checked.
    EXPECT_EQ(rules.GetMaxFlightHoursAll(duties, true, kOtherCrew, 0, info), 0.5f);
    EXPECT_EQ(info->Enumerator().size(), 1);

    // A second duty without a first.
    const DutyTimes secondOnly = Duties(0, 0, 1300, 1700);
    // The call is wrapped in a lambda so that the helper can run it and catch the error itself.
    // Both table lookups and both full calculations must refuse this input with the same code and
    // text, because a limit is chosen by the first duty's sign-on and there is none.
    kyttest::ExpectKytError([&] { rules.GetMaxDutyBaseHours(secondOnly, kSingle, 0, nullptr); }, kInvalidArgument,
                            kFirstDutyMustBeSet);
    kyttest::ExpectKytError([&] { rules.GetMaxFlightHours(secondOnly, kMulti, 0, nullptr); }, kInvalidArgument,
                            kFirstDutyMustBeSet);
    kyttest::ExpectKytError([&] { rules.GetMaxFlightHoursAll(secondOnly, false, kSingle, 0, nullptr); },
                            kInvalidArgument, kFirstDutyMustBeSet);
    kyttest::ExpectKytError(
        [&] {
            rules.GetMaxDutyHoursAll("Nobody", CrewDays::Date(0), secondOnly, kNoRest, kSingle, false, false, 0,
                                     nullptr, nullptr);
        },
        kInvalidArgument, kFirstDutyMustBeSet);
}

// ---- Split duty and extensions that need no stored days ----

TEST(CAO481Appendix4BSplitDuty, IncreasesAdditionsAndTheStoredReductionAtTheirLimits) {
    // Each row is put through both split-duty rules, so it carries the result and the text ending
    // for each. An empty ending means that the rule must add no reason. The reduction and the
    // 16-hour answer come from separate methods that take no collector.
    struct Case {
        const char* label;
        DutyTimes duties;
        DutyRestLocationType rest;
        float sleepingIncrease;
        const char* sleepingEnd;
        float restingAddition;
        const char* restingEnd;
        float reduction;
        bool within16;
    };
    // Single pilot signing on at 0700: an FDP limit of 12 hours.
    const std::vector<Case> cases{
        {"2 hours sleeping", Duties(700, 900, 1100, 1500), kSleeping, 2.0f, "(2 hours).", 0, "", -1.0f, true},
        {"2 hours resting", Duties(700, 900, 1100, 1500), kResting, 0, "", 1.0f, "(+1 hour).", 0, true},
        {"3 hours resting", Duties(700, 900, 1200, 1600), kResting, 0, "", 1.5f, "(+1.5 hours).", 0, true},
        {"2.5 hours sleeping", Duties(700, 900, 1130, 1500), kSleeping, 2.5f, "(2.5 hours).", 0, "", -1.25f, true},
        {"2 hours 1 minute", Duties(700, 900, 1101, 1500), kSleeping, 121.0f / 60, "(2.016667 hours).", 0, "",
         -121.0f / 120, true},
        {"5 hours resting", Duties(700, 800, 1300, 1500), kResting, 0, "", 2.0f, "(+2 hours).", 0, true},
        {"1:59 sleeping", Duties(700, 900, 1059, 1500), kSleeping, 0, "", 0, "", 0, true},
        {"no accommodation", Duties(700, 900, 1200, 1600), kNoRest, 0, "", 0, "", 0, true},
        {"already increased", Duties(700, 1000, 1300, 2000), kSleeping, 0, "", 0, "", -1.5f, true},
        {"increased, resting", Duties(700, 1000, 1300, 2000), kResting, 0, "", 0, "", 0, true},
        {"16 hours", Duties(500, 600, 2200, 2300), kSleeping, 0, "", 0, "", -8.0f, true},
        {"16 hours 1 minute", Duties(500, 600, 2201, 2300), kSleeping, 0, "", 0, "", 0, false},
    };
    // The two increases vanish once the FDP is already an increased one. Duties of 0700-1000 and
    // 1300-2000 span 13 hours against a limit of 12, so neither rule adds hours, whereas the
    // reduction still takes half of the 3-hour rest, -1.5.
    const CAO481Appendix4B rules;
    for (const Case& c : cases) {
        const auto info = NewInfo();
        EXPECT_FLOAT_EQ(rules.MaxDutyHoursIncreaseWhenSplitDutyAtLeast2HoursAtSleepingAccommodation(c.duties, c.rest,
                                                                                                    kSingle, 0, info),
                        c.sleepingIncrease)
            << c.label;
        EXPECT_FLOAT_EQ(rules.MaxDutyHoursAdditionForSplitDutyAtRestAccomodation(c.duties, c.rest, kSingle, 0, info),
                        c.restingAddition)
            << c.label;
        // A row's rest location is sleeping, resting or neither, so at most one of the two endings
        // is filled in. Joining them gives the one expected ending, and the collector shared by
        // both calls must hold one text or none.
        const QString expectedEnd = QString::fromUtf8(c.sleepingEnd) + QString::fromUtf8(c.restingEnd);
        if (expectedEnd.isEmpty()) {
            EXPECT_TRUE(info->IsEmpty()) << c.label;
        } else {
            ASSERT_EQ(info->Enumerator().size(), 1) << c.label;
            EXPECT_TRUE(info->GetFirst().endsWith(expectedEnd)) << c.label << ": " << info->GetFirst().toStdString();
        }
        EXPECT_FLOAT_EQ(rules.GetDutyHoursSleepSplitDutyReduction(c.duties, c.rest), c.reduction) << c.label;
        // Despite the name, a rest of exactly 16 hours still counts: 0600 to 2200 is accepted and
        // 0600 to 2201 is not. The rest location plays no part, since the method receives the
        // duties alone.
        EXPECT_EQ(rules.SplitDutyRestPeriodLessThan16Hours(c.duties), c.within16) << c.label;
    }

    const auto info = NewInfo();
    rules.MaxDutyHoursIncreaseWhenSplitDutyAtLeast2HoursAtSleepingAccommodation(Duties(700, 900, 1100, 1500), kSleeping,
                                                                                kSingle, 0, info);
    EXPECT_EQ(info->GetSingle(),
              "CAO 48.1 Appendix 4B - 2.1; If an FDP contains a split-duty rest period of at least 2 consecutive hours "
              "with access to suitable sleeping accommodation, the FDP worked out under clause 1 may be increased by "
              "the duration of the split-duty rest period. (2 hours).");
    EXPECT_TRUE(rules.RemainingDutyHoursAtSplitDutyRestPeriodLessThanMaxDutyHoursAtTime());
    // Without a second duty there is no split-duty rest to measure, and the answer is false. A
    // caller must not read false as "the rest was too long" unless it knows that the duty was
    // split.
    EXPECT_FALSE(rules.SplitDutyRestPeriodLessThan16Hours(Duties(700, 1500)));
}

TEST(CAO481Appendix4BExtensions, UnforeseenCircumstancesStopAt16Hours) {
    struct Case {
        // The limit in hours as it stands before this extension, that is, after the steps that
        // came earlier in the calculation. It decides how much room is left below 16 hours.
        float current;
        bool fit;
        CrewConfigurationType crew;
        float extension;
        const char* end;
    };
    // The extension is the smaller of the crew's allowance, 1 hour for a single pilot and 2 for a
    // multi-pilot crew, and the room left below 16. From 15.5 a multi-pilot crew gets 0.5 instead
    // of 2. At 16 there is no room, and at 17 the result is 0 rather than a negative number that
    // would cut the limit.
    const std::vector<Case> cases{
        {15.5f, true, kMulti, 0.5f, "(+0.5 hour)."},
        {16.0f, true, kMulti, 0, ""},
        {17.0f, true, kMulti, 0, ""},
        {12.0f, true, kSingle, 1.0f, "(+1 hour)."},
        {10.0f, true, kMulti, 2.0f, "(+2 hours)."},
        {12.0f, false, kMulti, 0, ""},
        {10.0f, true, kOtherCrew, 0, ""},
    };
    const CAO481Appendix4B rules;
    for (const Case& c : cases) {
        const auto info = NewInfo();
        EXPECT_EQ(
            rules.MaxDutyHoursExtensionUnforseenCircumstancesMaxDutyHoursExtension(c.current, c.fit, c.crew, info),
            c.extension)
            << c.current;
        // An extension of 0 must leave no reason behind, or the user would read about an extension
        // that was not granted.
        if (*c.end == '\0') {
            EXPECT_TRUE(info->IsEmpty()) << c.current;
        } else {
            EXPECT_TRUE(info->GetSingle().startsWith("CAO 48.1 Appendix 4B - 3.1; ")) << c.current;
            EXPECT_TRUE(info->GetSingle().endsWith(
                QStringLiteral("provided the extended FDP does not exceed 16 hours. ") + QString::fromUtf8(c.end)))
                << c.current;
        }
    }
}

// ---- Increased FDPs: subclauses 1.3 and 1.4 ----

TEST_F(Appendix4BDaysTest, IncreasedFdpConditionsAtTheirBoundaries) {
    // A single pilot signing on at 0700 to 0800 may work 12 hours; 13 hours make an increased FDP.
    const QString fewer = QStringLiteral(
        "CAO 48.1 Appendix 4B - 1.4 (a); There are 2 or more increased FDP in the last "
        "7 days.");
    // The date that completes this text is that of the increased FDP, day 0 in its row. The text
    // for the rest afterwards works the same way and names day -1, the increased FDP, and not the
    // day that began too soon.
    const QString before = QStringLiteral(
        "CAO 48.1 Appendix 4B - 1.4 (b); A duty time has been exceeded without a "
        "preceeding 12 hour rest on ");
    const QString after = QStringLiteral(
        "CAO 48.1 Appendix 4B - 1.4 (c); A duty time has been exceeded without a "
        "subsequent 12 hour rest on ");
    struct Case {
        const char* label;
        std::vector<CrewDay> days;
        QString failure;  // empty when the conditions hold
    };
    // The rows step over each boundary by one minute or one day. The week is day -6 to day 0, so
    // an increased FDP on day -7 no longer counts. From 2000 to 0800 is exactly 12 hours and
    // passes, while a sign-off at 2001 or a sign-on at 0759 leaves 11:59 and fails. The last row
    // has just 10 hours before day 1, but days after the work date are not looked at.
    const std::vector<Case> cases{
        {"two increased", {{-6, "0700-2000"}, {-4, "0700-2000"}}, ""},
        {"three increased", {{-6, "0700-2000"}, {-4, "0700-2000"}, {-2, "0700-2000"}}, fewer},
        {"third one outside the week", {{-7, "0700-2000"}, {-4, "0700-2000"}, {-2, "0700-2000"}}, ""},
        {"12 hours before", {{-1, "1000-2000"}, {0, "0800-2100"}}, ""},
        {"11:59 before", {{-1, "1000-2001"}, {0, "0800-2100"}}, before + "15/3/23"},
        {"12 hours after", {{-1, "0700-2000"}, {0, "0800-1000"}}, ""},
        {"11:59 after", {{-1, "0700-2000"}, {0, "0759-1000"}}, after + "14/3/23"},
        {"after the work date is not known yet", {{0, "0700-2000"}, {1, "0600-1000"}}, ""},
    };
    for (const Case& c : cases) {
        // Replacing the whole range from day -8 to day 1 also removes what the row before stored.
        // The range must cover each day number used in the rows, otherwise leftovers would be
        // counted as further increased FDPs.
        crew.Replace(-8, 1, c.days);
        const auto info = NewInfo();
        const bool holds = rules.MaxDutyHoursIncreasedWhen12HourSurroundingRestPeriod(Name(), Date(0), info);
        EXPECT_EQ(holds, c.failure.isEmpty()) << c.label;
        const QStringList texts = Texts(*info);
        // This has to stop the test when it fails, because the next lines call last() on the list,
        // which is not allowed on an empty one.
        ASSERT_FALSE(texts.isEmpty()) << c.label;
        EXPECT_TRUE(texts.last().startsWith("CAO 48.1 Appendix 4B - 1.4; For subclause 1.3: \r\n  (a) ")) << c.label;
        const auto warning = rules.MaxDutyHoursIncreasedWhen12HourSurroundingRestPeriodWarning(Name(), Date(0));
        // The ceiling falls to 0 when the conditions fail. That 0 means that no increased limit is
        // available, so a caller must fall back on the table and not treat it as a limit of no
        // hours.
        const int16_t ceiling = rules.MaxDutyHoursCeilingDueToAppropriateRestPeriods(Name(), Date(0), kMulti, nullptr);
        if (c.failure.isEmpty()) {
            EXPECT_EQ(texts.size(), 1) << c.label;
            EXPECT_EQ(warning, nullptr) << c.label;
            EXPECT_EQ(ceiling, 14) << c.label;
        } else {
            // The failed condition comes first and the full clause last. The warning joins the
            // same two texts with a blank line between them, so a change to the wording or the
            // order shows in both places.
            EXPECT_EQ(texts, (QStringList{c.failure, texts.last()})) << c.label;
            ASSERT_NE(warning, nullptr) << c.label;
            EXPECT_EQ(warning->Description(), c.failure + "\r\n\r\n" + texts.last()) << c.label;
            EXPECT_EQ(ceiling, 0) << c.label;
        }
    }
}

TEST_F(Appendix4BDaysTest, TheIncreasedFdpLimitByCrew) {
    // No days are stored in this test, so the conditions hold and the crew alone decides. The
    // unknown crew gets 0 but still receives the explanation, as the text is checked for all
    // three.
    const std::vector<std::pair<CrewConfigurationType, int16_t>> cases{{kSingle, 12}, {kMulti, 14}, {kOtherCrew, 0}};
    for (const auto& [configuration, limit] : cases) {
        const auto info = NewInfo();
        EXPECT_EQ(rules.MaxDutyHoursCeilingDueToAppropriateRestPeriods(Name(), Date(0), configuration, info), limit);
        // One reason carries both clauses: three lines of subclause 1.3, an empty line, then five
        // lines of subclause 1.4, nine in all. The count is asserted because the lines are then
        // read by index.
        const QStringList lines = info->GetSingle().split(kCrLf);
        ASSERT_EQ(lines.size(), 9);
        EXPECT_TRUE(lines[0].startsWith("CAO 48.1 Appendix 4B - 1.3; ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(": "));
        EXPECT_EQ(lines[1], "  (a) for a single-pilot operation — 12 hours; and ");
        EXPECT_EQ(lines[2], "  (b) for any multi-pilot operation — 14 hours. ");
        EXPECT_EQ(lines[3], "");
        // In this joined text the line ends directly after the colon, while the stand-alone text
        // of the same subclause, checked in the test above, has a space before the line break. The
        // two forms are separate, so changing one does not change the other.
        EXPECT_EQ(lines[4], "CAO 48.1 Appendix 4B - 1.4; For subclause 1.3:");
        EXPECT_EQ(lines[5],
                  "  (a) there must be no more than 2 increased FDPs in any 168 consecutive hour period; and");
        EXPECT_EQ(
            lines[8],
            "  (d) an increased FDP must not be further increased by a split-duty rest period under clause 2, but "
            "it may be extended under clause 3.");
    }
}

// ---- The day's maximum FDP ----

TEST_F(Appendix4BDaysTest, TheDaysMaximumFdpIsBuiltInLayers) {
    // Three FDPs of 13 hours within the week break condition (a) of subclause 1.4. Rows that use
    // this week therefore lose the increased limit and show the calculation starting from table
    // 1.1.
    const std::vector<CrewDay> threeIncreased{{-6, "0700-2000"}, {-4, "0700-2000"}, {-2, "0700-2000"}};
    struct Case {
        const char* label;
        std::vector<CrewDay> week;
        DutyTimes duties;
        DutyRestLocationType rest;
        CrewConfigurationType crew;
        int16_t sectors;
        bool fit, urgent;
        float maxHours;
        std::vector<const char*> reasons;  // the start of each reason, then its end after a '|'
    };
    // The base is the table limit, or the increased one when its conditions hold, and then the 1.3
    // text takes the place of the 1.1 text. Split duty, clause 3.1 and clause 3.1A follow in that
    // order, up to 16 hours. The urgent split duty goes 10.5 + 2 + 1 = 13.5, which leaves 2.5 for
    // clause 3.1A. The multi-pilot crew has 14 + 2 = 16 after clause 3.1, so the urgent step adds
    // neither hours nor a reason.
    const std::vector<Case> cases{
        // The worked example: 10.5, raised to 12 under subclause 1.3, 1 hour for clause 3.1 and 3 for clause 3.1A.
        {"worked example",
         {},
         Duties(1530, 2000),
         kNoRest,
         kSingle,
         0,
         true,
         true,
         16.0f,
         {"CAO 48.1 Appendix 4B - 1.3; |it may be extended under clause 3.", "CAO 48.1 Appendix 4B - 3.1; |(+1 hour).",
          "CAO 48.1 Appendix 4B - 3.1A (c); |(+3 hours)."}},
        {"no flags",
         {},
         Duties(1530, 2000),
         kNoRest,
         kSingle,
         0,
         false,
         false,
         12.0f,
         {"CAO 48.1 Appendix 4B - 1.3; |"}},
        {"urgent but not fit",
         {},
         Duties(1530, 2000),
         kNoRest,
         kSingle,
         0,
         false,
         true,
         12.0f,
         {"CAO 48.1 Appendix 4B - 1.3; |"}},
        {"no increased limit",
         threeIncreased,
         Duties(1530, 2000),
         kNoRest,
         kSingle,
         0,
         false,
         false,
         10.5f,
         {"CAO 48.1 Appendix 4B - 1.1; Single-pilot - local time at start of FDP 1500 – 1559 then 10.5 max FDP "
          "hours.|"}},
        // Without the increased limit an urgent operation still reaches 4 hours beyond the table.
        {"urgent without the increased limit",
         threeIncreased,
         Duties(1530, 2000),
         kNoRest,
         kSingle,
         0,
         true,
         true,
         14.5f,
         {"CAO 48.1 Appendix 4B - 1.1; |", "CAO 48.1 Appendix 4B - 3.1; |(+1 hour).",
          "CAO 48.1 Appendix 4B - 3.1A (c); |(+3 hours)."}},
        {"urgent beyond a split duty",
         threeIncreased,
         Duties(1530, 1600, 1800, 2000),
         kSleeping,
         kSingle,
         0,
         true,
         true,
         16.0f,
         {"CAO 48.1 Appendix 4B - 1.1; |", "CAO 48.1 Appendix 4B - 2.1; |(2 hours).",
          "CAO 48.1 Appendix 4B - 3.1; |(+1 hour).", "CAO 48.1 Appendix 4B - 3.1A (d); |(+2.5 hours)."}},
        {"resting split duty",
         threeIncreased,
         Duties(700, 900, 1200, 1600),
         kResting,
         kMulti,
         2,
         false,
         false,
         15.5f,
         {"CAO 48.1 Appendix 4B - 1.1; |", "CAO 48.1 Appendix 4B - 2.4; |(+1.5 hours)."}},
        {"multi pilot reaches 16 by clause 3.1",
         {},
         Duties(800, 1200),
         kNoRest,
         kMulti,
         2,
         true,
         true,
         16.0f,
         {"CAO 48.1 Appendix 4B - 1.3; |", "CAO 48.1 Appendix 4B - 3.1; |(+2 hours)."}},
        {"other crew", {}, Duties(800, 1200), kSleeping, kOtherCrew, 0, true, true, 0.0f, {}},
    };
    for (const Case& c : cases) {
        // Only the surrounding week is stored. The duties of the day itself are passed to the
        // calculation as an argument, which is how a limit can be worked out for a duty that has
        // not been saved yet.
        crew.Replace(-8, 0, c.week);
        const auto info = NewInfo();
        const auto references = NewInfo();
        EXPECT_FLOAT_EQ(rules.GetMaxDutyHoursAll(Name(), Date(0), c.duties, c.rest, c.crew, c.fit, c.urgent, c.sectors,
                                                 info, references),
                        c.maxHours)
            << c.label;
        const QStringList texts = Texts(*info);
        // The reasons are indexed in step with the expected ones below, so the sizes must match
        // before the loop starts. On a mismatch the joined texts are printed to show which layer
        // is extra or absent.
        ASSERT_EQ(texts.size(), static_cast<qsizetype>(c.reasons.size()))
            << c.label << ": " << info->Join("|").toStdString();
        for (size_t i = 0; i < c.reasons.size(); ++i) {
            // Each expected reason needs its separator, because the part after it is read without
            // a check. A part left empty matches any text, so a row can pin the beginning alone.
            const QStringList ends = QString::fromUtf8(c.reasons[i]).split('|');
            EXPECT_TRUE(texts[i].startsWith(ends[0])) << c.label << " " << i << ": " << texts[i].toStdString();
            EXPECT_TRUE(texts[i].endsWith(ends[1])) << c.label << " " << i << ": " << texts[i].toStdString();
        }
        // The pointer to clause 3 goes into the second collector and not among the reasons. It
        // appears once in each row, even where no extension is granted or the crew has no limit.
        EXPECT_EQ(Texts(*references),
                  QStringList{"Please refer to CAO 48.1 Appendix 4B Clause 3 - Extensions. You can continue entering "
                              "your data and ignore this warning."})
            << c.label;
    }
}

TEST_F(Appendix4BDaysTest, TheInterfaceReadsTheDayFromTheCalculators) {
    // The factory hands out the general interface, and the cast proves which rule set is behind
    // it. The calculators below receive that interface, so this test covers the route from the
    // day's data to the rules.
    const auto regulation = BuiltInRegulationFactory()->CreateRegulation(dbCAO481Appendix4B);
    ASSERT_NE(std::dynamic_pointer_cast<CAO481Appendix4B>(regulation), nullptr);

    DutyDayMaxHoursCalculator duty;
    // The calculator is given the day before as well as the duties of the day, and can thus place
    // the day among the stored ones. With the same inputs as the worked example above it must
    // reach the same figure: 10.5 raised to 12, plus 1, plus 3.
    duty.Initialize2(regulation, Date(0), std::make_shared<DutyTimes>(Duties(1530, 2000)), kNoRest, true, true, kSingle,
                     0, *crew.Day(-1));
    const auto reasons = NewInfo();
    const auto references = NewInfo();
    EXPECT_EQ(duty.CalculateMaxDutyHours(reasons, references), 16.0f);
    EXPECT_EQ(reasons->Enumerator().size(), 3);
    // A direct call to the rules fills the references, but through the calculator the collector
    // stays empty. Code that shows references must not expect them from this route.
    EXPECT_TRUE(references->IsEmpty());

    FlightDayMaxHoursCalculator flight;
    flight.Initialize(regulation, std::make_shared<DutyTimes>(Duties(700, 1500)), true, true, kMulti, 3);
    const auto flightReasons = NewInfo();
    // Three sectors put the multi-pilot crew in the 3+ column, where a 0700 sign-on allows 11
    // flight hours. The half hour for fitness makes it 11.5.
    EXPECT_EQ(flight.CalculateMaxFlightHours(flightReasons), 11.5f);
    EXPECT_TRUE(flightReasons->GetFirst().startsWith("CAO 48.1 Appendix 4B - 1.2; Multi-pilot with 3+ sectors"));
}

// The duty pane stores the duty day less half a split-duty rest at sleeping accommodation.
TEST_F(Appendix4BDaysTest, ASleepingSplitDutyShortensTheStoredDutyDay) {
    crew.Store({{.day = 0, .duties = "0700-0900 1200-1600", .rest = kSleeping},
                {.day = 1, .duties = "0700-0900 1200-1600", .rest = kResting}});
    // Both days run from 0700 to 1600, 9 hours with a 3-hour break. Sleeping accommodation takes
    // off half the break, 9 - 1.5 = 7.5, while resting accommodation leaves the 9 hours whole.
    EXPECT_FLOAT_EQ(crew.Day(0)->DutyDay(), 7.5f);
    EXPECT_FLOAT_EQ(crew.Day(1)->DutyDay(), 9.0f);
}

// ---- Off-duty periods: clause 5 ----

TEST_F(Appendix4BDaysTest, OffDutyHoursTakeTheShorterParagraphInBold) {
    struct Case {
        const char* label;
        CrewDay day;
        int earliestDay, earliestTime;
        // True when paragraph (a) gives the earlier sign-on and is therefore the one set in bold,
        // false for paragraph (b).
        bool paragraphA;
    };
    // The results follow from 8 hours under (a) and 10 under (b), plus displacement, plus the time
    // over 12 hours, plus 1 hour for each started half hour over 12. The result of (a) is not
    // earlier than 0600. Ending at 2259 after 12:59, (a) gives 8 + 0:59 + 2 = 10:59, hence 0958,
    // against 1158 under (b). In the sleeping split row the 2-hour rest takes 1 hour off the
    // excess, moving 0900 to 0800.
    const std::vector<Case> cases{
        {"1600: (a) runs to 0600, (b) is shorter", {0, "0800-1600"}, 1, 200, false},
        {"2100: (a) stretched to 0600", {0, "1100-2100"}, 1, 600, true},
        {"2259: (a) with 59 minutes over 12 hours", {0, "1000-2259"}, 1, 958, true},
        {"2300: only (b)", {0, "1100-2300"}, 1, 900, false},
        {"0030: only (b)", {0, "1630-0030"}, 1, 1030, false},
        {"12.25 hours: (ii) 0.25 and (iv) 1", {0, "1215-0030"}, 1, 1145, false},
        {"13 hours: (ii) 1 and (iv) 2", {0, "1130-0030"}, 1, 1330, false},
        {"12.25 hours ending 2015", {0, "0800-2015"}, 1, 600, true},
        {"2 hours displacement", {.day = 0, .duties = "0800-1600", .displacement = {.hours = 2.0f}}, 1, 400, false},
        {"sleeping split rest eases (ii)",
         {.day = 0, .duties = "0500-0900 1100-1900", .rest = kSleeping},
         1,
         800,
         true},
        {"split rest without sleeping", {.day = 0, .duties = "0500-0900 1100-1900"}, 1, 900, true},
    };
    for (const Case& c : cases) {
        crew.Replace(-1, 0, {c.day});
        const auto result = rules.EarliestSignOnSleepAtNightOffDutyRest(Name(), Date(0));
        EXPECT_EQ(Stamp(result->TheDate), At(c.earliestDay, c.earliestTime)) << c.label;
        const QStringList lines = result->Description.split(kCrLf);
        // One opening line and five lines for each paragraph make 11. The indexes used below, 1
        // for the head of (a) and 7 for the first item of (b), depend on this layout.
        ASSERT_EQ(lines.size(), 11) << c.label;
        EXPECT_TRUE(lines[0].startsWith("CAO 48.1 Appendix 4B - 5.1; Immediately after an FDP, ")) << c.label;
        const QString a = QStringLiteral(
            "(a) if the off-duty period includes the period between 2300 and 0559 hours "
            "local time — the sum of:");
        const QString b = QStringLiteral("(i) 10hours; and");
        EXPECT_EQ(lines[1], c.paragraphA ? "  **" + a + "**" : "  " + a) << c.label;
        EXPECT_EQ(lines[7], c.paragraphA ? "    " + b : "    **" + b + "**") << c.label;
        // Bold is opened and closed on each line separately, so the five lines of the chosen
        // paragraph give ten markers. Any other count would mean that both paragraphs were marked,
        // or that a line was left open.
        EXPECT_EQ(result->Description.count("**"), 10) << c.label;
    }

    crew.Replace(-1, 0, {});
    const auto none = rules.EarliestSignOnSleepAtNightOffDutyRest(Name(), Date(0));
    // With no duty to rest from, the date is 0, which stands for no restriction. This rule then
    // leaves the description empty too, unlike the rules whose clause text is returned even
    // without a date.
    EXPECT_EQ(none->TheDate, 0.0);
    EXPECT_EQ(none->Description, "");
}

TEST_F(Appendix4BDaysTest, AnEarlySignOnQuotesTheWholeOffDutyClause) {
    // An FDP ending at 2100 allows a sign-on from 0600 the next morning, so 0559 is early by one
    // minute. The rule is asked about day 1, the day of the sign-on, and looks back to the FDP
    // before it.
    crew.Store({{0, "1100-2100"}, {1, "0559-1200"}});
    const auto warning = rules.EarliestSignOnSleepAtNightOffDutyRestWarning(Name(), Date(1));
    ASSERT_NE(warning, nullptr);
    const QString prefix = QStringLiteral("You have violated your rest period;\r\n\r\n");
    const QString suffix = QStringLiteral(
        "\r\n\r\nIn future, please check the earliest sign on / sign off pane before beginning any duty.");
    const QString text = warning->Description();
    ASSERT_TRUE(text.startsWith(prefix));
    ASSERT_TRUE(text.endsWith(suffix));
    const QStringList lines = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size()).split(kCrLf);
    ASSERT_EQ(lines.size(), 11);
    // The warning quotes the same clause as the sign-on pane but without bold markers, because no
    // paragraph has to be singled out here.
    EXPECT_FALSE(text.contains("**"));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(lines[i].endsWith(' ')) << i;
    // The exact spacing is part of the text: this line ends in two spaces, and its counterpart
    // under paragraph (b) in one. Trimming or rebuilding the lines would change what is compared
    // here.
    EXPECT_TRUE(lines[3].endsWith("subparagraph (iv)); and  "));
    EXPECT_TRUE(lines[8].endsWith("subparagraph (iv)); and "));
    EXPECT_EQ(lines[7], "    (i) 10hours; and ");
    EXPECT_TRUE(lines[10].endsWith("extended beyond the FDP limit."));

    // Storing day 1 again replaces the earlier entry. A sign-on at exactly the earliest moment is
    // allowed, so the comparison in the rule must be strict.
    crew.Store({1, "0600-1200"});
    EXPECT_EQ(rules.EarliestSignOnSleepAtNightOffDutyRestWarning(Name(), Date(1)), nullptr);
}

TEST_F(Appendix4BDaysTest, AChosenReducedOffDutyPeriodAndTheFullRestAfterTheNextFdp) {
    using kyttest::kRest1Day;
    const QString reduced = QStringLiteral(
        "Off-duty reduced to 12 hours. \r\nCAO 48.1 Appendix 4B - 5.2; If an off-duty "
        "period calculated under subclause 5.1 is greater than 12 hours, ");
    const QString clause52 = QStringLiteral(
        "CAO 48.1 Appendix 4B - 5.2; If an off-duty period calculated under "
        "subclause 5.1 is greater than 12 hours, the off-duty period may be "
        "reduced to not less than 12 hours provided that: \r\n"
        "  (a) the next FDP is conducted under this Appendix; and \r\n"
        "  (b) the off-duty period following the next FDP is at least 24 hours.");
    struct Case {
        const char* label;
        std::vector<CrewDay> days;
        // The three dates belong to three rules: the end of the reduced period, the end of the 24
        // hours that follow the next FDP, and the combined off-duty rule. The combined date equals
        // the reduced one wherever a reduction applies and the full period otherwise.
        QString reducedDate, followUpDate, restAllDate;
    };
    // The reduction needs both the flag and a full period of more than 12 hours. In the second
    // displacement row the full period is 8 + 3 + 1 hours and 1 minute, ending at 0701, so the
    // reduction gains one minute. With exactly 12 hours there is nothing to reduce and the flag
    // has no effect. The 24 hours start at the sign-off of the FDP after the flagged one: 1500 on
    // day 0 leads to 1500 on day 1.
    const std::vector<Case> cases{
        // 14 hours to 2300: 16 hours off, reduced to 12; the flag on the reference day starts no follow-up.
        {"reduced on the reference day",
         {{.day = 0, .duties = "0900-2300", .flags = kRest1Day}},
         At(1, 1100),
         "none",
         At(1, 1100)},
        {"not chosen", {{.day = 0, .duties = "0900-2300"}}, "none", "none", At(1, 1500)},
        {"exactly 12 hours off",
         {{.day = 0, .duties = "0700-1900", .flags = kRest1Day, .displacement = {.hours = 4.0f}}},
         "none",
         "none",
         At(1, 700)},
        {"12 hours 1 minute off",
         {{.day = 0, .duties = "0659-1900", .flags = kRest1Day, .displacement = {.hours = 3.0f}}},
         At(1, 700),
         "none",
         At(1, 700)},
        {"the reference day is the next FDP",
         {{.day = -1, .duties = "0900-2300", .flags = kRest1Day}, {.day = 0, .duties = "1100-1500"}},
         At(0, 1100),
         At(1, 1500),
         At(0, 1100)},
        {"chosen three days back",
         {{.day = -2, .duties = "0900-2300", .flags = kRest1Day}},
         At(-1, 1100),
         "none",
         At(-1, 1100)},
        {"no duties", {}, "none", "none", "none"},
    };
    for (const Case& c : cases) {
        crew.Replace(-4, 1, c.days);
        const auto reducedResult = rules.EarliestSignOnWhenOffDutyIsReducedTo12HoursRest(Name(), Date(0));
        EXPECT_EQ(Stamp(reducedResult->TheDate), c.reducedDate) << c.label;
        // The description is returned in each row, including those without a date. A caller must
        // look at the date to learn whether the rule applies and not at whether there is a text.
        EXPECT_TRUE(reducedResult->Description.startsWith(reduced)) << c.label;
        EXPECT_TRUE(reducedResult->Description.endsWith(clause52)) << c.label;
        const auto followUp = rules.EarliestSignOnWhenSubsequentHas24HourRest(Name(), Date(0));
        EXPECT_EQ(Stamp(followUp->TheDate), c.followUpDate) << c.label;
        EXPECT_EQ(followUp->Description, clause52) << c.label;
        EXPECT_EQ(Stamp(rules.EarliestSignOnSubsequentRestAll(Name(), Date(0))->TheDate), c.restAllDate) << c.label;
    }
}

// Signing on after the reduced earliest sign-on but before the full one breaks the full off-duty period only.
TEST_F(Appendix4BDaysTest, TheReducedOffDutyWarningComesBeforeTheFullOne) {
    // The FDP of day -1 calls for 16 hours off, until 1500 on day 0, reduced by choice to 12
    // hours, until 1100. A sign-on at 1200 lies between the two moments, so the reduced rule stays
    // silent while the combined rule reports the full period.
    crew.Store({{.day = -1, .duties = "0900-2300", .flags = kyttest::kRest1Day}, {.day = 0, .duties = "1200-1300"}});
    EXPECT_EQ(Stamp(rules.EarliestSignOnSubsequentRestAll(Name(), Date(-1))->TheDate), At(0, 1100));
    EXPECT_EQ(rules.EarliestSignOnWhenOffDutyIsReducedTo12HoursRestWarning(Name(), Date(0)), nullptr);
    auto warning = rules.EarliestSignOnSubsequentRestAllWarning(Name(), Date(0));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->Description().contains("CAO 48.1 Appendix 4B - 5.1; "));

    // One minute before the reduced limit both periods are broken, but a single warning comes
    // back. The reduced one takes precedence, and the 5.1 text must not appear beside it.
    crew.Store({.day = 0, .duties = "1059-1300"});
    warning = rules.EarliestSignOnSubsequentRestAllWarning(Name(), Date(0));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->Description().contains("Off-duty reduced to 12 hours. "));
    EXPECT_FALSE(warning->Description().contains("5.1; "));

    // Day 0 is the FDP after the reduced period: 24 hours off after it.
    crew.Store({.day = 1, .duties = "1259-1400"});
    EXPECT_NE(rules.EarliestSignOnWhenSubsequentHas24HourRestWarning(Name(), Date(1)), nullptr);
    crew.Store({.day = 1, .duties = "1300-1400"});
    EXPECT_EQ(rules.EarliestSignOnWhenSubsequentHas24HourRestWarning(Name(), Date(1)), nullptr);
}

TEST_F(Appendix4BDaysTest, LateNightsOrAnIncreasedFdpNeedTwoLocalNightsOff) {
    struct Case {
        const char* label;
        std::vector<CrewDay> days;
        QString earliest;
        int satisfiedFrom;  // the first days in future that meet the requirement
    };
    std::vector<CrewDay> dayWork;
    for (int day = -12; day <= 0; ++day) dayWork.push_back({day, "0800-1600"});
    const auto with = [&](std::vector<CrewDay> changes) {
        std::vector<CrewDay> days = dayWork;
        // The list starts at day -12, so adding 12 turns a day number into its index. Changes must
        // lie between day -12 and day 0, as there is no range check. The list is copied first,
        // which keeps the shared work pattern intact for the next row.
        for (const CrewDay& change : changes) days[static_cast<size_t>(change.day + 12)] = change;
        return days;
    };
    // Two requirements compete, and the later one decides. After a sign-off at 0100 on day 1, 36
    // hours are over at 1300 on day 2, but that night had already begun and does not count, so the
    // second full night ends at 0500 on day 3. From 2230 on day 0 the 36 hours end at 1030 on day
    // 2 and again the nights decide. Two late nights trigger nothing.
    const std::vector<Case> cases{
        {"day work", dayWork, "none", 0},
        {"three late nights", with({{-2, "2000-0100"}, {-1, "2000-0100"}, {0, "2000-0100"}}), At(3, 500), 3},
        {"two late nights", with({{-1, "2000-0100"}, {0, "2000-0100"}}), "none", 0},
        // 36 hours from 2100 include two local nights by 0900 on day 2.
        {"increased FDP", with({{0, "0800-2100"}}), At(2, 900), 2},
        // A rest that begins after 2200 has the two nights that follow it, those of days 1 and 2.
        {"increased FDP ending after 2200", with({{0, "0900-2230"}}), At(3, 500), 3},
    };
    CAO481Appendix4BRestPeriod criterion;
    EXPECT_EQ(criterion.EncompassingMinimumHours(), 36.0f);
    EXPECT_EQ(kyttest::Of(criterion.TimeOff()), (kyttest::Hmd{5, 0, 0}));
    EXPECT_EQ(criterion.LookBackDays(), 7);
    for (const Case& c : cases) {
        // The range reaches to day 8 so that the days ahead are empty. The loop below treats up to
        // seven of them as days off, and a leftover duty there would break the rest.
        crew.Replace(-12, 8, c.days);
        EXPECT_EQ(Stamp(rules.EarliestSignOnNoMoreThan3LateNightsInAny168Hours(Name(), Date(0))->TheDate), c.earliest)
            << c.label;
        for (int16_t future = 0; future <= 7; ++future) {
            std::shared_ptr<KytTime> lastSignOff;
            // The argument says how many of the coming days are taken as free. The criterion turns
            // true at the first count that completes the rest and stays true for larger ones.
            // Where nothing triggers the rule, it is already satisfied with no free day.
            EXPECT_EQ(criterion.Satisfied(Name(), Date(0), future, lastSignOff), future >= c.satisfiedFrom)
                << c.label << " " << future;
        }
    }
    const auto result = rules.EarliestSignOnNoMoreThan3LateNightsInAny168Hours(Name(), Date(0));
    EXPECT_EQ(result->Description,
              "CAO 48.1 Appendix 4B - 5.3; If, in any consecutive 168 hour period (the period), an FCM conducts "
              "either:\r\n"
              "  (a) 3 or more FDPs, each of which involves a late night operation; or \r\n"
              "  (b) an increased FDP in accordance with subclause 1.3;\r\n"
              "then, the FCM must have an off-duty period of at least 36 consecutive hours, including 2 local nights "
              "during the period.");
}

TEST_F(Appendix4BDaysTest, ConsecutiveLocalNightsWithinTwoOrThreeWeeks) {
    std::vector<CrewDay> days;
    // The unbroken work covers 23 days, more than the 21 days of paragraph (b), so neither window
    // can hold a qualifying rest from before the stored data.
    for (int day = -22; day <= 0; ++day) days.push_back({day, "0800-1600"});
    crew.Replace(-22, 0, days);
    // No rest of two nights in 14 days: three assumed days off give 72 hours over three nights.
    const auto result = rules.EarliestSignOnConsecutiveLocalNightsRest(Name(), Date(0));
    // The last sign-off is at 1600 on day 0. Adding 72 hours gives 1600 on day 3, and the three
    // nights in between are complete by then, so the hours decide the result.
    EXPECT_EQ(Stamp(result->TheDate), At(3, 1600));
    EXPECT_EQ(result->Description,
              "CAO 48.1 Appendix 4B - 5.4; Before beginning an FDP or standby, an FCM must have had at least 1 of the "
              "following: \r\n"
              "  (a) in any consecutive 336 hour period before the projected end of the assigned FDP or standby — 1 "
              "off-duty period of at least 36 consecutive hours, including 2 local nights; \r\n"
              "  (b) in any consecutive 504 hour period before the projected end of the assigned FDP or assigned "
              "standby — 1 off-duty period of at least 72 consecutive hours, including 3 local nights.");
    crew.Store({1, "1559-1700"});
    EXPECT_NE(rules.EarliestSignOnConsecutiveLocalNightsRestWarning(Name(), Date(1)), nullptr);

    // Clearing two days leaves a gap from 1600 on day -6 to 0800 on day -3, 64 hours with three
    // nights. That meets paragraph (a), which asks for 36 hours with two nights, though not the 72
    // hours of (b). One of the two is enough, so the date becomes 0 and the unchanged sign-on on
    // day 1 no longer warns.
    crew.Store({{-5, ""}, {-4, ""}});
    EXPECT_EQ(rules.EarliestSignOnConsecutiveLocalNightsRest(Name(), Date(0))->TheDate, 0.0);
    EXPECT_EQ(rules.EarliestSignOnConsecutiveLocalNightsRestWarning(Name(), Date(1)), nullptr);
}

// ---- Late nights: clause 8 ----

TEST_F(Appendix4BDaysTest, FourLateNightFdpsInAWeekAndTheThirtyMinuteOverlap) {
    // These are four late-night FDPs within one week, the most that is allowed. A fifth has to
    // wait until the oldest has left the window: its sign-off at 0300 on day -6 plus 168 hours is
    // 0300 on day 1.
    crew.Store({{-6, "0100-0300"}, {-4, "0100-0300"}, {-2, "0100-0300"}, {0, "0100-0300"}});
    const auto result = rules.EarliestSignOnNoMoreThan4LateNightOperationsInAny168Hours(Name(), Date(0));
    EXPECT_EQ(Stamp(result->TheDate), At(1, 300));
    EXPECT_EQ(result->Description,
              "CAO 48.1 Appendix 4B - 8.1; In any period of 168 consecutive hours, an FCM must not be assigned, or "
              "conduct, more than 4 FDPs involving late night operations.");
    crew.Store({1, "0259-0400"});
    const auto warning = rules.EarliestSignOnNoMoreThan4LateNightOperationsInAny168HoursWarning(Name(), Date(1));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->Description().contains(result->Description));
    crew.Store({1, "0300-0400"});
    EXPECT_EQ(rules.EarliestSignOnNoMoreThan4LateNightOperationsInAny168HoursWarning(Name(), Date(1)), nullptr);

    // An empty duty text clears the day. Three late nights remain, a further one is allowed at
    // once, and the rule gives no date.
    crew.Store({-6, ""});
    EXPECT_EQ(rules.EarliestSignOnNoMoreThan4LateNightOperationsInAny168Hours(Name(), Date(0))->TheDate, 0.0);

    // 30 minutes inside 2300 to 0530 make a late night, 29 do not; being fit for an extension changes nothing.
    crew.Replace(
        -8, 1,
        {{-2, "0500-1200"}, {.day = -1, .duties = "0500-1200", .flags = kyttest::kFitForExtension}, {0, "0500-1200"}});
    const auto info = NewInfo();
    EXPECT_TRUE(rules.HasHad3OrMoreLateNightOperationsInLast7Days(Name(), Date(0), info));
    EXPECT_TRUE(info->GetSingle().startsWith("CAO 48.1 Appendix 4B - 8.2; "));
    // A sign-on at 0501 overlaps the late-night period by 29 minutes, so this day stops counting
    // and two late nights are left, below the three that the rule asks for.
    crew.Store({-1, "0501-1200"});
    // The collector still holds the text of the first call. Without clearing it, the check that
    // the second call adds nothing would fail.
    info->Clear();
    EXPECT_FALSE(rules.HasHad3OrMoreLateNightOperationsInLast7Days(Name(), Date(0), info));
    EXPECT_TRUE(info->IsEmpty());
}

// ---- Cumulative duty: clause 7.1 ----

TEST_F(Appendix4BDaysTest, FortyOrSixtyHoursWithTheirReasons) {
    const QString max40 = QStringLiteral("Max hours is 40.");
    const QString max60 = QStringLiteral("Max hours is 60.");
    const QString rest = QStringLiteral(
        "CAO 48.1 Appendix 4B - 7.1(b); if an FCM has had at least 1 off-duty period of at least 36 hours, including 2 "
        "local nights during the period — 60 hours.");
    const QString lateNights = QStringLiteral("CAO 48.1 Appendix 4B - 8.2; ");
    std::vector<CrewDay> dayWork;
    for (int day = -9; day <= 0; ++day) dayWork.push_back({day, "0800-1600"});
    const auto with = [&](std::vector<CrewDay> changes) {
        std::vector<CrewDay> days = dayWork;
        // Here the list starts at day -9, so the offset is 9 and not 12 as in the similar helper
        // above. The offset must change together with the first day of the loop that fills the
        // list.
        for (const CrewDay& change : changes) days[static_cast<size_t>(change.day + 9)] = change;
        return days;
    };
    struct Case {
        const char* label;
        std::vector<CrewDay> days;
        int16_t limit;
        QStringList texts;  // the 8.2 text by its start
    };
    // The limit is 60 when the last week holds a rest of at least 36 hours with two local nights,
    // else 40. Three late nights bring it back to 40 even with such a rest and add their own
    // reason. The boundary is exact: from 1700 on day -2 to 0500 on day 0 is 36 hours and gives
    // 60, while a sign-off at 1701 gives 40.
    const std::vector<Case> cases{
        {"no such rest", dayWork, 40, {max40}},
        {"two nights off", with({{-3, ""}, {-2, ""}}), 60, {max60, rest}},
        {"and two late nights", with({{-3, ""}, {-2, ""}, {-1, "2000-0100"}, {0, "2000-0100"}}), 60, {max60, rest}},
        {"and three late nights",
         with({{-5, "2000-0100"}, {-3, ""}, {-2, ""}, {-1, "2000-0100"}, {0, "2000-0100"}}),
         40,
         {max40, lateNights}},
        {"three late nights, no rest",
         with({{-2, "2000-0100"}, {-1, "2000-0100"}, {0, "2000-0100"}}),
         40,
         {max40, lateNights}},
        {"exactly 36 hours", with({{-2, "0800-1700"}, {-1, ""}, {0, "0500-1200"}}), 60, {max60, rest}},
        {"35 hours 59 minutes", with({{-2, "0800-1701"}, {-1, ""}, {0, "0500-1200"}}), 40, {max40}},
    };
    for (const Case& c : cases) {
        crew.Replace(-9, 0, c.days);
        const auto info = NewInfo();
        EXPECT_EQ(rules.Duty1HoursLimit(Name(), Date(0), info), c.limit) << c.label;
        // The sentence with the figure comes first, followed by the reason for it. Plain 40 has no
        // second text, as there is no rest or late-night rule to quote.
        const QStringList texts = Texts(*info);
        ASSERT_EQ(texts.size(), c.texts.size()) << c.label << ": " << info->Join("|").toStdString();
        for (qsizetype i = 0; i < texts.size(); ++i) EXPECT_TRUE(texts[i].startsWith(c.texts[i])) << c.label << i;
        EXPECT_EQ(rules.Duty1HoursLimit(Name(), Date(0), nullptr), c.limit) << c.label;
    }
}

TEST_F(Appendix4BDaysTest, TheFirstDutyTotalTakesItsLimitFromTheDay) {
    // Two nights off on days -3 and -2: 60 hours, of which the five duty days of the week up to day 0 used 40.
    std::vector<CrewDay> days;
    for (int day = -9; day <= 4; ++day) days.push_back({day, day == -3 || day == -2 ? "" : "0800-1600"});
    crew.Replace(-9, 4, days);

    const auto settings = crew.Pilot()->Settings();
    // The maximum of the first duty total is not a stored number but an object that works out 40
    // or 60 for a given day. The cast fails if the settings hold a plain limit, which would give
    // the same figure every day.
    const auto limit = std::dynamic_pointer_cast<CAO481Appendix4BDuty1Limit>(settings->DutyTotal(1)->MaxHours());
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->Information(), "40 or 60 hours - CAO 48.1 Appendix 4B 7.1");
    EXPECT_EQ(settings->DutyTotal(1)->Days(), 7);

    const auto totals = crew.Pilot()->Days()->Item(Date(0))->Totals();
    const auto remaining = totals->DutyRemaining(1);
    ASSERT_NE(remaining, nullptr);
    EXPECT_FLOAT_EQ(remaining->Hours(), 20.0f);
    ASSERT_NE(remaining->Info(), nullptr);
    EXPECT_EQ(remaining->Info()->Enumerator().size(), 2);
    EXPECT_EQ(remaining->Info()->GetFirst(), "Max hours is 60.");
    // Four days later the week holds only the rest's second night: back to 40.
    const auto nextDay = crew.Pilot()->Days()->Item(Date(4))->Totals()->DutyRemaining(1);
    EXPECT_EQ(nextDay->Info()->GetFirst(), "Max hours is 40.");

    // This limit needs a pilot's day to look back from, so it refuses null arguments with an
    // error. The plain limits, which hold a fixed number, are read with null arguments in the
    // setup test below.
    kyttest::ExpectKytError([&] { limit->Value(nullptr, nullptr); }, kObjectIsNothing, "Object is Nothing");
    const auto factory = BuiltInRegulationFactory();
    EXPECT_NE(std::dynamic_pointer_cast<CAO481Appendix4BDuty1Limit>(factory->CreateDutyLimit(dbCAO481Appendix4B, 1)),
              nullptr);
    // The factory supplies a special limit for the first duty total of this rule set. The second
    // total and the generic regulation get null, which the caller must be ready to handle.
    EXPECT_EQ(factory->CreateDutyLimit(dbCAO481Appendix4B, 2), nullptr);
    EXPECT_EQ(factory->CreateDutyLimit(dbGenericRegulation, 1), nullptr);
}

TEST_F(Appendix4BDaysTest, SetupWritesTheAppendixTotals) {
    const auto settings = NewPilotSettings();
    // These two values differ from what the rule set prescribes, so the checks below prove that
    // the setup overwrites existing settings instead of filling in blanks.
    settings->FlightTotal(3)->setDays(90);
    settings->FlightTotal(1)->setDaysResetOnConsecutiveDaysRest(3);
    settings->SetupForRegulation(dbCAO481Appendix4B);

    const auto fixed = [](const std::shared_ptr<ITotalItemLimit>& limit) {
        const auto plain = std::dynamic_pointer_cast<TotalItemLimit>(limit);
        // A limit of any other type yields -1, which matches none of the expected hours. The test
        // then fails with a readable value instead of following a null pointer.
        return plain ? plain->Value(nullptr, nullptr) : int16_t{-1};
    };
    // Until the settings are read again, duty total 1 holds a plain 0.
    EXPECT_EQ(settings->DutyTotal(1)->Days(), 7);
    EXPECT_EQ(fixed(settings->DutyTotal(1)->MaxHours()), 0);
    EXPECT_EQ(settings->DutyTotal(2)->Days(), 14);
    EXPECT_EQ(fixed(settings->DutyTotal(2)->MaxHours()), 100);
    // Each entry holds whether the total is enabled, its days and its maximum hours. The totals
    // are numbered from 1, hence the i - 1 in the lookups. The two unused totals must be switched
    // off and set to zero as well.
    const std::vector<std::tuple<bool, int16_t, int16_t>> flight{
        {true, 28, 100}, {true, 365, 1000}, {false, 0, 0}, {false, 0, 0}};
    for (int16_t i = 1; i <= 4; ++i) {
        const auto& total = settings->FlightTotal(i);
        EXPECT_EQ(total->Enabled(), std::get<0>(flight[i - 1])) << i;
        EXPECT_EQ(total->Days(), std::get<1>(flight[i - 1])) << i;
        EXPECT_EQ(fixed(total->MaxHours()), std::get<2>(flight[i - 1])) << i;
        EXPECT_EQ(total->DaysResetOnConsecutiveDaysRest(), 0) << i;
        EXPECT_FALSE(total->MaxHoursIsUserEditable()) << i;
        EXPECT_FALSE(total->EnabledIsUserEditable()) << i;
    }
}

// ---- The day's warnings and the regulation interface ----

TEST_F(Appendix4BDaysTest, TheDaysWarningsInTheirOrder) {
    EXPECT_EQ(rules.GetAllWarningsForDay(Name(), Date(0)).Count(), 0);

    // Day 0: a split duty over 16 hours with 20 hours' flight, 9 hours after day -1's FDP.
    crew.Store({{-1, "1000-2000"}, {.day = 0, .duties = "0500-0600 2201-2300", .flightTime = 20.0f}});
    const auto warnings = rules.GetAllWarningsForDay(Name(), Date(0));
    QStringList texts;
    for (const auto& warning : warnings) texts << warning->Description();
    // The number is fixed first because the texts are then read by position: flight time,
    // increased FDP, split duty, off-duty period. A new warning in the rule set would shift these
    // positions.
    ASSERT_EQ(texts.size(), 4) << texts.join("\n||\n").toStdString();
    EXPECT_EQ(texts[0],
              "You have exceeded your maximum flight time of 9 hours. \r\n\r\nCAO 48.1 Appendix 4B - 1.2; Single-pilot "
              "- local time at start of FDP: 0500 – 0559 then max of 9 flight hours.");
    EXPECT_TRUE(
        texts[1].startsWith("CAO 48.1 Appendix 4B - 1.4 (b); A duty time has been exceeded without a "
                            "preceeding 12 hour rest on 15/3/23\r\n\r\nCAO 48.1 Appendix 4B - 1.4; "));
    EXPECT_EQ(texts[2],
              "CAO 48.1 Appendix 4B - 2.6; An FDP that includes a split-duty rest period must not exceed 16 "
              "hours.");
    EXPECT_TRUE(texts[3].startsWith("You have violated your rest period;\r\n\r\nCAO 48.1 Appendix 4B - 5.1; "));

    // A second duty without a first has no limits: the day's warnings cannot be told.
    crew.Store({.day = 0, .duties = "0000-0000 1300-1700"});
    kyttest::ExpectKytError([&] { rules.GetAllWarningsForDay(Name(), Date(0)); }, kInvalidArgument,
                            kFirstDutyMustBeSet);

    // The library's own duty-time warning quotes the limit's reasons.
    crew.Replace(-1, 0, {{0, "0700-2100"}});
    const auto dayWarnings = Data::GetPilotDayWarnings(Name(), Date(0));
    // The library may add further warnings for the day, so at least one is required and just the
    // first is examined. Collections of this library count from 1, so Item(1) is the first entry.
    ASSERT_GE(dayWarnings.Count(), 1);
    EXPECT_TRUE(dayWarnings.Item(1)->Description().startsWith(
        "Duty time 1 of 14 hours exceeds the maximum allowable of 12 hours. \r\n\r\nCAO 48.1 Appendix 4B - 1.3; "));
}

TEST_F(Appendix4BDaysTest, EarliestSignOnsInTheirOrder) {
    const auto input = NewEarliestSignOnInput(Name(), Date(0));
    const auto none = rules.GetEarliestSignOns(*input);
    // All five rules report even when no days are stored, each with date 0. The position therefore
    // identifies the rule, and a caller can rely on five entries without checking which rules
    // apply.
    ASSERT_EQ(none.Count(), 5);
    for (const auto& result : none) EXPECT_EQ(result->TheDate, 0.0);
    EXPECT_TRUE(none.Item(1)->Description.startsWith("CAO 48.1 Appendix 4B - 8.1; "));
    EXPECT_EQ(none.Item(2)->Description, "");
    EXPECT_TRUE(none.Item(3)->Description.startsWith("CAO 48.1 Appendix 4B - 5.2; "));
    EXPECT_TRUE(none.Item(4)->Description.startsWith("CAO 48.1 Appendix 4B - 5.3; "));
    EXPECT_TRUE(none.Item(5)->Description.startsWith("CAO 48.1 Appendix 4B - 5.4; "));

    crew.Store({0, "1100-2100"});
    // The input was made before the day was stored and still gives the new result. It carries the
    // name and the date, and the rules read the stored days at the moment of the call.
    const auto results = rules.GetEarliestSignOns(*input);
    EXPECT_EQ(Stamp(results.Item(2)->TheDate), At(1, 600));
    // The pilot's own day must arrive at the same moment. It is asked on day 1, the day of the
    // sign-on, whereas the input above names day 0, the day of the last FDP.
    EXPECT_EQ(Stamp(crew.Pilot()->Days()->Item(Date(1))->CalculateEarliestSignOn()->TheDate), At(1, 600));
}

TEST(CAO481Appendix4BInterface, SimpleAnswers) {
    CAO481Appendix4B rules;
    const DutyTimes noDuty;
    EXPECT_EQ(rules.ApplicableRestTypes(noDuty), (std::vector<DutyRestLocationType>{kNoRest, kSleeping, kResting}));
    // The general interface returns the split-duty reduction under another name: half of the
    // 3-hour break at sleeping accommodation, as a negative number to be added to the duty day.
    EXPECT_EQ(rules.GetDutyHoursAdjustment(Duties(700, 900, 1200, 1600), kSleeping), -1.5f);
    EXPECT_TRUE(rules.FlightTrainingVisible());
    EXPECT_TRUE(rules.CrewConfigurationVisible());
    EXPECT_TRUE(rules.RestLocationVisible());
    EXPECT_TRUE(rules.OffDutyVisible());
    EXPECT_TRUE(rules.FitForExtensionVisible());
    EXPECT_TRUE(rules.UrgentOperationVisible());
    EXPECT_FALSE(rules.MusteringOperationVisible());
    EXPECT_FALSE(rules.LatestSignOffVisible());
    EXPECT_EQ(rules.MusteringOperationMessage(), "");
    const auto training = rules.FlightTrainingConductedMessage();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->GetSingle(),
              "CAO 48.1 Appendix 4B - 1.5; An FCM must not be assigned or commence flight time for flight training "
              "during an FDP unless the flight training is conducted during the first 7 hours of the FDP’s flight "
              "time.");
    // Each call builds a new collector. The first is still held here, so differing pointers prove
    // two objects, and a caller that adds texts to its own copy does not alter what the next one
    // receives.
    EXPECT_NE(rules.FlightTrainingConductedMessage(), training);
    const auto options = rules.EarliestSignOnOptions();
    ASSERT_EQ(options.Count(), 1);
    EXPECT_EQ(options.Item(1)->TheOption, kytSubsequentRestOver1Day);
    EXPECT_EQ(options.Item(1)->Text,
              "The next FDP is conducted under appendix 4B and the off duty period following the next FDP will be at "
              "least 24 hours. CAO 48.1 Appendix 4B - 5.2 (b).");
    // The rule set has no latest sign-off rules. The list is empty rather than null, in line with
    // the pane being hidden above.
    EXPECT_EQ(rules.GetLatestSignOffs(*NewLatestSignOffInput("Smith", 45000.0)).Count(), 0);
    const auto line = rules.LateNightOperation2300To0530();
    // The last number is the day offset. The late-night period belongs to the day on which it
    // ends, so it starts at 2300 on the day before, -1, and ends at 0530 on the day itself, 0.
    EXPECT_EQ(kyttest::Of(line->TimeOn()), (kyttest::Hmd{23, 0, -1}));
    EXPECT_EQ(kyttest::Of(line->TimeOff()), (kyttest::Hmd{5, 30, 0}));
}

}  // namespace
