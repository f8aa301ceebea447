/*
 * Builds a whole e-mail as bytes. Compose writes the headers, a blank line, the body part, one
 * part for each attachment and the closing delimiter. Names and the subject pass through Mailbox
 * and HeaderText, which choose between plain, quoted and encoded forms, while contents become
 * base64 lines. The functions share only constants, and the date, boundary and left part of the
 * Message-ID are written as the caller gives them.
 */
#include "platform/mail/MimeMessage.h"

#include <cstdio>
#include <cstdlib>

namespace kyt::platform::MimeMessage {
namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
// Base64 of at most 45 bytes is 60 characters: with "=?UTF-8?B?" and "?=" a word stays within 75.
constexpr qsizetype kEncodedWordBytes = 45;
constexpr qsizetype kBase64LineLength = 76;

bool IsPrintableAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// The characters that RFC 5322 allows in a display name without quotes, beside letters, digits and blanks.
bool IsAtomText(const QString& text) {
    // The dot is not in the list, so a name such as "J. Smith" is not plain and Mailbox puts it in
    // quotes.
    static const QString kAtomSpecials = QStringLiteral("!#$%&'*+-/=?^_`{|}~ ");
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetterOrNumber() || kAtomSpecials.contains(c); });
}

// Splits UTF-8 only between characters, so each encoded word decodes on its own.
std::vector<QByteArray> Utf8Pieces(const QString& text) {
    std::vector<QByteArray> pieces;
    QByteArray piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character: converting its halves separately would lose
        // it.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // The piece closes before it would pass the limit: with 44 bytes held, a two-byte "é"
        // would make 46, so it opens the next piece.
        if (piece.size() + character.size() > kEncodedWordBytes) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += character;
    }
    if (!piece.isEmpty()) pieces.push_back(piece);
    return pieces;
}

QByteArray EncodedWords(const QString& text) {
    QByteArrayList words;
    for (const QByteArray& piece : Utf8Pieces(text)) words << "=?UTF-8?B?" + piece.toBase64() + "?=";
    // The blank after the line break marks a continued header line. Decoders drop the white space
    // between neighbouring encoded words, so the text joins up again without a gap.
    return words.join(kCrLf + ' ');
}

QByteArray QuotedString(const QString& text) {
    QByteArray quoted = text.toLatin1();
    // Backslashes are doubled first; in the other order, the backslash put before a quote would
    // itself be doubled.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray Base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // 100 bytes give 136 characters, so one line of 76 and one of 60. Empty input gives no line at
    // all.
    for (qsizetype i = 0; i < encoded.size(); i += kBase64LineLength)
        lines += encoded.mid(i, kBase64LineLength) + kCrLf;
    return lines;
}

// A file name as a MIME parameter: quoted when it is plain ASCII, else RFC 2231 percent-encoded UTF-8.
QByteArray FileNameParameter(const char* parameter, const QString& fileName) {
    // A quote or backslash takes the encoded form too, so nothing needs escaping inside the
    // quotes. "é.txt" becomes filename*=UTF-8''%C3%A9.txt.
    if (IsPrintableAscii(fileName) && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
        return QByteArray(parameter) + "=\"" + fileName.toLatin1() + '"';
    return QByteArray(parameter) + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding();
}

QByteArray Headers(const Content& content) {
    QByteArray headers;
    headers += "Date: " + Date(content.date) + kCrLf;
    headers += "Message-ID: <" + content.messageIdLeft + '@' + MessageIdDomain(content.fromAddress) + '>' + kCrLf;
    headers += "From: " + Mailbox(content.fromName, content.fromAddress) + kCrLf;
    headers += "To: " + Mailbox(content.toName, content.toAddress) + kCrLf;
    headers += "Subject: " + HeaderText(content.subject) + kCrLf;
    headers += "MIME-Version: 1.0" + kCrLf;
    headers += "Content-Type: multipart/mixed; boundary=\"" + content.boundary + '"' + kCrLf;
    return headers;
}

// Base64 keeps the body's bytes exactly as set, line ends and all, on any server.
QByteArray BodyPart(const QString& body) {
    return "Content-Type: text/plain; charset=UTF-8" + kCrLf + "Content-Transfer-Encoding: base64" + kCrLf + kCrLf +
           Base64Lines(body.toUtf8());
}

QByteArray AttachmentPart(const Attachment& attachment) {
    return "Content-Type: application/octet-stream; " + FileNameParameter("name", attachment.fileName) + kCrLf +
           "Content-Transfer-Encoding: base64" + kCrLf + "Content-Disposition: attachment; " +
           FileNameParameter("filename", attachment.fileName) + kCrLf + kCrLf + Base64Lines(attachment.bytes);
}

}  // namespace

QByteArray HeaderText(const QString& text) {
    // Plain text that holds "=?" could be mistaken for an encoded word by the reader, so it is
    // encoded as well.
    if (IsPrintableAscii(text) && !text.contains(QStringLiteral("=?"))) return text.toLatin1();
    return EncodedWords(text);
}

QByteArray Mailbox(const QString& name, const QString& address) {
    const QByteArray angleAddress = '<' + address.toUtf8() + '>';
    if (name.isEmpty()) return address.toUtf8();
    // This test must come before IsAtomText, which accepts letters of any script: such a name
    // would otherwise reach toLatin1 and lose characters. Encoded words also stay outside quotes,
    // where they would not be decoded.
    if (!IsPrintableAscii(name) || name.contains(QStringLiteral("=?"))) return EncodedWords(name) + ' ' + angleAddress;
    if (IsAtomText(name)) return name.toLatin1() + ' ' + angleAddress;
    return QuotedString(name) + ' ' + angleAddress;
}

QByteArray Date(const QDateTime& when) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = when.date();
    const QTime time = when.time();
    // The sign is taken from the whole offset and the digits from its absolute value: -210 minutes
    // gives "-0330", and -30 gives "-0030", whose hour part alone would have lost the sign.
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const int absolute = std::abs(offsetMinutes);
    char text[64];
    // Qt counts weekdays from Monday as 1 and months from 1, hence the subtractions. The date must
    // be valid, since an invalid one yields 0 for both.
    std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[day.dayOfWeek() - 1], day.day(),
                  kMonths[day.month() - 1], day.year(), time.hour(), time.minute(), time.second(),
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return QByteArray(text);
}

QByteArray MessageIdDomain(const QString& address) {
    // Without an "@" lastIndexOf gives -1, so the text is taken from position 0, whole.
    const QString host = address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
    QByteArray domain;
    for (const QChar c : host) {
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            domain += char(c.unicode());
    }
    return domain.isEmpty() ? QByteArrayLiteral("localhost") : domain;
}

QByteArray Compose(const Content& content) {
    const QByteArray delimiter = "--" + content.boundary;
    QByteArray message = Headers(content) + kCrLf;
    // Each part ends with a line break, even when its content is empty, so the next delimiter
    // always starts a line of its own.
    message += delimiter + kCrLf + BodyPart(content.body);
    for (const Attachment& attachment : content.attachments) message += delimiter + kCrLf + AttachmentPart(attachment);
    // The two extra hyphens mark the end of the last part.
    message += delimiter + "--" + kCrLf;
    return message;
}

}  // namespace kyt::platform::MimeMessage
