#pragma once

#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"

namespace kyt {

// Stands in for the Flight Takeoffs and Landings pane until it is built: an empty frame that shows and stores nothing.
class EmptyFlightTakeoffsAndLandingsPane : public IFlightTakeoffsAndLandingsPane {
    Q_OBJECT
public:
    explicit EmptyFlightTakeoffsAndLandingsPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayTotals(kytdb::PilotDay&) override {}
    bool HasTakeOffsOrLandings() const override { return false; }
    void Store(kytdb::PilotHours&) override {}
};

}  // namespace kyt
