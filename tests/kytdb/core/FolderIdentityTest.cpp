#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "kytdb/core/FolderIdentity.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/SecondMount.h"
#include "tests/support/TestSupport.h"

using kytdb::FolderIdentity::Same;

namespace {

// The folder however it is reached is the same one, another folder is not, and the question leaves nothing behind in
// either folder, however they are reached.
TEST(FolderIdentityTest, AFolderIsKnownThroughEveryPathAndNoOtherFolderIsTakenForIt) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("data"));
    const QString sibling = parent.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(sibling));
    kyttest::WriteAll(folder + "/Ann.60D", "days");
    kyttest::WriteAll(sibling + "/Ann.60D", "days");
    const kyttest::OtherPathsTo other(folder);
    ASSERT_TRUE(other.Made());
    QTemporaryDir elsewhere;
    const kyttest::FuseMirror mirrorOfAnother(sibling, elsewhere.filePath(QStringLiteral("mirror")));
    struct Case {
        QString path;
        bool same;
        QString why;
    };
    const std::vector<Case> cases = {
        {folder, true, {}},
        {folder + "/", true, {}},
        {parent.path() + "/./copy/../data", true, {}},
        {other.Linked(), true, {}},
        {other.Mounted(), true, other.Mount().Why()},
        {other.Mirrored(), true, other.MirrorsMissing()},
        {other.ParentMirrored() + "/", true, other.MirrorsMissing()},
        {sibling, false, {}},
        {other.FilePath(QString()), false, {}},
        {elsewhere.filePath(QStringLiteral("mirror")), false, mirrorOfAnother.Why()},
        {folder + "/Ann.60D", false, {}},
        {parent.filePath(QStringLiteral("missing")), false, {}},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        if (!c.why.isEmpty()) {
            skipped << c.why;
            continue;
        }
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(Same(folder, c.path), c.same);
        EXPECT_EQ(Same(c.path, folder), c.same);
    }
    for (const QString& checked : {folder, sibling})
        EXPECT_EQ(QDir(checked).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"Ann.60D"});
    if (!skipped.isEmpty()) GTEST_SKIP() << "cases left out: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// Where neither path takes a new file (read-only mirrors of folders this process may not write), the folder is known
// by the inode and times its mirror passes on, another folder with the same files is not, and no file is left.
TEST(FolderIdentityTest, WhereNeitherPathTakesAFileTheFolderIsKnownByWhatItsMirrorPassesOn) {
    QTemporaryDir parent;
    // Another user may pass through, whichever group it is in.
    QFile::setPermissions(parent.path(),
                          QFile::permissions(parent.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const QString folder = parent.filePath(QStringLiteral("data"));
    const QString copy = parent.filePath(QStringLiteral("copy"));
    for (const QString& made : {folder, copy}) {
        ASSERT_TRUE(QDir().mkpath(made));
        kyttest::WriteAll(made + "/Ann.60D", "days");
        QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    const QString mirrored = parent.filePath(QStringLiteral("mirror"));
    const QString copyMirrored = parent.filePath(QStringLiteral("copy-mirror"));
    const kyttest::FuseMirror mirror(folder, mirrored, true);
    const kyttest::FuseMirror copyMirror(copy, copyMirrored, true);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    ASSERT_EQ(::seteuid(65534), 0);
    const bool same = Same(folder, mirrored) && Same(mirrored, folder);
    const bool copySame = Same(folder, copyMirrored) || Same(copyMirrored, folder);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_TRUE(same);
    EXPECT_FALSE(copySame);
    for (const QString& made : {folder, copy}) {
        EXPECT_EQ(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"Ann.60D"});
        QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

}  // namespace
