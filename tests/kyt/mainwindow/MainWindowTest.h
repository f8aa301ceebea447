#pragma once

#include <initializer_list>
#include <memory>

#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/frmMain.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotSettings.h"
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

    // Crew member Ann, whose last entry is that date, with a logbook entry on the C172 "VH-SGL" on each of the days.
    void MakeAnnFlyingOn(double lastEntry, std::initializer_list<double> days) {
        auto aircraft = Database().Aircraft()->Add(QStringLiteral("VH-SGL"));
        aircraft->setTheType(QStringLiteral("C172"));
        aircraft->Save();
        MakeCrewMember(QStringLiteral("Ann"));
        const auto ann = Database().Pilots()->Item(QStringLiteral("Ann"));
        auto settings = ann->Settings();
        settings->setLastEntryDate(lastEntry);
        settings->Save();
        for (double day : days) {
            auto entry = ann->Logbook()->Item(day)->Add();
            entry->setAircraft(Database().Aircraft()->Item(QStringLiteral("VH-SGL")));
            entry->Save();
        }
    }

    ScopedScriptedRegulations regulations;
    std::unique_ptr<kyt::frmMain> window;
};

}  // namespace kyttest
