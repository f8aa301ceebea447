#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "kytdb/core/Collection.h"
#include "kytdb/data/Aircraft.h"

namespace kytdb {

// The aircraft register shared by every crew member of the data folder. A view with no data of its own: every
// Item is a new copy of a register record.
class AircraftSet {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit AircraftSet(Key) {}

    // A new, unsaved aircraft with that registration, single piston engine and no type.
    std::shared_ptr<kytdb::Aircraft> Add(const QString& strRegistration) const;
    // The aircraft at a 1-based position of the register (a 16-bit number; "Invalid index: <n>" outside 1 to
    // Count), or the first whose trimmed registration equals the text without regard to letter case ("Invalid
    // index: <text>" when none has it). Any other kind of index, a 32-bit number included, raises "Invalid data
    // type, expected Integer or String".
    std::shared_ptr<kytdb::Aircraft> Item(int16_t vIndex) const;
    std::shared_ptr<kytdb::Aircraft> Item(const QString& vIndex) const;
    std::shared_ptr<kytdb::Aircraft> Item(const char* vIndex) const { return Item(QString::fromUtf8(vIndex)); }
    template <class T>
    std::shared_ptr<kytdb::Aircraft> Item(T) const {
        RaiseInvalidIndexType();
    }
    bool Exists(const QString& strRegistrationNumber) const;
    // Merges another aircraft file into the register and keeps the ID remap for the crew members of this import
    // (Pilot.Integrate). A missing file, or one without an aircraft, merges as an empty register.
    void Integrate(const QString& strAircraftFilePath);
    int16_t Count() const;
    // True when the aircraft was removed, false when its ID is not in the register; an aircraft that may not be
    // deleted raises "Aircraft <ID> is not deletable".
    bool Delete(const std::shared_ptr<kytdb::Aircraft>& objAircraft);

    // Enumeration walks the register as it was when the walk began.
    Collection<kytdb::Aircraft>::const_iterator begin();
    Collection<kytdb::Aircraft>::const_iterator end();

private:
    friend std::shared_ptr<AircraftSet> NewAircraftSet();

    [[noreturn]] static void RaiseInvalidIndexType();

    std::shared_ptr<Collection<kytdb::Aircraft>> m_enumerated;
};

// For the library's own use: a view of the register.
std::shared_ptr<AircraftSet> NewAircraftSet();

}  // namespace kytdb
