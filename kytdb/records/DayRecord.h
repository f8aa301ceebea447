#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

#include "kytdb/core/InlineText.h"
#include "kytdb/core/RecordRegion.h"

namespace kytdb {

// One recorded day of a crew member: a 168-byte record of the day file, held in memory in as many bytes and no heap
// block of its own, as a data folder holds days by the million. The fields are in the file's order but for the duty
// information, which lies beside the other short field so that no padding is needed. Hours are whole tenths,
// times of day HHMM, flags -1 / 0. The reserved words are carried so that a rewrite of the record gives back every byte
// it was read with.
struct DayRecord {
    static constexpr int kLength = 168;
    static constexpr int kDutyInfoWidth = 10;
    static constexpr int16_t kDutyUnitCount = 16;
    static constexpr int kDayNumberOffset = 0;

    int32_t DayNumber = 0;
    int32_t FlightTime = 0;
    int32_t Duty1On = 0;
    int32_t Duty1Off = 0;
    int32_t Duty2On = 0;
    int32_t Duty2Off = 0;
    int32_t DutyDay = 0;
    int32_t Approach1 = 0;
    int32_t Approach3 = 0;  // kind 3 lies before kind 2 in the file
    int32_t Approach2 = 0;
    int32_t Approach4 = 0;
    int32_t Approach5 = 0;
    int32_t Approach6 = 0;
    int32_t InstrumentFlightTime = 0;
    int32_t NightFlightTime = 0;
    int32_t NightTakeOffs = 0;
    int32_t NightLandings = 0;
    int32_t AircraftSlot1 = 0;
    int32_t AircraftSlot2 = 0;
    int32_t AircraftSlot3 = 0;
    int32_t AircraftOther = 0;
    int32_t InstrumentFlightCheck = 0;
    // Byte 1 the displacement byte, byte 2 the operation flags, bytes 3-4 reserved (kept as read).
    int32_t DisplacementAndFlags = 0;
    std::array<int32_t, 3> Reserved92{};
    int32_t ExtensionFields = 0;
    int32_t InstrumentGround = 0;
    int32_t Reserved122 = 0;
    int32_t Sectors = 0;
    int32_t Reserved130 = 0;
    // One byte per duty unit, tenths of an hour, unit 4k-3 in the lowest byte of word k.
    int32_t DutyUnits1To4 = 0;
    int32_t DutyUnits5To8 = 0;
    int32_t DutyUnits9To12 = 0;
    int32_t DutyUnits13To16 = 0;
    std::array<int32_t, 2> Reserved150{};
    InlineText<kDutyInfoWidth> DutyInfo;
    int16_t FlightTakeoffsLandingsMiscBits = 0;
    double ModifiedDateTimeUTC = 0.0;

    static DayRecord FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    // Approach kinds 1 to 6, whatever their order in the file; another kind raises "Subscript out of range".
    int32_t Approach(int16_t kind) const;
    void setApproach(int16_t kind, int32_t value);

    // DisplacementAndFlags as the day's hours read it.
    uint8_t DisplacementByte() const;
    bool MultiPilotCrew() const;
    bool UrgentOperation() const;
    bool MusteringOperation() const;
    // Rewrites bytes 1 and 2 (the flag byte from nothing, so its other bits become 0); bytes 3-4 stay.
    void setDisplacementAndFlags(uint8_t displacementByte, bool multiPilotCrew, bool urgentOperation,
                                 bool musteringOperation);

    // Duty units 1 to 16 as hours (the stored byte / 10). Storing takes the hours x 10 to the nearest whole
    // number, halves to even, and raises "Overflow" outside 0 to 255 (25.6 hours or more, or negative) without
    // changing the record. Another unit number raises "Subscript out of range".
    float DutyUnitHours(int16_t unit) const;
    void setDutyUnitHours(int16_t unit, float hours);

    bool operator==(const DayRecord& other) const = default;
};

static_assert(sizeof(DayRecord) == DayRecord::kLength, "a day in memory takes what it takes on disk");

// The layout of the day record, walked by the reader, the writer and the layout tests alike.
template <class Io>
void WalkFields(Io& io, DayRecord& r) {
    io.Int32(DayRecord::kDayNumberOffset, r.DayNumber);
    io.Int32(4, r.FlightTime);
    io.Int32(8, r.Duty1On);
    io.Int32(12, r.Duty1Off);
    io.Int32(16, r.Duty2On);
    io.Int32(20, r.Duty2Off);
    io.Int32(24, r.DutyDay);
    io.Int32(28, r.Approach1);
    io.Int32(32, r.Approach3);
    io.Int32(36, r.Approach2);
    io.Int32(40, r.Approach4);
    io.Int32(44, r.Approach5);
    io.Int32(48, r.Approach6);
    io.Int32(52, r.InstrumentFlightTime);
    io.Int32(56, r.NightFlightTime);
    io.Int32(60, r.NightTakeOffs);
    io.Int32(64, r.NightLandings);
    io.Int32(68, r.AircraftSlot1);
    io.Int32(72, r.AircraftSlot2);
    io.Int32(76, r.AircraftSlot3);
    io.Int32(80, r.AircraftOther);
    io.Int32(84, r.InstrumentFlightCheck);
    io.Int32(88, r.DisplacementAndFlags);
    for (int i = 0; i < 3; ++i) io.Int32(92 + 4 * i, r.Reserved92[i]);
    io.Int32(104, r.ExtensionFields);
    io.Text(108, DayRecord::kDutyInfoWidth, r.DutyInfo);
    io.Int32(118, r.InstrumentGround);
    io.Int32(122, r.Reserved122);
    io.Int32(126, r.Sectors);
    io.Int32(130, r.Reserved130);
    io.Int32(134, r.DutyUnits1To4);
    io.Int32(138, r.DutyUnits5To8);
    io.Int32(142, r.DutyUnits9To12);
    io.Int32(146, r.DutyUnits13To16);
    for (int i = 0; i < 2; ++i) io.Int32(150 + 4 * i, r.Reserved150[i]);
    io.Int16(158, r.FlightTakeoffsLandingsMiscBits);
    io.Double(160, r.ModifiedDateTimeUTC);
}

// Day records as a crew member's store and the working lists hold them: in the record region, in large pages
// where the system offers them.
using DayRecords = std::vector<DayRecord, RegionAllocator<DayRecord>>;

}  // namespace kytdb
