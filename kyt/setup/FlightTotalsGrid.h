#pragma once

#include "kyt/setup/RegulationGrid.h"

namespace kyt {

// The Flight Totals tab: whether each flight total is kept, its maximum hours, look-back days and the run of
// days of rest that starts it afresh, each open to the user only as far as the total's own user-editable flags
// allow, whatever the rule set; and the rule set's explanation of the total behind a "..." button.
class FlightTotalsGrid : public RegulationGrid {
    Q_OBJECT

public:
    enum Column { kName = 1, kEnabled, kMaxHours, kDays, kReset, kDetails };

    explicit FlightTotalsGrid(QWidget* parent = nullptr);

    // Keeps the working settings: their flags and explanations are asked again while the dialog is open.
    void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) override;

protected:
    void StoreRow(kytdb::PilotSettings& target, int row) const override;

private:
    void Ticked(int row, int column);
    void ShowDetails(int row, int column);

    std::shared_ptr<kytdb::PilotSettings> m_settings;
};

}  // namespace kyt
