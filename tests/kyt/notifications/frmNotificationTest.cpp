/*
 * Exercises the form that edits one notice, whether newly added or stored before: what it shows
 * once loaded, which entries OK refuses, and what it writes back. Open loads the notice and shows
 * the window without blocking, so the test can set the widgets, click OK and then look the notice
 * up by title. Adding a notice stores nothing by itself; it reaches the files when OK accepts it.
 * In the crew grid rows count from 1, column 1 holds the tick and column 3 the acceptance.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "kyt/notifications/frmNotification.h"
#include "kyt/toolkit/FittingLabel.h"
#include "kytdb/api/NotificationCrewMember.h"
#include "kytdb/api/NotificationCrewMembers.h"
#include "kytdb/api/Pilots.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/notifications/NotificationTestSupport.h"

using namespace kyt;

namespace {

class frmNotificationTest : public kyttest::NotificationWindowTest {
protected:
    std::unique_ptr<frmNotification> Open(std::shared_ptr<kytdb::Notification> notice) {
        auto window = std::make_unique<frmNotification>();
        EXPECT_TRUE(window->Load(std::move(notice)));
        window->show();
        return window;
    }
    static QDate InDays(int days) { return kytdb::OleDate::ToDate(Today() + days); }
    // Finds a row by name, so that tests need not rely on the order of the list. 0 means not found
    // and cannot be mistaken for a row, as rows start at 1.
    static int RowOf(const frmNotification& window, const QString& name) {
        for (int row = 1; row <= window.grdCrewNotifications->RowCount(); ++row)
            if (window.grdCrewNotifications->CellText(row, frmNotification::kName) == name) return row;
        return 0;
    }
};

TEST_F(frmNotificationTest, ANewNoticeIsAddressedToEveryoneAndDueInTwoWeeksWithNoOptionChosen) {
    const auto window = Open(Database().Notifications()->Add());
    EXPECT_EQ(window->lblDateDifference->text(), "Due 14 days");
    EXPECT_FALSE(window->DocumentChosen());
    EXPECT_FALSE(window->MemoChosen());
    EXPECT_FALSE(window->cmdOpenDocument->isEnabled());
    EXPECT_EQ(window->cmbTitle->itemText(0), "General Notice");
    EXPECT_EQ(window->cmbTitle->count(), 3);
    ASSERT_EQ(window->grdCrewNotifications->RowCount(), 3);
    for (int row = 1; row <= 3; ++row) EXPECT_TRUE(window->grdCrewNotifications->CellChecked(row, 1));
    // 14, 1 and 0 days take the label through its three wordings: plural, singular and Now.
    window->dtAcceptanceDate->setDate(InDays(1));
    EXPECT_EQ(window->lblDateDifference->text(), "Due 1 day");
    window->dtAcceptanceDate->setDate(InDays(0));
    EXPECT_EQ(window->lblDateDifference->text(), "Due Now");
    kyttest::KytWidgetTest::Screenshot(*window, "frmNotification");
}

// The stored links are offered in the location box, but none of them is chosen for the new notice: OK still asks
// which option it is.
TEST_F(frmNotificationTest, ANewNoticeBesideStoredDocumentLinksStartsWithNoOptionChosen) {
    WriteNotice("Ops manual", 5, {{"Ann"}}, "/srv/docs/ops.pdf");
    const auto window = Open(Database().Notifications()->Add());
    EXPECT_EQ(window->cmbDocumentLocation->count(), 1);
    // Qt makes the first item added to an empty combo box the current one, which would put the
    // stored link in the edit field. The form has to leave the field blank, or the new notice
    // would look like a document change already.
    EXPECT_EQ(window->cmbDocumentLocation->currentText(), "");
    EXPECT_FALSE(window->DocumentChosen());
    EXPECT_FALSE(window->optDocumentLink->isChecked());
    EXPECT_FALSE(window->MemoChosen());
    // With the title filled in, the missing option is the first thing OK can object to.
    window->cmbTitle->setEditText("T");
    prompts->AnswerMessage(kytOK);
    window->cmdOK->click();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Records().back().text,
              "Please selected whether the notification refers to a document or is memo by selecting either the "
              "'Document' or 'Memo' buttons.");
    // A stored notice with a link still opens with its document chosen.
    const auto stored = Open(Notice("Ops manual"));
    EXPECT_TRUE(stored->DocumentChosen());
    EXPECT_EQ(stored->cmbDocumentLocation->currentText(), "/srv/docs/ops.pdf");
}

// The Crew tab's note reads whole on its one line, at the window's first size and at its font.
TEST_F(frmNotificationTest, TheCrewTabsNoteReadsWhole) {
    const auto window = Open(Database().Notifications()->Add());
    window->tabMain->setCurrentIndex(1);
    // The tab's layout may still be pending after the switch; running the events gives the label
    // its size before it is measured.
    QApplication::processEvents();
    const auto* note = qobject_cast<const FittingLabel*>(window->lblSelectionInfo);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->wordWrap());
    const QFontMetrics drawn(note->TextFont());
    EXPECT_LE(drawn.horizontalAdvance(note->text()), note->contentsRect().width());
    EXPECT_LE(drawn.height(), note->contentsRect().height());
    kyttest::KytWidgetTest::Screenshot(*window, "frmNotificationCrew");
}

TEST_F(frmNotificationTest, OkRefusesTheFirstEntryThatFailsInOrderAndWritesNothing) {
    // Each case is sound in all that OK checks before the entry it is about, so the message shows
    // the order of the checks. The 1025 characters are one over the limit and are refused even
    // though Memo is chosen. The case without an option has no location or memo either, which puts
    // the option check before both.
    const struct {
        const char* what;
        QString title;
        QString location;
        QString memo;
        int option;  // 0 none, 1 document, 2 memo
        int dueInDays;
        QString message;
    } cases[] = {
        {"blank title", "  ", "", "m", 2, 3, "Please enter a title, and then try again."},
        {"long location with the memo", "T", QString(1025, u'x'), "m", 2, 3,
         "The document location is too long, it cannot exceed 1024 characters."},
        {"no option", "T", "", "", 0, 3,
         "Please selected whether the notification refers to a document or is memo by selecting either the "
         "'Document' or 'Memo' buttons."},
        {"no location", "T", "  ", "", 1, 3, "Please select or enter the location of the document and try again."},
        {"no memo", "T", "", "  ", 2, 3, "Please enter a memo and then try again."},
        {"yesterday", "T", "", "m", 2, -1, "The acceptance date cannot be in the past."},
    };
    for (const auto& c : cases) {
        const auto window = Open(Database().Notifications()->Add());
        window->cmbTitle->setEditText(c.title);
        window->cmbDocumentLocation->setEditText(c.location);
        window->txtMemo->setPlainText(c.memo);
        // The option is clicked after the texts are set, because typing a memo picks Memo by
        // itself. The case with no option leaves both texts empty for the same reason.
        if (c.option == 1) window->optDocumentLink->click();
        if (c.option == 2) window->optMemo->click();
        window->dtAcceptanceDate->setDate(InDays(c.dueInDays));
        prompts->AnswerMessage(kytOK);
        window->cmdOK->click();
        ASSERT_FALSE(prompts->Records().empty()) << c.what;
        EXPECT_EQ(prompts->Records().back().text, c.message) << c.what;
        EXPECT_EQ(prompts->Records().back().icon, kytExclamation) << c.what;
        EXPECT_TRUE(window->isVisible()) << c.what;
    }
    EXPECT_EQ(Database().Notifications()->PendingAcceptance()->Count(), 0);
}

TEST_F(frmNotificationTest, AMemoDueTodayIsSavedWithItsTitleAsTypedAndTheAddresseesTicked) {
    const auto window = Open(Database().Notifications()->Add());
    window->cmbTitle->setEditText(" Fuel policy ");
    window->txtMemo->setPlainText("Read the new fuel policy.");
    EXPECT_TRUE(window->MemoChosen());
    EXPECT_FALSE(window->cmbDocumentLocation->isEnabled());
    // Today is the earliest date OK takes; yesterday is refused in the table of cases above.
    window->dtAcceptanceDate->setDate(InDays(0));
    window->grdCrewNotifications->setCellChecked(RowOf(*window, "Bob"), 1, false);
    // The signal is emitted by hand once the tick is changed, so that the form hears of it as it
    // would after a click.
    emit window->grdCrewNotifications->checkChanged(RowOf(*window, "Bob"), 1);
    window->cmdOK->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // Handed on as typed; the file pads the title with blanks and reads it back without them.
    const auto saved = Notice(" Fuel policy");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Memo(), "Read the new fuel policy.");
    EXPECT_EQ(saved->AcceptanceDate(), Today());
    const auto crew = Database().Pilots();
    EXPECT_TRUE(saved->CrewMembers()->Exists(crew->Item("Ann")));
    EXPECT_FALSE(saved->CrewMembers()->Exists(crew->Item("Bob")));
    EXPECT_TRUE(saved->CrewMembers()->Exists(crew->Item("Cy")));
}

TEST_F(frmNotificationTest, ALockedNoticeChangesOnlyTheAddresseesWhoHaveNotAccepted) {
    // Ann accepted three days ago, a day before the notice fell due; Bob has not, and his date is
    // two days past. The form must keep Ann's row as it is and leave Bob's open to change.
    WriteNotice("Ops manual", -2, {{"Ann", Today() - 3}, {"Bob"}}, "/srv/docs/ops.pdf");
    const auto window = Open(Notice("Ops manual"));
    for (QWidget* control :
         std::initializer_list<QWidget*>{window->cmbTitle, window->dtAcceptanceDate, window->cmbDocumentLocation,
                                         window->cmdDocumentSelect, window->optDocumentLink, window->optMemo})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(window->DocumentChosen());
    platform::KytGrid& grid = *window->grdCrewNotifications;
    const int ann = RowOf(*window, "Ann");
    const int bob = RowOf(*window, "Bob");
    EXPECT_TRUE(grid.CellLocked(ann, 1));
    EXPECT_FALSE(grid.CellIcon(ann, 3).isNull());
    EXPECT_EQ(grid.CellText(bob, 3), "Not accepted by acceptance date");
    EXPECT_FALSE(grid.CellIcon(bob, 3).isNull());
    // Deselecting everyone passes over the locked row, so Ann stays ticked and Bob is taken off.
    window->cmdDeselectAll->click();
    EXPECT_TRUE(grid.CellChecked(ann, 1));
    EXPECT_FALSE(grid.CellChecked(bob, 1));
    // OK saves although the date lies two days back; the rule against past dates, which stops a
    // new notice, must not block a change of addressees.
    window->cmdOK->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const auto saved = Notice("Ops manual");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->DocumentLink(), "/srv/docs/ops.pdf");
    EXPECT_EQ(saved->AcceptanceDate(), Today() - 2);
    EXPECT_EQ(saved->CrewMembers()->Count(), 1);
}

TEST_F(frmNotificationTest, AFormerCrewMemberIsListedAndCanBeTakenOff) {
    WriteNotice("Old", 5, {{"Ann"}, {"Dee"}});
    const auto window = Open(Notice("Old"));
    const int dee = RowOf(*window, "Dee");
    // SetUp makes no crew member Dee; the name comes from the notice's own crew record. The row
    // follows the three present crew members, hence 4.
    ASSERT_EQ(dee, 4);
    EXPECT_TRUE(window->grdCrewNotifications->CellChecked(dee, 1));
    window->grdCrewNotifications->setCellChecked(dee, 1, false);
    emit window->grdCrewNotifications->checkChanged(dee, 1);
    EXPECT_TRUE(prompts->Records().empty());
    window->cmdOK->click();
    EXPECT_EQ(Notice("Old")->CrewMembers()->Count(), 1);
}

TEST_F(frmNotificationTest, APickedFileFillsTheLocationAndItsFolderIsRemembered) {
    const auto window = Open(Database().Notifications()->Add());
    prompts->AnswerOpenFile("/srv/share/docs/ops.docx");
    window->cmdDocumentSelect->click();
    EXPECT_EQ(window->cmbDocumentLocation->currentText(), "/srv/share/docs/ops.docx");
    // Picking a file also chooses the Document option, with no click on it, and closes the memo
    // box to typing.
    EXPECT_TRUE(window->DocumentChosen());
    EXPECT_TRUE(window->cmdOpenDocument->isEnabled());
    EXPECT_FALSE(window->txtMemo->isEnabled());
    // Only the folder is kept, with its closing slash, so the file name ops.docx is cut off.
    EXPECT_EQ(Setting("Options", "NotificationDocumentInitDir"), "/srv/share/docs/");
    // A cancelled dialog changes nothing.
    prompts->AnswerOpenFile(QString());
    window->cmdDocumentSelect->click();
    EXPECT_EQ(window->cmbDocumentLocation->currentText(), "/srv/share/docs/ops.docx");
}

}  // namespace
