/*
 * Runs the setup dialog through its own widgets and then checks what was stored, not only what was
 * shown. A test usually seeds a crew member's settings with Store, shows the dialog with Open,
 * changes widgets, and ends it with PressOK or a click on Cancel. Results are read back through
 * Stored, or through Record where the raw values matter. The tests share the fixture's crew member
 * name and its one current dialog, which the next Open replaces. Answers to message boxes and
 * modal windows are queued in prompts before the action that raises them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "kyt/dialogs/BaseLocation.h"
#include "kyt/setup/DutyTotalsGrid.h"
#include "kyt/setup/frmSetup.h"
#include "kyt/setup/frmSetupCopy.h"
#include "kyt/setup/frmSetupRegulation.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytCommon.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotAircraftTypeSetKYT.h"
#include "kytdb/settings/PilotDetails.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsDutyTotal.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

// Takes the text from the library's own regulation list, so a test can pick a rule set in the
// combo box by its enum value.
QString Choice(kytdb::CAOSetupEnum setup) {
    return kytdb::KytCommon::GetRegulationChoices()->Description(setup);
}

class frmSetupTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        name = MakeCrewMember(QStringLiteral("Ann"));
    }

    // An empty who means the fixture's own crew member. Some tests change one result without
    // saving it and compare it with another, so they rely on separate calls giving separate
    // settings objects.
    std::shared_ptr<kytdb::PilotSettings> Stored(const QString& who = QString()) {
        return Database().Pilots()->Item(who.isEmpty() ? name : who)->Settings();
    }

    // Changes the stored settings and saves them.
    template <typename Change>
    void Store(Change change, const QString& who = QString()) {
        // Held in a local so that the change and the Save act on the same object.
        const auto settings = Stored(who);
        change(*settings);
        settings->Save();
    }

    // Assigning the new dialog destroys the previous one, so references to its widgets must not be
    // kept across calls. Making the window active gives its boxes keyboard focus, which the tests
    // using focusWidget or key clicks need. With usedAdminPassword set, the Copy Settings button
    // is enabled.
    frmSetup& Open(bool usedAdminPassword = false) {
        dialog = std::make_unique<frmSetup>();
        dialog->Initialize(Database().Pilots()->Item(name), usedAdminPassword);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    // Both conditions count: a refused OK leaves the dialog visible, while a cancelled dialog is
    // hidden too but has the result Rejected.
    bool PressOK() {
        dialog->cmdOK->click();
        return !dialog->isVisible() && dialog->result() == QDialog::Accepted;
    }

    // The settings record as the file holds it, past what the library's views make of it.
    std::shared_ptr<kytdb::SetupOptionsAll> Record() { return kytdb::SetupOptionsCache::GetSetupOptions(name); }

    // Serves both as the key into Pilots and as the base name of the crew member's .60C file.
    QString name;
    // Stays alive after it is closed, so its result and widgets can still be read.
    std::unique_ptr<frmSetup> dialog;
};

TEST_F(frmSetupTest, TheDialogOpensOnLogbookWithTheHiddenPagesLeftOut) {
    Store([](kytdb::PilotSettings& s) {
        // Only the second title is set, so the grid checks below can tell a title in the right row
        // from one that has slipped.
        s.setInstructorTitle(2, QStringLiteral("Check Captain"));
        s.SetupForRegulation(kytdb::dbCAO481Appendix4);
    });
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Ann Setup");
    // Hidden pages still count as tabs, so five captions are expected and the page constants can
    // be used as indexes. The trailing spaces belong to the expected texts.
    const QStringList captions{"Personal Details ", "Options ", "Aircraft", "Flight Hours ", "Logbook "};
    ASSERT_EQ(dialog->SSTabSetup->count(), captions.size());
    for (int page = 0; page < captions.size(); ++page) {
        EXPECT_EQ(dialog->SSTabSetup->tabText(page), captions[page]);
        EXPECT_EQ(dialog->SSTabSetup->isTabVisible(page),
                  page != frmSetup::kAircraftPage && page != frmSetup::kFlightHoursPage);
    }
    EXPECT_EQ(dialog->SSTabSetup->currentIndex(), frmSetup::kLogbookPage);
    QStringList regulations;
    for (int i = 0; i < dialog->cmbRegulations->count(); ++i) regulations << dialog->cmbRegulations->itemText(i);
    EXPECT_EQ(regulations,
              QStringList({"(Custom)", "CAO 48.1 Appendix 1", "CAO 48.1 Appendix 4", "CAO 48.1 Appendix 4B",
                           "CAO 48.1 Appendix 5", "CAO 48.1 Appendix 5A", "CAO 48.1 Appendix 6"}));
    EXPECT_EQ(dialog->cmbRegulations->currentText(), "CAO 48.1 Appendix 4");
    EXPECT_EQ(dialog->cmbOpenToRecord->itemText(0), "Lastest Record by Date");
    EXPECT_EQ(dialog->cmbOpenToRecord->itemText(1), "Today");
    EXPECT_EQ(dialog->cmbCrewGroup->count(), 3);
    EXPECT_EQ(dialog->cmbCrewGroup->currentText(), "Pilots");
    // Nothing was stored for this box, so it shows the default notice of 21 days.
    EXPECT_EQ(dialog->txtDaysAdvance->text(), "21");
    EXPECT_EQ(dialog->txtDetails(1)->maxLength(), 80);
    // Grid rows and columns count from 1: column 1 holds the fixed label and column 2 the title
    // that can be edited.
    EXPECT_EQ(dialog->grdInstructorTitles->RowCount(), 3);
    EXPECT_EQ(dialog->grdInstructorTitles->CellText(3, 1), "Instructor Title 3:");
    EXPECT_EQ(dialog->grdInstructorTitles->CellText(2, 2), "Check Captain");
    EXPECT_EQ(dialog->grdInstructorTitles->CellMaxLength(2, 2), 50);
    EXPECT_FALSE(dialog->grdInstructorTitles->CellEditable(2, 1));
    EXPECT_EQ(dialog->cmbAircraftSelection->currentText(), "Aircraft 1");
    EXPECT_FALSE(dialog->cmdCopySettings->isEnabled());
    Screenshot(*dialog, "frmSetup-Logbook");
    for (int page : {frmSetup::kPersonalDetailsPage, frmSetup::kOptionsPage}) {
        dialog->SSTabSetup->setCurrentIndex(page);
        Screenshot(*dialog, QStringLiteral("frmSetup-page%1").arg(page));
    }
    dialog->close();
    Open(true);
    EXPECT_TRUE(dialog->cmdCopySettings->isEnabled());
}

TEST_F(frmSetupTest, TheDaysNoticeIsRoundedAndNothingSensibleGivesTheDefault) {
    // Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. Leading digits are enough, so
    // "12a" gives 12. Text without a number, zero, negatives, 0.4 (which rounds to 0) and 1e9 give
    // the default of 21, while 999 is still accepted.
    const std::vector<std::pair<QString, int>> cases{
        {"", 21}, {"0", 21},   {"-3", 21},  {"x", 21},   {"2.5", 2},   {"3.5", 4},
        {"7", 7}, {"12a", 12}, {"0.4", 21}, {"1e9", 21}, {"999", 999},
    };
    for (const auto& [typed, saved] : cases) {
        SCOPED_TRACE(typed.toStdString());
        // Each round starts from what the round before saved. "0.4" follows "12a", so its 21 has
        // to replace a stored 12, which shows that the default is written and the old value is not
        // just kept.
        Open();
        dialog->txtDaysAdvance->setText(typed);
        ASSERT_TRUE(PressOK());
        EXPECT_EQ(Stored()->CurrencyCheckPriorDaysNotice(), saved);
    }
}

TEST_F(frmSetupTest, TheCrewGroupShownIsTheCrewMembersOwnAndEveryoneIsKept) {
    struct Case {
        kytdb::CrewGroupType stored;
        QString shown;
        QString picked;  // empty: left alone
        kytdb::CrewGroupType saved;
    };
    // The combo box has no entry for the group of everyone, so it shows blank. The first case
    // checks that OK with the blank left alone keeps that group instead of saving one of the
    // listed ones.
    const std::vector<Case> cases{
        {kytdb::dbCrewGroupAll, "", "", kytdb::dbCrewGroupAll},
        {kytdb::dbCrewGroupAll, "", "Crew", kytdb::dbCrewGroupCrew},
        {kytdb::dbCrewGroupCrew, "Crew", "", kytdb::dbCrewGroupCrew},
        {kytdb::dbCrewGroupEngineers, "Engineers", "Pilots", kytdb::dbCrewGroupPilots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + "/" + c.picked.toStdString());
        Store([&](kytdb::PilotSettings& s) { s.setCrewGroup(Database().CrewGroups()->Item(c.stored)); });
        Open();
        EXPECT_EQ(dialog->cmbCrewGroup->currentText(), c.shown);
        if (!c.picked.isEmpty()) dialog->cmbCrewGroup->setCurrentText(c.picked);
        ASSERT_TRUE(PressOK());
        EXPECT_EQ(Stored()->CrewGroup()->TheType(), c.saved);
    }
}

TEST_F(frmSetupTest, OKWritesTheShownPagesAndOnlyWhatChangedOnTheHiddenOnes) {
    Store([](kytdb::PilotSettings& s) {
        // Values the boxes cannot show exactly: 1234.56 appears as 1234.6, so writing the box back
        // unchanged would lose 0.04 of an hour's precision. A date box always holds some date, so
        // the stored 0 survives only if an untouched date is not written.
        s.setStartingFlightHours(1234.56);
        s.setStartingFlightHoursReferenceDate(0);
    });
    auto slot1 = Database().Pilots()->Item(name)->AircraftTypesKYT()->Item(1);
    slot1->setTheType(QStringLiteral("B737"));
    slot1->setStartingHours(12.34);
    slot1->Save();
    // The default index is 7, so the default box is unticked for aircraft 1. An OK that wrote that
    // unticked box back would lose the 7. Setting and writing through two Record calls relies on
    // the cache handing out the same object.
    Record()->setAircraftTypeDefaultIndex(7);
    Record()->WriteOptions();

    Open();
    EXPECT_EQ(dialog->txtTotalFlightHrs->text(), "1234.6");
    EXPECT_EQ(dialog->txtStartHours->text(), "12.3");
    EXPECT_FALSE(dialog->chkAircraftDef->isChecked());
    dialog->txtDetails(1)->setText(QStringLiteral("Ann Smith"));
    // The line break typed as \n is expected back as \r\n in the stored address.
    dialog->txtAddress->setPlainText(QStringLiteral("1 Main St\nTown"));
    dialog->chkDisplayReportCertification->setChecked(true);
    dialog->cmbOpenToRecord->setCurrentIndex(1);
    ASSERT_TRUE(PressOK());

    const auto settings = Stored();
    EXPECT_EQ(settings->Details()->FullName(), "Ann Smith");
    EXPECT_EQ(settings->Details()->Address(), "1 Main St\r\nTown");
    EXPECT_TRUE(settings->DisplayReportCertification());
    EXPECT_EQ(settings->OpenToRecord(), kytdb::TodaysRecord);
    EXPECT_EQ(settings->StartingFlightHours(), 1234.56);
    EXPECT_EQ(settings->StartingFlightHoursReferenceDate(), 0.0);
    EXPECT_EQ(Record()->AircraftType(1)->StartHours, 12.34);
    // These slots were never filled or shown, so they must keep an empty name and a zero date and
    // not pick up values from the boxes.
    for (int slot : {2, 3}) {
        EXPECT_TRUE(Record()->AircraftType(slot)->Name.isEmpty()) << slot;
        EXPECT_EQ(Record()->AircraftType(slot)->HoursReferenceDate, 0.0) << slot;
    }
    EXPECT_EQ(Record()->AircraftTypeDefaultIndex(), 7);

    // What the user does change there is written.
    Open();
    dialog->txtTotalFlightHrs->setText(QStringLiteral("1500"));
    dialog->dtpFlightTotalDate->setDate(QDate(2024, 1, 1));
    // The combo box counts from 0 and the slots from 1, so index 1 is aircraft 2.
    dialog->cmbAircraftSelection->setCurrentIndex(1);
    dialog->txtName->setText(QStringLiteral("C208"));
    dialog->chkAircraftDef->setChecked(true);
    // Moving on before OK checks that the boxes of aircraft 2 are kept when it is left, and that
    // aircraft 3, only looked at, stays empty.
    dialog->cmbAircraftSelection->setCurrentIndex(2);
    ASSERT_TRUE(PressOK());
    EXPECT_EQ(Stored()->StartingFlightHours(), 1500.0);
    EXPECT_EQ(Stored()->StartingFlightHoursReferenceDate(), kytdb::OleDate::FromDate(QDate(2024, 1, 1)));
    EXPECT_EQ(Record()->AircraftType(2)->Name, "C208");
    EXPECT_TRUE(Record()->AircraftType(3)->Name.isEmpty());
    EXPECT_EQ(Record()->AircraftType(1)->StartHours, 12.34);
    EXPECT_EQ(Record()->AircraftTypeDefaultIndex(), 2);
}

TEST_F(frmSetupTest, ARegulationChosenThenCancelledLeavesTheStoredOne) {
    Store([](kytdb::PilotSettings& s) {
        s.SetupForRegulation(kytdb::dbGenericRegulation);
        // Set after the rule set is applied, because applying one can bring its own totals. The 13
        // then marks the totals as the user's own.
        s.DutyTotal(1)->setDays(13);
    });
    // Reading inside a lambda closes the file again before the dialog works with it. Comparing the
    // whole content also catches a change in a setting this test does not look at.
    const QByteArray before = [&] {
        QFile file(DataFolder() + name + QStringLiteral(".60C"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    Open();
    dialog->cmbRegulations->setCurrentText(Choice(kytdb::dbCAO481Appendix1));
    dialog->cmdCancel->click();
    EXPECT_EQ(Stored()->CAOSetup(), kytdb::dbGenericRegulation);
    EXPECT_EQ(Stored()->DutyTotal(1)->Days(), 13);
    QFile file(DataFolder() + name + QStringLiteral(".60C"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // With OK the rule set is saved together with its own totals.
    Open();
    dialog->cmbRegulations->setCurrentText(Choice(kytdb::dbCAO481Appendix1));
    ASSERT_TRUE(PressOK());
    // The expected total comes from applying the same rule set to settings that are never saved,
    // so no figure has to be written into the test.
    const auto expected = Stored();
    expected->SetupForRegulation(kytdb::dbCAO481Appendix1);
    EXPECT_EQ(Stored()->CAOSetup(), kytdb::dbCAO481Appendix1);
    EXPECT_EQ(Stored()->DutyTotal(1)->Days(), expected->DutyTotal(1)->Days());
}

TEST_F(frmSetupTest, TheRegulationSetupIsEditableOnlyForTheUsersOwnRuleSet) {
    for (const auto setup : {kytdb::dbGenericRegulation, kytdb::dbCAO481Appendix4}) {
        SCOPED_TRACE(setup);
        Store([&](kytdb::PilotSettings& s) { s.SetupForRegulation(setup); });
        Open();
        // The checks on the regulation window run only if it opens. Without this flag, a button
        // that did nothing would let the test pass.
        bool shown = false;
        prompts->AnswerModal([&](QDialog& window) {
            // The cast to a reference throws if some other window opens, so the wrong window
            // cannot pass unnoticed.
            auto& regulation = dynamic_cast<frmSetupRegulation&>(window);
            shown = true;
            EXPECT_EQ(regulation.windowTitle(), "Ann Setup Regulation");
            EXPECT_EQ(regulation.grdDutyTotals->isEnabled(), setup == kytdb::dbGenericRegulation);
            regulation.reject();
        });
        dialog->cmdRegulationAdvanced->click();
        EXPECT_TRUE(shown);
    }
}

// Enter in a box of the dialog opens no other window: no button of the dialog is its default.
TEST_F(frmSetupTest, EnterInTheDaysInAdvanceBoxOpensNoWindow) {
    // Opened with the admin password so that Copy Settings is enabled and would be able to react
    // to Enter.
    Open(true);
    // The page holding the box is looked up because a box on a page that is not current is not
    // visible and cannot take the focus.
    for (int page = 0; page < dialog->SSTabSetup->count(); ++page) {
        if (dialog->SSTabSetup->widget(page)->isAncestorOf(dialog->txtDaysAdvance))
            dialog->SSTabSetup->setCurrentIndex(page);
    }
    ASSERT_TRUE(dialog->txtDaysAdvance->isVisible());
    dialog->txtDaysAdvance->setFocus();
    // Qt has separate key codes for the main Enter key and the one on the keypad, so both are
    // tried.
    QTest::keyClick(dialog->txtDaysAdvance, Qt::Key_Return);
    QTest::keyClick(dialog->txtDaysAdvance, Qt::Key_Enter);
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Modal).empty());
    EXPECT_TRUE(dialog->isVisible());
    // Qt turns autoDefault on for push buttons in a dialog unless told otherwise, and such a
    // button can be pressed by Enter. Both flags therefore have to be off.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
}

TEST_F(frmSetupTest, CopySettingsCarriesTheRegulationChosenWithItsTotals) {
    MakeCrewMember(QStringLiteral("Bob"));
    Store([](kytdb::PilotSettings& s) { s.SetupForRegulation(kytdb::dbCAO481Appendix4); });
    Store(
        [](kytdb::PilotSettings& s) {
            s.SetupForRegulation(kytdb::dbGenericRegulation);
            // Gives Bob a total of his own, so the copy has to replace his totals as well as the
            // name of his rule set.
            s.DutyTotal(1)->setDays(13);
        },
        QStringLiteral("Bob"));
    Open(true);
    // Neither this choice nor the 30 days is saved for Ann. Finding them with Bob shows that the
    // copy takes what the dialog shows and not what is stored.
    dialog->cmbRegulations->setCurrentText(Choice(kytdb::dbCAO481Appendix1));
    dialog->txtDaysAdvance->setText(QStringLiteral("30"));
    // Only the two ticked kinds of settings are to be copied. The window's OK is followed by a
    // question, which the Yes queued below answers.
    prompts->AnswerModal([](QDialog& window) {
        auto& copy = dynamic_cast<frmSetupCopy&>(window);
        copy.chkCopyRegulation->click();
        copy.chkCopyCurrencyDaysNotice->click();
        copy.cmdOK->click();
    });
    prompts->AnswerMessage(kytYes);
    dialog->cmdCopySettings->click();
    const auto bob = Stored(QStringLiteral("Bob"));
    // A second object for Bob, changed only in memory, gives the expected total without touching
    // the one under test.
    const auto expected = Stored(QStringLiteral("Bob"));
    expected->SetupForRegulation(kytdb::dbCAO481Appendix1);
    EXPECT_EQ(bob->CAOSetup(), kytdb::dbCAO481Appendix1);
    EXPECT_EQ(bob->DutyTotal(1)->Days(), expected->DutyTotal(1)->Days());
    EXPECT_EQ(bob->CurrencyCheckPriorDaysNotice(), 30);
    // The copy stays made whatever this dialog ends with; Ann's own settings are not saved by it.
    dialog->cmdCancel->click();
    EXPECT_EQ(Stored()->CAOSetup(), kytdb::dbCAO481Appendix4);
    EXPECT_EQ(Stored()->CurrencyCheckPriorDaysNotice(), 21);
}

TEST_F(frmSetupTest, ACommittedTitleMovesDownARowAndOKSavesTheTitles) {
    Open();
    auto& grid = *dialog->grdInstructorTitles;
    for (int row = 1; row <= 3; ++row) {
        // StartEdit puts a line edit with the focus in the cell, which is how the test gets hold
        // of it.
        ASSERT_TRUE(grid.StartEdit(row, 2));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Title %1").arg(row));
        ASSERT_TRUE(grid.CommitEdit());
        // A commit moves to the next row in the same column. On the last row it stays, as min(3 +
        // 1, 3) is 3.
        EXPECT_EQ(grid.CurrentRow(), std::min(row + 1, 3));
        EXPECT_EQ(grid.CurrentColumn(), 2);
    }
    // A character the settings file cannot hold is refused, never stored as "?".
    ASSERT_TRUE(grid.StartEdit(2, 2));
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->setText(QStringLiteral("Ω Title"));
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(grid.CommitEdit());
    // After the refusal the cell still has its earlier title, so the OK below succeeds and saves
    // "Title 2".
    EXPECT_EQ(grid.CellText(2, 2), "Title 2");
    ASSERT_TRUE(PressOK());
    for (int16_t i = 1; i <= 3; ++i) EXPECT_EQ(Stored()->InstructorTitle(i), QStringLiteral("Title %1").arg(i));
}

TEST_F(frmSetupTest, CoordinatesOutOfRangeAreRefusedAndNothingIsSaved) {
    Open();
    dialog->BaseLocation->cmbBaseLocation->setEditText(QStringLiteral("Home"));
    // A latitude ends at 90 degrees, so 200 is invalid, while the longitude of 150 is within its
    // limit of 180. The latitude alone must be enough to refuse the save.
    dialog->BaseLocation->txtLatitude->setText(QStringLiteral("200"));
    dialog->BaseLocation->txtLongitude->setText(QStringLiteral("150"));
    dialog->txtDetails(1)->setText(QStringLiteral("Ann Smith"));
    prompts->AnswerMessage(kytOK);
    dialog->cmdOK->click();
    EXPECT_EQ(prompts->Records().back().text,
              "Please ensure that the latitude and longitude coordinates are valid and try again.");
    EXPECT_TRUE(dialog->isVisible());
    // The dialog opens on the Logbook page, so this shows that the refusal brings the user to the
    // page to correct.
    EXPECT_EQ(dialog->SSTabSetup->currentIndex(), frmSetup::kPersonalDetailsPage);
    EXPECT_TRUE(Stored()->Details()->FullName().isEmpty());
}

TEST_F(frmSetupTest, AFailedSaveIsToldAndTheDialogStaysOpen) {
    Open();
    const QString path = DataFolder() + name + QStringLiteral(".60C");
    ASSERT_TRUE(QFile::remove(path));
    // A folder with the name of the settings file makes the write fail. It is put there after
    // Open, so that the dialog can still load the settings first.
    ASSERT_TRUE(QDir().mkdir(path));
    prompts->AnswerMessage(kytOK);
    dialog->cmdOK->click();
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
