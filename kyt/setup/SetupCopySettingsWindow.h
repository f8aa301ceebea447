#pragma once

#include "kyt/app/CopySettingsWindow.h"

namespace kyt {

// The copy-settings dialog of the setup windows, as the windows of other families open it.
class SetupCopySettingsWindow final : public CopySettingsWindow {
public:
    bool IsAvailable() const override { return true; }
    void Show(QWidget* owner, std::shared_ptr<kytdb::PilotSettings> source, bool currencyCheckNames) override;
};

}  // namespace kyt
