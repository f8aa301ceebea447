/*
 * Exercises the window and the package class that e-mail a crew member's files, from the wording
 * of the instructions to delivery through a loopback mail server. The first fixture puts one crew
 * member in a data folder, opens windows on her and reads back stored settings and the prompts
 * shown; the second adds mail settings and a complete send. Prompts are answered from a queue, so
 * an answer has to be queued before the step that raises its message. Tests that replace
 * process-wide state, such as the credential store or the temporary folder, put something usable
 * back before they end. Several tests run code from a timer while a click is still sending, which
 * works only because the send keeps processing events.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

#include "kyt/app/MKyt.h"
#include "kyt/app/Main_module.h"
#include "kyt/transfer/DataPackage.h"
#include "kyt/transfer/frmEmailPackage.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "platform/credentials/SecretServiceCredentialStore.h"
#include "platform/zip/ZipReader.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/SilentCredentialStore.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace email_package_test {

// Gives each test one crew member, Ann, in the data folder. The tests judge a window by what it
// leaves behind: the options read back through the database, the recorded message texts and the
// package files in the folder.
class EmailPackageTest : public kyttest::KytWidgetTest {
protected:
    // The base fixture goes first because the data folder and the making of crew members come from
    // it. Main_module is pointed at that same folder before Ann is made.
    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        Main_module::setDataFolder(DataFolder());
        MakeCrewMember(QStringLiteral("Ann"));
    }
    // Looks Ann up through the database at each call, so a test holds no pointer to her between
    // one step and the next.
    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }
    // Returns the window filled but not shown. A test that checks visibility, or that the window
    // stays open after a refused close, has to call show() itself.
    std::unique_ptr<frmEmailPackage> Window() {
        auto window = std::make_unique<frmEmailPackage>();
        window->setDataDirectory(DataFolder());
        window->setPilot(Ann());
        return window;
    }
    // Gathers the texts of all message prompts recorded so far in the test, oldest first. The list
    // only grows, so a test that loops over cases notes its size beforehand and looks at what was
    // added.
    QStringList Messages() const {
        QStringList texts;
        for (const auto& request : prompts->RecordsOf(PromptKind::Message)) texts.append(request.text);
        return texts;
    }
    // Lists regular files directly in the data folder only. A package being built in the temporary
    // folder does not appear here, which is why the silent-server test watches that folder
    // separately.
    QStringList PackagesLeft() const { return QDir(DataFolder()).entryList({QStringLiteral("*.kytp")}, QDir::Files); }
    // Changes the server alone and saves; the other options are left as they were stored.
    void StoreServer(const QString& server) {
        const auto options = Database().Options();
        options->setSMTPServer(server);
        options->Save();
    }
};

TEST_F(EmailPackageTest, TheBodyIsEightLinesJoinedByCrLfWithNoneAfterTheLast) {
    const QString body = frmEmailPackage::PackageInstructions(QStringLiteral("Ann.kytp"));
    const QStringList lines = body.split(QStringLiteral("\r\n"));
    // Eight parts mean seven separators. A line end after the last line would make a ninth, empty
    // part.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("To import the attached KYT Package Update:"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("1. Double-click the 'Ann.kytp' attachment"));
    EXPECT_EQ(lines[6], QString());
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral("ensure KYT has been installed on the computer.")));
    EXPECT_FALSE(body.contains(QStringLiteral("\n\n\n")));
    // Splitting at CR LF leaves a lone line feed or carriage return hidden inside a line; unequal
    // counts of the two bring it to light.
    EXPECT_EQ(body.count(u'\n'), body.count(u'\r'));
}

// The port box keeps a whole number from 1 to 65535; anything else stores the default of the kind of session
// chosen, and the other kind's port keeps its stored value.
TEST_F(EmailPackageTest, ThePortStoredForEachTextGoesToTheChosenKindOfSession) {
    // One typed text, the kind of session ticked, the port that must end up stored for that kind,
    // and whether a message is due. Fractions are rounded before the range is checked: 2525.5 is
    // stored as 2526 without a message, while 0.4 becomes 0, is out of range and falls back to 25.
    // A leading space is accepted.
    struct Case {
        const char* text;
        bool ssl;
        int32_t stored;
        bool message;
    } cases[] = {
        {"0", true, 587, true},     {"0", false, 25, true},         {"70000", true, 587, true},
        {"70000", false, 25, true}, {"abc", true, 587, true},       {"abc", false, 25, true},
        {" 465", true, 465, false}, {" 465", false, 465, false},    {"0.4", false, 25, true},
        {"", true, 587, true},      {"2525.5", false, 2526, false}, {"65535", false, 65535, false},
    };
    {
        const auto options = Database().Options();
        // Neither 2500 nor 4650 is a default (25 and 587) or a result expected of any case, so a
        // port that was replaced by a default, or left alone, can be told apart.
        options->setSMTPServerPort(2500);
        options->setSMTPUseSSLPort(4650);
        options->Save();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.ssl ? " ssl" : " plain"));
        const size_t messagesBefore = Messages().size();
        {
            // The window lives only in this block, so the options below are read after it has
            // gone.
            auto window = Window();
            window->tabMain->setCurrentIndex(frmEmailPackage::kSettingsTab);
            window->chkUseSSL->setChecked(c.ssl);
            window->txtEmailServerPort->setText(QString::fromLatin1(c.text));
            // setText() clears the line edit's modified flag, as typing would not. Setting it
            // again makes the text count as the user's own edit.
            window->txtEmailServerPort->setModified(true);
            // Queued before the tab changes, because leaving the settings tab is what checks the
            // port and raises the message, all inside setCurrentIndex().
            if (c.message) prompts->AnswerMessage(kytOK);
            window->tabMain->setCurrentIndex(frmEmailPackage::kEmailTab);
            // After a refused text the box itself must show the default that was stored in its
            // place, not the text typed.
            if (c.message) EXPECT_EQ(window->txtEmailServerPort->text(), QString::number(c.stored));
        }
        EXPECT_EQ(Messages().size() - messagesBefore, c.message ? 1U : 0U);
        const auto options = Database().Options();
        EXPECT_EQ(c.ssl ? options->SMTPUseSSLPort() : options->SMTPServerPort(), c.stored);
        // The port of the kind not chosen: with SSL ticked the plain port must still be 2500,
        // without it the SSL port must still be 4650.
        EXPECT_EQ(c.ssl ? options->SMTPServerPort() : options->SMTPUseSSLPort(), c.ssl ? 2500 : 4650);
        // The other kind's port back for the next case.
        options->setSMTPServerPort(2500);
        options->setSMTPUseSSLPort(4650);
        options->Save();
    }
}

// Each check that fails shows its message, sends nothing and leaves no package behind.
TEST_F(EmailPackageTest, ASendThatFailsACheckShowsItsMessageAndSendsNothing) {
    // Each row spoils one condition and leaves the others good, so the message shown can come only
    // from that one. The tab expected afterwards is the one where the missing value is typed; a
    // server of spaces counts as no server. In the last row every check passes and the question
    // itself is answered with No.
    struct Case {
        const char* name;
        bool connected;
        const char* server;
        const char* from;
        const char* to;
        const char* message;
        int tabAfter;
    } cases[] = {
        {"offline", false, "smtp.example.com", "ann@example.com", "ops@example.com",
         "You are currently not connected to the internet. Please establish a connection and try again.",
         frmEmailPackage::kEmailTab},
        {"no server", true, "", "ann@example.com", "ops@example.com",
         "Please setup the SMTP mail server settings and then try again.", frmEmailPackage::kSettingsTab},
        {"blank server", true, "   ", "ann@example.com", "ops@example.com",
         "Please setup the SMTP mail server settings and then try again.", frmEmailPackage::kSettingsTab},
        {"no sender", true, "smtp.example.com", "", "ops@example.com",
         "Please enter a from email address and then try again.", frmEmailPackage::kSettingsTab},
        {"no recipient", true, "smtp.example.com", "ann@example.com", "",
         "Please enter the recipient's email address and then try again.", frmEmailPackage::kEmailTab},
        {"answered no", true, "smtp.example.com", "ann@example.com", "ops@example.com",
         "Are you sure you want to continue?", frmEmailPackage::kEmailTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreServer(QString::fromLatin1(c.server));
        const size_t messagesBefore = Messages().size();
        auto window = Window();
        // Replaces the window's own finding about the connection, so the result does not depend on
        // the network of the machine running the test.
        window->setConnectedOverride(c.connected);
        window->txtFromEmailAddress->setText(QString::fromLatin1(c.from));
        window->cmbEmailAddress->setEditText(QString::fromLatin1(c.to));
        // Exactly one answer is queued per case: No for the question, OK for a plain message.
        prompts->AnswerMessage(std::string(c.name) == "answered no" ? kytNo : kytOK);
        window->cmdEmailPackage->click();
        // Only the messages of this case are kept. Comparing with a list of one also proves that
        // the checks stop at the first failure instead of going on to the question.
        const QStringList shown = Messages().mid(static_cast<qsizetype>(messagesBefore));
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(window->tabMain->currentIndex(), c.tabAfter);
        EXPECT_EQ(window->cmbEmailAddress->currentText(), QString::fromLatin1(c.to));
        EXPECT_TRUE(PackagesLeft().isEmpty());
    }
}

TEST_F(EmailPackageTest, TheWindowShowsTheStoredSettingsAndTheRecipientsMostRecentFirst) {
    // Recipients are kept under numbered names, and number 1 is the one used last; the window
    // preselects it.
    SaveSetting(QStringLiteral("EmailPackageTo"), QStringLiteral("1"), QStringLiteral("recent@example.com"));
    SaveSetting(QStringLiteral("EmailPackageTo"), QStringLiteral("2"), QStringLiteral("older@example.com"));
    {
        const auto options = Database().Options();
        options->setSMTPServer(QStringLiteral("smtp.example.com"));
        options->setSMTPUseSSL(true);
        // The two ports are stored with different values, so the 465 expected in the box shows
        // that it was chosen by the stored SSL setting.
        options->setSMTPUseSSLPort(465);
        options->setSMTPServerPort(2525);
        options->setSMTPAuthentication(kytdb::eSMTPAuthenticationNone);
        options->setSMTPAuthenticationUserName(QStringLiteral("ann"));
        options->Save();
        const auto settings = Ann()->Settings();
        settings->setEmailAddress(QStringLiteral("ann@example.com"));
        settings->Save();
    }
    auto window = Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Email"));
    ASSERT_EQ(window->cmbEmailAddress->count(), 2);
    EXPECT_EQ(window->cmbEmailAddress->currentText(), QStringLiteral("recent@example.com"));
    EXPECT_EQ(window->txtEmailServerPort->text(), QStringLiteral("465"));
    EXPECT_EQ(window->txtFromEmailAddress->text(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(window->txtUserName->text(), QStringLiteral("ann"));
    // The user name is filled in although no authentication is stored, but it cannot be edited
    // until the box is ticked.
    EXPECT_FALSE(window->txtUserName->isEnabled());
    window->chkAuthentication->click();
    EXPECT_TRUE(window->txtUserName->isEnabled());
    EXPECT_TRUE(window->txtPassword->isEnabled());
    // Ticking SSL leaves the port shown as it was.
    window->chkUseSSL->click();
    // SSL was stored as on, so the click turns it off here. The box still holds 465 and does not
    // switch to the stored plain port, 2525.
    EXPECT_EQ(window->txtEmailServerPort->text(), QStringLiteral("465"));
    EXPECT_EQ(window->tabMain->currentIndex(), frmEmailPackage::kEmailTab);
}

TEST_F(EmailPackageTest, ThePackageHoldsTheRegisterAndTheCrewMembersFiveFilesInOrderAndNothingElse) {
    // An empty register is enough: the test is about which entries the package has and in what
    // order, not about what the register says.
    QFile register_(DataFolder() + QStringLiteral("Aircraft.dat"));
    if (!register_.exists()) {
        ASSERT_TRUE(register_.open(QIODevice::WriteOnly));
        register_.close();
    }
    DataPackage package(DataFolder(), QStringLiteral("Ann"));
    ASSERT_TRUE(package.Write()) << package.Problem().toStdString();
    EXPECT_EQ(package.FileName(), QStringLiteral("Ann.kytp"));
    {
        // The reader is confined to this block so that it has let go of the package before
        // Remove() deletes it.
        platform::ZipReader reader;
        ASSERT_TRUE(reader.Open(package.Path()));
        QStringList names;
        for (const auto& entry : reader.Entries()) names << entry.name;
        // The order is part of what is checked: the register is entry 0 and the day file entry 1,
        // and the send test extracts the day file by that index.
        EXPECT_EQ(names, (QStringList{"Aircraft.dat", "Ann.60D", "Ann.60R", "Ann.60C", "Ann.60L", "Ann.60A"}));
    }
    package.Remove();
    EXPECT_TRUE(PackagesLeft().isEmpty());

    // A file that is missing would make the other computer's records poorer: no package at all.
    ASSERT_TRUE(QFile::remove(DataFolder() + QStringLiteral("Ann.60R")));
    // The same package object is written a second time after Remove(), now with a file gone.
    // Write() must return false, name that file in Problem() and leave nothing half made in the
    // folder.
    EXPECT_FALSE(package.Write());
    EXPECT_TRUE(package.Problem().contains(QStringLiteral("Ann.60R")));
    EXPECT_TRUE(PackagesLeft().isEmpty());
}

// A link in a crew file's place would send what it points at, another user's file included: it is never read, and
// no package is made.
TEST_F(EmailPackageTest, ALinkedCrewFileIsNeverReadAndNoPackageIsMade) {
    // The target lies outside the data folder and is an ordinary readable file, so the refusal
    // cannot be put down to a link that leads nowhere.
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("private.txt"));
    kyttest::WriteAll(secret, "a private file from outside the folder");
    // The register is put in place first, leaving the link as the only thing wrong with the
    // folder.
    kyttest::WriteAll(DataFolder() + QStringLiteral("Aircraft.dat"), QByteArray());
    // The real file has to go before the link is made, since QFile::link() does not replace a name
    // that exists.
    ASSERT_TRUE(QFile::remove(DataFolder() + QStringLiteral("Ann.60A")));
    ASSERT_TRUE(QFile::link(secret, DataFolder() + QStringLiteral("Ann.60A")));
    DataPackage package(DataFolder(), QStringLiteral("Ann"));
    EXPECT_FALSE(package.Write());
    EXPECT_TRUE(package.Problem().contains(QStringLiteral("Ann.60A"))) << package.Problem().toStdString();
    EXPECT_FALSE(QFile::exists(package.Path()));
    EXPECT_TRUE(PackagesLeft().isEmpty());
}

}  // namespace email_package_test

namespace email_package_test {

// Sends through a loopback server of the test's own.
class EmailPackageSendTest : public EmailPackageTest {
protected:
    // Stores a plain session, so the port given is the one used. The account's name and password
    // are stored even when authentication is off; that lets a test show that the setting, and not
    // the mere presence of an account, decides whether the server is given a login.
    void StoreMailSettings(int port, bool authentication) {
        const auto options = Database().Options();
        options->setSMTPServer(QStringLiteral("127.0.0.1"));
        options->setSMTPServerPort(port);
        options->setSMTPUseSSL(false);
        options->setSMTPAuthentication(authentication ? kytdb::eSMTPAuthenticationLogin
                                                      : kytdb::eSMTPAuthenticationNone);
        options->setSMTPAuthenticationUserName(QStringLiteral("crew"));
        options->setSMTPAuthenticationPassword(QStringLiteral("s3cret-Pa55"));
        options->Save();
        const auto settings = Ann()->Settings();
        settings->setEmailAddress(QStringLiteral("ann@example.com"));
        settings->Save();
    }
    // Sends to the address and answers the question and the outcome's message.
    void Send(frmEmailPackage& window, const QString& address) {
        // Two answers are queued in the order they are used up: Yes to the question whether to
        // continue, then OK to the message about the outcome, be it success or failure. That makes
        // the last recorded message the outcome. The authority file lets the window verify the
        // test server's certificate when the session is encrypted.
        window.setConnectedOverride(true);
        window.setCertificateAuthorityFile(kyttest::SmtpTestServer::CaFile());
        window.cmbEmailAddress->setEditText(address);
        prompts->AnswerMessage(kytYes);
        prompts->AnswerMessage(kytOK);
        window.cmdEmailPackage->click();
    }
    // Gives empty bytes when the file cannot be opened, the same as for an empty file.
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(EmailPackageSendTest, TheMessageCarriesThePackageAndTheInstructionsAndNoPackageStaysBehind) {
    kyttest::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    StoreMailSettings(server.Port(), false);
    {
        // The window is destroyed at the end of this block, before the folder is searched for
        // packages left behind.
        auto window = Window();
        Send(*window, QStringLiteral("ops@example.com"));
        EXPECT_EQ(Messages().last(), QStringLiteral("The email has been successfully sent to 'ops@example.com'"));
        EXPECT_EQ(window->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(PackagesLeft().isEmpty());
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1U);
    const QJsonObject& mail = messages[0].parsed;
    EXPECT_EQ(mail[QStringLiteral("mail_from")].toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(mail[QStringLiteral("rcpt_tos")].toArray().first().toString(), QStringLiteral("ops@example.com"));
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("KYT Update Package"));
    // The display name is the crew member's name, while the address is the sender address from her
    // own settings, not from the mail options.
    const QJsonObject from = mail[QStringLiteral("from")].toObject();
    EXPECT_EQ(from[QStringLiteral("name")].toString(), QStringLiteral("Ann"));
    EXPECT_EQ(from[QStringLiteral("address")].toString(), QStringLiteral("ann@example.com"));
    // The server reports the body in base64, so it is decoded before being compared with the
    // instructions, which name the attachment as it was sent.
    EXPECT_EQ(QByteArray::fromBase64(mail[QStringLiteral("body")].toString().toLatin1()),
              frmEmailPackage::PackageInstructions(QStringLiteral("Ann.kytp")).toUtf8());
    const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("Ann.kytp"));
    // The attachment is a package of the crew member's files as they lie in the folder.
    QTemporaryDir received;
    // The attachment is written out under its own name and opened like any package, so what is
    // checked is what a recipient would get rather than the sender's file.
    const QString copy = received.filePath(QStringLiteral("Ann.kytp"));
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromBase64(attachments[0].toObject()[QStringLiteral("content")].toString().toLatin1()));
    }
    platform::ZipReader reader;
    ASSERT_TRUE(reader.Open(copy));
    ASSERT_EQ(reader.Entries().size(), 6);
    // Entry 1 is the day file, entry 0 being the register. Its bytes must equal those in the data
    // folder, which shows that packing, encoding and sending changed nothing.
    ASSERT_TRUE(reader.Extract(1, received.filePath(QStringLiteral("Ann.60D")), 1 << 26));
    EXPECT_EQ(FileBytes(received.filePath(QStringLiteral("Ann.60D"))), FileBytes(DataFolder() + "Ann.60D"));
    // Plain SMTP without a login: no AUTH asked for.
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("AUTH")));
}

TEST_F(EmailPackageSendTest, TheAccountIsUsedOnlyWhenAuthenticationIsTicked) {
    // The server offers a login without insisting on one, so both rounds can deliver. With a
    // server that required it, the round without authentication would fail for that reason alone.
    kyttest::SmtpTestServer server({kyttest::SmtpTestServer::Tls::StartTls, kyttest::SmtpTestServer::Auth::Offered});
    ASSERT_TRUE(server.IsRunning());
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        StoreMailSettings(server.Port(), ticked);
        auto window = Window();
        Send(*window, QStringLiteral("ops@example.com"));
        EXPECT_EQ(Messages().last(), QStringLiteral("The email has been successfully sent to 'ops@example.com'"));
    }
    EXPECT_EQ(server.Messages().size(), 2U);
    // Two messages arrived but only one login was made, the one of the ticked round, although the
    // account was stored in both.
    EXPECT_EQ(server.AuthenticatedUsers(), QStringList{QStringLiteral("crew")});
}

TEST_F(EmailPackageSendTest, ARecipientUsedAgainMovesToTheTopAndAFailedSendChangesNoList) {
    kyttest::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    StoreMailSettings(server.Port(), false);
    // The first address is used again after the second. The list must then hold two entries, not
    // three, with the repeated one moved from second place to the top.
    for (const char* address : {"first@example.com", "second@example.com", "first@example.com"}) {
        auto window = Window();
        Send(*window, QString::fromLatin1(address));
    }
    auto window = Window();
    ASSERT_EQ(window->cmbEmailAddress->count(), 2);
    EXPECT_EQ(window->cmbEmailAddress->itemText(0), QStringLiteral("first@example.com"));
    EXPECT_EQ(window->cmbEmailAddress->itemText(1), QStringLiteral("second@example.com"));
    window.reset();

    // A server that does not answer: the message gives the code's text and the log, the window stays open.
    const auto options = Database().Options();
    // Names ending in .invalid are reserved and never resolve, so the send fails at the look-up
    // without reaching any server.
    options->setSMTPServer(QStringLiteral("no-such-host.invalid"));
    options->Save();
    {
        auto failing = Window();
        Send(*failing, QStringLiteral("third@example.com"));
        const QString shown = Messages().last();
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("The email could not be sent. Please check that an internet "
                                            "connection is available and that the SMTP mail server is "
                                            "correct. Host not found.\r\n\r\n")))
            << shown.toStdString();
        EXPECT_NE(failing->result(), QDialog::Accepted);
        EXPECT_FALSE(failing->isHidden() && failing->result() == QDialog::Accepted);
    }
    EXPECT_TRUE(PackagesLeft().isEmpty());
    auto again = Window();
    // A new window reads the stored list afresh: the address of the failed send was not added and
    // the order is unchanged.
    EXPECT_EQ(again->cmbEmailAddress->count(), 2);
    EXPECT_EQ(again->cmbEmailAddress->itemText(0), QStringLiteral("first@example.com"));
}

// A keyring that never answers is told once when the window opens, which then opens all the same and saves its
// other settings; an account typed meanwhile is sent with, and the keyring is not asked again.
TEST_F(EmailPackageSendTest, AKeyringThatNeverAnswersIsToldOnceAndTheWindowStillSends) {
    // This server requires a login, so a successful send below proves that the typed account was
    // really used.
    kyttest::SmtpTestServer server({kyttest::SmtpTestServer::Tls::StartTls, kyttest::SmtpTestServer::Auth::Required});
    ASSERT_TRUE(server.IsRunning());
    // Stored while the keyring still works, with authentication off. The silent keyring takes its
    // place only on the next line and stays until the test ends.
    StoreMailSettings(server.Port(), false);
    kyttest::ScopedSilentKeyring keyring(std::chrono::milliseconds(500));
    const QString silent =
        QStringLiteral("The system keyring does not answer: the mail password cannot be read or saved now.");
    // One answer for one message, queued before the window is made because the keyring is asked
    // while it opens.
    prompts->AnswerMessage(kytOK);
    auto window = Window();
    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Messages(), QStringList{silent});
    EXPECT_EQ(window->txtPassword->text(), QString());

    window->tabMain->setCurrentIndex(frmEmailPackage::kSettingsTab);
    window->chkAuthentication->click();
    window->txtUserName->setText(QStringLiteral("crew"));
    window->txtPassword->setText(QStringLiteral("s3cret-Pa55"));
    // Going back to the e-mail tab saves the settings. The authentication kind is stored although
    // the keyring is silent, and no second message appears.
    window->tabMain->setCurrentIndex(frmEmailPackage::kEmailTab);
    EXPECT_EQ(Database().Options()->SMTPAuthentication(), kytdb::eSMTPAuthenticationLogin);
    EXPECT_EQ(Messages(), QStringList{silent});

    Send(*window, QStringLiteral("ops@example.com"));
    EXPECT_EQ(Messages().last(), QStringLiteral("The email has been successfully sent to 'ops@example.com'"));
    EXPECT_EQ(server.AuthenticatedUsers(), QStringList{QStringLiteral("crew")});
    EXPECT_EQ(Messages().count(silent), 1);
    // The single call is the one made while opening. Neither saving the tab nor sending asked the
    // keyring again, so the user waits for it once only.
    EXPECT_EQ(keyring.store->Calls(), 1);
}

// A keyring that refuses the new password, or takes it and does not answer in time: the server, port, session,
// authentication and sender typed are stored all the same, the message says the password was not stored (or not
// confirmed), and the window stays open once with what was typed. A write that lands later is what the next read of
// the account finds.
TEST_F(EmailPackageTest, SettingsTypedWithAPasswordTheKeyringDoesNotStoreAreKeptAndTheWindowStaysOpen) {
    for (const bool answersLate : {false, true}) {
        SCOPED_TRACE(answersLate ? "answers late" : "refuses");
        // Both stores are made in each round but only one is installed. The refusing one fails
        // each write with code 2, which the message must end with; the held one keeps a write
        // pending until Release(), longer than the 300 milliseconds allowed.
        auto refusing = std::make_shared<platform::InMemoryCredentialStore>();
        refusing->FailWritesWith(2);
        auto late = std::make_shared<kyttest::HeldWriteCredentialStore>();
        if (answersLate) {
            kytdb::CredentialManager::SetStoreForTesting(late, std::chrono::milliseconds(300));
        } else {
            kytdb::CredentialManager::SetStoreForTesting(refusing);
        }
        auto window = Window();
        window->show();
        window->tabMain->setCurrentIndex(frmEmailPackage::kSettingsTab);
        window->txtSMTPEmailServer->setText(QStringLiteral("mail.example.com"));
        window->chkUseSSL->setChecked(false);
        window->txtEmailServerPort->setText(QStringLiteral("2525"));
        window->txtEmailServerPort->setModified(true);
        // The first round leaves authentication stored as on, so in the second round the box is
        // already ticked and a click would turn it off.
        if (!window->chkAuthentication->isChecked()) window->chkAuthentication->click();
        window->txtFromEmailAddress->setText(QStringLiteral("ann@example.com"));
        window->txtUserName->setText(QStringLiteral("crew"));
        window->txtPassword->setText(QStringLiteral("n3w-Pa55"));
        const qsizetype toldBefore = Messages().size();
        prompts->AnswerMessage(kytOK);
        // Closing is what stores the settings here. The password fails after the rest has been
        // saved, and this first attempt must leave the window open with everything still typed in.
        window->reject();
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(Messages().size(), toldBefore + 1);
        const QString told = Messages().last();
        EXPECT_TRUE(told.startsWith(answersLate ? "The mail settings were saved, but the password was not confirmed"
                                                : "The mail settings were saved, but the password could not be stored"))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(answersLate ? "110" : "2")) << told.toStdString();
        EXPECT_EQ(window->txtPassword->text(), QStringLiteral("n3w-Pa55"));
        EXPECT_EQ(window->txtSMTPEmailServer->text(), QStringLiteral("mail.example.com"));
        const auto options = Database().Options();
        EXPECT_EQ(options->SMTPServer(), QStringLiteral("mail.example.com"));
        EXPECT_EQ(options->SMTPServerPort(), 2525);
        EXPECT_FALSE(options->SMTPUseSSL());
        EXPECT_EQ(options->SMTPAuthentication(), kytdb::eSMTPAuthenticationLogin);
        EXPECT_EQ(Ann()->Settings()->EmailAddress(), QStringLiteral("ann@example.com"));
        if (answersLate) {
            // Closing again reads the account, which now holds what was typed: nothing more to store or tell.
            late->Release();
            window->reject();
            // No answer was queued for this second close, and the message count must stay at one
            // more than before the first.
            EXPECT_EQ(Messages().size(), toldBefore + 1);
            EXPECT_TRUE(Database().Options()->ReadMailAccount());
            EXPECT_EQ(late->Read(QString::fromLatin1(kytdb::kMailCredentialTarget))->password, "n3w-Pa55");
        } else {
            // Told again, the window closes: a keyring that keeps refusing never holds the window.
            prompts->AnswerMessage(kytOK);
            window->reject();
            // One message for each attempt to close, two in all, and the second attempt goes
            // through.
            EXPECT_EQ(Messages().size(), toldBefore + 2);
        }
        EXPECT_FALSE(window->isVisible());
    }
    // The store is shared by the whole process, so a working one is put back for the tests that
    // follow.
    kytdb::CredentialManager::SetStoreForTesting(std::make_shared<platform::InMemoryCredentialStore>());
}

// A full disk never holds the window: closing it tells once what was not saved (the mail settings, or the crew
// member's sender address once the settings were), then the disk's reason, and the window closes.
TEST_F(EmailPackageTest, SettingsTheDiskRefusesAreToldOnceWithWhatWasNotSavedAndTheWindowCloses) {
    StoreServer(QStringLiteral("stored.example.com"));
    // The canonical path is used so that links on the way to the folder do not spoil the
    // comparison. The closing slash keeps a neighbouring folder whose name merely begins the same
    // from matching.
    const QString data = QDir(DataFolder()).canonicalPath() + u'/';
    // A refusal gets the path of a step and returns the error to fail it with, or 0 to let it
    // pass. The first case refuses everything in the data folder, so the old server stays stored.
    // The second refuses only the file through which Ann's settings are saved, so the mail
    // settings, written before them, already hold the typed server.
    const struct {
        const char* what;
        kyttest::RefusedSteps::Refusal refusal;
        const char* notSaved;
        const char* serverAfter;
    } cases[] = {
        {"mail settings", [&](const QString& path, int) { return path.startsWith(data) ? ENOSPC : 0; },
         "The mail settings were not saved: ", "stored.example.com"},
        {"sender address",
         [](const QString& path, int) { return path.contains(QStringLiteral(".kyt-save-Ann.60C")) ? ENOSPC : 0; },
         "The sender's e-mail address of 'Ann' was not saved: ", "typed.example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = Window();
        window->show();
        window->tabMain->setCurrentIndex(frmEmailPackage::kSettingsTab);
        window->txtSMTPEmailServer->setText(QStringLiteral("typed.example.com"));
        window->txtFromEmailAddress->setText(QStringLiteral("ann@example.com"));
        const qsizetype toldBefore = Messages().size();
        prompts->AnswerMessage(kytOK);
        {
            // Writes and moves are both refused, but only while the window closes. The block ends
            // before the options are read and before the stored server is put back.
            const kyttest::RefusedSteps::RefusedWrites writes(c.refusal);
            const kyttest::RefusedSteps::Refused moves(c.refusal);
            window->reject();
        }
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(Messages().size(), toldBefore + 1) << Messages().join(u'|').toStdString();
        EXPECT_TRUE(Messages().last().startsWith(QString::fromLatin1(c.notSaved))) << Messages().last().toStdString();
        EXPECT_TRUE(Messages().last().contains(QStringLiteral("The disk is full"))) << Messages().last().toStdString();
        EXPECT_EQ(Database().Options()->SMTPServer(), QString::fromLatin1(c.serverAfter));
        // The sender address is stored in neither case: in the first the mail settings fail, in
        // the second her own file does.
        EXPECT_EQ(Ann()->Settings()->EmailAddress(), QString());
        StoreServer(QStringLiteral("stored.example.com"));
    }
}

// The desktop's own keyring on a session bus where its program is started and never answers
// (run-silent-bus-test.sh): the window tells it once, within a few seconds, and opens.
TEST_F(EmailPackageTest, TheWindowOpensOnABusWhoseKeyringNeverAnswers) {
    const char* bus = std::getenv("KYT_TEST_BUS");
    // Runs only where the environment variable says the bus is the silent one; on any other
    // desktop the test would talk to the user's real keyring.
    if (!bus || QByteArray(bus) != "silent") GTEST_SKIP() << "No bus of the test's own (run-silent-bus-test.sh)";
    kytdb::CredentialManager::SetStoreForTesting(std::make_shared<platform::SecretServiceCredentialStore>());
    prompts->AnswerMessage(kytOK);
    QElapsedTimer timer;
    // Started before the window is made, because the wait for the keyring falls within opening it.
    // The time is read before the window is destroyed, so closing does not count.
    timer.start();
    auto window = Window();
    window->show();
    const qint64 took = timer.elapsed();
    window.reset();
    kytdb::CredentialManager::SetStoreForTesting(std::make_shared<platform::InMemoryCredentialStore>());
    EXPECT_LT(took, 15000);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "The system keyring does not answer: the mail password cannot be read or saved now.")});
}

// A server that takes the connection and never answers: the window goes on drawing with the hourglass and its
// progress, Cancel ends the send at once, and nothing is left, in the data folder or in the temporary one.
TEST_F(EmailPackageSendTest, ASilentServerKeepsTheWindowDrawingAndCancelEndsTheSendLeavingNothing) {
    // The connection is taken at the socket level, but nothing here reads from it or writes to it,
    // so the client waits for a greeting that does not come.
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    StoreMailSettings(silentServer.serverPort(), false);
    QTemporaryDir temporary;
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // Redirects temporary files into a folder of the test's own, where the package being sent can
    // be counted and its removal proved. The old value is put back as soon as the send has ended.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const auto dataFiles = [this] {
        // Hidden and system entries are included, so that a helper file with a leading dot would
        // show up as a difference too.
        return QDir(DataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = dataFiles();

    auto window = Window();
    window->show();
    window->setConnectedOverride(true);
    window->cmbEmailAddress->setEditText(QStringLiteral("ops@example.com"));
    prompts->AnswerMessage(kytYes);
    const size_t messagesBefore = Messages().size();
    // What the window looks like in the middle of the send, recorded by the timer below and
    // checked once the click has returned.
    struct {
        QString progress;
        QStringList dataFiles;
        QStringList temporaryFiles;
        bool hourglass = false;
        bool drawn = false;
    } during;
    QElapsedTimer sinceCancel;
    // The click further down does not return until the send is over, so this can run only if the
    // send processes events meanwhile. The window is the timer's context, which drops the call
    // should the window be gone.
    QTimer::singleShot(500, window.get(), [&] {
        window->lblProgress->repaint();
        during.drawn = window->lblProgress->grab().size() == window->lblProgress->size();
        during.progress = window->lblProgress->text();
        during.dataFiles = dataFiles();
        during.temporaryFiles = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        during.hourglass =
            QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        sinceCancel.start();
        // While a send is running this same button cancels it; afterwards it reads Close again.
        window->cmdClose->click();
    });
    window->cmdEmailPackage->click();
    const qint64 cancelTook = sinceCancel.elapsed();
    qputenv("TMPDIR", oldTemporary);

    // The clock is started only inside the timer's function. If events had not been processed
    // during the send it would still be invalid, and the time measured above would mean nothing.
    EXPECT_TRUE(sinceCancel.isValid());
    // A tenth of a second is what it takes; far more is allowed for a loaded machine, and far less than the minute
    // a send that went on waits.
    EXPECT_LT(cancelTook, 20'000);
    EXPECT_EQ(during.progress, QStringLiteral("Sending the package to 'ops@example.com'..."));
    EXPECT_TRUE(during.hourglass);
    EXPECT_TRUE(during.drawn);
    EXPECT_EQ(during.dataFiles, before);
    // The package is built in the temporary folder: one entry there during the send, while the
    // data folder's listing stays as it was.
    EXPECT_EQ(during.temporaryFiles.size(), 1);
    // The question only: a cancelled send tells nothing more.
    EXPECT_EQ(Messages().size(), messagesBefore + 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblProgress->text(), QStringLiteral("The email was not sent."));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

// Closing the window while it sends cancels the send and then closes.
TEST_F(EmailPackageSendTest, ClosingTheWindowWhileItSendsCancelsTheSendAndCloses) {
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    StoreMailSettings(silentServer.serverPort(), false);
    auto window = Window();
    window->show();
    window->setConnectedOverride(true);
    window->cmbEmailAddress->setEditText(QStringLiteral("ops@example.com"));
    prompts->AnswerMessage(kytYes);
    // The close arrives from within the running click. The test still owns the window, so the
    // object outlives its closing and can be asked for its visibility and result afterwards.
    QTimer::singleShot(300, window.get(), [&] { window->close(); });
    window->cmdEmailPackage->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(PackagesLeft().isEmpty());
}

// A file of the package's name that the user keeps in the data folder is neither sent nor touched.
TEST_F(EmailPackageSendTest, AUsersPackageInTheDataFolderIsNeitherSentNorTouched) {
    kyttest::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    StoreMailSettings(server.Port(), false);
    // Deliberately not a zip, so the bytes that were sent can be told from the user's file by how
    // they begin.
    const QByteArray users = "the user's own notes, not a zip";
    {
        QFile file(DataFolder() + QStringLiteral("Ann.kytp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(users);
    }
    {
        auto window = Window();
        Send(*window, QStringLiteral("ops@example.com"));
        EXPECT_EQ(Messages().last(), QStringLiteral("The email has been successfully sent to 'ops@example.com'"));
    }
    EXPECT_EQ(FileBytes(DataFolder() + QStringLiteral("Ann.kytp")), users);
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1U);
    const QJsonArray attachments = messages[0].parsed[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QByteArray sent =
        QByteArray::fromBase64(attachments[0].toObject()[QStringLiteral("content")].toString().toLatin1());
    // A zip with entries begins with the letters PK. The user's text begins otherwise, so this
    // shows that a freshly made package went out and not the file of the same name.
    EXPECT_TRUE(sent.startsWith("PK"));
}

}  // namespace email_package_test
