#pragma once

#include "kyt/setup/RegulationGrid.h"

namespace kyt {

// The names of the duty units, each a text that is written back as typed; a unit without a name is not in use.
class DutyUnitsGrid : public RegulationGrid {
    Q_OBJECT

public:
    explicit DutyUnitsGrid(QWidget* parent = nullptr);

    void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) override;

protected:
    void StoreRow(kytdb::PilotSettings& target, int row) const override;
    QString TotalName(int row) const override;
};

}  // namespace kyt
