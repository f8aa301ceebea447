// The rule set of CAO 48.1 Appendix 5A: FDP, flight and mustering limits with their reasons, duty between the
// civil twilights at the base, no late duty before the three nights before an FDP, rest and two days off, the
// day's warnings and the totals it sets up. Civil twilight comes from a scripted sun, except in the one test that
// runs the real computation in a pinned zone; dates and numbers in the texts are those of a pinned locale.
#include "kytdb/rulesets/CAO481Appendix5A.h"

#include <gtest/gtest.h>
#include <QDate>
#include <algorithm>
#include <vector>

#include "kytdb/api/Pilot.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/regulation/EarliestSignOnInput.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/LatestSignOffInput.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"
#include "kytdb/rulesets/RegulationFactory.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kytdb/rulesets/RuleTestSupport.h"
#include "tests/kytdb/rulesets/ScriptedTwilight.h"
#include "tests/support/CrewDays.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::CrewDay;
using kyttest::CrewDays;
using kyttest::kFitForExtension;
using kyttest::kMustering;
using ruletest::RestViolation;
using ruletest::ScriptedTwilight;
using ruletest::Stamp;
using ruletest::Text;
using ruletest::Worked;

namespace {

const QString kClause22 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 2.2; An FCM may only be assigned an FDP with a total duration no longer than 14 hours in "
    "any 1 day (the FDP limit).");
const QString kClause31 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 3.1; Subject to subclause 3.2, at the discretion of the FCM, an FDP may be extended up "
    "to a maximum of 1 hour beyond the FDP limit in subclause 2.2, provided the FCM considers himself or herself fit "
    "for the extension.");
const QString kClause32Reference = QStringLiteral(
    "[REFERENCE: CAO 48.1 Appendix 5A - 3.2; An FDP must not be extended beyond the end of evening civil twilight, "
    "unless this is necessary to complete the duties associated with the last daylight flight.]");
const QString kClause23 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 2.3; An FCM's total flight time on any 1 day must not exceed 11 hours (the flight time "
    "limit).");
const QString kClause24 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 2.4; Despite subclause 2.3, for a mustering operation, an FCM must not exceed 10 hours "
    "total flight time in any 1 day if the FCM's combined total flying time in mustering operations as pilot in "
    "command and pilot in command under supervision is less than 500 hours.");
const QString kClause33 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 3.3; At the discretion of the FCM, the flight time limit for any 1 day determined under "
    "subclauses 2.3 and 2.4 may be extended by not more than 30 minutes if the FCM considers himself or herself fit "
    "for the extension.");
const QString kClause41 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 4.1; Following an FDP, an FCM must have an off-duty period of at least 10 consecutive "
    "hours.");
const QString kClause42 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 4.2; An FCM must, in any consecutive 384 hour (16 day) period, have a period of at least 2 "
    "consecutive days off-duty.");
const QString kClause11b = QStringLiteral(
    "CAO 48.1 Appendix 5A - 1.1 (b); An FCM must not be assigned, or commence, an FDP at a location unless:\r\n"
    "  (a) the FCM has had at least 8 consecutive hours' sleep opportunity within the 10 hours immediately before the "
    "FDP; and\r\n"
    "  **(b) on each of the 3 local nights immediately before the FDP, the FCM has not carried out any duties during "
    "the 8 hours prior to 30 minutes before morning civil twilight at the location.**");

// The base's name holds the marks of the markup and the characters rich text reads; the texts carry it as typed,
// for reports and plain readers as much as for the program's formatted window.
const QString kBaseName = QStringLiteral("Alice_Springs *Base* {\\1}");
const QString kBaseText = kBaseName + QStringLiteral(" (-23.7, 133.87). Time zone: 'Test Standard Time'.");
constexpr double kBaseLat = -23.7, kBaseLon = 133.87;

// The start rule's text for a morning twilight "HHMM" on a day "M/D/YY".
QString StartText(const char* morning, const char* day) {
    return QStringLiteral(
               "CAO 48.1 Appendix 5A - 2.1; An FCM must not be assigned, or commence, an FDP that:\r\n"
               "  **(a) begins more than 30 minutes before the beginning of morning civil twilight (%1) at the "
               "location "
               "at which the FDP commences;**\r\n"
               "  (b) ends later than the end of evening civil twilight at the location at which the FDP commences."
               "\r\n\r\nCivil twilight starts at %1 %2 in ")
               .arg(QLatin1String(morning), QLatin1String(day)) +
           kBaseText;
}

// A crew member under Appendix 5A with a base; R is day 0 (15 March 2023), the work date day 1.
class CAO481Appendix5ATest : public ::testing::Test {
protected:
    void SetUp() override { crew.SetBase(kBaseLat, kBaseLon, kBaseName); }

    const ruletest::ComputerZone zone{"Australia/Sydney"};  // for the locale; the sun is scripted
    CrewDays crew{dbCAO481Appendix5A};
    std::shared_ptr<ScriptedTwilight> sun = std::make_shared<ScriptedTwilight>();
    CAO481Appendix5A rules{sun};
    const QString name = crew.Name();
    const double reference = CrewDays::Date(0);
    const double workDate = CrewDays::Date(1);
};

TEST_F(CAO481Appendix5ATest, FdpIs14HoursAnd15WhenFit) {
    InfoAggregator plain;
    EXPECT_EQ(rules.GetMaxDutyHoursAll(false, &plain), 14.0f);
    EXPECT_EQ(plain.Enumerator(), QStringList({kClause22}));
    InfoAggregator fit;
    EXPECT_EQ(rules.GetMaxDutyHoursAll(true, &fit), 15.0f);
    EXPECT_EQ(fit.Enumerator(), QStringList({kClause22, kClause31, kClause32Reference}));

    DutyDayMaxHoursCalculator calculator;
    calculator.Initialize2(std::make_shared<CAO481Appendix5A>(sun), workDate, std::make_shared<DutyTimes>(),
                           dbDutyRestNoAccomodation, true, false, dbCrewConfigurationSinglePilot, 0, *crew.Day(0));
    EXPECT_EQ(calculator.CalculateMaxDutyHours(nullptr, nullptr), 15.0f);
}

TEST_F(CAO481Appendix5ATest, FlightTimeWithFitnessAndMustering) {
    struct Case {
        bool fit, mustering;
        float hours;
        QStringList reasons;
    };
    const std::vector<Case> cases{
        {false, false, 11.0f, {"earlier", kClause23}},
        {true, false, 11.5f, {"earlier", kClause23, kClause33, "[REFERENCE: " + kClause24 + "]"}},
        // Mustering: the list holds the mustering clause alone, whatever it held before.
        {false, true, 10.0f, {kClause24}},
        {true, true, 10.0f, {kClause24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fit " << c.fit << " mustering " << c.mustering);
        InfoAggregator reasons;
        reasons.AddInfo("earlier");
        EXPECT_EQ(rules.GetMaxFlightHoursAll(c.fit, c.mustering, &reasons), c.hours);
        EXPECT_EQ(reasons.Enumerator(), c.reasons);
    }

    FlightDayMaxHoursCalculator calculator;
    calculator.Initialize(std::make_shared<CAO481Appendix5A>(sun), std::make_shared<DutyTimes>(), true, true,
                          dbCrewConfigurationSinglePilot, 0);
    EXPECT_EQ(calculator.CalculateMaxFlightHours(nullptr), 10.0f);
}

TEST_F(CAO481Appendix5ATest, FlightTimeWarning) {
    struct Case {
        float flightTime;
        unsigned flags;
        QString warning;
    };
    const std::vector<Case> cases{
        {11.0f, 0, "(none)"},
        {11.1f, 0, "You have exceeded your maximum flight time of 11 hours. \r\n\r\n" + kClause23},
        {10.0f, kMustering, "(none)"},
        // Mustering holds to 10 hours: past them is too long, fit for an extension or not.
        {10.4f, kMustering, "You have exceeded your maximum flight time of 10 hours. \r\n\r\n" + kClause24},
        {10.6f, kMustering | kFitForExtension,
         "You have exceeded your maximum flight time of 10 hours. \r\n\r\n" + kClause24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flightTime);
        crew.Store({.day = 1, .duties = "0800-1600", .flags = c.flags, .flightTime = c.flightTime});
        EXPECT_EQ(Text(rules.GetMaxFlightHoursWarning(name, workDate)), c.warning);
    }
}

TEST_F(CAO481Appendix5ATest, StartIsHalfAnHourBeforeMorningTwilight) {
    sun->Set(CrewDays::Date(1), 612, 1900);
    const auto start = rules.EarliestSignOnCannotStartBeforeCivilTwilight(name, reference);
    EXPECT_EQ(Stamp(start->TheDate), "2023-03-16 05:42");
    EXPECT_EQ(start->Description, StartText("0612", "3/16/23"));

    struct Case {
        const char* duties;
        bool warns;
    };
    for (const Case& c : std::vector<Case>{{"0541-1200", true}, {"0542-1200", false}, {"0600-1200", false}}) {
        SCOPED_TRACE(c.duties);
        crew.Store({.day = 1, .duties = c.duties});
        EXPECT_EQ(Text(rules.EarliestSignOnCannotStartBeforeCivilTwilightWarning(name, workDate)),
                  c.warns ? RestViolation(start->Description) : QStringLiteral("(none)"));
    }

    // Twilight just after midnight: the start lies on the day before.
    sun->Set(CrewDays::Date(1), 10, 1900);
    EXPECT_EQ(Stamp(rules.EarliestSignOnCannotStartBeforeCivilTwilight(name, reference)->TheDate), "2023-03-15 23:40");

    sun->Set(CrewDays::Date(1), ScriptedTwilight::kNone, 1900);
    const auto none = rules.EarliestSignOnCannotStartBeforeCivilTwilight(name, reference);
    EXPECT_EQ(none->TheDate, 0.0);
    EXPECT_EQ(none->Description, "");
}

TEST_F(CAO481Appendix5ATest, FinishWarningAtOrAfterEveningTwilight) {
    sun->Set(CrewDays::Date(1), 600, 1954);
    const QString warning = QStringLiteral(
                                "You cannot finish after end of the civil twilight at 1954\r\n"
                                "CAO 48.1 Appendix 5A - 2.1 An FCM must not be assigned, or commence, an FDP that:\r\n"
                                "  (a) begins more than 30 minutes before the beginning of morning civil twilight at "
                                "the location at which the "
                                "FDP commences; or\r\n"
                                "  **(b) ends later than the end of evening civil twilight at the location at which "
                                "the FDP commences.**\r\n"
                                "\r\nCivil twilight ends at 1954 3/16/23 in ") +
                            kBaseText;
    struct Case {
        const char* duties;
        bool warns;
    };
    const std::vector<Case> cases{
        {"1200-1954", true}, {"1200-1953", false}, {"1800-0100", true}, {"0800-1200 1500-1955", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duties);
        crew.Store({.day = 1, .duties = c.duties});
        EXPECT_EQ(Text(rules.FinishedAfterCivilTwilightWarning(name, workDate)),
                  c.warns ? warning : QStringLiteral("(none)"));
    }
    sun->Set(CrewDays::Date(1), 600, ScriptedTwilight::kNone);
    crew.Store({.day = 1, .duties = "1800-0100"});
    EXPECT_EQ(rules.FinishedAfterCivilTwilightWarning(name, workDate), nullptr);
}

// Each morning's civil twilight is at 0600, so a duty is late from 2130 the evening before.
TEST_F(CAO481Appendix5ATest, NoLateDutyBeforeTheThreeNights) {
    struct Case {
        const char* label;
        std::vector<CrewDay> days;
        const char* earliest;
        QString violation;  // empty when there is no bound
        const char* morningDay;
    };
    const std::vector<Case> cases{
        {"late the day before R",
         {{.day = -1, .duties = "1400-2300"}},
         "2023-03-18 05:30",
         "2300 3/14/23 finished after civil twilight morning (0600) less 8 hours and 30 minuites (2130).",
         "3/18/23"},
        {"a minute before the limit", {{.day = -1, .duties = "1400-2129"}}, "none", "", ""},
        {"at the limit",
         {{.day = -2, .duties = "1300-2130"}},
         "2023-03-17 05:30",
         "2130 3/13/23 finished after civil twilight morning (0600) less 8 hours and 30 minuites (2130).",
         "3/17/23"},
        {"the later of two decides",
         {{.day = -2, .duties = "1400-2300"}, {.day = 0, .duties = "1400-2200"}},
         "2023-03-19 05:30",
         "2200 3/15/23 finished after civil twilight morning (0600) less 8 hours and 30 minuites (2130).",
         "3/19/23"},
        {"after midnight",
         {{.day = 0, .duties = "2000-0100"}},
         "2023-03-19 05:30",
         "0100 3/15/23 finished after civil twilight morning (0600) less 8 hours and 30 minuites (2130).",
         "3/19/23"},
        {"three days back is no longer before the nights", {{.day = -3, .duties = "1400-2300"}}, "none", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        crew.Replace(-4, 1, c.days);
        const auto rest = rules.EarliestSignOnDayRestWhen3NightsWorkPrior(name, reference);
        EXPECT_EQ(Stamp(rest->TheDate), c.earliest);
        EXPECT_EQ(rest->Description, c.violation.isEmpty() ? QString()
                                                           : kClause11b + "\r\n\r\n" + c.violation + "\r\n\r\n" +
                                                                 StartText("0600", c.morningDay));
    }

    // No morning twilight after the late day: nothing to break.
    crew.Replace(-4, 1, {{.day = -1, .duties = "1400-2300"}});
    sun->Set(CrewDays::Date(0), ScriptedTwilight::kNone, 1900);
    EXPECT_EQ(rules.EarliestSignOnDayRestWhen3NightsWorkPrior(name, reference)->TheDate, 0.0);
    sun->Clear();

    crew.Store({.day = 1, .duties = "0600-1200"});
    const auto rest = rules.EarliestSignOnDayRestWhen3NightsWorkPrior(name, reference);
    EXPECT_EQ(Text(rules.EarliestSignOnDayRestWhen3NightsWorkPriorWarning(name, workDate)),
              RestViolation(rest->Description));
}

TEST_F(CAO481Appendix5ATest, TenHoursOffAfterAnFdp) {
    crew.Store({.day = 0, .duties = "1000-1830"});
    const auto rest = rules.EarliestSignOnSubsequentRest(name, reference);
    EXPECT_EQ(Stamp(rest->TheDate), "2023-03-16 04:30");
    EXPECT_EQ(rest->Description, kClause41);
    crew.Store({.day = 1, .duties = "0429-1200"});
    EXPECT_EQ(Text(rules.EarliestSignOnSubsequentRestWarning(name, workDate)), RestViolation(kClause41));
    crew.Store({.day = 1, .duties = "0430-1200"});
    EXPECT_EQ(rules.EarliestSignOnSubsequentRestWarning(name, workDate), nullptr);

    crew.Store({.day = 0});
    const auto none = rules.EarliestSignOnSubsequentRest(name, reference);
    EXPECT_EQ(none->TheDate, 0.0);
    EXPECT_EQ(none->Description, kClause41);
}

TEST_F(CAO481Appendix5ATest, TwoConsecutiveDaysOffIn16) {
    crew.Replace(-17, 1, Worked(-15, 0, "0800-1700", {-5, -4}));
    const auto met = rules.EarliestSignOnConsecutive2DaysRest(name, reference);
    EXPECT_EQ(met->TheDate, 0.0);
    EXPECT_EQ(met->Description, "");

    // Every day worked: two days off, then the start of the third morning.
    crew.Replace(-17, 1, Worked(-15, 0, "0800-1700"));
    const auto rest = rules.EarliestSignOnConsecutive2DaysRest(name, reference);
    EXPECT_EQ(Stamp(rest->TheDate), "2023-03-18 05:30");
    EXPECT_EQ(rest->Description, kClause42 + "\r\n\r\n" + StartText("0600", "3/18/23"));
    crew.Store({.day = 1, .duties = "0800-1200"});
    EXPECT_EQ(Text(rules.EarliestSignOnConsecutive2DaysRestWarning(name, workDate)), RestViolation(rest->Description));
}

TEST_F(CAO481Appendix5ATest, EarliestSignOnsAndWarningsInTheirOrder) {
    crew.Replace(-17, 1, Worked(-15, 0, "0800-2300"));
    crew.Store({.day = 1, .duties = "0500-2000", .flightTime = 12.0f});
    const auto earliest = rules.GetEarliestSignOns(*NewEarliestSignOnInput(name, reference));
    ASSERT_EQ(earliest.Count(), 4);
    // Two days off (days 1 and 2) before day 3; the late duty of day 0 keeps day 4 the first clear of it.
    const std::vector<const char*> dates{"2023-03-16 05:30", "2023-03-16 09:00", "2023-03-18 05:30",
                                         "2023-03-19 05:30"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Stamp(earliest.Item(i)->TheDate), dates[i - 1]) << i;
    EXPECT_TRUE(earliest.Item(3)->Description.startsWith(kClause42));
    EXPECT_TRUE(earliest.Item(4)->Description.startsWith(kClause11b));
    EXPECT_EQ(rules.GetLatestSignOffs(*NewLatestSignOffInput(name, reference)).Count(), 0);

    const QString rest = QStringLiteral("You have violated your rest period;\r\n\r\nCAO 48.1 Appendix 5A - ");
    const QStringList starts{
        rest + "2.1;",
        "You cannot finish after end of the civil twilight at 1900\r\n",
        "You have exceeded your maximum flight time of 11 hours.",
        rest + "4.1;",
        rest + "4.2;",
        rest + "1.1 (b);",
    };
    const auto warnings = rules.GetAllWarningsForDay(name, workDate);
    ASSERT_EQ(warnings.Count(), starts.size());
    for (int i = 1; i <= warnings.Count(); ++i) {
        EXPECT_TRUE(warnings.Item(i)->Description().startsWith(starts[i - 1])) << i;
    }

    // Without a base only the rest after an FDP bounds the sign-on, and only it and the flight time warn.
    crew.SetBase(0.0, 0.0, kBaseName);
    const auto unbound = rules.GetEarliestSignOns(*NewEarliestSignOnInput(name, reference));
    ASSERT_EQ(unbound.Count(), 4);
    for (int i : {1, 3, 4}) EXPECT_EQ(unbound.Item(i)->TheDate, 0.0) << i;
    EXPECT_EQ(Stamp(unbound.Item(2)->TheDate), "2023-03-16 09:00");
    const auto fewer = rules.GetAllWarningsForDay(name, workDate);
    ASSERT_EQ(fewer.Count(), 2);
    EXPECT_TRUE(fewer.Item(1)->Description().startsWith(starts[2]));
    EXPECT_TRUE(fewer.Item(2)->Description().startsWith(starts[3]));

    crew.Replace(-17, 1, {{.day = 1, .duties = "0800-1200"}});
    EXPECT_EQ(rules.GetAllWarningsForDay(name, workDate).Count(), 0);
}

TEST_F(CAO481Appendix5ATest, SetsUpThreeFixedFlightTotalsOfWhichOneCanBeSwitched) {
    const auto settings = crew.Pilot()->Settings();
    for (int16_t i = 1; i <= 2; ++i) EXPECT_EQ(settings->DutyTotal(i)->Days(), 0) << i;
    struct Expected {
        bool enabled;
        int16_t days, hours, reset;
        int32_t editable;  // the packed flags: 1 enabled, 2 days, 4 hours, 8 reset
        const char* information;
    };
    const std::vector<Expected> flight{
        {true, 16, 100, 5, 0, ""},
        {true, 30, 120, 5, 1,
         "CAO 48.1 Appendix 5A - 5.2; Enabled when the combined total of flying time in mustering operations as pilot "
         "in command and pilot in command under supervision is less than 500 hours."},
        {true, 365, 1200, 28, 0, ""},
        {false, 0, 0, 0, 0, ""},
    };
    for (int16_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const auto& total = settings->FlightTotal(i);
        const Expected& e = flight[i - 1];
        EXPECT_EQ(total->Enabled(), e.enabled);
        EXPECT_EQ(total->Days(), e.days);
        EXPECT_EQ(total->MaxHours()->Value(nullptr, nullptr), e.hours);
        EXPECT_EQ(total->DaysResetOnConsecutiveDaysRest(), e.reset);
        EXPECT_EQ(total->UserEditableFlags() & 0xF, e.editable);
        EXPECT_EQ(total->Information(), e.information);
    }
}

TEST_F(CAO481Appendix5ATest, AnswersOfTheRegulationInterface) {
    EXPECT_TRUE(std::dynamic_pointer_cast<CAO481Appendix5A>(RegulationFactory::Create(dbCAO481Appendix5A)));
    const auto split = std::make_shared<DutyTimes>();
    split->Initialize(kyttest::Pair(800, 1000), kyttest::Pair(1500, 1900));
    EXPECT_EQ(rules.GetDutyHoursAdjustment(*split, dbDutyRestAtSleepingAccomodation), 0.0f);
    EXPECT_EQ(rules.ApplicableRestTypes(*split), std::vector<DutyRestLocationType>{dbDutyRestNoAccomodation});
    EXPECT_TRUE(rules.FlightTrainingVisible());
    EXPECT_FALSE(rules.CrewConfigurationVisible());
    EXPECT_FALSE(rules.RestLocationVisible());
    EXPECT_FALSE(rules.OffDutyVisible());
    EXPECT_TRUE(rules.FitForExtensionVisible());
    EXPECT_FALSE(rules.UrgentOperationVisible());
    EXPECT_TRUE(rules.MusteringOperationVisible());
    EXPECT_FALSE(rules.LatestSignOffVisible());
    EXPECT_EQ(rules.EarliestSignOnOptions().Count(), 0);
    EXPECT_EQ(rules.MusteringOperationMessage(),
              "CAO 48.1 Appendix 5A - 2.4; When mustering an FCM must not exceed 10 hours total flight time in any 1 "
              "day if the combined total flying time in mustering operations as I.C. and I.C.U.S. is less than 500 "
              "hours.");
    const auto training = rules.FlightTrainingConductedMessage();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->Enumerator(),
              QStringList({"CAO 48.1 Appendix 5A - 2.5; Despite subclauses 2.3 and 2.4, an FCM must not be assigned, "
                           "or commence, flight time for flight training during an FDP unless the flight training is "
                           "conducted during the first 7 hours of the FDP's flight time.",
                           "[REFERENCE: " + kClause22 + "]", "[REFERENCE: " + kClause24 + "]"}));

    EXPECT_FALSE(rules.EarliestSignOnSetupRequired(*crew.Pilot()->Settings()));
    crew.SetBase(0.0, 0.0, kBaseName);
    EXPECT_TRUE(rules.EarliestSignOnSetupRequired(*crew.Pilot()->Settings()));
}

// The one test of the real sun: Sydney's civil twilight worked out by hand for the zone's standard time that day.
TEST_F(CAO481Appendix5ATest, StartFromTheRealTwilightAtTheBase) {
    crew.SetBase(-33.8688, 151.2093, "Sydney");
    CAO481Appendix5A real;
    const auto start = real.EarliestSignOnCannotStartBeforeCivilTwilight(name, OleDate::FromDate({2023, 6, 30}));
    EXPECT_EQ(Stamp(start->TheDate), "2023-07-01 06:03");
    EXPECT_TRUE(start->Description.endsWith(
        "\r\n\r\nCivil twilight starts at 0633 7/1/23 in Sydney (-33.8688, 151.2093). Time zone: 'Australian Eastern "
        "Standard Time'."))
        << start->Description.toStdString();
}

}  // namespace
