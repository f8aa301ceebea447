#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace kyttest {

// The SMTP server of smtp_server.py, started on 127.0.0.1 on a free port for one test and stopped with it.
// What arrived is read back from its output folder.
class SmtpTestServer {
public:
    enum class Tls { None, StartTls, Implicit };
    enum class Auth { None, Offered, Required };

    struct Options {
        Tls tls = Tls::None;
        Auth auth = Auth::None;
        QString user = QStringLiteral("crew");
        QString password = QStringLiteral("s3cret-Pa55");
        QString mechanisms = QStringLiteral("LOGIN,PLAIN");
    };

    struct Message {
        QByteArray raw;      // the bytes after DATA
        QJsonObject parsed;  // the envelope and what a mail reader makes of the message (see smtp_server.py)
    };

    // Starts the server and waits until it listens; a failure to start fails the test.
    explicit SmtpTestServer(const Options& options);
    SmtpTestServer() : SmtpTestServer(Options{}) {}
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    bool IsRunning() const { return m_port > 0; }
    int Port() const { return m_port; }
    // The CA certificate that signed the server's certificate (for 127.0.0.1 and localhost).
    static QString CaFile();
    // A CA certificate that signed nothing the server holds.
    static QString ForeignCaFile();

    std::vector<Message> Messages() const;
    // The commands the client sent, in order ("EHLO", "STARTTLS", "AUTH", "MAIL", ...).
    QStringList Commands() const;
    // The user names the server let in.
    QStringList AuthenticatedUsers() const;

private:
    std::vector<QJsonObject> Events() const;

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace kyttest
