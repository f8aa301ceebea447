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

// Where neither path takes a new file (a read-only mirror of a folder this process may not write), nothing tells that
// they are one: the answer is "not the same", and no file is left.
TEST(FolderIdentityTest, ReadOnlyOnBothPathsIsNotTakenForTheSameFolder) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(parent.path(), QFile::permissions(parent.path()) | QFileDevice::ExeOther);
    const kyttest::FuseMirror mirror(folder, parent.filePath(QStringLiteral("mirror")), true);
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    ASSERT_TRUE(Same(folder, parent.filePath(QStringLiteral("mirror"))));
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    ASSERT_EQ(::seteuid(65534), 0);
    const bool same = Same(folder, parent.filePath(QStringLiteral("mirror")));
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_FALSE(same);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
