#pragma once

#include "kyt/panes/IFlightTimesPane.h"

namespace kyt {

// Stands in for the Flight Times pane until it is built: an empty frame that shows and stores nothing.
class EmptyFlightTimesPane : public IFlightTimesPane {
    Q_OBJECT
public:
    explicit EmptyFlightTimesPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void SetAircraftList(std::shared_ptr<kytdb::Pilot>) override {}
    void Display(std::shared_ptr<kytdb::ICAORegulation>, std::shared_ptr<kytdb::Pilot>,
                 const kytdb::PilotHours&) override {}
    void Link(IDutyTimesPane*, ISectorsPane*) override {}
    void DisplayTotals(const kytdb::PilotTotals&, const kytdb::PilotSettings&) override {}
    // What the main window last wrote; the day's stored flight time is never read from here.
    float FlightTime() const override { return m_flightTime; }
    void setFlightTime(float hours) override { m_flightTime = hours; }
    void ViewTotalFlightTime() override {}

private:
    float m_flightTime = 0.0f;
};

}  // namespace kyt
