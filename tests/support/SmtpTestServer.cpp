#include "tests/support/SmtpTestServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace kyttest {
namespace {

constexpr int kStartSeconds = 120;

bool RunOpenssl(const QString& folder, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    const bool made =
        openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    // It talks even when all is well: only a failure is worth its words.
    if (!made)
        ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ":\n" << openssl.readAll().toStdString();
    return made;
}

QStringList NewKey(const QString& key) {
    return {QStringLiteral("-newkey"),
            QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),
            QStringLiteral("-keyout"),
            key};
}

bool MakeCa(const QString& folder, const QString& name) {
    return RunOpenssl(
        folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + NewKey(name + ".key") +
                    QStringList{QStringLiteral("-out"), name + ".pem", QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), "/CN=Kyt test " + name, QStringLiteral("-addext"),
                                QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                                QStringLiteral("keyUsage=critical,keyCertSign")});
}

bool MakeServerCertificate(const QString& folder) {
    QFile extensions(folder + "/server.ext");
    if (!extensions.open(QIODevice::WriteOnly)) return false;
    extensions.write(
        "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
        "extendedKeyUsage=serverAuth\n");
    extensions.close();
    return RunOpenssl(folder, QStringList{QStringLiteral("req")} + NewKey(QStringLiteral("server.key")) +
                                  QStringList{QStringLiteral("-out"), QStringLiteral("server.csr"),
                                              QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}) &&
           RunOpenssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                               QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                               QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                               QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                               QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});
}

// One set of certificates for the whole test binary: making them takes longer than a send.
const QString& CertificateFolder() {
    static QTemporaryDir folder;
    static const bool made = MakeCa(folder.path(), QStringLiteral("ca")) &&
                             MakeCa(folder.path(), QStringLiteral("foreign")) && MakeServerCertificate(folder.path());
    static const QString path = made ? folder.path() : QString();
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList ServerArguments(const SmtpTestServer::Options& options) {
    QStringList arguments;
    if (options.tls != SmtpTestServer::Tls::None) {
        arguments << QStringLiteral("--cert") << CertificateFolder() + "/server.pem" << QStringLiteral("--key")
                  << CertificateFolder() + "/server.key";
        arguments << (options.tls == SmtpTestServer::Tls::StartTls ? QStringLiteral("--starttls")
                                                                   : QStringLiteral("--implicit-tls"));
    }
    if (options.auth != SmtpTestServer::Auth::None) {
        arguments << QStringLiteral("--auth")
                  << (options.auth == SmtpTestServer::Auth::Offered ? QStringLiteral("offered")
                                                                    : QStringLiteral("required"))
                  << QStringLiteral("--mechanisms") << options.mechanisms << QStringLiteral("--user") << options.user
                  << QStringLiteral("--password") << options.password;
    }
    return arguments;
}

}  // namespace

SmtpTestServer::SmtpTestServer(const Options& options) {
    if (options.tls != Tls::None && CertificateFolder().isEmpty()) {
        ADD_FAILURE() << "openssl could not make the test certificates";
        return;
    }
    const QString portFile = m_folder.filePath(QStringLiteral("port"));
    QDir(m_folder.path()).mkdir(QStringLiteral("out"));
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(KYT_SMTP_SERVER_SCRIPT), QStringLiteral("--port-file"), portFile,
                                QStringLiteral("--out-dir"), m_folder.filePath(QStringLiteral("out"))} +
                        ServerArguments(options));
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    while (!QFile::exists(portFile) && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QThread::msleep(20);
    m_port = ReadFile(portFile).toInt();
    if (m_port <= 0) ADD_FAILURE() << "the SMTP test server did not start";
}

SmtpTestServer::~SmtpTestServer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(5000);
}

QString SmtpTestServer::CaFile() {
    return CertificateFolder() + "/ca.pem";
}

QString SmtpTestServer::ForeignCaFile() {
    return CertificateFolder() + "/foreign.pem";
}

std::vector<SmtpTestServer::Message> SmtpTestServer::Messages() const {
    std::vector<Message> messages;
    for (int number = 1;; ++number) {
        const QString stem = m_folder.filePath(QStringLiteral("out/message-%1").arg(number));
        if (!QFile::exists(stem + ".json")) break;
        messages.push_back({ReadFile(stem + ".eml"), QJsonDocument::fromJson(ReadFile(stem + ".json")).object()});
    }
    return messages;
}

std::vector<QJsonObject> SmtpTestServer::Events() const {
    std::vector<QJsonObject> events;
    for (const QByteArray& line : ReadFile(m_folder.filePath(QStringLiteral("out/events.jsonl"))).split('\n')) {
        if (!line.isEmpty()) events.push_back(QJsonDocument::fromJson(line).object());
    }
    return events;
}

QStringList SmtpTestServer::Commands() const {
    QStringList commands;
    for (const QJsonObject& event : Events()) {
        if (event.contains(QStringLiteral("command"))) commands << event.value(QStringLiteral("command")).toString();
    }
    return commands;
}

QStringList SmtpTestServer::AuthenticatedUsers() const {
    QStringList users;
    for (const QJsonObject& event : Events()) {
        if (event.contains(QStringLiteral("authenticated")))
            users << event.value(QStringLiteral("authenticated")).toString();
    }
    return users;
}

}  // namespace kyttest
