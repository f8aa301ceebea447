#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/zip/WholeFileReader.h"
#include "tests/support/ZipContents.h"

using kyt::platform::WholeFileReader;

namespace {

// A backup or restore keeps many files read at once (each crew member's register among them): a version read
// whole holds its bytes, not the room a read in steps left spare.
TEST(WholeFileReader, AFileReadWholeHoldsItsBytesAndLittleMore) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const WholeFileReader reader(folder.path(), kyt::test::OpenRegularFile);
    for (const qsizetype size :
         {qsizetype{0}, qsizetype{46}, qsizetype{64 * 1024}, qsizetype{64 * 1024 + 1}, qsizetype{300'000}}) {
        SCOPED_TRACE(size);
        QByteArray written(size, '\0');
        for (qsizetype i = 0; i < size; ++i) written[i] = static_cast<char>(i * 7 % 251);
        QFile file(folder.filePath(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(written), size);
        file.close();

        QString error;
        const auto read = reader.Read(QStringLiteral("file"), &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(*read, written);
        EXPECT_LE(read->capacity(), size + 64);
    }
}

}  // namespace
