#pragma once

#include <memory>

#include "kyt/app/MainWindows.h"
#include "kyt/summary/frmPilotSum.h"

namespace kyt {

// The crew summary window as the program's main windows drive it: loaded at start-up, shown first (offering the
// new crew member dialog when there is no crew), and shown again, refreshed, when the main window gives way.
class PilotSummaryWindows : public MainWindows {
public:
    explicit PilotSummaryWindows(frmPilotSum::LaterWindows laterWindows = {});
    ~PilotSummaryWindows() override;

    void Load() override;
    bool OpenPilot(const QString& name) override;
    void ShowMainWindow() override;
    bool MainWindowVisible() const override;
    void ShowPilotSummary() override;
    void Unload() override;

    frmPilotSum* Window() const { return m_window.get(); }

private:
    frmPilotSum::LaterWindows m_laterWindows;
    std::unique_ptr<frmPilotSum> m_window;
    bool m_shown = false;
    // The main window was shown since the list was filled.
    bool m_stale = false;
};

}  // namespace kyt
