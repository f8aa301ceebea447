#include "kytdb/rulesets/CAO481Appendix5A.h"

#include <QLocale>
#include <array>

#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/PilotDayWarning.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/rulesets/BaseCivilTwilight.h"
#include "kytdb/rulesets/CAO481Appendix5ARestPeriod.h"
#include "kytdb/rulesets/CAO481Common.h"
#include "kytdb/rulesets/DutyDayMaxHoursCalculator.h"
#include "kytdb/rulesets/EarliestSignOnRestInfo.h"
#include "kytdb/rulesets/EarliestSignOnRestPeriod.h"
#include "kytdb/rulesets/FlightDayMaxHoursCalculator.h"
#include "kytdb/rulesets/ReasonList.h"
#include "kytdb/rulesets/RuleDays.h"
#include "kytdb/rulesets/RuleResults.h"
#include "kytdb/rulesets/SunriseSunsetInfo.h"
#include "kytdb/settings/PilotBaseLocation.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kytdb {
namespace {

const QString kLine = QStringLiteral("\r\n");
const QString kParagraph = QStringLiteral("\r\n\r\n");
const QString kBold = QStringLiteral("**");

// --- Daily limits -----------------------------------------------------------------------------------------------

constexpr int16_t kMaxDutyHours = 14;
constexpr float kDutyExtensionHours = 1.0f;
constexpr int16_t kMaxFlightHours = 11;
constexpr float kFlightExtensionHours = 0.5f;
constexpr int16_t kMusteringFlightHours = 10;

const QString kClause22 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 2.2; An FCM may only be assigned an FDP with a total duration no longer than 14 hours in "
    "any 1 day (the FDP limit).");
const QString kClause31 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 3.1; Subject to subclause 3.2, at the discretion of the FCM, an FDP may be extended up "
    "to a maximum of 1 hour beyond the FDP limit in subclause 2.2, provided the FCM considers himself or herself fit "
    "for the extension.");
const QString kClause32 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 3.2; An FDP must not be extended beyond the end of evening civil twilight, unless this "
    "is necessary to complete the duties associated with the last daylight flight.");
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
const QString kClause25 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 2.5; Despite subclauses 2.3 and 2.4, an FCM must not be assigned, or commence, flight "
    "time for flight training during an FDP unless the flight training is conducted during the first 7 hours of the "
    "FDP's flight time.");
// The mustering box's tip, in the short form the box has room for.
const QString kMusteringMessage = QStringLiteral(
    "CAO 48.1 Appendix 5A - 2.4; When mustering an FCM must not exceed 10 hours total flight time in any 1 day if the "
    "combined total flying time in mustering operations as I.C. and I.C.U.S. is less than 500 hours.");

// --- Clause 2.1: duty in daylight --------------------------------------------------------------------------------

constexpr int16_t kEarlyStartMinutes = 30;

const QString kClause21Lead = QStringLiteral("An FCM must not be assigned, or commence, an FDP that:");
// Item (a) up to the place where the start's text shows the twilight time, and the rest of it.
const QString kClause21AOpening =
    QStringLiteral("(a) begins more than 30 minutes before the beginning of morning civil twilight");
const QString kClause21AClosing = QStringLiteral(" at the location at which the FDP commences;");
const QString kClause21B =
    QStringLiteral("(b) ends later than the end of evening civil twilight at the location at which the FDP commences.");
const QString kFinishWarning = QStringLiteral("You cannot finish after end of the civil twilight at ");

// --- Clause 1.1 (b): no late duty before the three nights ---------------------------------------------------------

const QString kClause11b = QStringLiteral(
    "CAO 48.1 Appendix 5A - 1.1 (b); An FCM must not be assigned, or commence, an FDP at a location unless:\r\n"
    "  (a) the FCM has had at least 8 consecutive hours' sleep opportunity within the 10 hours immediately before the "
    "FDP; and\r\n"
    "  **(b) on each of the 3 local nights immediately before the FDP, the FCM has not carried out any duties during "
    "the 8 hours prior to 30 minutes before morning civil twilight at the location.**");

// --- Clause 4: rest ------------------------------------------------------------------------------------------------

constexpr float kRestHours = 10.0f;
const QString kClause41 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 4.1; Following an FDP, an FCM must have an off-duty period of at least 10 consecutive "
    "hours.");

// Two whole calendar days, from the start of the day after the rest begins.
constexpr int16_t kTwoDaysOffBackDays = 16;
const QString kClause42 = QStringLiteral(
    "CAO 48.1 Appendix 5A - 4.2; An FCM must, in any consecutive 384 hour (16 day) period, have a period of at least 2 "
    "consecutive days off-duty.");

// --- Set-up --------------------------------------------------------------------------------------------------------

struct FlightTotalSetup {
    int16_t days;
    int16_t maxHours;
    int16_t daysReset;
};
constexpr std::array kFlightTotals{
    FlightTotalSetup{16, 100, 5},
    FlightTotalSetup{30, 120, 5},
    FlightTotalSetup{365, 1200, 28},
};
// Flight total 2 applies only to crew members with little mustering experience, so they switch it on themselves.
constexpr int16_t kMusteringExperienceTotal = 2;
const QString kMusteringExperienceInformation = QStringLiteral(
    "CAO 48.1 Appendix 5A - 5.2; Enabled when the combined total of flying time in mustering operations as pilot in "
    "command and pilot in command under supervision is less than 500 hours.");

}  // namespace

CAO481Appendix5A::CAO481Appendix5A() : m_twilight(std::make_shared<BaseCivilTwilight>()) {}

CAO481Appendix5A::CAO481Appendix5A(std::shared_ptr<const BaseCivilTwilight> twilight)
    : m_twilight(std::move(twilight)) {}

// --- Maximum FDP ---------------------------------------------------------------------------------------------------

float CAO481Appendix5A::GetMaxDutyHoursAll(bool bConsiderMyselfFitForAnExtension,
                                           InfoAggregator* objInfoAggregator) const {
    ReasonList reasons(objInfoAggregator);
    const int16_t limit = GetMaxDutyHours(reasons.get());
    return limit + GetMaxDutyHoursAdditionalWhenConsiderMyselfFitForAnExtension(bConsiderMyselfFitForAnExtension,
                                                                                reasons.get());
}

int16_t CAO481Appendix5A::GetMaxDutyHours(InfoAggregator* objInfoAggregator) const {
    ReasonList(objInfoAggregator)->AddInfo(kClause22);
    return kMaxDutyHours;
}

float CAO481Appendix5A::GetMaxDutyHoursAdditionalWhenConsiderMyselfFitForAnExtension(
    bool bConsiderMyselfFitForAnExtension, InfoAggregator* objInfoAggregator) const {
    if (!bConsiderMyselfFitForAnExtension) return 0.0f;
    ReasonList reasons(objInfoAggregator);
    reasons->AddInfo(kClause31);
    reasons->AddInfo(CAO481Common().MakeReference(kClause32));
    return kDutyExtensionHours;
}

// --- Maximum flight time -------------------------------------------------------------------------------------------

// On a mustering day the extension is not granted: the mustering limit and its text replace everything else.
float CAO481Appendix5A::GetMaxFlightHoursAll(bool bConsiderMyselfFitForAnExtension, bool bMusteringOperation,
                                             InfoAggregator* objInfoAggregator) const {
    ReasonList reasons(objInfoAggregator);
    const int16_t limit = GetMaxFlightHours(reasons.get());
    const float extension =
        GetMaxFlightHoursAdditionalWhenConsiderMyselfFitForAnExtension(bConsiderMyselfFitForAnExtension, reasons.get());
    InfoAggregator mustering;
    const int16_t musteringLimit = GetMaxFlightHoursOverrideWhenMustering(bMusteringOperation, mustering);
    if (musteringLimit <= 0) return limit + extension;
    reasons->Clear();
    reasons->Add(mustering);
    return musteringLimit;
}

int16_t CAO481Appendix5A::GetMaxFlightHours(InfoAggregator* objInfoAggregator) const {
    ReasonList(objInfoAggregator)->AddInfo(kClause23);
    return kMaxFlightHours;
}

float CAO481Appendix5A::GetMaxFlightHoursAdditionalWhenConsiderMyselfFitForAnExtension(
    bool bConsiderMyselfFitForAnExtension, InfoAggregator* objInfoAggregator) const {
    if (!bConsiderMyselfFitForAnExtension) return 0.0f;
    ReasonList reasons(objInfoAggregator);
    reasons->AddInfo(kClause33);
    reasons->AddInfo(CAO481Common().MakeReference(kClause24));
    return kFlightExtensionHours;
}

int16_t CAO481Appendix5A::GetMaxFlightHoursOverrideWhenMustering(bool bMusteringOperation,
                                                                 InfoAggregator& objInfoAggregator) const {
    if (!bMusteringOperation) return 0;
    objInfoAggregator.AddInfo(kClause24);
    return kMusteringFlightHours;
}

std::shared_ptr<PilotDayWarning> CAO481Appendix5A::GetMaxFlightHoursWarning(const QString& strPilotName,
                                                                            double dtWorkDate) const {
    const auto day = RuleDays::Day(strPilotName, dtWorkDate);
    InfoAggregator reasons;
    const float maximum = GetMaxFlightHoursAll(day->ConsiderMyselfFitForExtension, day->MusteringOperation, &reasons);
    return RuleResults::FlightTimeWarning(*day, maximum, reasons);
}

// --- Civil twilight ------------------------------------------------------------------------------------------------

std::shared_ptr<SunriseSunsetInfo> CAO481Appendix5A::CivilTwilightAtBase(const PilotSettings& settings,
                                                                         double date) const {
    return m_twilight->AtBase(*settings.Details()->BaseLocation(), date);
}

// The base's name goes in as typed: the texts are read plain too (reports, exports), so escaping for the formatted
// window is the program's to do where it formats them.
QString CAO481Appendix5A::CivilTwilightMessage(bool starts, const SunriseSunsetInfo& twilight,
                                               const PilotBaseLocation& base) {
    const double moment = starts ? twilight.Sunrise() : twilight.Sunset();
    const QLocale locale;
    return QStringLiteral("Civil twilight ") + (starts ? QStringLiteral("starts") : QStringLiteral("ends")) +
           QStringLiteral(" at ") + BaseCivilTwilight::TimeFromDate(moment)->toString() + QStringLiteral(" ") +
           locale.toString(OleDate::ToDate(moment), QLocale::ShortFormat) + QStringLiteral(" in ") + base.Name() +
           QStringLiteral(" (") + locale.toString(base.Latitude(), 'g', 15) + QStringLiteral(", ") +
           locale.toString(base.Longitude(), 'g', 15) + QStringLiteral("). Time zone: '") + twilight.TimeZoneName() +
           QStringLiteral("'.");
}

std::shared_ptr<EarliestSignOnResult> CAO481Appendix5A::EarliestSignOnCannotStartBeforeCivilTwilight(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) const {
    auto result = NewEarliestSignOnResult();
    const auto settings = Data::GetPilotSettings(strPilotName);
    const double day = OleDate::DateOnly(dtReferenceDateAtEndOfDay) + 1.0;
    const auto twilight = CivilTwilightAtBase(*settings, day);
    if (!twilight || !twilight->SunDoesRise()) return result;
    const auto morning = BaseCivilTwilight::TimeFromDate(twilight->Sunrise());
    const auto start = morning->Copy(0, -kEarlyStartMinutes, 0);
    result->TheDate = OleDate::DateOnly(twilight->Sunrise()) + start->ToDate();
    result->Description = QStringLiteral("CAO 48.1 Appendix 5A - 2.1; ") + kClause21Lead + kLine +
                          QStringLiteral("  ") + kBold + kClause21AOpening + QStringLiteral(" (") +
                          morning->toString() + QStringLiteral(")") + kClause21AClosing + kBold + kLine +
                          QStringLiteral("  ") + kClause21B + kParagraph +
                          CivilTwilightMessage(true, *twilight, *settings->Details()->BaseLocation());
    return result;
}

std::shared_ptr<PilotDayWarning> CAO481Appendix5A::EarliestSignOnCannotStartBeforeCivilTwilightWarning(
    const QString& strPilotName, double dtWorkDate) const {
    return RuleResults::EarliestSignOnWarning(
        EarliestSignOnCannotStartBeforeCivilTwilight(strPilotName, dtWorkDate - 1.0), strPilotName, dtWorkDate);
}

// A sign-off after midnight is always too late: the day offsets take part in the comparison.
std::shared_ptr<PilotDayWarning> CAO481Appendix5A::FinishedAfterCivilTwilightWarning(const QString& strPilotName,
                                                                                     double dtWorkDate) const {
    const auto settings = Data::GetPilotSettings(strPilotName);
    const auto twilight = CivilTwilightAtBase(*settings, OleDate::DateOnly(dtWorkDate));
    if (!twilight || !twilight->SunDoesSet()) return nullptr;
    const auto duties = RuleDays::Day(strPilotName, dtWorkDate)->DutyTimes();
    if (!duties->AnySet()) return nullptr;
    const auto evening = BaseCivilTwilight::TimeFromDate(twilight->Sunset());
    if (!duties->LastSignOff()->GreaterThanEqual(*evening)) return nullptr;
    return RuleResults::NewWarning(
        kFinishWarning + evening->toString() + kLine + QStringLiteral("CAO 48.1 Appendix 5A - 2.1 ") + kClause21Lead +
        kLine + QStringLiteral("  ") + kClause21AOpening + kClause21AClosing + QStringLiteral(" or") + kLine +
        QStringLiteral("  ") + kBold + kClause21B + kBold + kParagraph +
        CivilTwilightMessage(false, *twilight, *settings->Details()->BaseLocation()));
}

// --- Rest ------------------------------------------------------------------------------------------------------------

// The search gives the day before the one on which the three nights are clear; that day's start rule gives the
// sign-on, 30 minutes before its morning civil twilight.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix5A::EarliestSignOnDayRestWhen3NightsWorkPrior(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) const {
    CAO481Appendix5ARestPeriod criterion(m_twilight);
    criterion.setSettings(Data::GetPilotSettings(strPilotName));
    const double clear = CAO481Common().EarliestSignOnEnsureUntilCriteriaSatisfied(
        strPilotName, OleDate::DateOnly(dtReferenceDateAtEndOfDay), criterion);
    if (clear == 0.0) return NewEarliestSignOnResult();
    const auto start = EarliestSignOnCannotStartBeforeCivilTwilight(strPilotName, OleDate::DateOnly(clear));
    if (start->TheDate == 0.0) return NewEarliestSignOnResult();
    auto result = NewEarliestSignOnResult();
    result->TheDate = start->TheDate;
    result->Description = kClause11b + kParagraph + criterion.ViolationText() + kParagraph + start->Description;
    return result;
}

std::shared_ptr<PilotDayWarning> CAO481Appendix5A::EarliestSignOnDayRestWhen3NightsWorkPriorWarning(
    const QString& strPilotName, double dtWorkDate) const {
    return RuleResults::EarliestSignOnWarning(EarliestSignOnDayRestWhen3NightsWorkPrior(strPilotName, dtWorkDate - 1.0),
                                              strPilotName, dtWorkDate);
}

std::shared_ptr<EarliestSignOnResult> CAO481Appendix5A::EarliestSignOnSubsequentRest(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) const {
    return RuleResults::RestAfterLastSignOff(strPilotName, dtReferenceDateAtEndOfDay, kRestHours, kClause41);
}

std::shared_ptr<PilotDayWarning> CAO481Appendix5A::EarliestSignOnSubsequentRestWarning(const QString& strPilotName,
                                                                                       double dtWorkDate) const {
    return RuleResults::EarliestSignOnWarning(EarliestSignOnSubsequentRest(strPilotName, dtWorkDate - 1.0),
                                              strPilotName, dtWorkDate);
}

// Without a base location there is no start rule to place the sign-on, and so no bound.
std::shared_ptr<EarliestSignOnResult> CAO481Appendix5A::EarliestSignOnConsecutive2DaysRest(
    const QString& strPilotName, double dtReferenceDateAtEndOfDay) const {
    auto twoDays = std::make_shared<KytTimeOnOff>();
    twoDays->setTimeOn(Misc::NewKytTime(0, 1));
    twoDays->setTimeOff(Misc::NewKytTime(0, 3));
    auto rest = std::make_shared<EarliestSignOnRestInfo>();
    rest->Initialize(0, twoDays, kTwoDaysOffBackDays);
    EarliestSignOnRestPeriod criterion;
    criterion.Initialize(rest, nullptr);
    const double restDone = CAO481Common().EarliestSignOnEnsureUntilCriteriaSatisfied(
        strPilotName, OleDate::DateOnly(dtReferenceDateAtEndOfDay), criterion);
    if (restDone == 0.0) return NewEarliestSignOnResult();
    const auto start = EarliestSignOnCannotStartBeforeCivilTwilight(strPilotName, OleDate::DateOnly(restDone));
    if (start->TheDate == 0.0) return NewEarliestSignOnResult();
    auto result = NewEarliestSignOnResult();
    result->TheDate = start->TheDate;
    result->Description = kClause42 + kParagraph + start->Description;
    return result;
}

std::shared_ptr<PilotDayWarning> CAO481Appendix5A::EarliestSignOnConsecutive2DaysRestWarning(
    const QString& strPilotName, double dtWorkDate) const {
    return RuleResults::EarliestSignOnWarning(EarliestSignOnConsecutive2DaysRest(strPilotName, dtWorkDate - 1.0),
                                              strPilotName, dtWorkDate);
}

// --- The regulation interface ------------------------------------------------------------------------------------

float CAO481Appendix5A::GetDutyHoursAdjustment(const DutyTimes& /*objTodaysDuties*/,
                                               DutyRestLocationType /*eRestLocation*/) {
    return 0.0f;
}

std::vector<DutyRestLocationType> CAO481Appendix5A::ApplicableRestTypes(const DutyTimes& /*objDutyTimes*/) {
    return {dbDutyRestNoAccomodation};
}

std::shared_ptr<InfoAggregator> CAO481Appendix5A::FlightTrainingConductedMessage() const {
    const CAO481Common common;
    auto message = std::make_shared<InfoAggregator>();
    message->AddInfo(kClause25);
    message->AddInfo(common.MakeReference(kClause22));
    message->AddInfo(common.MakeReference(kClause24));
    return message;
}

QString CAO481Appendix5A::MusteringOperationMessage() const {
    return kMusteringMessage;
}

// Only the fit flag counts: the limit does not depend on the day's duties.
float CAO481Appendix5A::GetMaxDutyHoursAll(DutyDayMaxHoursCalculator& objDutyDayMaxHoursCalculator,
                                           InfoAggregator& objInfoAggregator,
                                           InfoAggregator& /*objExceedReferenceInfo*/) {
    return GetMaxDutyHoursAll(objDutyDayMaxHoursCalculator.ConsiderMyselfFitForAnExtension(), &objInfoAggregator);
}

float CAO481Appendix5A::GetMaxFlightHoursAll(FlightDayMaxHoursCalculator& objFlightDayMaxHoursCalculator,
                                             InfoAggregator& objInfoAggregator) {
    return GetMaxFlightHoursAll(objFlightDayMaxHoursCalculator.ConsiderMyselfFitForExtension(),
                                objFlightDayMaxHoursCalculator.MusteringOperation(), &objInfoAggregator);
}

Collection<EarliestSignOnResult> CAO481Appendix5A::GetEarliestSignOns(const EarliestSignOnInput& objInput) {
    const QString name = objInput.PilotName();
    const double reference = objInput.ReferenceDate();
    Collection<EarliestSignOnResult> results;
    results.Add(EarliestSignOnCannotStartBeforeCivilTwilight(name, reference));
    results.Add(EarliestSignOnSubsequentRest(name, reference));
    results.Add(EarliestSignOnConsecutive2DaysRest(name, reference));
    results.Add(EarliestSignOnDayRestWhen3NightsWorkPrior(name, reference));
    return results;
}

Collection<LatestSignOffResult> CAO481Appendix5A::GetLatestSignOffs(const LatestSignOffInput& /*objInput*/) {
    return {};
}

Collection<PilotDayWarning> CAO481Appendix5A::GetAllWarningsForDay(const QString& strPilotName, double dtWorkDate) {
    return RuleResults::Given({
        EarliestSignOnCannotStartBeforeCivilTwilightWarning(strPilotName, dtWorkDate),
        FinishedAfterCivilTwilightWarning(strPilotName, dtWorkDate),
        GetMaxFlightHoursWarning(strPilotName, dtWorkDate),
        EarliestSignOnSubsequentRestWarning(strPilotName, dtWorkDate),
        EarliestSignOnConsecutive2DaysRestWarning(strPilotName, dtWorkDate),
        EarliestSignOnDayRestWhen3NightsWorkPriorWarning(strPilotName, dtWorkDate),
    });
}

// No duty totals; three fixed flight totals, of which the user may switch only the 30-day one on and off.
void CAO481Appendix5A::SetupForRegulation(PilotSettings& objSettings) {
    objSettings.SetupDefaultsTotals();
    objSettings.FlightTotalsUserEditable(false);
    objSettings.DutyTotal(1)->Disable();
    objSettings.DutyTotal(2)->Disable();
    for (int16_t index = 1; index <= static_cast<int16_t>(kFlightTotals.size()); ++index) {
        const FlightTotalSetup& setup = kFlightTotals[index - 1];
        const auto& total = objSettings.FlightTotal(index);
        total->setEnabled(true);
        total->setDays(setup.days);
        total->setMaxHours(KytCommon::NewTotalItemLimit(setup.maxHours));
        total->setDaysResetOnConsecutiveDaysRest(setup.daysReset);
    }
    const auto& mustering = objSettings.FlightTotal(kMusteringExperienceTotal);
    mustering->setEnabledIsUserEditable(true);
    mustering->setInformation(kMusteringExperienceInformation);
    objSettings.FlightTotal(4)->Disable();
}

bool CAO481Appendix5A::EarliestSignOnSetupRequired(PilotSettings& objPilotSettings) {
    return RuleResults::BaseLocationMissing(objPilotSettings);
}

}  // namespace kytdb
