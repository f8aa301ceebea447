#pragma once

#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/standin/EmptyHoursPane.h"

namespace kyt {

// Stands in for the Instrument pane until it is built: an empty frame that shows and stores nothing.
class EmptyInstrumentPane : public EmptyHoursPane<IInstrumentPane> {
public:
    explicit EmptyInstrumentPane(QWidget* parent = nullptr)
        : EmptyHoursPane(parent, QStringLiteral("instrumentPane"), QStringLiteral("Instrument"), 5220, 1620) {}

    // What the main window last wrote from the logbook.
    float InstrumentGround() const override { return m_ground; }
    float InstrumentFlightOrSimulator() const override { return m_flight; }
    void DisplayExplicitly(float instrumentFlight, float instrumentGround) override {
        m_flight = instrumentFlight;
        m_ground = instrumentGround;
    }
    void InstrumentGroundSetFocus() override {}

private:
    float m_flight = 0.0f;
    float m_ground = 0.0f;
};

}  // namespace kyt
