#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "kytdb/core/Collection.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/folder/CrewReading.h"

namespace kytdb {

// A crew member's aircraft types and brought-forward totals. Listing or looking up the types first gives every
// register type the crew member has logged hours on a record of its own, so reading the list can add to the file.
class PilotAircraftTypeSet {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotAircraftTypeSet(Key) {}

    // A new, unsaved type of the crew member with no name, remark or past experience.
    std::shared_ptr<PilotAircraftType> Add() const;
    // A type by its 1-based position ("Invalid index: <n>" outside 1 to Count) or by its name, which the object
    // then reads as given ("Subscript out of range" when the crew member has no such type). Any other kind of
    // index raises "Invalid data type, expected Integer or String".
    std::shared_ptr<PilotAircraftType> Item(int32_t vIndex) const;
    std::shared_ptr<PilotAircraftType> Item(int16_t vIndex) const { return Item(int32_t{vIndex}); }
    std::shared_ptr<PilotAircraftType> Item(const QString& vIndex) const;
    std::shared_ptr<PilotAircraftType> Item(const char* vIndex) const { return Item(QString::fromUtf8(vIndex)); }
    template <class T>
    std::shared_ptr<PilotAircraftType> Item(T) const {
        RaiseInvalidIndexType();
    }
    // Removes the type's record; an empty name raises "Invalid index: Aircraft type is null", a name without a
    // record "Subscript out of range".
    void Delete(const std::shared_ptr<PilotAircraftType>& objAircraftType);
    bool Exists(const QString& strAircraftType) const;
    int16_t Count() const;

    // Read from the settings on first use and then held by this set; a missing object raises "Object is Nothing".
    std::shared_ptr<PilotFlightHours> BroughtForward();
    void setBroughtForward(const std::shared_ptr<PilotFlightHours>& value);
    // Stores the held brought-forward totals; before they were read or set there is nothing to store.
    void Save();

    // Enumeration walks types 1 to Count as they were when the walk began.
    Collection<PilotAircraftType>::const_iterator begin();
    Collection<PilotAircraftType>::const_iterator end();

    // Library-internal.
    const QString& PilotName() const { return m_pilotName; }
    void setPilotName(const QString& value) { m_pilotName = value; }

private:
    friend std::shared_ptr<PilotAircraftTypeSet> NewPilotAircraftTypeSet(const QString& pilotName);

    [[noreturn]] static void RaiseInvalidIndexType();

    QString m_pilotName;
    std::shared_ptr<PilotFlightHours> m_broughtForward;
    // Which reading of the crew member the brought-forward hours were read from (CrewReading).
    CrewReading m_broughtForwardRead;
    std::shared_ptr<Collection<PilotAircraftType>> m_enumerated;
};

std::shared_ptr<PilotAircraftTypeSet> NewPilotAircraftTypeSet(const QString& pilotName);

}  // namespace kytdb
