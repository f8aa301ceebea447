/*
 * Drives the archive window as a user would, by setting its boxes and clicking its buttons, and
 * checks the messages it shows and the files it leaves in a data folder that starts with Ann and
 * Bob. A click on a copy button returns only when the run is over, so a test queues the answers to
 * the coming prompts first, in the order they will be asked, then clicks, then reads the recorded
 * prompts back. The open database behind MKyt and the switches of Main_module are shared with the
 * window. A test that damages or removes files behind the database's back therefore reopens it
 * before going on, and options are saved before a window that should show them is built.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "kyt/app/BackupAdvice.h"
#include "kyt/app/MKyt.h"
#include "kyt/app/Main_module.h"
#include "kyt/transfer/ArchiveDisks.h"
#include "kyt/transfer/ArchiveWindows.h"
#include "kyt/transfer/ZipAutomaticBackup.h"
#include "kyt/transfer/frmArchive.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/GlobalOptions.h"
#include "platform/zip/ZipReader.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/LoggedAircraft.h"
#include "tests/support/OtherComputersHold.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// The Run helpers queue just the answers that a run without questions needs. A test that expects a
// question queues its own answers and clicks the button itself, or the question would take the OK
// meant for the closing message.
class ArchiveWindowTest : public kyttest::KytWidgetTest {
protected:
    // Stands outside the data folder and serves as the backup's target or the restore's source. It
    // is empty at the start of a test and is deleted with the fixture.
    QTemporaryDir output;

    // The base class goes first because the data folder and the prompts come from it. The folder
    // is then made known to Main_module before the two crew members are created.
    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        Main_module::setDataFolder(DataFolder());
        QString commandLine;
        // Parsing an empty command line puts the switches back to their defaults. Without it,
        // -autobackupsdisabled parsed by another test in the same process would still hide the
        // automatic backup tab here.
        Main_module::ParseCommandLineSwitches(commandLine);
        MakeCrewMember(QStringLiteral("Ann"));
        MakeCrewMember(QStringLiteral("Bob"));
    }
    // Texts of all message prompts since the test began, oldest first; modal dialogs and folder
    // choices are not among them. The list is never cleared, so a test with several runs has to
    // note its size before a run and look only past that.
    QStringList Messages() const {
        QStringList texts;
        for (const auto& request : prompts->RecordsOf(PromptKind::Message)) texts.append(request.text);
        return texts;
    }
    // Names of the crew members that have files in the output folder, each once: Ann.60C and
    // Ann.60D give the single stem Ann. The entries come sorted by name, so tests can compare the
    // list with a fixed order.
    QStringList OutputStems() const {
        QStringList stems;
        // The question mark stands for exactly one character, so a zip or Aircraft.dat in the same
        // folder adds no stem.
        for (const QString& name : QDir(output.path()).entryList({QStringLiteral("*.60?")}, QDir::Files))
            if (!stems.contains(QFileInfo(name).completeBaseName())) stems.append(QFileInfo(name).completeBaseName());
        return stems;
    }
    // A restore of every crew member of the folder, its one message answered.
    void RunRestoreFrom(frmArchive& window, const QString& folder) {
        // The tab is switched before anything else because the window takes the overwrite and
        // configuration choices from the tab that is visible.
        window.tabArchive->setCurrentIndex(frmArchive::kRestoreTab);
        window.cmbRestoreFrom->setEditText(folder);
        prompts->AnswerMessage(kytOK);
        window.cmdRestore->click();
    }
    // Backup All into the output folder, its one message answered.
    void RunBackupAll() {
        auto options = MKyt::GetDatabase().Options();
        // The folder is stored before the window is built, since the window fills its folder box
        // from the saved options when it is constructed.
        options->setAutomaticBackupFolder(output.path());
        options->Save();
        frmArchive window;
        // The run shows a modal dialog as well as its closing message. Null means that nothing is
        // to be done inside that dialog.
        prompts->AnswerModal(nullptr);
        prompts->AnswerMessage(kytOK);
        window.cmdBackupAllPilots->click();
    }
    // Leaves the visible tab alone, unlike RunRestoreFrom. With one answer queued, it suits a
    // target without files of the same crew members, or a window whose overwrite question is
    // unticked.
    void RunBackupTo(frmArchive& window, const QString& folder) {
        window.cmbBackupTo->setEditText(folder);
        prompts->AnswerMessage(kytOK);
        window.cmdBackup->click();
    }
};

TEST_F(ArchiveWindowTest, TheVisibleTabsTwoBoxesGiveTheEnginesSwitches) {
    // The first three fields are what is set, the last two what the window must report. On tabs 0
    // and 1 overwrite is the opposite of prompt, and config equals copyConfig: {0, false, true}
    // gives overwrite true and config true. Tab 2 must report false for both.
    struct Case {
        int tab;
        bool prompt;
        bool copyConfig;
        bool overwrite;
        bool config;
    } cases[] = {
        {0, true, true, false, true},   {0, false, true, true, true},   {0, true, false, false, false},
        {0, false, false, true, false}, {1, true, true, false, true},   {1, false, false, true, false},
        {1, false, true, true, true},   {2, false, true, false, false},
    };
    frmArchive window;
    for (const Case& c : cases) {
        // Packs the case into one number for the failure output: tab 1 with prompt off and
        // copyConfig on reads 101.
        SCOPED_TRACE(c.tab * 100 + c.prompt * 10 + c.copyConfig);
        window.tabArchive->setCurrentIndex(c.tab);
        // The other tab's boxes say the opposite: only the visible tab counts.
        const bool backupTab = c.tab == 0;
        window.chkPromptOnOverwriteBackup->setChecked(backupTab ? c.prompt : !c.prompt);
        window.chkCopyConfigBackup->setChecked(backupTab ? c.copyConfig : !c.copyConfig);
        window.chkPromptOnOverwriteRestore->setChecked(c.tab == 1 ? c.prompt : !c.prompt);
        window.chkCopyConfigRestore->setChecked(c.tab == 1 ? c.copyConfig : !c.copyConfig);
        EXPECT_EQ(window.OverwriteFilesChosen(), c.overwrite);
        EXPECT_EQ(window.CopyConfigFileChosen(), c.config);
    }
}

TEST_F(ArchiveWindowTest, ForOneCrewMemberTheWindowNamesThemAndCopiesOnlyTheirFiles) {
    frmArchive window;
    EXPECT_TRUE(window.tabArchive->isTabVisible(frmArchive::kAutomaticBackupTab));
    // An empty name is refused with an exception, and the window stays usable: the next line names
    // Ann in the same one.
    EXPECT_THROW(window.setPilotToArchive(QString()), kytdb::KytError);
    window.setPilotToArchive(QStringLiteral("Ann"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Archive / Transfer Data - Ann"));
    EXPECT_TRUE(window.fraBackupPilotSelection->isHidden());
    EXPECT_TRUE(window.fraRestorePilotSelection->isHidden());
    EXPECT_FALSE(window.tabArchive->isTabVisible(frmArchive::kAutomaticBackupTab));
    RunBackupTo(window, output.path());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The archiving has been successfully completed.")});
    // Bob is in the data folder too, so a single stem proves that the run was limited to Ann.
    EXPECT_EQ(OutputStems(), QStringList{QStringLiteral("Ann")});
    EXPECT_FALSE(window.IsBusy());
    EXPECT_TRUE(window.cmdClose->isEnabled());
}

// The closing message never says the run completed when a crew member stayed behind: it names whom, and why.
TEST_F(ArchiveWindowTest, ARestoreThatLeavesACrewMemberOutSaysWhomAndWhy) {
    MakeCrewMember(QStringLiteral("Cat"));
    // Gives Cat's logbook an entry that refers to an aircraft of the data folder's register. The
    // loop below copies only the files named after Cat, so the source folder has the entry but no
    // Aircraft.dat, which is the reason the restore must give.
    kyttest::Log(QStringLiteral("Cat"), kyttest::AddAircraft(QStringLiteral("VH-CAT")));
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Cat.*")}, QDir::Files))
        QFile::copy(DataFolder() + name, output.filePath(name));
    auto pilots = MKyt::GetDatabase().Pilots();
    // With Cat gone from the data folder, the restore finds no files of hers to ask about, and the
    // last check can tell that she was not brought in.
    pilots->Delete(pilots->Item(QStringLiteral("Cat")));
    frmArchive window;
    window.tabArchive->setCurrentIndex(frmArchive::kRestoreTab);
    window.cmbRestoreFrom->setEditText(output.path());
    prompts->AnswerMessage(kytOK);
    window.cmdRestore->click();
    const PromptRequest end = prompts->RecordsOf(PromptKind::Message).back();
    EXPECT_EQ(end.text,
              QStringLiteral("Nothing was restored: 'Cat' was left out: the logbook has entries, but its folder holds "
                             "no aircraft register (Aircraft.dat).\n\n"
                             "A crew member's files are copied all together or not at all, "
                             "and a logbook only together with the aircraft register that its entries are numbered "
                             "in. The files of the crew members left out stay as they were."));
    EXPECT_EQ(end.icon, kytExclamation);
    EXPECT_EQ(end.title, QStringLiteral("Archive"));
    // One message in total: the refusal is told at the end of the run, with no question before it.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), 1u);
    EXPECT_FALSE(MKyt::GetDatabase().Pilots()->Exists(QStringLiteral("Cat")));
}

// A question about a crew member answered No (Return's default) leaves their files as they are, and the end of the
// run says so: what was kept, and never that it succeeded.
TEST_F(ArchiveWindowTest, AQuestionAnsweredNoSaysNothingWasCopiedAndWhatWasKept) {
    MakeCrewMember(QStringLiteral("Ben Carter"));
    {
        // Makes the copy in the output folder that the backup case collides with and both restore
        // cases read. The block ends this window before the cases open theirs.
        frmArchive window;
        window.setPilotToArchive(QStringLiteral("Ben Carter"));
        RunBackupTo(window, output.path());
    }
    const struct {
        const char* road;
        bool restore;
        bool damaged;
        QString told;
    } cases[] = {
        {"a backup over the archive's copy", false, false,
         QStringLiteral("Nothing was copied: 'Ben Carter' was kept as it is in '") + output.path() +
             QStringLiteral("'.")},
        {"a restore over a whole crew member", true, false,
         QStringLiteral("Nothing was restored: 'Ben Carter' was kept as it is.")},
        {"a restore over a damaged crew member", true, true,
         QStringLiteral("Nothing was restored: 'Ben Carter' was kept as it is, damaged.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // The damaged case has to stay last in the table, because the file remains cut short for
        // whatever follows.
        if (c.damaged) {
            ASSERT_TRUE(QFile(DataFolder() + QStringLiteral("Ben Carter.60C")).resize(100));
            // The database learns of the damage only by loading the folder again.
            MKyt::GetDatabase().OpenDatabase(DataFolder());
        }
        // Both snapshots are taken after the damage is done, so the comparison at the end shows
        // only what the run itself changed.
        const auto data = kyttest::FolderBytes(DataFolder());
        const auto archive = kyttest::FolderBytes(output.path());
        frmArchive window;
        window.setPilotToArchive(QStringLiteral("Ben Carter"));
        window.tabArchive->setCurrentIndex(c.restore ? frmArchive::kRestoreTab : frmArchive::kBackupTab);
        (c.restore ? window.cmbRestoreFrom : window.cmbBackupTo)->setEditText(output.path());
        // No goes to the question about Ben Carter, OK to the closing message.
        prompts->AnswerMessage(kytNo);
        prompts->AnswerMessage(kytOK);
        (c.restore ? window.cmdRestore : window.cmdBackup)->click();
        const PromptRequest end = prompts->RecordsOf(PromptKind::Message).back();
        EXPECT_EQ(end.text, c.told);
        EXPECT_EQ(end.title, QStringLiteral("Archive"));
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), data);
        EXPECT_EQ(kyttest::FolderBytes(output.path()), archive);
    }
}

// Forty of forty-two crew members damaged: every message of a backup or a restore that names whom it left out shows
// a few of them and how many more, the whole list a click away, and fits the screen.
TEST_F(ArchiveWindowTest, ManyCrewMembersLeftOutAreToldInAMessageThatFitsTheScreen) {
    MakeDamagedCrew(QStringLiteral("Crew Member"), 40);
    // Keeps the damaged files for the restore case, which deletes them from the data folder and
    // then restores from here. The copies are made first, while the data folder still has them.
    QTemporaryDir damagedCopies;
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Crew Member*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(DataFolder() + name, damagedCopies.filePath(name)));
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    ASSERT_EQ(MKyt::GetDatabase().DamagedPilotNames().size(), 40);
    const struct {
        const char* road;
        std::function<void()> run;
    } cases[] = {
        {"Backup/Copy To",
         [&] {
             frmArchive window;
             RunBackupTo(window, output.path());
         }},
        {"Backup All", [&] { RunBackupAll(); }},
        {"the automatic backup at Exit",
         [&] {
             // Runs the automatic backup directly, without an archive window; it needs the same
             // two answers as Backup All.
             prompts->AnswerModal(nullptr);
             prompts->AnswerMessage(kytOK);
             ZipAutomaticBackup().Run(DataFolder(), output.path());
         }},
        {"Restore/Copy From",
         [&] {
             // Damaged in the folder restored from, and no crew members of the data folder.
             for (const QString& name : QDir(damagedCopies.path()).entryList(QDir::Files))
                 ASSERT_TRUE(QFile::remove(DataFolder() + name));
             // After this reload the data folder has only Ann and Bob, so the damage that the
             // restore reports can come only from the source folder. This case removes files the
             // other three need and therefore runs last.
             MKyt::GetDatabase().OpenDatabase(DataFolder());
             frmArchive window;
             RunRestoreFrom(window, damagedCopies.path());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        c.run();
        const PromptRequest end = prompts->RecordsOf(PromptKind::Message).back();
        // Five names are shown, 01 to 05, which leaves 40 - 5 = 35 for the count checked below.
        // The searched text has no closing quote, so it matches however the message goes on after
        // the name.
        EXPECT_TRUE(end.text.contains(QStringLiteral("'Crew Member 05")) &&
                    !end.text.contains(QStringLiteral("'Crew Member 06")))
            << end.text.toStdString();
        EXPECT_TRUE(end.text.contains(QStringLiteral("… and 35 more"))) << end.text.toStdString();
        // The first and the last name stand for the whole list in the details, where nothing may
        // be cut off.
        EXPECT_TRUE(end.details.contains(QStringLiteral("'Crew Member 01'")) &&
                    end.details.contains(QStringLiteral("'Crew Member 40'")))
            << end.details.toStdString();
        // The slash becomes a space, so Backup/Copy To gives the name Archive Backup Copy To.
        ExpectMessageFitsTheScreen(end, QStringLiteral("Archive ") + QString::fromLatin1(c.road).replace(u'/', u' '));
    }
}

// Copy To's list marks a damaged crew member, who cannot be chosen: every backup leaves them out.
TEST_F(ArchiveWindowTest, TheCopyToListMarksADamagedCrewMemberWhoCannotBeChosen) {
    MakeCrewMember(QStringLiteral("Ben Carter"));
    ASSERT_TRUE(QFile(DataFolder() + QStringLiteral("Ben Carter.60C")).resize(100));
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    frmArchive window;
    // The list is read only after this tick, which turns on the choice of single crew members.
    window.chkSelectedPilotsToBackup->setChecked(true);
    QStringList shown;
    for (int row = 0; row < window.lstBackup->count(); ++row) {
        const QListWidgetItem* item = window.lstBackup->item(row);
        shown << item->text();
        // Each row must be checkable exactly when its text does not say damaged, so the mark and
        // the lock on the row cannot drift apart.
        EXPECT_EQ(item->flags().testFlag(Qt::ItemIsUserCheckable), !item->text().contains(QStringLiteral("damaged")))
            << item->text().toStdString();
    }
    EXPECT_EQ(shown, QStringList({"Ann", "Ben Carter (damaged, left out)", "Bob"}));
    Screenshot(window, QStringLiteral("frmArchiveCopyToDamaged"));
    window.lstBackup->item(0)->setCheckState(Qt::Checked);
    RunBackupTo(window, output.path());
    // Bob was whole but not ticked and Ben Carter could not be ticked, so Ann alone is copied.
    EXPECT_EQ(OutputStems(), QStringList{QStringLiteral("Ann")});
}

// A restore into a data folder this program may only view says so and what to do, where it said only "Permission
// denied", and reads and writes nothing.
TEST_F(ArchiveWindowTest, ARestoreIntoAFolderOnlyViewedSaysSoAndWhatToDo) {
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
        QFile::copy(DataFolder() + name, output.filePath(name));
    // Taken before writes are refused; Ann's own files are in the data folder as well, so a
    // restore that went ahead would have something to replace.
    const auto before = kyttest::FolderBytes(DataFolder());
    frmArchive window;
    window.tabArchive->setCurrentIndex(frmArchive::kRestoreTab);
    window.cmbRestoreFrom->setEditText(output.path());
    prompts->AnswerMessage(kytOK);
    {
        // Writes are refused only while this object lives, which is just the length of the click.
        // The block ends it before the folder is read again and later cleaned up.
        const kyttest::FolderRefusingWrites refusing(DataFolder());
        window.cmdRestore->click();
    }
    // A single message means that the refusal came before any question about overwriting Ann's
    // files.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], kyttest::ViewOnlyChangeText(DataFolder()));
    EXPECT_EQ(prompts->Records().back().title, QStringLiteral("Archive"));
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
    EXPECT_FALSE(window.IsBusy());
}

TEST_F(ArchiveWindowTest, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysYes) {
    frmArchive window;
    window.setPilotToArchive(QStringLiteral("Ann"));
    RunBackupTo(window, output.path());
    const QString copy = output.filePath(QStringLiteral("Ann.60D"));
    ASSERT_TRUE(QFile::exists(copy));
    // Gives -1 when the copy cannot be opened, so a file that has vanished never passes for an
    // unchanged one.
    const auto sizeOfCopy = [&] {
        QFile file(copy);
        return file.open(QIODevice::ReadOnly) ? file.size() : -1;
    };
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Makes the copy seven bytes longer than what the backup wrote. From here on its size
        // tells whether it was left alone or replaced.
        file.write("changed");
    }
    const qint64 changed = sizeOfCopy();

    // Cancel at the question about Ann stops the run; her files stay as they were.
    window.cmbBackupTo->setEditText(output.path());
    // Only one answer is queued, because a cancelled run shows no closing message. That is also
    // why the last record below is the question itself.
    prompts->AnswerMessage(kytCancel);
    window.cmdBackup->click();
    const PromptRequest question = prompts->RecordsOf(PromptKind::Message).back();
    EXPECT_EQ(question.text,
              QStringLiteral("'Ann' already has files in '") + output.path() + QStringLiteral("'. Overwrite them?"));
    EXPECT_EQ(question.buttons, kytYesYesToAllNoCancel);
    // Buttons count from 1 in the order Yes, Yes to all, No, Cancel, so 3 is No: pressing Return
    // overwrites nothing.
    EXPECT_EQ(question.defaultButton, 3);
    EXPECT_EQ(question.icon, kytExclamation);
    EXPECT_EQ(sizeOfCopy(), changed);

    // Yes to all answers the question about the register too: one question, then the end.
    const size_t before = prompts->RecordsOf(PromptKind::Message).size();
    prompts->AnswerMessage(kytYesToAll);
    prompts->AnswerMessage(kytOK);
    window.cmdBackup->click();
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), before + 2);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().text,
              QStringLiteral("The archiving has been successfully completed."));
    // The seven added bytes are gone, so the file was really replaced and not merely reported as
    // copied.
    EXPECT_NE(sizeOfCopy(), changed);

    // Unticked, the box lets every file be replaced without a question.
    window.chkPromptOnOverwriteBackup->setChecked(false);
    const size_t asked = prompts->RecordsOf(PromptKind::Message).size();
    RunBackupTo(window, output.path());
    // Ann's files are there again, yet only the closing message is added.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).size(), asked + 1);
    EXPECT_NE(sizeOfCopy(), changed);
}

// The disks of a test: the volume of every folder begins at a folder of the test's own.
class DisksRootedAt : public ArchiveDisks {
public:
    // Adds the slash so that the stored root ends in a separator.
    explicit DisksRootedAt(const QString& root) : m_root(root + u'/') {}
    // Reports the same ample space for every folder, so a run never depends on how full the disk
    // of the test machine is.
    double FreeBytes(const QString&) const override { return 1e12; }
    // Gives the same root whatever folder is asked about, which lets a test put a file at the top
    // of a volume without touching a real one.
    QString RootOf(const QString&) const override { return m_root; }

private:
    QString m_root;
};

// The mark of an old disk set on the source's volume asks for the next disk; Cancel ends the set, OK reads the disk
// in the drive once more.
TEST_F(ArchiveWindowTest, TheMarkOfADiskSetAsksForTheNextDiskUntilCancel) {
    QTemporaryDir root;
    kyttest::WriteAll(QDir(root.path()).filePath(QStringLiteral("MoreDsks")), {});
    const QString insert = QStringLiteral("Insert the next floppy disk and click 'OK'");
    const QString completed = QStringLiteral("The archiving has been successfully completed.");
    // Every answer belongs to one request for a disk, and the closing message follows the last.
    // With OK then Cancel, the disk is read again after OK, the mark is still there, so the
    // request comes a second time before Cancel ends it.
    const struct Case {
        std::vector<MsgBoxResult> answers;
        QStringList messages;
    } cases[] = {
        {{kytCancel}, {insert, completed}},
        {{kytOK, kytCancel}, {insert, insert, completed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        // Splits off the messages of this case: the first case starts at 0 and adds two, so the
        // second starts at 2 and its three messages are at 2 to 4.
        const qsizetype before = Messages().size();
        frmArchive window;
        window.setDisks(std::make_shared<DisksRootedAt>(root.path()));
        window.setPilotToArchive(QStringLiteral("Ann"));
        // The second case finds Ann's files from the first. With the box ticked, a question about
        // them would take an answer meant for the disk request.
        window.chkPromptOnOverwriteBackup->setChecked(false);
        window.cmbBackupTo->setEditText(output.path());
        for (MsgBoxResult answer : c.answers) prompts->AnswerMessage(answer);
        prompts->AnswerMessage(kytOK);
        window.cmdBackup->click();
        EXPECT_EQ(Messages().mid(before), c.messages);
        const PromptRequest question = prompts->RecordsOf(PromptKind::Message).at(static_cast<size_t>(before));
        EXPECT_EQ(question.buttons, kytOKCancel);
        EXPECT_EQ(question.icon, kytInformation);
        EXPECT_EQ(question.title, QStringLiteral("Archive"));
        // No answer may be left over: the run asked exactly as often as the case foresees.
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty());
        EXPECT_FALSE(window.IsBusy());
    }
}

TEST_F(ArchiveWindowTest, ThePathListStartsEmptyAndRanksTheMostUsedFirst) {
    QTemporaryDir other;
    {
        frmArchive window;
        // Nothing has been copied yet, so there is no path to offer.
        EXPECT_EQ(window.cmbBackupTo->count(), 0);
        EXPECT_EQ(window.cmbRestoreFrom->currentText(), QString());
        // The second run into the output folder meets the files of the first and must not stop to
        // ask about them.
        window.chkPromptOnOverwriteBackup->setChecked(false);
        RunBackupTo(window, other.path());
        RunBackupTo(window, output.path());
        RunBackupTo(window, output.path());
        // Three runs are over, but the list of an open window is not refreshed; the new window
        // below is needed to see the paths.
        EXPECT_EQ(window.cmbBackupTo->count(), 0);
    }
    frmArchive window;
    ASSERT_EQ(window.cmbBackupTo->count(), 2);
    // Used twice against once for the other folder, so it comes first. The restore box starts with
    // this same path.
    EXPECT_EQ(window.cmbBackupTo->itemText(0), output.path());
    EXPECT_EQ(window.cmbBackupTo->itemText(1), other.path());
    EXPECT_EQ(window.cmbRestoreFrom->currentText(), output.path());
    EXPECT_EQ(OutputStems(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
}

TEST_F(ArchiveWindowTest, AnInvalidPathIsRefusedAndClearedAndNothingIsCopied) {
    frmArchive window;
    // An empty path, one of blanks only and a folder that does not exist all get the same message,
    // and the box is emptied each time.
    for (const QString& path : {QString(), QStringLiteral("   "), output.filePath(QStringLiteral("missing"))}) {
        window.cmbBackupTo->setEditText(path);
        prompts->AnswerMessage(kytOK);
        window.cmdBackup->click();
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().text,
                  QStringLiteral("The path entered is invalid, please try again"));
        EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().title, QStringLiteral("Archive"));
        EXPECT_EQ(window.cmbBackupTo->currentText(), QString());
    }
    // Ticking the restore tab's selection box validates the path as well and unticks the box.
    window.cmbRestoreFrom->setEditText(output.filePath(QStringLiteral("missing")));
    prompts->AnswerMessage(kytOK);
    window.chkSelectedPilotsToRestore->setChecked(true);
    EXPECT_FALSE(window.chkSelectedPilotsToRestore->isChecked());
    EXPECT_FALSE(window.lstRestore->isEnabled());
    // Covers the missing folder too: refusing a path must not create it.
    EXPECT_TRUE(QDir(output.path()).isEmpty());

    // A path that is there but cannot be listed as a folder.
    window.cmbRestoreFrom->setEditText(DataFolder() + QStringLiteral("Ann.60D"));
    prompts->AnswerMessage(kytOK);
    window.chkSelectedPilotsToRestore->setChecked(true);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().text, QStringLiteral("Please insert the backup disk."));
    // This path exists, so it passes the first check and fails only when its contents are listed.
    // That is why both the text and the title differ from the ones above.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().title, QStringLiteral("Error"));
    EXPECT_FALSE(window.chkSelectedPilotsToRestore->isChecked());
    EXPECT_FALSE(window.lstRestore->isEnabled());
}

TEST_F(ArchiveWindowTest, SelectedCrewMembersAreCopiedAndNoneCheckedFindsNoFiles) {
    frmArchive window;
    window.chkSelectedPilotsToBackup->setChecked(true);
    ASSERT_EQ(window.lstBackup->count(), 2);
    EXPECT_TRUE(window.lstBackup->isEnabled());
    window.cmbBackupTo->setEditText(output.path());
    // With the selection on and no row ticked the run copies nothing and says that it found no
    // data; it does not fall back to copying everyone.
    prompts->AnswerMessage(kytOK);
    window.cmdBackup->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("There is no pilot data stored on disk or the disk is not inserted."));
    // Rows are in order of name, so row 1 is Bob.
    window.lstBackup->item(1)->setCheckState(Qt::Checked);
    RunBackupTo(window, output.path());
    EXPECT_EQ(OutputStems(), QStringList{QStringLiteral("Bob")});
}

TEST_F(ArchiveWindowTest, WhileARunIsBusyNothingCanBeChangedAndTheWindowDoesNotClose) {
    auto options = MKyt::GetDatabase().Options();
    // Stored as on, so that unticking the box later is a real change whose saving can be seen.
    options->setRunAutomaticBackup(true);
    options->Save();
    frmArchive window;
    bool sawBusy = false;
    // Runs while ShowModal has the window open. The window has to be truly shown for the check
    // that a reject during the run leaves it visible.
    prompts->AnswerModal([&](QDialog&) {
        window.cmbBackupTo->setEditText(output.path());
        // The timer can fire only when events are processed, which the run does while it copies.
        // So this looks at the window from the middle of the run that the click below starts;
        // fired after the run, it would find the window idle and sawBusy would stay false.
        QTimer::singleShot(0, &window, [&] {
            sawBusy = window.IsBusy() && !window.tabArchive->isEnabled() && !window.cmdClose->isEnabled();
            // Tries to close the window in mid-run, which must have no effect.
            window.reject();
        });
        prompts->AnswerMessage(kytOK);
        window.cmdBackup->click();
        EXPECT_TRUE(window.isVisible());
        // The run is over here, so Close works again, stores the unticked choice and ends
        // ShowModal.
        window.chkAutomaticBackupRun->setChecked(false);
        window.cmdClose->click();
    });
    Prompts().ShowModal(window);
    EXPECT_TRUE(sawBusy);
    EXPECT_FALSE(MKyt::GetDatabase().Options()->RunAutomaticBackup());

    // Escape saves the choice as Close does; the window's close box does not.
    frmArchive again;
    // The stored value is now off, so the tick differs from it, and each way of closing shows
    // whether it saved.
    again.chkAutomaticBackupRun->setChecked(true);
    // Stands for the close box. The object lives on afterwards, so Escape can be tried on the same
    // window with the same tick.
    again.reject();
    EXPECT_FALSE(MKyt::GetDatabase().Options()->RunAutomaticBackup());
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_TRUE(MKyt::GetDatabase().Options()->RunAutomaticBackup());
}

// A full disk or a quota keeps no window open: Close and Escape tell once that the choice was not stored, and close.
TEST_F(ArchiveWindowTest, AChoiceTheDiskRefusesIsToldOnceAndTheWindowStillCloses) {
    // The stored choice stays on through both cases because neither manages to save, so each case
    // starts from the same state.
    auto options = MKyt::GetDatabase().Options();
    options->setRunAutomaticBackup(true);
    options->Save();
    // Links in the path are resolved so that it can be compared with the paths of the writes, and
    // the slash at the end keeps a neighbouring folder whose name begins alike from matching.
    const QString data = QDir(DataFolder()).canonicalPath() + u'/';
    const struct {
        const char* how;
        int error;
        std::function<void(frmArchive&)> close;
    } cases[] = {
        {"Close", ENOSPC, [](frmArchive& window) { window.cmdClose->click(); }},
        {"Escape", EDQUOT, [](frmArchive& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const qsizetype told = Messages().size();
        frmArchive window;
        // Shown so that the later check for a closed window means something; a window never shown
        // would pass it.
        window.show();
        window.chkAutomaticBackupRun->setChecked(false);
        prompts->AnswerMessage(kytOK);
        {
            // Writes under the data folder fail with the error of the case, while 0 lets all
            // others through. The refusal ends with the block, before the stored choice is read
            // back.
            const kyttest::RefusedSteps::RefusedWrites full(
                [&](const QString& path, int) { return path.startsWith(data) ? c.error : 0; });
            c.close(window);
        }
        EXPECT_FALSE(window.isVisible());
        // The window closes as accepted even though its choice could not be stored.
        EXPECT_EQ(window.result(), QDialog::Accepted);
        ASSERT_EQ(Messages().size(), told + 1) << Messages().join(u'|').toStdString();
        const QString text = Messages().back();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The automatic backup setting was not saved: ")))
            << text.toStdString();
        // A spent quota is worded like a full disk, so both errors must give this text.
        EXPECT_TRUE(text.contains(QStringLiteral("The disk is full"))) << text.toStdString();
        EXPECT_TRUE(MKyt::GetDatabase().Options()->RunAutomaticBackup()) << "the file keeps the stored choice";
    }
}

TEST_F(ArchiveWindowTest, TheAutomaticBackupTabFollowsTheCommandLineAndBacksUpAll) {
    QString commandLine = QStringLiteral("-autobackupsdisabled");
    Main_module::ParseCommandLineSwitches(commandLine);
    // A new window is built for the check because the switch is applied when the window is
    // constructed.
    EXPECT_FALSE(frmArchive().tabArchive->isTabVisible(frmArchive::kAutomaticBackupTab));
    commandLine.clear();
    Main_module::ParseCommandLineSwitches(commandLine);

    auto options = MKyt::GetDatabase().Options();
    options->setRunAutomaticBackup(false);
    options->setAutomaticBackupFolder(output.path());
    options->Save();
    frmArchive window;
    EXPECT_FALSE(window.chkAutomaticBackupRun->isChecked());
    // With the automatic backup unticked the folder cannot be edited, but it is still shown, and
    // Backup All below still uses it.
    EXPECT_FALSE(window.txtAutomaticBackupFolder->isEnabled());
    EXPECT_EQ(window.txtAutomaticBackupFolder->text(), output.path());
    prompts->AnswerModal(nullptr);
    prompts->AnswerMessage(kytOK);
    window.cmdBackupAllPilots->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The backup has completed successfully.")});
    EXPECT_EQ(QDir(output.path()).entryList({QStringLiteral("*.zip")}).size(), 1);
    Screenshot(window, QStringLiteral("frmArchive"));

    // A folder chosen inside the data folder is kept relative to it, so that a copy of the data folder backs up
    // into its own; the window and Backup All use it in the data folder that is open.
    QDir(DataFolder()).mkdir(QStringLiteral("Mine"));
    window.chkAutomaticBackupRun->setChecked(true);
    prompts->AnswerFolder(DataFolder() + QStringLiteral("Mine"));
    window.cmdAutomaticBackupFolderBrowse->click();
    // The folder chosen is the data folder's path followed by Mine; only Mine is stored, while the
    // box shows the full path.
    EXPECT_EQ(MKyt::GetDatabase().Options()->AutomaticBackupFolder(), QStringLiteral("Mine"));
    EXPECT_EQ(window.txtAutomaticBackupFolder->text(), DataFolder() + QStringLiteral("Mine"));
    // A new window has nothing but the stored Mine to go by, so this shows that it is resolved
    // against the data folder when it is loaded.
    EXPECT_EQ(frmArchive().txtAutomaticBackupFolder->text(), DataFolder() + QStringLiteral("Mine"));
    prompts->AnswerModal(nullptr);
    prompts->AnswerMessage(kytOK);
    window.cmdBackupAllPilots->click();
    // The zip has to land here, which shows that the button follows the new choice and not the
    // output folder used before.
    EXPECT_EQ(QDir(DataFolder() + QStringLiteral("Mine")).entryList({QStringLiteral("*.zip")}).size(), 1);
    window.tabArchive->setCurrentIndex(frmArchive::kAutomaticBackupTab);
    Screenshot(window, QStringLiteral("frmArchiveAutomaticBackup"));
}

// Of the folders the archive window backed up to, the advice names the newest that holds a whole copy of the damaged
// crew member: a copy damaged there too is none.
TEST_F(ArchiveWindowTest, TheNewestBackupFolderWithAWholeCopyIsNamed) {
    QTemporaryDir older;
    {
        frmArchive window;
        RunBackupTo(window, older.path());
        RunBackupTo(window, output.path());
    }
    QFile day(older.filePath(QStringLiteral("Ann.60D")));
    // A file time can be set only through an open file.
    ASSERT_TRUE(day.open(QIODevice::ReadWrite));
    // The two backups are made moments apart, too close to rank reliably. Setting this copy back
    // by a day makes the order certain.
    ASSERT_TRUE(day.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    day.close();
    ASSERT_TRUE(QFile(DataFolder() + QStringLiteral("Ann.60C")).resize(100));
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    const auto named = [](const QString& folder) {
        return QStringLiteral(" The newest whole copy of 'Ann' is in the backup folder '") + folder +
               QStringLiteral("': restore from that folder.");
    };
    // The name is given in lower case on purpose: the lookup ignores case, and the advice still
    // writes Ann as she is stored.
    const QString advice = BackupAdvice::DamagedText(QStringLiteral("ann"));
    EXPECT_TRUE(advice.endsWith(named(output.path()))) << advice.toStdString();
    // Now the newer copy is cut short as well, so the advice has to pass it over and name the
    // folder that is a day older.
    ASSERT_TRUE(QFile(output.filePath(QStringLiteral("Ann.60C"))).resize(100));
    EXPECT_TRUE(BackupAdvice::DamagedText(QStringLiteral("Ann")).endsWith(named(older.path())));
}

// A damaged crew member whose only whole copy is in an automatic backup: the advice names that zip with the steps,
// Restore/Copy From on the zip's folder or on the zip tells what it is and the same steps, and following them
// brings the crew member back whole, opening with their password.
TEST_F(ArchiveWindowTest, TheOnlyWholeCopyInAnAutomaticBackupIsNamedWithStepsThatBringTheCrewMemberBack) {
    MakeCrewMember(QStringLiteral("Cat"));
    // Set before the backup, so that the zip carries it and the last check can tell that the
    // restored files are the ones from the zip.
    MKyt::GetDatabase().Pilots()->Item(QStringLiteral("Cat"))->SetPassword(QStringLiteral("meow"));
    RunBackupAll();
    const QStringList zips = QDir(output.path()).entryList({QStringLiteral("*.zip")});
    ASSERT_EQ(zips.size(), 1);
    const QString zip = output.filePath(zips.first());
    ASSERT_TRUE(QFile(DataFolder() + QStringLiteral("Cat.60C")).resize(100));
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    const QString advice = BackupAdvice::DamagedText(QStringLiteral("Cat"));
    // The advice begins with the database's own text about the damage and adds the way out at the
    // end.
    EXPECT_TRUE(advice.startsWith(MKyt::GetDatabase().DamagedPilotText(QStringLiteral("Cat"))));
    EXPECT_TRUE(advice.endsWith(QStringLiteral(" The only whole copy of 'Cat' is in the automatic backup '") + zip +
                                QStringLiteral("': unpack '") + zips.first() +
                                QStringLiteral("' into a new folder, then Archive / Transfer Data > Restore from that "
                                               "folder.")))
        << advice.toStdString();

    frmArchive restore;
    // First the folder, which has the zip but no crew files, then the zip itself given as if it
    // were a folder.
    for (const QString& chosen : {output.path(), zip}) {
        RunRestoreFrom(restore, chosen);
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_TRUE(Messages().back().endsWith(BackupAdvice::UnpackSteps(zip))) << Messages().back().toStdString();
        // The usual message about a disk that is not inserted would mislead here, as the data is
        // there but packed.
        EXPECT_FALSE(Messages().back().contains(QStringLiteral("inserted")));
    }

    // The steps followed: the zip unpacked into a new folder, and a restore of Cat from there.
    QTemporaryDir unpacked;
    platform::ZipReader reader;
    ASSERT_TRUE(reader.Open(zip));
    for (int index = 0; index < reader.Entries().size(); ++index) {
        ASSERT_TRUE(reader.Extract(index, unpacked.filePath(reader.Entries().at(index).name), 1 << 26));
    }
    restore.cmbRestoreFrom->setEditText(unpacked.path());
    restore.chkPromptOnOverwriteRestore->setChecked(true);
    restore.chkCopyConfigRestore->setChecked(true);
    // Ticking this checks the path and lists the crew members found there, so the path has to be
    // set first and the list is read after it.
    restore.chkSelectedPilotsToRestore->setChecked(true);
    const auto cat = restore.lstRestore->findItems(QStringLiteral("Cat"), Qt::MatchExactly);
    ASSERT_EQ(cat.size(), 1);
    cat.first()->setCheckState(Qt::Checked);
    // The number of prompts so far is also the index of the next one, so Records()[asked] below is
    // the first question of this run. The ASSERT_GT keeps that index in range if nothing was
    // asked.
    const std::size_t asked = prompts->Records().size();
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    restore.cmdRestore->click();
    ASSERT_GT(prompts->Records().size(), asked);
    EXPECT_EQ(prompts->Records()[asked].text,
              QStringLiteral("The crew member 'Cat' of the data folder is damaged: the file '") + DataFolder() +
                  QStringLiteral("Cat.60C' is cut short (100 bytes). Replace their files with the whole copy from '") +
                  unpacked.path() + QStringLiteral("'?"));
    // Loads the folder once more, so the checks judge the files on disk and not what was in memory
    // before.
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    EXPECT_TRUE(MKyt::GetDatabase().DamagedPilotNames().isEmpty()) << Messages().back().toStdString();
    ASSERT_TRUE(MKyt::GetDatabase().Pilots()->Exists(QStringLiteral("Cat")));
    EXPECT_TRUE(MKyt::GetDatabase().Pilots()->Item(QStringLiteral("Cat"))->PasswordMatches(QStringLiteral("meow")));
}

// A restore over a damaged crew member with a folder in a file's place leaves them out with the load's words: move
// it out first. Nothing is asked about them, and nothing of theirs changes.
TEST_F(ArchiveWindowTest, ARestoreOverAFolderInACrewFilesPlaceSaysToMoveItOut) {
    MakeCrewMember(QStringLiteral("Ben Carter"));
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Ben Carter.*")}, QDir::Files))
        QFile::copy(DataFolder() + name, output.filePath(name));
    // The whole files were copied to the output folder first. This file then has to go before a
    // folder can take its name.
    QFile::remove(DataFolder() + QStringLiteral("Ben Carter.60R"));
    ASSERT_TRUE(QDir(DataFolder()).mkdir(QStringLiteral("Ben Carter.60R")));
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    // Kept from before the restore, because the closing message must repeat these words exactly.
    const QString damaged = MKyt::GetDatabase().DamagedPilotText(QStringLiteral("Ben Carter"));
    ASSERT_FALSE(damaged.isEmpty());
    const auto before = kyttest::FolderBytes(DataFolder());
    frmArchive window;
    RunRestoreFrom(window, output.path());
    // Only the closing message: no question is asked about replacing files that the restore could
    // not replace anyway.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().back().contains(QStringLiteral("'Ben Carter' was left out: ") + damaged))
        << Messages().back().toStdString();
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
}

// A rename of Bob that a program of another computer left unfinished holds his lock: a restore of Bob tells that
// rename, by its own text, not a Kyt that has him open there; nothing is written.
TEST_F(ArchiveWindowTest, ARestoreOfACrewMemberWhoseRenameAnotherComputerLeftTellsThatRename) {
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Bob.*")}, QDir::Files))
        QFile::copy(DataFolder() + name, output.filePath(name));
    // The rename has to be cut off by the death of its process, so it runs in a child that can be
    // killed without taking the test along.
    const pid_t child = fork();
    if (child == 0) {
        kytdb::CrewMemberLock bob(DataFolder(), QStringLiteral("Bob"));
        kytdb::CrewMemberLock robert(DataFolder(), QStringLiteral("Robert"));
        // A rename needs the locks of both names. The child leaves through _exit, which skips the
        // exit handlers and the test framework's teardown that it inherited from the parent.
        if (!bob.TryAcquire() || !robert.TryAcquire()) _exit(4);
        kytdb::CrewFilesChange::Rename(DataFolder(), QStringLiteral("Bob"), QStringLiteral("Robert"),
                                       [](kytdb::CrewFilesChange::Step step) {
                                           // SIGKILL ends the child at once and runs no
                                           // destructors, so the begun rename and the lock files
                                           // stay behind as after a crash.
                                           if (step == kytdb::CrewFilesChange::Step::Begun) raise(SIGKILL);
                                       });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Either _exit in the child would be a normal end and fail here, so the test goes on only if
    // the rename really stopped at Begun.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Makes the lock left by the child count as held from a computer called otherpc; the same is
    // done for Robert, the new name.
    const kyttest::OtherComputersHold bob(DataFolder() + kytdb::CrewMemberLock::FileName(QStringLiteral("Bob")),
                                          "otherpc");
    const kyttest::OtherComputersHold robert(DataFolder() + kytdb::CrewMemberLock::FileName(QStringLiteral("Robert")),
                                             "otherpc");
    ASSERT_TRUE(bob.Held() && robert.Held());
    // Loaded again with both locks held, so the database meets the half-done rename as another
    // computer's.
    MKyt::GetDatabase().OpenDatabase(DataFolder());
    const auto before = kyttest::FolderBytes(DataFolder());
    frmArchive window;
    RunRestoreFrom(window, output.path());
    ASSERT_EQ(Messages().size(), 1);
    const QString told = Messages().back();
    EXPECT_TRUE(told.contains(QStringLiteral("rename")) && told.contains(QStringLiteral("otherpc")))
        << told.toStdString();
    // A held lock usually means that someone has the crew member open, so this guards against that
    // explanation being given instead.
    EXPECT_FALSE(told.contains(QStringLiteral("open in its main window"))) << told.toStdString();
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);
}

}  // namespace
