#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "kyt/app/AutomaticBackupService.h"
#include "kyt/transfer/ZipAutomaticBackup.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipContents.h"

using namespace kyt;
using kyt::test::ZipEntryBytes;
using kyt::test::ZipEntryNames;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class AutomaticBackupTest : public kyttest::KytWidgetTest {
protected:
    QTemporaryDir data;
    QTemporaryDir backups;

    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        SetToday(QDate(2019, 1, 31));
    }
    void SetToday(const QDate& day) { prompts->SetNow(QDateTime(day, QTime(17, 5))); }
    QString Data(const QString& name) const { return data.filePath(name); }
    QString Backup(const QString& name) const { return backups.filePath(name); }

    // Shows the window as its callers do; it must close itself.
    // A message the window shows is answered OK.
    void RunBackup(bool displayMessage, const QString& backupFolder, bool answersMessage = false) {
        frmAutomaticBackup window;
        window.DataFolder = data.path() + u'/';
        window.BackupFolder = backupFolder;
        window.DisplayMessageOnComplete = displayMessage;
        prompts->AnswerModal(nullptr);
        if (answersMessage) prompts->AnswerMessage(kytOK);
        Prompts().ShowModal(window);
    }
    QStringList Messages() const {
        QStringList texts;
        for (const auto& request : prompts->RecordsOf(PromptKind::Message)) texts.append(request.text);
        return texts;
    }
    QStringList BackupFiles() const { return QDir(backups.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(AutomaticBackupTest, TheDatedZipHoldsTheDataFolderInOrderAndASecondBackupReplacesIt) {
    for (const char* name : {"Ann.60D", "bob.60d", "Ann.60C", "Admin.60C", "Bob [2].60L", "GlobalOptions.dat",
                             "Aircraft.dat", "NotificationsCrew.dat", "Notifications.dat", "readme.txt", "Ann.60D.bak"})
        WriteFile(Data(QString::fromLatin1(name)), QByteArray("first ") + name);
    RunBackup(true, backups.path(), true);

    const QString zip = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    EXPECT_EQ(ZipEntryNames(zip),
              (QStringList{"Aircraft.dat", "GlobalOptions.dat", "Notifications.dat", "NotificationsCrew.dat", "Ann.60D",
                           "bob.60d", "Admin.60C", "Ann.60C", "Bob [2].60L"}));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The backup has completed successfully.")});
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().title, QStringLiteral("Automatic Backup"));

    WriteFile(Data(QStringLiteral("Ann.60D")), "second");
    RunBackup(false, backups.path());
    EXPECT_EQ(BackupFiles(), QStringList{QStringLiteral("2019-01-31 KYT Pilot Data.zip")});
    EXPECT_EQ(ZipEntryBytes(zip, QStringLiteral("Ann.60D")), QByteArray("second"));
    EXPECT_EQ(Messages().size(), 1);
}

TEST_F(AutomaticBackupTest, PruningDeletesOnlyDatedBackupsOlderThanNinetyDays) {
    WriteFile(Data(QStringLiteral("Ann.60D")), "x");
    const QStringList kept = {
        "2018-10-03 KYT Pilot Data.zip", "2019-01-01 KYT Pilot Data.zip", "KYT Pilot Data.zip",
        "01-10-2018 KYT Pilot Data.zip", "2018-01-01 other.zip",          "2018-01-01 KYT Pilot Data.txt"};
    const QStringList deleted = {"2018-10-01 KYT Pilot Data.zip", "2017-05-05 kyt pilot data.ZIP"};
    for (const QString& name : kept + deleted) WriteFile(Backup(name), "old");
    SetToday(QDate(2019, 1, 1));
    RunBackup(false, backups.path());
    // Today's name holds no backup of this folder: today's goes beside it.
    QStringList expected = kept + QStringList{"2019-01-01 (2) KYT Pilot Data.zip"};
    expected.sort();
    EXPECT_EQ(BackupFiles(), expected);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(AutomaticBackupTest, AFailedBackupIsReportedKeepsTodaysEarlierZipAndPrunesNothing) {
    WriteFile(Data(QStringLiteral("Ann.60D")), "x");
    RunBackup(false, backups.path());
    const QString zip = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    const QString old = Backup(QStringLiteral("2018-01-01 KYT Pilot Data.zip"));
    WriteFile(old, "old");

    // A data folder with nothing to back up fails, where the zip library would have deleted today's zip.
    QFile::remove(Data(QStringLiteral("Ann.60D")));
    RunBackup(true, backups.path(), true);
    EXPECT_EQ(ZipEntryNames(zip), QStringList{QStringLiteral("Ann.60D")});
    EXPECT_TRUE(QFile::exists(old));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().first(), "An error occured creating the backup file '" + zip +
                                      "'.\r\nError Description: Nothing to do!\r\nTo change the backup folder, select "
                                      "the 'Pilot Summary' window, then 'File' > 'Archive' and then the 'Automatic "
                                      "Backup' tab.");

    // A backup folder that cannot be made: the reason is the system's, in its own letter case.
    WriteFile(Data(QStringLiteral("Ann.60D")), "x");
    RunBackup(true, old + QStringLiteral("/inside"), true);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("An error occured creating the backup file '")));
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("\r\nError Description: The folder '") + old +
                                           QStringLiteral("' could not be made: File exists\r\n")))
        << Messages().last().toStdString();
    EXPECT_TRUE(QFile::exists(old));
}

// The backup folder is made when it went missing since it was chosen, where the zip library would fail with
// "Failure to create temporary file".
TEST_F(AutomaticBackupTest, AMissingBackupFolderIsMade) {
    WriteFile(Data(QStringLiteral("Ann.60D")), "x");
    const QString folder = Backup(QStringLiteral("gone/PilotBackups"));
    RunBackup(false, folder);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_EQ(ZipEntryNames(folder + QStringLiteral("/2019-01-31 KYT Pilot Data.zip")), QStringList{"Ann.60D"});
}

// A copy of a data folder whose settings still name the original's backup folder backs up there too: the
// original's zip of the day stays whole, the copy's goes beside it, and each later backup replaces its own.
TEST_F(AutomaticBackupTest, ABackupOfAnotherDataFolderIsNeverReplaced) {
    for (const char* name : {"Ann.60D", "Bob.60D", "Cat.60D"}) WriteFile(Data(QString::fromLatin1(name)), "original");
    RunBackup(false, backups.path());
    QTemporaryDir copy;
    WriteFile(copy.filePath(QStringLiteral("Ann.60D")), "copy");
    const auto backUpCopy = [&] {
        frmAutomaticBackup window;
        window.DataFolder = copy.path() + u'/';
        window.BackupFolder = backups.path();
        prompts->AnswerModal(nullptr);
        Prompts().ShowModal(window);
    };
    backUpCopy();
    const QString original = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    const QString copied = Backup(QStringLiteral("2019-01-31 (2) KYT Pilot Data.zip"));
    EXPECT_EQ(ZipEntryNames(original), (QStringList{"Ann.60D", "Bob.60D", "Cat.60D"}));
    EXPECT_EQ(ZipEntryBytes(copied, QStringLiteral("Ann.60D")), "copy");

    WriteFile(Data(QStringLiteral("Ann.60D")), "original again");
    RunBackup(false, backups.path());
    WriteFile(copy.filePath(QStringLiteral("Ann.60D")), "copy again");
    backUpCopy();
    EXPECT_EQ(BackupFiles(), (QStringList{"2019-01-31 (2) KYT Pilot Data.zip", "2019-01-31 KYT Pilot Data.zip"}));
    EXPECT_EQ(ZipEntryBytes(original, QStringLiteral("Ann.60D")), "original again");
    EXPECT_EQ(ZipEntryBytes(copied, QStringLiteral("Ann.60D")), "copy again");
    EXPECT_TRUE(Messages().isEmpty());

    // A zip that does not say whose it is (an earlier version's) is not replaced either; the later names are pruned
    // as backups of their day.
    WriteFile(Backup(QStringLiteral("2019-02-01 KYT Pilot Data.zip")), "not a zip of this program");
    SetToday(QDate(2019, 2, 1));
    RunBackup(false, backups.path());
    EXPECT_EQ(kyttest::ReadAll(Backup(QStringLiteral("2019-02-01 KYT Pilot Data.zip"))), "not a zip of this program");
    EXPECT_EQ(ZipEntryNames(Backup(QStringLiteral("2019-02-01 (2) KYT Pilot Data.zip"))).size(), 3);
    SetToday(QDate(2019, 6, 1));
    RunBackup(false, backups.path());
    EXPECT_EQ(BackupFiles(), QStringList{"2019-06-01 KYT Pilot Data.zip"});
}

TEST_F(AutomaticBackupTest, ProgressLinesShowTheFileInCapitals) {
    frmAutomaticBackup window;
    window.OnZipProgress(QStringLiteral("  adding: Ann Smith.60D (deflated 80%)"));
    EXPECT_EQ(window.lblFile->text(), QStringLiteral("ANN SMITH.60D (DEFLATED 80%)"));
    window.OnZipProgress(QStringLiteral("Adding: ignored, the case counts"));
    EXPECT_EQ(window.lblFile->text(), QStringLiteral("ANN SMITH.60D (DEFLATED 80%)"));
    window.txtArchiveFile->setText(QStringLiteral("/home/crew/PilotBackups/2019-01-31 KYT Pilot Data.zip"));
    Screenshot(window, QStringLiteral("frmAutomaticBackup"));
}

TEST_F(AutomaticBackupTest, TheServiceIsAvailableAndRunsWithoutASuccessMessage) {
    WriteFile(Data(QStringLiteral("Ann.60D")), "x");
    ZipAutomaticBackup service;
    EXPECT_TRUE(service.IsAvailable());
    prompts->AnswerModal(nullptr);
    service.Run(data.path() + u'/', backups.path());
    EXPECT_EQ(BackupFiles(), QStringList{QStringLiteral("2019-01-31 KYT Pilot Data.zip")});
    EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
