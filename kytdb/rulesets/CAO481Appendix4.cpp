#include "kytdb/rulesets/CAO481Appendix4.h"

#include <array>
#include <initializer_list>

#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/rulesets/CAO481Common.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/rulesets/DutyTimesCalculator.h"
#include "kytdb/rulesets/EarliestSignOnDutyOffRestPeriod.h"
#include "kytdb/rulesets/EarliestSignOnRestInfo.h"
#include "kytdb/rulesets/EarliestSignOnRestPeriod.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"
#include "kytdb/rulesets/FlightDutyPeriod.h"
#include "kytdb/rulesets/LateNightOperation.h"
#include "kytdb/rulesets/RuleDays.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "kytdb/settings/PilotSettingsFlightTotal.h"

namespace kytdb {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// Text layout
// ---------------------------------------------------------------------------------------------------------------

const QString kCrLf = QStringLiteral("\r\n");

// Every quotation of this appendix starts with this reference, followed by the clause and "; ".
QString Clause(const QString& clause) {
    return QStringLiteral("CAO 48.1 Appendix 4 - ") + clause + QStringLiteral("; ");
}

QString Lines(std::initializer_list<QString> lines) {
    return QStringList(lines).join(kCrLf);
}

// The interface hands aggregators by reference; the rule members take them as optional shared objects. The
// returned pointer does not own the aggregator and lives only for the call.
std::shared_ptr<InfoAggregator> Borrow(InfoAggregator& aggregator) {
    return std::shared_ptr<InfoAggregator>(std::shared_ptr<InfoAggregator>(), &aggregator);
}

std::shared_ptr<PilotDayWarning> NewWarning(const QString& text) {
    auto warning = std::make_shared<PilotDayWarning>();
    warning->setDescription(text);
    return warning;
}

std::shared_ptr<EarliestSignOnResult> NewResult(const QString& description, double date = 0.0) {
    auto result = NewEarliestSignOnResult();
    result->Description = description;
    result->TheDate = date;
    return result;
}

void AddWarning(Collection<PilotDayWarning>& warnings, std::shared_ptr<PilotDayWarning> warning) {
    if (warning) warnings.Add(std::move(warning));
}

// ---------------------------------------------------------------------------------------------------------------
// Windows of the clock, relative to the day whose duties or rest are tested
// ---------------------------------------------------------------------------------------------------------------

// From a time of the day before to a time of the day itself.
std::shared_ptr<KytTimeOnOff> OvernightWindow(int16_t onHHMM, int16_t offHHMM) {
    auto window = std::make_shared<KytTimeOnOff>();
    window->setTimeOn(Misc::NewKytTime(onHHMM, 0)->Copy(0, 0, -1));
    window->setTimeOff(Misc::NewKytTime(offHHMM, 0));
    return window;
}

// Clause 3.4 and the duty-hours adjustment.
std::shared_ptr<KytTimeOnOff> SplitDutyNightWindow() {
    return OvernightWindow(2300, 529);
}

// Clauses 8.2, 8.4 (c) and 8.5.
std::shared_ptr<KytTimeOnOff> LocalNightWindow() {
    return OvernightWindow(2300, 500);
}

// Clauses 11.1 and 11.2.
std::shared_ptr<KytTimeOnOff> LateNightWindow() {
    return OvernightWindow(2300, 530);
}

// ---------------------------------------------------------------------------------------------------------------
// Clause 2.1
// ---------------------------------------------------------------------------------------------------------------

struct StartBand {
    int16_t start;  // HHMM, both ends included; the last band runs over midnight
    int16_t end;
    int16_t fdpHours;
    const char16_t* fdpText;
    int16_t flightHours;
    const char16_t* flightText;
};

constexpr std::array kStartBands{
    StartBand{500, 659, 9,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0500 \u2013 0659 then 9 max FDP hours.", 8,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0500 \u2013 0659 then 8 max flight hours."},
    StartBand{700, 759, 10,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0700 \u2013 0759 then 10 max FDP hours.", 9,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0700 \u2013 0759 then 9 max flight hours."},
    StartBand{800, 1059, 11,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0800 \u2013 1059 then 11 max FDP hours.", 9,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 0800 \u2013 1059 then 9 max flight hours."},
    StartBand{1100, 1359, 10,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 1100 \u2013 1359 then 10 max FDP hours.", 9,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 1100 \u2013 1359 then 9 max flight hours."},
    StartBand{1400, 2259, 9,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 1400 \u2013 2259 then 9 max FDP hours.", 8,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 1400 \u2013 2259 then 8 max flight hours."},
    StartBand{2300, 459, 8,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 2300 \u2013 0459 then 8 max FDP hours.", 7,
              u"CAO 48.1 Appendix 4 - 2.1; Local time at start of FDP: 2300 \u2013 0459 then 7 max flight hours."},
};

// The band of the FDP's local start. A sign-on carrying a day offset lies in no band.
const StartBand& BandOfStart(const DutyTimes& duties) {
    const auto& duty1 = duties.Duty(1);
    if (!duty1->IsSet()) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QStringLiteral("First duty must be set"));
    }
    const KytTime& signOn = *duty1->TimeOn();
    for (const StartBand& band : kStartBands) {
        if (signOn.InRange(*Misc::NewKytTime(band.start, 0), *Misc::NewKytTime(band.end, 0))) return band;
    }
    ErrorDescriptions::RaiseError(KytErrorCode::General,
                                  QStringLiteral("Local start time not encapsulated by a date range"));
}

// ---------------------------------------------------------------------------------------------------------------
// Clauses 3 and 5: split duty and extensions
// ---------------------------------------------------------------------------------------------------------------

const QString kClause31 =
    Clause(QStringLiteral("3.1")) +
    QStringLiteral(
        "Subject to subclause 3.4, an FDP with a split-duty rest period of at least 4 consecutive hours "
        "with access to suitable sleeping accommodation may have the maximum FDP worked out under clause 2 "
        "increased by up to 4 hours.");

const QString kClause33 =
    Clause(QStringLiteral("3.3")) +
    QStringLiteral(
        "Subject to subclause 3.4, an FDP with a split-duty rest period of at least 2 consecutive hours "
        "with access to suitable resting accommodation may have the FDP limits under subclause 2.1 "
        "increased by half the duration of the split-duty rest period, but the increase must not be more "
        "than 2 hours. ");

const QString kClause34 = Lines({
    Clause(QStringLiteral("3.4")) +
        QStringLiteral("If a split-duty rest period includes any period between the hours of 2300 to 0529 local "
                       "time, then: "),
    QStringLiteral("  (a) the split-duty rest period must be for a consecutive period of at least 7 hours with access "
                   "to suitable sleeping accommodation; and "),
    QStringLiteral("  (b) the maximum FDP may be increased to 15 hours (if not already permitted); and "),
    QStringLiteral("  (c) the reduction in the subsequent off-duty period and cumulative duty time, provided for in "
                   "subclause 3.2, does not apply."),
});

const QString kClause35 =
    Clause(QStringLiteral("3.5")) + QStringLiteral(
                                        "Any remaining portion of an FDP following a split-duty rest period "
                                        "must be no longer than 5 hours.");

const QString kClause53 =
    Clause(QStringLiteral("5.3")) +
    QStringLiteral(
        "Despite the FDP limits in the operations manual, in unforeseen operational circumstances the pilot "
        "in command may, at his or her discretion, extend the FDP limits in the operations manual by up to "
        "1 hour.");

const QString kClause53A =
    Clause(QStringLiteral("5.3A")) + QStringLiteral(
                                         "Before exercising the discretion under subclause 5.3 to extend the FDP "
                                         "limit, the pilot in command must be satisfied that he or she is fit for "
                                         "the extension.");

const QString kClause54 = Lines({
    Clause(QStringLiteral("5.4")) + QStringLiteral("Despite the limits provided in the operations manual, the flight "
                                                   "time limit for an FDP may be extended by not more than 30 minutes "
                                                   "if: "),
    QStringLiteral("  (a) it is operationally necessary in order to complete the duty; and "),
    QStringLiteral("  (b) the FCM considers himself or herself fit for the extension."),
});

// The straight apostrophe and the year are those of the amended text the clause quotes.
const QString kClause22A = QStringLiteral(
    "CAO 48.1 Appendix 4 2016 - 2.2A; An FCM must not be assigned or commence flight time or flight training during "
    "an FDP unless the flight training is conducted during the first 7 hours of the FDP's flight time.");

constexpr float kNightSplitDutyMaxFdpHours = 15.0f;
constexpr float kSplitDutyAdjustmentHours = -2.0f;

// Both duties set with at least 4 hours between them, spent at sleeping accommodation.
bool HasQualifyingSleepingRest(const DutyTimes& duties, DutyRestLocationType restLocation) {
    return duties.AllSet() && duties.SplitDutyRestPeriodHours() >= 4.0f &&
           restLocation == dbDutyRestAtSleepingAccomodation;
}

// The rest between both duties touches the night, in the day's own frame or the next day's.
bool HasNightSplitDutyRest(const DutyTimes& duties) {
    if (!duties.AllSet()) return false;
    const auto rest = duties.SplitDutyOffDutyTime();
    const auto night = SplitDutyNightWindow();
    return rest->Intersects(*night) || rest->Intersects(*night->Copy(0, 0, 1));
}

bool HasEnoughNightSplitDutyRest(const DutyTimes& duties, DutyRestLocationType restLocation) {
    return duties.SplitDutyOffDutyTime()->DurationInHours() >= 7.0f && restLocation == dbDutyRestAtSleepingAccomodation;
}

// ---------------------------------------------------------------------------------------------------------------
// Clause 8: off-duty periods
// ---------------------------------------------------------------------------------------------------------------

const QString kClause81 = Lines({
    Clause(QStringLiteral("8.1")) +
        QStringLiteral("Subject to subclause 8.2, if the sum of an FCM\u2019s FDP and his or her duty time (if any) "
                       "after the FDP and before the following off-duty period does not exceed 12 hours, the "
                       "following off-duty period must be at least as follows: "),
    QStringLiteral("  (a) if the FCM is undertaking the off-duty period away from home base \u2014 the sum of: "),
    QStringLiteral("    (i) 10 hours; and "),
    QStringLiteral("    (ii) the amount that the displacement time exceeds 3 hours if travelling west, or 2 hours if "
                   "travelling east; "),
    QStringLiteral("  (b) if the FCM is undertaking the off-duty period at home base \u2014 the sum of: "),
    QStringLiteral("    (i) 12 hours; and "),
    QStringLiteral("    (ii) the amount that the displacement time exceeds 3 hours if travelling west, or 2 hours if "
                   "travelling east."),
});

const QString kClause82Lead =
    Clause(QStringLiteral("8.2")) +
    QStringLiteral(
        "If the sum of an FCM\u2019s FDP (the last FDP) and his or her duty time after it and before the "
        "following off-duty period does not exceed 10 hours, the following off-duty period (ODP 2) may be "
        "reduced to not less than 9 hours, provided that: ");

const QString kClause82 = Lines({
    kClause82Lead,
    QStringLiteral("  (a) the off-duty period undertaken immediately before the last FDP was at least 12 hours, "
                   "including a local night; and "),
    QStringLiteral("  (b) the ODP 2 is undertaken over a local night; and "),
    QStringLiteral("  (c) the ODP 2 is not undertaken at home base; and "),
    QStringLiteral("  (d) the off-duty period following the FDP after ODP 2 is at least 12 hours, including a local "
                   "night."),
});

const QString kClause83 = Lines({
    Clause(QStringLiteral("8.3")) +
        QStringLiteral("Subject to subclause 8.4, if the sum of an FCM\u2019s FDP and his or her duty time after the "
                       "FDP (the other duty time) exceeds 12 hours, the following off-duty period must be at least "
                       "the sum of: "),
    QStringLiteral("  (a) 12 hours; and "),
    QStringLiteral("  (b) 1.5 times the time that the FDP and the other duty time exceeded 12 hours."),
});

const QString kClause84 = Lines({
    Clause(QStringLiteral("8.4")) +
        QStringLiteral("If, after an FDP (the first FDP) but before the next FDP (the second FDP), the off-duty "
                       "period worked out under this clause is more than 14 hours, it may be reduced to not less than "
                       "14 hours, provided that: "),
    QStringLiteral("  (a) the reduced off-duty period is undertaken away from home base; and "),
    QStringLiteral("  (b) the first FDP was not extended past the FDP limit provided for under the AOC holder\u2019s "
                   "operations manual; and "),
    QStringLiteral("  (c) the off-duty period following the second FDP is of at least 36 consecutive hours and "
                   "includes 2 local nights."),
});

const QString kClause85 =
    Clause(QStringLiteral("8.5")) +
    QStringLiteral(
        "Before beginning any standby time or FDP, an FCM must have had at least 36 consecutive hours "
        "off-duty, including 2 local nights, in the 168 hours before the projected end time of the "
        "assigned FDP or standby.");

const QString kClause86Lead =
    Clause(QStringLiteral("8.6")) + QStringLiteral("Before beginning an FDP or standby, an FCM must have had: ");

const QString kClause86a = Lines({
    kClause86Lead,
    QStringLiteral("  **(a) at least 7 days off-duty in the 28 consecutive days before the standby or FDP "
                   "commences;** and"),
    QStringLiteral("  (b) at least 24 days off-duty in the 84 consecutive days before the standby or FDP commences."),
});

const QString kClause86b = Lines({
    kClause86Lead,
    QStringLiteral("  (a) at least 7 days off-duty in the 28 consecutive days before the standby or FDP commences; "
                   "and"),
    QStringLiteral("  **(b) at least 24 days off-duty in the 84 consecutive days before the standby or FDP "
                   "commences.**"),
});

const QString kNineHourReductionRefused = QStringLiteral(
    "You cannot reduce the rest period by 9 hours because you have not had a 12 hours rest over a local night. You "
    "should de-select the option in the earliest sign on pane. ");

// The item lines of clause 8.2 as the checks of the reduction show them, without trailing blanks.
const QString k82ItemA = QStringLiteral(
    "  (a) the off-duty period undertaken immediately before the last FDP was at least 12 hours, including a local "
    "night; and");
const QString k82ItemB = QStringLiteral("  (b) the ODP 2 is undertaken over a local night; and");
const QString k82ItemC = QStringLiteral("  (c) the ODP 2 is not undertaken at home base; and");
const QString k82ItemD = QStringLiteral(
    "  (d) the off-duty period following the FDP after ODP 2 is at least 12 hours, including a local night.");

constexpr float kNineHourReductionHours = 9.0f;
constexpr float kReducedOffDutyHours = 14.0f;
constexpr float kTwoLocalNightsRestHours = 36.0f;

// How far the displacement goes beyond what the base rest already allows for; never negative.
float DisplacementExcess(const TimeDisplacement& displacement) {
    float excess = 0.0f;
    switch (displacement.Direction()) {
        case dbDirectionWest:
            excess = displacement.HoursOffset() - 3.0f;
            break;
        case dbDirectionEast:
            excess = displacement.HoursOffset() - 2.0f;
            break;
        default:
            ErrorDescriptions::RaiseError(
                KytErrorCode::InvalidArgument,
                QStringLiteral("Direction unknown ") + QString::number(static_cast<int32_t>(displacement.Direction())));
    }
    return Misc::MaxValue(0.0f, excess);
}

// From a time relative to the day before the work date to the work date's first sign-on, or to the end of the
// work date when it has no duty.
std::shared_ptr<KytTimeOnOff> RestIntoWorkDate(const KytTime& previousDaySignOff, const PilotHours& workDay) {
    const auto duties = workDay.DutyTimes();
    const auto end = duties->AnySet() ? duties->Duty(1)->TimeOn() : Misc::NewKytTime(0, 1);
    return previousDaySignOff.Copy(0, 0, -1)->ToOffTime(*end);
}

bool RestIsOverALocalNight(const KytTimeOnOff& rest, float minimumHours) {
    return rest.DurationInHours() >= minimumHours && rest.Contains(*LocalNightWindow());
}

// ---------------------------------------------------------------------------------------------------------------
// Clause 11: late night operations
// ---------------------------------------------------------------------------------------------------------------

const QString kClause111Condition =
    Clause(QStringLiteral("11.1")) +
    QStringLiteral(
        "If (a) an FCM is assigned an FDP involving a late night operation (FDP 1); and (b) his or her "
        "next assigned FDP is another late night operation (FDP 2); ");

const QString kClause111Rule = QStringLiteral(
    "the FCM must not commence FDP 2 until at least 24 hours have elapsed since the commencement of FDP 1.");

// Two blanks after the clause's semicolon, as the program has always shown it.
const QString kClause112 = Lines({
    Clause(QStringLiteral("11.2")) +
        QStringLiteral(" If, in any consecutive 168 hour period (the period), an FCM is assigned 3 or more FDPs "
                       "involving late night operations, then, for the period, the combined numerical total of all "
                       "assigned or reassigned: "),
    QStringLiteral("  (a) FDPs involving late night operations; and "),
    QStringLiteral("  (b) other FDPs; "),
    QStringLiteral("must not exceed 4. "),
    QString(),
    Clause(QStringLiteral("11.4")) +
        QStringLiteral("An FDP that would otherwise fall within the definition of a late night operation because of "
                       "an extension under subclause 5.3 or 5.4, is not a late night operation for this clause."),
});

const QString kFlaggedButNotLateNight = QStringLiteral(
    "Specifically, you indicated that today would be a late night operation by selecting the 'tomorrow will be a "
    "late night operation' yesterday, but it appears today was not a late night operation. In future, do not select "
    "this option unless it actually is a late night operation (2300 - 0530).");

const QString kUseTheLateNightOption = QStringLiteral(
    "Specifically, use the earliest sign on option that tomorrow will be a late night operation so that the 24 hour "
    "break is applied and the correct earliest sign on calculated.");

constexpr int16_t kLateNightMinimumMinutes = 30;
constexpr int16_t kLateNightPeriodDays = 7;
constexpr int16_t kLateNightsBeforeFdpLimit = 3;
constexpr int16_t kFdpsInPeriodLimit = 4;

// The day's duties reach into the late night that follows it.
bool IsLateNight(const PilotHours& day) {
    return day.DutyTimes()->Intersects(*LateNightWindow()->Copy(0, 0, 1));
}

}  // namespace

// ===============================================================================================================
// Flight duty period and flight time limits
// ===============================================================================================================

int16_t CAO481Appendix4::GetMaxDutyHours(const DutyTimes& objTodaysDuties,
                                         const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    const StartBand& band = BandOfStart(objTodaysDuties);
    if (objInfoAggregator) objInfoAggregator->AddInfo(QString::fromUtf16(band.fdpText));
    return band.fdpHours;
}

int16_t CAO481Appendix4::GetMaxFlightHours(const DutyTimes& objTodaysDuties,
                                           const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    const StartBand& band = BandOfStart(objTodaysDuties);
    if (objInfoAggregator) objInfoAggregator->AddInfo(QString::fromUtf16(band.flightText));
    return band.flightHours;
}

bool CAO481Appendix4::GetIsSplitDutyAtNightWithEnoughRestAtSleepingAccomodation(
    const DutyTimes& objDuties, DutyRestLocationType eRestLocation,
    const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (!HasNightSplitDutyRest(objDuties) || !HasEnoughNightSplitDutyRest(objDuties, eRestLocation)) return false;
    if (objInfoAggregator) objInfoAggregator->AddInfo(kClause34);
    return true;
}

bool CAO481Appendix4::GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodation(
    const DutyTimes& objDuties, DutyRestLocationType eRestLocation,
    const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (!HasNightSplitDutyRest(objDuties) || HasEnoughNightSplitDutyRest(objDuties, eRestLocation)) return false;
    if (objInfoAggregator) objInfoAggregator->AddInfo(kClause34);
    return true;
}

// The full 4 hours whatever the length of the rest.
float CAO481Appendix4::GetMaxDutyHoursAdditionWhenRestedAtSleepAccomodation(
    const DutyTimes& objTodaysDuties, DutyRestLocationType eRestLocation,
    const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodation(objTodaysDuties, eRestLocation, nullptr) ||
        !HasQualifyingSleepingRest(objTodaysDuties, eRestLocation)) {
        return 0.0f;
    }
    if (objInfoAggregator) {
        objInfoAggregator->AddInfo(kClause31);
        objInfoAggregator->AddInfo(CAO481Common().MakeReference(kClause34));
    }
    return 4.0f;
}

// Half the rest, at most 2 hours.
float CAO481Appendix4::GetMaxDutyHoursAdditionWhenRestedAtRestAccomodation(
    const DutyTimes& objTodaysDuties, DutyRestLocationType eRestLocation,
    const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodation(objTodaysDuties, eRestLocation, nullptr) ||
        objTodaysDuties.SplitDutyRestPeriodHours() < 2.0f || eRestLocation != dbDutyRestAtRestingAccomodation) {
        return 0.0f;
    }
    const float addition = Misc::MinValue(2.0f, objTodaysDuties.SplitDutyRestPeriodHours() / 2.0f);
    if (objInfoAggregator) {
        objInfoAggregator->AddInfo(kClause33 + QStringLiteral("(+") + Misc::FormatHours(addition) +
                                   QStringLiteral(" hours)."));
        objInfoAggregator->AddInfo(CAO481Common().MakeReference(kClause34));
    }
    return addition;
}

float CAO481Appendix4::GetMaxDutyHoursAdditionalWhenConsiderMyselfFitForAnExtension(
    bool bConsiderMyselfFitForAnExtension, const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (!bConsiderMyselfFitForAnExtension) return 0.0f;
    if (objInfoAggregator) {
        objInfoAggregator->AddInfo(kClause53);
        objInfoAggregator->AddInfo(kClause53A);
    }
    return 1.0f;
}

float CAO481Appendix4::GetMaxFlightHoursAdditionalWhenConsiderMyselfFitForAnExtension(
    bool bConsiderMyselfFitForAnExtension, const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (!bConsiderMyselfFitForAnExtension) return 0.0f;
    if (objInfoAggregator) objInfoAggregator->AddInfo(kClause54);
    return 0.5f;
}

// A night split-duty rest with enough sleep allows 15 hours outright: its clause replaces every other reason,
// the extension included.
float CAO481Appendix4::GetMaxDutyHoursAll(const DutyTimes& objTodaysDuties, DutyRestLocationType eDutyRestLocation,
                                          bool bConsiderMyselfFitForAnExtension,
                                          const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    const auto info = objInfoAggregator ? objInfoAggregator : std::make_shared<InfoAggregator>();
    if (!objTodaysDuties.AnySet()) return 0.0f;
    const float base = GetMaxDutyHours(objTodaysDuties, info);
    const float restingAddition =
        GetMaxDutyHoursAdditionWhenRestedAtRestAccomodation(objTodaysDuties, eDutyRestLocation, info);
    const float extension =
        GetMaxDutyHoursAdditionalWhenConsiderMyselfFitForAnExtension(bConsiderMyselfFitForAnExtension, info);
    const float sleepingAddition =
        GetMaxDutyHoursAdditionWhenRestedAtSleepAccomodation(objTodaysDuties, eDutyRestLocation, info);
    const float result = base + (restingAddition + sleepingAddition + extension);

    const auto nightReason = std::make_shared<InfoAggregator>();
    if (result < kNightSplitDutyMaxFdpHours &&
        GetIsSplitDutyAtNightWithEnoughRestAtSleepingAccomodation(objTodaysDuties, eDutyRestLocation, nightReason)) {
        info->Clear();
        info->AddInfo(nightReason->GetSingle());
        return kNightSplitDutyMaxFdpHours;
    }
    return result;
}

float CAO481Appendix4::GetMaxFlightHoursAll(const DutyTimes& objTodaysDuties, bool bConsiderMyselfFitForAnExtension,
                                            const std::shared_ptr<InfoAggregator>& objInfoAggregator) {
    if (!objTodaysDuties.AnySet()) return 0.0f;
    const float extension = GetMaxFlightHoursAdditionalWhenConsiderMyselfFitForAnExtension(
        bConsiderMyselfFitForAnExtension, objInfoAggregator);
    return static_cast<float>(GetMaxFlightHours(objTodaysDuties, objInfoAggregator)) + extension;
}

// A split-duty rest at sleeping accommodation counts half (clause 3.2) unless it is over the night (clause 3.4).
float CAO481Appendix4::GetDutyHours50PercentReduction(const DutyTimes& objTodaysDuties,
                                                      DutyRestLocationType eRestLocation) {
    if (HasQualifyingSleepingRest(objTodaysDuties, eRestLocation) && !HasNightSplitDutyRest(objTodaysDuties)) {
        return kSplitDutyAdjustmentHours;
    }
    return 0.0f;
}

void CAO481Appendix4::SetupForRegulation(PilotSettings& objSettings) {
    objSettings.SetupDefaultsTotals();
    const auto setDuty = [&](int16_t index, int16_t days, int16_t maxHours) {
        const auto& total = objSettings.DutyTotal(index);
        total->setDays(days);
        total->setMaxHours(KytCommon::NewTotalItemLimit(maxHours));
    };
    const auto setFlight = [&](int16_t index, int16_t days, int16_t maxHours) {
        const auto& total = objSettings.FlightTotal(index);
        total->setEnabled(true);
        total->setDays(days);
        total->setMaxHours(KytCommon::NewTotalItemLimit(maxHours));
    };
    setDuty(1, 7, 60);
    setDuty(2, 14, 100);
    setFlight(1, 28, 100);
    setFlight(2, 365, 1000);
    objSettings.FlightTotal(3)->Disable();
    objSettings.FlightTotal(4)->Disable();
    objSettings.FlightTotalsDaysResetOnConsecutiveDayDisable();
    objSettings.FlightTotalsUserEditable(false);
}

// ===============================================================================================================
// Off-duty periods
// ===============================================================================================================

float CAO481Appendix4::GetRestHoursWhenDutyLessThan12Hours(const PilotHours& objDay) const {
    if (objDay.DutyDay() > 12.0f || !objDay.DutyTimes()->AnySet()) return 0.0f;
    const TimeDisplacement& displacement = *objDay.OffDutyDisplacement();
    const float base = displacement.AtHomeBase() ? 12.0f : 10.0f;
    return base + DisplacementExcess(displacement);
}

// The base rest does not depend on the home base here.
float CAO481Appendix4::GetRestHoursWhenDutyExceeds12Hours(const PilotHours& objDay) const {
    if (objDay.DutyDay() <= 12.0f || !objDay.DutyTimes()->AnySet()) return 0.0f;
    const float rest = (objDay.DutyDay() - 12.0f) * 1.5f + 12.0f;
    const TimeDisplacement& displacement = *objDay.OffDutyDisplacement();
    if (!displacement.IsSpecified()) return rest;
    return rest + DisplacementExcess(displacement);
}

// The rest before the day's FDP must have been 12 hours over a local night for the reduction to 9 hours.
float CAO481Appendix4::GetRestHoursWhen9HourReduction(const QString& strPilotName, double dtDate) const {
    const auto day = RuleDays::Day(strPilotName, dtDate);
    const auto duties = day->DutyTimes();
    if (!day->SubsequentRestOverALocalNight || !duties->AnySet()) return 0.0f;
    auto lastSignOff = CAO481Common().GetLastSignOff(strPilotName, dtDate, 2);
    if (!lastSignOff) lastSignOff = Misc::NewKytTime(0, -2);
    const auto restBefore = lastSignOff->ToOffTime(*duties->Duty(1)->TimeOn());
    if (!RestIsOverALocalNight(*restBefore, 12.0f)) return 0.0f;
    if (day->DutyDay() > 10.0f || day->OffDutyDisplacement()->AtHomeBase()) return 0.0f;
    return kNineHourReductionHours;
}

std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::RestAfterLastSignOff(const PilotHours& objDay, float hours,
                                                                            const QString& description) {
    auto result = NewResult(description);
    if (hours > 0.0f) {
        result->TheDate = objDay.TheDate() + objDay.DutyTimes()->LastSignOff()->CopyWithHours(hours)->ToDate();
    }
    return result;
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::ViolationOfCandidate(
    const QString& strPilotName, double dtWorkDate,
    std::shared_ptr<EarliestSignOnResult> (CAO481Appendix4::*candidate)(const QString&, double)) {
    const auto earliest = (this->*candidate)(strPilotName, dtWorkDate - 1.0);
    return CAO481Common().EarliestSignOnWasViolatedWarning(strPilotName, dtWorkDate, earliest, QString());
}

// The 9-hour reduction of clause 8.2 replaces this rule where it applies. The option alone does not: a day that
// carries it without qualifying (an FDP over 10 hours, say) still needs the full rest, or it would need none.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12Hours(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    const auto day = RuleDays::Day(strPilotName, dtReferenceDateAtEndOfDay);
    if (day->SubsequentRestOverALocalNight &&
        GetRestHoursWhen9HourReduction(strPilotName, dtReferenceDateAtEndOfDay) > 0.0f) {
        return NewResult(kClause81);
    }
    return RestAfterLastSignOff(*day, GetRestHoursWhenDutyLessThan12Hours(*day), kClause81);
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12HoursWarning(
    const QString& strPilotName, double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate, &CAO481Appendix4::EarliestSignOnRestWhenDutyLessThan12Hours);
}

// The reduction to 14 hours of clause 8.4 replaces this rule where it applies. The option alone does not: a day
// that carries it without qualifying (at home base, or beyond its FDP limit) still needs the full rest, or it would
// need none.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12Hours(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    const auto day = RuleDays::Day(strPilotName, dtReferenceDateAtEndOfDay);
    const float hours = GetRestHoursWhenDutyExceeds12Hours(*day);
    if (hours > 0.0f && day->SubsequentRestOver2LocalNights &&
        EarliestSignOnRestWhenOffDutyGreaterThan14Hours(strPilotName, dtReferenceDateAtEndOfDay)->TheDate != 0.0) {
        return NewResult(kClause83);
    }
    return RestAfterLastSignOff(*day, hours, kClause83);
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12HoursWarning(
    const QString& strPilotName, double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate, &CAO481Appendix4::EarliestSignOnRestWhenDutyExceeds12Hours);
}

// The reduced rest must still reach the end of the local night.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOn9HourReduction(const QString& strPilotName,
                                                                                    double dtReferenceDateAtEndOfDay) {
    auto result = NewResult(kClause82);
    const auto day = RuleDays::Day(strPilotName, dtReferenceDateAtEndOfDay);
    const auto duties = day->DutyTimes();
    if (!day->SubsequentRestOverALocalNight || !duties->AnySet()) return result;
    const float hours = GetRestHoursWhen9HourReduction(strPilotName, dtReferenceDateAtEndOfDay);
    if (hours <= 0.0f) return result;
    const auto endOfNight = LocalNightWindow()->TimeOff()->Copy(0, 0, 1);
    const auto earliest = CAO481Common().EarliestSignOnByDurationOrTime(*duties->LastSignOff(), hours, endOfNight);
    result->TheDate = dtReferenceDateAtEndOfDay + earliest->ToDate();
    return result;
}

// The FDP limit is asked for whenever the flagged day has a duty, so a day with duty 2 alone fails here as it
// does everywhere else.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14Hours(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    const auto day = RuleDays::Day(strPilotName, dtReferenceDateAtEndOfDay);
    const auto duties = day->DutyTimes();
    if (!day->SubsequentRestOver2LocalNights || !duties->AnySet()) return NewResult(kClause84);
    float hours = GetRestHoursWhen9HourReduction(strPilotName, dtReferenceDateAtEndOfDay);
    if (hours == 0.0f) hours = GetRestHoursWhenDutyLessThan12Hours(*day);
    if (hours == 0.0f) hours = GetRestHoursWhenDutyExceeds12Hours(*day);
    const bool withinFdpLimit = day->DutyDay() <= static_cast<float>(GetMaxDutyHours(*duties, nullptr));
    const TimeDisplacement& displacement = *day->OffDutyDisplacement();
    const bool awayFromHomeBase = displacement.IsSpecified() && !displacement.AtHomeBase();
    if (hours <= kReducedOffDutyHours || !awayFromHomeBase || !withinFdpLimit) return NewResult(kClause84);
    return RestAfterLastSignOff(*day, kReducedOffDutyHours, kClause84);
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14HoursWarning(
    const QString& strPilotName, double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate,
                                &CAO481Appendix4::EarliestSignOnRestWhenOffDutyGreaterThan14Hours);
}

// Only the latest day of the last four that carries the option counts. A sign-off already inside the first night
// pushes the second night one day on.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    auto result = NewResult(kClause84);
    const auto days = RuleDays::Range(strPilotName, dtReferenceDateAtEndOfDay, 4);
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        const auto duties = (*day)->DutyTimes();
        if (!(*day)->SubsequentRestOver2LocalNights || !duties->AnySet()) continue;
        const auto signOff = duties->LastSignOff();
        const auto nightEnd = LocalNightWindow()->TimeOff();
        auto minimum = nightEnd->Copy(0, 0, 2);
        if (signOff->Intersects(*LocalNightWindow()->Copy(0, 0, 1))) minimum = nightEnd->Copy(0, 0, 3);
        const auto earliest =
            CAO481Common().EarliestSignOnByDurationOrTime(*signOff, kTwoLocalNightsRestHours, minimum);
        const double date = (*day)->TheDate() + earliest->ToDate();
        if (date >= dtReferenceDateAtEndOfDay) result->TheDate = date;
        return result;
    }
    return result;
}

std::shared_ptr<PilotDayWarning>
CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNightsWarning(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    return ViolationOfCandidate(strPilotName, dtReferenceDateAtEndOfDay,
                                &CAO481Appendix4::EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights);
}

std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOn36HoursOver2LateNightRestInPast7Days(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    auto period = std::make_shared<KytTimeOnOff>();
    const auto night = LocalNightWindow();
    period->setTimeOn(Misc::NewKytTime(night->TimeOn()->Value(), 0));
    period->setTimeOff(Misc::NewKytTime(night->TimeOff()->Value(), 2));
    auto info = std::make_shared<EarliestSignOnRestInfo>();
    info->Initialize(static_cast<int16_t>(kTwoLocalNightsRestHours), period, 7);
    EarliestSignOnRestPeriod rest;
    rest.Initialize(info, nullptr);
    return NewResult(kClause85, CAO481Common().EarliestSignOnEnsureUntilCriteriaSatisfied(
                                    strPilotName, dtReferenceDateAtEndOfDay, rest));
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOn36HoursOver2LateNightRestInPast7DaysWarning(
    const QString& strPilotName, double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate,
                                &CAO481Appendix4::EarliestSignOn36HoursOver2LateNightRestInPast7Days);
}

std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOn7DaysRestIn28Days(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    EarliestSignOnDutyOffRestPeriod rest;
    rest.Initialize(7, 28);
    return NewResult(kClause86a, CAO481Common().EarliestSignOnEnsureUntilCriteriaSatisfied(
                                     strPilotName, dtReferenceDateAtEndOfDay, rest));
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOn7DaysRestIn28DaysWarning(const QString& strPilotName,
                                                                                         double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate, &CAO481Appendix4::EarliestSignOn7DaysRestIn28Days);
}

std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOn24DaysRestIn84Days(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    EarliestSignOnDutyOffRestPeriod rest;
    rest.Initialize(24, 84);
    return NewResult(kClause86b, CAO481Common().EarliestSignOnEnsureUntilCriteriaSatisfied(
                                     strPilotName, dtReferenceDateAtEndOfDay, rest));
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOn24DaysRestIn84DaysWarning(const QString& strPilotName,
                                                                                          double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate, &CAO481Appendix4::EarliestSignOn24DaysRestIn84Days);
}

QString CAO481Appendix4::NineHourReductionWarningText(const QStringList& items) {
    return (QStringList{kNineHourReductionRefused, QString(), kClause82Lead} + items).join(kCrLf);
}

// Clause 8.2 (a) and (c), checked on the day that carries the option.
std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOn9HourReductionPriorDayCheckWarning(
    const QString& strPilotName, double dtWorkDate) {
    const auto day = RuleDays::Day(strPilotName, dtWorkDate);
    const auto duties = day->DutyTimes();
    if (!day->SubsequentRestOverALocalNight || !duties->AnySet()) return nullptr;
    const auto lastSignOff = CAO481Common().GetLastSignOff(strPilotName, dtWorkDate, 2);
    if (!lastSignOff) return nullptr;
    const auto& signOn = duties->Duty(1)->TimeOn();
    const bool restOk = signOn->HoursDifference(*lastSignOff) >= 12.0f &&
                        lastSignOff->ToOffTime(*signOn)->Contains(*LocalNightWindow());
    if (restOk && !day->OffDutyDisplacement()->AtHomeBase()) return nullptr;
    return NewWarning(NineHourReductionWarningText({
        QStringLiteral("  **(a) the off-duty period undertaken immediately before the last FDP was at least 12 "
                       "hours, including a local night.**"),
        k82ItemB,
        QStringLiteral("  **(c) the ODP 2 is not undertaken at home base.**"),
        k82ItemD,
        QString(),
        QStringLiteral("_Parts (b) and (d) are irrelevant to this warning as they will occur in the future._"),
    }));
}

// Clause 8.2 (b): the reduced rest itself, on the day after the option.
std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOn9SubsequentDayCheckWarning(const QString& strPilotName,
                                                                                           double dtWorkDate) {
    const auto previousDay = RuleDays::Day(strPilotName, dtWorkDate - 1.0);
    const auto previousDuties = previousDay->DutyTimes();
    if (!previousDay->SubsequentRestOverALocalNight || !previousDuties->AnySet()) return nullptr;
    const auto rest = RestIntoWorkDate(*previousDuties->LastSignOff(), *RuleDays::Day(strPilotName, dtWorkDate));
    if (RestIsOverALocalNight(*rest, kNineHourReductionHours)) return nullptr;
    return NewWarning(NineHourReductionWarningText({
        k82ItemA,
        QStringLiteral("  **(b) the ODP 2 is undertaken over a local night; and**"),
        k82ItemC,
        k82ItemD,
    }));
}

// Clause 8.2 (d): the rest after the FDP that followed the reduced rest.
std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOn9HoursReductionSecondOffDutyPeriodWarning(
    const QString& strPilotName, double dtWorkDate) {
    if (!RuleDays::Day(strPilotName, dtWorkDate - 2.0)->SubsequentRestOverALocalNight) return nullptr;
    const auto previousDuties = RuleDays::Day(strPilotName, dtWorkDate - 1.0)->DutyTimes();
    if (!previousDuties->AnySet()) return nullptr;
    const auto rest = RestIntoWorkDate(*previousDuties->LastSignOff(), *RuleDays::Day(strPilotName, dtWorkDate));
    if (RestIsOverALocalNight(*rest, 12.0f)) return nullptr;
    return NewWarning(NineHourReductionWarningText({
        k82ItemA,
        k82ItemB,
        k82ItemC,
        QStringLiteral("  **(d) the off-duty period following the FDP after ODP 2 is at least 12 hours, including a "
                       "local night;**"),
        QString(),
        QStringLiteral("_Parts (a), (b) and (c) are irrelevant to this warning as they have already occurred._"),
    }));
}

// ===============================================================================================================
// Late night operations, split duty and flight time warnings
// ===============================================================================================================

std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOnWhenYesterdayAndTodayAreLateNights(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    auto result = NewResult(kClause111Condition + kClause111Rule);
    const auto day = RuleDays::Day(strPilotName, dtReferenceDateAtEndOfDay);
    if (!day->TomorrowWillBeLateNightOperation || !IsLateNight(*day)) return result;
    const auto nextStart = day->DutyTimes()->Duty(1)->TimeOn()->CopyWithHours(24.0f);
    result->TheDate = dtReferenceDateAtEndOfDay + nextStart->ToDate();
    return result;
}

// Raised whenever two consecutive late nights start less than 24 hours apart, whatever the option said.
std::shared_ptr<PilotDayWarning> CAO481Appendix4::EarliestSignOnWhenYesterdayAndTodayAreLateNightsWarning(
    const QString& strPilotName, double dtWorkDate) {
    const auto today = RuleDays::Day(strPilotName, dtWorkDate);
    const auto yesterday = RuleDays::Day(strPilotName, dtWorkDate - 1.0);
    if (!IsLateNight(*yesterday) || !IsLateNight(*today)) return nullptr;
    const auto yesterdaysStart = yesterday->DutyTimes()->Duty(1)->Copy(0, 0, -1)->TimeOn();
    if (today->DutyTimes()->Duty(1)->TimeOn()->HoursDifference(*yesterdaysStart) >= 24.0f) return nullptr;
    const QString text =
        kClause111Condition + kCrLf + kClause111Rule + QStringLiteral(" ") + kCrLf + kCrLf +
        (yesterday->TomorrowWillBeLateNightOperation ? kFlaggedButNotLateNight : kUseTheLateNightOption);
    return NewWarning(CAO481Common().MakeEarliestSignOnViolationMessage(text));
}

// Once 3 late-night FDPs fall in the last 7 days, no more than 4 FDPs of any kind may.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix4::EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168Hours(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) {
    auto result = NewResult(kClause112);
    LateNightOperation lateNight;
    lateNight.Initialize(LateNightWindow(), kLateNightMinimumMinutes, true);
    std::shared_ptr<KytTime> unused;
    const int16_t lateNights = DutyTimesCalculator().GetDutiesIntersectingCount(
        strPilotName, dtReferenceDateAtEndOfDay, kLateNightPeriodDays, dtReferenceDateAtEndOfDay, lateNight, unused);
    if (lateNights < kLateNightsBeforeFdpLimit) return result;
    result->TheDate = CAO481Common().EarliestSignOnLimitOfFilterPerPeriod(
        strPilotName, dtReferenceDateAtEndOfDay, kLateNightPeriodDays, kFdpsInPeriodLimit, FlightDutyPeriod());
    return result;
}

std::shared_ptr<PilotDayWarning>
CAO481Appendix4::EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168HoursWarning(const QString& strPilotName,
                                                                                         double dtWorkDate) {
    return ViolationOfCandidate(strPilotName, dtWorkDate,
                                &CAO481Appendix4::EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168Hours);
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodationWarning(
    const QString& strPilotName, double dtWorkDate) {
    const auto day = RuleDays::Day(strPilotName, dtWorkDate);
    const auto reasons = std::make_shared<InfoAggregator>();
    if (!GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodation(*day->DutyTimes(), day->DutyRestLocation,
                                                                      reasons)) {
        return nullptr;
    }
    return NewWarning(QStringLiteral("You have not had enough rest for the split duty. ") +
                      reasons->Join(QStringLiteral(" ")));
}

// Being fit for an extension does not lengthen the second duty.
std::shared_ptr<PilotDayWarning> CAO481Appendix4::SplitDutySubsequentRestPeriodWarning(const QString& strPilotName,
                                                                                       double dtWorkDate) {
    const auto duty2 = RuleDays::Day(strPilotName, dtWorkDate)->DutyTimes()->Duty(2);
    if (!duty2->IsSet() || duty2->DurationInHours() <= 5.0f) return nullptr;
    return NewWarning(QStringLiteral("Duty 2 exceeds 5 hours. ") + kClause35);
}

std::shared_ptr<PilotDayWarning> CAO481Appendix4::GetMaxFlightHoursWarning(const QString& strPilotName,
                                                                           double dtWorkDate) {
    const auto day = RuleDays::Day(strPilotName, dtWorkDate);
    const auto reasons = std::make_shared<InfoAggregator>();
    const float maxHours = GetMaxFlightHoursAll(*day->DutyTimes(), day->ConsiderMyselfFitForExtension, reasons);
    if (maxHours <= 0.0f || day->FlightTime() <= maxHours) return nullptr;
    return NewWarning(CAO481Common().GetMaxFlightHoursWarningMessage(maxHours, *reasons));
}

// ===============================================================================================================
// The rule-set interface
// ===============================================================================================================

float CAO481Appendix4::GetDutyHoursAdjustment(const DutyTimes& objTodaysDuties, DutyRestLocationType eRestLocation) {
    return GetDutyHours50PercentReduction(objTodaysDuties, eRestLocation);
}

std::vector<DutyRestLocationType> CAO481Appendix4::ApplicableRestTypes(const DutyTimes& /*objDutyTimes*/) {
    return {dbDutyRestNoAccomodation, dbDutyRestAtSleepingAccomodation, dbDutyRestAtRestingAccomodation};
}

std::shared_ptr<InfoAggregator> CAO481Appendix4::FlightTrainingConductedMessage() const {
    auto message = std::make_shared<InfoAggregator>();
    message->AddInfo(kClause22A);
    return message;
}

// Nothing goes to the exceed references.
float CAO481Appendix4::GetMaxDutyHoursAll(DutyDayMaxHoursCalculator& objDutyDayMaxHoursCalculator,
                                          InfoAggregator& objInfoAggregator,
                                          InfoAggregator& /*objExceedReferenceInfo*/) {
    const auto& duties = objDutyDayMaxHoursCalculator.TodaysDuties();
    if (!duties) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    return GetMaxDutyHoursAll(*duties, objDutyDayMaxHoursCalculator.RestLocation(),
                              objDutyDayMaxHoursCalculator.ConsiderMyselfFitForAnExtension(),
                              Borrow(objInfoAggregator));
}

float CAO481Appendix4::GetMaxFlightHoursAll(FlightDayMaxHoursCalculator& objFlightDayMaxHoursCalculator,
                                            InfoAggregator& objInfoAggregator) {
    const auto& duties = objFlightDayMaxHoursCalculator.TodayDuties();
    if (!duties) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    return GetMaxFlightHoursAll(*duties, objFlightDayMaxHoursCalculator.ConsiderMyselfFitForExtension(),
                                Borrow(objInfoAggregator));
}

// Every candidate is listed, also those without a date; of equal dates the calculator keeps the first.
Collection<EarliestSignOnResult> CAO481Appendix4::GetEarliestSignOns(const EarliestSignOnInput& objInput) {
    const QString name = objInput.PilotName();
    const double reference = objInput.ReferenceDate();
    Collection<EarliestSignOnResult> candidates;
    candidates.Add(EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168Hours(name, reference));
    candidates.Add(EarliestSignOnRestWhenDutyLessThan12Hours(name, reference));
    candidates.Add(EarliestSignOnRestWhenDutyExceeds12Hours(name, reference));
    candidates.Add(EarliestSignOn36HoursOver2LateNightRestInPast7Days(name, reference));
    candidates.Add(EarliestSignOn9HourReduction(name, reference));
    candidates.Add(EarliestSignOnRestWhenOffDutyGreaterThan14Hours(name, reference));
    candidates.Add(EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNights(name, reference));
    candidates.Add(EarliestSignOn7DaysRestIn28Days(name, reference));
    candidates.Add(EarliestSignOn24DaysRestIn84Days(name, reference));
    candidates.Add(EarliestSignOnWhenYesterdayAndTodayAreLateNights(name, reference));
    return candidates;
}

Collection<LatestSignOffResult> CAO481Appendix4::GetLatestSignOffs(const LatestSignOffInput& /*objInput*/) {
    return {};
}

Collection<PilotDayWarning> CAO481Appendix4::GetAllWarningsForDay(const QString& strPilotName, double dtWorkDate) {
    Collection<PilotDayWarning> warnings;
    AddWarning(warnings, GetMaxFlightHoursWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, GetIsSplitDutyAtNightWithoutEnoughRestAtSleepingAccomodationWarning(strPilotName, dtWorkDate));
    AddWarning(warnings,
               EarliestSignOnNoMoreThan4DutyPeriodsWhen3LateNightsInAny168HoursWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOnRestWhenDutyLessThan12HoursWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOnRestWhenDutyExceeds12HoursWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOn9HourReductionPriorDayCheckWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOn9SubsequentDayCheckWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOn9HoursReductionSecondOffDutyPeriodWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOnRestWhenOffDutyGreaterThan14HoursWarning(strPilotName, dtWorkDate));
    AddWarning(warnings,
               EarliestSignOnRestWhenSubsequentOffDutyIs36HoursOver2LocalNightsWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOn36HoursOver2LateNightRestInPast7DaysWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOn7DaysRestIn28DaysWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOn24DaysRestIn84DaysWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, EarliestSignOnWhenYesterdayAndTodayAreLateNightsWarning(strPilotName, dtWorkDate));
    AddWarning(warnings, SplitDutySubsequentRestPeriodWarning(strPilotName, dtWorkDate));
    return warnings;
}

Collection<EarliestSignOnOption> CAO481Appendix4::EarliestSignOnOptions() const {
    Collection<EarliestSignOnOption> options;
    const auto add = [&options](kytdb::EarliestSignOnOptions option, const QString& text) {
        auto entry = std::make_shared<EarliestSignOnOption>();
        entry->Text = text;
        entry->TheOption = option;
        options.Add(entry);
    };
    add(kytSubsequentDutyOverALocalNight,
        QStringLiteral("The subsequent off-duty period will be undertaken over a local night and not at home base and "
                       "the subsequent off-duty period will be more than 12 hours over a local night. Reduces off-duty "
                       "period to 9 hours. CAO 48.1 Appendix 4 - 8.2."));
    add(kytSubsequentDutyOver2LocalNights,
        QStringLiteral(
            "The next off-duty will be undertaken over at least 36 hours, including 2 local nights. CAO 48.1 "
            "Appendix 4 - 8.4 (c)."));
    add(kytTomorrowWillBeLateNight,
        QStringLiteral("Tomorrow will be a late night operation. CAO 48.1 Appendix 4 - 11.1 (b)"));
    return options;
}

}  // namespace kytdb
