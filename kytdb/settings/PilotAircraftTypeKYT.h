#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/core/EngineConfigurationEnum.h"
#include "kytdb/core/EngineTypeEnum.h"
#include "kytdb/folder/CrewReading.h"

namespace kytdb {

class SetupOptionsAll;

// One of a crew member's four duty-time aircraft-type slots (slot 0 "Other", slots 1 to 3 named), copied from
// the settings when it is handed out. Changes are kept only by Save.
class PilotAircraftTypeKYT {
    struct Key {
        explicit Key() = default;
    };

public:
    PilotAircraftTypeKYT(Key, const QString& pilotName, std::shared_ptr<SetupOptionsAll> settings, int16_t slot,
                         bool isDefault);

    bool IsOther() const { return m_slot == 0; }

    QString TheType() const { return m_theType; }
    void setTheType(const QString& value) { m_theType = value; }

    bool IsDefault() const { return m_isDefault; }

    EngineConfigurationEnum EngineConfiguration() const { return m_engineConfiguration; }
    void setEngineConfiguration(EngineConfigurationEnum value) { m_engineConfiguration = value; }
    EngineTypeEnum EngineType() const { return m_engineType; }
    void setEngineType(EngineTypeEnum value) { m_engineType = value; }

    // Hours on the type brought forward at the reference date.
    double StartingHours() const { return m_startingHours; }
    void setStartingHours(double value) { m_startingHours = value; }

    // A slot that never had a reference date takes today's date when it is first asked (and keeps it, so Save
    // stores it). Setting keeps the nearest whole day, halves to the even day.
    double StartingHoursReferenceDate();
    void setStartingHoursReferenceDate(double value);

    // The stored brought-forward hours plus the type's hours recorded after the stored reference date up to the
    // date; 0 before the reference date.
    float TotalFlightHours(double dtWorkingDate) const;
    // Only the type's hours recorded after the stored reference date up to the date.
    float Total(double dtWorkingDate) const;

    // Stores the slot in the crew member's settings and writes the settings file.
    void Save();

    // Library-internal.
    int16_t Slot() const { return m_slot; }
    const QString& PilotName() const { return m_pilotName; }
    const CrewReading& Reading() const { return m_reading; }

private:
    friend std::shared_ptr<PilotAircraftTypeKYT> NewPilotAircraftTypeKYT(const QString& pilotName,
                                                                         std::shared_ptr<SetupOptionsAll> settings,
                                                                         int16_t slot, bool isDefault);

    QString m_pilotName;
    // Which reading of the crew member this object was made from: its save is refused where the table holds another.
    CrewReading m_reading;
    int16_t m_slot;
    bool m_isDefault;
    QString m_theType;
    EngineConfigurationEnum m_engineConfiguration = kytSingleEngine;
    EngineTypeEnum m_engineType = kytPistonEngine;
    double m_startingHours = 0.0;
    double m_startingHoursReferenceDate = 0.0;
};

// For the library's own use: the slot (0 to 3) as the crew member's settings hold it.
std::shared_ptr<PilotAircraftTypeKYT> NewPilotAircraftTypeKYT(const QString& pilotName,
                                                              std::shared_ptr<SetupOptionsAll> settings, int16_t slot,
                                                              bool isDefault);

}  // namespace kytdb
