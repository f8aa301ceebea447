/*
 * Turns a field selector into a number from one day record, and turns raw numbers or their sums
 * into the values handed out. Raw does the reading and works in stored whole numbers, so a caller
 * can add many records exactly and convert once at the end through SumValue. Value is the
 * single-record path, Raw followed by ValueOfRaw. IsHours decides in both conversions whether the
 * tenths are divided by 10.
 */
#include "kytdb/records/DayFields.h"

#include <cstdlib>
#include <limits>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/FlightTakeoffsLandingsMiscBits.h"

namespace kytdb::DayFields {
namespace {

FlightTakeoffsLandingsMiscBits MiscBits(const DayRecord& record) {
    FlightTakeoffsLandingsMiscBits bits;
    bits.setValue(record.FlightTakeoffsLandingsMiscBits);
    return bits;
}

// Adds magnitudes, so a negative entry counts upwards too: kinds holding 2, -1 and 0 give 3.
// Widening before llabs keeps the lowest 32-bit value representable once its sign is dropped.
int64_t ApproachKindsFlown(const DayRecord& record) {
    int64_t kinds = 0;
    for (int16_t kind = 1; kind <= 6; ++kind) kinds += std::llabs(static_cast<int64_t>(record.Approach(kind)));
    return kinds;
}

}  // namespace

bool IsKnown(int32_t selector) {
    return selector >= 0 && selector < kSelectorCount;
}

void Check(int32_t selector) {
    if (IsKnown(selector)) return;
    ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                  QStringLiteral("Getting field value for summary item type ") +
                                      QString::number(selector) + QStringLiteral(" failed"));
}

// Hours fill two runs of selectors, 0 to 6 and 16 to 18; the counts and the flight check flag lie
// between and after them. A new selector for hours must be added here, or its tenths are handed
// out undivided.
bool IsHours(int32_t selector) {
    return (selector >= dbDayFieldDutyDay && selector <= dbDayFieldInstrumentFlightTime) ||
           (selector >= dbDayFieldNightFlightTime && selector <= dbDayFieldInstrumentGround);
}

int64_t Raw(const DayRecord& r, int32_t selector) {
    switch (selector) {
        case dbDayFieldDutyDay:
            return r.DutyDay;
        case dbDayFieldFlightTime:
            return r.FlightTime;
        case dbDayFieldAircraftSlot1:
            return r.AircraftSlot1;
        case dbDayFieldAircraftSlot2:
            return r.AircraftSlot2;
        case dbDayFieldAircraftSlot3:
            return r.AircraftSlot3;
        case dbDayFieldAircraftOther:
            return r.AircraftOther;
        case dbDayFieldInstrumentFlightTime:
            return r.InstrumentFlightTime;
        case dbDayFieldNightTakeOffs:
            return r.NightTakeOffs;
        case dbDayFieldNightLandings:
            return r.NightLandings;
        case dbDayFieldApproach1:
        case dbDayFieldApproach2:
        case dbDayFieldApproach3:
        case dbDayFieldApproach4:
        case dbDayFieldApproach5:
        case dbDayFieldApproach6:
            // Selectors 9 to 14 become kinds 1 to 6, so 11 reads kind 3.
            return r.Approach(static_cast<int16_t>(selector - dbDayFieldApproach1 + 1));
        case dbDayFieldInstrumentFlightCheck:
            return r.InstrumentFlightCheck;
        case dbDayFieldNightFlightTime:
            return r.NightFlightTime;
        case dbDayFieldInstrumentTime:
            // One operand is widened first, so the addition is done in 64 bits and two large
            // fields cannot overflow.
            return static_cast<int64_t>(r.InstrumentGround) + r.InstrumentFlightTime;
        case dbDayFieldInstrumentGround:
            return r.InstrumentGround;
        case dbDayFieldSectors:
            return r.Sectors;
        case dbDayFieldFlightTakeoffs:
            return MiscBits(r).Takeoffs();
        case dbDayFieldFlightLandings:
            return MiscBits(r).Landings();
        case dbDayFieldApproachKindsFlown:
            return ApproachKindsFlown(r);
        default:
            // Every known selector has its own case, so only unknown ones arrive here and Check
            // raises.
            Check(selector);
    }
    return 0;
}

DayFieldValue Value(const DayRecord& record, int32_t selector) {
    return ValueOfRaw(selector, Raw(record, selector));
}

DayFieldValue ValueOfRaw(int32_t selector, int64_t raw) {
    if (IsHours(selector)) return static_cast<double>(raw) / 10.0;
    return Checked::Int32(raw);
}

// Unlike ValueOfRaw, a count too large for 32 bits is given as a double. Hours of 15, 20 and 8
// tenths sum to 43 and give 4.3.
DayFieldValue SumValue(int32_t selector, int64_t rawSum, size_t records) {
    if (records == 0) return int32_t{0};
    if (IsHours(selector)) return static_cast<double>(rawSum) / 10.0;
    if (rawSum < std::numeric_limits<int32_t>::min() || rawSum > std::numeric_limits<int32_t>::max()) {
        return static_cast<double>(rawSum);
    }
    return static_cast<int32_t>(rawSum);
}

double ToDouble(const DayFieldValue& value) {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

}  // namespace kytdb::DayFields
