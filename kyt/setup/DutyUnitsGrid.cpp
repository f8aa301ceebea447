/*
 * Lists the duty units in a single text column and writes each text back to the unit with the
 * row's number. Rows therefore have to keep the order of Fill, which counts the units from 1.
 */
#include "kyt/setup/DutyUnitsGrid.h"

#include "kyt/app/MKyt.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

namespace {

constexpr int kName = 1;

}  // namespace

DutyUnitsGrid::DutyUnitsGrid(QWidget* parent) : RegulationGrid(parent) {
    AddColumn(tr("Name"), 300, platform::GridAlignment::Left);
}

void DutyUnitsGrid::Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) {
    const auto constants = MKyt::GetDatabase().Constants();
    for (int16_t i = 1; i <= constants->MaxDutyUnit(); ++i) {
        const int row = AddRow();
        SetTextCell(row, kName, settings->DutyUnitTotal(i)->Name(), constants->DutyUnitNameMaxLength());
    }
}

void DutyUnitsGrid::StoreRow(kytdb::PilotSettings& target, int row) const {
    target.DutyUnitTotal(static_cast<int16_t>(row))->setName(CellText(row, kName));
}

// The name cell is open to editing and may be blank, so a unit is told by its number: row 3 is
// "Duty unit 3".
QString DutyUnitsGrid::TotalName(int row) const {
    return tr("Duty unit %1").arg(row);
}

}  // namespace kyt
