#include "platform/mail/EmailMessage.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestSupport.h"

namespace kyt::platform {

struct EmailMessageTestAccess {
    static void SetImplicitTlsPort(EmailMessage& message, int32_t port) { message.m_implicitTlsPort = port; }
};

namespace {

using kyttest::SmtpTestServer;
using Tls = SmtpTestServer::Tls;
using Auth = SmtpTestServer::Auth;

constexpr int kTestTimeoutSeconds = 10;

// A message to the test server, as the package window fills it, with the server's CA and short timeouts.
EmailMessage MessageTo(const SmtpTestServer& server, const QString& host = QStringLiteral("127.0.0.1")) {
    EmailMessage message;
    message.setServer(host);
    message.setServerPort(server.Port());
    message.setCAFile(SmtpTestServer::CaFile());
    message.setTimeoutSeconds(kTestTimeoutSeconds);
    message.setFrom(QStringLiteral("Jane Citizen"));
    message.setFromEmailAddress(QStringLiteral("jane@example.com"));
    message.setSendToEmailAddress(QStringLiteral("office@example.org"));
    message.setSubject(QStringLiteral("KYT Update Package"));
    message.setBody(QStringLiteral("To import the attached KYT Package Update:"));
    return message;
}

QString Text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

QByteArray Decoded(const QJsonValue& base64) {
    return QByteArray::fromBase64(base64.toString().toLatin1());
}

TEST(EmailMessageTest, DeliversEnvelopeHeadersBodyAndAttachmentsInOrder) {
    QTemporaryDir folder;
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i) everyByte += char(i);
    const QString aircraft = folder.filePath(QStringLiteral("Aircraft.dat"));
    const QString package = folder.filePath(QStringLiteral("Zoë Smith.kytp"));
    kyttest::WriteAll(aircraft, everyByte.repeated(40));
    kyttest::WriteAll(package, QByteArray(".\r\n.. starts with dots\r\n"));
    const QString body = QStringLiteral("Line one\r\n\r\n.line with a dot\r\nLast line é");

    SmtpTestServer server;
    EmailMessage message = MessageTo(server);
    message.setBody(body);
    message.AddAttachment(aircraft);
    message.AddAttachment(package);
    ASSERT_EQ(message.Send(), 0) << message.Log().toStdString();

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const QJsonObject& mail = messages[0].parsed;
    EXPECT_EQ(Text(mail, "mail_from"), QStringLiteral("jane@example.com"));
    EXPECT_EQ(mail.value(QLatin1String("rcpt_tos")).toArray(), QJsonArray{QStringLiteral("office@example.org")});
    EXPECT_EQ(Text(mail, "subject"), QStringLiteral("KYT Update Package"));
    EXPECT_EQ(Decoded(mail.value(QLatin1String("body"))), body.toUtf8());
    EXPECT_FALSE(Text(mail, "date").isEmpty());
    EXPECT_TRUE(Text(mail, "message_id").endsWith(QStringLiteral("@example.com>")))
        << Text(mail, "message_id").toStdString();
    const QJsonArray attachments = mail.value(QLatin1String("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(Text(attachments[0].toObject(), "filename"), QStringLiteral("Aircraft.dat"));
    EXPECT_EQ(Decoded(attachments[0].toObject().value(QLatin1String("content"))), everyByte.repeated(40));
    EXPECT_EQ(Text(attachments[1].toObject(), "filename"), QStringLiteral("Zoë Smith.kytp"));
    EXPECT_EQ(Text(attachments[1].toObject(), "content_type"), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(Decoded(attachments[1].toObject().value(QLatin1String("content"))),
              QByteArray(".\r\n.. starts with dots\r\n"));
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("STARTTLS")));
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("AUTH")));
    // The log shows the session, not the message.
    EXPECT_TRUE(message.Log().contains(QStringLiteral("> MAIL FROM:<jane@example.com>")));
    EXPECT_FALSE(message.Log().contains(QStringLiteral("Content-Type")));
}

// Names and subjects as a mail reader decodes them: encoded words, quoted specials, and long texts folded.
TEST(EmailMessageTest, NamesAndSubjectsReachTheReaderAsSet) {
    struct Case {
        QString fromName, toName, subject;
    };
    const QString longSubject = QStringLiteral("Überstunden des Piloten Zoë – 🛩 ").repeated(6);
    const std::vector<Case> cases = {
        {QStringLiteral("Zoë Smith"), QString(), QStringLiteral("Paquete de actualización")},
        {QStringLiteral("Smith, John \"JJ\""), QStringLiteral("Ops (Base)"), longSubject},
        {QStringLiteral("Plain Name"), QStringLiteral("=?UTF-8?B?not a word?="), QStringLiteral("=?x?= literal")},
    };
    SmtpTestServer server;
    for (const Case& c : cases) {
        EmailMessage message = MessageTo(server);
        message.setFrom(c.fromName);
        message.setSendTo(c.toName);
        message.setSubject(c.subject);
        ASSERT_EQ(message.Send(), 0) << message.Log().toStdString();
    }
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const QJsonObject& mail = messages[i].parsed;
        EXPECT_EQ(Text(mail, "subject"), cases[i].subject) << i;
        EXPECT_EQ(Text(mail.value(QLatin1String("from")).toObject(), "name"), cases[i].fromName) << i;
        EXPECT_EQ(Text(mail.value(QLatin1String("from")).toObject(), "address"), QStringLiteral("jane@example.com"));
        EXPECT_EQ(Text(mail.value(QLatin1String("to")).toObject(), "name"), cases[i].toName) << i;
        for (const QByteArray& line : messages[i].raw.split('\n')) EXPECT_LE(line.size(), 998) << i;
    }
}

TEST(EmailMessageTest, AuthenticatesOnlyWhenAUserNameIsSet) {
    SmtpTestServer server({Tls::StartTls, Auth::Offered});
    EmailMessage anonymous = MessageTo(server);
    anonymous.UseSSL = true;
    ASSERT_EQ(anonymous.Send(), 0) << anonymous.Log().toStdString();
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("AUTH")));

    EmailMessage withLogin = MessageTo(server);
    withLogin.UseSSL = true;
    withLogin.setAuthenticationUsername(QStringLiteral("crew"));
    withLogin.setAuthenticationPassword(QStringLiteral("s3cret-Pa55"));
    ASSERT_EQ(withLogin.Send(), 0) << withLogin.Log().toStdString();
    EXPECT_EQ(server.AuthenticatedUsers(), QStringList{QStringLiteral("crew")});
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].parsed.value(QLatin1String("auth_user")).isNull());
    EXPECT_EQ(Text(messages[1].parsed, "auth_user"), QStringLiteral("crew"));
}

// Which sessions go through, and that a password never leaves without TLS.
TEST(EmailMessageTest, TlsTable) {
    enum Port { ServerPort, ServerPortAsImplicit };
    struct Case {
        const char* name;
        Tls tls;
        bool useSsl;
        bool login;
        Port port;
        bool foreignCa;
        const char* host;
        bool sent;
        bool startTlsSeen;
    };
    const Case cases[] = {
        {"implicit TLS with SSL on its port", Tls::Implicit, true, true, ServerPortAsImplicit, false, "127.0.0.1", true,
         false},
        {"implicit TLS by the host name", Tls::Implicit, true, false, ServerPortAsImplicit, false, "localhost", true,
         false},
        {"STARTTLS with SSL on another port", Tls::StartTls, true, true, ServerPort, false, "127.0.0.1", true, true},
        {"a login asks for STARTTLS without SSL", Tls::StartTls, false, true, ServerPort, false, "127.0.0.1", true,
         true},
        {"plain SMTP tries no STARTTLS", Tls::StartTls, false, false, ServerPort, false, "127.0.0.1", true, false},
        {"SSL but no STARTTLS offered", Tls::None, true, true, ServerPort, false, "127.0.0.1", false, false},
        {"a login but no STARTTLS offered", Tls::None, false, true, ServerPort, false, "127.0.0.1", false, false},
        {"STARTTLS with a foreign certificate", Tls::StartTls, true, true, ServerPort, true, "127.0.0.1", false, true},
        {"implicit TLS with a foreign certificate", Tls::Implicit, true, true, ServerPortAsImplicit, true, "127.0.0.1",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server({c.tls, Auth::Offered});
        EmailMessage message = MessageTo(server, QString::fromLatin1(c.host));
        message.UseSSL = c.useSsl;
        if (c.port == ServerPortAsImplicit) EmailMessageTestAccess::SetImplicitTlsPort(message, server.Port());
        if (c.foreignCa) message.setCAFile(SmtpTestServer::ForeignCaFile());
        if (c.login) {
            message.setAuthenticationUsername(QStringLiteral("crew"));
            message.setAuthenticationPassword(QStringLiteral("s3cret-Pa55"));
        }
        const int32_t result = message.Send();
        EXPECT_EQ(result == 0, c.sent) << result << "\n" << message.Log().toStdString();
        EXPECT_EQ(server.Messages().size(), c.sent ? 1u : 0u);
        EXPECT_EQ(server.Commands().contains(QStringLiteral("STARTTLS")), c.startTlsSeen)
            << server.Commands().join(' ').toStdString();
        EXPECT_EQ(server.Commands().contains(QStringLiteral("AUTH")), c.sent && c.login);
        // The reason closes the log, after the session's last reply.
        const QString lastLine = message.Log().split(QStringLiteral("\r\n")).last();
        if (!c.sent)
            EXPECT_FALSE(lastLine.isEmpty() || lastLine.startsWith(u'<') || lastLine.startsWith(u'>'))
                << message.Log().toStdString();
    }
}

// The log is shown to the user: after a send that logged in, and after one whose login was refused, it holds
// neither the password nor any base64 form of it, for either mechanism.
TEST(EmailMessageTest, LogHoldsNoPassword) {
    const QString user = QStringLiteral("crew");
    const QString password = QStringLiteral("s3cret-Pa55");
    const QByteArray secrets[] = {password.toUtf8(),
                                  password.toUtf8().toBase64(),
                                  ('\0' + user.toUtf8() + '\0' + password.toUtf8()).toBase64(),
                                  ("wrong-" + password.toUtf8()),
                                  ("wrong-" + password.toUtf8()).toBase64(),
                                  ('\0' + user.toUtf8() + '\0' + "wrong-" + password.toUtf8()).toBase64()};
    for (const char* mechanism : {"PLAIN", "LOGIN"}) {
        for (const bool rightPassword : {true, false}) {
            SCOPED_TRACE(std::string(mechanism) + (rightPassword ? " accepted" : " refused"));
            SmtpTestServer server({Tls::StartTls, Auth::Required, user, password, QString::fromLatin1(mechanism)});
            EmailMessage message = MessageTo(server);
            message.UseSSL = true;
            message.setAuthenticationUsername(user);
            message.setAuthenticationPassword(rightPassword ? password : "wrong-" + password);
            const int32_t result = message.Send();
            EXPECT_EQ(result, rightPassword ? 0 : 11003);
            const QByteArray log = message.Log().toUtf8();
            for (const QByteArray& secret : secrets) EXPECT_FALSE(log.contains(secret)) << log.toStdString();
            EXPECT_TRUE(server.Commands().contains(QStringLiteral("AUTH")));
            EXPECT_TRUE(log.contains("EHLO")) << log.toStdString();
            EXPECT_FALSE(log.contains("> AUTH")) << log.toStdString();
            EXPECT_EQ(log.contains("MAIL FROM"), rightPassword) << log.toStdString();
        }
    }
}

TEST(EmailMessageTest, FailuresGiveTheirCodeAndCurlsReason) {
    SmtpTestServer server;
    struct Case {
        const char* name;
        QString host;
        int32_t port;
        int32_t code;
    };
    const Case cases[] = {
        {"no such host", QStringLiteral("no-such-host.invalid"), 25, 11001},
        {"a name that is no host", QStringLiteral("mail.example.com/path"), 25, 11001},
        {"a user in the name", QStringLiteral("me@127.0.0.1"), server.Port(), 11001},
        {"an empty name", QStringLiteral("  "), 25, 11001},
        {"nobody listening", QStringLiteral("127.0.0.1"), 1, 10061},
        {"a port out of range", QStringLiteral("127.0.0.1"), 70000, 10049},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailMessage message = MessageTo(server, c.host);
        message.setServerPort(c.port);
        EXPECT_EQ(message.Send(), c.code);
        EXPECT_FALSE(message.Log().isEmpty());
    }
    EXPECT_TRUE(server.Commands().isEmpty());
}

// A server that never greets (here one that waits for a TLS handshake the plain client never starts) is given up
// after the limit, instead of holding the window under the hourglass.
TEST(EmailMessageTest, AServerThatStallsTimesOut) {
    SmtpTestServer server({Tls::Implicit, Auth::None});
    EmailMessage message = MessageTo(server);
    message.setTimeoutSeconds(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(message.Send(), 10060);
    // A second is what it takes; far more is allowed for a loaded machine, as a send that stalled never ends.
    EXPECT_LT(clock.elapsed(), 30'000);
}

// A send to a server that never greets, cancelled from another thread, ends at once with its own code, and its
// progress counts nothing sent.
TEST(EmailMessageTest, ACancelFromAnotherThreadEndsASendToASilentServerAtOnce) {
    SmtpTestServer server({Tls::Implicit, Auth::None});
    EmailMessage message = MessageTo(server);
    message.setTimeoutSeconds(60);
    int32_t result = 0;
    std::thread sending([&] { result = message.Send(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    message.Cancel();
    sending.join();
    // A tenth of a second is what it takes; far more is allowed for a loaded machine, and far less than the minute
    // a send that went on waits.
    EXPECT_LT(sinceCancel.elapsed(), 20'000);
    EXPECT_EQ(result, EmailMessage::kCancelled);
    EXPECT_TRUE(message.Log().endsWith(QStringLiteral("The send was cancelled."))) << message.Log().toStdString();
    EXPECT_EQ(message.BytesSent(), 0);
    EXPECT_GT(message.BytesToSend(), 0);
}

// What cannot be sent as it was set is refused before the server is reached, never sent without it.
TEST(EmailMessageTest, RefusesBadAddressesAndUnreadableAttachmentsBeforeConnecting) {
    SmtpTestServer server;
    EmailMessage missingAttachment = MessageTo(server);
    missingAttachment.AddAttachment(QStringLiteral("/nonexistent/Jane.kytp"));
    EXPECT_EQ(missingAttachment.Send(), 19001);
    EXPECT_TRUE(missingAttachment.Log().contains(QStringLiteral("/nonexistent/Jane.kytp")));
    for (const QString& address : {QStringLiteral("office@example.org>\r\nRCPT TO:<evil@example.net"),
                                   QStringLiteral("office@example.org\nDATA"), QString()}) {
        EmailMessage message = MessageTo(server);
        message.setSendToEmailAddress(address);
        EXPECT_EQ(message.Send(), 19002);
    }
    EXPECT_TRUE(server.Commands().isEmpty());
}

}  // namespace
}  // namespace kyt::platform
