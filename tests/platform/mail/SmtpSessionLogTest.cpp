#include "platform/mail/SmtpSessionLog.h"

#include <gtest/gtest.h>

namespace kyt::platform {
namespace {

struct Piece {
    bool fromServer;
    QByteArray bytes;
};

QString LogOf(const std::vector<Piece>& pieces) {
    SmtpSessionLog log;
    for (const Piece& piece : pieces) {
        if (piece.fromServer)
            log.Received(piece.bytes.constData(), size_t(piece.bytes.size()));
        else
            log.Sent(piece.bytes.constData(), size_t(piece.bytes.size()));
    }
    return log.Text();
}

// The exchange is dropped however the pieces are cut, and the session around it is kept.
TEST(SmtpSessionLogTest, DropsTheAuthenticationExchangeWhereverThePiecesAreCut) {
    const QByteArray secret = QByteArray("pass-word").toBase64();
    const std::vector<std::vector<Piece>> sessions = {
        {{true, "250 OK\r\n"},
         {false, "AUTH PLAIN " + QByteArray("\0crew\0pass-word", 15).toBase64() + "\r\n"},
         {true, "235 2.7.0 Authentication successful\r\n"},
         {false, "MAIL FROM:<a@b.c>\r\n"}},
        {{true, "250 OK\r\n"},
         {false, "AUTH LOGIN\r\n"},
         {true, "334 VXNlcm5hbWU6\r\n"},
         {false, "Y3Jldw==\r\n"},
         {true, "334 UGFzc3dvcmQ6\r\n"},
         {false, secret.left(4)},
         {false, secret.mid(4) + "\r\n"},
         {true, "235 2.7.0 Authentication successful\r\n"},
         {false, "MAIL FROM:<a@b.c>\r\n"}},
        {{true, "250 OK\r\n"},
         {false, "au"},
         {false, "th login Y3Jldw==\r\n"},
         {true, "334 UGFzc3dvcmQ6\r\n334"},
         {false, secret + "\r"},
         {false, "\n"},
         {true, " x\r\n235 ok\r\nMAIL FROM:<a@b.c>"}},
    };
    for (size_t i = 0; i < sessions.size(); ++i) {
        const QString text = LogOf(sessions[i]);
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << i;
        EXPECT_FALSE(text.contains(QStringLiteral("334"))) << i;
        EXPECT_FALSE(text.contains(QStringLiteral("auth"), Qt::CaseInsensitive) &&
                     !text.contains(QStringLiteral("Authentication successful")))
            << i;
        EXPECT_TRUE(text.startsWith(QStringLiteral("< 250 OK\r\n"))) << i << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("MAIL FROM:<a@b.c>"))) << i;
    }
}

TEST(SmtpSessionLogTest, KeepsTheServersVerdictOnALoginAndNotesAfterTheSession) {
    SmtpSessionLog log;
    const QByteArray lines[] = {"AUTH LOGIN\r\n", "334 UGFzc3dvcmQ6\r\n", "d3Jvbmc=\r\n",
                                "535 5.7.8 Authentication credentials invalid\r\n"};
    log.Sent(lines[0].constData(), size_t(lines[0].size()));
    log.Received(lines[1].constData(), size_t(lines[1].size()));
    log.Sent(lines[2].constData(), size_t(lines[2].size()));
    log.Received(lines[3].constData(), size_t(lines[3].size()));
    log.AddNote(QStringLiteral("Login denied"));
    EXPECT_EQ(log.Text(), QStringLiteral("< 535 5.7.8 Authentication credentials invalid\r\nLogin denied"));
}

}  // namespace
}  // namespace kyt::platform
