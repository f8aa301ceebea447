/*
 * Describes the grids whose totals hold only whole numbers, and makes a NumberTotalsGrid from each
 * description. A factory takes the number of totals from the database constants, builds a row for
 * each total and pairs the rows with columns that carry the rules and messages. The rows hold
 * functions and not values, so no settings are needed until the grid is filled or stored. The
 * settings of a row and the columns of its grid are matched by position and must be listed in the
 * same order.
 */
#include "kyt/setup/NumberTotalsGrids.h"

#include <QCoreApplication>

#include "kyt/app/MKyt.h"
#include "kyt/setup/NumberTotalsGrid.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt::NumberTotalsGrids {
namespace {

using Column = NumberTotalsGrid::Column;
using Row = NumberTotalsGrid::Row;
using Setting = NumberTotalsGrid::Setting;
using kytdb::PilotSettings;

// A total of the settings by its index from 1, such as PilotSettings::SectorTotal.
template <class Total>
using TotalOf = const std::shared_ptr<Total>& (PilotSettings::*)(int16_t) const;

// These are free functions without a QObject's tr, so the translation context is given by hand and
// has to match the one in the translation files.
QString Tr(const char* text) {
    return QCoreApplication::translate("kyt::NumberTotalsGrids", text);
}

// Total is deduced from the member pointer, so a caller names only the PilotSettings method. That
// method must be const, take an int16_t and return a reference to a shared_ptr.
template <class Total>
Setting DaysOf(TotalOf<Total> total, int16_t index) {
    // The member pointer and the index are captured by value and so outlive the factory call. The
    // total is looked up anew on each call, in the settings passed in, which lets one Setting read
    // from one object and write to another.
    return {[=](const PilotSettings& settings) { return (settings.*total)(index)->Days(); },
            [=](PilotSettings& settings, int16_t days) { (settings.*total)(index)->setDays(days); }};
}

template <class Total>
Setting RequiredOf(TotalOf<Total> total, int16_t index) {
    return {[=](const PilotSettings& settings) { return (settings.*total)(index)->Required(); },
            [=](PilotSettings& settings, int16_t required) { (settings.*total)(index)->setRequired(required); }};
}

// Rows of one kind of total holding only its days; the name takes the row's index where it has "%1".
template <class Total>
void AddDaysRows(std::vector<Row>& rows, const QString& name, int16_t count, TotalOf<Total> total) {
    for (int16_t i = 1; i <= count; ++i) {
        // "Aircraft Type Total %1" becomes "Aircraft Type Total 2" for the second row, while
        // "Sector Total" is the same on every row. The test is there because arg on a text without
        // a place marker prints a Qt warning.
        rows.push_back({name.contains(u"%1") ? name.arg(i) : name, {DaysOf(total, i)}});
    }
}

// The days come before the required number, in the order of TakeoffsAndLandingsColumns. Swapping
// them in one place only would show and store each number under the other's heading and rule.
template <class Total>
std::vector<Row> TakeoffsAndLandingsRows(const QString& name, int16_t count, TotalOf<Total> total) {
    std::vector<Row> rows;
    for (int16_t i = 1; i <= count; ++i) rows.push_back({name, {DaysOf(total, i), RequiredOf(total, i)}});
    return rows;
}

std::vector<Column> DaysColumn(const QString& message, int width = 50, int maxLength = 0) {
    return {{Tr("Days"), width, maxLength, ColumnRule::Days(message)}};
}

std::vector<Column> TakeoffsAndLandingsColumns(const QString& daysMessage, const QString& requiredMessage) {
    // At least one is required and at most 100: 0 is refused because the minimum is not accepted,
    // and 100 itself passes.
    return {{Tr("Days"), 50, 0, ColumnRule::Days(daysMessage)},
            {Tr("Required"), 80, 0, ColumnRule::Range(0, false, 100, requiredMessage)}};
}

// Asked while a grid is being made, so the database must be available by then, and the number of
// rows is fixed from that point on.
std::shared_ptr<kytdb::Constants> Counts() {
    return MKyt::GetDatabase().Constants();
}

}  // namespace

NumberTotalsGrid* NewAircraftTypeTotals(QWidget* parent) {
    std::vector<Row> rows;
    AddDaysRows(rows, Tr("Aircraft Type Total %1"), Counts()->MaxAircraftTypeTotals(),
                &PilotSettings::AircraftTypeTotal);
    return new NumberTotalsGrid(
        Tr("Name"), 120, DaysColumn(Tr("Please enter the number days for the aircraft type total and try again.")),
        rows, parent);
}

NumberTotalsGrid* NewSectorTotals(QWidget* parent) {
    std::vector<Row> rows;
    // The name has no "%1", so the rows would look alike if there were more than one sector total.
    AddDaysRows(rows, Tr("Sector Total"), Counts()->MaxSectorTotals(), &PilotSettings::SectorTotal);
    return new NumberTotalsGrid(Tr("Name"), 120,
                                DaysColumn(Tr("Please enter the number days for the sector total and try again.")),
                                rows, parent);
}

// Every row gets the same name, so the days and the required number are what tell the rows apart.
NumberTotalsGrid* NewFlightTakeoffsAndLandings(QWidget* parent) {
    return new NumberTotalsGrid(
        Tr("Name"), 240,
        TakeoffsAndLandingsColumns(
            Tr("Please enter the number days for the flight takeoffs and landings total and try again."),
            Tr("Please enter the required flight takeoffs or landings (per days period) and try again.")),
        TakeoffsAndLandingsRows(Tr("Flight Takeoffs and Landings Total"), Counts()->MaxFlightTakeoffAndLandingsTotals(),
                                &PilotSettings::FlightTakeoffAndLandingsTotal),
        parent);
}

// Has the same two columns and limits as the flight grid; the texts, the count and the
// PilotSettings method are what differ.
NumberTotalsGrid* NewNightTakeoffsAndLandings(QWidget* parent) {
    return new NumberTotalsGrid(
        Tr("Name"), 240,
        TakeoffsAndLandingsColumns(
            Tr("Please enter the number days for the night takeoffs and landings total and try again."),
            Tr("Please enter the required night takeoffs or landings (per days period) and try again.")),
        TakeoffsAndLandingsRows(Tr("Night Takeoffs and Landings Total"), Counts()->MaxNightTakeoffAndLandingsTotals(),
                                &PilotSettings::NightTakeoffAndLandingsTotal),
        parent);
}

NumberTotalsGrid* NewInstrumentTimes(QWidget* parent) {
    const auto counts = Counts();
    std::vector<Row> rows;
    // Four kinds of total share this grid, so a row number is not a total's index: with two flight
    // totals, row 3 would be the first ground total. Storing still reaches the right one because
    // each Setting holds its own method and index. The order of these calls sets only the order of
    // the rows.
    AddDaysRows(rows, Tr("Instrument Flight Total"), counts->MaxInstrumentFlightTimeTotals(),
                &PilotSettings::InstrumentFlightTimeTotal);
    AddDaysRows(rows, Tr("Instrument Ground Total"), counts->MaxInstrumentGroundTotals(),
                &PilotSettings::InstrumentGroundTotal);
    AddDaysRows(rows, Tr("Instrument Time Total"), counts->MaxInstrumentTimeTotals(),
                &PilotSettings::InstrumentTimeTotal);
    AddDaysRows(rows, Tr("Instrument IF Check Total"), counts->MaxInstrumentFlightCheckDueTotals(),
                &PilotSettings::InstrumentFlightCheckDue);
    return new NumberTotalsGrid(Tr("Name"), 240,
                                DaysColumn(Tr("Please enter the number days for the instrument total and try again.")),
                                rows, parent);
}

NumberTotalsGrid* NewNightFlightTotals(QWidget* parent) {
    std::vector<Row> rows;
    AddDaysRows(rows, Tr("Night Total"), Counts()->MaxNightFlightTotals(), &PilotSettings::NightFlightTotal);
    // The days cell is limited to three characters, which still fits the rule's maximum of 365;
    // the other grids here set no length.
    return new NumberTotalsGrid(
        Tr("Name"), 120,
        DaysColumn(Tr("Please enter the number days for the night flight total and try again."), 100, 3), rows, parent);
}

}  // namespace kyt::NumberTotalsGrids
