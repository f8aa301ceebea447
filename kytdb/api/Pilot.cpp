#include "kytdb/api/Pilot.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "kytdb/api/SummaryItemTitles.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotExperience.h"
#include "kytdb/data/PilotLogbook.h"

namespace kytdb {

void Pilot::setPassword(const QString& value) {
    m_password = value;
    m_passwordIsSet = true;
}

bool Pilot::PasswordMatches(const QString& strEnteredPassword) const {
    // A crew member that is not in the table has no settings to check against.
    if (!IsSaved()) return false;
    return Data::GetSetupOptions(m_name)->PasswordMatches(strEnteredPassword) != 0;
}

void Pilot::Refresh() {
    Data::RefreshPilot(m_name);
}

void Pilot::Save() {
    Data::SavePilot(m_name, m_mayCreateFiles, m_passwordIsSet ? std::optional<QString>(m_password) : std::nullopt);
    m_passwordIsSet = false;
}

bool Pilot::Equals(const std::shared_ptr<Pilot>& objOtherPilot) const {
    return Equals(objOtherPilot.get());
}

bool Pilot::Equals(const Pilot* objOtherPilot) const {
    return objOtherPilot && m_name.compare(objOtherPilot->m_name, Qt::CaseInsensitive) == 0;
}

bool Pilot::IsSaved() const {
    return Data::PilotExists(m_name);
}

void Pilot::RequireSaved() const {
    if (!IsSaved()) ErrorDescriptions::RaiseError(KytErrorCode::ObjectNotSaved);
}

void Pilot::Integrate() {
    Data::IntegratePilot(m_name);
}

std::shared_ptr<PilotLogbook> Pilot::Logbook() const {
    RequireSaved();
    return NewPilotLogbook(m_name);
}

std::shared_ptr<PilotDays> Pilot::Days() const {
    RequireSaved();
    return NewPilotDays(m_name);
}

std::shared_ptr<PilotSettings> Pilot::Settings() const {
    RequireSaved();
    return Data::GetPilotSettings(m_name);
}

std::shared_ptr<PilotExperience> Pilot::Experience(double dtDate) const {
    return ExperienceBetweenDates(0.0, dtDate);
}

std::shared_ptr<PilotExperience> Pilot::ExperienceBetweenDates(double dtStartDate, double dtEndDate) const {
    auto experience = std::make_shared<PilotExperience>();
    experience->setPilotName(m_name);
    experience->SetPeriod(dtEndDate, dtStartDate);
    return experience;
}

std::shared_ptr<PilotAircraftTypeSet> Pilot::AircraftTypes() const {
    return NewPilotAircraftTypeSet(m_name);
}

std::shared_ptr<PilotAircraftTypeSetKYT> Pilot::AircraftTypesKYT() const {
    return NewPilotAircraftTypeSetKYT(m_name);
}

float Pilot::DutyHoursCompleted(double dtStartDate, double dtEndDate) const {
    return Data::GetHoursCompleted(m_name, -1, dtStartDate, dtEndDate);
}

float Pilot::FlightHoursCompleted(double dtStartDate, double dtEndDate) const {
    return Data::GetHoursCompleted(m_name, -3, dtStartDate, dtEndDate);
}

int16_t Pilot::DutiesExceededMaxHour(double dtStartDate, double dtEndDate, float sngMaxHours) const {
    return Data::CountDutiesExceedingMaxHours(m_name, dtStartDate, dtEndDate, sngMaxHours);
}

void Pilot::UpgradePart61Data() {
    Data::UpgradePart61Data(m_name);
}

std::shared_ptr<SummaryItemTitles> Pilot::SummaryItemTitles() const {
    auto crew = std::make_shared<Collection<Pilot>>();
    crew->Add(NewPilot(m_name));
    return NewSummaryItemTitles(std::move(crew), std::make_shared<SummaryItemSetups>());
}

void Pilot::SetPassword(const QString& strPassword) {
    setPassword(strPassword);
    Save();
}

std::shared_ptr<Pilot> NewPilot(const QString& name) {
    return std::make_shared<Pilot>(Pilot::Key{}, name);
}

}  // namespace kytdb
