#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

#include "kytdb/core/InlineText.h"

namespace kytdb {

// One logbook entry: a 314-byte record of a crew member's ".60L" file. Hours are single precision; the reserved
// bytes are carried so that a rewrite gives back every byte the record was read with. Texts and reserved bytes are
// held inside the record, so that a logbook takes no more memory than its file.
struct LogbookEntryRecord {
    static constexpr int kLength = 314;
    static constexpr int kPilotInCommandWidth = 30;
    static constexpr int kOtherPilotOrCrewWidth = 40;
    static constexpr int kDetailsWidth = 100;
    static constexpr int kReservedLength = 80;

    double TheDate = 0.0;
    int16_t Index = 0;
    int16_t AircraftID = 0;
    InlineText<kPilotInCommandWidth> PilotInCommand;
    InlineText<kOtherPilotOrCrewWidth> OtherPilotOrCrew;
    InlineText<kDetailsWidth> Details;
    std::array<float, 3> Instructor{};
    float ICUSDay = 0.0f;
    float ICUSNight = 0.0f;
    float DualDay = 0.0f;
    float DualNight = 0.0f;
    float CommandDay = 0.0f;
    float CommandNight = 0.0f;
    float CoPilotDay = 0.0f;
    float CoPilotNight = 0.0f;
    float InstrumentFlight = 0.0f;
    float InstrumentGround = 0.0f;
    std::array<char, kReservedLength> Reserved{};

    static LogbookEntryRecord FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;
};

template <class Io>
void WalkFields(Io& io, LogbookEntryRecord& r) {
    io.Double(0, r.TheDate);
    io.Int16(8, r.Index);
    io.Int16(10, r.AircraftID);
    io.Text(12, LogbookEntryRecord::kPilotInCommandWidth, r.PilotInCommand);
    io.Text(42, LogbookEntryRecord::kOtherPilotOrCrewWidth, r.OtherPilotOrCrew);
    io.Text(82, LogbookEntryRecord::kDetailsWidth, r.Details);
    for (int i = 0; i < 3; ++i) io.Float(182 + 4 * i, r.Instructor[static_cast<size_t>(i)]);
    io.Float(194, r.ICUSDay);
    io.Float(198, r.ICUSNight);
    io.Float(202, r.DualDay);
    io.Float(206, r.DualNight);
    io.Float(210, r.CommandDay);
    io.Float(214, r.CommandNight);
    io.Float(218, r.CoPilotDay);
    io.Float(222, r.CoPilotNight);
    io.Float(226, r.InstrumentFlight);
    io.Float(230, r.InstrumentGround);
    io.Bytes(234, LogbookEntryRecord::kReservedLength, r.Reserved);
}

}  // namespace kytdb
