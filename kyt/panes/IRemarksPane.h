#pragma once

#include "kyt/panes/DayPane.h"

namespace kyt {

// The remarks pane, last row of the tab: it works on the day itself, and its Save is the one write a pane makes.
class IRemarksPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void Display(const kytdb::PilotDay& day) = 0;
    // Writes the day's remarks (the library saves them at once).
    virtual void Save(kytdb::PilotDay& day) = 0;
    virtual void SetFocus() = 0;
};

}  // namespace kyt
