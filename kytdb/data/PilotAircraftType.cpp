#include "kytdb/data/PilotAircraftType.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/data/AircraftTypeStore.h"
#include "kytdb/data/ExperienceQueries.h"

namespace kytdb {

void PilotAircraftType::setPastExperience(const std::shared_ptr<PilotFlightHours>& value) {
    if (!value) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_pastExperience = value;
}

std::array<float, 2> PilotAircraftType::TotalledFlightHours(double dtDate) const {
    return Data::GetTotalledFlightHours(*this, dtDate);
}

std::shared_ptr<PilotFlightHours> PilotAircraftType::Experience(double dtToDate) const {
    return std::make_shared<PilotFlightHours>(
        Data::GetAircraftTypeExperience(m_pilotName, m_theType, dtToDate, Data::kAsAtDate));
}

std::shared_ptr<PilotFlightHours> PilotAircraftType::ExperienceBetweenDates(double dtStartDate,
                                                                            double dtEndDate) const {
    return std::make_shared<PilotFlightHours>(
        Data::GetAircraftTypeExperience(m_pilotName, m_theType, dtStartDate, dtEndDate));
}

double PilotAircraftType::LastFlown() const {
    return Data::GetAircraftTypeLastFlown(m_pilotName, m_theType);
}

bool PilotAircraftType::HasFlown() const {
    return Data::GetAircraftTypeHasFlown(m_pilotName, m_theType);
}

void PilotAircraftType::Save() {
    Data::SavePilotAircraftType(*this);
}

std::shared_ptr<PilotAircraftType> NewPilotAircraftType(const QString& pilotName) {
    auto type = std::make_shared<PilotAircraftType>(PilotAircraftType::Key{});
    type->setPilotName(pilotName);
    return type;
}

}  // namespace kytdb
