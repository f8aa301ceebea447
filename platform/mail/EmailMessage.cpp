#include "platform/mail/EmailMessage.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <cctype>
#include <cstring>
#include <mutex>

#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpSessionLog.h"

namespace kyt::platform {
namespace {

constexpr int32_t kHostNotFound = 11001;
constexpr int32_t kTimeout = 10060;
constexpr int32_t kConnectionRefused = 10061;
constexpr int32_t kLoginDenied = 11003;
constexpr int32_t kBadPort = 10049;
constexpr int32_t kAttachmentUnreadable = 19001;
constexpr int32_t kBadAddress = 19002;
constexpr int32_t kCurlErrorBase = 20000;
constexpr int kSessionTimeoutFactor = 10;
// How often a waiting session looks whether it was cancelled.
constexpr int kCancelPollMs = 100;

int32_t ResultCode(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return 0;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_URL_MALFORMAT:
            return kHostNotFound;
        case CURLE_OPERATION_TIMEDOUT:
            return kTimeout;
        case CURLE_COULDNT_CONNECT:
            return kConnectionRefused;
        case CURLE_LOGIN_DENIED:
            return kLoginDenied;
        default:
            return kCurlErrorBase + int32_t(code);
    }
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The server as it can stand in a URL: a host name (international names in their ASCII form) or an IP address;
// empty when it is neither, so that no text of the user's can add a path, a user or a port to the URL.
QByteArray UrlHost(const QString& server) {
    const QString trimmed = server.trimmed();
    if (trimmed.contains(QLatin1Char(':'))) {
        const QString bare = trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))
                                 ? trimmed.mid(1, trimmed.size() - 2)
                                 : trimmed;
        const bool isAddress = !bare.isEmpty() && std::all_of(bare.begin(), bare.end(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) ||
                   c == QLatin1Char(':') || c == QLatin1Char('.');
        });
        return isAddress ? '[' + bare.toLatin1() + ']' : QByteArray();
    }
    const QByteArray host = QUrl::toAce(trimmed);
    const bool isHost = !host.isEmpty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
    return isHost ? host : QByteArray();
}

// An address goes into the MAIL FROM and RCPT TO commands as it is: nothing in it may end or reshape a command.
bool IsEnvelopeAddress(const QString& address) {
    return !address.isEmpty() && std::none_of(address.begin(), address.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>');
    });
}

struct Upload {
    QByteArray bytes;
    qsizetype position = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* state) {
    auto* upload = static_cast<Upload*>(state);
    const auto length = std::min<qsizetype>(qsizetype(size * count), upload->bytes.size() - upload->position);
    std::memcpy(buffer, upload->bytes.constData() + upload->position, size_t(length));
    upload->position += length;
    return size_t(length);
}

// Commands and replies only: the message itself, the TLS records and curl's own remarks stay out of the log.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* state) {
    auto* log = static_cast<SmtpSessionLog*>(state);
    if (type == CURLINFO_HEADER_OUT) log->Sent(data, size);
    if (type == CURLINFO_HEADER_IN) log->Received(data, size);
    return 0;
}

// The list of recipients is freed only after the handle that points at it.
struct CurlHandle {
    curl_slist* recipients = nullptr;
    CURL* curl = curl_easy_init();
    ~CurlHandle() {
        curl_easy_cleanup(curl);
        curl_slist_free_all(recipients);
    }
};

// Verification stays on whatever the settings say, and no failure of TLS ever falls back to clear text.
void SetSecurity(CURL* curl, bool requireStartTls, const QString& caFile) {
    curl_easy_setopt(curl, CURLOPT_USE_SSL, requireStartTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
}

void SetLogin(CURL* curl, const QString& username, const QString& password) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, username.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
}

// A stalled server is given up after the limit; a slow link that still moves may take longer.
void SetTimeouts(CURL* curl, int seconds) {
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(seconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(seconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(seconds) * kSessionTimeoutFactor);
}

void SetEnvelope(CURL* curl, curl_slist*& recipients, const QString& fromAddress, const QString& toAddress) {
    const QByteArray from = '<' + fromAddress.toUtf8() + '>';
    const QByteArray to = '<' + toAddress.toUtf8() + '>';
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    recipients = curl_slist_append(recipients, to.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
}

void SetUpload(CURL* curl, Upload& upload) {
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
}

// Through the debug callback only: curl's verbose output would otherwise go to stderr.
void SetSessionLog(CURL* curl, SmtpSessionLog& log) {
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &log);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
}

struct Progress {
    std::atomic<int64_t>* sent;
    const std::atomic<bool>* cancelled;
};

int OnProgress(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    const auto* progress = static_cast<Progress*>(state);
    *progress->sent = int64_t(sent);
    return *progress->cancelled ? 1 : 0;
}

// The session's end is told while the handle is still ours, so that its QUIT goes through the session log.
void SetProgress(CURL* curl, Progress& progress) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
}

// A server that does not answer leaves libcurl waiting up to a second between its own looks at the progress: the
// session is run here in short waits instead, so that a cancel ends it at once. libcurl's error number.
int RunSession(CURL* curl, const std::atomic<bool>& cancelled) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) break;
        if (cancelled) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr);
    }
    int left = 0;
    while (CURLMsg* done = curl_multi_info_read(multi, &left)) {
        if (done->msg == CURLMSG_DONE) result = done->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

void EmailMessage::setServer(const QString& server) {
    m_server = server;
}
void EmailMessage::setServerPort(int32_t port) {
    m_port = port;
}
void EmailMessage::setAuthenticationUsername(const QString& username) {
    m_username = username;
}
void EmailMessage::setAuthenticationPassword(const QString& password) {
    m_password = password;
}
void EmailMessage::setSendTo(const QString& displayName) {
    m_sendTo = displayName;
}
void EmailMessage::setSendToEmailAddress(const QString& address) {
    m_sendToAddress = address;
}
void EmailMessage::setSubject(const QString& subject) {
    m_subject = subject;
}
void EmailMessage::setBody(const QString& body) {
    m_body = body;
}
void EmailMessage::setFrom(const QString& displayName) {
    m_from = displayName;
}
void EmailMessage::setFromEmailAddress(const QString& address) {
    m_fromAddress = address;
}
void EmailMessage::setCAFile(const QString& path) {
    m_caFile = path;
}
void EmailMessage::setTimeoutSeconds(int seconds) {
    m_timeoutSeconds = std::max(1, seconds);
}
void EmailMessage::AddAttachment(const QString& path) {
    m_attachments << path;
}
void EmailMessage::Cancel() {
    m_state.cancelled = true;
}

QString EmailMessage::Log() const {
    return m_log;
}

int32_t EmailMessage::Send() {
    m_log.clear();
    SmtpSessionLog log;
    const int32_t result = SendWith(log);
    m_log = log.Text();
    return result;
}

int32_t EmailMessage::SendWith(SmtpSessionLog& log) const {
    m_state.bytesSent = 0;
    m_state.bytesToSend = 0;
    const QByteArray host = UrlHost(m_server);
    if (host.isEmpty()) return Refuse(log, kHostNotFound, QStringLiteral("The server name is not valid: ") + m_server);
    if (m_port < 1 || m_port > 65535)
        return Refuse(log, kBadPort, QStringLiteral("The server port is not valid: ") + QString::number(m_port));
    for (const QString& address : {m_fromAddress, m_sendToAddress}) {
        if (!IsEnvelopeAddress(address))
            return Refuse(log, kBadAddress, QStringLiteral("The e-mail address is not valid: ") + address);
    }
    QByteArray message;
    QString unreadable;
    if (!ComposeMessage(message, unreadable))
        return Refuse(log, kAttachmentUnreadable, QStringLiteral("The attachment could not be read: ") + unreadable);
    m_state.bytesToSend = message.size();
    return Transfer(log, host, message);
}

int32_t EmailMessage::Refuse(SmtpSessionLog& log, int32_t code, const QString& why) {
    log.AddNote(why);
    return code;
}

bool EmailMessage::ComposeMessage(QByteArray& message, QString& unreadable) const {
    MimeMessage::Content content{m_from,
                                 m_fromAddress,
                                 m_sendTo,
                                 m_sendToAddress,
                                 m_subject,
                                 m_body,
                                 {},
                                 QDateTime::currentDateTime(),
                                 QUuid::createUuid().toByteArray(QUuid::WithoutBraces),
                                 "=_kyt_" + QUuid::createUuid().toByteArray(QUuid::Id128)};
    for (const QString& path : m_attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            unreadable = path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        content.attachments.push_back({QFileInfo(path).fileName(), file.readAll()});
    }
    message = MimeMessage::Compose(content);
    return true;
}

// The handle is closed (and its QUIT logged) before the reason of a failure is added, so that the reason ends the
// log; the error buffer outlives the handle, which may still write to it while it closes.
int32_t EmailMessage::Transfer(SmtpSessionLog& log, const QByteArray& host, const QByteArray& message) const {
    char error[CURL_ERROR_SIZE] = {};
    const auto code = CURLcode(Perform(log, host, message, error));
    if (code == CURLE_ABORTED_BY_CALLBACK) return Refuse(log, kCancelled, QStringLiteral("The send was cancelled."));
    if (code != CURLE_OK) log.AddNote(QString::fromUtf8(error[0] ? error : curl_easy_strerror(code)));
    return ResultCode(code);
}

int EmailMessage::Perform(SmtpSessionLog& log, const QByteArray& host, const QByteArray& message, char* error) const {
    InitialiseCurlOnce();
    Upload upload{message};
    CurlHandle handle;
    CURL* curl = handle.curl;
    if (!curl) return CURLE_FAILED_INIT;
    const bool implicitTls = UseSSL && m_port == m_implicitTlsPort;
    const QByteArray url = (implicitTls ? "smtps://" : "smtp://") + host + ':' + QByteArray::number(m_port);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    SetSecurity(curl, !implicitTls && (UseSSL || !m_username.isEmpty()), m_caFile);
    if (!m_username.isEmpty()) SetLogin(curl, m_username, m_password);
    SetTimeouts(curl, m_timeoutSeconds);
    SetEnvelope(curl, handle.recipients, m_fromAddress, m_sendToAddress);
    SetUpload(curl, upload);
    SetSessionLog(curl, log);
    Progress progress{&m_state.bytesSent, &m_state.cancelled};
    SetProgress(curl, progress);
    return RunSession(curl, m_state.cancelled);
}

}  // namespace kyt::platform
