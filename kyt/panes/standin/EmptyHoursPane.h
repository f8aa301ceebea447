#pragma once

#include <QString>
#include <cstdint>

#include "kyt/panes/standin/EmptyFrame.h"

namespace kyt {

// What the stand-ins of the hours panes share: the empty frame, no edits, and nothing shown or stored.
template <typename Interface>
class EmptyHoursPane : public Interface {
public:
    EmptyHoursPane(QWidget* parent, const QString& objectName, const QString& title, int32_t widthTwips,
                   int32_t heightTwips)
        : Interface(parent) {
        EmptyFrame::Build(*this, objectName, title, widthTwips, heightTwips);
    }

    bool Edited() const override { return false; }
    bool IsStandIn() const override { return true; }
    void Initialize() override {}
    void UpdateTitles(const kytdb::PilotSettings&) override {}
    void Display(const kytdb::PilotHours&) override {}
    void DisplayTotals(kytdb::PilotDay&) override {}
    void Store(kytdb::PilotHours&) override {}
};

}  // namespace kyt
