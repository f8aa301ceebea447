#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kytdb {
class DayRecordSet;
class PilotTotals;
class SetupOptionsAll;
}  // namespace kytdb

// Working out a crew member's running totals for a day. Every sum, lapse and due date goes through the date
// index and sums of the records handed in, so the cost follows the totals' periods, never the length of
// the history.
namespace kytdb::KYTDBDatabase {

// Every total of the crew member on the date, as the crew member's settings select them, from the records
// dated in the `spanDays` days that end on the date (none dated after it: a recency figure would count them as
// flown); the records may hold any other days besides. Reads the day's hours and the settings; their errors and
// those of a limit pass through, and no partial totals are left.
std::shared_ptr<PilotTotals> BuildPilotTotals(const QString& pilotName, const DayRecordSet& records, double date,
                                              int32_t spanDays);

// The days a flight total covers on the date: `days`, or fewer when a run of at least `reset` consecutive days
// without duty hours ends within days + reset days before the date (then the days from the first duty day after
// that run through the date, at most days + 1). `reset` 0 or less keeps `days`.
int16_t GetFlightTotalDynamicDays(const DayRecordSet& records, double date, int16_t days, int16_t reset);

// How many days after the day after the date a flight total starts afresh unless duty hours are recorded: reset
// less the days since the latest duty day among the reset + 1 days ending on the date; -1 when it has already
// started afresh; 0 for `reset` 0 or less.
int16_t GetFlightTotalResetInDays(const DayRecordSet& records, double date, int16_t reset);

}  // namespace kytdb::KYTDBDatabase

namespace kytdb::Data {

// The crew member's totals on the date, from the records of the days that the totals reach back over.
std::shared_ptr<PilotTotals> GetPilotTotals(const QString& pilotName, double date);

// The days of records the totals need: the look-back of the running totals (GetTotalsLookBackDays) or, when one
// reaches further, the period of a recency total (take-offs and landings, instrument times and check, approaches
// needed for currency).
int32_t GetTotalsSpanDays(const QString& pilotName, const SetupOptionsAll& settings);

}  // namespace kytdb::Data
