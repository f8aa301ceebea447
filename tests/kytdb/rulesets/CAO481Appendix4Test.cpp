// CAO 48.1 Appendix 4: limits with their texts, off-duty and late-night earliest sign-ons, the day's warnings and
// the rule-set interface, on tables of stored days.
#include "kytdb/rulesets/CAO481Appendix4.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDayWarnings.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/regulation/EarliestSignOnInput.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/regulation/LatestSignOffInput.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/rulesets/EarliestSignOnCalculator.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"
#include "kytdb/rulesets/RegulationFactory.h"
#include "kytdb/settings/IPilotHoursStore.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"
#include "tests/kytdb/rulesets/RuleTestSupport.h"
#include "tests/support/CrewDays.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeTestSupport.h"

using namespace kytdb;
using kyttest::CrewDay;
using kyttest::CrewDays;
using kyttest::Displacement;
using ruletest::Stamp;

namespace {

// The literal lies above the range of int32_t, so it has an unsigned type, and the cast turns it
// into the negative signed code that is passed to ExpectKytError. Without the cast the comparison
// would mix signed and unsigned values.
constexpr int32_t kGeneralError = static_cast<int32_t>(0x80040001);
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);

// Separates the lines of the rule descriptions. Tests split on it and compare line by line, so a
// description joined with a bare line feed would come back as one long line and fail on the line
// count.
const QString kCrLf = QStringLiteral("\r\n");
const QString kPane =
    QStringLiteral("In future, please check the earliest sign on / sign off pane before beginning any duty.");

// Compared character for character, including the blank before each line break. It appears in
// three roles: as the sole reason when the night override sets the maximum, inside kRef34 next to
// an ordinary split-duty increase, and after the opening sentence of the warning about too little
// rest.
const QString k34 = QStringLiteral(
    "CAO 48.1 Appendix 4 - 3.4; If a split-duty rest period includes any period between the hours of 2300 to 0529 "
    "local time, then: \r\n"
    "  (a) the split-duty rest period must be for a consecutive period of at least 7 hours with access to suitable "
    "sleeping accommodation; and \r\n"
    "  (b) the maximum FDP may be increased to 15 hours (if not already permitted); and \r\n"
    "  (c) the reduction in the subsequent off-duty period and cumulative duty time, provided for in subclause 3.2, "
    "does not apply.");
// The form the 3.4 text takes when it is quoted beside an increase under 3.1 or 3.3 and is not
// itself the reason for the maximum. ClauseOf recognises the bracketed lead and shortens the whole
// text to "ref 3.4".
const QString kRef34 = QStringLiteral("[REFERENCE: ") + k34 + QStringLiteral("]");
const QString k53A = QStringLiteral(
    "CAO 48.1 Appendix 4 - 5.3A; Before exercising the discretion under subclause 5.3 to extend the FDP limit, the "
    "pilot in command must be satisfied that he or she is fit for the extension.");
// The reason given for the half hour that fitness adds to the flight limit: a start at 0500 allows
// 8 hours, and 8.5 with the extension. In the list of reasons it comes before the band text, which
// still names the 8 hours.
const QString k54 = QStringLiteral(
    "CAO 48.1 Appendix 4 - 5.4; Despite the limits provided in the operations manual, the flight time limit for an "
    "FDP may be extended by not more than 30 minutes if: \r\n"
    "  (a) it is operationally necessary in order to complete the duty; and \r\n"
    "  (b) the FCM considers himself or herself fit for the extension.");

// The 2.1 text of a band, "0800 – 1059" say.
QString BandText(const QString& band, int hours, const char* what) {
    // The three arg calls fill %1, %2 and %3 in turn, because each call replaces the lowest
    // placeholder still left. The hours are an int and so print without decimals. The last word is
    // "FDP" or "flight", the only difference between the two kinds of limit.
    return QStringLiteral("CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: %1 then %2 max %3 hours.")
        .arg(band)
        .arg(hours)
        .arg(QString::fromLatin1(what));
}

// "0800-1100 1500-1800" as the day's working duties.
DutyTimes Duties(const QString& text) {
    // Each period must hold a dash between two HHMM numbers, since both halves are indexed without
    // a check. Empty parts are skipped, so extra blanks do no harm, and a third period would be
    // ignored. The digits are read in base ten, so 0800 becomes 800.
    const QStringList periods = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A period that the text does not give leaves its pair default-constructed, which is how a day
    // with a single duty is made. A first period of 0000-0000 also counts as not set, and the
    // tests of a lone second duty rest on that.
    TimeOnOff pairs[2];
    for (int i = 0; i < periods.size() && i < 2; ++i) {
        const QStringList ends = periods[i].split(QLatin1Char('-'));
        pairs[i] = kyttest::Pair(static_cast<int16_t>(ends[0].toInt()), static_cast<int16_t>(ends[1].toInt()));
    }
    DutyTimes duties;
    duties.Initialize(pairs[0], pairs[1]);
    return duties;
}

// A text's clause ("3.3", "ref 3.4"), so that lists of reasons read as lists of clauses.
QString ClauseOf(const QString& text) {
    static const QString prefix = QStringLiteral("CAO 48.1 Appendix 4 - ");
    static const QString reference = QStringLiteral("[REFERENCE: ");
    // A quoted reference wraps an ordinary clause text, so the lead is cut off and the rest goes
    // through the same function again: the bracketed text of 3.4 first loses its lead, then yields
    // 3.4, and comes out as "ref 3.4".
    if (text.startsWith(reference)) return QStringLiteral("ref ") + ClauseOf(text.mid(reference.size()));
    // A text without the usual prefix comes back whole, so an unexpected reason shows up in full
    // in a failed comparison and cannot pass for a clause number.
    if (!text.startsWith(prefix)) return text;
    // Takes what stands between the prefix and the first semicolon, so the text of 2.1 gives "2.1"
    // however many semicolons follow in its body.
    return text.mid(prefix.size()).section(QLatin1Char(';'), 0, 0);
}

QStringList Clauses(const InfoAggregator& info) {
    // Order and repeats are kept, so a comparison with an expected list also checks the sequence
    // in which the reasons were added.
    QStringList clauses;
    for (const QString& text : info) clauses << ClauseOf(text);
    return clauses;
}

// A moment as a stamp: the day counted from day 0 and the time.
QString At(int day, int hhmm) {
    // Dates are day counts with the time as a fraction, so 1730 adds 17/24 and 30/1440. Write
    // early times without a leading zero: C++ reads 0400 as octal, which is 256 and would mean
    // 02:56.
    return Stamp(CrewDays::Date(day) + (hhmm / 100) / 24.0 + (hhmm % 100) / 1440.0);
}

QString Violation(const QString& text) {
    // The frame shared by the warnings about a sign-on that came too early. The rule's own
    // description goes in unchanged, so a test can take it from the candidate and check the frame
    // and the text in one comparison.
    return QStringLiteral("You have violated your rest period;\r\n\r\n") + text + QStringLiteral("\r\n\r\n") + kPane;
}

Displacement Away(float hours = 0.0f, LatitudeDirection direction = dbDirectionWest) {
    // The last field is false for a rest away from home base; cases at home base set it to true.
    // With the default of zero hours, what is left is the effect of being away, with no addition
    // for displacement.
    return {hours, direction, false};
}

using Candidate = std::shared_ptr<EarliestSignOnResult> (CAO481Appendix4::*)(const QString&, double);
using Check = std::shared_ptr<PilotDayWarning> (CAO481Appendix4::*)(const QString&, double);

// The rules find the stored days by pilot name and date, so a test first writes its days through
// crew and then asks rules about a date. GoogleTest builds a new fixture object for each test, but
// within one test the days stay until they are replaced.
class CAO481Appendix4Test : public ::testing::Test {
protected:
    // The candidate for the day after day 0, as a stamp.
    QString EarliestAfterDay0(Candidate candidate) {
        // The brackets around rules.*candidate are needed, because a call binds tighter than the
        // member-pointer operator. The date passed is that of the day whose rest is being worked
        // out, while the moment that comes back usually falls on a later day.
        return Stamp((rules.*candidate)(crew.Name(), CrewDays::Date(0))->TheDate);
    }
    std::shared_ptr<PilotDayWarning> WarningOn(int day, Check check) {
        // Here the date is that of the day being checked, one later than the date a candidate
        // takes for the same rest: the candidate asked for day 0 is tested by the warning asked
        // for day 1. A null result means there is nothing to warn about.
        return (rules.*check)(crew.Name(), CrewDays::Date(day));
    }
    QStringList WarningsOn(int day) {
        QStringList texts;
        for (const auto& warning : rules.GetAllWarningsForDay(crew.Name(), CrewDays::Date(day))) {
            texts << warning->Description();
        }
        return texts;
    }

    // The setting given here has to match the rule set under test, because storing a day works out
    // its duty hours through the rules chosen by the pilot's settings.
    CrewDays crew{dbCAO481Appendix4};
    CAO481Appendix4 rules;
};

// ------------------------------------------------------------------------------------------------------------
// The rule-set interface
// ------------------------------------------------------------------------------------------------------------

TEST(CAO481Appendix4Interface, TheFactoryMakesANewOneForSetting6) {
    const auto first = RegulationFactory::Create(dbCAO481Appendix4);
    // The factory hands back a pointer to the general interface, so the cast is what proves which
    // rule set was made; it gives null for a different class.
    EXPECT_NE(std::dynamic_pointer_cast<CAO481Appendix4>(first), nullptr);
    // The first object is still held while the second is made, so the two addresses cannot
    // coincide through reuse of freed memory, and unequal pointers do prove two objects.
    EXPECT_NE(first, RegulationFactory::Create(dbCAO481Appendix4));
}

TEST(CAO481Appendix4Interface, SimpleAnswers) {
    CAO481Appendix4 rules;
    const DutyTimes none;
    // Vectors compare element by element, so the order of the rest types is part of what is
    // checked.
    EXPECT_EQ(rules.ApplicableRestTypes(none),
              (std::vector<DutyRestLocationType>{dbDutyRestNoAccomodation, dbDutyRestAtSleepingAccomodation,
                                                 dbDutyRestAtRestingAccomodation}));
    EXPECT_TRUE(rules.FlightTrainingVisible());
    EXPECT_FALSE(rules.CrewConfigurationVisible());
    EXPECT_TRUE(rules.RestLocationVisible());
    EXPECT_TRUE(rules.OffDutyVisible());
    EXPECT_TRUE(rules.FitForExtensionVisible());
    EXPECT_FALSE(rules.UrgentOperationVisible());
    EXPECT_FALSE(rules.MusteringOperationVisible());
    // Qt treats a null and an empty QString as equal, so this accepts either form of an absent
    // message.
    EXPECT_EQ(rules.MusteringOperationMessage(), QString());
    EXPECT_FALSE(rules.LatestSignOffVisible());
    // The rule set offers no latest sign-off at all, which agrees with the visibility answer just
    // before. The input still has to be a valid object, because it is dereferenced for the call.
    EXPECT_EQ(rules.GetLatestSignOffs(*NewLatestSignOffInput("Ann", 45000.0)).Count(), 0);

    const auto training = rules.FlightTrainingConductedMessage();
    ASSERT_NE(training, nullptr);
    // This text carries "2016" within its prefix, unlike the clause texts that ClauseOf can
    // shorten, so it is compared in full.
    EXPECT_EQ(training->GetSingle(),
              "CAO 48.1 Appendix 4 2016 - 2.2A; An FCM must not be assigned or commence flight time or flight training "
              "during an FDP unless the flight training is conducted during the first 7 hours of the FDP's flight "
              "time.");
    EXPECT_NE(rules.FlightTrainingConductedMessage(), training);

    const auto options = rules.EarliestSignOnOptions();
    // Items are counted from 1. The count is asserted first, so that a shorter list stops the test
    // before Item is asked for an entry that is not there.
    ASSERT_EQ(options.Count(), 3);
    EXPECT_EQ(options.Item(1)->TheOption, kytSubsequentDutyOverALocalNight);
    EXPECT_EQ(options.Item(1)->Text,
              "The subsequent off-duty period will be undertaken over a local night and not at home base and the "
              "subsequent off-duty period will be more than 12 hours over a local night. Reduces off-duty period to 9 "
              "hours. CAO 48.1 Appendix 4 - 8.2.");
    EXPECT_EQ(options.Item(2)->TheOption, kytSubsequentDutyOver2LocalNights);
    EXPECT_EQ(options.Item(2)->Text,
              "The next off-duty will be undertaken over at least 36 hours, including 2 local nights. CAO 48.1 "
              "Appendix 4 - 8.4 (c).");
    EXPECT_EQ(options.Item(3)->TheOption, kytTomorrowWillBeLateNight);
    EXPECT_EQ(options.Item(3)->Text, "Tomorrow will be a late night operation. CAO 48.1 Appendix 4 - 11.1 (b)");
    // The first list still holds its item during the comparison, so different pointers show that
    // the options are built anew on each call and that changing one list leaves the next
    // untouched.
    EXPECT_NE(rules.EarliestSignOnOptions().Item(1), options.Item(1));
}

TEST_F(CAO481Appendix4Test, SetupFixesTheTotalsWhateverTheyWere) {
    auto settings = crew.Pilot()->Settings();
    // These lines put the settings into a state the setup has to undo: the third total is on with
    // 90 days, the first resets after 3 days of rest, and the fields are open to the user. If the
    // setup only filled in missing values, the checks below would fail.
    settings->FlightTotal(3)->setEnabled(true);
    settings->FlightTotal(3)->setDays(90);
    settings->FlightTotal(1)->setDaysResetOnConsecutiveDaysRest(3);
    settings->FlightTotalsUserEditable(true);
    settings->SetupForRegulation(dbCAO481Appendix4);

    EXPECT_FALSE(rules.EarliestSignOnSetupRequired(*settings));
    // The maximum is held behind an interface, so it is cast to the plain limit before its number
    // is read. A null or another kind of limit gives -1, which matches no expected value. Both
    // arguments of Value are null, so the limits read here must not depend on them.
    const auto limit = [](const std::shared_ptr<ITotalItemLimit>& max) {
        const auto plain = std::dynamic_pointer_cast<TotalItemLimit>(max);
        return plain ? plain->Value(nullptr, nullptr) : -1;
    };
    EXPECT_EQ(settings->DutyTotal(1)->Days(), 7);
    EXPECT_EQ(limit(settings->DutyTotal(1)->MaxHours()), 60);
    EXPECT_EQ(settings->DutyTotal(2)->Days(), 14);
    EXPECT_EQ(limit(settings->DutyTotal(2)->MaxHours()), 100);
    // The first two totals allow 100 hours in 28 days and 1000 hours in 365. The last two must be
    // off with zero days and zero hours. Flight totals are numbered from 1 and this array from 0,
    // hence the i - 1 in the loop.
    const struct {
        bool enabled;
        int days, max;
    } flights[] = {{true, 28, 100}, {true, 365, 1000}, {false, 0, 0}, {false, 0, 0}};
    for (int16_t i = 1; i <= 4; ++i) {
        const auto& total = settings->FlightTotal(i);
        EXPECT_EQ(total->Enabled(), flights[i - 1].enabled) << "flight total " << i;
        EXPECT_EQ(total->Days(), flights[i - 1].days) << "flight total " << i;
        EXPECT_EQ(limit(total->MaxHours()), flights[i - 1].max) << "flight total " << i;
        EXPECT_EQ(total->DaysResetOnConsecutiveDaysRest(), 0) << "flight total " << i;
        // The four flags are joined with "or", so a single field left open to the user fails the
        // check. The call to FlightTotalsUserEditable(true) above is what the setup has to reverse
        // here.
        EXPECT_FALSE(total->EnabledIsUserEditable() || total->DaysIsUserEditable() || total->MaxHoursIsUserEditable() ||
                     total->DaysResetOnConsecutiveDaysRestIsUserEditable())
            << "flight total " << i;
    }
}

// ------------------------------------------------------------------------------------------------------------
// Flight duty period and flight time limits
// ------------------------------------------------------------------------------------------------------------

TEST(CAO481Appendix4Limits, BandsOfTheLocalStartAtTheirBoundaries) {
    // A band is tried at its first and its last minute, so a limit shifted by one minute shows up:
    // 0659 still gives 9 hours and 0700 gives 10. The band that crosses midnight also gets a start
    // at 0000. Only the sign-on picks the band, so the sign-off times are arbitrary.
    const struct {
        const char* duty;
        // The bands are printed with an en dash. As a UTF-16 literal with an escape, the character
        // does not depend on the encoding of the source; a plain hyphen would not match the rule
        // texts.
        const char16_t* band;
        int fdp, flight;
    } cases[] = {
        {"0500-0600", u"0500 \u2013 0659", 9, 8},  {"0659-0800", u"0500 \u2013 0659", 9, 8},
        {"0700-0800", u"0700 \u2013 0759", 10, 9}, {"0759-0800", u"0700 \u2013 0759", 10, 9},
        {"0800-0900", u"0800 \u2013 1059", 11, 9}, {"1059-1200", u"0800 \u2013 1059", 11, 9},
        {"1100-1200", u"1100 \u2013 1359", 10, 9}, {"1359-1500", u"1100 \u2013 1359", 10, 9},
        {"1400-1500", u"1400 \u2013 2259", 9, 8},  {"2259-0100", u"1400 \u2013 2259", 9, 8},
        {"2300-0100", u"2300 \u2013 0459", 8, 7},  {"0000-0300", u"2300 \u2013 0459", 8, 7},
        {"0459-0600", u"2300 \u2013 0459", 8, 7},
    };
    CAO481Appendix4 rules;
    for (const auto& c : cases) {
        const DutyTimes duties = Duties(QString::fromLatin1(c.duty));
        const QString band = QString::fromUtf16(c.band);
        // The duty and flight limits each get their own aggregator, so that GetSingle reads the
        // reason of one call alone.
        auto fdpInfo = std::make_shared<InfoAggregator>();
        auto flightInfo = std::make_shared<InfoAggregator>();
        EXPECT_EQ(rules.GetMaxDutyHours(duties, fdpInfo), c.fdp) << c.duty;
        EXPECT_EQ(fdpInfo->GetSingle(), BandText(band, c.fdp, "FDP")) << c.duty;
        EXPECT_EQ(rules.GetMaxFlightHours(duties, flightInfo), c.flight) << c.duty;
        EXPECT_EQ(flightInfo->GetSingle(), BandText(band, c.flight, "flight")) << c.duty;
    }
    auto info = std::make_shared<InfoAggregator>();
    rules.GetMaxDutyHours(Duties("0500-0600"), info);
    // The expected text is written out here without BandText, because the loop above builds its
    // expectations with that helper and would not notice a wrong word in it that the rules
    // happened to share.
    EXPECT_EQ(info->GetSingle(), QString::fromUtf16(u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0500 "
                                                    u"\u2013 0659 then 9 max FDP hours."));
}

TEST(CAO481Appendix4Limits, ADayWithoutDutyHasNoLimitAndBadDutiesFail) {
    CAO481Appendix4 rules;
    // One aggregator serves both calls, so finding it empty afterwards shows that neither added a
    // reason. The zero holds even with sleeping accommodation and fitness for an extension:
    // neither adds hours to a day without duty.
    auto info = std::make_shared<InfoAggregator>();
    EXPECT_EQ(rules.GetMaxDutyHoursAll(DutyTimes(), dbDutyRestAtSleepingAccomodation, true, info), 0.0f);
    EXPECT_EQ(rules.GetMaxFlightHoursAll(DutyTimes(), true, info), 0.0f);
    EXPECT_TRUE(info->IsEmpty());

    // A second duty without a first is an error, whereas a day with neither duty simply gives a
    // limit of 0. The two must stay apart, because a zero here would hide a day entered wrongly.
    const DutyTimes secondOnly = Duties("0000-0000 0800-1200");
    const QString firstNotSet = QStringLiteral("Invalid argument First duty must be set");
    kyttest::ExpectKytError([&] { rules.GetMaxDutyHoursAll(secondOnly, dbDutyRestNoAccomodation, false, nullptr); },
                            kInvalidArgument, firstNotSet);
    kyttest::ExpectKytError([&] { rules.GetMaxFlightHoursAll(secondOnly, false, nullptr); }, kInvalidArgument,
                            firstNotSet);

    DutyTimes nextDay = Duties("0800-1200");
    // Moves the sign-on to 0800 of the following day. The bands cover the times of one day only,
    // so no band contains it although 0800 by itself would. The failure carries the general code,
    // since both duties are in order as arguments.
    nextDay.Duty(1)->TimeOn()->setDay(1);
    const QString noBand = QStringLiteral("Local start time not encapsulated by a date range");
    kyttest::ExpectKytError([&] { rules.GetMaxDutyHours(nextDay, nullptr); }, kGeneralError, noBand);
    kyttest::ExpectKytError([&] { rules.GetMaxFlightHoursAll(nextDay, false, nullptr); }, kGeneralError, noBand);
}

// The split-duty matrix: the day's maximum FDP, its reasons by clause, and the duty-hours adjustment.
TEST(CAO481Appendix4Limits, SplitDutyIncreasesExtensionsAndTheNightOverride) {
    // A start at 0800 allows 11 hours. Four hours of rest at sleeping accommodation add 4 and give
    // 15; at resting accommodation half the rest is added, so 4 hours give 13 and 3 hours give
    // 12.5. Fitness adds 1 more. A rest of 3:59 at sleeping accommodation earns nothing, nor does
    // 1:59 at resting accommodation.
    const struct {
        const char* label;
        const char* duties;
        DutyRestLocationType rest;
        bool fit;
        // A start at 0100 allows 8 hours. A rest from 0300 to 1100 at sleeping accommodation lifts
        // that straight to 15, and fitness adds nothing on top. A rest from 0300 to 0900 touches
        // the night but is shorter than 7 hours, so the ordinary increase is lost too: 8 hours
        // stay, or 9 when fit.
        float hours;
        // The sequence matters and differs by accommodation: the extension under 5.3 is listed
        // after the increase for resting accommodation, but before the one for sleeping
        // accommodation. When the override of 3.4 sets the maximum, it stands alone and the other
        // reasons are gone.
        QStringList clauses;
        // Hours to add to the duty time, so a reduction is negative. A rest from 1100 to 1500 at
        // sleeping accommodation takes off half of its 4 hours, giving -2. A rest that reaches the
        // night takes off nothing: 1600 to 2300 gives 0 although the maximum does rise by 4.
        float adjustment;
    } cases[] = {
        {"4h at sleeping",
         "0800-1100 1500-1800",
         dbDutyRestAtSleepingAccomodation,
         false,
         15,
         {"2.1", "3.1", "ref 3.4"},
         -2},
        {"4h at resting",
         "0800-1100 1500-1800",
         dbDutyRestAtRestingAccomodation,
         false,
         13,
         {"2.1", "3.3", "ref 3.4"},
         0},
        {"3h at resting",
         "0800-1100 1400-1800",
         dbDutyRestAtRestingAccomodation,
         false,
         12.5f,
         {"2.1", "3.3", "ref 3.4"},
         0},
        {"1:59 at resting", "0800-1100 1259-1800", dbDutyRestAtRestingAccomodation, false, 11, {"2.1"}, 0},
        {"3:59 at sleeping", "0800-1100 1459-1800", dbDutyRestAtSleepingAccomodation, false, 11, {"2.1"}, 0},
        {"no accommodation", "0800-1100 1500-1800", dbDutyRestNoAccomodation, false, 11, {"2.1"}, 0},
        {"fit, resting",
         "0800-1100 1500-1800",
         dbDutyRestAtRestingAccomodation,
         true,
         14,
         {"2.1", "3.3", "ref 3.4", "5.3", "5.3A"},
         0},
        {"fit, sleeping",
         "0800-1100 1500-1800",
         dbDutyRestAtSleepingAccomodation,
         true,
         16,
         {"2.1", "5.3", "5.3A", "3.1", "ref 3.4"},
         -2},
        {"8h over the night", "0100-0300 1100-1400", dbDutyRestAtSleepingAccomodation, false, 15, {"3.4"}, 0},
        {"8h over the night, fit", "0100-0300 1100-1400", dbDutyRestAtSleepingAccomodation, true, 15, {"3.4"}, 0},
        {"6h over the night", "0100-0300 0900-1400", dbDutyRestAtSleepingAccomodation, false, 8, {"2.1"}, 0},
        {"6h over the night, fit",
         "0100-0300 0900-1400",
         dbDutyRestAtSleepingAccomodation,
         true,
         9,
         {"2.1", "5.3", "5.3A"},
         0},
        {"8h over the night, resting", "0100-0300 1100-1400", dbDutyRestAtRestingAccomodation, false, 8, {"2.1"}, 0},
        // 11 + 4 reaches 15 without the override, so every reason stays.
        {"7h into the evening night",
         "0800-1600 2300-0100",
         dbDutyRestAtSleepingAccomodation,
         false,
         15,
         {"2.1", "3.1", "ref 3.4"},
         0},
        {"7h into the evening night, fit",
         "0800-1600 2300-0100",
         dbDutyRestAtSleepingAccomodation,
         true,
         16,
         {"2.1", "5.3", "5.3A", "3.1", "ref 3.4"},
         0},
    };
    CAO481Appendix4 rules;
    for (const auto& c : cases) {
        const DutyTimes duties = Duties(QString::fromLatin1(c.duties));
        auto info = std::make_shared<InfoAggregator>();
        // The hours are compared without a tolerance. That works because whole and half hours are
        // exact in a float.
        EXPECT_EQ(rules.GetMaxDutyHoursAll(duties, c.rest, c.fit, info), c.hours) << c.label;
        EXPECT_EQ(Clauses(*info), c.clauses) << c.label;
        EXPECT_EQ(rules.GetDutyHoursAdjustment(duties, c.rest), c.adjustment) << c.label;
    }
}

TEST(CAO481Appendix4Limits, TextsOfTheIncreasesAndExtensions) {
    CAO481Appendix4 rules;
    auto info = std::make_shared<InfoAggregator>();
    // The rest from 1100 to 1400 is 3 hours and half of it is added, hence 1.5 in the second text.
    // Enumerator is indexed from 0, unlike the Item calls elsewhere, so index 1 is the split-duty
    // increase and index 3 the extension.
    rules.GetMaxDutyHoursAll(Duties("0800-1100 1400-1800"), dbDutyRestAtRestingAccomodation, true, info);
    ASSERT_EQ(info->Enumerator().size(), 5);
    EXPECT_TRUE(info->Enumerator()[1].endsWith("hours. (+1.5 hours).")) << info->Enumerator()[1].toStdString();
    EXPECT_EQ(info->Enumerator()[2], kRef34);
    EXPECT_TRUE(info->Enumerator()[3].endsWith("hour.")) << info->Enumerator()[3].toStdString();
    EXPECT_EQ(info->Enumerator()[4], k53A);

    // The aggregator collects over calls, so it is cleared before it is used again. Otherwise
    // index 1 would still show the increase of the previous call.
    info->Clear();
    rules.GetMaxDutyHoursAll(Duties("0800-1100 1500-1800"), dbDutyRestAtRestingAccomodation, false, info);
    // Four hours of rest add exactly 2, and the text must print that as 2, not as 2.0.
    EXPECT_TRUE(info->Enumerator()[1].endsWith("hours. (+2 hours).")) << info->Enumerator()[1].toStdString();

    info->Clear();
    EXPECT_EQ(rules.GetMaxDutyHoursAll(Duties("0100-0300 1100-1400"), dbDutyRestAtSleepingAccomodation, true, info),
              15.0f);
    // Although the day is marked fit for an extension, no text of 5.3 or 2.1 remains, as the 15
    // hours come from the night override alone.
    EXPECT_EQ(info->GetSingle(), k34);

    info->Clear();
    EXPECT_EQ(rules.GetMaxFlightHoursAll(Duties("0500-1200"), true, info), 8.5f);
    EXPECT_EQ(info->Enumerator(), (QStringList{k54, BandText(QString::fromUtf16(u"0500 \u2013 0659"), 8, "flight")}));
}

// The interface reads the day's facts from the calculators and adds nothing to the exceed references.
TEST(CAO481Appendix4Limits, ThroughTheCalculators) {
    const auto rules = std::make_shared<CAO481Appendix4>();
    const auto duties = std::make_shared<DutyTimes>(Duties("0800-1100 1500-1800"));
    DutyDayMaxHoursCalculator duty;
    // The first of the two flags is the fitness for an extension: it supplies the last hour of 11
    // + 2 + 1 = 14. The rest type has to be handed over separately, because the duty times alone
    // do not tell resting from sleeping accommodation.
    duty.Initialize2(rules, 45000.0, duties, dbDutyRestAtRestingAccomodation, true, false,
                     dbCrewConfigurationSinglePilot, 0, PilotHours());
    auto info = std::make_shared<InfoAggregator>();
    auto exceed = std::make_shared<InfoAggregator>();
    EXPECT_EQ(duty.CalculateMaxDutyHours(info, exceed), 14.0f);
    EXPECT_EQ(Clauses(*info), (QStringList{"2.1", "3.3", "ref 3.4", "5.3", "5.3A"}));
    EXPECT_TRUE(exceed->IsEmpty());

    FlightDayMaxHoursCalculator flight;
    flight.Initialize(rules, duties, true, false, dbCrewConfigurationSinglePilot, 0);
    info->Clear();
    // A start at 0800 allows 9 flight hours and fitness adds a half. The split duty makes no
    // difference here: it raises the duty period but not the flight time.
    EXPECT_EQ(flight.CalculateMaxFlightHours(info), 9.5f);
    EXPECT_EQ(Clauses(*info), (QStringList{"5.4", "2.1"}));
}

// Storing a day works its duty hours out through the rule set: the split-duty rest counts half.
TEST_F(CAO481Appendix4Test, StoredDutyHoursCountASplitDutyRestAtSleepingAccommodationHalf) {
    crew.Store({{.day = 0, .duties = "0800-1100 1500-1800", .rest = dbDutyRestAtSleepingAccomodation},
                {.day = 1, .duties = "0100-0300 1100-1400", .rest = dbDutyRestAtSleepingAccomodation}});
    // From 0800 to 1800 is 10 hours, and half of the 4-hour rest comes off, which leaves 8.
    EXPECT_EQ(crew.Day(0)->DutyDay(), 8.0f);
    // From 0100 to 1400 is 13 hours and nothing comes off, because the rest from 0300 to 1100
    // falls into the night hours of clause 3.4.
    EXPECT_EQ(crew.Day(1)->DutyDay(), 13.0f);
}

// ------------------------------------------------------------------------------------------------------------
// Off-duty periods: the candidate of each clause for the day after day 0
// ------------------------------------------------------------------------------------------------------------

struct CandidateCase {
    const char* label;
    std::vector<CrewDay> days;
    QString expected;  // a stamp, or "none"
};

// Replace clears the days from fromDay to day 1 before it stores the new ones, so fromDay must be
// no later than the earliest day that a case uses. With a later value, days from one case would
// linger and bend the result of the next.
void ExpectCandidates(CrewDays& crew, CAO481Appendix4& rules, Candidate candidate, int fromDay,
                      const std::vector<CandidateCase>& cases) {
    for (const auto& c : cases) {
        crew.Replace(fromDay, 1, c.days);
        const auto result = (rules.*candidate)(crew.Name(), CrewDays::Date(0));
        EXPECT_EQ(Stamp(result->TheDate), c.expected) << c.label;
        // A rule that does not apply still returns a result object, with its clause text but
        // without a date. That is why the result is read without a null check and why the text is
        // also compared for the "none" cases.
        EXPECT_TRUE(result->Description.startsWith("CAO 48.1 Appendix 4 - ")) << c.label;
    }
}

// Sign-off at 1800 plus 10 hours away gives 0400, and plus 12 at home base gives 0600.
// Displacement adds what exceeds 3 hours west or 2 east: 5 west away makes 12 hours and 0600, 5
// east makes 13 and 0700, 4 east at home makes 14 and 0800. After 13 hours of duty this clause
// yields to 8.3.
TEST_F(CAO481Appendix4Test, OffDutyAfterAnFdpOfAtMost12Hours) {
    ExpectCandidates(
        crew, rules, &CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12Hours, -1,
        {
            {"away", {{.day = 0, .duties = "0800-1800", .displacement = Away()}}, At(1, 400)},
            {"at home base", {{.day = 0, .duties = "0800-1800"}}, At(1, 600)},
            {"away, 5h west", {{.day = 0, .duties = "0800-1800", .displacement = Away(5)}}, At(1, 600)},
            {"away, 5h east",
             {{.day = 0, .duties = "0800-1800", .displacement = Away(5, dbDirectionEast)}},
             At(1, 700)},
            {"away, 2h west", {{.day = 0, .duties = "0800-1800", .displacement = Away(2)}}, At(1, 400)},
            {"at home, 4h east",
             {{.day = 0, .duties = "0800-1800", .displacement = {4, dbDirectionEast, true}}},
             At(1, 800)},
            {"after midnight", {{.day = 0, .duties = "1400-0100", .displacement = Away()}}, At(1, 1100)},
            {"split duty", {{.day = 0, .duties = "0600-0900 1400-1800"}}, At(1, 600)},
            // The 9-hour reduction replaces the rule only where it applies.
            {"option 2, reduced",
             {{.day = -1, .duties = "0600-1900"},
              {.day = 0, .duties = "0800-1800", .flags = kyttest::kRestOverALocalNight, .displacement = Away()}},
             "none"},
            {"option 2 at home base",
             {{.day = 0, .duties = "0800-1800", .flags = kyttest::kRestOverALocalNight}},
             At(1, 600)},
            {"option 2 after 11 hours",
             {{.day = -1, .duties = "0600-1900"},
              {.day = 0, .duties = "0800-1900", .flags = kyttest::kRestOverALocalNight, .displacement = Away()}},
             At(1, 500)},
            {"13 hours", {{.day = 0, .duties = "0700-2000"}}, "none"},
            {"no duty", {}, "none"},
        });
    // The last case left no duties at all, and the full text is still expected, because the
    // description does not depend on whether the clause applies.
    const auto result = rules.EarliestSignOnRestWhenDutyLessThan12Hours(crew.Name(), CrewDays::Date(0));
    const QStringList lines = result->Description.split(kCrLf);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf16(u"CAO 48.1 Appendix 4 - 8.1; Subject to subclause 8.2")));
    EXPECT_TRUE(lines[0].endsWith("follows: "));
    EXPECT_EQ(lines.mid(1), (QStringList{
                                QString::fromUtf16(u"  (a) if the FCM is undertaking the off-duty period away from "
                                                   u"home base \u2014 the sum of: "),
                                "    (i) 10 hours; and ",
                                "    (ii) the amount that the displacement time exceeds 3 hours if travelling west, "
                                "or 2 hours if travelling east; ",
                                QString::fromUtf16(u"  (b) if the FCM is undertaking the off-duty period at home "
                                                   u"base \u2014 the sum of: "),
                                "    (i) 12 hours; and ",
                                "    (ii) the amount that the displacement time exceeds 3 hours if travelling west, "
                                "or 2 hours if travelling east.",
                            }));
}

// A duty of 14 hours is 2 over, so the rest is 12 + 1.5 x 2 = 15 hours: from 2000 to 1100, at home
// or away. Displacement adds to it as in 8.1: 4 hours east add 2 and give 1300, 8 hours west add 5
// and give 1600. A duty of exactly 12 hours belongs to 8.1.
TEST_F(CAO481Appendix4Test, OffDutyAfterAnFdpOfMoreThan12Hours) {
    ExpectCandidates(
        crew, rules, &CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12Hours, -1,
        {
            {"14 hours", {{.day = 0, .duties = "0600-2000"}}, At(1, 1100)},
            {"14 hours away", {{.day = 0, .duties = "0600-2000", .displacement = Away()}}, At(1, 1100)},
            {"14 hours, 4h east",
             {{.day = 0, .duties = "0600-2000", .displacement = {4, dbDirectionEast, true}}},
             At(1, 1300)},
            // The reduction to 14 hours of 8.4 replaces the rule only where it applies, which it never does at home
            // base or beyond the FDP limit.
            {"option 1 at home base",
             {{.day = 0, .duties = "0600-2000", .flags = kyttest::kRestOver2LocalNights}},
             At(1, 1100)},
            {"option 1 away, beyond the FDP limit",
             {{.day = 0, .duties = "0600-2000", .flags = kyttest::kRestOver2LocalNights, .displacement = Away(8)}},
             At(1, 1600)},
            {"12 hours", {{.day = 0, .duties = "0600-1800"}}, "none"},
        });
    const QStringList lines =
        rules.EarliestSignOnRestWhenDutyExceeds12Hours(crew.Name(), CrewDays::Date(0))->Description.split(kCrLf);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("CAO 48.1 Appendix 4 - 8.3; ") && lines[0].endsWith("sum of: "));
    EXPECT_EQ(lines[1], "  (a) 12 hours; and ");
    EXPECT_EQ(lines[2], "  (b) 1.5 times the time that the FDP and the other duty time exceeded 12 hours.");
}

// Day -1 signs off at 1900, 13 hours before day 0 signs on over the local night.
TEST_F(CAO481Appendix4Test, OffDutyReducedTo9Hours) {
    // The case labels call this flag option 2, although the text for clause 8.2 is item 1 in the
    // list of EarliestSignOnOptions.
    const unsigned option2 = kyttest::kRestOverALocalNight;
    // Sign-off at 1800 plus 9 hours would be 0300, but the rest has to last through the local
    // night, so 0500 comes out. Sign-off at 2000 gives 0500 by the 9 hours themselves, and 2200
    // gives 0700. With no duty before day 0 there is no earlier rest to fall short, and the
    // reduction is allowed.
    ExpectCandidates(
        crew, rules, &CAO481Appendix4::EarliestSignOn9HourReduction, -3,
        {
            {"away",
             {{.day = -1, .duties = "0600-1900"},
              {.day = 0, .duties = "0800-1800", .flags = option2, .displacement = Away()}},
             At(1, 500)},
            {"9 hours bind",
             {{.day = -1, .duties = "0600-1900"},
              {.day = 0, .duties = "1000-2000", .flags = option2, .displacement = Away()}},
             At(1, 500)},
            {"late sign-off",
             {{.day = -1, .duties = "0600-1900"},
              {.day = 0, .duties = "1200-2200", .flags = option2, .displacement = Away()}},
             At(1, 700)},
            {"no duty before",
             {{.day = 0, .duties = "0800-1800", .flags = option2, .displacement = Away()}},
             At(1, 500)},
            {"at home base",
             {{.day = -1, .duties = "0600-1900"}, {.day = 0, .duties = "0800-1800", .flags = option2}},
             "none"},
            {"11 hours",
             {{.day = -1, .duties = "0600-1900"},
              {.day = 0, .duties = "0800-1900", .flags = option2, .displacement = Away()}},
             "none"},
            {"rest of 10 hours",
             {{.day = -1, .duties = "1200-2200"},
              {.day = 0, .duties = "0800-1800", .flags = option2, .displacement = Away()}},
             "none"},
            {"rest not over the night",
             {{.day = -1, .duties = "1330-2330"},
              {.day = 0, .duties = "1300-2300", .flags = option2, .displacement = Away()}},
             "none"},
            {"no option",
             {{.day = -1, .duties = "0600-1900"}, {.day = 0, .duties = "0800-1800", .displacement = Away()}},
             "none"},
        });
}

TEST_F(CAO481Appendix4Test, OffDutyReducedTo14Hours) {
    // The labels call this flag option 1, while the text for 8.4 (c) is item 2 in the list of
    // EarliestSignOnOptions.
    const unsigned option1 = kyttest::kRestOver2LocalNights;
    // Being away with 8 hours west asks for 10 + 5 = 15 hours of rest, which the option cuts to
    // 14: from 1800 to 0800. With 7 hours west the rest is exactly 14, so there is nothing to cut
    // and the clause gives no date.
    ExpectCandidates(
        crew, rules, &CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14Hours, -1,
        {
            {"8h west away",
             {{.day = 0, .duties = "0800-1800", .flags = option1, .displacement = Away(8)}},
             At(1, 800)},
            {"8h west at home",
             {{.day = 0, .duties = "0800-1800", .flags = option1, .displacement = {8, dbDirectionWest, true}}},
             "none"},
            {"rest of 14 hours",
             {{.day = 0, .duties = "0800-1800", .flags = option1, .displacement = Away(7)}},
             "none"},
            {"beyond the FDP limit",
             {{.day = 0, .duties = "0600-2000", .flags = option1, .displacement = Away(8)}},
             "none"},
            {"no option", {{.day = 0, .duties = "0800-1800", .displacement = Away(8)}}, "none"},
        });

    // Clause 8.1 is not replaced by option 1 and binds later than the reduced rest; the 36 hours that the option
    // promises for the rest after day 0 bind later still.
    crew.Replace(-1, 1, {{.day = 0, .duties = "0800-1800", .flags = option1, .displacement = Away(8)}});
    // The unreduced rest of 15 hours after 1800 ends at 0900, one hour after the reduced one. The
    // 36 hours end at 0600 on day 2, with both local nights inside them.
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12Hours), At(1, 900));
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights),
              At(2, 600));
    // The calculator settles on the latest moment that its candidates ask for, so the 36 hours win
    // over both 0800 and 0900 on day 1.
    const auto earliest = EarliestSignOnCalculator().Calculate(*NewEarliestSignOnInput(crew.Name(), CrewDays::Date(0)));
    EXPECT_EQ(Stamp(earliest->TheDate), At(2, 600));

    // A 14-hour duty day at home base with option 1: 8.4 does not reduce the rest, so 8.3 still asks for it.
    crew.Replace(-1, 1, {{.day = 0, .duties = "0600-2000", .flags = option1}});
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14Hours), "none");
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12Hours), At(1, 1100));
    // One minute before the 1100 that 8.3 demands, so the warning has to appear even though the
    // option is set.
    crew.Store({.day = 1, .duties = "1059-1500"});
    EXPECT_NE(WarningOn(1, &CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12HoursWarning), nullptr);

    const QStringList lines =
        rules.EarliestSignOnRestWhenOffDutyGreaterThan14Hours(crew.Name(), CrewDays::Date(0))->Description.split(kCrLf);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("CAO 48.1 Appendix 4 - 8.4; ") && lines[0].endsWith("that: "));
    EXPECT_EQ(lines.mid(1),
              (QStringList{"  (a) the reduced off-duty period is undertaken away from home base; and ",
                           QString::fromUtf16(u"  (b) the first FDP was not extended past the FDP limit provided for "
                                              u"under the AOC holder\u2019s operations manual; and "),
                           "  (c) the off-duty period following the second FDP is of at least 36 consecutive hours "
                           "and includes 2 local nights."}));
    // Clauses 8.4 and 8.4 (c) share one description, so only the method, or the position in the
    // full list of candidates, tells the two apart.
    EXPECT_EQ(rules.EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights(crew.Name(), CrewDays::Date(0))
                  ->Description,
              lines.join(kCrLf));
}

// A sign-off at 2000 plus 36 hours is 0800 two days later, with both nights covered. At 2330 or
// 0100 that night no longer counts, so the second full night ends at 0500 on day 3. A sign-off at
// 1200 reaches 36 hours at midnight but waits for 0500. A rest that ended before day 0 gives no
// date.
TEST_F(CAO481Appendix4Test, ThirtySixHoursOverTwoLocalNightsAfterTheOption) {
    const unsigned option1 = kyttest::kRestOver2LocalNights;
    ExpectCandidates(crew, rules, &CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights,
                     -4,
                     {
                         {"sign-off 2000", {{.day = 0, .duties = "0800-2000", .flags = option1}}, At(2, 800)},
                         {"sign-off 2330", {{.day = 0, .duties = "1400-2330", .flags = option1}}, At(3, 500)},
                         {"sign-off 0100", {{.day = 0, .duties = "1700-0100", .flags = option1}}, At(3, 500)},
                         {"flagged yesterday", {{.day = -1, .duties = "0800-2000", .flags = option1}}, At(1, 800)},
                         {"over during day 0", {{.day = -2, .duties = "0800-2000", .flags = option1}}, At(0, 800)},
                         {"over before day 0", {{.day = -3, .duties = "0800-2000", .flags = option1}}, "none"},
                         {"the latest flagged day counts",
                          {{.day = -1, .duties = "0800-2000", .flags = option1},
                           {.day = 0, .duties = "0800-1200", .flags = option1}},
                          At(2, 500)},
                         {"flag without duty", {{.day = 0, .flags = option1}}, "none"},
                         {"no flag", {{.day = 0, .duties = "0800-2000"}}, "none"},
                     });
}

TEST_F(CAO481Appendix4Test, ThirtySixHoursOffIncludingTwoLocalNightsIn7Days) {
    std::vector<CrewDay> everyDay;
    // Duties run on eight days in a row, so the longest break is 14 hours and the demand falls due
    // after day 0: 1800 plus 36 hours is 0600 on day 2.
    for (int day = -7; day <= 0; ++day) everyDay.push_back({.day = day, .duties = "0800-1800"});
    std::vector<CrewDay> twoDaysOff;
    for (const CrewDay& day : everyDay) {
        // Without days -4 and -3 the pilot is off from 1800 on day -5 to 0800 on day -2, which is
        // 62 hours over three nights and more than the clause asks for.
        if (day.day != -4 && day.day != -3) twoDaysOff.push_back(day);
    }
    ExpectCandidates(crew, rules, &CAO481Appendix4::EarliestSignOn36HoursOver2LateNightRestInPast7Days, -8,
                     {
                         {"a duty every day", everyDay, At(2, 600)},
                         {"two days off", twoDaysOff, "none"},
                     });
}

TEST_F(CAO481Appendix4Test, DaysOffIn28And84Days) {
    std::vector<CrewDay> days;
    // Twenty-seven duty days in a row, so that the recent past holds no day off to count towards
    // the seven.
    for (int day = -26; day <= 0; ++day) days.push_back({.day = day, .duties = "0800-1200"});
    crew.Replace(-27, 1, days);
    // All seven days off still have to be taken. Days 1 to 7 supply them, and the next sign-on
    // opens at the midnight that begins day 8.
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOn7DaysRestIn28Days), At(8, 0));
    // The duties stored so far cannot break the longer rule: 84 less 27 leaves 57 days, well above
    // the 24 that are required.
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOn24DaysRestIn84Days), "none");
    // The two candidates of 8.6 quote both parts of the clause, and the double asterisks mark the
    // part that the candidate stands for. They are the only difference a reader sees between the
    // two.
    const auto result = rules.EarliestSignOn7DaysRestIn28Days(crew.Name(), CrewDays::Date(0));
    EXPECT_EQ(result->Description,
              "CAO 48.1 Appendix 4 - 8.6; Before beginning an FDP or standby, an FCM must have had: \r\n"
              "  **(a) at least 7 days off-duty in the 28 consecutive days before the standby or FDP commences;** "
              "and\r\n"
              "  (b) at least 24 days off-duty in the 84 consecutive days before the standby or FDP commences.");
    EXPECT_EQ(rules.EarliestSignOn24DaysRestIn84Days(crew.Name(), CrewDays::Date(0))->Description,
              "CAO 48.1 Appendix 4 - 8.6; Before beginning an FDP or standby, an FCM must have had: \r\n"
              "  (a) at least 7 days off-duty in the 28 consecutive days before the standby or FDP commences; and\r\n"
              "  **(b) at least 24 days off-duty in the 84 consecutive days before the standby or FDP commences.**");

    // Six days off among the 27: one more day off is needed.
    for (int day : {-25, -20, -15, -10, -5, -2}) crew.Store({.day = day});
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOn7DaysRestIn28Days), At(2, 0));

    // Adds 56 duty days ahead of the 27 already stored, 83 in all. Days 1 to 18 then bring the six
    // days off up to 24, hence midnight of day 19 in the check that follows.
    for (int day = -82; day <= -27; ++day) crew.Store({.day = day, .duties = "0800-1200"});
    // 6 days off among the 83: 18 more are needed.
    EXPECT_EQ(EarliestAfterDay0(&CAO481Appendix4::EarliestSignOn24DaysRestIn84Days), At(19, 0));
}

// ------------------------------------------------------------------------------------------------------------
// Warnings that a sign-on broke a candidate of the day before
// ------------------------------------------------------------------------------------------------------------

TEST_F(CAO481Appendix4Test, ASignOnBeforeTheCandidateIsWarnedAbout) {
    // Each case pairs a candidate with the warning that enforces it. The listed days end at day 0,
    // because the loop itself appends the duty of day 1: once at the earliest permitted minute and
    // once a minute before.
    const struct {
        const char* label;
        std::vector<CrewDay> days;
        Candidate candidate;
        Check check;
        int earliest;             // HHMM on day 1
        const char* onTime;       // day 1's duty signing on then
        const char* minuteEarly;  // and a minute earlier
    } cases[] = {
        {"8.1",
         {{.day = 0, .duties = "0800-1800", .displacement = Away()}},
         &CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12Hours,
         &CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12HoursWarning,
         400,
         "0400-0800",
         "0359-0800"},
        {"8.3",
         {{.day = 0, .duties = "0600-2000"}},
         &CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12Hours,
         &CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12HoursWarning,
         1100,
         "1100-1500",
         "1059-1500"},
        {"8.4",
         {{.day = 0, .duties = "0800-1800", .flags = kyttest::kRestOver2LocalNights, .displacement = Away(8)}},
         &CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14Hours,
         &CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14HoursWarning,
         800,
         "0800-1200",
         "0759-1200"},
        {"8.4 (c)",
         {{.day = -1, .duties = "0800-2000", .flags = kyttest::kRestOver2LocalNights}},
         &CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights,
         &CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNightsWarning,
         800,
         "0800-1200",
         "0759-1200"},
    };
    for (const auto& c : cases) {
        // The table is const, so the days are copied before the duty of day 1 is appended.
        std::vector<CrewDay> days = c.days;
        crew.Replace(-3, 1, days);
        // Asked before day 1 has a duty and kept for later: its description becomes the expected
        // text of the warning at the end of the loop.
        const auto candidate = (rules.*c.candidate)(crew.Name(), CrewDays::Date(0));
        ASSERT_EQ(Stamp(candidate->TheDate), At(1, c.earliest)) << c.label;
        // Without a duty on day 1 there is no sign-on that could have come too early.
        EXPECT_EQ(WarningOn(1, c.check), nullptr) << c.label;

        days.push_back({.day = 1, .duties = c.onTime});
        crew.Replace(-3, 1, days);
        // Signing on exactly at the candidate's moment is allowed, so the comparison in the rule
        // has to be strict.
        EXPECT_EQ(WarningOn(1, c.check), nullptr) << c.label;

        // The last entry is the duty of day 1 appended above, so this edits that day alone and the
        // rest before it stays the same.
        days.back().duties = c.minuteEarly;
        crew.Replace(-3, 1, days);
        const auto warning = WarningOn(1, c.check);
        ASSERT_NE(warning, nullptr) << c.label;
        EXPECT_EQ(warning->Description(), Violation(candidate->Description)) << c.label;
    }
}

// ------------------------------------------------------------------------------------------------------------
// The checks of the 9-hour reduction
// ------------------------------------------------------------------------------------------------------------

class NineHourChecks : public CAO481Appendix4Test {
protected:
    QString Lead() {
        // The opening line of clause 8.2 is taken from the rule set itself, so Text checks how the
        // warnings are put together around it, not the wording of that line.
        return rules.EarliestSignOn9HourReduction(crew.Name(), CrewDays::Date(0))->Description.split(kCrLf).first();
    }
    QString Text(const QStringList& items) {
        // Builds the whole warning: the fixed opening, a blank line made by the empty string, the
        // lead of 8.2 and then the parts given by the caller. The three checks differ only in
        // which parts they mark and in the closing remark.
        return (QStringList{"You cannot reduce the rest period by 9 hours because you have not had a 12 hours rest "
                            "over a local night. You should de-select the option in the earliest sign on pane. ",
                            "", Lead()} +
                items)
            .join(kCrLf);
    }
    static constexpr unsigned kOption2 = kyttest::kRestOverALocalNight;
};

TEST_F(NineHourChecks, TheDayWithTheOption) {
    // This check is asked about the day that carries the option, day 0, and looks back at the rest
    // before it.
    const Check check = &CAO481Appendix4::EarliestSignOn9HourReductionPriorDayCheckWarning;
    const struct {
        const char* label;
        std::vector<CrewDay> days;
        // From 2000 to 0800 is exactly 12 hours and passes; from 2200 it is 10 and fails. The rest
        // from 2330 to 1300 is long enough at 13.5 hours but misses the local night. At home base
        // even the good rest is warned about, yet without an earlier sign-off there is no warning,
        // at home base or not.
        bool warned;
    } cases[] = {
        {"12 hours over the night",
         {{.day = -1, .duties = "0800-2000"},
          {.day = 0, .duties = "0800-1600", .flags = kOption2, .displacement = Away()}},
         false},
        {"rest of 10 hours",
         {{.day = -1, .duties = "1200-2200"},
          {.day = 0, .duties = "0800-1600", .flags = kOption2, .displacement = Away()}},
         true},
        {"rest not over the night",
         {{.day = -1, .duties = "1330-2330"},
          {.day = 0, .duties = "1300-2000", .flags = kOption2, .displacement = Away()}},
         true},
        {"at home base",
         {{.day = -1, .duties = "0800-2000"}, {.day = 0, .duties = "0800-1600", .flags = kOption2}},
         true},
        {"no sign-off to look back to", {{.day = 0, .duties = "0800-1600", .flags = kOption2}}, false},
        {"no option", {{.day = -1, .duties = "1200-2200"}, {.day = 0, .duties = "0800-1600"}}, false},
    };
    for (const auto& c : cases) {
        crew.Replace(-3, 1, c.days);
        const auto warning = WarningOn(0, check);
        ASSERT_EQ(warning != nullptr, c.warned) << c.label;
        // A case without a warning has no text to compare, and the pointer must not be followed.
        if (!warning) continue;
        // The text is the same whichever condition failed: parts (a) and (c) are both marked, for
        // a short rest as well as for a rest at home base.
        EXPECT_EQ(warning->Description(),
                  Text({"  **(a) the off-duty period undertaken immediately before the last FDP was at least 12 "
                        "hours, including a local night.**",
                        "  (b) the ODP 2 is undertaken over a local night; and",
                        "  **(c) the ODP 2 is not undertaken at home base.**",
                        "  (d) the off-duty period following the FDP after ODP 2 is at least 12 hours, including a "
                        "local night.",
                        "", "_Parts (b) and (d) are irrelevant to this warning as they will occur in the future._"}))
            << c.label;
    }
}

TEST_F(NineHourChecks, TheReducedRestAndTheRestAfterIt) {
    // Both checks are asked about day 1 but look for the option on different days: this one on day
    // 0, directly before the reduced rest, and the next on day -1, so that a whole duty lies
    // between the two rests.
    const Check reduced = &CAO481Appendix4::EarliestSignOn9SubsequentDayCheckWarning;
    const Check second = &CAO481Appendix4::EarliestSignOn9HoursReductionSecondOffDutyPeriodWarning;
    const struct {
        const char* label;
        std::vector<CrewDay> days;
        Check check;
        // From 2000 to 0500 is 9 hours and passes, while from 2100 it is 8 and is warned about. A
        // sign-off at 0130 is warned about even with no duty on day 1. For the second rest, 1800
        // to 0600 gives the required 12 hours and 1900 gives 11; with no duty on day 0 there is no
        // second rest to judge.
        bool warned;
    } cases[] = {
        {"to the end of day 1", {{.day = 0, .duties = "1200-2200", .flags = kOption2}}, reduced, false},
        {"signed off after midnight", {{.day = 0, .duties = "1630-0130", .flags = kOption2}}, reduced, true},
        {"9 hours",
         {{.day = 0, .duties = "1200-2000", .flags = kOption2}, {.day = 1, .duties = "0500-0800"}},
         reduced,
         false},
        {"8 hours",
         {{.day = 0, .duties = "1200-2100", .flags = kOption2}, {.day = 1, .duties = "0500-0800"}},
         reduced,
         true},
        {"no option", {{.day = 0, .duties = "1630-0130"}}, reduced, false},
        {"12 hours after",
         {{.day = -1, .duties = "0800-1800", .flags = kOption2},
          {.day = 0, .duties = "0600-1800"},
          {.day = 1, .duties = "0600-1000"}},
         second,
         false},
        {"11 hours after",
         {{.day = -1, .duties = "0800-1800", .flags = kOption2},
          {.day = 0, .duties = "0600-1900"},
          {.day = 1, .duties = "0600-1000"}},
         second,
         true},
        {"no duty after the reduced rest",
         {{.day = -1, .duties = "0800-1800", .flags = kOption2}, {.day = 1, .duties = "0600-1000"}},
         second,
         false},
    };
    for (const auto& c : cases) {
        crew.Replace(-3, 1, c.days);
        EXPECT_EQ(WarningOn(1, c.check) != nullptr, c.warned) << c.label;
    }

    // The loop has left the days of its last case behind, so the days for the text comparison are
    // laid down again.
    crew.Replace(-3, 1, {{.day = 0, .duties = "1630-0130", .flags = kOption2}});
    EXPECT_EQ(WarningOn(1, reduced)->Description(),
              Text({"  (a) the off-duty period undertaken immediately before the last FDP was at least 12 hours, "
                    "including a local night; and",
                    "  **(b) the ODP 2 is undertaken over a local night; and**",
                    "  (c) the ODP 2 is not undertaken at home base; and",
                    "  (d) the off-duty period following the FDP after ODP 2 is at least 12 hours, including a local "
                    "night."}));
    crew.Replace(-3, 1,
                 {{.day = -1, .duties = "0800-1800", .flags = kOption2},
                  {.day = 0, .duties = "0600-1900"},
                  {.day = 1, .duties = "0600-1000"}});
    // The reduced rest and the rest after it mark different parts of the clause, (b) before and
    // (d) here, and only this text ends with a remark about the parts that are already in the
    // past.
    EXPECT_EQ(WarningOn(1, second)->Description(),
              Text({"  (a) the off-duty period undertaken immediately before the last FDP was at least 12 hours, "
                    "including a local night; and",
                    "  (b) the ODP 2 is undertaken over a local night; and",
                    "  (c) the ODP 2 is not undertaken at home base; and",
                    "  **(d) the off-duty period following the FDP after ODP 2 is at least 12 hours, including a "
                    "local night;**",
                    "", "_Parts (a), (b) and (c) are irrelevant to this warning as they have already occurred._"}));
}

// ------------------------------------------------------------------------------------------------------------
// Late night operations
// ------------------------------------------------------------------------------------------------------------

TEST_F(CAO481Appendix4Test, TwentyFourHoursBetweenTheStartsOfTwoLateNights) {
    const unsigned tomorrowLate = kyttest::kTomorrowLateNight;
    // The 24 hours run from the start of the duty, not from its end: a start at 1800 gives 1800 on
    // day 1 although the sign-off is at 0100. Both the flag and an actual late night are needed;
    // either one alone gives no date.
    ExpectCandidates(
        crew, rules, &CAO481Appendix4::EarliestSignOnWhenYesterdayAndTodayAreLateNights, -1,
        {
            {"late night flagged", {{.day = 0, .duties = "1800-0100", .flags = tomorrowLate}}, At(1, 1800)},
            {"flagged, day duty", {{.day = 0, .duties = "0800-1700", .flags = tomorrowLate}}, "none"},
            {"late night not flagged", {{.day = 0, .duties = "1800-0100"}}, "none"},
        });
    const QString condition =
        rules.EarliestSignOnWhenYesterdayAndTodayAreLateNights(crew.Name(), CrewDays::Date(0))->Description;
    const QString rule = QStringLiteral(
        "the FCM must not commence FDP 2 until at least 24 hours have elapsed since the commencement of FDP 1.");
    ASSERT_TRUE(condition.startsWith("CAO 48.1 Appendix 4 - 11.1; ") && condition.endsWith("(FDP 2); " + rule));
    // The warning breaks the line between the condition and the rule, where the description runs
    // on. The rule is therefore cut off the end and put back after a line break; the blank before
    // it stays with the condition.
    const QString conditionLine = condition.chopped(rule.size());

    const Check check = &CAO481Appendix4::EarliestSignOnWhenYesterdayAndTodayAreLateNightsWarning;
    // Both duties are late nights and their starts, 2000 and 1900, lie 23 hours apart. Day 0 does
    // not carry the flag, so the advice at the end is to use the option.
    crew.Replace(-1, 1, {{.day = 0, .duties = "2000-0200"}, {.day = 1, .duties = "1900-0100"}});
    ASSERT_NE(WarningOn(1, check), nullptr);
    EXPECT_EQ(WarningOn(1, check)->Description(),
              Violation(conditionLine + kCrLf + rule + " " + kCrLf + kCrLf +
                        "Specifically, use the earliest sign on option that tomorrow will be a late night operation so "
                        "that the 24 hour break is applied and the correct earliest sign on calculated."));
    // Stores day 0 again with the flag added and leaves day 1 as it is. The warning remains, and
    // only its closing advice changes.
    crew.Store({.day = 0, .duties = "2000-0200", .flags = tomorrowLate});
    EXPECT_EQ(WarningOn(1, check)->Description(),
              Violation(conditionLine + kCrLf + rule + " " + kCrLf + kCrLf +
                        "Specifically, you indicated that today would be a late night operation by selecting the "
                        "'tomorrow will be a late night operation' yesterday, but it appears today was not a late "
                        "night operation. In future, do not select this option unless it actually is a late night "
                        "operation (2300 - 0530)."));
    // Starting at 2000 on both days makes exactly 24 hours, which is enough.
    crew.Store({.day = 1, .duties = "2000-0200"});
    EXPECT_EQ(WarningOn(1, check), nullptr);
    // A first duty that ends at 1600 is no late night, so the 24 hours are not asked for, even
    // though the starts are only 35 hours apart and the second duty does run into the night.
    crew.Replace(-1, 1, {{.day = 0, .duties = "0800-1600"}, {.day = 1, .duties = "1900-0100"}});
    EXPECT_EQ(WarningOn(1, check), nullptr);
}

// Late-night FDPs overlap 2300 to 0530 by at least 30 minutes, and not on a day fit for an extension.
TEST_F(CAO481Appendix4Test, AtMost4FdpsIn168HoursOnce3AreLateNights) {
    const Candidate candidate = &CAO481Appendix4::EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168Hours;
    // The duty of day -6 ends at 0100 on day -5, and 168 hours later it is 0100 on day 2, the
    // first moment at which it has left the window. Three late nights without a fourth duty leave
    // room for one more. A sign-off at 2329 overlaps the night by 29 minutes and does not count;
    // at 2330 it does.
    ExpectCandidates(crew, rules, candidate, -8,
                     {
                         // The 7 days before a sign-off at 0100 on day 2 hold days -4, -2 and 0 only.
                         {"three late nights and a day duty",
                          {{.day = -6, .duties = "2000-0100"},
                           {.day = -4, .duties = "2000-0100"},
                           {.day = -2, .duties = "2000-0100"},
                           {.day = 0, .duties = "0800-1600"}},
                          At(2, 100)},
                         {"three late nights alone",
                          {{.day = -6, .duties = "2000-0100"},
                           {.day = -4, .duties = "2000-0100"},
                           {.day = -2, .duties = "2000-0100"}},
                          "none"},
                         {"two late nights",
                          {{.day = -6, .duties = "2000-0100"},
                           {.day = -4, .duties = "2000-0100"},
                           {.day = -2, .duties = "0800-1600"},
                           {.day = 0, .duties = "0800-1600"}},
                          "none"},
                         {"a 29-minute overlap",
                          {{.day = -6, .duties = "2000-0100"},
                           {.day = -4, .duties = "2000-0100"},
                           {.day = -2, .duties = "1500-2329"},
                           {.day = 0, .duties = "0800-1600"}},
                          "none"},
                         {"a 30-minute overlap",
                          {{.day = -6, .duties = "2000-0100"},
                           {.day = -4, .duties = "2000-0100"},
                           {.day = -2, .duties = "1500-2330"},
                           {.day = 0, .duties = "0800-1600"}},
                          At(2, 100)},
                         {"fit for an extension",
                          {{.day = -6, .duties = "2000-0100"},
                           {.day = -4, .duties = "2000-0100"},
                           {.day = -2, .duties = "2000-0100", .flags = kyttest::kFitForExtension},
                           {.day = 0, .duties = "0800-1600"}},
                          "none"},
                     });
    // The first line is left out here; its beginning is checked through the warning below. The two
    // blanks after the semicolon in that check belong to the expected text.
    EXPECT_EQ(rules.EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168Hours(crew.Name(), CrewDays::Date(0))
                  ->Description.split(kCrLf)
                  .mid(1),
              (QStringList{"  (a) FDPs involving late night operations; and ", "  (b) other FDPs; ",
                           "must not exceed 4. ", "",
                           "CAO 48.1 Appendix 4 - 11.4; An FDP that would otherwise fall within the definition of a "
                           "late night operation because of an extension under subclause 5.3 or 5.4, is not a late "
                           "night operation for this clause."}));

    // The range now reaches day 2, because that is where the duty under test lies. It signs on at
    // 0059, one minute before the duty of day -6 drops out of the 168 hours.
    crew.Replace(-8, 2,
                 {{.day = -6, .duties = "2000-0100"},
                  {.day = -4, .duties = "2000-0100"},
                  {.day = -2, .duties = "2000-0100"},
                  {.day = 0, .duties = "0800-1600"},
                  {.day = 2, .duties = "0059-0800"}});
    const auto warning =
        rules.EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168HoursWarning(crew.Name(), CrewDays::Date(2));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->Description().contains("CAO 48.1 Appendix 4 - 11.2;  If"))
        << warning->Description().toStdString();
}

// ------------------------------------------------------------------------------------------------------------
// The day's warnings
// ------------------------------------------------------------------------------------------------------------

TEST_F(CAO481Appendix4Test, SplitDutyAndFlightTimeWarnings) {
    // The second duty lasts exactly 5 hours on day 0, which is allowed, and 5 hours and a minute
    // on day 1.
    crew.Replace(-1, 1, {{.day = 0, .duties = "0800-1000 1300-1800"}, {.day = 1, .duties = "0800-1000 1300-1801"}});
    EXPECT_EQ(WarningOn(0, &CAO481Appendix4::SplitDutySubsequentRestPeriodWarning), nullptr);
    ASSERT_NE(WarningOn(1, &CAO481Appendix4::SplitDutySubsequentRestPeriodWarning), nullptr);
    EXPECT_EQ(WarningOn(1, &CAO481Appendix4::SplitDutySubsequentRestPeriodWarning)->Description(),
              "Duty 2 exceeds 5 hours. CAO 48.1 Appendix 4 - 3.5; Any remaining portion of an FDP following a "
              "split-duty rest period must be no longer than 5 hours.");
    // Fitness for an extension lengthens the duty period as a whole, but not this limit on the
    // part after the split-duty rest.
    crew.Store({.day = 1, .duties = "0800-1000 1300-1801", .flags = kyttest::kFitForExtension});
    EXPECT_NE(WarningOn(1, &CAO481Appendix4::SplitDutySubsequentRestPeriodWarning), nullptr);

    // The rest on day 0 runs from 0300 to 0900, which is 6 hours and an hour short for the night.
    // On day 1 it lasts until 1000 and just reaches the 7 hours.
    crew.Replace(-1, 1,
                 {{.day = 0, .duties = "0100-0300 0900-1400", .rest = dbDutyRestAtSleepingAccomodation},
                  {.day = 1, .duties = "0100-0300 1000-1400", .rest = dbDutyRestAtSleepingAccomodation}});
    const Check split = &CAO481Appendix4::GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodationWarning;
    ASSERT_NE(WarningOn(0, split), nullptr);
    EXPECT_EQ(WarningOn(0, split)->Description(), "You have not had enough rest for the split duty. " + k34);
    EXPECT_EQ(WarningOn(1, split), nullptr);

    const Check flight = &CAO481Appendix4::GetMaxFlightHoursWarning;
    // A start at 0500 allows 8 hours and fitness adds a half, so 8.5 flown hours are at the limit
    // and pass, while 8.6 exceed it.
    crew.Replace(-1, 1,
                 {{.day = 0, .duties = "0500-1200", .flags = kyttest::kFitForExtension, .flightTime = 8.5f},
                  {.day = 1, .duties = "0500-1200", .flags = kyttest::kFitForExtension, .flightTime = 8.6f}});
    EXPECT_EQ(WarningOn(0, flight), nullptr);
    ASSERT_NE(WarningOn(1, flight), nullptr);
    // The maximum is printed with its half hour, and the two reasons follow on one line with a
    // blank between them, in the order in which the rule added them.
    EXPECT_EQ(WarningOn(1, flight)->Description(), "You have exceeded your maximum flight time of 8.5 hours. \r\n\r\n" +
                                                       k54 + " " +
                                                       BandText(QString::fromUtf16(u"0500 \u2013 0659"), 8, "flight"));
    crew.Store({.day = 1, .duties = "0800-1200", .flightTime = 9.1f});
    EXPECT_TRUE(
        WarningOn(1, flight)->Description().startsWith("You have exceeded your maximum flight time of 9 hours. "));
    // Flight time on a day without duty is not warned about. The maximum of such a day is 0, so
    // the check has to treat that as having no limit; otherwise any flight time would exceed it.
    crew.Store({.day = 1, .flightTime = 9.1f});
    EXPECT_EQ(WarningOn(1, flight), nullptr);
}

TEST_F(CAO481Appendix4Test, TheDaysWarningsInTheirOrder) {
    // Day 0 allows a sign-on at 0400; day 1 signs on at 0100 with 6 hours' rest over the night before a second
    // duty of 5.5 hours, and flies 8 hours against a maximum of 7.
    crew.Replace(
        -1, 1,
        {{.day = 0, .duties = "0800-1800", .displacement = Away()},
         {.day = 1, .duties = "0100-0300 0900-1430", .rest = dbDutyRestAtSleepingAccomodation, .flightTime = 8}});
    const QStringList warnings = WarningsOn(1);
    // The list is indexed from 0 up to 3 below, so the count is asserted first.
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_TRUE(warnings[0].startsWith("You have exceeded your maximum flight time of 7 hours. "));
    EXPECT_TRUE(warnings[1].startsWith("You have not had enough rest for the split duty. "));
    EXPECT_EQ(warnings[2],
              Violation(rules.EarliestSignOnRestWhenDutyLessThan12Hours(crew.Name(), CrewDays::Date(0))->Description));
    EXPECT_TRUE(warnings[3].startsWith("Duty 2 exceeds 5 hours. "));
    // Day 0 has nothing to report, which shows that the four warnings belong to day 1 and are not
    // attached to the day whose rest was cut short.
    EXPECT_TRUE(WarningsOn(0).isEmpty());

    // Through the library's day warnings, after its own.
    const auto dayWarnings = crew.Pilot()->Days()->Item(CrewDays::Date(1))->Warnings();
    // The library may put warnings of its own ahead of these, so only a lower bound on the count
    // is certain. The last item, counted from 1, has to be the last warning of this rule set.
    ASSERT_GE(dayWarnings->Count(), 4);
    EXPECT_TRUE(dayWarnings->Item(dayWarnings->Count())->Description().startsWith("Duty 2 exceeds 5 hours. "));
}

TEST_F(CAO481Appendix4Test, TheTenCandidatesInTheirOrder) {
    crew.Replace(-1, 1, {{.day = 0, .duties = "0800-1800", .displacement = Away()}});
    // The list holds the clauses that do not apply as well, each with its text and no date, so its
    // length and order do not depend on the stored days.
    const auto candidates = rules.GetEarliestSignOns(*NewEarliestSignOnInput(crew.Name(), CrewDays::Date(0)));
    QStringList clauses;
    for (const auto& candidate : candidates) clauses << ClauseOf(candidate->Description.split(kCrLf).first());
    EXPECT_EQ(clauses, (QStringList{"11.2", "8.1", "8.3", "8.5", "8.2", "8.4", "8.4", "8.6", "8.6", "11.1"}));
    // Item 2 is clause 8.1: 1800 plus 10 hours away from home base. It is also the moment that
    // comes back through the day object below, since none of the other candidates asks for a later
    // one.
    EXPECT_EQ(Stamp(candidates.Item(2)->TheDate), At(1, 400));
    // Both entries of 8.6 shorten to the same clause number, so the marked part is what shows that
    // the 28-day rule comes before the 84-day rule.
    EXPECT_TRUE(candidates.Item(8)->Description.contains("**(a)"));
    EXPECT_TRUE(candidates.Item(9)->Description.contains("**(b)"));
    // Here the question is put to day 1, the day of the sign-on, whereas the rule set is asked
    // with the date of the day before.
    const auto earliest = crew.Pilot()->Days()->Item(CrewDays::Date(1))->CalculateEarliestSignOn();
    EXPECT_EQ(Stamp(earliest->TheDate), At(1, 400));
}

// ------------------------------------------------------------------------------------------------------------
// Bad input passes out of every operation that meets it
// ------------------------------------------------------------------------------------------------------------

TEST_F(CAO481Appendix4Test, ADayWithDuty2AloneFails) {
    // The store accepts a day with only a second duty. The error arises when the rules read it,
    // and it must reach the caller from both entry points and not turn into an empty list of
    // warnings or candidates.
    crew.Replace(-1, 1,
                 {{.day = 0, .duties = "0000-0000 0800-1200", .flags = kyttest::kRestOver2LocalNights},
                  {.day = 1, .duties = "0000-0000 0800-1200"}});
    const QString firstNotSet = QStringLiteral("Invalid argument First duty must be set");
    kyttest::ExpectKytError([&] { rules.GetAllWarningsForDay(crew.Name(), CrewDays::Date(1)); }, kInvalidArgument,
                            firstNotSet);
    kyttest::ExpectKytError([&] { rules.GetEarliestSignOns(*NewEarliestSignOnInput(crew.Name(), CrewDays::Date(0))); },
                            kInvalidArgument, firstNotSet);
}

// Stored days hold west or east only, so the direction is changed as the days are read.
class UnknownDirectionStore : public IPilotHoursStore {
public:
    // Wraps another store and shares its ownership, so the wrapped store lives at least as long as
    // this one. Calls are passed on, and only the days handed out by Day and Range are altered.
    explicit UnknownDirectionStore(std::shared_ptr<IPilotHoursStore> inner) : m_inner(std::move(inner)) {}
    void RefreshDay(const QString& name, double date) override { m_inner->RefreshDay(name, date); }
    bool IsPreLogbookEntry(const QString& name, double date) override { return m_inner->IsPreLogbookEntry(name, date); }
    void SaveDay(PilotHours& hours) override { m_inner->SaveDay(hours); }
    std::shared_ptr<PilotHours> Day(const QString& name, double date) override {
        return Changed(m_inner->Day(name, date));
    }
    std::shared_ptr<PilotHours> BlankDay(const QString& name, double date) override {
        // Blank days are passed on as they are, with the direction that the wrapped store gives
        // them.
        return m_inner->BlankDay(name, date);
    }
    std::vector<std::shared_ptr<PilotHours>> Range(const QString& name, double lastDate, int32_t count) override {
        auto days = m_inner->Range(name, lastDate, count);
        // The result of Changed is not needed here, because it alters the object that the pointer
        // in the list already refers to.
        for (auto& day : days) Changed(day);
        return days;
    }

private:
    static std::shared_ptr<PilotHours> Changed(std::shared_ptr<PilotHours> day) {
        // The value 2 lies beyond the two known directions, and the rules report it by number in
        // their error text. The day is used without a null check, so the wrapped store must return
        // an object for each date asked for.
        day->OffDutyDisplacement()->setDirection(static_cast<LatitudeDirection>(2));
        return day;
    }
    std::shared_ptr<IPilotHoursStore> m_inner;
};

// Puts the real day store back whatever happens in the test.
class StoreSwap {
public:
    // SetPilotHoursStore returns the store that was in place before, so setting null is a way to
    // get hold of the real one. The store is null only until the body runs and installs the
    // wrapper around it.
    StoreSwap() : m_real(SetPilotHoursStore(nullptr)) {
        SetPilotHoursStore(std::make_shared<UnknownDirectionStore>(m_real));
    }
    ~StoreSwap() { SetPilotHoursStore(m_real); }

private:
    std::shared_ptr<IPilotHoursStore> m_real;
};

TEST_F(CAO481Appendix4Test, AnUnknownDisplacementDirectionFails) {
    // Day 0 has a displacement of 8 hours and so needs a direction for 8.1 and 8.4. Day 1 has
    // none, which the last check relies on.
    crew.Replace(-1, 1,
                 {{.day = 0, .duties = "0800-1800", .flags = kyttest::kRestOver2LocalNights, .displacement = Away(8)},
                  {.day = 1, .duties = "0600-2000"}});
    // Declared after the days have been stored, so they are written through the real store and
    // changed only when read. As a local object it is destroyed before the members of the fixture,
    // so crew finds the real store again during its own cleanup.
    const StoreSwap swap;
    const QString unknown = QStringLiteral("Invalid argument Direction unknown 2");
    kyttest::ExpectKytError([&] { rules.EarliestSignOnRestWhenDutyLessThan12Hours(crew.Name(), CrewDays::Date(0)); },
                            kInvalidArgument, unknown);
    kyttest::ExpectKytError(
        [&] { rules.EarliestSignOnRestWhenOffDutyGreaterThan14Hours(crew.Name(), CrewDays::Date(0)); },
        kInvalidArgument, unknown);
    // The complete list and the day's warnings must pass the error on as well: one clause that
    // cannot be worked out fails the whole call, and no shortened list comes back.
    kyttest::ExpectKytError([&] { rules.GetEarliestSignOns(*NewEarliestSignOnInput(crew.Name(), CrewDays::Date(0))); },
                            kInvalidArgument, unknown);
    kyttest::ExpectKytError([&] { rules.GetAllWarningsForDay(crew.Name(), CrewDays::Date(1)); }, kInvalidArgument,
                            unknown);
    // Clause 8.3 asks for the direction only with a displacement.
    EXPECT_EQ(Stamp(rules.EarliestSignOnRestWhenDutyExceeds12Hours(crew.Name(), CrewDays::Date(1))->TheDate),
              At(2, 1100));
}

}  // namespace
