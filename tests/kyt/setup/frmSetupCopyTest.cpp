/*
 * Opens the copy-settings dialog on one crew member's settings, ticks boxes, picks a group,
 * presses OK and then reads the other crew members' settings back from the test database to see
 * what was copied. The source is often changed in memory without being saved, so a new value found
 * at a target must have come through the dialog. Prompts are scripted: an answer is handed to
 * prompts before the click that raises the message, and its record is checked afterwards. Stored
 * reads settings, Store changes and saves them, and Open has to run before a test touches dialog.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "kyt/app/CopySettingsWindow.h"
#include "kyt/setup/SetupCopySettingsWindow.h"
#include "kyt/setup/frmSetupCopy.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class frmSetupCopyTest : public kyttest::KytWidgetTest {
protected:
    // The tests count on a call here not handing back an object changed earlier but unsaved: after
    // a source is set to 45 and copied, Ann still reads 21.
    std::shared_ptr<kytdb::PilotSettings> Stored(const QString& who) {
        return Database().Pilots()->Item(who)->Settings();
    }

    // Reads the settings, lets the callable alter them through a reference and saves, so that a
    // later Stored call sees the change. A bare change to the result of Stored would stay in
    // memory.
    template <typename Change>
    void Store(const QString& who, Change change) {
        const auto settings = Stored(who);
        change(*settings);
        settings->Save();
    }

    // This overload hides the base class's one-argument MakeCrewMember, which is why tests that
    // set no group call that one with the KytWidgetTest:: prefix.
    void MakeCrewMember(const QString& who, kytdb::CrewGroupType group) {
        KytWidgetTest::MakeCrewMember(who);
        Store(who, [&](kytdb::PilotSettings& s) { s.setCrewGroup(Database().CrewGroups()->Item(group)); });
    }

    // The dialog on the crew member's settings as the setup dialog hands them over: read, then changed in memory.
    frmSetupCopy& Open(std::shared_ptr<kytdb::PilotSettings> source) {
        // A second Open destroys the previous dialog, so a reference or box pointer taken from it
        // must not be used afterwards.
        dialog = std::make_unique<frmSetupCopy>();
        dialog->Initialize(std::move(source));
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    // The order is a rule of the tests: index 0 is Regulation, 1 to 8 are the totals it ticks, 9
    // to 12 stand on their own and 13 is the hidden Duty Units box. The captions are paired by the
    // same index, and loops compare against 8, so a new box has to be placed with both in mind.
    std::vector<QCheckBox*> Boxes() const {
        return {dialog->chkCopyRegulation,
                dialog->chkCopyDutyTotals,
                dialog->chkCopyAircraftTypeTotals,
                dialog->chkCopyFlightTotals,
                dialog->chkCopySectors,
                dialog->chkCopyFlightTakeoffsAndLandingsTotals,
                dialog->chkCopyInstrumentTotals,
                dialog->chkCopyNightFlightTotals,
                dialog->chkCopyNightFlightTakeoffsAndLandingsTotals,
                dialog->chkCopyInstrumentApproaches,
                dialog->chkCopyBaseLocation,
                dialog->chkCopyCurrencyCheckNames,
                dialog->chkCopyCurrencyDaysNotice,
                dialog->chkCopyDutyUnits};
    }

    std::unique_ptr<frmSetupCopy> dialog;
};

TEST_F(frmSetupCopyTest, TheDialogOpensOnEveryoneWithNothingTicked) {
    KytWidgetTest::MakeCrewMember(QStringLiteral("Ann"));
    Open(Stored(QStringLiteral("Ann")));
    EXPECT_EQ(dialog->windowTitle(), "Copy Settings");
    EXPECT_EQ(dialog->lblCrewGroup->text(), "Copy the setup to all other crew in group:");
    QStringList groups;
    for (int i = 0; i < dialog->cmbCrewGroup->count(); ++i) groups << dialog->cmbCrewGroup->itemText(i);
    EXPECT_EQ(groups, QStringList({"Everyone", "Pilots", "Crew", "Engineers"}));
    EXPECT_EQ(dialog->cmbCrewGroup->currentText(), "Everyone");
    const QStringList captions{"Regulation",
                               "Duty Totals (Days and Max Hours)",
                               "Aircraft Type Totals",
                               "Flight Totals (Days and Max Hours)",
                               "Sectors Totals",
                               "Flight Takeoffs and Landings Totals",
                               "Instrument Totals",
                               "Night Flight Totals",
                               "Night Flight Takeoffs and Landings Totals",
                               "Instrument Checks",
                               "Base Location",
                               "Currency Check Names",
                               "Currency Checks Advanced Days Notice",
                               "Duty Units"};
    const auto boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->text(), captions[static_cast<int>(i)]);
        EXPECT_FALSE(boxes[i]->isChecked());
        EXPECT_EQ(boxes[i]->isVisible(), boxes[i] != dialog->chkCopyDutyUnits);
        // The rule set's totals stand indented under "Regulation".
        EXPECT_EQ(boxes[i]->x() > dialog->chkCopyRegulation->x(), i >= 1 && i <= 8) << i;
    }
    EXPECT_EQ(dialog->cmdOK->text(), "Copy Settings");
    Screenshot(*dialog, "frmSetupCopy");
}

TEST_F(frmSetupCopyTest, RegulationTicksItsTotalsAndUntickingLeavesThem) {
    KytWidgetTest::MakeCrewMember(QStringLiteral("Ann"));
    Open(Stored(QStringLiteral("Ann")));
    dialog->chkCopyRegulation->click();
    const auto boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->isChecked(), i <= 8) << i;
    dialog->chkCopyRegulation->click();
    // Starts at 1 because box 0 has just been unticked; the totals it ticked must outlast it.
    for (size_t i = 1; i <= 8; ++i) EXPECT_TRUE(boxes[i]->isChecked()) << i;
    dialog->chkCopySectors->click();
    EXPECT_FALSE(dialog->chkCopySectors->isChecked());
}

TEST_F(frmSetupCopyTest, NothingTickedOrNoToTheQuestionCopiesNothing) {
    MakeCrewMember(QStringLiteral("Ann"), kytdb::dbCrewGroupPilots);
    MakeCrewMember(QStringLiteral("Bob"), kytdb::dbCrewGroupPilots);
    const auto source = Stored(QStringLiteral("Ann"));
    source->setCurrencyCheckPriorDaysNotice(45);
    Open(source);
    prompts->AnswerMessage(kytOK);
    dialog->cmdOK->click();
    EXPECT_EQ(prompts->Records().back().text, "Please select one or more options to copy and then try again.");
    EXPECT_EQ(prompts->Records().back().icon, kytExclamation);
    EXPECT_TRUE(dialog->isVisible());

    struct Case {
        QString group;
        QString question;
    };
    const std::vector<Case> cases{
        {"Everyone", "Are you sure you want to copy the selected settings to everyone except yourself?"},
        {"Pilots", "Are you sure you want to copy the selected settings to all pilots except yourself?"},
        {"Crew", "Are you sure you want to copy the selected settings to all crew except yourself?"},
        {"Engineers", "Are you sure you want to copy the selected settings to all engineers except yourself?"},
    };
    // Ticked once for the whole loop: answering No leaves the dialog open with its ticks, so a
    // second click would clear the box again.
    dialog->chkCopyCurrencyDaysNotice->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        dialog->cmbCrewGroup->setCurrentText(c.group);
        prompts->AnswerMessage(kytNo);
        dialog->cmdOK->click();
        const PromptRequest& asked = prompts->Records().back();
        EXPECT_EQ(asked.text, c.question);
        EXPECT_EQ(asked.icon, kytQuestion);
        EXPECT_EQ(asked.buttons, kytYesNo);
        EXPECT_EQ(asked.defaultButton, 2);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(Stored(QStringLiteral("Bob"))->CurrencyCheckPriorDaysNotice(), 21);
}

TEST_F(frmSetupCopyTest, TheRegulationAloneKeepsTheTargetsTotalsAndATotalAloneMakesThemCustom) {
    MakeCrewMember(QStringLiteral("Ann"), kytdb::dbCrewGroupPilots);
    MakeCrewMember(QStringLiteral("Bob"), kytdb::dbCrewGroupPilots);
    Store(QStringLiteral("Ann"), [](kytdb::PilotSettings& s) { s.SetupForRegulation(kytdb::dbCAO481Appendix4); });
    const int16_t annDays = Stored(QStringLiteral("Ann"))->DutyTotal(1)->Days();
    struct Case {
        const char* what;
        // Pointers to members, not to boxes, because a round opens a new dialog and the boxes of
        // the last one are gone.
        std::vector<QCheckBox * frmSetupCopy::*> ticks;
        kytdb::CAOSetupEnum regulation;
        int16_t days;
    };
    // Bob starts both rounds on Appendix 1 with 13 days. Regulation alone gives him Ann's rule set
    // and leaves the 13; duty totals alone give him Ann's days, and his regulation then becomes
    // dbGenericRegulation instead of staying Appendix 1.
    const std::vector<Case> cases{
        {"regulation alone", {&frmSetupCopy::chkCopyRegulation}, kytdb::dbCAO481Appendix4, 13},
        {"duty totals alone", {&frmSetupCopy::chkCopyDutyTotals}, kytdb::dbGenericRegulation, annDays},
    };
    // If Ann's days were 13 too, the two outcomes could not be told apart.
    ASSERT_NE(annDays, 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts Bob back to the same start, since the round before has saved its copy into his
        // settings.
        Store(QStringLiteral("Bob"), [](kytdb::PilotSettings& s) {
            s.SetupForRegulation(kytdb::dbCAO481Appendix1);
            s.DutyTotal(1)->setDays(13);
        });
        Open(Stored(QStringLiteral("Ann")));
        for (auto tick : c.ticks) (dialog.get()->*tick)->click();
        // "Regulation" ticks the totals; the case wants it alone.
        if (c.ticks.front() == &frmSetupCopy::chkCopyRegulation) {
            // Regulation is already ticked, so this changes the totals alone: they go back to
            // unticked while it stays on.
            for (QCheckBox* box : Boxes()) box->setChecked(box == dialog->chkCopyRegulation);
        }
        prompts->AnswerMessage(kytYes);
        dialog->cmdOK->click();
        EXPECT_FALSE(dialog->isVisible());
        const auto bob = Stored(QStringLiteral("Bob"));
        EXPECT_EQ(bob->CAOSetup(), c.regulation);
        EXPECT_EQ(bob->DutyTotal(1)->Days(), c.days);
    }
}

TEST_F(frmSetupCopyTest, TheGroupChosenGetsTheCopyAndTheSourceIsLeftOut) {
    MakeCrewMember(QStringLiteral("Ann"), kytdb::dbCrewGroupCrew);
    MakeCrewMember(QStringLiteral("Bob"), kytdb::dbCrewGroupCrew);
    MakeCrewMember(QStringLiteral("Cy"), kytdb::dbCrewGroupEngineers);
    MakeCrewMember(QStringLiteral("Di"), kytdb::dbCrewGroupPilots);
    struct Case {
        QString group;
        std::vector<int> days;  // Ann, Bob, Cy, Di after the copy
    };
    // Ann is in Crew herself but stays at 21 in both rounds, as the source is left out. The first
    // round sends 45 to Crew, which reaches Bob; the second sends 46 to Everyone, which overwrites
    // Bob's 45 and reaches Cy and Di.
    const std::vector<Case> cases{
        {"Crew", {21, 45, 21, 21}},
        {"Everyone", {21, 46, 46, 46}},
    };
    int notice = 45;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        const auto source = Stored(QStringLiteral("Ann"));
        // The post-increment gives 45 in the first round and 46 in the second, so a value left
        // from the first cannot pass for a new copy.
        source->setCurrencyCheckPriorDaysNotice(static_cast<int16_t>(notice++));
        Open(source);
        dialog->cmbCrewGroup->setCurrentText(c.group);
        dialog->chkCopyCurrencyDaysNotice->click();
        prompts->AnswerMessage(kytYes);
        dialog->cmdOK->click();
        const QStringList crew{"Ann", "Bob", "Cy", "Di"};
        for (int i = 0; i < crew.size(); ++i) {
            EXPECT_EQ(Stored(crew[i])->CurrencyCheckPriorDaysNotice(), c.days[static_cast<size_t>(i)])
                << crew[i].toStdString();
        }
    }
}

// A crew member another program has open keeps their settings file as that program left it, and the user is told.
TEST_F(frmSetupCopyTest, ACrewMemberOpenInAnotherProgramIsSkippedAndNamed) {
    for (const char* who : {"Ann", "Bob", "Cy"}) MakeCrewMember(QString::fromLatin1(who), kytdb::dbCrewGroupPilots);
    const QString bobFile = DataFolder() + QStringLiteral("Bob.60C");
    const QByteArray bobBefore = kyttest::ReadAll(bobFile);
    // Stands for the other program; it has to hold the lock until OK has finished, so it lives to
    // the end of the test.
    kyttest::CrewLockHolder other(DataFolder(), QStringLiteral("Bob"));
    ASSERT_TRUE(other.Held());
    const auto source = Stored(QStringLiteral("Ann"));
    source->setCurrencyCheckPriorDaysNotice(45);
    Open(source);
    dialog->chkCopyCurrencyDaysNotice->click();
    // Two answers are handed over in the order the prompts come: Yes to the question, then OK to
    // the message about Bob.
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    dialog->cmdOK->click();
    const PromptRequest& told = prompts->Records().back();
    // The name of the computer stands between the two checked parts and varies with the machine,
    // so the text is matched by its start and end.
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("'Bob' is in use on the computer '"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.endsWith(QStringLiteral("': his settings were not copied"))) << told.text.toStdString();
    EXPECT_EQ(told.icon, kytExclamation);
    EXPECT_EQ(kyttest::ReadAll(bobFile), bobBefore);
    EXPECT_EQ(Stored(QStringLiteral("Cy"))->CurrencyCheckPriorDaysNotice(), 45);
}

// In a folder this program may only view, OK says so and what to do instead of asking, and nothing is copied.
TEST_F(frmSetupCopyTest, AFolderOnlyViewedIsToldBeforeTheQuestion) {
    for (const char* who : {"Ann", "Bob"}) MakeCrewMember(QString::fromLatin1(who), kytdb::dbCrewGroupPilots);
    const QByteArray bobBefore = kyttest::ReadAll(DataFolder() + QStringLiteral("Bob.60C"));
    const auto source = Stored(QStringLiteral("Ann"));
    source->setCurrencyCheckPriorDaysNotice(45);
    Open(source);
    dialog->chkCopyCurrencyDaysNotice->click();
    prompts->AnswerMessage(kytOK);
    {
        // The braces limit the refusal to the click, so it has ended before the checks below run.
        const kyttest::FolderRefusingWrites refusing(DataFolder());
        dialog->cmdOK->click();
    }
    ASSERT_EQ(prompts->Records().size(), 1u) << "no question";
    const PromptRequest& told = prompts->Records().back();
    EXPECT_EQ(told.text, kyttest::ViewOnlyChangeText(DataFolder()));
    EXPECT_EQ(told.title, "Copy Settings");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + QStringLiteral("Bob.60C")), bobBefore);
}

TEST_F(frmSetupCopyTest, OtherWindowsReachTheDialogThroughItsSeamWithCheckNamesTicked) {
    KytWidgetTest::MakeCrewMember(QStringLiteral("Ann"));
    SetupCopySettingsWindow window;
    EXPECT_TRUE(window.IsAvailable());
    bool shown = false;
    // Runs while the dialog is open inside Show, and has to close it, because a modal dialog
    // returns to its caller once it is closed.
    prompts->AnswerModal([&](QDialog& opened) {
        auto& copy = dynamic_cast<frmSetupCopy&>(opened);
        shown = true;
        for (QCheckBox* box : {copy.chkCopyRegulation, copy.chkCopyCurrencyCheckNames, copy.chkCopyBaseLocation}) {
            EXPECT_EQ(box->isChecked(), box == copy.chkCopyCurrencyCheckNames) << box->text().toStdString();
        }
        copy.reject();
    });
    // The last argument asks for Currency Check Names to be ticked at the start; the callback
    // checks that Regulation and Base Location are not.
    window.Show(nullptr, Stored(QStringLiteral("Ann")), true);
    // Without this check the test would pass when no dialog opened, as the callback's own checks
    // would not have run.
    EXPECT_TRUE(shown);
}

}  // namespace
