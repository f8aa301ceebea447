#pragma once

#include <memory>

#include "kyt/app/MainWindows.h"

namespace kyt {

class PlaceholderMainWindows;
class frmMain;

// The program's main windows: the real main window, and a stand-in for the crew summary window until that is
// built.
class ProgramMainWindows : public MainWindows {
public:
    ProgramMainWindows();
    ~ProgramMainWindows() override;

    void Load() override;
    bool OpenPilot(const QString& name) override;
    void ShowMainWindow() override;
    bool MainWindowVisible() const override;
    void ShowPilotSummary() override;
    void Unload() override;

    frmMain* MainWindow() const { return m_main.get(); }

private:
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<PlaceholderMainWindows> m_summary;
};

}  // namespace kyt
