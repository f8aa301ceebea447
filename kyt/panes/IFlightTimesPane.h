#pragma once

#include <memory>

#include "kyt/panes/DayPane.h"

namespace kyt {

class IDutyTimesPane;
class ISectorsPane;

// The flight times pane: the day's flight time (filled from the logbook), the maximum flight hours and totals.
class IFlightTimesPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    virtual void SetAircraftList(std::shared_ptr<kytdb::Pilot> pilot) = 0;
    virtual void Display(std::shared_ptr<kytdb::ICAORegulation> regulation, std::shared_ptr<kytdb::Pilot> pilot,
                         const kytdb::PilotHours& hours) = 0;
    // Follows the events of both panes (replacing an earlier link) and recomputes the maximum flight hours.
    virtual void Link(IDutyTimesPane* duty, ISectorsPane* sectors) = 0;
    virtual void DisplayTotals(const kytdb::PilotTotals& totals, const kytdb::PilotSettings& settings) = 0;
    // Hours; written by the main window from the logbook's totals of the day.
    virtual float FlightTime() const = 0;
    virtual void setFlightTime(float hours) = 0;
    // Back to showing the day's total, so that FlightTime is the total.
    virtual void ViewTotalFlightTime() = 0;

signals:
    void FlightTimeChanged();
};

}  // namespace kyt
