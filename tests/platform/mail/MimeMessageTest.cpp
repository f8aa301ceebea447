#include "platform/mail/MimeMessage.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

namespace kyt::platform {
namespace {

// Mail readers parse the date in English whatever the sender's language.
TEST(MimeMessageTest, DateIsInEnglishWithTheOffsetWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime when(QDate(2026, 3, 1), QTime(7, 5, 9), QTimeZone(-(3 * 3600 + 30 * 60)));
    EXPECT_EQ(MimeMessage::Date(when), QByteArray("Sun, 1 Mar 2026 07:05:09 -0330"));
    EXPECT_EQ(MimeMessage::Date(QDateTime(QDate(2026, 12, 15), QTime(23, 0), QTimeZone(10 * 3600))),
              QByteArray("Tue, 15 Dec 2026 23:00:00 +1000"));
    QLocale::setDefault(before);
}

// Long non-ASCII texts become several encoded words, each within the 75 characters a word may have.
TEST(MimeMessageTest, EncodedWordsStayShort) {
    const QByteArray text = MimeMessage::HeaderText(QStringLiteral("Zoë 🛩 ").repeated(20));
    for (const QByteArray& word : text.split('\n')) EXPECT_LE(word.trimmed().size(), 75) << word.toStdString();
    EXPECT_GT(text.count("=?UTF-8?B?"), 1);
}

// A line break in a name or a subject must not start a header of its own (a "Bcc:" the user never set): every line
// end in the result is a fold, followed by a blank.
TEST(MimeMessageTest, LineBreaksInNamesAndSubjectsNeverStartAHeader) {
    const QString texts[] = {QStringLiteral("Hello\r\nBcc: evil@example.net"), QStringLiteral("Hello\nBcc: x"),
                             QStringLiteral("Tab\there\r"), QStringLiteral("Zoë\r\n\r\nbody")};
    for (const QString& text : texts) {
        for (const QByteArray& header :
             {MimeMessage::HeaderText(text), MimeMessage::Mailbox(text, QStringLiteral("a@example.com"))}) {
            SCOPED_TRACE(header.toStdString());
            EXPECT_FALSE(header.contains('\r') && !header.contains("\r\n "));
            for (qsizetype i = header.indexOf('\n'); i >= 0; i = header.indexOf('\n', i + 1)) {
                EXPECT_EQ(header.at(i - 1), '\r');
                EXPECT_EQ(i + 1 < header.size() ? header.at(i + 1) : '\0', ' ');
            }
            EXPECT_FALSE(header.contains("\nBcc"));
            EXPECT_EQ(header.count('\r'), header.count('\n'));
        }
    }
}

}  // namespace
}  // namespace kyt::platform
