#include "kytdb/settings/PilotSettingsMapping.h"

#include "kytdb/folder/CrewWriteHold.h"

#include <cmath>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/GlobalOptionsRecord.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/regulation/TotalItemLimit.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/CurrencyCheckDate.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"

namespace kytdb::Data {
namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

int16_t StoredFlag(bool value) {
    return value ? kTrue : kFalse;
}

// ---- reading ----

void MigrateOnce(SetupOptionsAll& cached) {
    if (cached.MigratedSettingsFromGlobalOptions() != 0) return;
    const GlobalOptionsRecord& options = GetGlobalOptionsRecord();
    // Options that were never saved hold nothing a crew member should take over.
    if (options.ModifiedDateTimeUTC == 0) return;
    // In memory: reading writes nothing, and the next save of the settings carries the totals taken over.
    MigrateTotalsFromGlobalOptions(options, cached);
    cached.setMigratedSettingsFromGlobalOptions(kTrue);
}

void LoadLimits(const SetupOptionsAll& record, PilotSettings& settings) {
    settings.DutyTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(record.DutyMaxHours1()));
    // A rule set may work duty total 1's maximum out for each day; that rule is never stored, only its setting.
    if (auto rule = GetRegulationFactory().CreateDutyLimit(settings.CAOSetup(), 1)) {
        settings.DutyTotal(1)->setMaxHours(std::move(rule));
    }
    settings.DutyTotal(2)->setMaxHours(KytCommon::NewTotalItemLimit(record.DutyMaxHours2()));
    const int16_t flightMaxHours[] = {record.FlightMaxHours1(), record.FlightMaxHours2(), record.FlightMaxHours3(),
                                      record.FlightMaxHours4()};
    for (int16_t i = 1; i <= 4; ++i) {
        const auto& total = settings.FlightTotal(i);
        total->setMaxHours(KytCommon::NewTotalItemLimit(flightMaxHours[i - 1]));
        total->setEnabled(record.FlightTotalEnabled(i) != 0);
        total->setUserEditableFlags(record.FlightTotalIsUserEditableFlags(i));
        total->setInformation(record.FlightTotalInfo(i));
    }
}

std::shared_ptr<CrewGroup> StoredCrewGroup(uint8_t storedType) {
    const auto groups = NewCrewGroups();
    return groups->IndexOfType(storedType) != 0 ? groups->Item(storedType) : groups->Default();
}

void LoadSettings(SetupOptionsAll& record, PilotSettings& settings) {
    settings.setCAOSetup(static_cast<CAOSetupEnum>(record.CAOSetup()));
    settings.setLastEntryDate(record.LastEntryDate());
    for (int16_t i = 1; i <= 3; ++i) settings.setInstructorTitle(i, record.InstructorTitle(i));
    LoadLimits(record, settings);
    settings.setPastExperienceReferenceDate(record.PastExperienceReferenceDate());
    settings.setPastExperienceHoursTotalling(
        static_cast<PastExperienceHoursTotallingEnum>(record.PastExperienceHoursTotalling()));
    settings.setCrewGroup(StoredCrewGroup(record.CrewGroupType()));
    settings.setDisplayReportCertification(record.DisplayReportCertification() != 0);
    settings.setStartingFlightHours(record.TotalFlightHours());
    settings.setStartingFlightHoursReferenceDate(record.TotalFlightReferenceDate());
    settings.setCurrencyCheckPriorDaysNotice(record.CurrencyCheckPriorDaysNotice());
    settings.setModifiedDateTimeUTC(record.ModifiedDateTimeUTC());
    settings.setPart61DataUpgraded(record.Part61Upgraded() != 0);
    settings.setOpenToRecord(static_cast<OpenToRecordMode>(record.OpenToRecord()));
    settings.setEmailAddress(record.EmailAddress());
    for (int16_t i = 1; i <= 16; ++i) settings.DutyUnitTotal(i)->setName(Misc::TrimNulls(record.DutyUnitNames(i)));
    for (int16_t i = 1; i <= 6; ++i) {
        const auto& approach = settings.InstrumentApproach(i);
        approach->setName(Misc::TrimNulls(record.ApproachNames(i)));
        approach->setEnabled(record.ApproachEnabled(i) != 0);
        approach->setDays(record.ApproachDays(i));
    }
    settings.LoadInstrumentApproachesCurrency(record.InstrumentApproachesCurrentMinRequired(),
                                              record.InstrumentApproachesCurrentMinRequiredInDays());
}

// ---- writing ----

// The record's own refusals, checked before anything is put.
void RequireApproachCurrency(int16_t value, const char* name) {
    if (value < 1) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QString::fromLatin1(name) + QStringLiteral(" must be >= 1"));
    }
}

// The values that need converting into narrower fields, converted (and so checked) up front.
struct NarrowedValues {
    int16_t caoSetup;
    int16_t pastExperienceHoursTotalling;
    uint8_t crewGroupType;
    uint8_t openToRecord;
};

NarrowedValues CheckedValues(const PilotSettings& settings) {
    RequireApproachCurrency(settings.InstrumentApproachesCurrentMinRequired(),
                            "InstrumentApproachesCurrentMinRequired");
    RequireApproachCurrency(settings.InstrumentApproachesCurrentMinRequiredInDays(),
                            "InstrumentApproachesCurrentMinRequiredInDays");
    return {Checked::Int16(settings.CAOSetup()), Checked::Int16(settings.PastExperienceHoursTotalling()),
            Checked::Byte(settings.CrewGroup()->TheType()), Checked::Byte(settings.OpenToRecord())};
}

void PutLimitsAndFlightTotals(const PilotSettings& settings, SetupOptionsAll& record) {
    record.setDutyMaxHours1(GetTotalLimitHours(settings.DutyTotal(1)->MaxHours()));
    record.setDutyMaxHours2(GetTotalLimitHours(settings.DutyTotal(2)->MaxHours()));
    record.setFlightMaxHours1(GetTotalLimitHours(settings.FlightTotal(1)->MaxHours()));
    record.setFlightMaxHours2(GetTotalLimitHours(settings.FlightTotal(2)->MaxHours()));
    record.setFlightMaxHours3(GetTotalLimitHours(settings.FlightTotal(3)->MaxHours()));
    record.setFlightMaxHours4(GetTotalLimitHours(settings.FlightTotal(4)->MaxHours()));
    for (int16_t i = 1; i <= 4; ++i) {
        const auto& total = settings.FlightTotal(i);
        record.setFlightTotalEnabled(i, StoredFlag(total->Enabled()));
        record.setFlightTotalIsUserEditableFlags(i, total->UserEditableFlags());
        record.setFlightTotalInfo(i, total->Information());
    }
}

void PutTotalsDays(const PilotSettings& settings, SetupOptionsAll& record) {
    for (int16_t i = 1; i <= 2; ++i) record.setDutyTotalDays(i, settings.DutyTotal(i)->Days());
    for (int16_t i = 1; i <= 4; ++i) {
        record.setFlightTotalDays(i, settings.FlightTotal(i)->Days());
        record.setFlightTotalDaysResetOnConsecutiveDaysRest(i,
                                                            settings.FlightTotal(i)->DaysResetOnConsecutiveDaysRest());
    }
    for (int16_t i = 1; i <= 2; ++i) record.setAircraftTypeTotalDays(i, settings.AircraftTypeTotal(i)->Days());
    record.setSectorDays(1, settings.SectorTotal(1)->Days());
    record.setNightFlightTotalDays(1, settings.NightFlightTotal(1)->Days());
}

void PutNamesAndRecency(const PilotSettings& settings, SetupOptionsAll& record) {
    for (int16_t i = 1; i <= 16; ++i) record.setDutyUnitNames(i, settings.DutyUnitTotal(i)->Name());
    for (int16_t i = 1; i <= 6; ++i) {
        const auto& approach = settings.InstrumentApproach(i);
        record.setApproachNames(i, approach->Name());
        record.setApproachEnabled(i, StoredFlag(approach->Enabled()));
        record.setApproachDays(i, approach->Days());
    }
    record.setFlightTakeoffAndLandingsDays(1, settings.FlightTakeoffAndLandingsTotal(1)->Days());
    record.setFlightTakeoffAndLandingsRequired(1, settings.FlightTakeoffAndLandingsTotal(1)->Required());
    record.setNightFlightTakeoffAndLandingsDays(1, settings.NightTakeoffAndLandingsTotal(1)->Days());
    record.setNightFlightTakeoffAndLandingsRequired(1, settings.NightTakeoffAndLandingsTotal(1)->Required());
    record.setInstrumentFlightTimeDays(1, settings.InstrumentFlightTimeTotal(1)->Days());
    record.setInstrumentGroundDays(1, settings.InstrumentGroundTotal(1)->Days());
    record.setInstrumentTimeDays(1, settings.InstrumentTimeTotal(1)->Days());
    record.setInstrumentFlightCheckDueDays(1, settings.InstrumentFlightCheckDue(1)->Days());
    record.setInstrumentApproachesCurrentMinRequired(settings.InstrumentApproachesCurrentMinRequired());
    record.setInstrumentApproachesCurrentMinRequiredInDays(settings.InstrumentApproachesCurrentMinRequiredInDays());
}

}  // namespace

std::shared_ptr<PilotSettings> GetPilotSettings(const QString& strPilotName) {
    auto settings = NewPilotSettings();
    const auto record = GetSetupOptions(strPilotName);
    MigrateOnce(*record);
    settings->setPilotName(strPilotName);
    settings->setDetails(NewPilotDetails(*record));
    LoadSettings(*record, *settings);
    LoadPilotSettingsTotals(*record, *settings);
    auto checks = NewPilotCurrencyChecks();
    checks->Init(record);
    settings->setCurrencyChecks(std::move(checks));
    return settings;
}

void LoadPilotSettingsTotals(const SetupOptionsAll& record, PilotSettings& settings) {
    for (int16_t i = 1; i <= 2; ++i) settings.DutyTotal(i)->setDays(record.DutyTotalDays(i));
    for (int16_t i = 1; i <= 4; ++i) {
        settings.FlightTotal(i)->setDays(record.FlightTotalDays(i));
        settings.FlightTotal(i)->setDaysResetOnConsecutiveDaysRest(record.FlightTotalDaysResetOnConsecutiveDaysRest(i));
    }
    for (int16_t i = 1; i <= 2; ++i) settings.AircraftTypeTotal(i)->setDays(record.AircraftTypeTotalDays(i));
    settings.SectorTotal(1)->setDays(record.SectorDays(1));
    settings.NightFlightTotal(1)->setDays(record.NightFlightTotalDays(1));
    settings.FlightTakeoffAndLandingsTotal(1)->setDays(record.FlightTakeoffAndLandingsDays(1));
    settings.FlightTakeoffAndLandingsTotal(1)->setRequired(record.FlightTakeoffAndLandingsRequired(1));
    settings.NightTakeoffAndLandingsTotal(1)->setDays(record.NightFlightTakeoffAndLandingsDays(1));
    settings.NightTakeoffAndLandingsTotal(1)->setRequired(record.NightFlightTakeoffAndLandingsRequired(1));
    settings.InstrumentFlightTimeTotal(1)->setDays(record.InstrumentFlightTimeDays(1));
    settings.InstrumentGroundTotal(1)->setDays(record.InstrumentGroundDays(1));
    settings.InstrumentTimeTotal(1)->setDays(record.InstrumentTimeDays(1));
    settings.InstrumentFlightCheckDue(1)->setDays(record.InstrumentFlightCheckDueDays(1));
}

void SavePilotSettings(const PilotSettings& settings) {
    // A crew member another program renamed or deleted gets no settings file of their own name again.
    // Settings a caller kept across another program's change of the crew member are of files no longer there.
    const CrewWriteHold hold = CrewWriteHold::ForSaveOf(settings.PilotName(), settings.Reading(), kSettingsFile);
    const auto cached = hold.Settings(settings.PilotName());
    SetupOptionsAll working = *cached;
    PutPilotSettings(settings, working);
    // Saved settings are the crew member's own and whole: the installation-wide totals of old must never replace
    // them, as a take-over at a later read would once the options are saved.
    working.setMigratedSettingsFromGlobalOptions(kTrue);
    if (settings.CurrencyChecks()) PutCurrencyChecks(*settings.CurrencyChecks(), working);
    if (settings.Details()) PutPilotDetails(*settings.Details(), working);
    working.WriteOptions();
    *cached = std::move(working);
}

void PutPilotSettings(const PilotSettings& settings, SetupOptionsAll& record) {
    const NarrowedValues narrowed = CheckedValues(settings);
    record.setCAOSetup(narrowed.caoSetup);
    record.setLastEntryDate(settings.LastEntryDate());
    for (int16_t i = 1; i <= 3; ++i) record.setInstructorTitle(i, settings.InstructorTitle(i));
    record.setPastExperienceReferenceDate(settings.PastExperienceReferenceDate());
    record.setPastExperienceHoursTotalling(narrowed.pastExperienceHoursTotalling);
    record.setCrewGroupType(narrowed.crewGroupType);
    PutLimitsAndFlightTotals(settings, record);
    record.setDisplayReportCertification(StoredFlag(settings.DisplayReportCertification()));
    record.setCurrencyCheckPriorDaysNotice(settings.CurrencyCheckPriorDaysNotice());
    record.setModifiedDateTimeUTC(settings.ModifiedDateTimeUTC());
    record.setTotalFlightHours(settings.StartingFlightHours());
    record.setTotalFlightReferenceDate(settings.StartingFlightHoursReferenceDate());
    record.setPart61Upgraded(StoredFlag(settings.Part61DataUpgraded()));
    record.setOpenToRecord(narrowed.openToRecord);
    record.setEmailAddress(settings.EmailAddress());
    PutTotalsDays(settings, record);
    PutNamesAndRecency(settings, record);
}

int16_t GetTotalLimitHours(const std::shared_ptr<ITotalItemLimit>& limit) {
    const auto* fixed = dynamic_cast<const TotalItemLimit*>(limit.get());
    return fixed ? fixed->Value(nullptr, nullptr) : 0;
}

std::shared_ptr<PilotDetails> NewPilotDetails(const SetupOptionsAll& record) {
    auto details = kytdb::NewPilotDetails();
    details->setFullName(record.FullName());
    details->setSeniority(record.Seniority());
    details->setLicenseNumber(record.LicenseNumber());
    details->setCommencedEmployment(record.CommencedEmployment());
    details->setAddress(record.Address());
    details->setParentOrGuardian(record.ParentOrGuardian());
    details->setPhone(record.Phone());
    details->setFax(record.Fax());
    details->setComments(record.Comments());
    const auto& base = details->BaseLocation();
    base->setName(record.BaseLocation());
    base->setLongitude(record.BaseLocationLongitude());
    base->setLatitude(record.BaseLocationLatitude());
    return details;
}

void PutPilotDetails(const PilotDetails& details, SetupOptionsAll& record) {
    record.setFullName(details.FullName());
    record.setSeniority(details.Seniority());
    record.setLicenseNumber(details.LicenseNumber());
    record.setCommencedEmployment(details.CommencedEmployment());
    record.setAddress(details.Address());
    record.setParentOrGuardian(details.ParentOrGuardian());
    record.setPhone(details.Phone());
    record.setFax(details.Fax());
    record.setComments(details.Comments());
    const auto& base = details.BaseLocation();
    record.setBaseLocation(base->Name());
    record.setBaseLocationLongitude(base->Longitude());
    record.setBaseLocationLatitude(base->Latitude());
}

void PutCurrencyChecks(const PilotCurrencyChecks& checks, SetupOptionsAll& record) {
    for (int16_t slot = 1; slot <= SetupOptionsAll::CurrencyCheckSlotCount(); ++slot) {
        if (slot > checks.Count()) {
            record.setCurrencyCheck(slot, SetupOptionsCurrencyCheck());
        } else {
            record.setCurrencyCheck(slot, *NewStoredCurrencyCheck(*checks.Item(slot)));
        }
    }
}

std::shared_ptr<SetupOptionsCurrencyCheck> NewStoredCurrencyCheck(const PilotCurrencyCheck& check) {
    auto stored = std::make_shared<SetupOptionsCurrencyCheck>();
    stored->Name = check.Name();
    stored->ExpiryDate = CurrencyCheckDate::Normalize(check.ExpiryDate());
    stored->IsRequired = check.IsRequired();
    stored->CompletedDate = CurrencyCheckDate::Normalize(check.CompletedDate());
    stored->Comments = check.Comments();
    return stored;
}

int16_t CountCurrencyChecks(const SetupOptionsAll& record) {
    int16_t count = 0;
    for (int16_t slot = 1; slot <= SetupOptionsAll::MaximumCurrencyChecks(); ++slot) {
        if (!record.CurrencyCheck(slot)->Name.isEmpty()) ++count;
    }
    return count;
}

bool CurrencyCheckNameExists(const SetupOptionsAll& record, const QString& strName) {
    const QString name = Misc::TrimChar(strName, QStringLiteral(" "));
    for (int16_t slot = 1; slot <= SetupOptionsAll::MaximumCurrencyChecks(); ++slot) {
        const QString stored = record.CurrencyCheck(slot)->Name;
        if (!stored.isEmpty() && stored.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

int16_t GetCurrencyCheckDaysDue(const SetupOptionsCurrencyCheck& check, double dtWorkDate) {
    return GetCurrencyCheckDaysDue(CurrencyCheckDate::DaysUntil(check.ExpiryDate, dtWorkDate));
}

int16_t GetCurrencyCheckDaysDue(std::optional<double> days) {
    if (!days || *days >= kCurrencyCheckFarApartDays || *days <= -kCurrencyCheckFarApartDays) return -2;
    const double whole = std::nearbyint(*days);
    return whole < 0 ? int16_t{-1} : static_cast<int16_t>(whole);
}

void MigrateTotalsFromGlobalOptions(const GlobalOptionsRecord& options, SetupOptionsAll& record) {
    for (int i = 1; i <= 10; ++i) record.setDutyTotalDays(i, options.DutyTotalDays[i - 1]);
    for (int i = 1; i <= 10; ++i) record.setFlightTotalDays(i, options.FlightTotalDays[i - 1]);
    for (int i = 1; i <= 10; ++i) record.setAircraftTypeTotalDays(i, options.AircraftTypeTotalDays[i - 1]);
    for (int i = 1; i <= 16; ++i) record.setDutyUnitNames(i, options.DutyUnitNames[i - 1].Text());
    for (int i = 1; i <= 10; ++i) record.setApproachDays(i, options.ApproachDays[i - 1]);
    for (int i = 1; i <= 10; ++i) record.setApproachNames(i, options.ApproachNames[i - 1].Text());
    for (int i = 1; i <= 10; ++i) record.setApproachEnabled(i, options.ApproachEnabled[i - 1]);
    for (int i = 1; i <= 5; ++i) record.setNightFlightTotalDays(i, options.NightFlightTotalDays[i - 1]);
    for (int i = 1; i <= 10; ++i) {
        record.setFlightTotalDaysResetOnConsecutiveDaysRest(i,
                                                            options.FlightTotalDaysResetOnConsecutiveDaysRest[i - 1]);
    }
    if (options.InstrumentApproachesCurrentMinRequired >= 1) {
        record.setInstrumentApproachesCurrentMinRequired(options.InstrumentApproachesCurrentMinRequired);
    }
    if (options.InstrumentApproachesCurrentMinRequiredInDays >= 1) {
        record.setInstrumentApproachesCurrentMinRequiredInDays(options.InstrumentApproachesCurrentMinRequiredInDays);
    }
}

std::shared_ptr<CrewGroups> NewCrewGroups() {
    return std::make_shared<CrewGroups>();
}

QString GetSingular(const QString& strName) {
    if (strName.endsWith(QLatin1String("ies"), Qt::CaseInsensitive)) return strName.chopped(3) + QLatin1Char('y');
    if (strName.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) return strName.chopped(1);
    return strName;
}

}  // namespace kytdb::Data
