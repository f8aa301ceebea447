#pragma once

#include <QString>
#include <memory>

namespace kyt {

// The program's main windows as start-up and shut-down drive them: the main window with its crew member, the crew
// summary window that the program starts on, and the currency-checks window that shut-down closes. The program's
// top installs them (kyt/main.cpp), tests their own; there is no stand-in.
class MainWindows {
public:
    virtual ~MainWindows();

    // The windows in force; std::logic_error when none were installed, a fault of the program that start-up
    // makes fail loudly.
    static MainWindows& Current();
    static bool IsInstalled();
    // Puts windows in force; nullptr takes them away.
    static void Install(std::shared_ptr<MainWindows> windows);

    // Loads the main window and the crew summary window; neither is shown yet.
    virtual void Load() = 0;
    // Opens the crew member in the main window, asking for its password and showing its new notifications; true
    // when the crew member is now the main window's. The main window is not shown.
    virtual bool OpenPilot(const QString& name) = 0;
    virtual void ShowMainWindow() = 0;
    virtual bool MainWindowVisible() const = 0;
    // Shows the crew summary window and offers the new-crew-member window when the data folder has no crew.
    virtual void ShowPilotSummary() = 0;
    // Unloads the crew summary window, the main window and the currency-checks window, in that order. Their
    // unload handlers may call MKyt::ExitProgram again, which then returns at once.
    virtual void Unload() = 0;
};

}  // namespace kyt
