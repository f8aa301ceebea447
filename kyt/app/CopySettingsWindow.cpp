#include "kyt/app/CopySettingsWindow.h"

#include "kyt/toolkit/Installed.h"

namespace kyt {
namespace {

// No copy-settings dialog yet.
class NoCopySettingsWindow final : public CopySettingsWindow {
public:
    bool IsAvailable() const override { return false; }
    void Show(QWidget*, std::shared_ptr<kytdb::PilotSettings>, bool) override {}
};

// The module's one piece of state: the dialog in force.
Installed<CopySettingsWindow>& TheWindow() {
    static Installed<CopySettingsWindow> window;
    return window;
}

}  // namespace

CopySettingsWindow::~CopySettingsWindow() = default;

CopySettingsWindow& CopySettingsWindow::Current() {
    return TheWindow().Get<NoCopySettingsWindow>();
}

void CopySettingsWindow::Install(std::shared_ptr<CopySettingsWindow> window) {
    TheWindow().Set(std::move(window));
}

}  // namespace kyt
