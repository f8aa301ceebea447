// A program that only shows a data folder (a load, refreshes) beside another program's renames: under strace it
// makes, opens for writing, renames or removes no file of the folder, lock files included, and the renamer is never
// told that a crew member is in use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/KytError.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/TestSupport.h"

namespace {

// What a call of the system that the viewer made changes in the folder, or the empty text.
bool ChangesTheFolder(const QString& line, const QString& folder) {
    if (!line.contains(folder)) return false;
    for (const char* call : {"unlink", "rename", "mkdir", "rmdir", "truncate(", "link(", "linkat(", "symlink"}) {
        if (line.contains(QString::fromLatin1(" ") + QString::fromLatin1(call))) return true;
    }
    const bool opens = line.contains(QStringLiteral(" openat(")) || line.contains(QStringLiteral(" open("));
    return opens && (line.contains(QStringLiteral("O_WRONLY")) || line.contains(QStringLiteral("O_RDWR")) ||
                     line.contains(QStringLiteral("O_CREAT")) || line.contains(QStringLiteral("O_TRUNC")));
}

TEST(OnlyViewingProgram, ChangesNoFileBesideAnotherProgramsRenamesAndNeverStopsThem) {
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) GTEST_SKIP() << "Needs strace";
    kytdb::SetupOptionsAll::SetPasswordHashCost(4);
    kytdb::CredentialManager::SetStoreForTesting(std::make_shared<kyt::platform::InMemoryCredentialStore>());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = QDir(root.path()).filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    kytdb::KytDatabase renamer;
    renamer.OpenDatabase(folder);
    for (const char* name : {"Ann", "Bob"}) {
        renamer.Pilots()->Add(QString::fromLatin1(name))->Save();
        renamer.Pilots()->Item(QString::fromLatin1(name))->Days()->Item(45000.0)->setRemarks(QStringLiteral("x"));
    }
    // Every lock file the renames use is there before the viewer starts: what a first taking makes is the renamer's.
    renamer.Pilots()->Rename(QStringLiteral("Ann"), QStringLiteral("Ann2"));
    renamer.Pilots()->Rename(QStringLiteral("Ann2"), QStringLiteral("Ann"));

    const QString log = QDir(root.path()).filePath(QStringLiteral("strace.log"));
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The leak checker does not run under ptrace.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral("strace"),
                 {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-o"), log,
                  QStringLiteral("-e"),
                  QStringLiteral("trace=open,openat,creat,unlink,unlinkat,rename,renameat,renameat2,mkdir,mkdirat,"
                                 "rmdir,truncate,link,linkat,symlink,symlinkat"),
                  QStringLiteral(KYT_SHARED_FOLDER_USER), QStringLiteral("view"), folder, QStringLiteral("100")});
    ASSERT_TRUE(viewer.waitForStarted());
    int renames = 0;
    QStringList refused;
    for (QString from = QStringLiteral("Ann"), to = QStringLiteral("Ann2"); viewer.state() != QProcess::NotRunning;
         std::swap(from, to)) {
        try {
            renamer.Pilots()->Rename(from, to);
            ++renames;
        } catch (const kytdb::KytError& error) {
            refused << error.Description();
            std::swap(from, to);
        }
        viewer.waitForFinished(5);
    }
    viewer.waitForFinished(60000);
    const QString said = QString::fromLocal8Bit(viewer.readAllStandardOutput());
    EXPECT_TRUE(said.contains(QStringLiteral("viewed "))) << said.toStdString();
    RecordProperty("refreshErrors", static_cast<int>(said.count(QStringLiteral("refresh-error"))));
    EXPECT_GT(renames, 10);
    EXPECT_TRUE(refused.isEmpty()) << refused.join(u'\n').toStdString();
    QFile trace(log);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    QStringList changes;
    for (const QByteArray& line : trace.readAll().split('\n')) {
        if (ChangesTheFolder(QString::fromLocal8Bit(line), folder)) changes << QString::fromLocal8Bit(line);
    }
    EXPECT_TRUE(changes.isEmpty()) << changes.mid(0, 10).join(u'\n').toStdString();
}

}  // namespace
