#pragma once

#include <memory>

#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/frmMain.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/ScriptedRegulation.h"

namespace kyttest {

// Base of the main window's tests: a rule set that gives the warnings a test asks for (none otherwise), and the
// window, which goes before the data folder does.
class MainWindowTest : public KytWidgetTest {
protected:
    void TearDown() override {
        window.reset();
        KytWidgetTest::TearDown();
    }

    // Loads the window on the panes the maker gives, or on its own.
    void LoadWindow(kyt::DayPaneMaker maker = {}) {
        window = std::make_unique<kyt::frmMain>(std::move(maker));
        window->Form_Load();
    }

    // The controller of the loaded window.
    kyt::DayEntryController& Controller() { return window->Controller(); }

    ScopedScriptedRegulations regulations;
    std::unique_ptr<kyt::frmMain> window;
};

}  // namespace kyttest
