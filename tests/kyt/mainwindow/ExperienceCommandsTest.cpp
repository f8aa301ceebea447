/*
 * Checks that the commands for the experience windows open the right dialog, and when a warning
 * comes first. A test saves Ann's dates, opens her, queues answers in prompts and only then
 * triggers an action, because the answers are used while the command runs. The records kept by
 * prompts then show how many messages and dialogs appeared.
 */
#include <QAction>
#include <QDialog>
#include <QMenu>

#include "kyt/mainwindow/frmMain.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"

using namespace kyt;

namespace {

// The main window's commands that open the summary of experience and past experience windows.
class ExperienceCommandsTest : public kyttest::MainWindowTest {
protected:
    // Ann opens on Sunday 10 March 2024, with her past experience complete at the end of the reference date.
    void OpenAnn(const QDate& referenceDate) {
        LoadWindow();
        MakeCrewMember(QStringLiteral("Ann"));
        auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
        // Both dates are saved before OpenPilot, so she opens with them already stored.
        settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
        settings->setPastExperienceReferenceDate(kytdb::OleDate::FromDate(referenceDate));
        settings->Save();
        const bool skip = true;
        ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), skip, false));
        window->Form_Activate();
    }
    // Queues the check for the next dialog, so call it before the trigger. The lambda copies the
    // name pointer, not its text, so pass a literal. Rejecting the dialog lets the command return.
    void ExpectWindow(const char* name, const QString& caption) {
        prompts->AnswerModal([name, caption](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), name);
            EXPECT_EQ(dialog.windowTitle(), caption);
            dialog.reject();
        });
    }
    static const QString kWarning;
    // Built from the working date, not the reference date, so both tests expect the same caption.
    const QString kSummary = "Summary of Experience - Ann as at " + DisplayFormat::MediumDate(QDate(2024, 3, 10));
};

const QString ExperienceCommandsTest::kWarning = QStringLiteral(
    "Viewing the Summary of Experience before the completed hours reference date (in the Past "
    "Experience window) will produce incorrect results.To view the Summary of Experience for another "
    "date change the Work Date in the 'Kyt' window and then reload the Summary Of Experience "
    "window.\n\nDo you still want to view the Summary of Experience window?");

TEST_F(ExperienceCommandsTest, TheMenuCommandsOpenTheirWindowsOnTheWorkingDate) {
    OpenAnn(QDate(2024, 3, 10));
    ExpectWindow("frmPilotExperienceSummary", kSummary);
    window->mnuSummaryOfExperience->trigger();
    ExpectWindow("frmPilotExperienceSummary", kSummary);
    window->ToolbarButton("AircraftCheck")->trigger();
    ExpectWindow("frmPilotPastExperience", "Past Experience - Ann");
    window->mnuPastExperience->trigger();
    // The name and caption checks run only inside a dialog, so this count catches a command that
    // opened nothing.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 3u);
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Message).empty())
        << "a working date on the reference date is no warning";
}

TEST_F(ExperienceCommandsTest, BeforeTheReferenceDateTheSummaryAsksFirstExceptFromTheReportsMenu) {
    // The reference date is one day after the working date of 10 March, which brings up the
    // warning.
    OpenAnn(QDate(2024, 3, 11));
    prompts->AnswerMessage(kytNo);
    window->mnuSummaryOfExperience->trigger();
    // One record in all means that answering No opened no window; the assertion also guards the
    // front() calls below.
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records().front().text, kWarning);
    EXPECT_EQ(prompts->Records().front().icon, kytCritical);
    EXPECT_EQ(prompts->Records().front().buttons, kytYesNo);

    prompts->AnswerMessage(kytYes);
    ExpectWindow("frmPilotExperienceSummary", kSummary);
    window->mnuSummaryOfExperience->trigger();

    prompts->SetPrinterNames({"Office"});
    const auto datesAsked = [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmPrint");
        dialog.reject();
    };
    // No dialog answer is queued here, as No should end the command at the message.
    prompts->AnswerMessage(kytNo);
    window->PrintDropDown()->actions()[2]->trigger();
    prompts->AnswerModal(datesAsked);
    window->mnuReport->Item(3)->trigger();
    prompts->AnswerModal(datesAsked);
    window->PrintDropDown()->actions()[3]->trigger();
    // Three messages: No, Yes, No. Three dialogs: the summary after Yes, then frmPrint twice
    // without a question.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 3u);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 3u);
}

}  // namespace
