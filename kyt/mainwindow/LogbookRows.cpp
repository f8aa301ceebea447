#include "kyt/mainwindow/LogbookRows.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/RankedRegistryList.h"
#include "kyt/toolkit/TextNumber.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt::LogbookRows {
namespace {

using platform::GridAlignment;
using platform::GridEditorKind;
using platform::KytGrid;

constexpr int kRegistrationLength = 20;
constexpr int kPilotInCommandLength = 30;
constexpr int kOtherPilotOrCrewLength = 40;
constexpr int kDetailsLength = 100;
constexpr int kHoursLength = 4;
constexpr int kInstructors = 3;

void MakeHoursCell(KytGrid& grid, int row, int column) {
    grid.setCellEditor(row, column, GridEditorKind::Text, kHoursLength);
    grid.setCellAlignment(row, column, GridAlignment::Right);
}

void MakeListCell(KytGrid& grid, int row, int column, int length, const QString& text, const QStringList& list) {
    grid.setCellEditor(row, column, GridEditorKind::TextWithList, length);
    grid.setCellText(row, column, text);
    grid.setCellList(row, column, list);
}

QStringList Items(const RankedRegistryList* list) {
    QStringList items;
    if (list == nullptr) return items;
    for (int16_t i = 1; i <= list->Count(); ++i) items << list->Item(i);
    return items;
}

float CellHours(const KytGrid& grid, int row, int column) {
    return static_cast<float>(TextNumber::Leading(grid.CellText(row, column)));
}

}  // namespace

const QList<int>& SingleEngineCells() {
    static const QList<int> cells{10, 11, 12, 13, 14, 15, 16, 17};
    return cells;
}

const QList<int>& MultiEngineCells() {
    static const QList<int> cells{18, 19, 20, 21, 22, 23, 24, 25};
    return cells;
}

const QList<int>& ActiveCells(int engines) {
    return engines != kytdb::kytSingleEngine ? MultiEngineCells() : SingleEngineCells();
}

bool IsHoursColumn(int column) {
    return column >= kFirstInstructor && column <= kColumnCount;
}

QColor NewRowColour() {
    return QColor(223, 248, 255);
}

QColor InactiveColour() {
    return QColor(242, 242, 242);
}

QString RowTag(double date, int index) {
    return QString::number(static_cast<qint64>(std::llround(date))) + u'_' + QString::number(index);
}

QString Hours(double hours) {
    return DisplayFormat::OneDecimal(hours);
}

// Wide enough for the text at the grid's font, and never narrower than the given width.
int FitWidth(const KytGrid& grid, const QString& text, int width) {
    constexpr int kCellPadding = 12;
    return std::max(width, QFontMetrics(grid.font()).horizontalAdvance(text) + kCellPadding);
}

void BuildHeaders(KytGrid& grid, const kytdb::PilotSettings& settings) {
    grid.ClearHeaders();
    // The date, the type and the registration take the room their usual texts need at the font in use.
    grid.AddHeader(QStringLiteral("Date"), FitWidth(grid, DisplayFormat::ShortDate(QDate(2028, 12, 28)), 60),
                   GridAlignment::Center);
    const int aircraft = grid.AddHeader(QStringLiteral("Aircraft"), 100, GridAlignment::Center);
    grid.AddHeader(QStringLiteral("Type"), FitWidth(grid, QStringLiteral("DHC-8-400"), 50), GridAlignment::Center,
                   aircraft);
    grid.AddHeader(QStringLiteral("Reg."), FitWidth(grid, QStringLiteral("VH-WWW"), 50), GridAlignment::Center,
                   aircraft);
    grid.AddHeader(QStringLiteral("Pilot In Command"), 60, GridAlignment::Center);
    grid.AddHeader(QStringLiteral("Other Pilot or Crew"), 60, GridAlignment::Center);
    grid.AddHeader(QStringLiteral("Details"), 175, GridAlignment::Center);
    const int instructor = grid.AddHeader(QStringLiteral("Specialist/Instructor"), 100, GridAlignment::Center);
    for (int16_t i = 1; i <= kInstructors; ++i)
        grid.AddHeader(settings.InstructorTitle(i), 50, GridAlignment::Left, instructor);
    WindowHelpers::AddExperienceHeaders(grid);
    const int instrument = grid.AddHeader(QStringLiteral("Instrument"), 100, GridAlignment::Center);
    grid.AddHeader(QStringLiteral("Flight"), 50, GridAlignment::Center, instrument);
    grid.AddHeader(QStringLiteral("Ground"), 50, GridAlignment::Center, instrument);
}

void AddEntryRow(KytGrid& grid, const kytdb::PilotLogbookEntry& entry, const kytdb::Aircraft& aircraft, bool newRow,
                 const RowLists& lists) {
    const int row = grid.AddRow();
    grid.setRowTag(row, RowTag(entry.TheDate(), newRow ? 0 : entry.Index()));
    grid.setCellText(row, kDate, DisplayFormat::ShortDate(kytdb::OleDate::ToDate(entry.TheDate())));
    if (newRow) grid.setCellBackColor(row, kDate, NewRowColour());
    MakeListCell(grid, row, kRegistration, kRegistrationLength, aircraft.Registration(), lists.registrations);
    grid.setCellText(row, kType, aircraft.TheType());
    ColourEngineCells(grid, row, aircraft.Engines());
    const QString pilotInCommand = entry.PilotInCommand().isEmpty() ? QStringLiteral("Self") : entry.PilotInCommand();
    MakeListCell(grid, row, kPilotInCommand, kPilotInCommandLength, pilotInCommand, Items(lists.pilotInCommand));
    MakeListCell(grid, row, kOtherPilotOrCrew, kOtherPilotOrCrewLength, entry.OtherPilotOrCrew(),
                 Items(lists.otherPilotOrCrew));
    MakeListCell(grid, row, kDetails, kDetailsLength, entry.Details(), Items(lists.details));
    for (int16_t i = 1; i <= kInstructors; ++i) {
        const int column = kFirstInstructor + i - 1;
        grid.setCellText(row, column, Hours(entry.Instructor(i)));
        MakeHoursCell(grid, row, column);
    }
    const QList<int>& active = ActiveCells(aircraft.Engines());
    const float hours[] = {entry.ICUS()->Day(),    entry.ICUS()->Night(),   entry.Dual()->Day(),
                           entry.Dual()->Night(),  entry.Command()->Day(),  entry.Command()->Night(),
                           entry.CoPilot()->Day(), entry.CoPilot()->Night()};
    for (qsizetype k = 0; k < active.size(); ++k) grid.setCellText(row, active[k], Hours(hours[k]));
    grid.setCellText(row, kInstrumentFlight, Hours(entry.InstrumentFlight()));
    grid.setCellText(row, kInstrumentGround, Hours(entry.InstrumentGround()));
    MakeHoursCell(grid, row, kInstrumentFlight);
    MakeHoursCell(grid, row, kInstrumentGround);
}

void ColourEngineCells(KytGrid& grid, int row, int engines) {
    const QList<int>& active = ActiveCells(engines);
    const QList<int>& inactive = &active == &SingleEngineCells() ? MultiEngineCells() : SingleEngineCells();
    for (qsizetype k = 0; k < active.size(); ++k) {
        MakeHoursCell(grid, row, active[k]);
        // Positions 2, 4, 6 and 8 are the night hours.
        grid.setCellBackColor(row, active[k], k % 2 == 1 ? NewRowColour() : QColor());
    }
    for (int column : inactive) {
        grid.setCellEditor(row, column, GridEditorKind::None);
        grid.setCellBackColor(row, column, InactiveColour());
    }
}

void MoveEngineHours(KytGrid& grid, int row, int engines) {
    const QList<int>& to = ActiveCells(engines);
    const QList<int>& from = &to == &SingleEngineCells() ? MultiEngineCells() : SingleEngineCells();
    for (qsizetype k = 0; k < to.size(); ++k) grid.setCellText(row, to[k], grid.CellText(row, from[k]));
    for (int column : from) grid.setCellText(row, column, QString());
}

void StoreRow(const KytGrid& grid, int row, int engines, kytdb::PilotLogbookEntry& entry) {
    entry.setPilotInCommand(grid.CellText(row, kPilotInCommand));
    entry.setOtherPilotOrCrew(grid.CellText(row, kOtherPilotOrCrew));
    entry.setDetails(grid.CellText(row, kDetails));
    for (int16_t i = 1; i <= kInstructors; ++i) entry.setInstructor(i, CellHours(grid, row, kFirstInstructor + i - 1));
    const QList<int>& cells = ActiveCells(engines);
    const auto pair = [&](kytdb::HoursDayNight& hours, int position) {
        hours.setDay(CellHours(grid, row, cells[position]));
        hours.setNight(CellHours(grid, row, cells[position + 1]));
    };
    pair(*entry.ICUS(), 0);
    pair(*entry.Dual(), 2);
    pair(*entry.Command(), 4);
    pair(*entry.CoPilot(), 6);
    entry.setInstrumentFlight(CellHours(grid, row, kInstrumentFlight));
    entry.setInstrumentGround(CellHours(grid, row, kInstrumentGround));
}

QStringList Snapshot(const KytGrid& grid, int row) {
    QStringList texts;
    for (int column = 1; column <= kColumnCount; ++column) texts << grid.CellText(row, column);
    return texts;
}

}  // namespace kyt::LogbookRows
