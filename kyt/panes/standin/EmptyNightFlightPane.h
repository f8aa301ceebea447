#pragma once

#include "kyt/panes/INightFlightPane.h"

namespace kyt {

// Stands in for the Night Flight pane until it is built: an empty frame that shows and stores nothing.
class EmptyNightFlightPane : public INightFlightPane {
    Q_OBJECT
public:
    explicit EmptyNightFlightPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayTotals(kytdb::PilotDay&) override {}
    bool EntriesAreValid() override { return true; }
    bool HasTakeOffsOrLandings() const override { return false; }
    float NightFlight() const override { return m_nightFlight; }
    void setNightFlight(float hours) override { m_nightFlight = hours; }
    void Store(kytdb::PilotHours&) override {}

private:
    float m_nightFlight = 0.0f;
};

}  // namespace kyt
