#include "kyt/app/KytApplication.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"

using kytdb::SharedFilesLock;

namespace {

// The test binaries run over the program's application object: its wait sign is the one in force. While a change
// waits for another program's change of the folder's shared files, the pointer is the hourglass, and once the wait
// is over it is as before.
TEST(KytApplicationTest, AWaitForTheFoldersLockShowsTheHourglassUntilItEnds) {
    ASSERT_NE(qobject_cast<kyt::KytApplication*>(QCoreApplication::instance()), nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kytdb::LockFile other(folder.filePath(SharedFilesLock::FileName()));
    ASSERT_EQ(other.Take(), kytdb::LockFile::State::Held);
    const SharedFilesLock::WaitSign program = SharedFilesLock::SetWaitSign(nullptr);
    ASSERT_TRUE(program);
    std::optional<Qt::CursorShape> during;
    // The program's sign, watched as it is made; the other program's change then ends.
    SharedFilesLock::SetWaitSign([&]() -> std::shared_ptr<void> {
        auto shown = program();
        if (const QCursor* cursor = QGuiApplication::overrideCursor()) during = cursor->shape();
        other.Release();
        return shown;
    });
    {
        const SharedFilesLock lock(folder.path());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow again once the lock is held";
    }
    SharedFilesLock::SetWaitSign(program);
    EXPECT_EQ(during, Qt::WaitCursor);
}

}  // namespace
