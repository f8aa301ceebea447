#pragma once

#include <cstdint>

#include "kyt/panes/IHoursPane.h"

namespace kyt {

// The planned sectors pane, right of the flight times pane.
class ISectorsPane : public IHoursPane {
    Q_OBJECT
public:
    using IHoursPane::IHoursPane;

    // Shows its own message and takes the focus when the entry fails.
    virtual bool EntryIsValid() = 0;
    virtual int16_t Sectors() const = 0;
    // Told by the main window when the day's flight time changed (two sectors when a flight time is entered while
    // the sectors are 0).
    virtual void FlightTimeChanged(float flightTime) = 0;

signals:
    void SectorsChanged();
};

}  // namespace kyt
