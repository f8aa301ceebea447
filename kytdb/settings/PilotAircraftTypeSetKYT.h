#pragma once

#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>

#include "kytdb/core/Collection.h"
#include "kytdb/folder/CrewReading.h"
#include "kytdb/settings/PilotAircraftTypeKYT.h"

namespace kytdb {

class SetupOptionsAll;

// A crew member's four duty-time aircraft types as the programs see them: index 1 to 3 the named slots, index 4
// "Other". Every Item is a new copy of the slot.
class PilotAircraftTypeSetKYT {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit PilotAircraftTypeSetKYT(Key) {}

    // 1 to 4; another number raises "Object does not exist Aircraft Type Index: <n>".
    std::shared_ptr<PilotAircraftTypeKYT> Item(int32_t vIndex) const;
    // A named slot by its stored name (blanks around the name and letter case ignored); no match raises
    // "Object does not exist Aircraft Type: <name>".
    std::shared_ptr<PilotAircraftTypeKYT> Item(const QString& vIndex) const;
    std::shared_ptr<PilotAircraftTypeKYT> Item(const char* vIndex) const { return Item(QString::fromUtf8(vIndex)); }
    // A slot is chosen by a whole number or a name only: a date or any other fraction raises "Invalid data type,
    // expected Integer or String" rather than being cut to a whole number.
    template <std::floating_point T>
    std::shared_ptr<PilotAircraftTypeKYT> Item(T) const {
        RaiseInvalidIndexType();
    }

    // The stored default slot, 1 when none was chosen. Setting stores it without a range check and writes the
    // settings file.
    int16_t DefaultIndex() const;
    void setDefaultIndex(int16_t value);

    int16_t Count() const { return 4; }

    // The named slots 1 to 3, then "Other"; the collection is kept by the set.
    std::shared_ptr<Collection<PilotAircraftTypeKYT>> Enumerator();

    // Library-internal: the crew member, and with it the crew member's settings object.
    void setPilotName(const QString& name);
    const QString& PilotName() const { return m_pilotName; }

private:
    friend std::shared_ptr<PilotAircraftTypeSetKYT> NewPilotAircraftTypeSetKYT(const QString& pilotName);

    std::shared_ptr<PilotAircraftTypeKYT> ForSlot(int16_t slot) const;
    [[noreturn]] static void RaiseInvalidIndexType();
    const SetupOptionsAll& Settings() const;

    QString m_pilotName;
    // Which reading of the crew member this object was made from: its save is refused where the table holds another.
    CrewReading m_reading;
    std::shared_ptr<SetupOptionsAll> m_settings;
    std::shared_ptr<Collection<PilotAircraftTypeKYT>> m_enumerated;
};

// For the library's own use: the set of a crew member of the table.
std::shared_ptr<PilotAircraftTypeSetKYT> NewPilotAircraftTypeSetKYT(const QString& pilotName);

}  // namespace kytdb
