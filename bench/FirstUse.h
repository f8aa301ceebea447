#pragma once

namespace kytdb {
class KytDatabase;
}

// What the program's first screens ask of a folder that was just opened, for the benchmarks.
namespace kytbench::FirstUse {

// The totals of every crew member's day on the date, as the main window shows them.
void EveryCrewMembersTotals(kytdb::KytDatabase& database, double date);

// The crew summary window's screen for the date: its columns for all crew members, then every column's value of
// every crew member's day.
void SummaryColumns(kytdb::KytDatabase& database, double date);

}  // namespace kytbench::FirstUse
