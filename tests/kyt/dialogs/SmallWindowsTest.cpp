/*
 * Checks the about window as splash and as about box, the licence agreement and the month picker.
 * The tests set up a window, act on it with clicks, keys or changed texts, and read the result
 * from its controls, its signals, the prompt records or the stored agreement. Replies to messages,
 * modal windows and requests to open a folder are queued before the action that causes them.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "kyt/dialogs/frmAbout.h"
#include "kyt/dialogs/frmLicenceAgreement.h"
#include "kyt/dialogs/frmMonthYear.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/Twips.h"
#include "kyt/toolkit/UpDownButtons.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

class SmallWindowsTest : public kyttest::KytWidgetTest {};

TEST_F(SmallWindowsTest, TheSplashHasNoCloseButtonAndTheAboutBoxHasOne) {
    frmAbout splash;
    splash.Initialise(kytAboutSplash, DataFolder());
    // The window is not shown here, so isVisible would be false for every control. isVisibleTo
    // tells whether the button would appear along with its window.
    EXPECT_FALSE(splash.cmdClose->isVisibleTo(&splash));
    EXPECT_EQ(splash.lblApplicationName->text(), "KYT 10");
    EXPECT_EQ(splash.lblDataDirectory->text(), DataFolder());
    EXPECT_EQ(splash.lblVersion->text(), ProgramInfo::VersionText(10, 0, 0));
    EXPECT_EQ(Twips::WindowWidth(splash), 10335);
    EXPECT_EQ(Twips::WindowHeight(splash), 8745);

    frmAbout about;
    about.Initialise(kytAboutBox, DataFolder());
    EXPECT_TRUE(about.cmdClose->isVisibleTo(&about));
    frmAbout other;
    // A kind such as 7 is accepted without an error and gets no close button; the button has to be
    // asked for with kytAboutBox.
    other.Initialise(7, DataFolder());
    EXPECT_FALSE(other.cmdClose->isVisibleTo(&other));
    Screenshot(about, "frmAbout");
}

TEST_F(SmallWindowsTest, TheVersionShowsTwoDigitsForMinorAndRevision) {
    // Minor and revision are padded to two digits, so 5 becomes "05" and 0 becomes "00", while 12
    // stays as it is.
    EXPECT_EQ(ProgramInfo::VersionText(10, 5, 3), "Version 10.05.03");
    EXPECT_EQ(ProgramInfo::VersionText(10, 12, 0), "Version 10.12.00");
}

TEST_F(SmallWindowsTest, TheDataFolderLinkOpensTheFolder) {
    frmAbout about;
    about.Initialise(kytAboutBox, DataFolder());
    about.show();
    // Queued first, because the click asks the prompt service to open the folder. The request
    // carries a file URL and not the bare path.
    prompts->AnswerOpenDocument(true);
    QTest::mouseClick(about.lblDataDirectory, Qt::LeftButton);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records()[0].kind, PromptKind::OpenDocument);
    EXPECT_EQ(prompts->Records()[0].detail, QUrl::fromLocalFile(DataFolder()).toString());
    // A click on the banner closes this box, but a click on the link must not.
    EXPECT_TRUE(about.isVisible());
}

TEST_F(SmallWindowsTest, TheAboutBoxClosesOnEscapeCloseTheBannerAndLosingTheFocus) {
    // Each way of closing gets a new about box, since the one before is already hidden.
    const std::vector<std::pair<const char*, std::function<void(frmAbout&)>>> cases{
        {"Escape", [](frmAbout& a) { QTest::keyClick(&a, Qt::Key_Escape); }},
        {"Close", [](frmAbout& a) { QTest::mouseClick(a.cmdClose, Qt::LeftButton); }},
        {"banner", [](frmAbout& a) { QTest::mouseClick(a.picMain, Qt::LeftButton); }},
        {"another window",
         [](frmAbout&) {
             // Made with new because WA_DeleteOnClose deletes the widget when it is closed; on the
             // stack it would be destroyed twice.
             auto* other = new QWidget;
             other->setAttribute(Qt::WA_DeleteOnClose);
             other->show();
             // Activating the other window takes the activation from the about box, and that is
             // what closes it.
             QApplication::setActiveWindow(other);
             other->close();
         }},
    };
    for (const auto& [what, close] : cases) {
        frmAbout about;
        about.Initialise(kytAboutBox, DataFolder());
        about.show();
        QApplication::setActiveWindow(&about);
        // A window that was never active cannot lose its activation, so the last case would prove
        // nothing without this check.
        ASSERT_TRUE(about.isActiveWindow()) << what;
        close(about);
        EXPECT_FALSE(about.isVisible()) << what;
    }
}

TEST_F(SmallWindowsTest, AgreeRecordsTheAgreementThroughTheLibrary) {
    frmLicenceAgreement agreement(Database());
    EXPECT_EQ(agreement.windowTitle(), "End User Licence Agreement - KYT 10");
    EXPECT_TRUE(agreement.txtAgreement->isReadOnly());
    Screenshot(agreement, "frmLicenceAgreement");
    EXPECT_FALSE(LicenceAgreed());
    // The click happens while ShowModal waits. It both records the agreement and ends the window
    // with Accepted.
    prompts->AnswerModal([](QDialog& d) { static_cast<frmLicenceAgreement&>(d).cmdAgree->click(); });
    EXPECT_EQ(Prompts().ShowModal(agreement), QDialog::Accepted);
    EXPECT_TRUE(LicenceAgreed());
}

TEST_F(SmallWindowsTest, DisagreeRecordsNothingAndTheWindowComesBack) {
    {
        frmLicenceAgreement agreement(Database());
        prompts->AnswerModal([](QDialog& d) { static_cast<frmLicenceAgreement&>(d).cmdDisagree->click(); });
        // The refusal shows only in the result. Nothing is stored, so a window can be made anew
        // and ask again.
        EXPECT_EQ(Prompts().ShowModal(agreement), QDialog::Rejected);
    }
    EXPECT_FALSE(LicenceAgreed());
    // Typing into the agreement changes nothing.
    frmLicenceAgreement again(Database());
    const QString text = again.txtAgreement->toPlainText();
    QTest::keyClicks(again.txtAgreement, "changed");
    EXPECT_EQ(again.txtAgreement->toPlainText(), text);
}

TEST_F(SmallWindowsTest, AgreeingTwiceTellsTheLibrarysTextAndCloses) {
    frmLicenceAgreement first(Database());
    // The window need not be shown: the click alone records the agreement.
    first.cmdAgree->click();
    frmLicenceAgreement second(Database());
    prompts->AnswerMessage(kytOK);
    second.show();
    second.cmdAgree->click();
    // The library refuses a second agreement, and its error text reaches the user as a message.
    // The window closes with Accepted all the same, as the agreement already stands.
    EXPECT_EQ(prompts->Records().back().text, "Invalid argument Already agreed");
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.result(), QDialog::Accepted);
}

TEST_F(SmallWindowsTest, TheMonthPickerStartsAtTodayAndReportsTheChoice) {
    frmMonthYear picker;
    EXPECT_EQ(picker.txtYear->text(), "2024");
    EXPECT_EQ(picker.cmbMonth->count(), 12);
    // The list counts from 0, so index 2 is March; the tests' today lies in March 2024.
    EXPECT_EQ(picker.cmbMonth->currentIndex(), 2);
    EXPECT_EQ(picker.cmbMonth->itemText(0), QLocale().standaloneMonthName(1));
    // A group box takes a single & as the mark of a shortcut key, so the title needs two to show
    // one.
    EXPECT_EQ(picker.fraMain->title(), "Select Month && Year");
    Screenshot(picker, "frmMonthYear");

    QSignalSpy chosen(&picker, &frmMonthYear::MonthYearChosen);
    QSignalSpy cancelled(&picker, &frmMonthYear::MonthYearCancelled);
    picker.show();
    picker.cmbMonth->setCurrentIndex(10);
    picker.txtYear->setText("1999.5");
    picker.cmdOK->click();
    ASSERT_EQ(chosen.count(), 1);
    // The year is reported as a whole number, so 1999.5 is rounded to 2000. The month is reported
    // from 1: index 10 becomes 11, November.
    EXPECT_EQ(chosen[0][0].value<int16_t>(), 2000);
    EXPECT_EQ(chosen[0][1].toInt(), 11);
    EXPECT_TRUE(picker.isVisible());  // the listener closes it
    QTest::keyClick(&picker, Qt::Key_Escape);
    picker.cmdCancel->click();
    // Escape and the Cancel button report once each, and neither hides the window. Whoever listens
    // has to close it.
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_TRUE(picker.isVisible());

    QTest::mouseClick(picker.udYear->UpButton(), Qt::LeftButton);
    // The step starts from 2000, the rounded 1999.5, and gives 2001. Two steps down then give
    // 1999.
    EXPECT_EQ(picker.txtYear->text(), "2001");
    QTest::mouseClick(picker.udYear->DownButton(), Qt::LeftButton);
    QTest::mouseClick(picker.udYear->DownButton(), Qt::LeftButton);
    EXPECT_EQ(picker.txtYear->text(), "1999");
}

TEST_F(SmallWindowsTest, AYearThatIsNoNumberOrAbove32000GivesTheCurrentYear) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // There is no lower limit at zero, as -5 passes. The upper limit is 32000 itself, so 32001 is
    // refused, as are an empty text and one with letters behind the digits.
    const std::vector<Case> cases{{"-5", true}, {"32000", true},  {"1988", true},
                                  {"", false},  {"32001", false}, {"19x", false}};
    frmMonthYear picker;
    for (const Case& c : cases) {
        // Puts a valid year in the box first, so that the next text is a change in every case;
        // QLineEdit gives no change signal for the text it already has.
        picker.txtYear->setText("2000");
        // The reply must be ready before the text is set, because the check runs at the change
        // itself and does not wait for OK.
        if (!c.accepted) prompts->AnswerMessage(kytOK);
        const size_t before = prompts->Records().size();
        picker.txtYear->setText(c.typed);
        EXPECT_EQ(picker.txtYear->text(), c.accepted ? QString(c.typed) : "2024") << c.typed;
        EXPECT_EQ(prompts->Records().size(), before + (c.accepted ? 0 : 1)) << c.typed;
    }
    // The last case is a refused one, so the last record is its message.
    const auto& message = prompts->Records().back();
    EXPECT_EQ(message.text, "Invalid year entered");
    EXPECT_EQ(message.title, "Kyt");
    EXPECT_EQ(message.icon, kytInformation);
}

}  // namespace
