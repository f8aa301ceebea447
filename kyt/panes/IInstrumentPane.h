#pragma once

#include "kyt/panes/IHoursPane.h"

namespace kyt {

// The instrument pane: instrument flight or simulator time and instrument ground time.
class IInstrumentPane : public IHoursPane {
    Q_OBJECT
public:
    using IHoursPane::IHoursPane;

    // Hours.
    virtual float InstrumentGround() const = 0;
    virtual float InstrumentFlightOrSimulator() const = 0;
    // Writes both times, as the logbook's totals of the day give them.
    virtual void DisplayExplicitly(float instrumentFlight, float instrumentGround) = 0;
    // Does nothing when the ground field cannot take the focus.
    virtual void InstrumentGroundSetFocus() = 0;
};

}  // namespace kyt
