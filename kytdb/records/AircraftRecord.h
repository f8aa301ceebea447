#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "kytdb/core/FixedText.h"

namespace kytdb {

// One aircraft of the register: a 46-byte record of "Aircraft.dat". The ID is the key that logbook records store.
struct AircraftRecord {
    static constexpr int kLength = 46;
    static constexpr int kTextWidth = 20;

    int16_t ID = 0;
    FixedText Registration{kTextWidth};
    FixedText TheType{kTextWidth};
    int16_t Engines = 0;     // EngineConfigurationEnum
    int16_t EngineType = 0;  // EngineTypeEnum

    static AircraftRecord FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // The texts with leading and trailing blanks removed, as an Aircraft shows them.
    QString TrimmedRegistration() const;
    QString TrimmedType() const;

    // Whether the record can stand for an aircraft of another folder's register: an ID and a registration.
    bool NamesAnAircraft() const;

    // The aircraft that stands in for a register that has none: "AAA", type "C000", single piston engine.
    static AircraftRecord Placeholder(int16_t id);
    bool IsPlaceholder() const;
};

template <class Io>
void WalkFields(Io& io, AircraftRecord& r) {
    io.Int16(0, r.ID);
    io.Text(2, AircraftRecord::kTextWidth, r.Registration);
    io.Text(22, AircraftRecord::kTextWidth, r.TheType);
    io.Int16(42, r.Engines);
    io.Int16(44, r.EngineType);
}

}  // namespace kytdb
