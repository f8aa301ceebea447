/*
 * Shows the flight totals a row each, with the tick and the total's own flags together deciding
 * what can be edited. Fill keeps the settings it is given, and Ticked and ShowDetails go back to
 * them by row number for the flags and the explanation. StoreRow writes to the target it is
 * passed, which need not be the settings kept here. All of them use the row number as the total's
 * index, so the rows must stay in the order of Fill.
 */
#include "kyt/setup/FlightTotalsGrid.h"

#include "kyt/app/MKyt.h"
#include "kyt/dialogs/frmInformationDialog.h"
#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/records/Constants.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

using platform::GridAlignment;
using platform::GridEditorKind;

FlightTotalsGrid::FlightTotalsGrid(QWidget* parent) : RegulationGrid(parent) {
    AddColumn(tr("Name"), 120, GridAlignment::Left);
    AddColumn(tr("Enabled"), 50, GridAlignment::Center);
    AddColumn(tr("Max Hours"), 80, GridAlignment::Right,
              ColumnRule::Range(0, true, 10000,
                                tr("Please enter the max hours for the flight total and try again. Enter 0 if there "
                                   "is no maximum hours.")));
    // 0 days passes here, unlike in the duty totals, because StoreRow stores the tick through
    // setEnabled and not as 0 days.
    AddColumn(tr("Days"), 50, GridAlignment::Right,
              ColumnRule::DaysOrNone(tr("Please enter the number days for the flight total and try again.")));
    AddColumn(tr("Reset On Consecutive Days Rest"), 180, GridAlignment::Right,
              ColumnRule::DaysOrNone(tr("Please enter the number of consecutive days rest required that will reset "
                                        "the flight total and try again.")));
    AddColumn(tr("Details"), 100, GridAlignment::Left);
    ShowAcceptedNumbersShortest();
    connect(this, &KytGrid::checkChanged, this, &FlightTotalsGrid::Ticked);
    connect(this, &KytGrid::buttonClicked, this, &FlightTotalsGrid::ShowDetails);
}

void FlightTotalsGrid::Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) {
    // Kept before the first row is added, so that Ticked and ShowDetails find settings for any row
    // there is.
    m_settings = settings;
    const int16_t count = MKyt::GetDatabase().Constants()->MaxFlightTotals();
    for (int16_t i = 1; i <= count; ++i) {
        const auto& total = settings->FlightTotal(i);
        const int row = AddNamedRow(tr("Flight Total %1").arg(i));
        SetCheckCell(row, kEnabled, total->CompletedVisible(), total->EnabledIsUserEditable(), GridAlignment::Center);
        SetLimitCell(row, kMaxHours, total->MaxHours(), total->MaxHoursIsUserEditable());
        // A maximum worked out by a rule is never open to the user.
        if (CellEditor(row, kMaxHours) == GridEditorKind::None) setCellEnabled(row, kMaxHours, false);
        SetNumberCell(row, kDays, total->Days(), total->DaysIsUserEditable());
        SetNumberCell(row, kReset, total->DaysResetOnConsecutiveDaysRest(),
                      total->DaysResetOnConsecutiveDaysRestIsUserEditable());
        // A total with no explanation gets neither the dots nor the button, so its details cell
        // stays plain.
        if (!total->Information().isEmpty()) {
            setCellText(row, kDetails, QStringLiteral("..."));
            setCellEditor(row, kDetails, GridEditorKind::Button);
        }
    }
}

void FlightTotalsGrid::Ticked(int row, int column) {
    // Both signal handlers are connected in the constructor, before Fill has given them settings,
    // hence the test for null.
    if (column != kEnabled || !m_settings) return;
    const auto& total = m_settings->FlightTotal(static_cast<int16_t>(row));
    const bool ticked = CellChecked(row, kEnabled);
    // A maximum without an editor is worked out by a rule. It is passed over here, or ticking the
    // row would open the cell that Fill has closed.
    if (CellEditor(row, kMaxHours) != GridEditorKind::None) {
        setCellEnabled(row, kMaxHours, ticked && total->MaxHoursIsUserEditable());
    }
    // The tick alone is not enough: a total whose days are fixed by its flags stays closed when
    // ticked, and unticking closes the cell whatever the flag says.
    setCellEnabled(row, kDays, ticked && total->DaysIsUserEditable());
    setCellEnabled(row, kReset, ticked && total->DaysResetOnConsecutiveDaysRestIsUserEditable());
}

void FlightTotalsGrid::ShowDetails(int row, int column) {
    if (column != kDetails || !m_settings) return;
    frmInformationDialog details(window());
    details.Initialize(tr("Flight Total"), m_settings->FlightTotal(static_cast<int16_t>(row))->Information(),
                       kytInformation, kytPlainText);
    Prompts().ShowModal(details);
}

void FlightTotalsGrid::StoreRow(kytdb::PilotSettings& target, int row) const {
    const auto& total = target.FlightTotal(static_cast<int16_t>(row));
    const bool ticked = CellChecked(row, kEnabled);
    total->setEnabled(ticked);
    // An unticked total keeps the days, reset and maximum already in the target: one with 28 days
    // is still stored with 28, only not enabled.
    if (!ticked) return;
    total->setDays(WholeCell(row, kDays));
    total->setDaysResetOnConsecutiveDaysRest(WholeCell(row, kReset));
    if (auto limit = LimitToStore(row, kMaxHours, total->MaxHours())) total->setMaxHours(std::move(limit));
}

}  // namespace kyt
