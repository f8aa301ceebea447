#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kyt::platform {

class SmtpSessionLog;

// One e-mail with attachments, sent once over SMTP.
//
// Security of the session: with UseSSL on port 465 the connection is TLS from the start; with UseSSL on any other
// port the server must accept STARTTLS; a user name asks for STARTTLS as well even without UseSSL, so that a
// password never crosses the network in clear. The server's certificate and host name are always verified.
// Without UseSSL and without a user name the message goes in plain SMTP.
//
// Send's result is 0 when the server took the message, else a code for the socket error texts: 11001 host not
// found (or a server name that is no host name), 10060 timeout, 10061 connection refused, 11003 login denied,
// 10049 a port outside 1 to 65535, 19001 an attachment that cannot be read, 19002 an address that cannot stand in
// an envelope (empty, or holding a line break, a control character or an angle bracket), and 20000 plus libcurl's
// own error number for every other failure (20060: the server's certificate was refused).
class EmailMessage {
public:
    bool UseSSL = false;

    void setServer(const QString& server);
    void setServerPort(int32_t port);
    // An empty user name sends without authentication.
    void setAuthenticationUsername(const QString& username);
    void setAuthenticationPassword(const QString& password);
    void setSendTo(const QString& displayName);
    void setSendToEmailAddress(const QString& address);
    void setSubject(const QString& subject);
    void setBody(const QString& body);
    void setFrom(const QString& displayName);
    void setFromEmailAddress(const QString& address);
    // The CA certificates that verify the server, as a PEM file; empty takes the system's.
    void setCAFile(const QString& path);
    // How long connecting may take, and how long the session may stall; the whole session may take ten times it.
    void setTimeoutSeconds(int seconds);
    void AddAttachment(const QString& path);

    int32_t Send();
    // The commands and replies of the last Send, without the authentication exchange, then why it failed.
    QString Log() const;

private:
    friend struct EmailMessageTestAccess;

    int32_t SendWith(SmtpSessionLog& log) const;
    bool ComposeMessage(QByteArray& message, QString& unreadable) const;
    int32_t Transfer(SmtpSessionLog& log, const QByteArray& host, const QByteArray& message) const;
    // One session through libcurl; its result is libcurl's error number.
    int Perform(SmtpSessionLog& log, const QByteArray& host, const QByteArray& message, char* error) const;
    static int32_t Refuse(SmtpSessionLog& log, int32_t code, const QString& why);

    QString m_server;
    int32_t m_port = 25;
    QString m_username;
    QString m_password;
    QString m_sendTo;
    QString m_sendToAddress;
    QString m_subject;
    QString m_body;
    QString m_from;
    QString m_fromAddress;
    QString m_caFile;
    int m_timeoutSeconds = 60;
    // Where TLS starts with the connection; tests move it to the port their server got.
    int32_t m_implicitTlsPort = 465;
    QStringList m_attachments;
    QString m_log;
};

}  // namespace kyt::platform
