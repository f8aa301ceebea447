#include "kytdb/core/RecordsDigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>

#include "kytdb/core/FileStamp.h"
#include "tests/support/TestSupport.h"

namespace {

using kytdb::RecordsDigest;

constexpr int kLength = 168;

QByteArray Record(char fill) {
    return QByteArray(kLength, fill);
}

// A write of one record changes the digest by that record's share alone: kept in step write by write, it is the
// digest of the file as the writes left it, read whole; and only whole records count.
TEST(RecordsDigestTest, KeptInStepWriteByWriteItIsTheDigestOfTheRecordsWritten) {
    QByteArray file = Record('a') + Record('b') + Record('c');
    RecordsDigest kept = RecordsDigest::Of(file, kLength);
    // Written over, appended, cut off the end.
    kept.Put(2, Record('b'), Record('x'));
    file.replace(kLength, kLength, Record('x'));
    EXPECT_EQ(kept, RecordsDigest::Of(file, kLength));
    kept.Put(4, {}, Record('d'));
    file += Record('d');
    EXPECT_EQ(kept, RecordsDigest::Of(file, kLength));
    EXPECT_EQ(kept.Count(), 4);
    kept.Drop(4, Record('d'));
    file.chop(kLength);
    EXPECT_EQ(kept, RecordsDigest::Of(file, kLength));
    // A write cut short left part of a record: no record.
    EXPECT_EQ(RecordsDigest::Of(file + QByteArray(100, 'p'), kLength), kept);
    EXPECT_EQ(RecordsDigest::Of(QByteArray(), kLength), RecordsDigest());
}

// What another program may do to the file is told: a byte changed, two records swapped (each counts by its position),
// a record more or fewer, one of no bytes but zeros added.
TEST(RecordsDigestTest, AnotherProgramsChangeIsTold) {
    const QByteArray file = Record('a') + Record('b') + Record('c');
    const RecordsDigest kept = RecordsDigest::Of(file, kLength);
    QByteArray oneByte = file;
    oneByte[kLength + 7] = 'z';
    const QByteArray changes[] = {oneByte, Record('b') + Record('a') + Record('c'), file.left(2 * kLength),
                                  file + Record('\0'), file + Record('a')};
    for (const QByteArray& changed : changes) EXPECT_NE(RecordsDigest::Of(changed, kLength), kept);
}

// A file is read once in pieces of whole records, however long: the digest of its whole records; none where nothing
// is there, with the reason.
TEST(RecordsDigestTest, AFileReadInPiecesGivesTheDigestOfItsWholeRecords) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Ann.60D"));
    QByteArray bytes;
    // Longer than a piece, whose length is no multiple of the record's.
    for (int i = 0; i < 1000; ++i) bytes += Record(static_cast<char>(i));
    for (const QByteArray& written : {bytes, bytes + QByteArray(50, 'p'), QByteArray()}) {
        kyttest::WriteAll(path, written);
        kytdb::FileStamp opened;
        EXPECT_EQ(RecordsDigest::OfFile(path, kLength, &opened), RecordsDigest::Of(written, kLength));
        EXPECT_EQ(opened.Size(), written.size());
    }
    int failure = 0;
    EXPECT_EQ(RecordsDigest::OfFile(QDir(dir.path()).filePath(QStringLiteral("Bob.60D")), kLength, nullptr, &failure),
              std::nullopt);
    EXPECT_EQ(failure, ENOENT);
}

}  // namespace
