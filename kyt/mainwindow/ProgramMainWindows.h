#pragma once

#include <functional>
#include <memory>

#include "kyt/app/MainWindows.h"

namespace kyt {

class frmMain;

// The program's main windows: the main window, and the crew summary window that the maker gives (the crew summary
// lies above this layer).
class ProgramMainWindows : public MainWindows {
public:
    using SummaryMaker = std::function<std::unique_ptr<MainWindows>()>;
    explicit ProgramMainWindows(SummaryMaker summaryMaker);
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
    SummaryMaker m_summaryMaker;
    std::unique_ptr<MainWindows> m_summary;
};

}  // namespace kyt
