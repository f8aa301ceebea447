#pragma once

#include <functional>
#include <memory>

#include "kyt/panes/DayPane.h"

class QMenu;

namespace kyt {

class MenuItemArray;

// The earliest sign-on and latest sign-off pane, first row of the "Day Hours" tab, with the rest options of the
// day and the crew member's rule set.
class IEarliestSignOnPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    // What the pane needs of the window that holds it.
    struct Host {
        // Whether the user holds the right of the Setup command, which changing the rule set or the base needs.
        std::function<bool()> SetupAllowed;
        // Checks and stores the day shown, as saving it does; false, after its message, when nothing was stored.
        std::function<bool()> StoreDay;
    };

    // One-time set-up with the main window's hidden pop-up menu and its item array, which the pane fills and uses.
    virtual void Initialize(QMenu& popup, MenuItemArray& items) = 0;
    virtual void setHost(Host host) = 0;
    // Shows the inputs that the rule set asks for; may change the pane's height.
    virtual void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) = 0;
    virtual void Display(const kytdb::PilotHours& hours) = 0;
    // The day's earliest sign-on and latest sign-off.
    virtual void DisplayEarliestSignOn(std::shared_ptr<kytdb::Pilot> pilot, kytdb::PilotSettings& settings,
                                       kytdb::PilotDay& day) = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;
    // An element of the pop-up menu was clicked: its index in the item array, from 1.
    virtual void PopupMenuItemClicked(int index) = 0;

signals:
    // The user chose another rule set here; the pane has already saved it into the crew member's settings.
    void RegulationChanged(std::shared_ptr<kytdb::ICAORegulation> regulation);
};

}  // namespace kyt
