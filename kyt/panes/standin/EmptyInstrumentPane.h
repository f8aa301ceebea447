#pragma once

#include "kyt/panes/IInstrumentPane.h"

namespace kyt {

// Stands in for the Instrument pane until it is built: an empty frame that shows and stores nothing.
class EmptyInstrumentPane : public IInstrumentPane {
    Q_OBJECT
public:
    explicit EmptyInstrumentPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayTotals(kytdb::PilotDay&) override {}
    float InstrumentGround() const override { return m_ground; }
    float InstrumentFlightOrSimulator() const override { return m_flight; }
    void DisplayExplicitly(float instrumentFlight, float instrumentGround) override {
        m_flight = instrumentFlight;
        m_ground = instrumentGround;
    }
    void InstrumentGroundSetFocus() override {}
    void Store(kytdb::PilotHours&) override {}

private:
    float m_flight = 0.0f;
    float m_ground = 0.0f;
};

}  // namespace kyt
