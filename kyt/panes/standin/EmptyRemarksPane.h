#pragma once

#include "kyt/panes/IRemarksPane.h"

namespace kyt {

// Stands in for the Remarks pane until it is built: an empty frame that shows and stores nothing.
class EmptyRemarksPane : public IRemarksPane {
    Q_OBJECT
public:
    explicit EmptyRemarksPane(QWidget* parent = nullptr);

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }

    void Initialize() override {}
    void Display(const kytdb::PilotDay&) override {}
    void Save(kytdb::PilotDay&) override {}
    void SetFocus() override {}
};

}  // namespace kyt
