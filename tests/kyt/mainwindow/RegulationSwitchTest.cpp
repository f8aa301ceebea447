/*
 * Changes the crew member's rule set from the earliest sign-on pane and checks what becomes of
 * duty times that were typed but not yet stored. The fixture stores the settings, opens the window
 * and keeps the two panes; a test then types, queues its prompt answers and triggers the pop-up
 * item. The answers come first because the prompts are raised while the item's trigger runs.
 * Results are read twice, from the database and from the panes, so that a difference between the
 * two shows.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "kyt/mainwindow/DayEntryController.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/EarliestSignOnPane.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"

using namespace kyt;

namespace {

// The main window as the program makes it, with a crew member under Appendix 4 open on 10 March 2024 by the
// administrator, so that the rule set may be changed in the earliest sign-on pane.
class RegulationSwitchTest : public kyttest::MainWindowTest {
protected:
    static inline const double kDay = kytdb::OleDate::FromDate(QDate(2024, 3, 10));

    void SetUp() override {
        MainWindowTest::SetUp();
        LoadWindow();
        MakeCrewMember(QStringLiteral("Ann"));
        // Saved before the crew member is opened: this is the one place in the set-up that gives
        // the window its working day.
        auto settings = Ann()->Settings();
        settings->SetupForRegulation(kytdb::dbCAO481Appendix4);
        settings->setLastEntryDate(kDay);
        settings->Save();
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
        Controller().setUsedAdminPassword(true);
        ASSERT_TRUE(Controller().RedisplayWorkingDate());
        // A pane of another type gives null here, and the assertion then ends the test before its
        // body uses the pointer.
        pane = dynamic_cast<EarliestSignOnPane*>(window->EarliestSignOnPane);
        duty = dynamic_cast<DutyTimesPane*>(window->DutyTimesPane);
        ASSERT_TRUE(pane && duty);
    }

    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }
    void TypeDuty(const QString& on, const QString& off) {
        // Inserting over the selection counts as an edit by the user, whereas setText would clear
        // the box's modified flag and undo history.
        for (auto [box, text] : {std::pair{duty->mskDutyOn[0], on}, {duty->mskDutyOff[0], off}}) {
            box->selectAll();
            box->insert(text);
        }
    }
    // Opens the rule-set pop-up under its button and chooses "CAO 48.1 Appendix 1" as the user would.
    void ChooseAppendix1() {
        // A disabled button ignores click(), so this needs the setup right.
        pane->cmdEditSetup->click();
        window->mnuPopupForEarliestSignOn->hide();
        window->mnuPopupForEarliestSignOnItem->Item(2)->trigger();
    }

    EarliestSignOnPane* pane = nullptr;
    DutyTimesPane* duty = nullptr;
};

TEST_F(RegulationSwitchTest, TheTypedDayIsStoredUnderTheOldRuleSetBeforeTheSwitch) {
    TypeDuty(QStringLiteral("0730"), QStringLiteral("1615"));
    prompts->AnswerMessage(kytYes);
    ChooseAppendix1();

    EXPECT_EQ(Ann()->Settings()->CAOSetup(), kytdb::dbCAO481Appendix1);
    const auto stored = Ann()->Days()->Item(kDay)->Hours();
    // Times are stored as hours * 100 + minutes: "0730" becomes 730, while the box goes on showing
    // the leading zero.
    EXPECT_EQ(stored->Duty(1)->TimeOn(), 730);
    EXPECT_EQ(stored->Duty(1)->TimeOff(), 1615);
    // The day was stored, so the redisplay that follows the switch drops nothing and warns of nothing.
    EXPECT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(duty->mskDutyOn[0]->text(), "0730");
    EXPECT_EQ(pane->lblCAOSetup->text(), "CAO 48.1 Appendix 1");
}

TEST_F(RegulationSwitchTest, ADayThatFailsItsCheckSwitchesNothing) {
    // Hour 25 fails the check. Yes answers the question and OK the error, which is therefore
    // record 1.
    TypeDuty(QStringLiteral("2500"), QStringLiteral("1615"));
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    ChooseAppendix1();

    ASSERT_EQ(prompts->Records().size(), 2u);
    EXPECT_TRUE(prompts->Records()[1].text.startsWith("The 24 hour format for duty 1 on is invalid."));
    EXPECT_EQ(Ann()->Settings()->CAOSetup(), kytdb::dbCAO481Appendix4);
    // The off time 1615 is valid by itself, yet it stays 0: the day is refused as a whole.
    EXPECT_EQ(Ann()->Days()->Item(kDay)->Hours()->Duty(1)->TimeOff(), 0);
    EXPECT_EQ(duty->mskDutyOn[0]->text(), "2500");
    EXPECT_EQ(pane->lblCAOSetup->text(), "CAO 48.1 Appendix 4");
}

TEST_F(RegulationSwitchTest, TheRuleSetButtonFollowsTheSetupRight) {
    auto options = Database().Options();
    options->setAllowCrewToModifySetupOptions(false);
    options->Save();
    // The option keeps crew members out only while the administrator has a password.
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    Controller().setUsedAdminPassword(false);
    ASSERT_TRUE(Controller().RedisplayWorkingDate());
    EXPECT_FALSE(pane->cmdEditSetup->isEnabled());

    // The password stays set and the administrator flag false, so the option alone accounts for
    // the button's change.
    options->setAllowCrewToModifySetupOptions(true);
    options->Save();
    ASSERT_TRUE(Controller().RedisplayWorkingDate());
    EXPECT_TRUE(pane->cmdEditSetup->isEnabled());
}

}  // namespace
