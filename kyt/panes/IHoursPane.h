#pragma once

#include "kyt/panes/DayPane.h"

namespace kyt {

// What the panes that show and store one part of the day's hours share (sectors, take-offs and landings,
// instrument, night flight, instrument checks): set-up, the totals' titles, the day, its totals and storing.
class IHoursPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    virtual void DisplayTotals(kytdb::PilotDay& day) = 0;
    // Writes the inputs into the day's hours; saving them is the caller's.
    virtual void Store(kytdb::PilotHours& hours) = 0;
};

}  // namespace kyt
