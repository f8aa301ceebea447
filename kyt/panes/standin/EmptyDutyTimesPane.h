#pragma once

#include "kyt/panes/IDutyTimesPane.h"

namespace kyt {

// Stands in for the Duty Times pane until it is built: an empty frame that shows and stores nothing.
class EmptyDutyTimesPane : public IDutyTimesPane {
    Q_OBJECT
public:
    explicit EmptyDutyTimesPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation>) override {}
    void Display(std::shared_ptr<kytdb::ICAORegulation>, std::shared_ptr<kytdb::Pilot>,
                 const kytdb::PilotHours&) override {}
    void Link(ISectorsPane*) override {}
    void DisplayTotals(const kytdb::PilotTotals&) override {}
    bool CheckDutyTimesValid() override { return true; }
    // No duties.
    std::shared_ptr<kytdb::DutyTimes> GetDutyTimes() const override;
    void Store(kytdb::PilotHours&) override {}
    void SetFocusOnFirstInput() override {}
};

}  // namespace kyt
