#pragma once

#include "kyt/panes/IHoursPane.h"

namespace kyt {

// The instrument checks pane: instrument approaches and flight checks.
class IInstrumentChecksPane : public IHoursPane {
    Q_OBJECT
public:
    using IHoursPane::IHoursPane;

    virtual bool HasInstrumentEntry() const = 0;
};

}  // namespace kyt
