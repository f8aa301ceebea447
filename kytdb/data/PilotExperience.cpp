#include "kytdb/data/PilotExperience.h"

#include "kytdb/data/ExperienceQueries.h"

namespace kytdb {

std::shared_ptr<PilotFlightHours> PilotExperience::GrandTotals() const {
    return std::make_shared<PilotFlightHours>(Data::GetPilotGrandTotals(m_pilotName, m_endDate, m_startDate));
}

float PilotExperience::TotalAeronauticalExperience() const {
    return static_cast<float>(Data::GetTotalAeronauticalExperience(m_pilotName, m_endDate, m_startDate));
}

float PilotExperience::GrandTotalFlyingHours() const {
    return static_cast<float>(Data::GetGrandTotalFlyingHours(m_pilotName, m_endDate, m_startDate));
}

void PilotExperience::SetPeriod(double endDate, double startDate) {
    m_endDate = endDate;
    m_startDate = startDate;
}

}  // namespace kytdb
