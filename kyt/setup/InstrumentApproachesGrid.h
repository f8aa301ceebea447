#pragma once

#include "kyt/setup/RegulationGrid.h"

namespace kyt {

// The instrument approaches the crew member tracks: each a name, whether it is kept, and the days it stays
// current. Open to the user under every rule set; the name and days of an approach that is not kept are greyed
// but still written back as shown.
class InstrumentApproachesGrid : public RegulationGrid {
    Q_OBJECT

public:
    enum Column { kName = 1, kEnabled, kDays };

    explicit InstrumentApproachesGrid(QWidget* parent = nullptr);

    void Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) override;

protected:
    void StoreRow(kytdb::PilotSettings& target, int row) const override;
    QString TotalName(int row) const override;

private:
    void Ticked(int row, int column);
};

}  // namespace kyt
