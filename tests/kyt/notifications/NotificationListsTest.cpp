/*
 * Drives the administration list and the crew member's list of notices through their own widgets,
 * against notice files written straight into the data folder. A test writes its notices first,
 * then opens a window, clicks or filters, and checks the grid, the buttons and the stored notices.
 * The answer to a dialog is queued on prompts before the click that raises it, and the recorded
 * prompt is read afterwards. Grid rows count from 1.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "kyt/notifications/NotificationWindows.h"
#include "kyt/notifications/frmNotification.h"
#include "kyt/notifications/frmNotificationMemo.h"
#include "kyt/notifications/frmNotificationsAdministration.h"
#include "kyt/notifications/frmNotificationsForCrewMember.h"
#include "kytdb/api/Pilots.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/notifications/NotificationTestSupport.h"

using namespace kyt;

namespace {

using Admin = frmNotificationsAdministration;
using ForCrew = frmNotificationsForCrewMember;

class NotificationListsTest : public kyttest::NotificationWindowTest {
protected:
    std::shared_ptr<kytdb::Pilot> Crew(const QString& name) { return Database().Pilots()->Item(name); }
    // Load returns how many notices it lists, and that is checked against expectedRows. The check
    // is an EXPECT, so a wrong count fails the test but still hands back the window. A call whose
    // result is dropped therefore serves as a check of what is pending.
    std::unique_ptr<ForCrew> ForCrewMember(const QString& name, int expectedRows) {
        auto window = std::make_unique<ForCrew>();
        EXPECT_EQ(window->Load(Database().Notifications(), Crew(name)), expectedRows);
        window->show();
        return window;
    }
    static QString Status(const Admin& window, int row) {
        return window.grdNotifications->CellText(row, Admin::kStatus);
    }
    QString DocumentPath(const QString& name) {
        const QString path = DataFolder() + name;
        kyttest::WriteAll(path, "document");
        return path;
    }
};

TEST_F(NotificationListsTest, TheStatusTellsWhoHasStillToAcceptAndTheFiltersSplitTheNotices) {
    // Nobody has no addressees, so its status reads as accepted by all, yet it is row 1 of the
    // first list and is not found under kAcceptedByAll. Done is the reverse: absent from the three
    // rows at first, and the only one under that filter.
    WriteNotice("Nobody", 5, {});
    WriteNotice("Pending", 5, {{"Ann", Today() - 1}, {"Bob"}, {"Cy"}});
    WriteNotice("Overdue", -1, {{"Ann"}, {"Bob", Today() - 2}});
    WriteNotice("Done", -1, {{"Ann", Today() - 2}});
    Admin window;
    window.show();
    ASSERT_EQ(window.grdNotifications->RowCount(), 3);
    EXPECT_EQ(Status(window, 1), "All Crew Accepted");
    EXPECT_FALSE(window.grdNotifications->CellIcon(1, Admin::kStatus).isNull());
    EXPECT_EQ(Status(window, 2), "Pending Acceptance: Bob, Cy");
    EXPECT_TRUE(window.grdNotifications->CellIcon(2, Admin::kStatus).isNull());
    // Ann has not accepted and the date was yesterday, which outweighs Bob's acceptance; the days
    // column shows Now instead of -1.
    EXPECT_EQ(Status(window, 3), "A crew member is overdue");
    EXPECT_EQ(window.grdNotifications->CellText(2, Admin::kAcceptanceDays), "5 days");
    EXPECT_EQ(window.grdNotifications->CellText(3, Admin::kAcceptanceDays), "Now");
    kyttest::KytWidgetTest::Screenshot(window, "frmNotificationsAdministration");
    window.cmbFilter->setCurrentIndex(Admin::kAcceptedByAll);
    ASSERT_EQ(window.grdNotifications->RowCount(), 1);
    EXPECT_EQ(window.grdNotifications->CellText(1, Admin::kTitle), "Done");
}

TEST_F(NotificationListsTest, AfterASortEditAndDeleteActOnTheSelectedRowsNotice) {
    // The stored order differs from both sorted orders. After the second header click the rows are
    // Charlie, Bravo, Alpha, so row 3 is Alpha, while the third notice written is Bravo. A window
    // that took the row number for the record number would act on Bravo.
    for (const char* title : {"Charlie", "Alpha", "Bravo"}) WriteNotice(QString::fromLatin1(title), 5, {{"Ann"}});
    Admin window;
    window.show();
    emit window.grdNotifications->headerClicked(Admin::kTitle);
    EXPECT_EQ(window.grdNotifications->CellText(1, Admin::kTitle), "Alpha");
    emit window.grdNotifications->headerClicked(Admin::kTitle);
    EXPECT_EQ(window.grdNotifications->CellText(1, Admin::kTitle), "Charlie");
    window.grdNotifications->ClearSelection();
    window.grdNotifications->setCurrentCell(3, Admin::kTitle);
    ASSERT_EQ(window.SelectedNotification()->Title(), "Alpha");
    // No keeps it; Yes deletes that notice and no other.
    prompts->AnswerMessage(kytNo);
    window.cmdDelete->click();
    EXPECT_EQ(prompts->Records().back().text, "Are you sure you want to delete the selected notification 'Alpha'?");
    EXPECT_EQ(prompts->Records().back().defaultButton, 2);
    EXPECT_TRUE(Notice("Alpha"));
    window.grdNotifications->ClearSelection();
    window.grdNotifications->setCurrentCell(3, Admin::kTitle);
    prompts->AnswerMessage(kytYes);
    window.cmdDelete->click();
    EXPECT_FALSE(Notice("Alpha"));
    EXPECT_TRUE(Notice("Bravo"));
    EXPECT_TRUE(Notice("Charlie"));
}

TEST_F(NotificationListsTest, WithoutASelectionEditAndDeleteOnlyTellTheUser) {
    WriteNotice("Alpha", 5, {{"Ann"}});
    Admin window;
    window.show();
    window.grdNotifications->ClearSelection();
    window.grdNotifications->ClearCurrentCell();
    prompts->AnswerMessage(kytOK);
    window.cmdEdit->click();
    EXPECT_EQ(prompts->Records().back().text, "Please first select an item to open and then try again.");
    prompts->AnswerMessage(kytOK);
    window.cmdDelete->click();
    EXPECT_EQ(prompts->Records().back().text, "Please first select an item to delete and then try again.");
    EXPECT_TRUE(Notice("Alpha"));
}

// Another filter whose list the library cannot read (the crew file has become a folder) leaves both windows on
// the list they show, and their filter box on its filter.
TEST_F(NotificationListsTest, AFilterWhoseListCannotBeReadLeavesTheListAndTheFilterAsTheyWere) {
    WriteNotice("Pending", 5, {{"Ann"}});
    WriteNotice("Done", -1, {{"Ann", Today() - 2}});
    Admin admin;
    admin.show();
    const auto crew = ForCrewMember("Ann", 1);
    // The file has to go before mkdir can use its name. Both windows were opened while it could
    // still be read, so they already list Pending.
    ASSERT_TRUE(QFile::remove(DataFolder() + "NotificationsCrew.dat"));
    ASSERT_TRUE(QDir().mkdir(DataFolder() + "NotificationsCrew.dat"));
    for (auto [filter, grid] :
         {std::pair{admin.cmbFilter, admin.grdNotifications}, std::pair{crew->cmbFilter, crew->grdNotifications}}) {
        const int before = filter->currentIndex();
        prompts->AnswerMessage(kytOK);
        // Flips between the first two entries, 0 to 1 or 1 to 0, so both windows must start on one
        // of these.
        filter->setCurrentIndex(1 - before);
        EXPECT_EQ(prompts->Records().back().icon, kytCritical);
        EXPECT_EQ(filter->currentIndex(), before);
        ASSERT_EQ(grid->RowCount(), 1);
        // The crew member's grid is read with the administration window's column number, so both
        // grids must keep the title in the same column.
        EXPECT_EQ(grid->CellText(1, Admin::kTitle), "Pending");
    }
    // One message for each window: putting the filter box back must not set off a second failing
    // read.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 2u);
}

TEST_F(NotificationListsTest, NothingPendingLetsTheCrewMemberInWithoutShowingAWindow) {
    WriteNotice("Done", -1, {{"Ann", Today() - 2}});
    EXPECT_TRUE(NotificationWindows::ShowForCrewMember(nullptr, Crew("Ann")));
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Modal).empty());
}

TEST_F(NotificationListsTest, PendingButNotOverdueCanBeIgnoredAndStaysPending) {
    WriteNotice("One", 3, {{"Ann"}}, DocumentPath("one.pdf"));
    WriteNotice("Two", 4, {{"Ann"}}, DocumentPath("two.pdf"));
    const auto window = ForCrewMember("Ann", 2);
    EXPECT_EQ(window->grdNotifications->CellText(1, ForCrew::kAcceptanceDate), "");
    EXPECT_TRUE(window->cmdOpen->isEnabled());
    EXPECT_FALSE(window->cmdAccept->isEnabled());
    window->cmdIgnore->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->NotificationsCleared());
    // Opening the list afresh still finds both notices, so ignoring them stored no acceptance.
    ForCrewMember("Ann", 2);
}

TEST_F(NotificationListsTest, AnOverdueDocumentMustBeOpenedAndAcceptedBeforeTheCrewMemberOpens) {
    WriteNotice("Late", -1, {{"Ann"}}, DocumentPath("late.pdf"));
    const auto window = ForCrewMember("Ann", 1);
    EXPECT_EQ(window->grdNotifications->CellText(1, ForCrew::kAcceptanceDate), "Notification is overdue");
    prompts->AnswerMessage(kytOK);
    window->cmdIgnore->click();
    EXPECT_EQ(prompts->Records().back().text, "You must open and accept the overdue notification/s before continuing.");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->NotificationsCleared());
    // A failed open leaves Accept disabled.
    prompts->AnswerOpenDocument(false);
    prompts->AnswerMessage(kytOK);
    window->cmdOpen->click();
    EXPECT_FALSE(window->cmdAccept->isEnabled());
    prompts->AnswerOpenDocument(true);
    window->cmdOpen->click();
    EXPECT_TRUE(window->cmdAccept->isEnabled());
    window->cmdAccept->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->NotificationsCleared());
}

TEST_F(NotificationListsTest, ClosingWhileOneIsOverdueKeepsTheCrewMemberOutWhateverTheListShows) {
    WriteNotice("Late", -1, {{"Ann"}}, DocumentPath("late.pdf"));
    const auto window = ForCrewMember("Ann", 1);
    // The accepted list is empty, since Late is still pending. NotificationsCleared must therefore
    // go by the stored notices and not by the rows on show, or changing the filter would be enough
    // to let the crew member in.
    window->cmbFilter->setCurrentIndex(ForCrew::kAccepted);
    EXPECT_EQ(window->grdNotifications->RowCount(), 0);
    window->close();
    EXPECT_FALSE(window->NotificationsCleared());
}

TEST_F(NotificationListsTest, AMemoIsAcceptedInItsWindowAndTheListThenCloses) {
    WriteNotice("Memo", -1, {{"Ann"}}, QString(), "Fuel policy changed.");
    const auto window = ForCrewMember("Ann", 1);
    QString shown;
    // The handler is queued first because the click below runs the memo window modally and returns
    // only once it has closed. The cast is to a reference, so another kind of dialog would throw
    // std::bad_cast.
    prompts->AnswerModal([&](QDialog& dialog) {
        auto& memo = dynamic_cast<frmNotificationMemo&>(dialog);
        shown = memo.txtMemo->toPlainText();
        memo.cmdAccept->click();
    });
    window->cmdOpen->click();
    EXPECT_EQ(shown, "Fuel policy changed.");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->NotificationsCleared());
    // Accepted, it shows with Close alone.
    frmNotificationMemo again;
    const auto accepted = Database().Notifications()->AcceptedForCrewMember(Crew("Ann"));
    ASSERT_EQ(accepted->Count(), 1);
    again.Load(accepted->Item(1));
    // This window is never shown, so isVisible would be false whatever Load did. isVisibleTo asks
    // whether the button would appear if the window did.
    EXPECT_FALSE(again.cmdAccept->isVisibleTo(&again));
    EXPECT_EQ(again.cmdIgnore->text(), "Close");
}

}  // namespace
