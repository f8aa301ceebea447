#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace kytdb {
class Aircraft;
class PilotLogbookEntry;
class PilotSettings;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
}

namespace kyt {

class RankedRegistryList;

// The logbook grid's columns and how one row shows, and is read back into, one logbook entry. A row's tag ties it
// to its entry: the date serial, "_" and the entry's number within its date, 0 while the entry is not stored.
// Only the hours columns of the engine class of the row's aircraft are editable; the other class is grey.
namespace LogbookRows {

enum Column : int {
    kDate = 1,
    kType = 2,
    kRegistration = 3,
    kPilotInCommand = 4,
    kOtherPilotOrCrew = 5,
    kDetails = 6,
    kFirstInstructor = 7,
    kLastInstructor = 9,
    kLastSingleEngine = 17,
    kInstrumentFlight = 26,
    kInstrumentGround = 27,
    kColumnCount = 27,
};

// The eight hours columns of each engine class, in the order ICUS, Dual, Command, Co-Pilot, each day then night.
const QList<int>& SingleEngineCells();
const QList<int>& MultiEngineCells();
// The class of an aircraft's engine configuration: multi-engine unless it is single-engine.
const QList<int>& ActiveCells(int engines);
bool IsHoursColumn(int column);

// Light blue: the night hours and the date of a row not stored yet. Light grey: the engine class not in use.
QColor NewRowColour();
QColor InactiveColour();

// "date serial_index", the date taken to the nearest whole day.
QString RowTag(double date, int index);
// Hours as the cells show them: one decimal.
QString Hours(double hours);

// Rebuilds the columns (which removes every row) with the crew member's instructor titles.
void BuildHeaders(platform::KytGrid& grid, const kytdb::PilotSettings& settings);

// The drop-down lists a new row offers.
struct RowLists {
    QStringList registrations;
    const RankedRegistryList* pilotInCommand = nullptr;
    const RankedRegistryList* otherPilotOrCrew = nullptr;
    const RankedRegistryList* details = nullptr;
};
// Appends a row for the entry of that aircraft; a new row has index 0 in its tag and a tinted date.
void AddEntryRow(platform::KytGrid& grid, const kytdb::PilotLogbookEntry& entry, const kytdb::Aircraft& aircraft,
                 bool newRow, const RowLists& lists);
// Makes the engine class's eight cells the editable hours cells and greys the other class; texts stay.
void ColourEngineCells(platform::KytGrid& grid, int row, int engines);
// Moves the eight hour texts into the class the row's aircraft now has and empties the other class.
void MoveEngineHours(platform::KytGrid& grid, int row, int engines);
// Writes the row's texts and hours into the entry; the date and the aircraft are the caller's.
void StoreRow(const platform::KytGrid& grid, int row, int engines, kytdb::PilotLogbookEntry& entry);
// The texts of every column of the row, in order.
QStringList Snapshot(const platform::KytGrid& grid, int row);

}  // namespace LogbookRows
}  // namespace kyt
