#pragma once

#include <cstdint>

#include "kyt/panes/DayPane.h"

namespace kyt {

// The planned sectors pane, right of the flight times pane.
class ISectorsPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    virtual void DisplayTotals(kytdb::PilotDay& day) = 0;
    // Shows its own message and takes the focus when the entry fails.
    virtual bool EntryIsValid() = 0;
    virtual int16_t Sectors() const = 0;
    // Told by the main window when the day's flight time changed (two sectors when a flight time is entered while
    // the sectors are 0).
    virtual void FlightTimeChanged(float flightTime) = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;

signals:
    void SectorsChanged();
};

}  // namespace kyt
