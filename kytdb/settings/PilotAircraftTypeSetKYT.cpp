#include "kytdb/settings/PilotAircraftTypeSetKYT.h"

#include "kytdb/folder/CrewWriteHold.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/DutyTimeAircraftTypes.h"

namespace kytdb {
namespace {

constexpr int32_t kOtherIndex = 4;

[[noreturn]] void RaiseNoSuchType(const QString& detail) {
    ErrorDescriptions::RaiseError(KytErrorCode::ObjectDoesNotExist, detail);
}

}  // namespace

std::shared_ptr<PilotAircraftTypeKYT> PilotAircraftTypeSetKYT::Item(int32_t vIndex) const {
    if (vIndex < 1 || vIndex > kOtherIndex)
        RaiseNoSuchType(QStringLiteral("Aircraft Type Index: ") + QString::number(vIndex));
    return ForSlot(static_cast<int16_t>(vIndex % kOtherIndex));
}

std::shared_ptr<PilotAircraftTypeKYT> PilotAircraftTypeSetKYT::Item(const QString& vIndex) const {
    const int16_t slot = Data::FindAircraftTypeSlot(Settings(), vIndex);
    if (slot < 0) RaiseNoSuchType(QStringLiteral("Aircraft Type: ") + vIndex);
    return ForSlot(slot);
}

int16_t PilotAircraftTypeSetKYT::DefaultIndex() const {
    const int16_t stored = Settings().AircraftTypeDefaultIndex();
    return stored == 0 ? 1 : stored;
}

void PilotAircraftTypeSetKYT::setDefaultIndex(int16_t value) {
    const CrewWriteHold hold = CrewWriteHold::ForSaveOf(m_pilotName, m_reading, kSettingsFile);
    // The settings object the table holds now: one kept since may have been replaced by an upgrade's reading, and
    // writing it whole would undo what that wrote.
    m_settings = hold.Settings(m_pilotName);
    m_settings->setAircraftTypeDefaultIndex(value);
    m_settings->WriteOptions();
}

std::shared_ptr<Collection<PilotAircraftTypeKYT>> PilotAircraftTypeSetKYT::Enumerator() {
    auto items = std::make_shared<Collection<PilotAircraftTypeKYT>>();
    for (int32_t index = 1; index <= Count(); ++index) items->Add(Item(index));
    m_enumerated = items;
    return items;
}

void PilotAircraftTypeSetKYT::setPilotName(const QString& name) {
    m_settings = Data::GetSetupOptions(name);
    m_pilotName = name;
    m_reading = CrewReading::Of(name);
}

std::shared_ptr<PilotAircraftTypeKYT> PilotAircraftTypeSetKYT::ForSlot(int16_t slot) const {
    return NewPilotAircraftTypeKYT(m_pilotName, m_settings, slot, DefaultIndex() == slot);
}

void PilotAircraftTypeSetKYT::RaiseInvalidIndexType() {
    ErrorDescriptions::RaiseError(KytErrorCode::InvalidDataType);
}

const SetupOptionsAll& PilotAircraftTypeSetKYT::Settings() const {
    if (!m_settings) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    return *m_settings;
}

std::shared_ptr<PilotAircraftTypeSetKYT> NewPilotAircraftTypeSetKYT(const QString& pilotName) {
    auto set = std::make_shared<PilotAircraftTypeSetKYT>(PilotAircraftTypeSetKYT::Key());
    set->setPilotName(pilotName);
    return set;
}

}  // namespace kytdb
