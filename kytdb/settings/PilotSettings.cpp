/*
 * Keeps one crew member's settings in memory, guards the values that have limits and hands the
 * object to the storage procedures for saving or copying. A new object has a total in every slot,
 * so the getters and the loops over the flight totals meet no null pointer. Choosing a rule set
 * and putting back the defaults both let other code change the totals held here, and those changes
 * stay in the object until Save. Copying to a group or to one crew member builds a collection and
 * ends in CopyToAll, which does the work for all three.
 */
#include "kytdb/settings/PilotSettings.h"

#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OneBased.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/settings/CrewGroupMembers.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/CrewViews.h"
#include "kytdb/settings/PilotSettingsCopy.h"
#include "kytdb/settings/PilotSettingsMapping.h"

namespace kytdb {
namespace {

// Used by the public setters. A 0 for the approaches raises
// "InstrumentApproachesCurrentMinRequired must be >= 1".
void RequireAtLeastOne(int16_t value, const char* name) {
    if (value < 1) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QString::fromLatin1(name) + QStringLiteral(" must be >= 1"));
    }
}

// The looser check for loading. It has to let 0 through, which is also what a new object holds
// before anything is set.
void RequireNotNegative(int16_t value, const char* name) {
    if (value < 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QString::fromLatin1(name) + QStringLiteral(" must be >= 0"));
    }
}

// Shared by the setters and the loading method, so both name a setting alike in their errors.
constexpr const char* kApproachesRequired = "InstrumentApproachesCurrentMinRequired";
constexpr const char* kApproachesRequiredInDays = "InstrumentApproachesCurrentMinRequiredInDays";

}  // namespace

// The group starts as the default one and is never null afterwards, as setCrewGroup refuses null.
// Details and currency checks do start null and stay so until they are set, so code that uses them
// must test them first.
PilotSettings::PilotSettings(Key) : m_crewGroup(CrewGroups().Default()) {
    Fill(m_dutyTotals);
    Fill(m_flightTotals);
    Fill(m_nightFlightTotals);
    Fill(m_aircraftTypeTotals);
    Fill(m_sectorTotals);
    Fill(m_dutyUnitTotals);
    Fill(m_approaches);
    Fill(m_flightTLTotals);
    Fill(m_nightTLTotals);
    Fill(m_instrFlightTotals);
    Fill(m_instrGroundTotals);
    Fill(m_instrTimeTotals);
    Fill(m_instrCheckDue);
}

// The totals' constructors are open only to this class, so they are made with new.
template <class T, size_t N>
void PilotSettings::Fill(std::array<std::shared_ptr<T>, N>& totals) {
    // The loop runs over the array's own length, so a changed count in the class needs no change
    // here. Each slot gets a separate object, because the totals are handed out to be changed in
    // place.
    for (auto& total : totals) total.reset(new T());
}

std::shared_ptr<ICAORegulation> PilotSettings::CAOSetupRegulation() const {
    return GetRegulationFactory().CreateRegulation(m_caoSetup);
}

void PilotSettings::setCurrencyCheckPriorDaysNotice(int16_t value) {
    if (value < 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("CurrencyCheckPriorDaysNotice ") + QString::number(value));
    }
    m_currencyCheckPriorDaysNotice = value;
}

double PilotSettings::FirstEntryDate() const {
    // Asked of the storage on every call and not kept, so the crew member's name must be set
    // before.
    return Data::GetFirstEntryDate(m_pilotName);
}

void PilotSettings::setCrewGroup(std::shared_ptr<kytdb::CrewGroup> value) {
    if (!value) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_crewGroup = std::move(value);
}

QString PilotSettings::InstructorTitle(int16_t intIndex) const {
    return OneBased::At(m_instructorTitles, intIndex);
}

void PilotSettings::setInstructorTitle(int16_t intIndex, const QString& value) {
    OneBased::At(m_instructorTitles, intIndex) = value;
}

// Index 1 is the first element. The result refers to the pointer held in this object, so a caller
// that needs the total for longer than the settings live must copy the shared pointer. The other
// getters of totals work the same way.
const std::shared_ptr<PilotSettingsApproachTotal>& PilotSettings::InstrumentApproach(int16_t intIndex) const {
    return OneBased::At(m_approaches, intIndex);
}

const std::shared_ptr<PilotSettingsDutyUnitTotal>& PilotSettings::DutyUnitTotal(int16_t intIndex) const {
    return OneBased::At(m_dutyUnitTotals, intIndex);
}

const std::shared_ptr<PilotSettingsDutyTotal>& PilotSettings::DutyTotal(int16_t intIndex) const {
    return OneBased::At(m_dutyTotals, intIndex);
}

const std::shared_ptr<PilotSettingsNightFlightTotal>& PilotSettings::NightFlightTotal(int16_t intIndex) const {
    return OneBased::At(m_nightFlightTotals, intIndex);
}

void PilotSettings::FlightTotalsDaysResetOnConsecutiveDayDisable() {
    // Overwrites the day count of every flight total with 0. The earlier counts are not kept, so
    // there is no switching back from here.
    for (const auto& total : m_flightTotals) total->setDaysResetOnConsecutiveDaysRest(0);
}

const std::shared_ptr<PilotSettingsFlightTotal>& PilotSettings::FlightTotal(int16_t intIndex) const {
    return OneBased::At(m_flightTotals, intIndex);
}

void PilotSettings::FlightTotalsUserEditable(bool bEditable) {
    for (const auto& total : m_flightTotals) total->setIsUserEditable(bEditable);
}

void PilotSettings::FlightTotalsInformationClear() {
    for (const auto& total : m_flightTotals) total->setInformation(QString());
}

const std::shared_ptr<PilotSettingsAircraftTypeTotal>& PilotSettings::AircraftTypeTotal(int16_t intIndex) const {
    return OneBased::At(m_aircraftTypeTotals, intIndex);
}

void PilotSettings::setInstrumentApproachesCurrentMinRequired(int16_t value) {
    RequireAtLeastOne(value, kApproachesRequired);
    m_approachesRequired = value;
}

void PilotSettings::setInstrumentApproachesCurrentMinRequiredInDays(int16_t value) {
    RequireAtLeastOne(value, kApproachesRequiredInDays);
    m_approachesRequiredInDays = value;
}

void PilotSettings::LoadInstrumentApproachesCurrency(int16_t required, int16_t requiredInDays) {
    // Both values are checked before either is stored, so the pair changes together or not at all:
    // 3 and -1 raise and leave the old 3-and-something pair untouched.
    RequireNotNegative(required, kApproachesRequired);
    RequireNotNegative(requiredInDays, kApproachesRequiredInDays);
    m_approachesRequired = required;
    m_approachesRequiredInDays = requiredInDays;
}

const std::shared_ptr<PilotSettingsFlightTLTotal>& PilotSettings::FlightTakeoffAndLandingsTotal(
    int16_t intIndex) const {
    return OneBased::At(m_flightTLTotals, intIndex);
}

const std::shared_ptr<PilotSettingsNightTLTotal>& PilotSettings::NightTakeoffAndLandingsTotal(int16_t intIndex) const {
    return OneBased::At(m_nightTLTotals, intIndex);
}

const std::shared_ptr<PilotSettingsInstrFlightTotal>& PilotSettings::InstrumentFlightTimeTotal(int16_t intIndex) const {
    return OneBased::At(m_instrFlightTotals, intIndex);
}

const std::shared_ptr<PilotSettingsInstrGroundTotal>& PilotSettings::InstrumentGroundTotal(int16_t intIndex) const {
    return OneBased::At(m_instrGroundTotals, intIndex);
}

const std::shared_ptr<PilotSettingsInstrTimeTotal>& PilotSettings::InstrumentTimeTotal(int16_t intIndex) const {
    return OneBased::At(m_instrTimeTotals, intIndex);
}

const std::shared_ptr<PilotSettingsInstrCheckDue>& PilotSettings::InstrumentFlightCheckDue(int16_t intIndex) const {
    return OneBased::At(m_instrCheckDue, intIndex);
}

const std::shared_ptr<PilotSettingsSectorTotal>& PilotSettings::SectorTotal(int16_t intIndex) const {
    return OneBased::At(m_sectorTotals, intIndex);
}

void PilotSettings::SetupForRegulation(CAOSetupEnum eSetup) {
    // Must come first, because CAOSetupRegulation builds the rule set from this member; in the
    // other order the totals would be adjusted by the rules just left. The rule set then receives
    // this object and changes it directly.
    m_caoSetup = eSetup;
    CAOSetupRegulation()->SetupForRegulation(*this);
}

void PilotSettings::SetupDefaultsTotals() {
    // The defaults are made in a local options object and then read into this one by the storage
    // procedure for totals, so the rest of the settings is not loaded again.
    SetupOptionsAll defaults;
    defaults.SetupDefaults();
    Data::LoadPilotSettingsTotals(defaults, *this);
}

void PilotSettings::Save() {
    // Stamped before writing so that the file carries the new time. If the write raises, this
    // object keeps the new stamp all the same.
    m_modifiedDateTimeUTC = DateTimeExtensions::NowUtc();
    Data::SavePilotSettings(*this);
}

QStringList PilotSettings::CopyToAll(const std::shared_ptr<PilotSettingsCopyOptions>& objCopyOptions,
                                     const std::shared_ptr<Collection<Pilot>>& objCrew) const {
    if (!objCopyOptions || !objCrew) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    // The values are taken from this object into a local source once, so every target gets the
    // same state. Checks and details are put in only when this object has them.
    SetupOptionsAll source;
    Data::PutPilotSettings(*this, source);
    if (m_currencyChecks) Data::PutCurrencyChecks(*m_currencyChecks, source);
    if (m_details) Data::PutPilotDetails(*m_details, source);
    QStringList names;
    // All names are gathered before any copying starts, so a null crew member in third place
    // raises while the first two are still untouched. The names keep the order of the collection.
    for (const auto& pilot : *objCrew) {
        if (!pilot) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
        names.append(CrewViews::NameOf(*pilot));
    }
    return PilotSettingsCopy::CopyToPilots(*objCopyOptions, source, names);
}

QStringList PilotSettings::CopyToOthersInGroup(const std::shared_ptr<PilotSettingsCopyOptions>& objCopyOptions,
                                               const std::shared_ptr<kytdb::CrewGroup>& objGroup) const {
    // Tested here because the group is used on the next line; the options are only passed on, and
    // CopyToAll tests them.
    if (!objGroup) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    const std::shared_ptr<Collection<Pilot>> crew = objGroup->Members()->All();
    // The members are keyed by name. The question comes first because the group may be one that
    // this crew member does not belong to, and then there is nobody to take out.
    if (Misc::CollectionHasKey(*crew, m_pilotName)) crew->Remove(m_pilotName);
    return CopyToAll(objCopyOptions, crew);
}

QStringList PilotSettings::CopyTo(const std::shared_ptr<PilotSettingsCopyOptions>& objCopyOptions,
                                  const std::shared_ptr<Pilot>& objPilot) const {
    // A collection of one sends the single case through the same checks and the same copying as
    // many.
    auto crew = std::make_shared<Collection<Pilot>>();
    crew->Add(objPilot);
    return CopyToAll(objCopyOptions, crew);
}

std::shared_ptr<PilotSettings> NewPilotSettings() {
    // make_shared needs a public constructor, yet Key is private to the class. Only the class and
    // this friend can name it, so other code has to come through here to get new settings.
    return std::make_shared<PilotSettings>(PilotSettings::Key{});
}

}  // namespace kytdb
