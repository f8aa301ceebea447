#pragma once

#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/standin/EmptyHoursPane.h"

namespace kyt {

// Stands in for the Night Flight pane until it is built: an empty frame that shows and stores nothing.
class EmptyNightFlightPane : public EmptyHoursPane<INightFlightPane> {
public:
    explicit EmptyNightFlightPane(QWidget* parent = nullptr)
        : EmptyHoursPane(parent, QStringLiteral("nightFlightPane"), QStringLiteral("Night Flight"), 11340, 1320) {}

    bool EntriesAreValid() override { return true; }
    bool HasTakeOffsOrLandings() const override { return false; }
    // What the main window last wrote from the logbook.
    float NightFlight() const override { return m_nightFlight; }
    void setNightFlight(float hours) override { m_nightFlight = hours; }

private:
    float m_nightFlight = 0.0f;
};

}  // namespace kyt
