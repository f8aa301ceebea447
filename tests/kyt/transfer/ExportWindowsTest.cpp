/*
 * Drives the crew data export window and the roster export window as a user would: fill in fields,
 * click the export button, then check the message shown, the files on disk and the remembered
 * settings. Messages are answered from a queue, so each test supplies its answers before the click
 * that needs them, in the order the messages appear. Each test gets its own temporary output
 * folder beside the fixture's data folder, which holds two crew members, Ann and Bob. Expected
 * dates follow from a current day of 15 March 2024.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "kyt/app/Main_module.h"
#include "kyt/transfer/frmDataExport.h"
#include "kyt/transfer/frmFAIDExport.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class ExportWindowsTest : public kyttest::KytWidgetTest {
protected:
    // Created for each test and removed with its contents afterwards, so the checks for an empty
    // folder start from a truly empty one.
    QTemporaryDir output;

    void SetUp() override {
        kyttest::KytWidgetTest::SetUp();
        // Static state shared by the whole program, so it is pointed at this test's data folder
        // each time; the data export's first location is expected to be this folder.
        Main_module::setDataFolder(DataFolder());
        MakeCrewMember(QStringLiteral("Ann"));
        MakeCrewMember(QStringLiteral("Bob"));
    }

    // Looks at message boxes only, so a document opened after the message does not hide it. With
    // no message recorded it returns an empty request, and the caller's text comparison fails
    // instead of reading the back of an empty list.
    PromptRequest LastMessage() const {
        const auto messages = prompts->RecordsOf(PromptKind::Message);
        return messages.empty() ? PromptRequest{} : messages.back();
    }
};

TEST_F(ExportWindowsTest, TheDataExportStartsFromTheLastLocationAndTheLastThirtyDays) {
    frmDataExport window;
    window.Initialize(Database().Pilots()->Item(QStringLiteral("Ann")));
    EXPECT_EQ(window.txtExportLocation->text(), DataFolder());
    EXPECT_EQ(window.dtpEndingDate->date(), QDate(2024, 3, 15));
    // Thirty days back across a leap February: 15 days reach 29 February, 15 more reach 14
    // February.
    EXPECT_EQ(window.dtpBeginningDate->date(), QDate(2024, 2, 14));
    EXPECT_FALSE(window.prgExport->isVisible());
    Screenshot(window, QStringLiteral("frmDataExport"));

    // The folder is saved before the second window is initialized, because the all-crew form takes
    // its location from this setting.
    SaveSetting(QStringLiteral("frmDataExport"), QStringLiteral("DataExportFolder"), output.path() + u'/');
    frmDataExport all;
    all.InitializeForAllPilots();
    EXPECT_EQ(all.txtExportLocation->text(), output.path() + u'/');
    // For all crew the location names a folder and not a single file, and it cannot be typed over.
    EXPECT_TRUE(all.txtExportLocation->isReadOnly());
}

TEST_F(ExportWindowsTest, BadEntriesAreRefusedAndNothingIsWritten) {
    struct Case {
        QString location;
        bool reversed;
        QString text;
        QString title;
    };
    const QString missing = output.path() + QStringLiteral("/missing/");
    // Each case breaks one rule and leaves the other entries good, so the message can only come
    // from that rule. The first one is titled "Files", the others "Data Export".
    const std::vector<Case> cases = {
        {missing + QStringLiteral("ann.csv"), false, QStringLiteral("The directory: ") + missing + " does not exist",
         "Files"},
        {output.path() + QStringLiteral("/ann"), false,
         "The export file name is not valid or does not contain an extension.", "Data Export"},
        {output.path() + QStringLiteral("/ann.csv"), true,
         "The beginning date can not be greater than the ending date.", "Data Export"},
        {DataFolder() + QStringLiteral("Ann.60D"), false,
         "'" + DataFolder() +
             "Ann.60D' is a file of the data folder, or has the name of one: an export never writes over it. Please "
             "choose another file name or folder.",
         "Data Export"},
    };
    // Taken before the window exists, so that any change an export makes in the data folder shows
    // up in the comparison at the end.
    const auto dataBefore = kyttest::FolderBytes(DataFolder());
    frmDataExport window;
    window.Initialize(Database().Pilots()->Item(QStringLiteral("Ann")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        window.txtExportLocation->setText(c.location);
        // The ending date stays at its initial 15 March, so 16 March is reversed by a single day
        // and 1 March is a valid beginning. Setting it in each round keeps the reversed case from
        // spoiling the next.
        window.dtpBeginningDate->setDate(c.reversed ? QDate(2024, 3, 16) : QDate(2024, 3, 1));
        prompts->AnswerMessage(kytOK);
        window.cmdExport->click();
        EXPECT_EQ(LastMessage().text, c.text);
        EXPECT_EQ(LastMessage().title, c.title);
    }
    // The missing folder of the first case would lie in here too, so this also shows that the
    // export did not create it.
    EXPECT_TRUE(QDir(output.path()).isEmpty());
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), dataBefore);
}

TEST_F(ExportWindowsTest, ADataExportThatWorkedIsRememberedAndOffersToOpenItsFile) {
    frmDataExport window;
    window.Initialize(Database().Pilots()->Item(QStringLiteral("Ann")));
    const QString file = output.filePath(QStringLiteral("ann.csv"));
    window.txtExportLocation->setText(file);
    // While the export lets the window repaint, a second click or Close would start over it or leave it.
    QList<bool> enabledWhileRunning;
    // Each progress step records true if either button could be clicked at that moment, so a
    // single true in the list means the window was open to a second click.
    QObject::connect(window.prgExport, &QProgressBar::valueChanged,
                     [&] { enabledWhileRunning << (window.cmdExport->isEnabled() || window.cmdClose->isEnabled()); });
    // Yes accepts the offer to open the file, which then leads to the open request answered next.
    prompts->AnswerMessage(kytYes);
    prompts->AnswerOpenDocument();
    window.cmdExport->click();
    EXPECT_EQ(LastMessage().text,
              "The export has been successfully completed. Would you like to open the exported file?");
    // Stops the test here when no document was opened, since the next line takes the front of the
    // list.
    ASSERT_EQ(prompts->RecordsOf(PromptKind::OpenDocument).size(), 1u);
    EXPECT_EQ(prompts->RecordsOf(PromptKind::OpenDocument).front().detail, QUrl::fromLocalFile(file).toString());
    EXPECT_TRUE(QFile::exists(file));
    // Without at least one recorded step the check for true below would pass on an empty list and
    // prove nothing.
    EXPECT_FALSE(enabledWhileRunning.isEmpty());
    EXPECT_FALSE(enabledWhileRunning.contains(true));
    EXPECT_EQ(Setting(QStringLiteral("frmDataExport"), QStringLiteral("DataExportFilePath")), file);
    EXPECT_TRUE(window.cmdExport->isEnabled());

    // A location the file cannot take: the reason is shown and the remembered location stays.
    QDir(output.path()).mkdir(QStringLiteral("busy.csv"));
    // A folder already has this name, so the entry passes the checks on its directory and
    // extension and fails only when the file is to be put in place.
    window.txtExportLocation->setText(output.filePath(QStringLiteral("busy.csv")));
    prompts->AnswerMessage(kytOK);
    window.cmdExport->click();
    EXPECT_TRUE(LastMessage().text.startsWith(QStringLiteral("The export could not be completed.")));
    EXPECT_EQ(LastMessage().title, QStringLiteral("Data Export"));
    EXPECT_FALSE(window.prgExport->isVisible());
    EXPECT_EQ(Setting(QStringLiteral("frmDataExport"), QStringLiteral("DataExportFilePath")), file);
}

// An export of all crew over files that exist, each question answered No (Return's answer) or some: the end names
// the files kept, and never says the export succeeded.
TEST_F(ExportWindowsTest, AnExportWhoseFilesWereKeptSaysWhichAndNeverThatItSucceeded) {
    const QString ann = QDir::toNativeSeparators(output.filePath(QStringLiteral("Ann.csv")));
    const QString bob = QDir::toNativeSeparators(output.filePath(QStringLiteral("Bob.csv")));
    const struct {
        const char* answers;
        MsgBoxResult bob;
        QString told;
    } cases[] = {
        {"No, No", kytNo,
         "Nothing was exported:\n\n'" + ann + "' was kept as it is.\n'" + bob + "' was kept as it is."},
        {"No, Yes", kytYes,
         "The export has been completed, but not every file was written: '" + ann +
             "' was kept as it is.\n\nWould you like to open the directory containing the exported files?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        // Written anew for each case, because answering Yes for Bob replaces his file.
        for (const QString& file : {ann, bob}) kyttest::WriteAll(file, "kept");
        SaveSetting(QStringLiteral("frmDataExport"), QStringLiteral("DataExportFolder"), output.path() + u'/');
        frmDataExport window;
        window.InitializeForAllPilots();
        prompts->AnswerMessage(kytNo);
        prompts->AnswerMessage(c.bob);
        // The first two answers go to the questions about Ann's and Bob's files, this one to the
        // closing message. No also declines the offer to open the directory in the second case.
        prompts->AnswerMessage(kytNo);
        window.cmdExport->click();
        EXPECT_EQ(LastMessage().text, c.told);
        // Only Ann's file is compared, as it is refused in both cases while Bob's is replaced in
        // the second.
        EXPECT_EQ(kyttest::ReadAll(ann), "kept");
    }
}

TEST_F(ExportWindowsTest, TheRosterWindowListsTheCrewAndRemembersSelectAllAndItsPath) {
    {
        frmFAIDExport window;
        window.Load();
        EXPECT_EQ(window.txtExportFilePath->text(), QDir::homePath() + QStringLiteral("/Faid/roster.avr"));
        EXPECT_EQ(window.lvwPilots->topLevelItemCount(), 2);
        EXPECT_TRUE(window.CheckedPilots().isEmpty());
        // Ninety days before 15 March 2024: 75 days reach 31 December, 15 more reach 16 December.
        EXPECT_EQ(window.dtpBeginningDate->date(), QDate(2023, 12, 16));
        Screenshot(window, QStringLiteral("frmFAIDExport"));

        // A usable path is set first, so the refusal that follows is due to the empty selection
        // alone, and the later successful export writes to this same path.
        window.txtExportFilePath->setText(output.filePath(QStringLiteral("roster.avr")));
        prompts->AnswerMessage(kytOK);
        window.cmdExport->click();
        EXPECT_EQ(LastMessage().text, QStringLiteral("Please select a pilot to export"));
        EXPECT_EQ(LastMessage().title, QStringLiteral("FAID Export"));

        window.chkSelectAll->click();
        EXPECT_EQ(window.CheckedPilots(), (QStringList{"Ann", "Bob"}));
        prompts->AnswerMessage(kytOK);
        window.cmdExport->click();
        EXPECT_EQ(LastMessage().text, QStringLiteral("The export has been successfully completed."));
        EXPECT_TRUE(QFile::exists(output.filePath(QStringLiteral("roster.avr"))));

        // A roster the file system refuses is told, and its path is not remembered.
        QDir(output.path()).mkdir(QStringLiteral("busy.avr"));
        window.txtExportFilePath->setText(output.filePath(QStringLiteral("busy.avr")));
        prompts->AnswerMessage(kytOK);
        window.cmdExport->click();
        EXPECT_TRUE(LastMessage().text.startsWith(QStringLiteral("The export could not be completed.")));
        EXPECT_EQ(LastMessage().title, QStringLiteral("FAID Export"));
        EXPECT_TRUE(window.cmdExport->isEnabled());
        window.reject();
    }
    EXPECT_EQ(Setting(QStringLiteral("Options"), QStringLiteral("SelectAll")), QStringLiteral("True"));
    frmFAIDExport again;
    again.Load();
    // The path of the export that worked, although busy.avr was the last one entered.
    EXPECT_EQ(again.txtExportFilePath->text(), output.filePath(QStringLiteral("roster.avr")));
    EXPECT_EQ(again.CheckedPilots(), (QStringList{"Ann", "Bob"}));
}

}  // namespace

namespace {

// Both exports offer only the days the library can store and refuse a range longer than a report may cover before
// anything is written.
TEST_F(ExportWindowsTest, BothExportsOfferOnlyTheLibrarysDatesAndRefuseARangeOverTheBound) {
    frmDataExport data;
    data.Initialize(Database().Pilots()->Item(QStringLiteral("Ann")));
    data.txtExportLocation->setText(output.filePath(QStringLiteral("ann.csv")));
    frmFAIDExport faid;
    faid.Load();
    faid.txtExportFilePath->setText(output.filePath(QStringLiteral("roster.avr")));
    // With no crew member ticked this window would ask for a pilot, and the range message could
    // not be reached.
    faid.chkSelectAll->click();
    const struct {
        QDateEdit* beginning;
        QDateEdit* ending;
        QPushButton* command;
        const char* title;
    } windows[] = {
        {data.dtpBeginningDate, data.dtpEndingDate, data.cmdExport, "Data Export"},
        {faid.dtpBeginningDate, faid.dtpEndingDate, faid.cmdExport, "FAID Export"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.title);
        for (const QDateEdit* picker : {w.beginning, w.ending}) {
            EXPECT_EQ(picker->minimumDate(), QDate(100, 1, 1));
            EXPECT_EQ(picker->maximumDate(), QDate(9999, 12, 31));
        }
        // From 15 March 1924 to 15 March 2024 with both days counted is 100 years and one day, so
        // this is the shortest range of whole years that must be refused.
        w.beginning->setDate(QDate(1924, 3, 15));
        w.ending->setDate(QDate(2024, 3, 15));
        prompts->AnswerMessage(kytOK);
        w.command->click();
        EXPECT_EQ(LastMessage().text,
                  "The date range can not be longer than 100 years. Please choose a shorter range.");
        EXPECT_EQ(LastMessage().title, w.title);
    }
    // Both windows were pointed at files in this folder, so one check covers the two exports.
    EXPECT_TRUE(QDir(output.path()).isEmpty());
}

}  // namespace
