/*
 * Builds crew days in memory or in the scripted crew folder, asks for their warnings and compares
 * the texts. Duty limits, instrument time and flight time are first tested through their own
 * functions, then together through GetPilotDayWarnings, which reads the stored days. The maximum
 * duty hours, reasons, references and extra rule warnings come from a script object that a test
 * fills before it calls the code. The texts are compared whole and in order, so wording, spacing
 * and sequence all count.
 */
#include "kytdb/data/DayWarnings.h"

#include <gtest/gtest.h>

#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "tests/support/ScriptedRegulation.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::Pair;

namespace {

constexpr double kWorkDate = 45352.0;
// Two line ends, that is one empty line. The expected texts are matched character for character,
// so the CR of each pair matters.
const QString kBlankLine = "\r\n\r\n";
const QString kRestHint =
    "If appropriate, ensure you have selected the type of rest accomodation as this may affect the duty day "
    "calculation.\r\n\r\n";
const QString kInstrumentText = "The instrument time exceeds the day flight time.";
const QString kFlightText =
    "The flight time exceeds the duty time and/or there is not an additional 45 minutes of duty time against the "
    "flight time. This may affect your flight times from being reset.";

// Keeps the collection's order, so comparing the result with a list also checks the sequence of
// the warnings.
QStringList Texts(const Collection<PilotDayWarning>& warnings) {
    QStringList texts;
    for (const auto& warning : warnings) texts << warning->Description();
    return texts;
}

// Hours and maximum come in as finished text, so each case spells out the rounding it expects. The
// space before the blank line belongs to the text.
QString Period(int index, const QString& hours, const QString& max, const QString& explanation) {
    return QString("Duty time %1 of ").arg(index) + hours + " hours exceeds the maximum allowable of " + max +
           " hours. " + kBlankLine + explanation;
}

// The prefix is either the rest hint or empty; the sentence after it is the same in both cases.
QString Total(const QString& prefix, const QString& hours, const QString& max, const QString& explanation) {
    return prefix + "The total duty time of " + hours + " hours exceeds your maximum allowable time of " + max +
           " hours. " + kBlankLine + explanation;
}

class DayWarningsTest : public ::testing::Test {
protected:
    // Sets both duty periods, so leaving out the second one clears it. The day is only changed in
    // memory; a test that needs it stored must call SavePilotHours itself.
    std::shared_ptr<PilotHours> Day(double date, TimeOnOff duty1, TimeOnOff duty2 = TimeOnOff()) {
        auto hours = Data::GetPilotHours(folder.kPilot, date);
        hours->setDuty(1, std::make_shared<TimeOnOff>(duty1));
        hours->setDuty(2, std::make_shared<TimeOnOff>(duty2));
        return hours;
    }

    // The day before is given no duty at all, so the result depends on today and the script alone.
    QStringList DutyWarnings(const PilotHours& today) {
        const auto settings = Data::GetPilotSettings(folder.kPilot);
        return Texts(Data::GetDutyLimitWarnings(*settings, today, *Day(kWorkDate - 1, TimeOnOff())));
    }

    kyttest::ScriptedCrewFolder folder;
    // Refers into the folder's own object, so it must stay declared after the folder: members are
    // initialised in the order of their declaration.
    kyttest::RegulationScript& script = *folder.regulations.script;
};

// A period over the maximum is reported by itself and suppresses the total. The total is looked at
// only when no single period is too long, and not after a rest of more than 10 hours.
TEST_F(DayWarningsTest, DutyOverTheMaximumWarnsPerPeriodElseForTheTotal) {
    struct Case {
        const char* label;
        float max;
        TimeOnOff duty1, duty2;
        DutyRestLocationType rest;
        QStringList expected;
    };
    // Each reason is followed by a blank line, then the references come joined by a space.
    const QString e = "R1" + kBlankLine + "R2" + kBlankLine + "3.1 (a) 3.2";
    // The total runs from the start of the first duty to the end of the second, rest included:
    // 06:00 to 19:00 is 13 hours, although the periods are only 6 and 5. With a second duty from
    // 22:00 to 03:00 the rest is exactly 10 hours and the total 21; starting at 22:30 drops the
    // total. 08:00 to 19:15 is 11.25 hours, shown as 11.3. Without duty, 0 hours do not exceed a
    // maximum of 0.
    const std::vector<Case> cases{
        {"within", 10, Pair(800, 1800), {}, dbDutyRestNoAccomodation, {}},
        {"period 1 only, never the total as well",
         10,
         Pair(800, 1900),
         {},
         dbDutyRestNoAccomodation,
         {Period(1, "11", "10", e)}},
        {"both periods",
         4,
         Pair(600, 1200),
         Pair(1400, 1900),
         dbDutyRestNoAccomodation,
         {Period(1, "6", "4", e), Period(2, "5", "4", e)}},
        {"period 2 alone",
         5.5f,
         Pair(600, 1100),
         Pair(1300, 1900),
         dbDutyRestAtRestingAccomodation,
         {Period(2, "6", "5.5", e)}},
        {"total, split without accommodation",
         10,
         Pair(600, 1200),
         Pair(1400, 1900),
         dbDutyRestNoAccomodation,
         {Total(kRestHint, "13", "10", e)}},
        {"total, split with accommodation",
         10,
         Pair(600, 1200),
         Pair(1400, 1900),
         dbDutyRestAtSleepingAccomodation,
         {Total("", "13", "10", e)}},
        {"total, rest of exactly 10 hours",
         10,
         Pair(600, 1200),
         Pair(2200, 300),
         dbDutyRestAtRestingAccomodation,
         {Total("", "21", "10", e)}},
        {"rest of 10.5 hours counts no total", 10, Pair(600, 1200), Pair(2230, 330), dbDutyRestNoAccomodation, {}},
        {"fractions with one decimal",
         10.5f,
         Pair(800, 1915),
         {},
         dbDutyRestNoAccomodation,
         {Period(1, "11.3", "10.5", e)}},
        {"no duty", 0, {}, {}, dbDutyRestNoAccomodation, {}},
    };
    script.reasons = {"R1", "R2"};
    script.references = {"3.1 (a)", "3.2"};
    for (const auto& c : cases) {
        script.maxDutyHours = c.max;
        auto today = Day(kWorkDate, c.duty1, c.duty2);
        today->DutyRestLocation = c.rest;
        EXPECT_EQ(DutyWarnings(*today), c.expected) << c.label;
    }
}

// The explanation is then a lone blank line. With the one that closes the sentence, the text ends
// in four line ends.
TEST_F(DayWarningsTest, WithoutReasonsTheSentenceEndsInItsBlankLines) {
    script.maxDutyHours = 10;
    EXPECT_EQ(DutyWarnings(*Day(kWorkDate, Pair(800, 1900))), QStringList{Period(1, "11", "10", kBlankLine)});
}

// Flight time needs 0.75 hours of duty on top: 3 hours of flight pass with 3.75 hours of duty and
// warn with 3.5. No flight time gives no flight warning, even without duty. Instrument time must
// be greater than the flight time to warn; equal is accepted.
TEST_F(DayWarningsTest, InstrumentAndFlightTimeChecks) {
    struct Case {
        const char* label;
        TimeOnOff duty;
        float flight, instrument;
        bool instrumentWarning, flightWarning;
    };
    const std::vector<Case> cases{
        {"nothing recorded", {}, 0, 0, false, false},
        {"flight without duty", {}, 1, 0, false, true},
        {"duty 3.5 for flight 3", Pair(800, 1130), 3, 0, false, true},
        {"duty 3.75 for flight 3", Pair(800, 1145), 3, 0, false, false},
        {"instrument over flight", Pair(800, 1800), 1.5f, 2, true, false},
        {"instrument equal to flight", Pair(800, 1800), 2, 2, false, false},
        {"instrument without flight", {}, 0, 0.5f, true, false},
    };
    for (const auto& c : cases) {
        auto today = Day(kWorkDate, c.duty);
        today->setFlightTime(c.flight);
        today->setInstrumentFlightTime(c.instrument);
        const auto instrument = Data::GetInstrumentTimeWarning(*today);
        const auto flight = Data::GetFlightTimeWarning(*today);
        // A null result means no warning. The assertion ends the test at the first wrong case, and
        // the label names it.
        ASSERT_EQ(instrument != nullptr, c.instrumentWarning) << c.label;
        ASSERT_EQ(flight != nullptr, c.flightWarning) << c.label;
        if (instrument) {
            EXPECT_EQ(instrument->Description(), kInstrumentText);
        }
        if (flight) {
            EXPECT_EQ(flight->Description(), kFlightText);
        }
    }
}

// One day breaks all three built-in checks: 11 hours of duty against 10 allowed, 12 of instrument
// time against 11 of flight, and 11 of flight without the extra 0.75 of duty.
TEST_F(DayWarningsTest, BuiltInWarningsComeFirstThenTheRuleSetsInItsOrder) {
    auto yesterday = Day(kWorkDate - 1, Pair(800, 900));
    // Both days are stored because GetPilotDayWarnings gets only a name and a date and has to
    // fetch them itself.
    Data::SavePilotHours(*yesterday, false);
    auto today = Day(kWorkDate, Pair(800, 1900));
    today->setFlightTime(11);
    today->setInstrumentFlightTime(12);
    Data::SavePilotHours(*today, false);
    script.maxDutyHours = 10;
    script.warnings = {"rule A", "rule B"};

    const auto texts = Texts(Data::GetPilotDayWarnings(folder.kPilot, kWorkDate));
    EXPECT_EQ(texts,
              (QStringList{Period(1, "11", "10", kBlankLine), kInstrumentText, kFlightText, "rule A", "rule B"}));
    EXPECT_EQ(script.askedPilotName, folder.kPilot);
    EXPECT_EQ(script.askedDate, kWorkDate);
}

// No day is saved here, so the built-in checks find nothing to report, yet the rule set is still
// asked and its warning comes through.
TEST_F(DayWarningsTest, ADayThatBreaksNothingHasNoWarnings) {
    EXPECT_EQ(Data::GetPilotDayWarnings(folder.kPilot, kWorkDate).Count(), 0);
    script.warnings = {"rule only"};
    EXPECT_EQ(Texts(Data::GetPilotDayWarnings(folder.kPilot, kWorkDate)), QStringList{"rule only"});
}

// A date of 0 counts as not set. An error raised by the rule set keeps its own code and message on
// the way out.
TEST_F(DayWarningsTest, FailuresPassToTheCaller) {
    kyttest::ExpectKytError([&] { Data::GetPilotDayWarnings(folder.kPilot, 0); }, static_cast<int32_t>(0x8004000E),
                            "Invalid argument Work date is not set");
    EXPECT_THROW(Data::GetPilotDayWarnings("Nobody", kWorkDate), KytError);
    script.failures = 1;
    kyttest::ExpectKytError([&] { Data::GetPilotDayWarnings(folder.kPilot, kWorkDate); },
                            kyttest::RegulationScript::kFailure, "rule failed");
}

TEST_F(DayWarningsTest, AppendAllKeepsOrderAndAddIfNotNothingSkipsNull) {
    Collection<PilotDayWarning> target;
    Data::AddIfNotNothing(target, nullptr);
    EXPECT_EQ(target.Count(), 0);
    auto first = std::make_shared<PilotDayWarning>();
    first->setDescription("1");
    Data::AddIfNotNothing(target, first);
    Collection<PilotDayWarning> source;
    for (const char* text : {"2", "3"}) {
        auto warning = std::make_shared<PilotDayWarning>();
        warning->setDescription(text);
        source.Add(warning);
    }
    Data::AppendAll(target, source);
    EXPECT_EQ(Texts(target), (QStringList{"1", "2", "3"}));
    // Item counts from 1, and the collection holds the very object that was added, not a copy.
    EXPECT_EQ(target.Item(1), first);
}

}  // namespace
