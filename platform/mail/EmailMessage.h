#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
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
// an envelope (empty, or holding a line break, a control character or an angle bracket), 19003 a send cancelled,
// and 20000 plus libcurl's own error number for every other failure (20060: the server's certificate was refused).
//
// Send may run on a thread of its own: Cancel and the progress may then be used from any thread while it runs.
class EmailMessage {
public:
    static constexpr int32_t kCancelled = 19003;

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
    // Ends a Send that is running within a fraction of a second, with kCancelled; a later Send is cancelled too.
    void Cancel();
    // The bytes of the message the running or last Send has handed to the server, and the message's size.
    int64_t BytesSent() const { return m_state.bytesSent; }
    int64_t BytesToSend() const { return m_state.bytesToSend; }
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
    // What a running Send shares with other threads; a copy of the message is a message of its own, not cancelled.
    struct SendState {
        SendState() = default;
        SendState(const SendState&) {}
        SendState& operator=(const SendState&) { return *this; }
        std::atomic<bool> cancelled = false;
        std::atomic<int64_t> bytesSent = 0;
        std::atomic<int64_t> bytesToSend = 0;
    };
    mutable SendState m_state;
};

}  // namespace kyt::platform
