#pragma once

#include "kyt/panes/ISectorsPane.h"
#include "kyt/panes/standin/EmptyHoursPane.h"

namespace kyt {

// Stands in for the Planned Sectors pane until it is built: an empty frame that shows and stores nothing.
class EmptySectorsPane : public EmptyHoursPane<ISectorsPane> {
public:
    explicit EmptySectorsPane(QWidget* parent = nullptr)
        : EmptyHoursPane(parent, QStringLiteral("sectorsPane"), QStringLiteral("Planned Sectors"), 2340, 1425) {}

    bool EntryIsValid() override { return true; }
    int16_t Sectors() const override { return 0; }
    void FlightTimeChanged(float) override {}
};

}  // namespace kyt
