/*
 * Checks who is let in by a password, how a password is changed and what the password window
 * reports by itself. The windows are modal, so a test first queues its handlers with AnswerModal
 * and its replies with AnswerMessage, in the order in which they will be needed, and only then
 * calls Authorize or ChangePassword. A handler runs while that call waits, filling the fields and
 * pressing the buttons of the real window. The outcome is read afterwards from the return value,
 * from the prompt records and from the password that the crew member then has.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "kyt/app/MKyt.h"
#include "kyt/dialogs/Security.h"
#include "kyt/dialogs/frmSecurity.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

frmSecurity& Window(QDialog& dialog) {
    // The cast is not checked at run time, so this may be used only on a dialog that is a
    // frmSecurity.
    return static_cast<frmSecurity&>(dialog);
}

// Types the texts into fields 1 to 3 and presses OK.
void Submit(QDialog& dialog, const QStringList& texts) {
    // Fields count from 1 and the list from 0. A shorter list leaves the later fields as they are:
    // one text fills field 1 alone.
    for (int i = 0; i < texts.size(); ++i) Window(dialog).txt(i + 1)->setText(texts[i]);
    Window(dialog).cmdOK->click();
}

class SecurityTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        MakeCrewMember("Smith");
    }
    std::shared_ptr<kytdb::IPrincipal> Crew() { return Database().Pilots()->Item("Smith"); }
    std::shared_ptr<kytdb::IPrincipal> Admin() { return Database().Administrator(); }

    // The two are set together because the outcome at a prompt depends on the pair. An empty text
    // makes a password blank.
    void SetPasswords(const QString& crew, const QString& admin) {
        Crew()->SetPassword(crew);
        Admin()->SetPassword(admin);
    }

    QStringList MessagesShown() const {
        QStringList texts;
        // Leaves out the records of modal windows, so the texts can be compared as one list in the
        // order shown.
        for (const PromptRequest& request : prompts->RecordsOf(PromptKind::Message)) texts.append(request.text);
        return texts;
    }
};

TEST_F(SecurityTest, WhoIsLetInAndWhetherTheAdministratorsPasswordWasUsed) {
    // A blank crew password lets the user in without a prompt. Otherwise the entry, without the
    // blanks around it, must be the crew member's password or the administrator's, and usedAdmin
    // tells that the latter opened the way. A blank administrator's password never counts as a
    // match: with it, an empty entry at the crew prompt is refused like a wrong one.
    const struct {
        const char* what;
        const char* crewPassword;
        const char* adminPassword;
        bool atAdministratorsPrompt;
        QStringList entries;  // typed one after the other; Cancel when none was taken
        int refusals;
        bool authorized;
        bool usedAdmin;
    } cases[] = {
        {"both passwords blank: no administrator's password given", "", "", false, {}, 0, true, false},
        {"crew password blank", "", "adm", false, {}, 0, true, false},
        {"the crew member's password", "crew", "adm", false, {"crew"}, 0, true, false},
        {"the administrator's password at a crew prompt", "crew", "adm", false, {"adm"}, 0, true, true},
        {"administrator blank, a wrong entry", "crew", "", false, {"wrong"}, 1, false, false},
        {"administrator blank, an empty entry", "crew", "", false, {""}, 1, false, false},
        {"blanks around the entry", "crew", "adm", false, {"  crew  "}, 0, true, false},
        {"wrong, then right", "crew", "adm", false, {"nope", "crew"}, 1, true, false},
        {"the administrator's own prompt", "crew", "adm", true, {"adm"}, 0, true, true},
    };
    for (const auto& c : cases) {
        SetPasswords(c.crewPassword, c.adminPassword);
        const auto principal = c.atAdministratorsPrompt ? Admin() : Crew();
        // An empty list means that no window is expected. The list {""} is different: it holds one
        // entry, which is an empty text, so a window is expected.
        const bool asks = !c.entries.isEmpty();
        if (asks) {
            const QStringList entries = c.entries;
            prompts->AnswerModal([entries](QDialog& d) {
                for (const QString& entry : entries) {
                    // An accepted entry closes the window, so nothing more may be submitted to it.
                    if (d.isVisible()) Submit(d, {entry});
                }
                // After a refusal the window stays open for another try. Cancel ends it, which
                // gives the result false in the cases with "wrong" and with the empty entry.
                if (d.isVisible()) Window(d).cmdCancel->click();
            });
        }
        // The replies have to be waiting before Authorize runs, one for each refusal message.
        for (int i = 0; i < c.refusals; ++i) prompts->AnswerMessage(kytOK);
        // The records pile up over all cases of the loop, so each case counts from here.
        const size_t before = prompts->Records().size();
        Security security;
        EXPECT_EQ(security.Authorize(principal, Admin()), c.authorized) << c.what;
        EXPECT_EQ(security.UsedAdminPassword(), c.usedAdmin) << c.what;
        const auto& records = prompts->Records();
        // One record for the window and one for each refusal: "wrong, then right" gives 1 + 1 = 2.
        // A case without a prompt must add none.
        ASSERT_EQ(records.size() - before, (asks ? 1u : 0u) + static_cast<size_t>(c.refusals)) << c.what;
        // The record at `before` is the window itself, so the messages start one later. Without a
        // prompt, before + 1 is already past the end and the loop does not run.
        for (size_t i = before + 1; i < records.size(); ++i) {
            EXPECT_EQ(records[i].text, "The password is incorrect, please try again.") << c.what;
            EXPECT_EQ(records[i].title, "Security") << c.what;
            EXPECT_EQ(records[i].icon, kytCritical) << c.what;
        }
    }
}

TEST_F(SecurityTest, ThePromptNamesTheCrewMemberAndOffersAChange) {
    SetPasswords("crew", "adm");
    prompts->AnswerModal([](QDialog& d) {
        frmSecurity& prompt = Window(d);
        EXPECT_EQ(prompt.windowTitle(), "Enter Password - Smith");
        EXPECT_EQ(prompt.lblMessage->text(), "Please enter the password for Smith and then select OK.");
        EXPECT_EQ(prompt.lbl(1)->text(), "Password:");
        EXPECT_TRUE(prompt.txt(1)->isVisible());
        // One window serves both tasks: the prompt uses the first of the three fields and hides
        // the rest, while a change shows them all and hides the Change button.
        EXPECT_FALSE(prompt.txt(2)->isVisible());
        EXPECT_FALSE(prompt.lbl(3)->isVisible());
        EXPECT_TRUE(prompt.cmdChange->isVisible());
        EXPECT_EQ(prompt.txt(1)->echoMode(), QLineEdit::Password);
        // The style hint is the character code of the mask, and 42 is the asterisk.
        EXPECT_EQ(prompt.txt(1)->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, prompt.txt(1)), 42);
        // No more than 15 characters can be typed.
        QTest::keyClicks(prompt.txt(1), "abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(prompt.txt(1)->text(), "abcdefghijklmno");
        Screenshot(prompt, "frmSecurity-prompt");
        // Escape is Cancel.
        QTest::keyClick(&prompt, Qt::Key_Escape);
    });
    Security security;
    // The handler runs inside this call. Leaving with Escape must count as not authorized.
    EXPECT_FALSE(security.Authorize(Crew(), Admin()));
}

TEST_F(SecurityTest, ChangingNeedsTheOldPasswordAndTheSameNewOneTwice) {
    SetPasswords("old", "adm");
    prompts->AnswerModal([](QDialog& d) {
        frmSecurity& change = Window(d);
        EXPECT_EQ(change.windowTitle(), "Change Password - Smith");
        EXPECT_EQ(change.lblMessage->text(),
                  "Please enter the old password, and then the new password twice. Then click the OK button.");
        EXPECT_EQ(change.lbl(1)->text(), "Old Password:");
        EXPECT_EQ(change.lbl(2)->text(), "New Password:");
        EXPECT_EQ(change.lbl(3)->text(), "Verify:");
        EXPECT_TRUE(change.txt(3)->isVisible());
        EXPECT_FALSE(change.cmdChange->isVisible());
        // Three tries in the same window: a wrong old password puts the focus in field 1, a verify
        // text that differs puts it in field 3, and neither closes the window. The third try is
        // accepted although blanks surround two of its texts.
        Submit(d, {"wrong", "new", "new"});
        // focusWidget gives a plain QWidget pointer, so the field is cast to the same type for the
        // comparison.
        EXPECT_EQ(change.focusWidget(), static_cast<QWidget*>(change.txt(1)));
        Submit(d, {"old", "new", "other"});
        EXPECT_EQ(change.focusWidget(), static_cast<QWidget*>(change.txt(3)));
        EXPECT_TRUE(d.isVisible());
        Submit(d, {" old ", "new", " new "});
        EXPECT_FALSE(d.isVisible());
    });
    // Two refusals and the final confirmation each show a message that needs a reply.
    for (int i = 0; i < 3; ++i) prompts->AnswerMessage(kytOK);
    // With false as the second argument, the old password is checked.
    Security().ChangePassword(Crew(), false);
    EXPECT_EQ(MessagesShown(), QStringList({"The original password is incorrect, please try again.",
                                            "The verify password is incorrect, please try again.",
                                            "Password was successfully changed."}));
    const auto messages = prompts->RecordsOf(PromptKind::Message);
    // Only the wrong old password is shown as critical; the verify text that differs gets the
    // information icon, as the success does.
    EXPECT_EQ(messages[0].icon, kytCritical);
    EXPECT_EQ(messages[1].icon, kytInformation);
    EXPECT_EQ(messages[2].icon, kytInformation);
    EXPECT_TRUE(Crew()->PasswordMatches("new"));
}

TEST_F(SecurityTest, WithTheOldPasswordIgnoredAnyOldTextIsAccepted) {
    SetPasswords("old", "adm");
    prompts->AnswerModal([](QDialog& d) { Submit(d, {"anything", "new", "new"}); });
    prompts->AnswerMessage(kytOK);
    // With true the first field is not compared, so "anything" passes although the password is
    // "old". The new password must still be given twice.
    Security().ChangePassword(Crew(), true);
    EXPECT_TRUE(Crew()->PasswordMatches("new"));
}

TEST_F(SecurityTest, EmptyNewPasswordsMakeItBlankAndThePromptIsThenSkipped) {
    SetPasswords("old", "adm");
    prompts->AnswerModal([](QDialog& d) { Submit(d, {"old", "", ""}); });
    prompts->AnswerMessage(kytOK);
    Security().ChangePassword(Crew(), false);
    Security security;
    // No handler is queued for this call, because a blank password needs no prompt. The single
    // modal record checked next is that of the change.
    EXPECT_TRUE(security.Authorize(Crew(), Admin()));
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Modal).size(), 1u);
    // A blank password is said so when it is next changed.
    prompts->AnswerModal([](QDialog& d) {
        EXPECT_TRUE(
            Window(d).lblMessage->text().endsWith(". Then click the OK button. Currently, your password is blank."));
        Window(d).cmdCancel->click();
    });
    Security().ChangePassword(Crew(), false);
    EXPECT_TRUE(Crew()->PasswordMatches(""));
}

TEST_F(SecurityTest, AChangeFromThePromptOpensBesideItAndThePromptThenTakesTheNewPassword) {
    SetPasswords("old", "adm");
    // Shared by both handlers: the prompt's handler runs first and fills it before the change
    // window opens.
    QPoint promptPlace;
    prompts->AnswerModal([&promptPlace](QDialog& d) {
        promptPlace = d.pos();
        // The click returns only when the change window has been closed, so the second handler and
        // its message are finished by the next line. The prompt is still open and accepts the new
        // password at once.
        Window(d).cmdChange->click();
        EXPECT_TRUE(d.isVisible());
        Submit(d, {"fresh"});
    });
    prompts->AnswerModal([&promptPlace](QDialog& d) {
        // Converted by the same function as the window's own twips, so that rounding to whole
        // pixels is not a matter of the test.
        const int offset = Twips::ToPixels(250);
        EXPECT_EQ(d.pos(), promptPlace + QPoint(offset, offset));
        Submit(d, {"old", "fresh", "fresh"});
    });
    prompts->AnswerMessage(kytOK);
    Security security;
    EXPECT_TRUE(security.Authorize(Crew(), Admin()));
    // "fresh" is the crew member's own password, so the administrator's was not used.
    EXPECT_FALSE(security.UsedAdminPassword());
    EXPECT_TRUE(Crew()->PasswordMatches("fresh"));
}

TEST_F(SecurityTest, ChangingAPasswordAfterAnAdministratorSignInSkipsTheOldPassword) {
    SetPasswords("old", "adm");
    // The old field is left empty, which passes here only because ChangePassword gets true.
    prompts->AnswerModal([](QDialog& d) { Submit(d, {"", "one", "one"}); });
    prompts->AnswerMessage(kytOK);
    Security().ChangePassword(Crew(), true);
    EXPECT_TRUE(Crew()->PasswordMatches("one"));

    prompts->AnswerModal([](QDialog& d) {
        // Now the old password is checked, and the empty field does not match "one". The window
        // stays open after the refusal, so Cancel has to close it.
        Submit(d, {"", "two", "two"});
        Window(d).cmdCancel->click();
    });
    prompts->AnswerMessage(kytOK);
    Security().ChangePassword(Crew(), false);
    // The list also holds the message of the first change, so only the last one is looked at.
    EXPECT_EQ(MessagesShown().last(), "The original password is incorrect, please try again.");
    EXPECT_TRUE(Crew()->PasswordMatches("one"));
}

TEST_F(SecurityTest, TheWindowsButtonsOnlyReportThatTheyWerePressed) {
    frmSecurity window;
    QSignalSpy ok(&window, &frmSecurity::OK);
    QSignalSpy cancel(&window, &frmSecurity::Cancel);
    QSignalSpy change(&window, &frmSecurity::Change);
    window.show();
    window.cmdOK->click();
    window.cmdChange->click();
    window.cmdCancel->click();
    // No button closes the window, so it is still open here. Closing it reports Cancel as well,
    // which makes two with the button's own.
    window.close();
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(cancel.count(), 2);
    EXPECT_EQ(Twips::WindowWidth(window), 5535);
    EXPECT_EQ(Twips::WindowHeight(window), 2520);
}

}  // namespace
