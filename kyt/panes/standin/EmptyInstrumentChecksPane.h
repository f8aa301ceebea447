#pragma once

#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/standin/EmptyHoursPane.h"

namespace kyt {

// Stands in for the Instrument Checks pane until it is built: an empty frame that shows and stores nothing.
class EmptyInstrumentChecksPane : public EmptyHoursPane<IInstrumentChecksPane> {
public:
    explicit EmptyInstrumentChecksPane(QWidget* parent = nullptr)
        : EmptyHoursPane(parent, QStringLiteral("instrumentChecksPane"), QStringLiteral("Instrument Checks"), 11340,
                         1125) {}

    bool HasInstrumentEntry() const override { return false; }
};

}  // namespace kyt
