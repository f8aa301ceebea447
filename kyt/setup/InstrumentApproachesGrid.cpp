/*
 * Shows the instrument approaches a row each, with a name and days that can be edited only while
 * the row is ticked. StoreRow writes all three values whatever the tick, so switching an approach
 * off loses nothing. The row number is the approach's index, which ties the order of the rows to
 * the loop in Fill.
 */
#include "kyt/setup/InstrumentApproachesGrid.h"

#include "kyt/app/MKyt.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

using platform::GridAlignment;

namespace {

// Three characters are enough for 365, the most that the Days rule takes.
constexpr int kDaysMaxLength = 3;

}  // namespace

InstrumentApproachesGrid::InstrumentApproachesGrid(QWidget* parent) : RegulationGrid(parent) {
    AddColumn(tr("Name"), 120, GridAlignment::Left,
              ColumnRule::NotEmpty(tr("The instrument approach name cannot be blank.")));
    AddColumn(tr("Enabled"), 50, GridAlignment::Left);
    AddColumn(tr("Days"), 50, GridAlignment::Right,
              ColumnRule::Days(tr("Please enter the number days for the instrument approach and try again.")));
    connect(this, &KytGrid::checkChanged, this, &InstrumentApproachesGrid::Ticked);
}

void InstrumentApproachesGrid::Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) {
    const auto constants = MKyt::GetDatabase().Constants();
    for (int16_t i = 1; i <= constants->MaxInstrumentApproaches(); ++i) {
        const auto& approach = settings->InstrumentApproach(i);
        const int row = AddRow();
        SetTextCell(row, kName, approach->Name(), constants->ApproachNameMaxLength());
        // SetTextCell is not told whether the cell is open, so the name needs this call of its
        // own, while the days pass the same flag to SetNumberCell.
        setCellEnabled(row, kName, approach->Enabled());
        SetCheckCell(row, kEnabled, approach->Enabled(), true);
        SetNumberCell(row, kDays, approach->Days(), approach->Enabled(), kDaysMaxLength);
    }
}

void InstrumentApproachesGrid::Ticked(int row, int column) {
    if (column != kEnabled) return;
    // Only the access changes; the texts stay in the cells and are there again when the row is
    // ticked once more.
    setCellEnabled(row, kName, CellChecked(row, kEnabled));
    setCellEnabled(row, kDays, CellChecked(row, kEnabled));
}

void InstrumentApproachesGrid::StoreRow(kytdb::PilotSettings& target, int row) const {
    const auto& approach = target.InstrumentApproach(static_cast<int16_t>(row));
    approach->setName(CellText(row, kName));
    approach->setDays(WholeCell(row, kDays));
    approach->setEnabled(CellChecked(row, kEnabled));
}

// Names can be edited and two approaches may share one, so the row number is what tells them
// apart.
QString InstrumentApproachesGrid::TotalName(int row) const {
    return tr("Instrument approach %1").arg(row);
}

}  // namespace kyt
