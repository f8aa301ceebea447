#include "kytdb/core/FileDigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "tests/support/FuseMirror.h"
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

// A FUSE program may have the kernel keep a file's pages across opens (sshfs and bindfs with `kernel_cache`), so that a
// file changed through another mount of the share reads as it was. Every read of a data file, the bytes check's
// digest among them, is of the file as it is now: of the same length or not, rewritten in place or replaced, whichever
// road of the library reads it.
TEST(FileDigestTest, ThroughAMountThatKeepsPagesAcrossOpensAFileIsReadAsItIsNow) {
    const QByteArray before = Bytes(100000);
    QByteArray sameLength = before;
    sameLength[5000] = 'X';
    struct Change {
        const char* what;
        QByteArray after;
        std::function<void(const QString& path, const QByteArray& bytes)> make;
    };
    const auto inPlace = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.resize(bytes.size()));
    };
    const auto replaced = [](const QString& path, const QByteArray& bytes) {
        kyttest::WriteAll(path + QStringLiteral(".new"), bytes);
        ASSERT_TRUE(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData()) == 0);
    };
    const std::vector<Change> changes = {
        {"rewritten in place, the same length", sameLength, inPlace},
        {"replaced, the same length", sameLength, replaced},
        {"grown in place", before + Bytes(300), inPlace},
        {"replaced by a shorter file", before.left(70000), replaced},
    };
    // What each road read, as its digest.
    const std::vector<std::pair<const char*, std::function<std::optional<quint64>(const QString&)>>> readers = {
        {"digest", [](const QString& path) { return kytdb::FileDigest::OfFile(path); }},
        {"read whole",
         [](const QString& path) -> std::optional<quint64> {
             kytdb::ReadOnlyFile file(path);
             QByteArray read;
             if (!file.ReadAll(read)) return std::nullopt;
             return kytdb::FileDigest::Of(read);
         }},
        {"opened for reading",
         [](const QString& path) -> std::optional<quint64> {
             QFile file;
             if (!kytdb::EntryKind::OpenForReading(file, path)) return std::nullopt;
             return kytdb::FileDigest::Of(file.readAll());
         }},
    };
    for (const Change& change : changes) {
        for (const auto& [road, read] : readers) {
            SCOPED_TRACE(std::string(change.what) + ", " + road);
            QTemporaryDir dir;
            QTemporaryDir mounts;
            const QString mirrored = mounts.filePath(QStringLiteral("share"));
            const kyttest::FuseMirror mirror(dir.path(), mirrored, false, QStringLiteral("kernel_cache"));
            if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
            const QString path = QDir(dir.path()).filePath(QStringLiteral("Ann.60D"));
            const QString shared = QDir(mirrored).filePath(QStringLiteral("Ann.60D"));
            kyttest::WriteAll(path, before);
            ASSERT_EQ(kyttest::ReadAll(shared), before);
            change.make(path, change.after);
            // The kernel kept the pages read: a plain read through the share still finds them.
            if (change.after.size() == before.size()) EXPECT_EQ(kyttest::ReadAll(shared), before);
            EXPECT_EQ(read(shared), kytdb::FileDigest::Of(change.after));
        }
    }
}

}  // namespace
