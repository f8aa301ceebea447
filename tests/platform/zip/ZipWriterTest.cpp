#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "tests/support/RefusedSteps.h"
#include "tests/support/RefusedStepsCalls.h"
#include "tests/support/ZipContents.h"

using kyt::platform::ZipWriter;
using kyt::test::ZipEntryBytes;
using kyt::test::ZipEntryMode;
using kyt::test::ZipEntryNames;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ZipWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkdir(QStringLiteral("data"));
        QDir(m_root.path()).mkdir(QStringLiteral("out"));
        m_writer.BaseFolder = Data(QString());
        m_writer.ZipFileName = m_root.filePath(QStringLiteral("out/test.zip"));
        m_writer.SetProgressHandler([this](const QString& line) { m_lines.append(line); });
    }
    QString Data(const QString& name) const { return m_root.filePath(QStringLiteral("data/") + name); }

    QTemporaryDir m_root;
    ZipWriter m_writer{kyt::test::OpenRegularFile};
    QStringList m_lines;
};

TEST_F(ZipWriterTest, AddsBareNamesInPatternOrderAndReportsEachFile) {
    for (const char* name : {"Aircraft.dat", "Smith.60D", "adams.60d", "Smith.60R", "Smith.txt"})
        WriteFile(Data(QString::fromLatin1(name)), QByteArray("bytes of ") + name);
    QDir(Data(QString())).mkdir(QStringLiteral("Sub.60D"));
    m_writer.AddFilePattern(Data(QStringLiteral("Aircraft.dat")));
    m_writer.AddFilePattern(Data(QStringLiteral("Missing.dat")));
    m_writer.AddFilePattern(Data(QStringLiteral("*.60D")));
    m_writer.AddFilePattern(Data(QStringLiteral("*.60R")));
    m_writer.AddFilePattern(Data(QStringLiteral("Smith.60?")));

    ASSERT_TRUE(m_writer.Run());
    const QStringList expected = {QStringLiteral("Aircraft.dat"), QStringLiteral("Smith.60D"),
                                  QStringLiteral("adams.60d"), QStringLiteral("Smith.60R")};
    EXPECT_EQ(ZipEntryNames(m_writer.ZipFileName), expected);
    EXPECT_EQ(ZipEntryBytes(m_writer.ZipFileName, QStringLiteral("adams.60d")), QByteArray("bytes of adams.60d"));
    QStringList adding;
    for (const QString& name : expected) adding.append(QStringLiteral("adding: ") + name);
    EXPECT_EQ(m_lines, adding);
}

// Each entry carries the access of the file it copies, as zipinfo lists it, so that unzip makes files as private as
// the data folder's; never writable by every user, nor setting a user or group.
TEST_F(ZipWriterTest, EachEntryCarriesItsFilesModeButNeverWritableByAll) {
    const struct {
        const char* name;
        mode_t file, entry;
    } cases[] = {
        {"Own.60D", 0644, 0644}, {"Group.60D", 0660, 0660}, {"Private.60D", 0600, 0600},
        {"All.60D", 0666, 0664}, {"Set.60D", 04775, 0775},  {"ReadOnly.60D", 0444, 0444},
    };
    for (const auto& c : cases) {
        WriteFile(Data(QString::fromLatin1(c.name)), "days");
        ASSERT_EQ(::chmod(QFile::encodeName(Data(QString::fromLatin1(c.name))).constData(), c.file), 0);
    }
    m_writer.AddFilePattern(Data(QStringLiteral("*.60D")));
    ASSERT_TRUE(m_writer.Run());
    for (const auto& c : cases) {
        EXPECT_EQ(ZipEntryMode(m_writer.ZipFileName, QString::fromLatin1(c.name)), int(S_IFREG | c.entry))
            << c.name << " " << std::oct << c.file;
    }
}

// The comment tells whose zip it is without an entry of its own: what the zip holds stays as it was.
TEST_F(ZipWriterTest, TheCommentIsReadBackBesideTheSameEntries) {
    WriteFile(Data(QStringLiteral("Smith.60D")), "days");
    m_writer.AddFilePattern(Data(QStringLiteral("*.60D")));
    for (const QString& comment : {QString(), QStringLiteral("Kyt backup of /home/Zoë/Kyt Data/")}) {
        SCOPED_TRACE(comment.toStdString());
        m_writer.Comment = comment;
        ASSERT_TRUE(m_writer.Run());
        kyt::platform::ZipReader reader;
        ASSERT_TRUE(reader.Open(m_writer.ZipFileName));
        EXPECT_EQ(reader.Comment(), comment);
        EXPECT_EQ(ZipEntryNames(m_writer.ZipFileName), QStringList{QStringLiteral("Smith.60D")});
    }
}

TEST_F(ZipWriterTest, BracketsInANameAreLiteralNotACharacterClass) {
    WriteFile(Data(QStringLiteral("Smith [Jr].60D")), "a");
    WriteFile(Data(QStringLiteral("SmithJ.60D")), "b");
    m_writer.AddFilePattern(Data(QStringLiteral("Smith [Jr].60D")));
    m_writer.AddFilePattern(Data(QStringLiteral("[S]*.60D")));
    ASSERT_TRUE(m_writer.Run());
    EXPECT_EQ(ZipEntryNames(m_writer.ZipFileName), QStringList{QStringLiteral("Smith [Jr].60D")});
}

TEST_F(ZipWriterTest, RefusesPatternsOutsideTheBaseFolder) {
    WriteFile(m_root.filePath(QStringLiteral("secret.60D")), "x");
    for (const QString& pattern : {Data(QStringLiteral("../secret.60D")), m_root.filePath(QStringLiteral("*.60D"))}) {
        m_lines.clear();
        m_writer.ClearFilePatterns();
        m_writer.AddFilePattern(pattern);
        EXPECT_FALSE(m_writer.Run()) << pattern.toStdString();
        ASSERT_EQ(m_lines.size(), 1);
        EXPECT_TRUE(m_lines.first().startsWith(QStringLiteral("zip error: not in the base folder")));
        EXPECT_FALSE(QFile::exists(m_writer.ZipFileName));
    }
}

TEST_F(ZipWriterTest, AFailedRunLeavesTheEarlierZipAndNoTemporaryFile) {
    WriteFile(Data(QStringLiteral("A.60D")), "first");
    m_writer.AddFilePattern(Data(QStringLiteral("*.60D")));
    ASSERT_TRUE(m_writer.Run());
    const QByteArray before = [&] {
        QFile file(m_writer.ZipFileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Nothing matches: libzip would delete the target rather than write an empty zip.
    QFile::remove(Data(QStringLiteral("A.60D")));
    EXPECT_FALSE(m_writer.Run());
    EXPECT_EQ(m_lines.last(), QStringLiteral("zip error: Nothing to do!"));

    // A file that vanishes after it was listed fails at the close, when it is read.
    WriteFile(Data(QStringLiteral("B.60D")), "second");
    WriteFile(Data(QStringLiteral("C.60D")), "third");
    m_writer.SetProgressHandler([this](const QString& line) {
        m_lines.append(line);
        QFile::remove(Data(QStringLiteral("C.60D")));
    });
    EXPECT_FALSE(m_writer.Run());
    EXPECT_TRUE(m_lines.last().startsWith(QStringLiteral("zip error: "))) << m_lines.last().toStdString();
    EXPECT_FALSE(m_writer.LastError().isEmpty());

    QFile after(m_writer.ZipFileName);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(m_root.filePath(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("test.zip")});
}

// libzip renames its new zip over the earlier one with its bytes maybe only in memory: a power cut could leave an
// empty or torn zip in the earlier one's place. The new zip is on the disk before the rename, and its folder after;
// a sync the disk refuses is a failure with the system's reason, before the rename with the earlier zip kept.
TEST_F(ZipWriterTest, TheNewZipIsOnTheDiskBeforeItReplacesTheEarlierOneAndARefusedSyncIsAFailure) {
    using kyttest::RefusedSteps::RefusedSyncs;
    struct Case {
        const char* what;
        bool folderSync;
        int error;
        bool written;
        QString told;
    };
    const QString zipName = QFileInfo(m_writer.ZipFileName).fileName();
    const QString folder = QFileInfo(m_writer.ZipFileName).absolutePath();
    const std::vector<Case> cases = {
        {"the new zip's sync refused", false, EIO, false,
         "The disk could not hold the new zip: Input/output error. The earlier zip of that name was left as it was."},
        {"the folder's sync refused", true, EIO, false,
         "The zip was written, but the disk reported an error as its folder was to name it: Input/output error. A "
         "power cut may yet take the zip away."},
        {"no folder sync offered", true, EINVAL, true, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile(Data(QStringLiteral("A.60D")), "earlier");
        m_writer.ClearFilePatterns();
        m_writer.AddFilePattern(Data(QStringLiteral("A.60D")));
        ASSERT_TRUE(m_writer.Run()) << m_writer.LastError().toStdString();
        WriteFile(Data(QStringLiteral("A.60D")), "later");
        QStringList synced;
        {
            const RefusedSyncs refused([&](const QString& path, int) {
                synced << path;
                return (each.folderSync ? path == folder : path != folder) ? each.error : 0;
            });
            EXPECT_EQ(m_writer.Run(), each.written);
        }
        EXPECT_EQ(m_writer.LastError(), each.told);
        // The new zip under its temporary name, then its folder once it is renamed.
        ASSERT_FALSE(synced.isEmpty());
        EXPECT_TRUE(synced.first().startsWith(m_writer.ZipFileName + u'.')) << synced.first().toStdString();
        EXPECT_EQ(synced.last(), each.folderSync ? folder : synced.first());
        const QByteArray held = each.folderSync ? QByteArray("later") : QByteArray("earlier");
        EXPECT_EQ(ZipEntryBytes(m_writer.ZipFileName, QStringLiteral("A.60D")), held);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{zipName});
    }
}

// A write the system refuses (here a file-size limit: EFBIG), at the zip's first bytes, in its middle or at its last
// ones, fails the run with the system's reason; the earlier zip stays as it was and no temporary zip is left.
TEST_F(ZipWriterTest, ARefusedWriteFailsTheRunWithTheSystemsReasonAndKeepsTheEarlierZip) {
    QByteArray bytes(512 * 1024, Qt::Uninitialized);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    WriteFile(Data(QStringLiteral("A.60D")), bytes);
    m_writer.AddFilePattern(Data(QStringLiteral("A.60D")));
    ASSERT_TRUE(m_writer.Run());
    const QByteArray earlier = [&] {
        QFile file(m_writer.ZipFileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    WriteFile(Data(QStringLiteral("A.60D")), bytes.right(bytes.size() - 1) + 'x');
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t limit : {rlim_t(1), rlim_t(earlier.size() / 2), rlim_t(earlier.size() - 1)}) {
        SCOPED_TRACE(limit);
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit limited = before;
        limited.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = m_writer.Run();
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_FALSE(written);
        EXPECT_EQ(m_writer.LastError(), QStringLiteral("Write error: File too large"));
        QFile after(m_writer.ZipFileName);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), earlier);
        EXPECT_EQ(QDir(m_root.filePath(QStringLiteral("out"))).entryList(QDir::Files),
                  QStringList{QStringLiteral("test.zip")});
    }
    std::signal(SIGXFSZ, ignored);
}

// A zip that is to take a free name never replaces a file that another program put there meanwhile: it takes the
// next name its owner gives, and says where it went.
TEST_F(ZipWriterTest, AZipThatTakesAFreeNameNeverReplacesAFileMadeThereMeanwhile) {
    WriteFile(Data(QStringLiteral("A.60D")), "ours");
    m_writer.AddFilePattern(Data(QStringLiteral("A.60D")));
    const QString first = m_writer.ZipFileName;
    const QString second = m_root.filePath(QStringLiteral("out/test (2).zip"));
    int asked = 0;
    m_writer.Landing = [&] {
        // Another program's file lands on the name just as the zip is to take it.
        if (++asked == 1) WriteFile(first, "another program's");
        return kyt::platform::ZipLanding{asked == 1 ? first : second, false};
    };
    ASSERT_TRUE(m_writer.Run()) << m_writer.LastError().toStdString();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_writer.LandedPath(), second);
    QFile other(first);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "another program's");
    EXPECT_EQ(ZipEntryBytes(second, QStringLiteral("A.60D")), "ours");
    EXPECT_EQ(QDir(m_root.filePath(QStringLiteral("out"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("test (2).zip"), QStringLiteral("test.zip")}));
}

TEST_F(ZipWriterTest, AnUnwritableTargetIsAnError) {
    WriteFile(Data(QStringLiteral("A.60D")), "x");
    m_writer.AddFilePattern(Data(QStringLiteral("A.60D")));
    m_writer.ZipFileName = m_root.filePath(QStringLiteral("missing/folder/test.zip"));
    EXPECT_FALSE(m_writer.Run());
    ASSERT_FALSE(m_lines.isEmpty());
    EXPECT_TRUE(m_lines.last().startsWith(QStringLiteral("zip error: ")));
}

// What a shared folder may hold in a data file's place: none of it is read through, and each is named.
TEST_F(ZipWriterTest, LinksPipesAndDanglingLinksAreLeftOutAndNamedNeverRead) {
    const QString secret = m_root.filePath(QStringLiteral("secret.txt"));
    WriteFile(secret, "private");
    WriteFile(Data(QStringLiteral("Ann.60D")), "days");
    ASSERT_TRUE(QFile::link(secret, Data(QStringLiteral("Ann.60A"))));
    ASSERT_TRUE(QFile::link(secret, Data(QStringLiteral("Zz.60A"))));
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("gone")), Data(QStringLiteral("Ann.60R"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Data(QStringLiteral("Ann.60L"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(secret, Data(QStringLiteral("Aircraft.dat"))));
    for (const char* pattern : {"Aircraft.dat", "Ann.60D", "Ann.60R", "*.60A", "*.60L"})
        m_writer.AddFilePattern(Data(QString::fromLatin1(pattern)));

    ASSERT_TRUE(m_writer.Run()) << m_writer.LastError().toStdString();
    EXPECT_EQ(ZipEntryNames(m_writer.ZipFileName), QStringList{QStringLiteral("Ann.60D")});
    EXPECT_EQ(m_writer.LeftOut(), (QStringList{"Aircraft.dat", "Ann.60R", "Ann.60A", "Zz.60A", "Ann.60L"}));
    QFile zip(m_writer.ZipFileName);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_FALSE(zip.readAll().contains("private"));
}

}  // namespace
