#include <QAction>
#include <QDateEdit>
#include <QElapsedTimer>
#include <functional>

#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/frmMain.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"
#include "tests/support/SilentCredentialStore.h"

namespace {

class KeyringWaitTest : public kyttest::MainWindowTest {};

// A desktop whose keyring never answers: nothing that shows or saves a day or a crew member asks it. Its wait is
// long, so that a step that asked it would stand out far beyond the slack a loaded machine needs.
TEST_F(KeyringWaitTest, AKeyringThatNeverAnswersHoldsNoStepOfTheMainWindow) {
    kyttest::ScopedSilentKeyring keyring(std::chrono::seconds(30));
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"loading the window", [&] { LoadWindow(); }},
        {"adding a crew member and opening them",
         [&] {
             MakeCrewMember(QStringLiteral("Ann"));
             auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
             settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
             settings->Save();
             ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
         }},
        {"stepping days",
         [&] {
             for (int i = 0; i < 3; ++i) window->mnuPreviousRecord->trigger();
             window->mnuNextRecord->trigger();
         }},
        {"asking whether the setup may be changed", [&] { EXPECT_TRUE(Controller().SetupAllowed()); }},
    };
    for (const auto& [what, step] : steps) {
        QElapsedTimer timer;
        timer.start();
        step();
        // A step that asked would wait the keyring's 30 s; a loaded machine needs far less than the bound.
        EXPECT_LT(timer.elapsed(), 20'000) << what;
    }
    EXPECT_EQ(window->dtpWorkingDate->date(), QDate(2024, 3, 8));
    EXPECT_EQ(keyring.store->Calls(), 0);
}

}  // namespace
