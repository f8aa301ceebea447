// Backups and restores whose folders lie on a Windows-like file server reached through smbnetfs (as GNOME's SMB mount
// reaches one), where a file open anywhere cannot be replaced, renamed or removed: each runs as on a local disk.
#include <fcntl.h>
#include <unistd.h>
#include <QCryptographicHash>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "kyt/transfer/Archive.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/ZipAutomaticBackup.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/DutyDay.h"
#include "tests/support/SmbShare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipContents.h"

using namespace kyt;

namespace {

// How a run on the share ended: every error and left-out crew member as a line, and whether it completed.
class ShareRunOutcome : public ArchiveObserver {
public:
    QStringList problems;
    bool completed = false;

    void GeneralError(const QString& strError) override { problems << QStringLiteral("error: ") + strError; }
    void ErrorNoFiles() override { problems << QStringLiteral("no files"); }
    void FloppyDriveInaccessable() override { problems << QStringLiteral("folder cannot be read"); }
    void LocalDriveFull() override { problems << QStringLiteral("no room"); }
    void CompletedSuccessfully() override { completed = true; }
    void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList&,
                                  const QStringList&) override {
        for (const LeftOutCrewMember& member : leftOut)
            problems << QStringLiteral("left out ") + member.pilot + QStringLiteral(": ") + member.reason;
    }
};

// The files of Ann and Bob in a folder, each by its name and a digest of its bytes.
QStringList CrewFilesOf(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("Ann.*"), QStringLiteral("Bob.*")}, QDir::Files))
        files << name + u' ' +
                     QCryptographicHash::hash(kyttest::ReadAll(QDir(folder).filePath(name)), QCryptographicHash::Sha256)
                         .toHex()
                         .left(16);
    return files;
}

class SmbShareTransferTest : public kyttest::KytWidgetTest {
protected:
    QString data;
    QString archive;
    QString backups;

    // A data folder, an archive folder and a backup folder on the share; the library's open folder moved onto it,
    // with Ann and Bob. OpenLocal moves it back before the share ends.
    void UseShare(const kyttest::SmbShare& share) {
        data = share.Path() + QStringLiteral("/data/");
        archive = share.Path() + QStringLiteral("/archive/");
        backups = share.Path() + QStringLiteral("/backups/");
        for (const QString& folder : {data, archive, backups}) ASSERT_TRUE(QDir().mkpath(folder));
        Database().CloseDatabase();
        Database().OpenDatabase(data);
        MakeCrewMember(QStringLiteral("Ann"));
        MakeCrewMember(QStringLiteral("Bob"));
    }
    void OpenLocal() {
        Database().CloseDatabase();
        Database().OpenDatabase(DataFolder());
    }

    ShareRunOutcome RunOf(Archive::Procedure procedure) const {
        ShareRunOutcome outcome;
        Archive run(outcome);
        run.DataPath = data;
        run.ArchivePath = archive;
        run.OverwriteFiles = true;
        run.ArchivePilots(procedure, {QStringLiteral("Ann"), QStringLiteral("Bob")});
        return outcome;
    }
    void Run(Archive::Procedure procedure) const {
        const ShareRunOutcome outcome = RunOf(procedure);
        EXPECT_EQ(outcome.problems, QStringList());
        EXPECT_TRUE(outcome.completed);
    }
    // The automatic backup's zip of the day, made through the program's own service; a message it shows is answered.
    QString AutomaticBackup(bool answersMessage = false) {
        prompts->SetNow(QDateTime(QDate(2019, 1, 31), QTime(17, 5)));
        prompts->AnswerModal(nullptr);
        if (answersMessage) prompts->AnswerMessage(kytOK);
        ZipAutomaticBackup().Run(data, backups);
        return backups + QStringLiteral("2019-01-31 KYT Pilot Data.zip");
    }
    // No working folder or temporary file of a run stays on the server's disk: only the lock files, which stay.
    static void ExpectNothingLeftBehind(const kyttest::SmbShare& share) {
        for (const char* folder : {"data", "archive", "backups"}) {
            const QDir served(share.ServedFolder() + u'/' + QLatin1String(folder));
            for (const QString& name : served.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                EXPECT_TRUE(!name.startsWith(u'.') || name.endsWith(QStringLiteral(".kytlock")) ||
                            name == QStringLiteral(".kytfolder.lock"))
                    << folder << '/' << name.toStdString();
            }
        }
    }
};

}  // namespace

// Backed up twice into an archive folder on the share (the second replaces every file), restored from it over a
// changed crew member and a deleted one, and the automatic backup's zip made there twice on one day: every run
// completes, the files are the ones backed up, and nothing of a run is left behind on the server's disk.
TEST_F(SmbShareTransferTest, ABackupARestoreAndTheAutomaticBackupRunThroughTheShareAsOnALocalDisk) {
    const kyttest::SmbShare share;
    if (!share.Why().isEmpty()) GTEST_SKIP() << share.Why().toStdString();
    ASSERT_NO_FATAL_FAILURE(UseShare(share));
    const auto saveDay = [&](float flight) {
        kyttest::SaveDutyDay(Database().Pilots()->Item(QStringLiteral("Ann")), 46000.0, 800, 1600, flight);
    };
    saveDay(2.5f);
    Run(Archive::kytArchive);
    saveDay(4.0f);
    Run(Archive::kytArchive);
    const auto backedUp = CrewFilesOf(archive);
    EXPECT_EQ(backedUp.size(), 10);
    EXPECT_EQ(backedUp, CrewFilesOf(data));

    saveDay(6.5f);
    const auto pilots = Database().Pilots();
    ASSERT_TRUE(pilots->Delete(pilots->Item(QStringLiteral("Bob"))));
    Run(Archive::kytRestore);
    EXPECT_EQ(CrewFilesOf(data), backedUp);
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Bob")));

    AutomaticBackup();
    const QString zip = AutomaticBackup();
    EXPECT_TRUE(prompts->RecordsOf(PromptKind::Message).empty());
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList{QFileInfo(zip).fileName()});
    EXPECT_EQ(kyt::test::ZipEntryBytes(zip, QStringLiteral("Ann.60D")),
              kyttest::ReadAll(data + QStringLiteral("Ann.60D")));
    OpenLocal();

    ExpectNothingLeftBehind(share);
}

// A file that another program holds open on such a share cannot be replaced: a backup over it, a restore over it and
// an automatic backup over the day's zip each stop, leave the folder as it was, and say which file is open
// elsewhere.
TEST_F(SmbShareTransferTest, AFileOpenElsewhereStopsEachRoadWithThatReasonAndStaysAsItWas) {
    const kyttest::SmbShare share;
    if (!share.Why().isEmpty()) GTEST_SKIP() << share.Why().toStdString();
    ASSERT_NO_FATAL_FAILURE(UseShare(share));
    Run(Archive::kytArchive);
    const QString zip = AutomaticBackup();
    kyttest::SaveDutyDay(Database().Pilots()->Item(QStringLiteral("Ann")), 46000.0, 800, 1600, 3.0f);

    const auto heldOpen = [](const QString& path, const std::function<QString()>& road) {
        SCOPED_TRACE(path.toStdString());
        const QString folder = QFileInfo(path).path();
        const QByteArray before = kyttest::ReadAll(path);
        const QStringList crewBefore = CrewFilesOf(folder);
        const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const QString told = road();
        ::close(held);
        EXPECT_TRUE(told.contains(QStringLiteral("open in another program"))) << told.toStdString();
        EXPECT_TRUE(told.contains(path)) << told.toStdString();
        EXPECT_EQ(kyttest::ReadAll(path), before);
        EXPECT_EQ(CrewFilesOf(folder), crewBefore);
    };
    heldOpen(archive + QStringLiteral("Ann.60D"), [&] { return RunOf(Archive::kytArchive).problems.join(u'\n'); });
    // Bob's files land after Ann's: Ann's, landed already, are taken back.
    heldOpen(data + QStringLiteral("Bob.60D"), [&] { return RunOf(Archive::kytRestore).problems.join(u'\n'); });
    heldOpen(zip, [&] {
        AutomaticBackup(true);
        const auto& messages = prompts->RecordsOf(PromptKind::Message);
        return messages.empty() ? QString() : messages.back().text;
    });
    OpenLocal();
    ExpectNothingLeftBehind(share);
}
