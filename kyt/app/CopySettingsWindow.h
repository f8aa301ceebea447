#pragma once

#include <memory>

class QWidget;

namespace kytdb {
class PilotSettings;
}

namespace kyt {

// The copy-settings dialog as the windows of other families open it: it copies parts of one crew member's settings
// to the other crew members of a crew group. The setup windows' code installs the real dialog; until it does there
// is none, and the commands that would open it stay disabled.
class CopySettingsWindow {
public:
    virtual ~CopySettingsWindow();

    // The dialog in force: none unless one was installed.
    static CopySettingsWindow& Current();
    // Puts a dialog in force; nullptr goes back to none.
    static void Install(std::shared_ptr<CopySettingsWindow> window);

    virtual bool IsAvailable() const = 0;
    // Shows the dialog modally over the owner with the settings to copy from; with currencyCheckNames its
    // "Currency Check Names" part is ticked.
    virtual void Show(QWidget* owner, std::shared_ptr<kytdb::PilotSettings> source, bool currencyCheckNames) = 0;
};

}  // namespace kyt
