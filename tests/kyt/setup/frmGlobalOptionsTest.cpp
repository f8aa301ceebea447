/*
 * Exercises the options dialog that sets up all crew members at once and holds the setting that
 * lets crew change their own setup. Each test prepares pilots or options in the database, opens
 * the dialog, queues the answers in the order of the questions, clicks, and reads the result back
 * from the database. Applying a rule set closes the dialog and stores the check box too, while the
 * Part 61 button leaves it open and can be spent only once per opening. The helpers fetch settings
 * by name each time, so the checks do not lean on objects a test already holds.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "kyt/setup/frmGlobalOptions.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

class frmGlobalOptionsTest : public kyttest::KytWidgetTest {
protected:
    std::shared_ptr<kytdb::PilotSettings> Stored(const QString& who) {
        return Database().Pilots()->Item(who)->Settings();
    }

    // Replaces any dialog from an earlier call, so a test that opens twice gets a button and a
    // check box in their starting state.
    frmGlobalOptions& Open() {
        dialog = std::make_unique<frmGlobalOptions>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    bool AllowCrew() { return Database().Options()->AllowCrewToModifySetupOptions(); }

    std::unique_ptr<frmGlobalOptions> dialog;
};

TEST_F(frmGlobalOptionsTest, TheDialogOffersTheRuleSetsAndCaptionsTheButtonWithTheChoice) {
    auto options = Database().Options();
    options->setAllowCrewToModifySetupOptions(true);
    options->Save();
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Options");
    EXPECT_EQ(dialog->tabMain->tabText(0), "Regulations");
    EXPECT_EQ(dialog->tabMain->tabText(1), "Misc");
    EXPECT_EQ(dialog->tabMain->currentIndex(), 0);
    QStringList rules;
    for (int i = 0; i < dialog->cmbRegulation->count(); ++i) rules << dialog->cmbRegulation->itemText(i);
    // The comparison covers order as well as content, and the caption checks below rely on it:
    // index 0 is Appendix 1 and index 3 is Appendix 5. The generic rule set is not on offer.
    EXPECT_EQ(rules, QStringList({"CAO 48.1 Appendix 1", "CAO 48.1 Appendix 4", "CAO 48.1 Appendix 4B",
                                  "CAO 48.1 Appendix 5", "CAO 48.1 Appendix 5A", "CAO 48.1 Appendix 6"}));
    EXPECT_EQ(dialog->cmdApplyRegulation->text(), "Setup all Pilots for CAO 48.1 Appendix 1");
    dialog->cmbRegulation->setCurrentIndex(3);
    EXPECT_EQ(dialog->cmdApplyRegulation->text(), "Setup all Pilots for CAO 48.1 Appendix 5");
    EXPECT_EQ(dialog->cmdPart61RegulationsConfiguration->text(), "Setup all Pilots for Part 61 Regulations");
    EXPECT_TRUE(dialog->chkAllowCrewToModifySetup->isChecked());
    Screenshot(*dialog, "frmGlobalOptions-Regulations");
    dialog->tabMain->setCurrentIndex(1);
    Screenshot(*dialog, "frmGlobalOptions-Misc");
}

// Ann and Bob start from different rule sets, so reaching the same one shows that both were
// changed.
TEST_F(frmGlobalOptionsTest, ARuleSetIsAppliedToEveryCrewMemberWithItsTotalsAndTheBoxIsKept) {
    for (const char* who : {"Ann", "Bob"}) MakeCrewMember(QString::fromLatin1(who));
    auto ann = Stored(QStringLiteral("Ann"));
    ann->SetupForRegulation(kytdb::dbGenericRegulation);
    ann->DutyTotal(1)->setDays(13);
    ann->Save();
    auto bob = Stored(QStringLiteral("Bob"));
    bob->SetupForRegulation(kytdb::dbCAO481Appendix1);
    bob->Save();
    // A second settings object for Ann, set up for the target rule set but never saved. It
    // supplies the expected totals without touching the database.
    const auto expected = Stored(QStringLiteral("Ann"));
    expected->SetupForRegulation(kytdb::dbCAO481Appendix6);
    // The 13 days given to Ann must differ from what the rule set brings, or the later check could
    // not tell replaced totals from untouched ones.
    ASSERT_NE(expected->DutyTotal(1)->Days(), 13);
    auto options = Database().Options();
    options->setAllowCrewToModifySetupOptions(false);
    options->Save();

    Open();
    dialog->cmbRegulation->setCurrentText(QStringLiteral("CAO 48.1 Appendix 6"));
    // The box is ticked without pressing OK, so the check at the end shows that applying a rule
    // set stores it as well.
    dialog->chkAllowCrewToModifySetup->setChecked(true);
    // Two answers for two prompts: Yes to the question, then OK to the confirmation that follows
    // the change.
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    dialog->cmdApplyRegulation->click();
    const auto& records = prompts->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text,
              "Are you sure you want to change the settings for all pilots to use 'CAO 48.1 "
              "Appendix 6' duty and flight hour settings?");
    EXPECT_EQ(records[0].defaultButton, 1);
    EXPECT_EQ(records[1].text, "The settings have been successfully changed.");
    EXPECT_EQ(records[1].icon, kytInformation);
    EXPECT_FALSE(dialog->isVisible());
    for (const char* who : {"Ann", "Bob"}) {
        const auto settings = Stored(QString::fromLatin1(who));
        EXPECT_EQ(settings->CAOSetup(), kytdb::dbCAO481Appendix6) << who;
        EXPECT_EQ(settings->DutyTotal(1)->Days(), expected->DutyTotal(1)->Days()) << who;
    }
    EXPECT_TRUE(AllowCrew());
}

TEST_F(frmGlobalOptionsTest, NoToTheQuestionChangesNothingAndNoCrewStillTellsTheChange) {
    MakeCrewMember(QStringLiteral("Ann"));
    Open();
    prompts->AnswerMessage(kytNo);
    dialog->cmdApplyRegulation->click();
    // After No the dialog stays open and the pilot keeps the generic rule set.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("Ann"))->CAOSetup(), kytdb::dbGenericRegulation);

    // Removes the only crew member this test made, so the change has nobody to apply to. The
    // confirmation must appear all the same.
    Database().Pilots()->Delete(Database().Pilots()->Item(QStringLiteral("Ann")));
    Open();
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    dialog->cmdApplyRegulation->click();
    EXPECT_EQ(prompts->Records().back().text, "The settings have been successfully changed.");
}

TEST_F(frmGlobalOptionsTest, Part61ChangesOnlyThoseNotYetChangedAndOnceAnOpening) {
    for (const char* who : {"Ann", "Bob", "Cy"}) MakeCrewMember(QString::fromLatin1(who));
    // Bob is changed beforehand, which is why the list of updated pilots later names only Ann and
    // Cy.
    Database().Pilots()->Item(QStringLiteral("Bob"))->UpgradePart61Data();

    Open();
    // No to the first question leaves the button usable, so the same dialog can ask again.
    prompts->AnswerMessage(kytNo);
    dialog->cmdPart61RegulationsConfiguration->click();
    EXPECT_TRUE(dialog->cmdPart61RegulationsConfiguration->isEnabled());
    EXPECT_EQ(prompts->Records().back().defaultButton, 2);

    // Yes to the first question spends the button, whatever the second answer.
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytNo);
    dialog->cmdPart61RegulationsConfiguration->click();
    EXPECT_FALSE(dialog->cmdPart61RegulationsConfiguration->isEnabled());
    EXPECT_EQ(prompts->Records().back().text,
              "Do you want to also update each pilot's instrument approaches, resetting CDI 2D for a DGA and Azimuth "
              "2D for an RNAV? This only applies to Australian Part 61 rules. \r\n\r\nWARNING: CANNOT BE UNDONE!");
    // No to the second question cancels the whole change, not just the approaches: Ann is still
    // not upgraded.
    EXPECT_FALSE(Stored(QStringLiteral("Ann"))->Part61DataUpgraded());

    // Opening anew brings the button back. Both questions are answered with Yes this time, and the
    // OK is for the list of names.
    Open();
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    dialog->cmdPart61RegulationsConfiguration->click();
    EXPECT_EQ(prompts->Records().back().text, "The following pilots have been updated: Ann, Cy");
    EXPECT_EQ(prompts->Records().back().icon, kytInformation);
    EXPECT_TRUE(dialog->isVisible());
    for (const char* who : {"Ann", "Bob", "Cy"}) EXPECT_TRUE(Stored(QString::fromLatin1(who))->Part61DataUpgraded());

    // With everyone changed, the first Yes only greys the button out.
    Open();
    const size_t before = prompts->Records().size();
    prompts->AnswerMessage(kytYes);
    dialog->cmdPart61RegulationsConfiguration->click();
    // Exactly one prompt is added: neither the second question nor a list of pilots follows when
    // nobody is left to change.
    EXPECT_EQ(prompts->Records().size(), before + 1);
    EXPECT_FALSE(dialog->cmdPart61RegulationsConfiguration->isEnabled());
}

TEST_F(frmGlobalOptionsTest, OKStoresTheBoxAndCancelDoesNot) {
    auto options = Database().Options();
    options->setAllowCrewToModifySetupOptions(false);
    options->Save();
    Open();
    EXPECT_FALSE(dialog->chkAllowCrewToModifySetup->isChecked());
    dialog->chkAllowCrewToModifySetup->setChecked(true);
    dialog->cmdCancel->click();
    EXPECT_FALSE(AllowCrew());
    // The second dialog starts from the stored value, which is still off after Cancel, so a single
    // click on the caption turns the box on.
    Open();
    // The caption beside the box ticks it as a check box's own caption does.
    QTest::mouseClick(dialog->lblAllowCrewToModifySetup, Qt::LeftButton);
    EXPECT_TRUE(dialog->chkAllowCrewToModifySetup->isChecked());
    dialog->cmdOK->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(AllowCrew());
}

}  // namespace
