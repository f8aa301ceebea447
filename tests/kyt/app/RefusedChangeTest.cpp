#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>

#include "kyt/app/MKyt.h"
#include "kyt/app/RefusedChange.h"
#include "kyt/app/ViewOnlyFolder.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/LockFile.h"
#include "tests/kyt/support/KytWidgetTest.h"

namespace {

class RefusedChangeTest : public kyttest::KytWidgetTest {};

// The cause of a refused rename is looked for under both names, the refused one too: asking makes no lock file.
TEST_F(RefusedChangeTest, AskingForTheCauseOfARefusedChangeMakesNoLockFile) {
    MakeCrewMember(QStringLiteral("Ann"));
    const auto lockFiles = [&] {
        return QDir(DataFolder()).entryList({QStringLiteral(".*lock")}, QDir::Files | QDir::Hidden);
    };
    const QStringList before = lockFiles();
    (void)kyt::RefusedChange::ToldKnownCause(QStringLiteral("'Ann' was not renamed"),
                                             {QStringLiteral("Ann"), QStringLiteral("bad*name")},
                                             kytdb::KytError(1, QStringLiteral("refused")), QStringLiteral("Rename"));
    EXPECT_TRUE(kyt::RefusedChange::MayGoOn({QStringLiteral("Nobody")}, QStringLiteral("Delete")));
    EXPECT_EQ(lockFiles(), before);
}

// A folder whose file system refuses locks is told what is missing there, and where to keep it instead: a right to
// write it would not help.
TEST_F(RefusedChangeTest, AFolderOnAFileSystemWithoutLocksIsToldWhereToKeepItInstead) {
    kytdb::LockFile::SetStepHook([](const char* call) { return QByteArray(call) == "lock" ? ENOLCK : 0; });
    kytdb::LockFile probe(DataFolder() + QStringLiteral(".probe.lock"));
    EXPECT_EQ(probe.Take(), kytdb::LockFile::State::NoLocks);
    kytdb::LockFile::SetStepHook(nullptr);
    kyt::MKyt::GetDatabase().OpenDatabase(DataFolder());
    const QString told = kyt::ViewOnlyFolder::StartText();
    EXPECT_TRUE(told.contains(QStringLiteral("does not take the locks Kyt needs")) &&
                told.contains(QStringLiteral("a local disk, or on a network share that carries locks")) &&
                !told.contains(QStringLiteral("write access")))
        << told.toStdString();
}

}  // namespace
