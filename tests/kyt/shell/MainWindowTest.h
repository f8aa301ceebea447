#pragma once

#include <memory>

#include "kyt/shell/Main_Interact.h"
#include "kyt/shell/frmMain.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/ScriptedRegulation.h"

namespace kyttest {

// Base of the main window's tests: the controller's program-wide values as at start, a rule set that gives the
// warnings a test asks for (none otherwise), and the window, which goes before the data folder does.
class MainWindowTest : public KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        kyt::Main_Interact::ResetForTesting();
    }
    void TearDown() override {
        window.reset();
        kyt::Main_Interact::ResetForTesting();
        KytWidgetTest::TearDown();
    }

    // Loads the window on the panes the maker gives, or on its own.
    void LoadWindow(kyt::DayPaneMaker maker = {}) {
        window = std::make_unique<kyt::frmMain>(std::move(maker));
        window->Form_Load();
    }

    ScopedScriptedRegulations regulations;
    std::unique_ptr<kyt::frmMain> window;
};

}  // namespace kyttest
