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

}  // namespace
}  // namespace kyt::platform
