/*
 * Shows the duty totals a row each and writes them back a row at a time. The tick decides whether
 * the hours and days can be edited, and it has no setting of its own here: an unticked row is
 * stored as 0 days. The row number serves as the total's index in StoreRow, so the rows must stay
 * in the order in which Fill adds them.
 */
#include "kyt/setup/DutyTotalsGrid.h"

#include "kyt/app/MKyt.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

using platform::GridAlignment;

DutyTotalsGrid::DutyTotalsGrid(QWidget* parent) : RegulationGrid(parent) {
    AddColumn(tr("Name"), 120, GridAlignment::Left);
    AddColumn(tr("Enabled"), 50, GridAlignment::Left);
    AddColumn(tr("Max Hours"), 80, GridAlignment::Right,
              ColumnRule::Range(0, true, 10000,
                                tr("Please enter the max hours for the duty total and try again. Enter 0 if there is "
                                   "no maximum hours.")));
    // 0 is refused because StoreRow uses 0 days to mark a total that is not kept.
    AddColumn(tr("Days"), 50, GridAlignment::Right,
              ColumnRule::Days(tr("Please enter the number days for the duty total and try again. ")));
    ShowAcceptedNumbersShortest();
    connect(this, &KytGrid::checkChanged, this, &DutyTotalsGrid::Ticked);
}

void DutyTotalsGrid::Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) {
    const int16_t count = MKyt::GetDatabase().Constants()->MaxDutyTotals();
    for (int16_t i = 1; i <= count; ++i) {
        const auto& total = settings->DutyTotal(i);
        const bool ticked = total->CompletedVisible();
        const int row = AddNamedRow(tr("Duty Total %1").arg(i));
        SetCheckCell(row, kEnabled, ticked, true, GridAlignment::Center);
        SetLimitCell(row, kMaxHours, total->MaxHours(), ticked);
        SetNumberCell(row, kDays, total->Days(), ticked);
    }
}

void DutyTotalsGrid::Ticked(int row, int column) {
    if (column != kEnabled) return;
    setCellEnabled(row, kMaxHours, CellChecked(row, kEnabled));
    setCellEnabled(row, kDays, CellChecked(row, kEnabled));
}

void DutyTotalsGrid::StoreRow(kytdb::PilotSettings& target, int row) const {
    const auto& total = target.DutyTotal(static_cast<int16_t>(row));
    if (!CellChecked(row, kEnabled)) {
        // A row showing 60 hours and 7 days that is then unticked stores 0 days, and the maximum
        // in the target is not touched.
        total->setDays(0);
        return;
    }
    total->setDays(WholeCell(row, kDays));
    // Without a limit to store, the maximum already in the target stays.
    if (auto limit = LimitToStore(row, kMaxHours, total->MaxHours())) total->setMaxHours(std::move(limit));
}

}  // namespace kyt
