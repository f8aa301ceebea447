#pragma once

#include "kyt/setup/RegulationGrid.h"

namespace kyt {

// The Duty Totals tab: for each duty total whether it is kept, its maximum hours and its look-back days. A total
// that is not ticked is stored with 0 days and keeps its maximum.
class DutyTotalsGrid : public RegulationGrid {
    Q_OBJECT

public:
    enum Column { kName = 1, kEnabled, kMaxHours, kDays };

    explicit DutyTotalsGrid(QWidget* parent = nullptr);

    void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) override;

protected:
    void StoreRow(kytdb::PilotSettings& target, int row) const override;

private:
    void Ticked(int row, int column);
};

}  // namespace kyt
