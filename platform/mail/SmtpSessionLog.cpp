#include "platform/mail/SmtpSessionLog.h"

namespace kyt::platform {
namespace {

const QString kSentMark = QStringLiteral("> ");
const QString kReceivedMark = QStringLiteral("< ");

bool IsAuthCommand(const QByteArray& line) {
    const QByteArray verb = line.left(5).toUpper();
    return verb == "AUTH" || verb == "AUTH ";
}

}  // namespace

void SmtpSessionLog::Sent(const char* data, size_t size) {
    Take(m_pendingSent, data, size, false);
}

void SmtpSessionLog::Received(const char* data, size_t size) {
    Take(m_pendingReceived, data, size, true);
}

void SmtpSessionLog::AddNote(const QString& line) {
    Flush();
    m_lines << line;
}

QString SmtpSessionLog::Text() {
    Flush();
    return m_lines.join(QStringLiteral("\r\n"));
}

void SmtpSessionLog::Take(QByteArray& pending, const char* data, size_t size, bool fromServer) {
    pending.append(data, qsizetype(size));
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        TakeLine(pending.left(end), fromServer);
        pending.remove(0, end + 1);
    }
}

// A piece without its line end, left when the session ended, is a line all the same.
void SmtpSessionLog::Flush() {
    if (!m_pendingSent.isEmpty()) TakeLine(m_pendingSent, false);
    if (!m_pendingReceived.isEmpty()) TakeLine(m_pendingReceived, true);
    m_pendingSent.clear();
    m_pendingReceived.clear();
}

void SmtpSessionLog::TakeLine(const QByteArray& rawLine, bool fromServer) {
    QByteArray line = rawLine;
    if (line.endsWith('\r')) line.chop(1);
    if (!fromServer && IsAuthCommand(line)) m_authenticating = true;
    if (m_authenticating) {
        // The exchange ends with the server's first reply that is no challenge: its verdict is worth showing.
        if (!fromServer || line.startsWith("334")) return;
        m_authenticating = false;
    }
    m_lines << (fromServer ? kReceivedMark : kSentMark) + QString::fromUtf8(line);
}

}  // namespace kyt::platform
