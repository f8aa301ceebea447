#include "kytdb/settings/PilotAircraftTypeKYT.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/DutyTimeAircraftTypes.h"

namespace kytdb {
namespace {

QString TypeName(const SetupOptionsAircraftType& stored, int16_t slot) {
    if (slot == 0) return QStringLiteral("Other");
    if (!stored.Name.isEmpty()) return stored.Name;
    return QStringLiteral("Aircraft") + QString::number(slot);
}

}  // namespace

PilotAircraftTypeKYT::PilotAircraftTypeKYT(Key, const QString& pilotName, std::shared_ptr<SetupOptionsAll> settings,
                                           int16_t slot, bool isDefault)
    : m_pilotName(pilotName), m_reading(CrewReading::Of(pilotName)), m_slot(slot), m_isDefault(isDefault) {
    if (!settings) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    const auto stored = settings->AircraftType(slot);
    m_theType = TypeName(*stored, slot);
    m_engineConfiguration = stored->Multi ? kytMultiEngine : kytSingleEngine;
    m_engineType = stored->Turbine ? kytTurbineEngine : kytPistonEngine;
    m_startingHours = stored->StartHours;
    m_startingHoursReferenceDate = stored->HoursReferenceDate;
}

double PilotAircraftTypeKYT::StartingHoursReferenceDate() {
    if (m_startingHoursReferenceDate == 0.0) m_startingHoursReferenceDate = OleDate::Today();
    return m_startingHoursReferenceDate;
}

void PilotAircraftTypeKYT::setStartingHoursReferenceDate(double value) {
    m_startingHoursReferenceDate = Rounding::HalfEven(value);
}

float PilotAircraftTypeKYT::TotalFlightHours(double dtWorkingDate) const {
    return Data::GetAircraftTypeTotalFlightHours(m_pilotName, dtWorkingDate, m_slot);
}

float PilotAircraftTypeKYT::Total(double dtWorkingDate) const {
    return Data::GetAircraftTypeHoursSinceReference(m_pilotName, dtWorkingDate, m_slot);
}

void PilotAircraftTypeKYT::Save() {
    Data::SavePilotAircraftTypeKYT(m_pilotName, m_slot, *this);
}

std::shared_ptr<PilotAircraftTypeKYT> NewPilotAircraftTypeKYT(const QString& pilotName,
                                                              std::shared_ptr<SetupOptionsAll> settings, int16_t slot,
                                                              bool isDefault) {
    return std::make_shared<PilotAircraftTypeKYT>(PilotAircraftTypeKYT::Key(), pilotName, std::move(settings), slot,
                                                  isDefault);
}

}  // namespace kytdb
