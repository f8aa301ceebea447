#pragma once

#include "kyt/panes/DayPane.h"

namespace kyt {

// The night flight pane: night flight time, night take-offs and landings.
class INightFlightPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    virtual void DisplayTotals(kytdb::PilotDay& day) = 0;
    // Shows its own message and takes the focus when an entry fails.
    virtual bool EntriesAreValid() = 0;
    virtual bool HasTakeOffsOrLandings() const = 0;
    // Hours.
    virtual float NightFlight() const = 0;
    virtual void setNightFlight(float hours) = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;
};

}  // namespace kyt
