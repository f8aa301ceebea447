#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

#include "fuzz/FolderHarness.h"
#include "fuzz/JournalHarness.h"
#include "fuzz/LockFileHarness.h"
#include "tests/support/TestSupport.h"

using kytfuzz::FolderFile;

namespace {

// The inputs that once broke a reader, kept in the source tree: each is opened again the way its fuzz target
// opens it, so the sanitizer build of the normal tests catches the fault coming back without clang.
QString FixtureFolder(const QString& kind) {
    return qEnvironmentVariable("KYT_SOURCE_DIR") + QStringLiteral("/tests/fixtures/fuzz/") + kind;
}

// The harnesses whose input lays out a folder besides a file: their seeds and every input that once broke them
// open with none of the faults the harness looks for (a file of a crew member the journal does not name changed, a
// lock that nobody holds refused, ...).
struct LayoutHarness {
    const char* kind;
    std::vector<QByteArray> (*seeds)();
    kytfuzz::OpenOutcome (*open)(const QByteArray&);
};
const LayoutHarness kLayoutHarnesses[] = {
    {"journal", kytfuzz::journal::Seeds, kytfuzz::journal::Open},
    {"lockfile", kytfuzz::lockfile::Seeds, kytfuzz::lockfile::Open},
};

void ExpectNoFault(const kytfuzz::OpenOutcome& outcome) {
    EXPECT_TRUE(outcome.faults.isEmpty()) << outcome.faults.join(QStringLiteral("; ")).toStdString();
}

TEST(FuzzFixtures, TheSeedFolderOpensWithEveryFileAsTheLibraryWroteIt) {
    for (FolderFile file : kytfuzz::AllFolderFiles()) {
        const kytfuzz::OpenOutcome outcome = kytfuzz::OpenWithFile(file, kytfuzz::SeedBytes(file));
        EXPECT_TRUE(outcome.opened) << kytfuzz::KindName(file).toStdString() << ": " << outcome.error.toStdString();
    }
}

TEST(FuzzFixtures, EveryInputThatOnceBrokeAReaderOpensOrGivesALibraryError) {
    ASSERT_FALSE(qEnvironmentVariable("KYT_SOURCE_DIR").isEmpty());
    int replayed = 0;
    for (FolderFile file : kytfuzz::AllFolderFiles()) {
        const QDir folder(FixtureFolder(kytfuzz::KindName(file)));
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE((kytfuzz::KindName(file) + QLatin1Char('/') + name).toStdString());
            kytfuzz::OpenWithFile(file, kyttest::ReadAll(folder.filePath(name)));
            ++replayed;
        }
    }
    for (const LayoutHarness& harness : kLayoutHarnesses) {
        const QDir folder(FixtureFolder(QString::fromLatin1(harness.kind)));
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE(std::string(harness.kind) + '/' + name.toStdString());
            ExpectNoFault(harness.open(kyttest::ReadAll(folder.filePath(name))));
            ++replayed;
        }
    }
    RecordProperty("replayed", replayed);
}

TEST(FuzzFixtures, EveryJournalAndLockFileSeedOpensWithoutAFault) {
    for (const LayoutHarness& harness : kLayoutHarnesses) {
        int number = 0;
        for (const QByteArray& seed : harness.seeds()) {
            SCOPED_TRACE(std::string(harness.kind) + " seed " + std::to_string(++number));
            ExpectNoFault(harness.open(seed));
        }
    }
}

// Run by the test below in a process of its own: makes a run folder, tells its path, and ends as asked.
TEST(FuzzRunFolders, ChildMakesOne) {
    const QString end = qEnvironmentVariable("KYT_RUN_FOLDER_CHILD");
    if (end.isEmpty()) GTEST_SKIP() << "run by FuzzRunFolders.AreGoneWhenTheirProcessEnds";
    const QString folder = kytfuzz::MakeRunFolder();
    std::printf("run folder: %s\n", qPrintable(folder));
    std::fflush(stdout);
    if (end == QStringLiteral("crash")) _exit(0);
}

// The path of the run folder a child process made before it ended by exit() or by a crash (_exit()).
QString FolderOfChild(const QString& end) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KYT_RUN_FOLDER_CHILD"), end);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FuzzRunFolders.ChildMakesOne")});
    if (!child.waitForFinished(120'000)) return {};
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = said.indexOf(QStringLiteral("run folder: "));
    return at < 0 ? QString() : said.mid(at + 12).section(u'\n', 0, 0);
}

TEST(FuzzRunFolders, AreGoneWhenTheirProcessEnds) {
    const QString ended = FolderOfChild(QStringLiteral("exit"));
    ASSERT_FALSE(ended.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ended));

    const QString crashed = FolderOfChild(QStringLiteral("crash"));
    ASSERT_FALSE(crashed.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(crashed));
    // The next run clears what a dead one left, and leaves the folder of a process still running.
    const QString mine = kytfuzz::WorkFolder();
    kytfuzz::RemoveFoldersOfEndedRuns();
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_TRUE(QFileInfo::exists(mine));
}

}  // namespace
