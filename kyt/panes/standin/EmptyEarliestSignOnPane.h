#pragma once

#include "kyt/panes/IEarliestSignOnPane.h"

namespace kyt {

// Stands in for the Earliest Sign On pane until it is built: an empty frame that shows and stores nothing.
class EmptyEarliestSignOnPane : public IEarliestSignOnPane {
    Q_OBJECT
public:
    explicit EmptyEarliestSignOnPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize(QMenu&, MenuItemArray&) override {}
    void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation>) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayEarliestSignOn(std::shared_ptr<kytdb::Pilot>, const kytdb::PilotSettings&, kytdb::PilotDay&) override {}
    void Store(kytdb::PilotHours&) override {}
};

}  // namespace kyt
