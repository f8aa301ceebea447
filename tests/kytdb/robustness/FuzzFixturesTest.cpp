#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz/FolderHarness.h"
#include "tests/support/TestSupport.h"

using kytfuzz::FolderFile;

namespace {

// The inputs that once broke a reader, kept in the source tree: each is opened again the way its fuzz target
// opens it, so the sanitizer build of the normal tests catches the fault coming back without clang.
QString FixtureFolder(FolderFile file) {
    return qEnvironmentVariable("KYT_SOURCE_DIR") + QStringLiteral("/tests/fixtures/fuzz/") + kytfuzz::KindName(file);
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
        const QDir folder(FixtureFolder(file));
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE((kytfuzz::KindName(file) + QLatin1Char('/') + name).toStdString());
            kytfuzz::OpenWithFile(file, kyttest::ReadAll(folder.filePath(name)));
            ++replayed;
        }
    }
    RecordProperty("replayed", replayed);
}

}  // namespace
