#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "kytdb/core/FolderEntries.h"
#include "tests/support/TestSupport.h"

using kytdb::FolderEntries;

namespace {

// Every entry but "." and ".." is visited once, hidden ones too; a plain file is told from everything else whether the
// listing gives the kind or the entry has to be looked at (a file system that tells none), and a link is never taken
// for what it leads to.
TEST(FolderEntriesTest, EveryEntryIsVisitedAndOnlyAPlainFileIsOne) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    kyttest::WriteAll(folder.filePath("Ann.60D"), "days");
    kyttest::WriteAll(folder.filePath(".kyt-save-Ann.60D-AbCdEf12"), "part");
    ASSERT_TRUE(folder.mkdir("Bob.60D"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("Cat.60D")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(folder.filePath("Ann.60D"), folder.filePath("Dee.60D")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/Eve"), folder.filePath("Eve.60D")));
    const QSet<QString> plain{"Ann.60D", ".kyt-save-Ann.60D-AbCdEf12"};

    QSet<QString> visited;
    QSet<QString> plainAsListed;
    QSet<QString> plainAsLooked;
    ASSERT_TRUE(FolderEntries::Visit(dir.path(), [&](int folderFd, const dirent& entry) {
        const QString name = QFile::decodeName(entry.d_name);
        EXPECT_FALSE(visited.contains(name)) << name.toStdString();
        visited.insert(name);
        if (FolderEntries::IsPlainFile(folderFd, entry)) plainAsListed.insert(name);
        dirent unknown = entry;
        unknown.d_type = DT_UNKNOWN;
        if (FolderEntries::IsPlainFile(folderFd, unknown)) plainAsLooked.insert(name);
    }));
    EXPECT_EQ(visited,
              (QSet<QString>{"Ann.60D", ".kyt-save-Ann.60D-AbCdEf12", "Bob.60D", "Cat.60D", "Dee.60D", "Eve.60D"}));
    EXPECT_EQ(plainAsListed, plain);
    EXPECT_EQ(plainAsLooked, plain);
    EXPECT_FALSE(FolderEntries::Visit(folder.filePath("Ann.60D"), [](int, const dirent&) { ADD_FAILURE(); }));
    EXPECT_FALSE(FolderEntries::Visit(folder.filePath("gone"), [](int, const dirent&) { ADD_FAILURE(); }));
}

}  // namespace
