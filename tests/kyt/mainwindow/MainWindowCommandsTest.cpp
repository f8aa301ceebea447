/*
 * Drives the main window through its menu actions, toolbar buttons and name panel, then checks the
 * window, the database and the prompts recorded on the way. Each test loads the window first,
 * because opening a crew member goes through the controller that the loaded window owns. Answers
 * to dialogs, messages and file prompts are queued in the prompts recorder before the command that
 * raises them, and the records pile up over a test, so the counts cover everything since its
 * start. One helper opens a crew member without a password prompt; the tests about sign-in call
 * the controller themselves and queue a password.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "kyt/app/MainWindows.h"
#include "kyt/dialogs/frmSecurity.h"
#include "kyt/mainwindow/LogbookTab.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/panes/DutyTimesPane.h"
#include "kyt/panes/FlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/RemarksPane.h"
#include "kyt/setup/frmNewPilot.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"
#include "tests/kyt/support/RecordingMainWindows.h"

using namespace kyt;

namespace {

// The main window's file and edit commands and what opening a crew member binds to the window.
class MainWindowCommandsTest : public kyttest::MainWindowTest {
protected:
    // Creates the crew member on the first call for a name and only reopens it on later ones, so a
    // test can leave a crew member and come back to what was kept. The assertion inside ends this
    // helper, not the test that called it.
    void Open(const QString& name) {
        if (!Database().Pilots()->Exists(name)) {
            MakeCrewMember(name);
            auto settings = Database().Pilots()->Item(name)->Settings();
            // This date decides the day the window shows: the archive test looks up the same 10
            // March 2024 in the store to find what was typed.
            settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
            settings->Save();
        }
        const bool skip = true;
        ASSERT_TRUE(Controller().OpenPilot(name, skip, false));
    }
    // Queues the answer for the next modal dialog, so call it before the command that asks. The
    // password is captured by value because the answer runs after this method has returned. The
    // cast is unchecked: the next modal dialog has to be the password prompt.
    void AnswerPassword(const QString& password) {
        prompts->AnswerModal([password](QDialog& dialog) {
            auto& prompt = static_cast<frmSecurity&>(dialog);
            // An empty password stands for refusing: Cancel is pressed and nothing is typed.
            if (password.isEmpty()) return prompt.cmdCancel->click();
            prompt.txt(1)->setText(password);
            prompt.cmdOK->click();
        });
    }
};

TEST_F(MainWindowCommandsTest, NewAsksForTheAdministratorAndOpensTheCrewMemberMadeHere) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    AnswerPassword(QString());
    window->mnuNew->trigger();
    // The one modal record is the password prompt itself; a second would mean that the new crew
    // member dialog had opened despite the refusal.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 1u) << "no new crew member dialog after a refusal";

    // Two answers are queued in the order the dialogs appear: the password prompt first, then the
    // new crew member dialog.
    AnswerPassword(QStringLiteral("boss"));
    prompts->AnswerModal([](QDialog& dialog) {
        auto& dialogNew = static_cast<frmNewPilot&>(dialog);
        dialogNew.txtName->setText(QStringLiteral("Zoe"));
        dialogNew.cmdOK->click();
    });
    window->ToolbarButton(QStringLiteral("New"))->trigger();
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Zoe")));
    EXPECT_EQ(window->Pilot()->Name(), "Zoe");
}

TEST_F(MainWindowCommandsTest, ClearListsEmptiesTheThreeListsOnlyAfterYes) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    LogbookTab& logbook = window->Logbook();
    // One name goes into each list, so that a total of 0 at the end shows that all three were
    // emptied and not just one.
    for (RankedRegistryList* list :
         {&logbook.DetailsList(), &logbook.PilotInCommandList(), &logbook.OtherPilotOrCrewList()})
        list->RankItem(QStringLiteral("Bob"));
    prompts->AnswerMessage(kytNo);
    window->mnuLogbookClearRegistryLists->trigger();
    EXPECT_EQ(prompts->Records().back().text,
              "Are you sure you want to clear the 'Details/Route', 'Pilot In Command' "
              "and 'Other Pilot or Crew' lists?");
    EXPECT_EQ(prompts->Records().back().buttons, kytYesNo);
    EXPECT_EQ(prompts->Records().back().icon, kytQuestion);
    EXPECT_EQ(logbook.DetailsList().Count(), 1);
    prompts->AnswerMessage(kytYes);
    window->mnuLogbookClearRegistryLists->trigger();
    EXPECT_EQ(
        logbook.DetailsList().Count() + logbook.PilotInCommandList().Count() + logbook.OtherPilotOrCrewList().Count(),
        0);
}

TEST_F(MainWindowCommandsTest, EachCrewMemberKeepsRecentListsOfItsOwn) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    window->Logbook().PilotInCommandList().RankItem(QStringLiteral("Bob"));
    Open(QStringLiteral("Cy"));
    // Bob was ranked while Ann was open, so a count of 1 here would mean that her list had carried
    // over to Cy.
    EXPECT_EQ(window->Logbook().PilotInCommandList().Count(), 0);
    Open(QStringLiteral("Ann"));
    ASSERT_EQ(window->Logbook().PilotInCommandList().Count(), 1) << "what Ann's list held went with her";
    EXPECT_EQ(window->Logbook().PilotInCommandList().Item(1), "Bob");
}

TEST_F(MainWindowCommandsTest, ArchiveIsOfferedOnlyWhenTheAdministratorHasAPassword) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    EXPECT_FALSE(window->mnuArchive->isVisible());
    EXPECT_FALSE(window->mnuSep4->isVisible());
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    // Ann is opened again because the password was set while she was already open, and the menu is
    // judged by what an opening makes of it.
    Open(QStringLiteral("Ann"));
    EXPECT_TRUE(window->mnuArchive->isVisible());
    EXPECT_TRUE(window->mnuSep4->isVisible());
}

TEST_F(MainWindowCommandsTest, RemarksBringsTheDayHoursTabToTheFrontAndTheNamePanelOpensACrewMembersFile) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    window->ShowTab(1);
    window->ToolbarButton(QStringLiteral("Remarks"))->trigger();
    EXPECT_EQ(window->tabMain->currentIndex(), 0);
    // The file prompt is answered with an empty name, so no other crew member is chosen and Ann
    // has to stay open.
    prompts->AnswerOpenFile(QString());
    emit window->pnlPilotName->Click();
    ASSERT_EQ(prompts->RecordsOf(PromptKind::OpenFile).size(), 1u);
    EXPECT_EQ(window->Pilot()->Name(), "Ann");
}

TEST_F(MainWindowCommandsTest, AFocusedTextBoxKeepsCtrlCAndCtrlZForItsText) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    window->show();
    // Key presses reach a shortcut or a focused box as they would for a user only in an active
    // window, hence the wait before any key is sent.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* remarks = dynamic_cast<RemarksPane*>(window->RemarksPane);
    ASSERT_NE(remarks, nullptr);
    remarks->txtRemarks->setFocus();
    // Inserted text leaves an undo step, as typing does; a QLineEdit's setText would clear the
    // undo history and leave Ctrl+Z nothing to take back.
    remarks->txtRemarks->insert(QStringLiteral("Ferry"));
    QTest::keyClick(remarks->txtRemarks, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(remarks->txtRemarks, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(prompts->Records().empty()) << "neither Undo nor Pilot Currency ran";
    EXPECT_EQ(remarks->txtRemarks->text(), "") << "the box undid its own typing";
    // Elsewhere Ctrl+C is Pilot Currency.
    window->tabMain->setFocus();
    prompts->AnswerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmCurrency");
        dialog.reject();
    });
    QTest::keyClick(window->tabMain, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 1u);
}

TEST_F(MainWindowCommandsTest, ArchiveStoresTheDayFirstAndShowsItAfreshFromTheStoreAfterwards) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    auto* remarks = dynamic_cast<RemarksPane*>(window->RemarksPane);
    ASSERT_NE(remarks, nullptr);
    remarks->txtRemarks->setText(QStringLiteral("Ferry"));
    const double day = kytdb::OleDate::FromDate(QDate(2024, 3, 10));
    QString storedBefore;
    // Stands in for the archive window and runs inside the trigger below. It reads the store at
    // that moment, so finding "Ferry" there proves that the day was saved before the archive
    // opened.
    window->setArchiveWindow([this, day, &storedBefore](QWidget* owner, const QString& name) {
        EXPECT_EQ(owner, window.get());
        EXPECT_EQ(name, "Ann");
        const auto stored = Database().Pilots()->Item(name)->Days()->Item(day);
        storedBefore = stored->Remarks();
        // What a restore from an archive does to the crew member's files.
        stored->setRemarks(QStringLiteral("Restored"));
    });
    window->mnuArchive->trigger();
    EXPECT_EQ(storedBefore, "Ferry");
    // The box held "Ferry" when the command began, so "Restored" can only have come from reading
    // the day again after the archive window returned.
    EXPECT_EQ(remarks->txtRemarks->text(), "Restored");
    EXPECT_FALSE(window->RemarksPane->Edited());
}

TEST_F(MainWindowCommandsTest, ADayThatFailsItsCheckStopsTheCommandsThatStoreItFirst) {
    LoadWindow();
    // New would ask for this password, Archive is offered with it.
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    Open(QStringLiteral("Ann"));
    window->setArchiveWindow([](QWidget*, const QString&) { ADD_FAILURE() << "the archive opened"; });
    auto* duty = dynamic_cast<DutyTimesPane*>(window->DutyTimesPane);
    auto* takeoffs = dynamic_cast<FlightTakeoffsAndLandingsPane*>(window->FlightTakeoffsAndLandingsPane);
    ASSERT_TRUE(duty && takeoffs);
    // Replaces whatever the box holds, since inserted text takes the place of the selection.
    const auto type = [](MaskedBox& box, const QString& text) {
        box.selectAll();
        box.insert(text);
    };
    type(*duty->mskDutyOn[0], QStringLiteral("0800"));
    type(*duty->mskDutyOff[0], QStringLiteral("1200"));
    window->FlightTimesPane->setFlightTime(2.0f);
    // The one entry meant to fail: 30 takeoffs against a limit of 24. The 2 hours of flight fit
    // within the duty from 0800 to 1200.
    type(*takeoffs->mskTakeoffs, QStringLiteral("30"));
    // Without this the aircraft command could answer with its own message asking for the Admin
    // password, which would count as a message just like the failed check.
    Controller().setUsedAdminPassword(true);
    const QList<QAction*> commands = {window->mnuNew,     window->ToolbarButton(QStringLiteral("Open")),
                                      window->mnuSave_As, window->mnuSetup,
                                      window->mnuRefresh, window->mnuArchive,
                                      window->mnuAircraft};
    for (QAction* command : commands) {
        prompts->AnswerMessage(kytOK);
        command->trigger();
    }
    prompts->AnswerMessage(kytOK);
    emit window->pnlPilotName->Click();
    // Seven commands and the name panel make 8 records. The next line finds that all 8 are
    // messages, so no dialog or file prompt got through.
    EXPECT_EQ(prompts->Records().size(), size_t(commands.size() + 1));
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), size_t(commands.size() + 1)) << "only the check spoke";
    EXPECT_EQ(prompts->Records().back().text, "The takeoffs can not exceed 24.");
}

TEST_F(MainWindowCommandsTest, TheAircraftRegisterNeedsTheAdministratorsPasswordAgainAfterTheCrewSummary) {
    LoadWindow();
    MakeCrewMember(QStringLiteral("Ann"));
    Database().Pilots()->Item(QStringLiteral("Ann"))->SetPassword(QStringLiteral("secret"));
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    // Passes false where the Open helper passes true, so that the password prompt appears and
    // takes the queued answer.
    const auto openAnnWith = [this](const QString& password) {
        AnswerPassword(password);
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), false, false));
    };
    openAnnWith(QStringLiteral("boss"));
    EXPECT_TRUE(Controller().UsedAdminPassword());
    prompts->AnswerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmAircraft");
        dialog.reject();
    });
    window->mnuAircraft->trigger();

    const auto mainWindows = std::make_shared<kyttest::RecordingMainWindows>();
    // The recorder takes the place of the real windows, so the crew summary command is only noted
    // by name. It is taken out again straight after the trigger, before any check.
    MainWindows::Install(mainWindows);
    window->mnuList->trigger();
    MainWindows::Install(nullptr);
    EXPECT_EQ(mainWindows->calls, QStringList{"ShowPilotSummary"});
    EXPECT_FALSE(Controller().UsedAdminPassword());
    prompts->AnswerMessage(kytOK);
    window->mnuAircraft->trigger();
    EXPECT_EQ(prompts->Records().back().text, "Please logon using the Admin password, to edit the aircraft list");
    // The crew member's own password is no administrator's.
    openAnnWith(QStringLiteral("secret"));
    prompts->AnswerMessage(kytOK);
    window->mnuAircraft->trigger();
    // A message as the last record means that the command was refused; the aircraft dialog would
    // have been recorded as modal.
    EXPECT_EQ(prompts->Records().back().kind, PromptKind::Message);
}

TEST_F(MainWindowCommandsTest, SetupOpensForTheCrewMemberShown) {
    LoadWindow();
    Open(QStringLiteral("Ann"));
    prompts->AnswerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmSetup");
        dialog.reject();
    });
    window->mnuSetup->trigger();
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 1u);
}

}  // namespace

namespace {

// Keeping crew members out of their setup is the administrator's, and only while the administrator has a password:
// a crew member signed in with their own password finds Setup open otherwise.
TEST_F(MainWindowCommandsTest, CrewMayNotModifySetupOnlyWhileTheAdministratorHasAPassword) {
    LoadWindow();
    MakeCrewMember(QStringLiteral("Ben"));
    Database().Pilots()->Item(QStringLiteral("Ben"))->SetPassword(QStringLiteral("demo"));
    auto options = Database().Options();
    options->setAllowCrewToModifySetupOptions(false);
    options->Save();
    // The first pass runs with no administrator password and expects Setup enabled; the second
    // sets "boss" and expects it disabled and labelled "(Admin only)". Ben signs in anew in each
    // pass, after the password has changed, so that the menu is judged on a fresh opening.
    for (const QString& administrator : {QString(), QStringLiteral("boss")}) {
        Database().Administrator()->SetPassword(administrator);
        AnswerPassword(QStringLiteral("demo"));
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ben"), false, false));
        const bool open = administrator.isEmpty();
        EXPECT_EQ(window->mnuSetup->isEnabled(), open) << administrator.toStdString();
        EXPECT_EQ(window->mnuSetup->text(), open ? "&Setup" : "&Setup (Admin only)") << administrator.toStdString();
    }
}

}  // namespace
