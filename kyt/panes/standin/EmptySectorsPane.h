#pragma once

#include "kyt/panes/ISectorsPane.h"

namespace kyt {

// Stands in for the Planned Sectors pane until it is built: an empty frame that shows and stores nothing.
class EmptySectorsPane : public ISectorsPane {
    Q_OBJECT
public:
    explicit EmptySectorsPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayTotals(kytdb::PilotDay&) override {}
    bool EntryIsValid() override { return true; }
    int16_t Sectors() const override { return 0; }
    void FlightTimeChanged(float) override {}
    void Store(kytdb::PilotHours&) override {}
};

}  // namespace kyt
