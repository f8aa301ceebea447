#include "kytdb/settings/DutyTimeAircraftTypes.h"

#include "kytdb/folder/CrewWriteHold.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/DayFields.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotAircraftTypeKYT.h"

namespace kytdb::Data {
namespace {

void CheckSlot(int16_t slot) {
    if (slot < 0 || slot > SetupOptionsAll::NumberOfAircraftExcludingOther()) {
        ErrorDescriptions::RaiseSubscriptOutOfRange();
    }
}

// The day-record share of a slot: the named slots' own hours, and for "Other" the flight time that no named slot
// took, so that the four totals add up to the flight time instead of counting it twice.
int32_t SlotField(int16_t slot) {
    return slot == 0 ? dbDayFieldAircraftOther : dbDayFieldAircraftSlot1 + slot - 1;
}

// Hours of the slot on the days after the reference date up to the date.
double HoursAfterReference(const QString& pilotName, double referenceDate, double date, int16_t slot) {
    const int32_t tenths =
        Database::SumDayRecordElement(DayStoreOf(pilotName), SlotField(slot), referenceDate + 1.0, date);
    return static_cast<double>(tenths) / 10.0;
}

}  // namespace

void SavePilotAircraftTypeKYT(const QString& pilotName, int16_t slot, PilotAircraftTypeKYT& type) {
    CheckSlot(slot);
    SetupOptionsAircraftType stored;
    stored.Name = type.TheType();
    stored.Multi = type.EngineConfiguration() == kytMultiEngine;
    stored.Turbine = type.EngineType() == kytTurbineEngine;
    stored.HoursReferenceDate = type.StartingHoursReferenceDate();
    stored.StartHours = type.StartingHours();
    const CrewWriteHold hold = CrewWriteHold::ForSaveOf(pilotName, type.Reading(), kSettingsFile);
    const auto settings = hold.Settings(pilotName);
    settings->setAircraftType(slot, stored);
    settings->WriteOptions();
}

float GetAircraftTypeTotalFlightHours(const QString& pilotName, double date, int16_t slot) {
    CheckSlot(slot);
    const auto stored = GetSetupOptions(pilotName)->AircraftType(slot);
    if (date < stored->HoursReferenceDate) return 0.0f;
    return static_cast<float>(stored->StartHours +
                              HoursAfterReference(pilotName, stored->HoursReferenceDate, date, slot));
}

float GetAircraftTypeHoursSinceReference(const QString& pilotName, double date, int16_t slot) {
    CheckSlot(slot);
    const auto stored = GetSetupOptions(pilotName)->AircraftType(slot);
    return static_cast<float>(HoursAfterReference(pilotName, stored->HoursReferenceDate, date, slot));
}

int16_t FindAircraftTypeSlot(const SetupOptionsAll& settings, const QString& name) {
    const QString wanted = Misc::TrimChar(name, QStringLiteral(" "));
    for (int16_t slot = 1; slot <= SetupOptionsAll::NumberOfAircraftExcludingOther(); ++slot) {
        if (settings.AircraftType(slot)->Name.compare(wanted, Qt::CaseInsensitive) == 0) return slot;
    }
    return -1;
}

}  // namespace kytdb::Data
