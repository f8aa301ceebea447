/*
 * Checks the dialog that asks for a crew member's base, from the fields through OK or Cancel to
 * the settings file. Initialize loads the stored base into the fields, and OK validates them,
 * saves and closes. A refused position or a failed save shows one message and leaves the dialog
 * open. To prove that nothing was stored, the tests compare the file's bytes with a copy taken in
 * SetUp.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kyt/dialogs/BaseLocation.h"
#include "kyt/panes/frmEarliestSignOnSetup.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/settings/PilotBaseLocation.h"
#include "kytdb/settings/PilotDetails.h"
#include "tests/kyt/panes/PaneTest.h"

using kyt::frmEarliestSignOnSetup;

namespace {

// The dialog on a crew member under Appendix 1 with no base yet.
class frmEarliestSignOnSetupTest : public kyttest::PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        Open(kytdb::dbCAO481Appendix1);
        dialog.Initialize(crew->Pilot()->Settings());
        before = SettingsFile();
    }

    QString SettingsPath() const { return crew->Folder() + crew->Name() + QStringLiteral(".60C"); }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray SettingsFile() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Fetches the settings anew on each call, so it reads what was saved. They are kept in a
    // member because the returned reference points into them and must not outlive them; the member
    // is mutable as this method is const.
    kytdb::PilotBaseLocation& SavedBase() const {
        settings = crew->Pilot()->Settings();
        return *settings->Details()->BaseLocation();
    }
    // Fills the fields directly without picking a town from the list, so the name and position
    // need not belong together.
    void Enter(const QString& name, const QString& latitude, const QString& longitude) {
        dialog.BaseLocation->cmbBaseLocation->setEditText(name);
        dialog.BaseLocation->txtLatitude->setText(latitude);
        dialog.BaseLocation->txtLongitude->setText(longitude);
    }

    frmEarliestSignOnSetup dialog;
    QByteArray before;
    mutable std::shared_ptr<kytdb::PilotSettings> settings;
};

TEST_F(frmEarliestSignOnSetupTest, TheDialogShowsTheStoredBase) {
    EXPECT_EQ(dialog.windowTitle(), "Earliest Sign On Configuration");
    EXPECT_EQ(kyt::Twips::WindowWidth(dialog), 4950);
    EXPECT_EQ(kyt::Twips::WindowHeight(dialog), 5415);
    EXPECT_EQ(dialog.lblInfo->text(),
              "Please set the following so that the earliest sign on values can be calculated.");
    crew->SetBase(-33.87276, 151.20534, QStringLiteral("Sydney"));
    // A second dialog is needed, as the first was initialised before the base was set. The
    // position is shown with four decimals, so -33.87276 becomes -33.8728.
    frmEarliestSignOnSetup again;
    again.Initialize(crew->Pilot()->Settings());
    EXPECT_EQ(again.BaseLocation->cmbBaseLocation->currentText(), "Sydney");
    EXPECT_EQ(again.BaseLocation->txtLatitude->text(), "-33.8728");
}

TEST_F(frmEarliestSignOnSetupTest, AnIncompleteOrWrongPositionIsRefusedAndNothingIsStored) {
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* message;
    };
    // Two empty fields, blanks included, ask for a position, while one empty field counts as an
    // invalid one. -95 is a number but lies beyond the -90 degrees of the pole.
    const Case cases[] = {
        {"", "", "Please set the base latitude and longitude coordinates and try again."},
        {" ", "", "Please set the base latitude and longitude coordinates and try again."},
        {"abc", "150", "Please ensure that the latitude and longitude coordinates are valid and try again."},
        {"-34", "", "Please ensure that the latitude and longitude coordinates are valid and try again."},
        {"-95", "150", "Please ensure that the latitude and longitude coordinates are valid and try again."},
    };
    // Shown first, as the check that a refusal keeps the dialog open needs it visible.
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        Enter(QStringLiteral("Perth"), QString::fromLatin1(c.latitude), QString::fromLatin1(c.longitude));
        prompts->AnswerMessage(kyt::kytOK);
        dialog.cmdOK->click();
        ASSERT_FALSE(prompts->Records().empty());
        EXPECT_EQ(prompts->Records().back().text, c.message);
        EXPECT_EQ(prompts->Records().back().icon, kyt::kytExclamation);
        EXPECT_TRUE(dialog.isVisible());
    }
    // One comparison after the loop covers all the cases, since any store among them would have
    // changed the file.
    EXPECT_EQ(SettingsFile(), before);
}

TEST_F(frmEarliestSignOnSetupTest, OkStoresThePickedTownAsShownAndCloses) {
    dialog.show();
    // Stops one entry short of the town and lets the key make the pick. Qt sends a combo box's
    // activated signal for a user's choice but not for setCurrentIndex.
    dialog.BaseLocation->cmbBaseLocation->setCurrentIndex(74);
    QTest::keyClick(dialog.BaseLocation->cmbBaseLocation, Qt::Key_Down);
    ASSERT_EQ(dialog.BaseLocation->cmbBaseLocation->currentText(), "Sydney");
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(SavedBase().Name(), "Sydney");
    // The stored position has the four decimals of the text fields, as OK saves what they show.
    EXPECT_DOUBLE_EQ(SavedBase().Latitude(), -33.8728);
    EXPECT_DOUBLE_EQ(SavedBase().Longitude(), 151.2053);
}

TEST_F(frmEarliestSignOnSetupTest, CancelAndEscapeStoreNothing) {
    dialog.show();
    Enter(QStringLiteral("Perth"), QStringLiteral("-31.9"), QStringLiteral("115.9"));
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    frmEarliestSignOnSetup again;
    again.Initialize(crew->Pilot()->Settings());
    again.show();
    // Escape rejects a QDialog just as Cancel does. This second dialog is needed because the first
    // is already closed.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(SettingsFile(), before);
}

TEST_F(frmEarliestSignOnSetupTest, AFailedSaveIsShownAndKeepsTheDialogOpen) {
    // A folder in the settings file's place: no file can be renamed onto it.
    ASSERT_TRUE(QFile::remove(SettingsPath()));
    ASSERT_TRUE(QDir().mkdir(SettingsPath()));
    dialog.show();
    Enter(QStringLiteral("Perth"), QStringLiteral("-31.9"), QStringLiteral("115.9"));
    prompts->AnswerMessage(kyt::kytOK);
    dialog.cmdOK->click();
    // Exactly one message, so a failed save is not reported twice. The critical icon sets it apart
    // from the exclamation of a refused position.
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].icon, kyt::kytCritical);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(frmEarliestSignOnSetupTest, TheDialogAsItLooks) {
    // With no entry selected, the Down key picks the first town, so the picture shows filled
    // fields.
    dialog.BaseLocation->cmbBaseLocation->setCurrentIndex(-1);
    QTest::keyClick(dialog.BaseLocation->cmbBaseLocation, Qt::Key_Down);
    dialog.show();
    // Writes a picture only when the screenshot folder is set in the environment. The test
    // compares nothing and passes either way.
    Screenshot(dialog, "frmEarliestSignOnSetup");
    SUCCEED();
}

}  // namespace
