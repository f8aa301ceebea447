#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kyt::platform {

// The commands and replies of one SMTP session, as text to show the user. The authentication exchange (the AUTH
// command, the server's 334 challenges and every answer of the client up to the server's verdict) is dropped as it
// arrives, before anything is kept, so the password is never held in the log in any form.
class SmtpSessionLog {
public:
    // Bytes the client sent and the server replied, in pieces as they come: lines may be split or joined.
    void Sent(const char* data, size_t size);
    void Received(const char* data, size_t size);
    // A line of our own, after the session.
    void AddNote(const QString& line);
    // Every line so far, joined by CR LF.
    QString Text();

private:
    void Take(QByteArray& pending, const char* data, size_t size, bool fromServer);
    void TakeLine(const QByteArray& line, bool fromServer);
    void Flush();

    QByteArray m_pendingSent;
    QByteArray m_pendingReceived;
    QStringList m_lines;
    bool m_authenticating = false;
};

}  // namespace kyt::platform
