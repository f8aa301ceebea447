#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// The text of an e-mail as it goes to the server: RFC 5322 headers and a MIME multipart/mixed body.
namespace kyt::platform::MimeMessage {

struct Attachment {
    QString fileName;  // bare name, without a folder
    QByteArray bytes;
};

struct Content {
    QString fromName;
    QString fromAddress;
    QString toName;
    QString toAddress;
    QString subject;
    QString body;
    std::vector<Attachment> attachments;
    QDateTime date;
    QByteArray messageIdLeft;  // the unique part of the Message-ID, before the "@"
    QByteArray boundary;       // a text that no part can hold
};

// The whole message, lines ended by CR LF.
QByteArray Compose(const Content& content);

// A header text as it is when it is printable ASCII, else as RFC 2047 encoded words, folded between them.
QByteArray HeaderText(const QString& text);
// "address", "name <address>", "\"na,me\" <address>" or "=?UTF-8?B?...?= <address>".
QByteArray Mailbox(const QString& name, const QString& address);
// RFC 5322 date with English names whatever the locale: "Tue, 15 Dec 2026 01:03:49 +0100".
QByteArray Date(const QDateTime& when);
// The host part of an address, kept to the characters a Message-ID may hold; "localhost" when nothing is left.
QByteArray MessageIdDomain(const QString& address);

}  // namespace kyt::platform::MimeMessage
