#pragma once

#include <memory>

#include "kyt/panes/DayPane.h"

class QMenu;

namespace kyt {

class MenuItemArray;

// The earliest sign-on and latest sign-off pane, first row of the "Day Hours" tab. It takes part in the layout
// only when its rule set asks for it (IsVisible).
class IEarliestSignOnPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    // One-time set-up with the main window's hidden pop-up menu and its item array, which the pane fills and uses.
    virtual void Initialize(QMenu& popup, MenuItemArray& items) = 0;
    // Shows the inputs that the rule set asks for; may change the pane's height.
    virtual void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    // The day's earliest sign-on and latest sign-off.
    virtual void DisplayEarliestSignOn(std::shared_ptr<kytdb::Pilot> pilot, const kytdb::PilotSettings& settings,
                                       kytdb::PilotDay& day) = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;

signals:
    // The user chose another rule set here; the pane has already saved it into the crew member's settings.
    void RegulationChanged(std::shared_ptr<kytdb::ICAORegulation> regulation);
};

}  // namespace kyt
