#pragma once

class QWidget;

namespace kyt {

class NumberTotalsGrid;

// The grids of the regulation setup dialog that hold only whole numbers of their totals, each with its columns,
// rows and the messages of its checks. The row counts are those of the database's constants.
namespace NumberTotalsGrids {

NumberTotalsGrid* NewAircraftTypeTotals(QWidget* parent);
NumberTotalsGrid* NewSectorTotals(QWidget* parent);
NumberTotalsGrid* NewFlightTakeoffsAndLandings(QWidget* parent);
NumberTotalsGrid* NewNightTakeoffsAndLandings(QWidget* parent);
// Instrument flight, ground, time and IF check totals, in that order.
NumberTotalsGrid* NewInstrumentTimes(QWidget* parent);
NumberTotalsGrid* NewNightFlightTotals(QWidget* parent);

}  // namespace NumberTotalsGrids
}  // namespace kyt
