#pragma once

#include <cstdint>
#include <variant>

#include "kytdb/records/DayRecord.h"

namespace kytdb {

// The quantities of a day record that range sums and running totals add up.
enum DayFieldSelector : int32_t {
    dbDayFieldDutyDay = 0,
    dbDayFieldFlightTime = 1,
    dbDayFieldAircraftSlot1 = 2,
    dbDayFieldAircraftSlot2 = 3,
    dbDayFieldAircraftSlot3 = 4,
    dbDayFieldAircraftOther = 5,
    dbDayFieldInstrumentFlightTime = 6,
    dbDayFieldNightTakeOffs = 7,
    dbDayFieldNightLandings = 8,
    dbDayFieldApproach1 = 9,
    dbDayFieldApproach2 = 10,
    dbDayFieldApproach3 = 11,
    dbDayFieldApproach4 = 12,
    dbDayFieldApproach5 = 13,
    dbDayFieldApproach6 = 14,
    dbDayFieldInstrumentFlightCheck = 15,
    dbDayFieldNightFlightTime = 16,
    dbDayFieldInstrumentTime = 17,
    dbDayFieldInstrumentGround = 18,
    dbDayFieldSectors = 19,
    dbDayFieldFlightTakeoffs = 20,
    dbDayFieldFlightLandings = 21,
    dbDayFieldApproachKindsFlown = 22,
};

// A quantity or a sum of one: hours as a double, counts and flags as a whole number.
using DayFieldValue = std::variant<int32_t, double>;

}  // namespace kytdb

// What each field selector reads from a day record. Hours are read as their stored whole tenths so that sums
// stay exact; they become hours only when a value is handed out.
namespace kytdb::DayFields {

constexpr int32_t kSelectorCount = 23;

bool IsKnown(int32_t selector);

// Raises "Invalid argument Getting field value for summary item type <n> failed" for an unknown selector.
void Check(int32_t selector);

// True for the selectors whose value is hours (tenths / 10).
bool IsHours(int32_t selector);

// The selector's stored whole number: tenths for hours, the count or flag otherwise.
int64_t Raw(const DayRecord& record, int32_t selector);

// The selector's value of one record, as the summary items expect it.
DayFieldValue Value(const DayRecord& record, int32_t selector);
// The same from the selector's stored whole number.
DayFieldValue ValueOfRaw(int32_t selector, int64_t raw);

// The value of a sum of raw numbers over `records` records: 0 as a whole number for no records, hours as a
// double, counts as a whole number unless they outgrow 32 bits.
DayFieldValue SumValue(int32_t selector, int64_t rawSum, size_t records);

double ToDouble(const DayFieldValue& value);

}  // namespace kytdb::DayFields
