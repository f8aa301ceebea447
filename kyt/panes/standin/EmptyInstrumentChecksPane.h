#pragma once

#include "kyt/panes/IInstrumentChecksPane.h"

namespace kyt {

// Stands in for the Instrument Checks pane until it is built: an empty frame that shows and stores nothing.
class EmptyInstrumentChecksPane : public IInstrumentChecksPane {
    Q_OBJECT
public:
    explicit EmptyInstrumentChecksPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayTotals(kytdb::PilotDay&) override {}
    bool HasInstrumentEntry() const override { return false; }
    void Store(kytdb::PilotHours&) override {}
};

}  // namespace kyt
