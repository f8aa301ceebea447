#pragma once

#include "kyt/panes/DayPane.h"

namespace kyt {

// The instrument pane: instrument flight or simulator time and instrument ground time.
class IInstrumentPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    virtual void DisplayTotals(kytdb::PilotDay& day) = 0;
    // Hours.
    virtual float InstrumentGround() const = 0;
    virtual float InstrumentFlightOrSimulator() const = 0;
    // Writes both times, as the logbook's totals of the day give them.
    virtual void DisplayExplicitly(float instrumentFlight, float instrumentGround) = 0;
    // Does nothing when the ground field cannot take the focus.
    virtual void InstrumentGroundSetFocus() = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;
};

}  // namespace kyt
