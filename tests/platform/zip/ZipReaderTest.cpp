#include "platform/zip/ZipReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/zip/ZipWriter.h"
#include "tests/support/ZipContents.h"

using kyt::platform::ZipReader;

namespace {

class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QFile day(root.filePath(QStringLiteral("Ann.60D")));
        ASSERT_TRUE(day.open(QIODevice::WriteOnly));
        day.write(QByteArray(5000, 'd'));
    }

    // A zip of Ann's day file with the comment given, under the name given.
    QString Zip(const QString& name, const QString& comment) {
        kyt::platform::ZipWriter zip(kyt::test::OpenRegularFile);
        zip.ZipFileName = root.filePath(name);
        zip.BaseFolder = root.path();
        zip.Comment = comment;
        zip.AddFile(root.filePath(QStringLiteral("Ann.60D")));
        EXPECT_TRUE(zip.Run()) << zip.LastError().toStdString();
        return zip.ZipFileName;
    }

    static QByteArray DirectoryOf(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {};
        QByteArray bytes = ZipReader::DirectoryBytes(fd);
        ::close(fd);
        return bytes;
    }

    QTemporaryDir root;
};

// The directory's bytes tell zips apart by their entries and comment, and are what the reader of that very open file
// reads; a file that is no zip, or whose end was cut off, has none.
TEST_F(ZipReaderTest, TheDirectorysBytesAreOfTheOpenZipAndTellItsEntriesAndComment) {
    const QString mine = Zip(QStringLiteral("a.zip"), QStringLiteral("mine"));
    const QByteArray directory = DirectoryOf(mine);
    ASSERT_FALSE(directory.isEmpty());
    EXPECT_TRUE(directory.endsWith("mine"));
    EXPECT_EQ(DirectoryOf(Zip(QStringLiteral("b.zip"), QStringLiteral("mine"))), directory);
    EXPECT_NE(DirectoryOf(Zip(QStringLiteral("c.zip"), QStringLiteral("them"))), directory);

    const int fd = ::open(QFile::encodeName(mine).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ZipReader reader;
    ASSERT_TRUE(reader.OpenDescriptor(fd));
    EXPECT_EQ(reader.Comment(), QStringLiteral("mine"));
    ASSERT_EQ(reader.Entries().size(), 1);
    EXPECT_EQ(reader.Entries()[0].name, QStringLiteral("Ann.60D"));
    ::close(fd);

    QFile cut(mine);
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    EXPECT_TRUE(DirectoryOf(mine).isEmpty()) << "a zip cut short";
    EXPECT_TRUE(DirectoryOf(root.filePath(QStringLiteral("Ann.60D"))).isEmpty()) << "no zip";
}

}  // namespace
