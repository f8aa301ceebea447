#include "kytdb/core/FileDigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/TestSupport.h"

namespace {

QByteArray Bytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// A digest is the same on every processor and build: a journal notes digests that another program, maybe on another
// computer, compares. These are the hash's published values (XXH3, 64 bits, no seed).
TEST(FileDigestTest, ADigestIsTheSameOnEveryMachine) {
    EXPECT_EQ(kytdb::FileDigest::Of(QByteArray()), 0x2d06800538d394c2u);
    EXPECT_EQ(kytdb::FileDigest::Of("Ann's days, 2026-12-17"), 0x0181291067709293u);
    EXPECT_EQ(kytdb::FileDigest::Of(Bytes(10000)), 0x09ea754d7983b623u);
}

// However the bytes are cut into pieces as they are read, and from a file or from memory, the digest is one.
TEST(FileDigestTest, PiecesAndFilesGiveTheDigestOfTheWhole) {
    const QByteArray whole = Bytes(200000);
    for (const qsizetype piece : {qsizetype{1}, qsizetype{7}, qsizetype{4096}, qsizetype{65536}, qsizetype{200000}}) {
        SCOPED_TRACE(piece);
        kytdb::FileDigest digest;
        for (qsizetype at = 0; at < whole.size(); at += piece) digest.Add(whole.mid(at, piece));
        EXPECT_EQ(digest.Value(), kytdb::FileDigest::Of(whole));
    }
    EXPECT_EQ(kytdb::FileDigest().Value(), kytdb::FileDigest::Of(QByteArray()));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Ann.60D"));
    for (const QByteArray& bytes : {whole, QByteArray()}) {
        kyttest::WriteAll(path, bytes);
        EXPECT_EQ(kytdb::FileDigest::OfFile(path), kytdb::FileDigest::Of(bytes));
    }
    EXPECT_EQ(kytdb::FileDigest::OfFile(QDir(dir.path()).filePath(QStringLiteral("Nobody.60D"))), std::nullopt);
}

}  // namespace
