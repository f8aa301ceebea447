#pragma once

#include "kyt/panes/DayPane.h"

namespace kyt {

// The instrument checks pane: instrument approaches and flight checks.
class IInstrumentChecksPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    virtual void DisplayTotals(kytdb::PilotDay& day) = 0;
    virtual bool HasInstrumentEntry() const = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;
};

}  // namespace kyt
