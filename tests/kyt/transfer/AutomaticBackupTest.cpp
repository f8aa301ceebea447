#include <sys/stat.h>

#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "kyt/app/AutomaticBackupService.h"
#include "kyt/transfer/DataPackage.h"
#include "kyt/transfer/ZipAutomaticBackup.h"
#include "kyt/transfer/frmAutomaticBackup.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/kyt/transfer/CrewDamages.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/KilledAtEachEntry.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/RefusedStepsCalls.h"
#include "tests/support/StoppedAtEvent.h"
#include "tests/support/StoppedChange.h"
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

// A settings file of a settings file's length, which the load calls whole, beginning with the text.
QByteArray WholeSettings(const QByteArray& text) {
    return text.leftJustified(kytdb::SetupOptionsRecord::kFileLength, '\0');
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
    // A crew member of these days, with whole settings: a backup leaves out one the load would call damaged.
    void Crew(const QString& name, const QByteArray& days, QTemporaryDir* folder = nullptr) {
        const QDir dir((folder ? *folder : data).path());
        WriteFile(dir.filePath(name + QStringLiteral(".60D")), days);
        WriteFile(dir.filePath(name + QStringLiteral(".60C")), WholeSettings(name.toUtf8()));
    }
    QString Backup(const QString& name) const { return backups.filePath(name); }
    // Ann (with a logbook) and Ben, and the day's first zip, which holds them whole: its path.
    QString FirstZipOfAnnAndBen() {
        Crew(QStringLiteral("Ann"), "Ann's days");
        Crew(QStringLiteral("Ben"), "Ben's days");
        WriteFile(Data(QStringLiteral("Ann.60L")), "Ann's logbook");
        RunBackup(false, backups.path());
        return Backup(frmAutomaticBackup::BackupFileName(Prompts().Now().date()));
    }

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
    // "Zz.60A" and "Bob [3].60L" belong to no crew member the folder lists: they stay out, and are named.
    for (const char* name : {"Ann.60D", "bob.60d", "Ann.60C", "Admin.60C", "Bob [2].60D", "Bob [2].60L", "Zz.60A",
                             "Bob [3].60L", "GlobalOptions.dat", "Aircraft.dat", "NotificationsCrew.dat",
                             "Notifications.dat", "readme.txt", "Ann.60D.bak", "Bob.60C", "Bob [2].60C"}) {
        const QByteArray text = QByteArray("first ") + name;
        WriteFile(Data(QString::fromLatin1(name)), QByteArray(name).endsWith(".60C") ? WholeSettings(text) : text);
    }
    RunBackup(true, backups.path(), true);

    const QString zip = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    EXPECT_EQ(ZipEntryNames(zip),
              (QStringList{"Aircraft.dat", "GlobalOptions.dat", "Notifications.dat", "NotificationsCrew.dat", "Ann.60D",
                           "Ann.60C", "Bob [2].60D", "Bob [2].60C", "Bob [2].60L", "bob.60d", "Bob.60C", "Admin.60C"}));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().startsWith(
        "The backup has completed, but left out:\n\n'Bob [3]' (the file '" + Data("Bob [3].60D") +
        "' is missing, and their file(s) '" + Data("Bob [3].60L") + "' stay without it).\n'Zz' (the file '" +
        Data("Zz.60D") + "' is missing, and their file(s) '" + Data("Zz.60A") + "' stay without it).\n\n"))
        << Messages().front().toStdString();
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().title, QStringLiteral("Automatic Backup"));

    Crew(QStringLiteral("Ann"), "second");
    RunBackup(false, backups.path(), true);
    EXPECT_EQ(BackupFiles(), QStringList{QStringLiteral("2019-01-31 KYT Pilot Data.zip")});
    EXPECT_EQ(ZipEntryBytes(zip, QStringLiteral("Ann.60D")), QByteArray("second"));
    EXPECT_EQ(Messages().size(), 2);
}

// Only this folder's own zips are pruned: a file of that name that is no zip of this folder on this computer (another
// program's, another computer's, an earlier version's) stays.
TEST_F(AutomaticBackupTest, PruningDeletesOnlyThisFoldersDatedBackupsOlderThanNinetyDays) {
    Crew(QStringLiteral("Ann"), "x");
    const auto backUpOn = [&](const QDate& day) {
        SetToday(day);
        RunBackup(false, backups.path());
    };
    backUpOn(QDate(2018, 10, 1));
    backUpOn(QDate(2018, 10, 3));
    backUpOn(QDate(2017, 5, 5));
    ASSERT_TRUE(QFile::rename(Backup(QStringLiteral("2017-05-05 KYT Pilot Data.zip")),
                              Backup(QStringLiteral("2017-05-05 kyt pilot data.ZIP"))));
    const QStringList kept = {"2018-10-03 KYT Pilot Data.zip", "KYT Pilot Data.zip",
                              "01-10-2018 KYT Pilot Data.zip", "2018-01-01 other.zip",
                              "2018-01-01 KYT Pilot Data.txt", "2018-09-01 KYT Pilot Data.zip"};
    for (const QString& name : kept)
        if (!QFile::exists(Backup(name))) WriteFile(Backup(name), "old");
    backUpOn(QDate(2019, 1, 1));
    QStringList expected = kept + QStringList{"2019-01-01 KYT Pilot Data.zip"};
    expected.sort();
    EXPECT_EQ(BackupFiles(), expected);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(AutomaticBackupTest, AFailedBackupIsReportedKeepsTodaysEarlierZipAndPrunesNothing) {
    Crew(QStringLiteral("Ann"), "x");
    RunBackup(false, backups.path());
    const QString zip = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    const QString old = Backup(QStringLiteral("2018-01-01 KYT Pilot Data.zip"));
    WriteFile(old, "old");

    // A data folder with nothing to back up fails, where the zip library would have deleted today's zip. (A settings
    // file left without its day file would be named as left out, with today's zip kept as its last whole copy.)
    QFile::remove(Data(QStringLiteral("Ann.60D")));
    QFile::remove(Data(QStringLiteral("Ann.60C")));
    RunBackup(true, backups.path(), true);
    EXPECT_EQ(ZipEntryNames(zip), (QStringList{"Ann.60D", "Ann.60C"}));
    EXPECT_TRUE(QFile::exists(old));
    // On a day without a backup yet, the name it had taken goes again.
    SetToday(QDate(2019, 2, 1));
    RunBackup(true, backups.path(), true);
    SetToday(QDate(2019, 1, 31));
    EXPECT_EQ(BackupFiles(), (QStringList{"2018-01-01 KYT Pilot Data.zip", "2019-01-31 KYT Pilot Data.zip"}));
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages().first(), "An error occured creating the backup file '" + zip +
                                      "'.\r\nError Description: Nothing to do!\r\nTo change the backup folder, select "
                                      "the 'Pilot Summary' window, then 'File' > 'Archive' and then the 'Automatic "
                                      "Backup' tab.");

    // A backup folder that cannot be made: the reason is the system's, in its own letter case.
    Crew(QStringLiteral("Ann"), "x");
    RunBackup(true, old + QStringLiteral("/inside"), true);
    ASSERT_EQ(Messages().size(), 3);
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("An error occured creating the backup file '")));
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("\r\nError Description: The folder '") + old +
                                           QStringLiteral("' could not be made: File exists\r\n")))
        << Messages().last().toStdString();
    EXPECT_TRUE(QFile::exists(old));
}

// The day's zip replaces the earlier one only once it is on the disk: a sync the disk refuses keeps the earlier zip,
// prunes nothing and is told with the system's reason, as a failed write is.
TEST_F(AutomaticBackupTest, ASyncTheDiskRefusesKeepsTodaysEarlierZipAndIsTold) {
    Crew(QStringLiteral("Ann"), "earlier");
    RunBackup(false, backups.path());
    const QString zip = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    const QString old = Backup(QStringLiteral("2018-01-01 KYT Pilot Data.zip"));
    WriteFile(old, "old");
    Crew(QStringLiteral("Ann"), "later");
    {
        const kyttest::RefusedSteps::RefusedSyncs refused(
            [&](const QString& path, int) { return path.startsWith(zip + u'.') ? EIO : 0; });
        RunBackup(true, backups.path(), true);
    }
    EXPECT_EQ(ZipEntryBytes(zip, QStringLiteral("Ann.60D")), QByteArray("earlier"));
    EXPECT_EQ(BackupFiles(), (QStringList{"2018-01-01 KYT Pilot Data.zip", "2019-01-31 KYT Pilot Data.zip"}));
    EXPECT_EQ(Messages(), QStringList{"An error occured creating the backup file '" + zip +
                                      "'.\r\nError Description: The disk could not hold the new zip: Input/output "
                                      "error. The earlier zip of that name was left as it was.\r\nTo change the "
                                      "backup folder, select the 'Pilot Summary' window, then 'File' > 'Archive' and "
                                      "then the 'Automatic Backup' tab."});
}

// The backup folder is made when it went missing since it was chosen, where the zip library would fail with
// "Failure to create temporary file".
TEST_F(AutomaticBackupTest, AMissingBackupFolderIsMade) {
    Crew(QStringLiteral("Ann"), "x");
    const QString folder = Backup(QStringLiteral("gone/PilotBackups"));
    RunBackup(false, folder);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_EQ(ZipEntryNames(folder + QStringLiteral("/2019-01-31 KYT Pilot Data.zip")),
              (QStringList{"Ann.60D", "Ann.60C"}));
}

// In a data folder its group shares, the backup folder made inside it and the zip are the group's too, whatever the
// user's umask: another member of the group prunes them in turn.
TEST_F(AutomaticBackupTest, TheBackupFolderAndZipInAFolderItsGroupSharesAreTheGroups) {
    Crew(QStringLiteral("Ann"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(data.path()).constData(), 02775), 0);
    // Its entries are as private as the files they copy: unzipped, the group's file stays the group's, and one
    // that every user could write (as an earlier backup's unzip made it) becomes no longer so.
    ASSERT_EQ(::chmod(QFile::encodeName(Data(QStringLiteral("Ann.60D"))).constData(), 0660), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Data(QStringLiteral("Ann.60C"))).constData(), 0666), 0);
    const mode_t umask = ::umask(022);
    const QString folder = Data(QStringLiteral("PilotBackups"));
    RunBackup(false, folder);
    ::umask(umask);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    for (const auto& [path, needed] :
         {std::pair{folder, mode_t{02070}},
          std::pair{folder + QStringLiteral("/2019-01-31 KYT Pilot Data.zip"), mode_t{060}}}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_mode & needed, needed) << path.toStdString() << " " << std::oct << info.st_mode;
    }
    const QString zip = folder + QStringLiteral("/2019-01-31 KYT Pilot Data.zip");
    EXPECT_EQ(kyt::test::ZipEntryMode(zip, QStringLiteral("Ann.60D")), S_IFREG | 0660);
    EXPECT_EQ(kyt::test::ZipEntryMode(zip, QStringLiteral("Ann.60C")), S_IFREG | 0664);
}

// A copy of a data folder whose settings still name the original's backup folder backs up there too: the
// original's zip of the day stays whole, the copy's goes beside it, and each later backup replaces its own.
TEST_F(AutomaticBackupTest, ABackupOfAnotherDataFolderIsNeverReplaced) {
    for (const char* name : {"Ann", "Bob", "Cat"}) Crew(QString::fromLatin1(name), "original");
    RunBackup(false, backups.path());
    QTemporaryDir copy;
    Crew(QStringLiteral("Ann"), "copy", &copy);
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
    EXPECT_EQ(ZipEntryNames(original), (QStringList{"Ann.60D", "Ann.60C", "Bob.60D", "Bob.60C", "Cat.60D", "Cat.60C"}));
    EXPECT_EQ(ZipEntryBytes(copied, QStringLiteral("Ann.60D")), "copy");

    Crew(QStringLiteral("Ann"), "original again");
    RunBackup(false, backups.path());
    Crew(QStringLiteral("Ann"), "copy again", &copy);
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
    EXPECT_EQ(ZipEntryNames(Backup(QStringLiteral("2019-02-01 (2) KYT Pilot Data.zip"))).size(), 6);
    // The pruning of this folder's old zips leaves the copy's, and the zip that cannot tell whose it is.
    SetToday(QDate(2019, 6, 1));
    RunBackup(false, backups.path());
    EXPECT_EQ(BackupFiles(), (QStringList{"2019-01-31 (2) KYT Pilot Data.zip", "2019-02-01 KYT Pilot Data.zip",
                                          "2019-06-01 KYT Pilot Data.zip"}));
}

// One data folder path (the default folder of one user name) on two computers that back up into one shared folder:
// each computer's zip of the day is its own, and neither replaces nor prunes the other's.
TEST_F(AutomaticBackupTest, TwoComputersWithOneFolderPathKeepEachOthersBackups) {
    const auto backUpFrom = [&](const QString& computer, const QByteArray& days) {
        Crew(QStringLiteral("Ann"), days);
        frmAutomaticBackup window;
        window.DataFolder = data.path() + u'/';
        window.BackupFolder = backups.path();
        window.Computer = computer;
        prompts->AnswerModal(nullptr);
        Prompts().ShowModal(window);
    };
    backUpFrom(QStringLiteral("hangar-pc"), "hangar");
    backUpFrom(QStringLiteral("office-pc"), "office");
    backUpFrom(QStringLiteral("hangar-pc"), "hangar again");
    const QString first = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    const QString second = Backup(QStringLiteral("2019-01-31 (2) KYT Pilot Data.zip"));
    EXPECT_EQ(ZipEntryBytes(first, QStringLiteral("Ann.60D")), "hangar again");
    EXPECT_EQ(ZipEntryBytes(second, QStringLiteral("Ann.60D")), "office");

    SetToday(QDate(2019, 6, 1));
    backUpFrom(QStringLiteral("office-pc"), "office later");
    EXPECT_EQ(BackupFiles(), (QStringList{"2019-01-31 KYT Pilot Data.zip", "2019-06-01 KYT Pilot Data.zip"}));
    EXPECT_EQ(ZipEntryBytes(first, QStringLiteral("Ann.60D")), "hangar again");
    EXPECT_TRUE(Messages().isEmpty());
}

// A backup killed while the zip library wrote leaves its temporary zip: the next backup removes it once no backup can
// still be writing it. A whole zip kept under such a name, and a file of a name a user chose, stay.
TEST_F(AutomaticBackupTest, AKilledBackupsTemporaryZipIsGoneAfterTheNextBackup) {
    Crew(QStringLiteral("Ann"), QByteArray(100000, 'd'));
    RunBackup(false, backups.path());
    const QByteArray whole = kyttest::ReadAll(Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip")));
    const auto leave = [&](const QString& name, const QByteArray& bytes, int minutesAgo) {
        WriteFile(Backup(name), bytes);
        QFile file(Backup(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo),
                                     QFileDevice::FileModificationTime));
    };
    leave(QStringLiteral("2019-01-30 KYT Pilot Data.zip.w910p3"), whole.left(whole.size() / 2), 60);
    leave(QStringLiteral("2019-01-30 (2) KYT Pilot Data.zip.Ab12Cd"), QByteArray(), 60);
    // The name a killed backup had taken, still empty.
    leave(QStringLiteral("2019-01-30 (3) KYT Pilot Data.zip"), QByteArray(), 60);
    // Another computer's backup that is writing now.
    const QStringList kept = {"2019-01-31 KYT Pilot Data.zip.q1w2e3", "2019-01-31 (2) KYT Pilot Data.zip",
                              "2019-01-29 KYT Pilot Data.zip.backup", "2019-01-29 KYT Pilot Data.zip.old",
                              "other.zip.w910p3"};
    leave(kept[0], whole.left(100), 1);
    leave(kept[1], QByteArray(), 1);
    leave(kept[2], whole, 60);
    leave(kept[3], whole.left(100), 60);
    leave(kept[4], whole.left(100), 60);

    RunBackup(false, backups.path());
    QStringList expected = kept + QStringList{"2019-01-31 KYT Pilot Data.zip"};
    expected.sort();
    EXPECT_EQ(BackupFiles(), expected);
    EXPECT_TRUE(Messages().isEmpty());
}

// Bytes that no compression shrinks: a zip of them takes as many writes as its length allows.
QByteArray RandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Whether every file of the folder under a backup's name is a whole zip.
void ExpectOnlyWholeZipsUnderBackupNames(const QString& folder) {
    static const QRegularExpression backupName(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} (\\(\\d+\\) )?KYT Pilot Data\\.zip$"));
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (backupName.match(name).hasMatch())
            EXPECT_FALSE(ZipEntryNames(folder + u'/' + name).isEmpty()) << name.toStdString() << " is no whole zip";
    }
}

// A backup killed at any write of its zip, or as it makes its temporary zip or puts the zip in place, leaves nothing
// but a whole zip under a backup's name: the zip takes its name only once whole. The next backup writes the day's
// name and removes the temporary zip the killed one left at once; another computer's, which may still be written,
// stays.
TEST_F(AutomaticBackupTest, ABackupKilledAtAnyWriteLeavesNoNameButAWholeZipAndTheNextClearsItsLeftover) {
    const QByteArray days = RandomBytes(1024 * 1024);
    Crew(QStringLiteral("Ann"), days);
    const QString others = QStringLiteral("2019-01-31 KYT Pilot Data.zip.q1w2e3");
    constexpr uint32_t kEntries = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
    // At the zip's first byte, a write past its first buffer, in its middle and near its end; at the making of the
    // temporary zip, and as the zip takes its name.
    const struct {
        rlim_t byte;
        int entry;
    } kills[] = {{1, 0}, {64 * 1024 + 1, 0}, {512 * 1024, 0}, {1000 * 1024, 0}, {0, 1}, {0, 2}};
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.byte > 0 ? "byte " + std::to_string(kill.byte) : "entry " + std::to_string(kill.entry));
        QTemporaryDir zips;
        backups.swap(zips);
        WriteFile(Backup(others), "PK\x03\x04 torn");
        frmAutomaticBackup window;
        const auto backUp = [&] { window.CreateBackup(data.path() + u'/', backups.path()); };
        ASSERT_TRUE(kill.byte > 0 ? kyttest::KilledAtByte(kill.byte, backUp)
                                  : kyttest::KilledAtEvent(backups.path(), kEntries, kill.entry, backUp));
        ExpectOnlyWholeZipsUnderBackupNames(backups.path());
        EXPECT_EQ(BackupFiles().size(), 2) << BackupFiles().join(u' ').toStdString();

        RunBackup(false, backups.path());
        EXPECT_EQ(BackupFiles(), (QStringList{"2019-01-31 KYT Pilot Data.zip", others}));
        EXPECT_EQ(ZipEntryBytes(Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip")), QStringLiteral("Ann.60D")),
                  days);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u' ').toStdString();
    }
}

// Two backups of one folder on one computer at once (the crew summary beside a crew member's window): the one that
// starts while the other writes leaves the other's temporary zip alone, and the day ends with one whole zip.
TEST_F(AutomaticBackupTest, ABackupLeavesTheTemporaryZipOfAnotherThatIsWritingIt) {
    Crew(QStringLiteral("Ann"), RandomBytes(256 * 1024));
    frmAutomaticBackup window;
    kyttest::EventWatch writes(backups.path(), IN_MODIFY);
    const pid_t child = fork();
    if (child == 0) _exit(window.CreateBackup(data.path() + u'/', backups.path()).IsDone() ? 0 : 1);
    QStringList meanwhile;
    const bool stopped = writes.WhileStoppedAt(
        child, [](const inotify_event&) { return true; },
        [&] {
            const QStringList writing = BackupFiles();
            RunBackup(false, backups.path());
            meanwhile = BackupFiles();
            for (const QString& name : writing) EXPECT_TRUE(meanwhile.contains(name)) << name.toStdString();
        });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(meanwhile.size(), 2) << meanwhile.join(u' ').toStdString();
    EXPECT_EQ(BackupFiles(), QStringList{QStringLiteral("2019-01-31 KYT Pilot Data.zip")});
    ExpectOnlyWholeZipsUnderBackupNames(backups.path());
}

// A link in a data file's place, a crew member's or a stray one, is never read through: its target stays out of the
// zip and the message names it, on the road without a success message too.
TEST_F(AutomaticBackupTest, LinkedFilesAreLeftOutAndNamed) {
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("private.txt"));
    WriteFile(secret, "a private file from outside the folder");
    Crew(QStringLiteral("Ann"), "days");
    ASSERT_TRUE(QFile::link(secret, Data(QStringLiteral("Ann.60A"))));
    ASSERT_TRUE(QFile::link(secret, Data(QStringLiteral("Zz.60A"))));
    RunBackup(false, backups.path(), true);
    const QString zip = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    EXPECT_EQ(ZipEntryNames(zip), (QStringList{"Ann.60D", "Ann.60C"}));
    EXPECT_FALSE(kyttest::ReadAll(zip).contains("private"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().first().startsWith(
        QStringLiteral("The backup has completed, but left out:\n\n'Ann.60A' (a link).\n'Zz.60A' (a link).\n\n")))
        << Messages().first().toStdString();
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().icon, kytExclamation);
}

// A crew member the load would call damaged is left out of the zip, on every road, and named with why; today's
// earlier zip, which holds their copy from before the damage, is kept, and the backups after it take the next name.
TEST_F(AutomaticBackupTest, ADamagedCrewMemberIsLeftOutAndTodaysEarlierZipKeepsTheirWholeCopy) {
    for (const kyttest::CrewDamage& c : kyttest::BenDamages()) {
        SCOPED_TRACE(c.reason);
        QTemporaryDir folder;
        QTemporaryDir zips;
        data.swap(folder);
        backups.swap(zips);
        const QString first = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
        const QString second = Backup(QStringLiteral("2019-01-31 (2) KYT Pilot Data.zip"));
        const qsizetype told = Messages().size();
        Crew(QStringLiteral("Ann"), "Ann's days");
        Crew(QStringLiteral("Ben"), "Ben's days");
        WriteFile(Data(QStringLiteral("Ben.60L")), "Ben's logbook");
        RunBackup(false, backups.path());
        const QByteArray whole = kyttest::ReadAll(first);
        c.damage(Data(QLatin1String(c.file)));
        for (const bool backUpAll : {false, true, false}) {
            RunBackup(backUpAll, backups.path(), true);
            EXPECT_EQ(kyttest::ReadAll(first), whole);
            EXPECT_EQ(ZipEntryNames(second), (QStringList{"Ann.60D", "Ann.60C"}));
            EXPECT_EQ(BackupFiles(),
                      (QStringList{"2019-01-31 (2) KYT Pilot Data.zip", "2019-01-31 KYT Pilot Data.zip"}));
        }
        ASSERT_EQ(Messages().size(), told + 3);
        for (const QString& message : Messages().mid(told)) {
            EXPECT_TRUE(message.startsWith(
                QStringLiteral("The backup has completed, but left out: 'Ben' (") +
                c.Cause(Data(QLatin1String(c.file))) +
                QStringLiteral(").\n\nToday's earlier backup '2019-01-31 KYT Pilot Data.zip' was kept")))
                << message.toStdString();
        }
    }
}

// A crew member that another program is restoring while the backup runs (his settings file set aside, the change
// stopped there) is left out for that change, not as damaged, and today's earlier zip with his copy is kept.
TEST_F(AutomaticBackupTest, ACrewMemberBeingChangedElsewhereIsLeftOutForThatChangeNotAsDamaged) {
    Crew(QStringLiteral("Ann"), "Ann's days");
    Crew(QStringLiteral("Ben"), "Ben's days");
    RunBackup(false, backups.path());
    const QString first = Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
    const QByteArray whole = kyttest::ReadAll(first);
    kyttest::StoppedChange change(kytdb::ChangeJournal::Kind::Restore, data.path() + u'/', QStringLiteral("Ben"),
                                  {{QStringLiteral("Ben.60C"), WholeSettings("Ben")}});
    ASSERT_TRUE(change.Stopped());
    RunBackup(false, backups.path(), true);
    EXPECT_EQ(kyttest::ReadAll(first), whole);
    EXPECT_EQ(ZipEntryNames(Backup(QStringLiteral("2019-01-31 (2) KYT Pilot Data.zip"))),
              (QStringList{"Ann.60D", "Ann.60C"}));
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().back().startsWith(
        QStringLiteral("The backup has completed, but left out: 'Ben' (another program is changing them (an import, "
                       "a restore, a rename or a delete); back them up once that change ends).\n\nToday's earlier "
                       "backup '2019-01-31 KYT Pilot Data.zip' was kept: it holds their copy from before that "
                       "change.")))
        << Messages().back().toStdString();
    EXPECT_FALSE(Messages().back().contains(QStringLiteral("damaged"))) << Messages().back().toStdString();
    EXPECT_TRUE(change.Land());
}

// Ann's logbook save stopped midway leaves its pending-days file: another program that still has her open stopped
// there (a laptop asleep), or no program any more (the save killed). Every backup after leaves her out with words for
// which it is, and what to do; today's earlier zip that holds her whole stays, the new one taking the next name, and
// the pruning of a later day keeps the zip that holds her last. The e-mailed package of her is refused with the same
// words.
TEST_F(AutomaticBackupTest, ACrewMemberLeftOutForASaveStoppedOrCutShortKeepsTheirEarlierCopies) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "another program stopped in its save" : "the save was killed");
        QTemporaryDir folder;
        QTemporaryDir zips;
        data.swap(folder);
        backups.swap(zips);
        SetToday(QDate(2019, 1, 31));
        const qsizetype told = Messages().size();
        const QString first = FirstZipOfAnnAndBen();
        const QByteArray whole = kyttest::ReadAll(first);
        ASSERT_TRUE(ZipEntryNames(first).contains(QStringLiteral("Ann.60L")));
        WriteFile(Data(QStringLiteral("Ann.60L.pending")), QByteArray(8, '\0'));
        std::optional<kyttest::CrewLockHolder> other;
        if (held) {
            other.emplace(data.path() + u'/', QStringLiteral("Ann"));
            ASSERT_TRUE(other->Held());
        }
        const QString why = held ? QStringLiteral("another program kept changing their files as they were read")
                                 : QStringLiteral(
                                       "a logbook save of theirs was cut short, and no program has them open "
                                       "any more: open them in Kyt, which finishes that save");
        for (int backup = 0; backup < 2; ++backup) {
            RunBackup(false, backups.path(), true);
            EXPECT_EQ(kyttest::ReadAll(first), whole);
            EXPECT_EQ(BackupFiles(),
                      (QStringList{"2019-01-31 (2) KYT Pilot Data.zip", "2019-01-31 KYT Pilot Data.zip"}));
            EXPECT_EQ(ZipEntryNames(Backup(QStringLiteral("2019-01-31 (2) KYT Pilot Data.zip"))),
                      (QStringList{"Ben.60D", "Ben.60C"}));
            ASSERT_EQ(Messages().size(), told + backup + 1);
            EXPECT_TRUE(
                Messages().back().startsWith(QStringLiteral("The backup has completed, but left out: 'Ann' (") + why))
                << Messages().back().toStdString();
            EXPECT_TRUE(Messages().back().contains(
                QStringLiteral("Today's earlier backup '2019-01-31 KYT Pilot Data.zip' was kept")))
                << Messages().back().toStdString();
        }
        if (!held) {
            DataPackage package(data.path() + u'/', QStringLiteral("Ann"));
            EXPECT_FALSE(package.Write());
            EXPECT_TRUE(package.Problem().contains(QStringLiteral("was cut short"))) << package.Problem().toStdString();
        }
        SetToday(QDate(2019, 6, 1));
        RunBackup(false, backups.path(), true);
        EXPECT_EQ(BackupFiles(), (QStringList{"2019-01-31 KYT Pilot Data.zip", "2019-06-01 KYT Pilot Data.zip"}));
        EXPECT_TRUE(Messages().back().contains(QStringLiteral("The newest whole copy of 'Ann' is in the automatic "
                                                              "backup '") +
                                               QDir::toNativeSeparators(first) + u'\''))
            << Messages().back().toStdString();
    }
}

// A day file that is no regular file (a folder, a FIFO, a link to nothing, a link to a folder) makes the crew member
// damaged, as the load tells them: left out of the zip whole and named with what stands there, never a backup told
// complete without them, and today's earlier zip that holds them whole is kept.
TEST_F(AutomaticBackupTest, ADayFileThatIsNoFileLeavesItsCrewMemberOutNamedAndKeepsTheirEarlierZip) {
    for (const kyttest::NoFile& c : kyttest::NoFiles()) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir folder;
        QTemporaryDir zips;
        data.swap(folder);
        backups.swap(zips);
        const QString first = FirstZipOfAnnAndBen();
        const QByteArray whole = kyttest::ReadAll(first);
        ASSERT_TRUE(QFile::remove(Data(QStringLiteral("Ann.60D"))));
        ASSERT_TRUE(c.put(Data(QStringLiteral("Ann.60D"))));
        RunBackup(true, backups.path(), true);
        EXPECT_EQ(kyttest::ReadAll(first), whole);
        EXPECT_EQ(ZipEntryNames(Backup(QStringLiteral("2019-01-31 (2) KYT Pilot Data.zip"))),
                  (QStringList{"Ben.60D", "Ben.60C"}));
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_TRUE(Messages().back().startsWith(QStringLiteral("The backup has completed, but left out: 'Ann' (") +
                                                 kyttest::NamedAt(Data(QStringLiteral("Ann.60D"))) +
                                                 QStringLiteral("' ")))
            << Messages().back().toStdString();
    }
}

// A name whose files stand in two spellings is left out of the zip whole, both spellings, and named with its files.
TEST_F(AutomaticBackupTest, ANameInTwoSpellingsIsLeftOutOfTheZipAndNamed) {
    Crew(QStringLiteral("Ann"), "Ann's days");
    Crew(QStringLiteral("Ben"), "Ben's days");
    WriteFile(Data(QStringLiteral("ANN.60C")), WholeSettings("ANN"));
    RunBackup(true, backups.path(), true);
    ASSERT_EQ(BackupFiles().size(), 1);
    EXPECT_EQ(ZipEntryNames(Backup(BackupFiles().first())), (QStringList{"Ben.60D", "Ben.60C"}));
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().last().startsWith(
        QStringLiteral("The backup has completed, but left out: 'Ann' (the files '") + Data(QStringLiteral("ANN.60C")) +
        QStringLiteral("' and '") + Data(QStringLiteral("Ann.60C")) +
        QStringLiteral("' are files of one name in different letter case)")))
        << Messages().last().toStdString();
    // What to do is to move a spelling out, not a restore.
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("Move the files of all but one spelling")));
    EXPECT_FALSE(Messages().last().contains(QStringLiteral("Restore a damaged crew member")));
}

// A name whose day file is gone while another file of theirs stays is in no zip: named as left out with the file
// that stays, never passed over without a word, also while another program keeps changing the data folder (its saves
// move the folder's stamp as every listing reads it), where whether the day file is gone cannot be told.
TEST_F(AutomaticBackupTest, ANameWhoseDayFileIsGoneIsLeftOutAndNamed) {
    for (const bool changing : {false, true}) {
        SCOPED_TRACE(changing ? "beside another program's changes" : "alone");
        QTemporaryDir folder;
        data.swap(folder);
        QTemporaryDir zips;
        backups.swap(zips);
        Crew(QStringLiteral("Ann"), "Ann's days");
        Crew(QStringLiteral("Ben"), "Ben's days");
        ASSERT_TRUE(QFile::remove(Data(QStringLiteral("Ann.60D"))));
        const QString other = Data(QStringLiteral("other program's file"));
        if (changing) {
            kytdb::CrewFolderListing::SetTestWhileListing([&] {
                if (!QFile::remove(other)) WriteFile(other, "saved");
            });
        }
        RunBackup(true, backups.path(), true);
        kytdb::CrewFolderListing::SetTestWhileListing({});
        ASSERT_EQ(BackupFiles().size(), 1);
        EXPECT_EQ(ZipEntryNames(Backup(BackupFiles().first())), (QStringList{"Ben.60D", "Ben.60C"}));
        ASSERT_FALSE(Messages().isEmpty());
        const QString cause = changing
                                  ? QStringLiteral("their file(s) '") + Data(QStringLiteral("Ann.60C")) +
                                        QStringLiteral("' stood without the file '") + Data(QStringLiteral("Ann.60D")) +
                                        QStringLiteral("' while another program kept changing the data folder")
                                  : QStringLiteral("the file '") + Data(QStringLiteral("Ann.60D")) +
                                        QStringLiteral("' is missing, and their file(s) '") +
                                        Data(QStringLiteral("Ann.60C")) + QStringLiteral("' stay without it).");
        EXPECT_TRUE(
            Messages().last().startsWith(QStringLiteral("The backup has completed, but left out: 'Ann' (") + cause))
            << Messages().last().toStdString();
    }
}

// The message of a backup that left out a damaged crew member, or the installation's damaged settings, names only
// a copy that is there: an earlier automatic backup that holds the file whole, with how to get it back; without one,
// the road that works here (of the settings: moved out, and a new password set), never a backup that does not exist.
TEST_F(AutomaticBackupTest, TheLeftOutMessageNamesOnlyCopiesThatAreThere) {
    const QString restore = QStringLiteral("Archive / Transfer Data > Restore");
    const QString changePassword = QStringLiteral("File > Change Admin Password");
    const QString noCopy = QStringLiteral("No backup that Kyt knows of holds a whole copy of 'Ben'.");
    const struct {
        const char* file;
        bool earlierBackup;
        QStringList says;
        QStringList saysNot;
    } cases[] = {
        {"Ben.60C", false, {noCopy}, {restore, "automatic backup", "Admin.60C"}},
        {"Ben.60C", true, {"The only whole copy of 'Ben' is in the automatic backup '", restore}, {noCopy}},
        {"Admin.60C", false, {changePassword}, {restore, "earlier automatic backup", "unpack"}},
        {"Admin.60C",
         true,
         {"The newest whole 'Admin.60C' is in the automatic backup '", "unpack 'Admin.60C'"},
         {changePassword, restore}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.earlierBackup ? " with an earlier backup" : " alone"));
        QTemporaryDir folder;
        QTemporaryDir zips;
        data.swap(folder);
        Crew(QStringLiteral("Ann"), "Ann's days");
        Crew(QStringLiteral("Ben"), "Ben's days");
        WriteFile(Data(QStringLiteral("Admin.60C")), WholeSettings("Admin"));
        if (c.earlierBackup) {
            SetToday(QDate(2019, 1, 30));
            RunBackup(false, zips.path());
        }
        SetToday(QDate(2019, 1, 31));
        WriteFile(Data(QLatin1String(c.file)), "cut");
        RunBackup(false, zips.path(), true);
        const QString told = Messages().back();
        for (const QString& text : c.says) EXPECT_TRUE(told.contains(text)) << told.toStdString();
        for (const QString& text : c.saysNot) EXPECT_FALSE(told.contains(text)) << told.toStdString();
    }
}

// Crew files whose names are not UTF-8 text are no crew member's and stay out of the zip: the message names each as
// it is, every byte that is no text written out, so that two of them that differ only there are told apart, and
// says why.
TEST_F(AutomaticBackupTest, FilesWhoseNamesAreNoTextAreNamedApartAsLeftOut) {
    Crew(QStringLiteral("Ann"), "Ann's days");
    for (const char* name : {"Jos\xE9.60D", "Jos\xE8.60D", "Jos\xE8.60C"}) {
        std::FILE* file = std::fopen((QFile::encodeName(data.path()) + '/' + name).constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    // Text that spells the first one's byte out, under which stands no plain file: named apart from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(data.filePath(QStringLiteral("Jos\\xE9.60D"))).constData(), 0600), 0);
    RunBackup(false, backups.path(), true);
    EXPECT_EQ(ZipEntryNames(Backup(QStringLiteral("2019-01-31 KYT Pilot Data.zip"))),
              (QStringList{"Ann.60D", "Ann.60C"}));
    ASSERT_EQ(Messages().size(), 1);
    const QString told = Messages().back();
    for (const char* name : {"Jos\\xE9.60D", "Jos\\xE8.60D", "Jos\\xE8.60C"}) {
        EXPECT_TRUE(told.contains(u'\'' + QString::fromLatin1(name) +
                                  QStringLiteral("' (its name is not UTF-8 text: no crew member's file)")))
            << told.toStdString();
    }
    EXPECT_EQ(told.count(QStringLiteral("'Jos\\xE9.60D'")), 1) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("'Jos\\x5CxE9.60D' ("))) << told.toStdString();
    EXPECT_FALSE(told.contains(QChar(0xFFFD))) << told.toStdString();
    // The data folder's QTemporaryDir removes by decoded names, which these are not.
    for (const char* name : {"Jos\xE9.60D", "Jos\xE8.60D", "Jos\xE8.60C"})
        std::filesystem::remove(std::string(QFile::encodeName(data.path()).constData()) + '/' + name);
}

// Beyond the first few, the message says what the rest are: crew members, files, or both.
TEST_F(AutomaticBackupTest, TheLeftOutMessageSaysWhatTheRestAre) {
    const struct {
        int crew;
        int files;
        const char* more;
    } cases[] = {{40, 0, "… and 35 more crew members"},
                 {6, 0, "… and 1 more crew member"},
                 {2, 7, "… and 4 more files"},
                 {7, 3, "… and 5 more files and crew members"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.more);
        QTemporaryDir folder;
        data.swap(folder);
        for (int i = 0; i < c.crew; ++i) WriteFile(Data(QStringLiteral("Crew %1.60D").arg(i)), "days");
        // A link that leads nowhere under a crew file's name is no plain file: it stays out of the zip, and is named.
        Crew(QStringLiteral("Ann"), "Ann's days");
        for (int i = 0; i < c.files; ++i)
            ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent"), Data(QStringLiteral("Ann %1.60L").arg(i))));
        RunBackup(false, backups.path(), true);
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_TRUE(Messages().back().contains(QString::fromUtf8(c.more))) << Messages().back().toStdString();
    }
}

// The pruning keeps the newest zip that holds a crew member now damaged, however old: their last whole copy.
TEST_F(AutomaticBackupTest, PruningKeepsTheLastZipThatHoldsADamagedCrewMember) {
    Crew(QStringLiteral("Ann"), "Ann's days");
    Crew(QStringLiteral("Ben"), "Ben's days");
    for (const QDate& day : {QDate(2018, 9, 1), QDate(2018, 10, 1)}) {
        SetToday(day);
        RunBackup(false, backups.path());
    }
    WriteFile(Data(QStringLiteral("Ben.60C")), QByteArray());
    SetToday(QDate(2019, 6, 1));
    RunBackup(false, backups.path(), true);
    EXPECT_EQ(BackupFiles(), (QStringList{"2018-10-01 KYT Pilot Data.zip", "2019-06-01 KYT Pilot Data.zip"}));
    EXPECT_TRUE(ZipEntryNames(Backup(QStringLiteral("2018-10-01 KYT Pilot Data.zip"))).contains("Ben.60C"));
    // Once Ben is whole again, the newest zip holds him, and the old one goes.
    Crew(QStringLiteral("Ben"), "Ben's days");
    SetToday(QDate(2019, 6, 2));
    RunBackup(false, backups.path());
    EXPECT_EQ(BackupFiles(), (QStringList{"2019-06-01 KYT Pilot Data.zip", "2019-06-02 KYT Pilot Data.zip"}));
}

// A file another program saves again and again while the backup runs goes into the zip as one whole version of it, or,
// where it changed through every reading, its crew member is left out and named, never a mix of two versions. The
// saves come a few milliseconds apart, as a program's do; back to back on a core of their own they would leave the
// crew member out at every run, which says nothing of the versions.
TEST_F(AutomaticBackupTest, AFileSavedWhileTheBackupRunsGoesInAsOneWholeVersion) {
    const auto version = [](int number) {
        return QByteArray::number(number) + ':' + QByteArray(200000 + (number % 5) * 40000, char('a' + number % 26));
    };
    const QString path = Data(QStringLiteral("Ann.60D"));
    Crew(QStringLiteral("Ann"), version(0));
    Crew(QStringLiteral("Ben"), "Ben's days");
    std::atomic<bool> stop{false};
    std::thread saver([&] {
        for (int number = 1; !stop; ++number) {
            QFile next(path + QStringLiteral(".new"));
            if (!next.open(QIODevice::WriteOnly) || next.write(version(number)) < 0) std::abort();
            next.close();
            ::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(path).constData());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    prompts->AnswerEveryMessage(kytOK);
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const qsizetype told = Messages().size();
        // A folder of its own each run: a run that leaves Ann out keeps the zip of the day before it that holds her.
        QTemporaryDir zips;
        RunBackup(false, zips.path());
        const QString zip = QDir(zips.path()).filePath(QStringLiteral("2019-01-31 KYT Pilot Data.zip"));
        ASSERT_TRUE(ZipEntryNames(zip).contains(QStringLiteral("Ben.60D")));
        if (ZipEntryNames(zip).contains(QStringLiteral("Ann.60D"))) {
            const QByteArray entry = ZipEntryBytes(zip, QStringLiteral("Ann.60D"));
            EXPECT_EQ(entry, version(entry.left(entry.indexOf(':')).toInt()));
            EXPECT_EQ(Messages().size(), told) << Messages().join(u'|').toStdString();
        } else {
            ASSERT_GT(Messages().size(), told);
            EXPECT_TRUE(Messages().back().contains(QStringLiteral("'Ann' (another program kept changing")))
                << Messages().back().toStdString();
        }
    }
    stop = true;
    saver.join();
}

TEST_F(AutomaticBackupTest, ProgressLinesShowTheFileAsItIsSpelt) {
    frmAutomaticBackup window;
    window.OnZipProgress(QStringLiteral("  adding: Ann Smith.60D (deflated 80%)"));
    EXPECT_EQ(window.lblFile->text(), QStringLiteral("Ann Smith.60D (deflated 80%)"));
    window.OnZipProgress(QStringLiteral("Adding: ignored, the case counts"));
    EXPECT_EQ(window.lblFile->text(), QStringLiteral("Ann Smith.60D (deflated 80%)"));
    window.txtArchiveFile->setText(QStringLiteral("/home/crew/PilotBackups/2019-01-31 KYT Pilot Data.zip"));
    Screenshot(window, QStringLiteral("frmAutomaticBackup"));
}

TEST_F(AutomaticBackupTest, TheServiceIsAvailableAndRunsWithoutASuccessMessage) {
    Crew(QStringLiteral("Ann"), "x");
    ZipAutomaticBackup service;
    EXPECT_TRUE(service.IsAvailable());
    prompts->AnswerModal(nullptr);
    service.Run(data.path() + u'/', backups.path());
    EXPECT_EQ(BackupFiles(), QStringList{QStringLiteral("2019-01-31 KYT Pilot Data.zip")});
    EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
