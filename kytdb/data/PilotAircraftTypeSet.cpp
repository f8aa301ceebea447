#include "kytdb/data/PilotAircraftTypeSet.h"

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/data/AircraftTypeStore.h"

namespace kytdb {
namespace {

// The run time's error for an object variable that was never set.
constexpr int32_t kObjectNotSet = 91;

}  // namespace

std::shared_ptr<PilotAircraftType> PilotAircraftTypeSet::Add() const {
    return NewPilotAircraftType(m_pilotName);
}

std::shared_ptr<PilotAircraftType> PilotAircraftTypeSet::Item(int32_t vIndex) const {
    return Data::GetPilotAircraftType(m_pilotName, Data::GetPilotAircraftTypeName(m_pilotName, Checked::Int16(vIndex)));
}

std::shared_ptr<PilotAircraftType> PilotAircraftTypeSet::Item(const QString& vIndex) const {
    return Data::GetPilotAircraftType(m_pilotName, vIndex);
}

void PilotAircraftTypeSet::Delete(const std::shared_ptr<PilotAircraftType>& objAircraftType) {
    if (!objAircraftType) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    Data::DeletePilotAircraftType(*objAircraftType);
}

bool PilotAircraftTypeSet::Exists(const QString& strAircraftType) const {
    return Data::PilotAircraftTypeExists(m_pilotName, strAircraftType);
}

int16_t PilotAircraftTypeSet::Count() const {
    return Data::GetPilotAircraftTypeCount(m_pilotName);
}

std::shared_ptr<PilotFlightHours> PilotAircraftTypeSet::BroughtForward() {
    if (!m_broughtForward) {
        m_broughtForward = std::make_shared<PilotFlightHours>(Data::GetBroughtForwardHours(m_pilotName));
        m_broughtForwardRead = CrewReading::Of(m_pilotName);
    }
    return m_broughtForward;
}

void PilotAircraftTypeSet::setBroughtForward(const std::shared_ptr<PilotFlightHours>& value) {
    if (!value) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_broughtForward = value;
    // The caller's own hours: saved onto whoever the set's name is when it saves.
    m_broughtForwardRead = {};
}

void PilotAircraftTypeSet::Save() {
    if (!m_broughtForward)
        throw KytError(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    Data::SaveBroughtForwardHours(m_pilotName, *m_broughtForward, m_broughtForwardRead);
}

Collection<PilotAircraftType>::const_iterator PilotAircraftTypeSet::begin() {
    m_enumerated = std::make_shared<Collection<PilotAircraftType>>();
    const int16_t count = Count();
    for (int16_t index = 1; index <= count; ++index) m_enumerated->Add(Item(index));
    return m_enumerated->begin();
}

Collection<PilotAircraftType>::const_iterator PilotAircraftTypeSet::end() {
    if (!m_enumerated) m_enumerated = std::make_shared<Collection<PilotAircraftType>>();
    return m_enumerated->end();
}

void PilotAircraftTypeSet::RaiseInvalidIndexType() {
    ErrorDescriptions::RaiseError(KytErrorCode::InvalidDataType);
}

std::shared_ptr<PilotAircraftTypeSet> NewPilotAircraftTypeSet(const QString& pilotName) {
    auto set = std::make_shared<PilotAircraftTypeSet>(PilotAircraftTypeSet::Key{});
    set->setPilotName(pilotName);
    return set;
}

}  // namespace kytdb
