#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_module.h"
#include "kyt/dialogs/frmInformationDialog.h"
#include "kyt/dialogs/frmSecurity.h"
#include "kyt/reports/frmCurrencyChk.h"
#include "kyt/setup/frmNewPilot.h"
#include "kyt/summary/PilotSummaryWindows.h"
#include "kyt/summary/frmPilotSum.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/ElidingLabel.h"
#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/RankedRegistryList.h"
#include "kyt/toolkit/SettingsKeys.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/settings/CrewGroupMembers.h"
#include "kytdb/settings/CrewGroups.h"
#include "kytdb/settings/PilotCurrencyChecks.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/FolderRefusingWrites.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/BusyFolderOnce.h"
#include "tests/support/ChangingProgram.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/FuseMirror.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/RefusedStepsCalls.h"
#include "tests/support/StoppedChange.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

// The main window as the crew summary reaches it: it records what it is asked and opens whom the test lets in.
class RecordingMainWindows : public MainWindows {
public:
    void Load() override {}
    bool OpenPilot(const QString& name) override {
        calls << "OpenPilot " + name;
        return letIn;
    }
    void ShowMainWindow() override { calls << "ShowMainWindow"; }
    bool MainWindowVisible() const override { return false; }
    void ShowPilotSummary() override {}
    void Unload() override {}

    QStringList calls;
    bool letIn = true;
};

class frmPilotSumTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        mainWindows = std::make_shared<RecordingMainWindows>();
        MainWindows::Install(mainWindows);
    }
    void TearDown() override {
        window.reset();
        MainWindows::Install(nullptr);
        KytWidgetTest::TearDown();
    }
    frmPilotSum& Open(frmPilotSum::LaterWindows later = {}) {
        window = std::make_unique<frmPilotSum>(std::move(later));
        window->Form_Load();
        window->show();
        return *window;
    }
    platform::KytGrid& Grid() { return *window->grdPilotSum; }
    // The title, and the text of the status bar's label of that name (empty where it is hidden).
    using Shown = std::pair<QString, QString>;
    // The crew summary opened on the folder the database has open, as the folder's state shows in it.
    Shown FolderStateShown(const char* label) {
        Open();
        window->Form_Activate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const auto* status = window->findChild<QLabel*>(QString::fromLatin1(label));
        EXPECT_NE(status, nullptr) << label;
        return {window->windowTitle(), status && status->isVisible() ? status->text() : QString()};
    }
    QStringList Names() {
        QStringList names;
        for (int row = 1; row <= Grid().RowCount(); ++row) names << Grid().CellText(row, 1);
        return names;
    }
    void Select(int row) {
        Grid().ClearSelection();
        Grid().setCurrentCell(row, 1);
    }
    void SetAdminPassword() { Database().Administrator()->SetPassword(QStringLiteral("boss")); }
    void RefuseAdministrator() {
        prompts->AnswerModal([](QDialog& dialog) { static_cast<frmSecurity&>(dialog).cmdCancel->click(); });
    }
    // The grid's open editor of a name; null when none is open.
    QLineEdit* NameEditor() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLineEdit* editor = nullptr;
        for (auto* box : Grid().View()->findChildren<QLineEdit*>())
            if (box->isVisible()) editor = box;
        return editor;
    }
    // Renames the selected row's crew member in place as the user types it.
    void TypeNewName(const QString& name) {
        QLineEdit* editor = NameEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(name);
        Grid().CommitEdit();
    }
    QStringList Messages() const {
        QStringList texts;
        for (const auto& request : prompts->RecordsOf(kyt::PromptKind::Message)) texts << request.text;
        return texts;
    }

    std::shared_ptr<RecordingMainWindows> mainWindows;
    std::unique_ptr<frmPilotSum> window;
};

TEST_F(frmPilotSumTest, TheGridListsTheCrewWithTheirSummaryValuesAtTheWorkingDate) {
    MakeCrewMember("Ann");
    MakeCrewMember("Bob");
    Open();
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob"}));
    EXPECT_EQ(Grid().RowTag(2), "_Bob");
    EXPECT_TRUE(Grid().CellBold(1, 1));
    EXPECT_TRUE(Grid().CellLocked(1, 1));
    EXPECT_EQ(Grid().CellMaxLength(1, 1), 0) << "a name too long is told, never cut as it is typed";
    EXPECT_FALSE(Grid().CellIcon(1, 1).isNull());
    EXPECT_EQ(Grid().HeaderCaption(Grid().HeaderChildren(platform::kNoHeader).front()), "Everyone");
    EXPECT_EQ(window->lblCrewCount->text(), "2 crew members.");
    EXPECT_EQ(window->WorkDate(), kytdb::OleDate::FromDate(StartTime().date()));

    // One cell per visible summary column, each the formatted value of the crew member's day.
    auto pilots = Database().Pilots()->All();
    auto items = Database().PilotsSummaryItems(pilots);
    const auto day = Database().Pilots()->Item(QStringLiteral("Bob"))->Days()->Item(window->WorkDate());
    int column = 1;
    for (const auto& item : *items) {
        ++column;
        EXPECT_EQ(Grid().CellText(2, column), DisplayFormat::FormatSummaryValue(day->SummaryItem(*item->SummaryItem())))
            << column;
        EXPECT_EQ(Grid().CellAlignment(2, column), platform::GridAlignment::Right);
    }
    EXPECT_EQ(Grid().ColumnCount(), column);
    EXPECT_GT(column, 1);
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSum");
}

// A folder whose file system keeps the locks on this computer (a bindfs mirror, as sshfs or a share that GNOME's file
// manager mounted) says in the title and the status bar, for as long as it is open, that it is to be used from one
// computer at a time, with the start's words on the status; the same folder opened directly says nothing of it.
TEST_F(frmPilotSumTest, AFolderWhoseLocksStayOnThisComputerSaysSoInTheTitleAndTheStatusBar) {
    MakeCrewMember(QStringLiteral("Ann"));
    QTemporaryDir elsewhere;
    const QString mirrored = elsewhere.filePath(QStringLiteral("mirror"));
    {
        const kyttest::FuseMirror mirror(DataFolder(), mirrored);
        if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
        Database().OpenDatabase(mirrored);
        EXPECT_EQ(FolderStateShown("lblOneComputer"),
                  Shown("Kyt - use from one computer at a time", "Use this folder from one computer at a time"));
        const QString words = window->findChild<QLabel*>(QStringLiteral("lblOneComputer"))->toolTip();
        EXPECT_EQ(words, Database().LocalLocksWarning());
        EXPECT_TRUE(words.contains(QStringLiteral("can be lost"))) << words.toStdString();
        EXPECT_EQ(Names(), QStringList{"Ann"});
        kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumOneComputer");
        window.reset();
        Database().OpenDatabase(DataFolder());
    }
    EXPECT_EQ(FolderStateShown("lblOneComputer"), Shown("Kyt", ""));
}

// A folder that is only viewed says so in the title and in the status bar while it is open; one that may change shows
// neither.
TEST_F(frmPilotSumTest, AFolderOnlyViewedSaysSoInTheTitleAndTheStatusBar) {
    MakeCrewMember(QStringLiteral("Ann"));
    {
        const kyttest::FolderTakingNoLocks viewer(DataFolder());
        Database().OpenDatabase(DataFolder());
        EXPECT_EQ(FolderStateShown("lblViewOnly"),
                  Shown("Kyt - open for viewing only", "Open for viewing only: changes cannot be saved"));
        EXPECT_EQ(Names(), QStringList{"Ann"});
    }
    // As this user again, who may write where the picture goes.
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumViewOnly");
    window.reset();
    Database().OpenDatabase(DataFolder());
    EXPECT_EQ(FolderStateShown("lblViewOnly"), Shown("Kyt", ""));
}

// A crew member whose settings file is damaged has no row: the status bar names them and what to do, and a refresh
// that finds another tells of it once.
TEST_F(frmPilotSumTest, ADamagedCrewMemberHasNoRowAndTheStatusBarSaysToRestoreThem) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Cat"));
    MakeCrewMember(QStringLiteral("Dan"));
    QFile::remove(DataFolder() + QStringLiteral("Cat.60C"));
    Database().OpenDatabase(DataFolder());
    Open();
    window->Form_Activate();
    const auto* status = window->findChild<QLabel*>(QStringLiteral("lblDamaged"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Names(), QStringList({"Ann", "Dan"}));
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "Damaged, restore from a backup: Cat");
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumDamaged");

    QFile dan(DataFolder() + QStringLiteral("Dan.60C"));
    ASSERT_TRUE(dan.resize(0));
    prompts->AnswerMessage(kyt::kytOK);
    window->RefreshList();
    EXPECT_EQ(Names(), QStringList({"Ann"}));
    EXPECT_EQ(status->text(), "Damaged, restore from a backup: Cat, Dan");
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(),
              "'Dan' cannot be opened: the file '" + DataFolder() +
                  "Dan.60C' is empty. Restore the crew member from a backup with Archive / Transfer Data > "
                  "Restore.");
    window->RefreshList();
    EXPECT_EQ(Messages().size(), 1);
}

// A crew member whose day file is gone while their other files stay has no row and is not damaged: the status bar
// names them with the files and what to do in its tip, a refresh that finds another tells of it once, and the List...
// window holds every such text.
TEST_F(frmPilotSumTest, ACrewMemberWhoseDayFileIsGoneIsNamedWithTheFilesThatStay) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Cat"));
    MakeCrewMember(QStringLiteral("Dan"));
    QFile::remove(DataFolder() + QStringLiteral("Cat.60D"));
    Database().OpenDatabase(DataFolder());
    Open();
    window->Form_Activate();
    EXPECT_EQ(Names(), QStringList({"Ann", "Dan"}));
    EXPECT_FALSE(window->lblDamaged->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lblWithoutDayFile->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblWithoutDayFile->text(), "Day file missing, files left: Cat");
    EXPECT_EQ(window->lblWithoutDayFile->toolTip(), Database().PilotsWithoutDayFile().join(u'\n'));
    EXPECT_TRUE(window->lblWithoutDayFile->toolTip().contains("'" + DataFolder() + "Cat.60C'"));
    EXPECT_TRUE(window->cmdDamagedList->isVisibleTo(window.get()));
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumDayFileGone");

    QFile::remove(DataFolder() + QStringLiteral("Dan.60D"));
    prompts->AnswerMessage(kyt::kytOK);
    window->RefreshList();
    EXPECT_EQ(Names(), QStringList({"Ann"}));
    EXPECT_EQ(window->lblWithoutDayFile->text(), "Day file missing, files left: Cat, Dan");
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), Database().PilotsWithoutDayFile().back());
    EXPECT_TRUE(messages.front().startsWith("'Dan' is not listed: the file '" + DataFolder() + "Dan.60D' is missing"))
        << messages.front().toStdString();
    window->RefreshList();
    EXPECT_EQ(Messages().size(), 1);
    prompts->AnswerModal([&](QDialog& dialog) {
        const QString list = static_cast<frmInformationDialog&>(dialog).rtbInfo->toPlainText();
        EXPECT_TRUE(list.contains("'Cat' is not listed") && list.contains("'Dan' is not listed")) << list.toStdString();
        dialog.accept();
    });
    window->cmdDamagedList->click();
    EXPECT_EQ(prompts->RecordsOf(kyt::PromptKind::Modal).size(), 1u);
}

// Refreshed again and again while another program renames Ann back and forth, the summary lists her under one of her
// names each time, and never shows an error for the other program's change.
TEST_F(frmPilotSumTest, RefreshesBesideAnotherProgramsRenamesListTheCrewMemberWithoutAWord) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Cat"));
    Database().OpenDatabase(DataFolder());
    Open();
    constexpr int kRefreshes = 10;
    kyttest::ChangingProgram renamer(
        DataFolder(),
        [](kytdb::KytDatabase& other) { kyttest::RenameAndBack(other, QStringLiteral("Ann"), QStringLiteral("Ann2")); },
        10, kRefreshes);
    ASSERT_TRUE(renamer.Started());
    int refreshes = 0;
    int withoutAnn = 0;
    while (renamer.Running()) {
        window->RefreshList();
        ++refreshes;
        renamer.Read();
        const QStringList names = Names();
        if (!names.contains(QStringLiteral("Ann")) && !names.contains(QStringLiteral("Ann2"))) ++withoutAnn;
    }
    EXPECT_TRUE(renamer.Ended()) << "the renames did not go through: " << renamer.RoundsDone() << " rounds, "
                                 << renamer.Refused() << " refused";
    EXPECT_GE(refreshes, kRefreshes);
    EXPECT_EQ(withoutAnn, 0);
    EXPECT_EQ(Messages(), QStringList());
}

// A damaged crew member, whom no row shows, is named as damaged with the load's text by the crew summary's rename, in
// any letter case, and nothing is changed (New: frmNewPilotTest).
TEST_F(frmPilotSumTest, ANameOfADamagedCrewMemberIsToldAsDamagedByRename) {
    struct Case {
        const char* damage;
        std::function<void(const QString& folder)> make;
        const char* typed;
    };
    const std::vector<Case> cases{
        {"a settings file cut short", [](const QString& folder) { QFile(folder + "Cat.60C").resize(10); }, "CAT"},
        {"a folder at the remarks", [](const QString& folder) { QDir(folder).mkdir("Cat.60R"); }, "cat"},
    };
    for (const Case& c : cases) {
        MakeCrewMember("Ann");
        MakeCrewMember("Cat");
        QFile::remove(DataFolder() + "Cat.60R");
        c.make(DataFolder());
        Database().OpenDatabase(DataFolder());
        const QString damaged = Database().DamagedPilotText("Cat");
        ASSERT_FALSE(damaged.isEmpty()) << c.damage;
        const auto before = kyttest::FolderBytes(DataFolder());
        Open();
        prompts->AnswerMessage(kytOK);
        Select(1);
        window->StartRename();
        TypeNewName(QString::fromLatin1(c.typed));
        ASSERT_FALSE(Messages().isEmpty()) << c.damage;
        EXPECT_TRUE(Messages().back().contains("damaged crew member")) << Messages().back().toStdString();
        EXPECT_TRUE(Messages().back().contains(damaged)) << c.damage;
        EXPECT_EQ(Database().Pilots()->NewNameIsValid(QString::fromLatin1(c.typed)),
                  Messages().back().chopped(QStringLiteral("\rPlease try again.").size()));
        EXPECT_EQ(Grid().CellText(1, 1), "Ann");
        EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before) << c.damage;
        window.reset();
        QDir(DataFolder() + "Cat.60R").removeRecursively();
        for (const QString& file : QDir(DataFolder()).entryList({"*.60?"}, QDir::Files))
            QFile::remove(DataFolder() + file);
        Database().OpenDatabase(DataFolder());
    }
}

// A folder whose one crew member is damaged is no first start: the crew summary shows, with its status bar, and no
// New box offers a name that is taken.
TEST_F(frmPilotSumTest, AFolderOfOnlyDamagedCrewMembersOffersNoNewCrewMember) {
    MakeCrewMember("Pat Pilot");
    QFile(DataFolder() + "Pat Pilot.60C").resize(100);
    Database().OpenDatabase(DataFolder());
    Open();
    window->DisplayNewPilotScreenIfNoPilotsExist();
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(window->lblDamaged->text(), "Damaged, restore from a backup: Pat Pilot");
}

// A crew member that another program is restoring when the crew summary first reads them is named in its status
// bar, with why, and not called damaged; the refresh after that change lists them and the name goes.
TEST_F(frmPilotSumTest, ACrewMemberBeingChangedElsewhereIsNamedUntilARefreshListsThem) {
    MakeCrewMember("Ann");
    // Made by another program: this one has never read her.
    kyttest::OtherProgram(DataFolder(), [](kytdb::KytDatabase& other) { other.Pilots()->Add("Cat")->Save(); });
    const QByteArray settings = kyttest::ReadAll(DataFolder() + "Cat.60C");
    kyttest::StoppedChange change(kytdb::ChangeJournal::Kind::Restore, DataFolder(), "Cat", {{"Cat.60C", settings}});
    ASSERT_TRUE(change.Stopped());
    Database().OpenDatabase(DataFolder());
    Open();
    EXPECT_EQ(Names(), QStringList{"Ann"});
    EXPECT_EQ(window->lblBeingChanged->text(), "Being changed in another program, refresh later: Cat");
    EXPECT_TRUE(window->lblBeingChanged->toolTip().startsWith("'Cat' is being changed in another program"));
    EXPECT_TRUE(window->lblBeingChanged->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lblDamaged->isVisibleTo(window.get()));
    window->Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumBeingChanged");
    ASSERT_TRUE(change.Land());
    window->RefreshList();
    EXPECT_EQ(Names(), (QStringList{"Ann", "Cat"}));
    EXPECT_FALSE(window->lblBeingChanged->isVisibleTo(window.get()));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

// Forty damaged crew members: the status bar names the first and how many more, the window stays on a small screen,
// and the list of them all scrolls.
TEST_F(frmPilotSumTest, ManyDamagedCrewMembersKeepTheWindowOnTheScreenAndAreListedInFull) {
    MakeCrewMember("Ann");
    MakeDamagedCrew("Crew Member", 40);
    Database().OpenDatabase(DataFolder());
    ASSERT_EQ(Database().DamagedPilotNames().size(), 40);
    Open();
    window->Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Whole names and how many more, or how many there are: never a name cut.
    const QString shown = window->lblDamaged->ShownText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Damaged, restore from a backup: (Crew Member \\d\\d, )*Crew "
                                                  "Member \\d\\d and \\d+ more|Damaged: 40 crew members)$"))
                    .match(shown)
                    .hasMatch())
        << shown.toStdString();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->frameGeometry().width();
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumFortyDamaged");
    prompts->AnswerModal([&](QDialog& dialog) {
        kyttest::KytWidgetTest::Screenshot(dialog, "frmPilotSumDamagedList");
        EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
        const QString list = static_cast<frmInformationDialog&>(dialog).rtbInfo->toPlainText();
        EXPECT_TRUE(list.contains("'Crew Member 01' cannot be opened") && list.contains("'Crew Member 40' cannot"));
        dialog.accept();
    });
    window->cmdDamagedList->click();
    const auto modals = prompts->RecordsOf(kyt::PromptKind::Modal);
    ASSERT_EQ(modals.size(), 1u);
    // The window closed keeps a width that fits the screen for the next start.
    window->close();
    window.reset();
    Open();
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
}

// The List... window gives each damaged crew member's text with where their whole copy is, as the start's message
// does.
TEST_F(frmPilotSumTest, TheListWindowSaysWhereEachWholeCopyIs) {
    MakeCrewMember("Ann");
    MakeCrewMember("Cat");
    QTemporaryDir backup;
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Cat.*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(DataFolder() + name, backup.filePath(name)));
    {
        kyt::RankedRegistryList folders;
        folders.Initialize(QString::fromLatin1(kyt::SettingsKeys::kAppName),
                           QString::fromLatin1(kyt::SettingsKeys::kArchivePathList),
                           kyt::SettingsKeys::kArchivePathListMaximum);
        folders.RankItem(backup.path());
    }
    ASSERT_TRUE(QFile(DataFolder() + "Cat.60C").resize(100));
    Database().OpenDatabase(DataFolder());
    Open();
    QString list;
    prompts->AnswerModal([&](QDialog& dialog) {
        list = static_cast<frmInformationDialog&>(dialog).rtbInfo->toPlainText();
        dialog.accept();
    });
    window->cmdDamagedList->click();
    EXPECT_TRUE(list.startsWith(Database().DamagedPilotText("Cat"))) << list.toStdString();
    EXPECT_TRUE(list.endsWith("The newest whole copy of 'Cat' is in the backup folder '" + backup.path() +
                              "': restore from that folder."))
        << list.toStdString();
}

// A size saved wider than the screen (3000 pixels, at x = -500), as a status bar of many names once widened the
// window, opens on the screen.
TEST_F(frmPilotSumTest, ASavedSizeWiderThanTheScreenOpensOnTheScreen) {
    SaveSetting("FormSizePositions\\frmPilotSum", "Width", QString::number(Twips::FromPixels(3000)));
    SaveSetting("FormSizePositions\\frmPilotSum", "Left", QString::number(Twips::FromPixels(-500)));
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
        << window->frameGeometry().x() << " " << window->frameGeometry().width();
}

// The working date reads whole at the window's first size under en_AU, whose short date has a two-digit year, with
// its whole year.
TEST_F(frmPilotSumTest, TheWorkingDateReadsWholeWithItsWholeYear) {
    struct Australian {
        QLocale saved;
        Australian() { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); }
        ~Australian() { QLocale::setDefault(saved); }
    } locale;
    Open();
    window->Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->dtpNewDate->displayFormat(), "ddd d/M/yyyy");
    // The picker's field, a line edit, keeps two pixels clear on each side of its text and one for the cursor.
    const auto* field = window->dtpNewDate->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    const QFontMetrics metrics(field->font());
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        const QString text = window->dtpNewDate->locale().toString(day, window->dtpNewDate->displayFormat());
        ASSERT_LE(metrics.horizontalAdvance(text), field->contentsRect().width() - 5) << text.toStdString();
    }
    EXPECT_EQ(window->dtpNewDate->text(),
              window->dtpNewDate->locale().toString(StartTime().date(), QStringLiteral("ddd d/M/yyyy")));
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumWorkingDate");
}

// A new working date whose refresh the library refuses leaves the grid on its figures: the picker shows their date
// again, so that the reports and checks that read it take the date the user sees figures for.
TEST_F(frmPilotSumTest, ADateWhoseRefreshIsRefusedPutsThePickerBackOnTheGridsDate) {
    MakeCrewMember("Ann");
    Open();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QDate shown = StartTime().date();
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"calendar", [this] { window->dtpNewDate->setDate(QDate(2024, 3, 1)); }},
        {"typed",
         [this] {
             window->dtpNewDate->setFocus();
             window->dtpNewDate->setDate(QDate(2024, 3, 1));
             emit window->dtpNewDate->editingFinished();
         }},
    };
    for (const auto& [what, road] : roads) {
        SCOPED_TRACE(what);
        const qsizetype before = Messages().size();
        prompts->AnswerMessage(kytOK);
        {
            // The refresh reads the options again: one that cannot read them is refused.
            const kyttest::FolderRefusingWrites refusing(DataFolder(), {QStringLiteral("GlobalOptions.dat")});
            road();
        }
        EXPECT_EQ(Messages().size(), before + 1) << "the error is told once";
        EXPECT_EQ(window->dtpNewDate->date(), shown);
    }
    window->dtpNewDate->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(window->dtpNewDate->date(), QDate(2024, 3, 1)) << "a refresh that passes takes the new date";
}

TEST_F(frmPilotSumTest, AGroupWithoutMembersShowsOnlyItsHeadingsAndTheCountOfNone) {
    MakeCrewMember("Ann");
    Open();
    int engineers = 0;
    for (int index = 1; index <= window->mnuCrewGroup->UBound(); ++index)
        if (window->mnuCrewGroup->Item(index)->text() == "Engineers") engineers = index;
    ASSERT_GT(engineers, 0);
    window->ShowCrewGroup(engineers);
    EXPECT_EQ(Grid().RowCount(), 0);
    EXPECT_EQ(window->lblCrewCount->text(), "No crew members.");
    EXPECT_EQ(window->SelectedCrewGroup()->Name(), "Engineers");
    EXPECT_EQ(Grid().HeaderCaption(Grid().HeaderChildren(platform::kNoHeader).front()), "Engineers");
    // A new working date keeps the group.
    window->dtpNewDate->setDate(QDate(2024, 1, 1));
    EXPECT_EQ(window->SelectedCrewGroup()->Name(), "Engineers");
    EXPECT_EQ(window->WorkDate(), kytdb::OleDate::FromDate(QDate(2024, 1, 1)));
}

TEST_F(frmPilotSumTest, OpeningTakesTheSelectedCrewMemberToTheMainWindow) {
    MakeCrewMember("Ann");
    MakeCrewMember("Bob");
    Open();
    Grid().ClearSelection();
    Grid().ClearCurrentCell();
    prompts->AnswerMessage(kytOK);
    window->OpenSelectedPilot();
    EXPECT_EQ(Messages(), QStringList({"There is no pilot selected. To select a pilot click once on the pilot name, "
                                       "and then try again."}));
    EXPECT_TRUE(mainWindows->calls.isEmpty());

    mainWindows->letIn = false;
    Select(2);
    window->OpenSelectedPilot();
    EXPECT_TRUE(window->isVisible());
    mainWindows->letIn = true;
    window->OpenSelectedPilot();
    EXPECT_EQ(mainWindows->calls, QStringList({"OpenPilot Bob", "OpenPilot Bob", "ShowMainWindow"}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(frmPilotSumTest, DeleteAsksTheAdministratorThenTheUserWithNoAsTheDefault) {
    MakeCrewMember("Ann");
    MakeCrewMember("Bob");
    Open();
    SetAdminPassword();
    RefuseAdministrator();
    Select(1);
    window->mnuDelete_Lst->trigger();
    EXPECT_TRUE(Messages().isEmpty());

    Database().Administrator()->SetPassword(QString());
    prompts->AnswerMessage(kytNo);
    window->DeleteSelectedPilot();
    ASSERT_EQ(Messages(), QStringList({"Are you sure you want to delete: Ann?"}));
    const auto question = prompts->RecordsOf(kyt::PromptKind::Message).back();
    EXPECT_EQ(question.title, "Delete Pilot");
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(question.buttons, kytYesNo);
    EXPECT_EQ(Database().Pilots()->Count(), 2);

    prompts->AnswerMessage(kytYes);
    window->DeleteSelectedPilot();
    EXPECT_EQ(Names(), QStringList({"Bob"}));
    EXPECT_EQ(window->lblCrewCount->text(), "1 crew member.");
    EXPECT_FALSE(Database().Pilots()->Exists(QStringLiteral("Ann")));
}

// Another program has the crew member open: the user is told who, and what to do about that program, before any
// question, and no file changes. Kyt keeps the crew member of its main window open while only its crew summary shows.
TEST_F(frmPilotSumTest, DeletingACrewMemberOpenInAnotherProgramNamesWhoHasThemOpenWithoutAsking) {
    MakeCrewMember("Ann");
    Open();
    const QStringList before = QDir(DataFolder()).entryList(QDir::Files, QDir::Name);
    const QByteArray days = kyttest::ReadAll(DataFolder() + "Ann.60D");
    const struct {
        const char* program;
        const char* advice;
    } cases[] = {
        {"", ". Please close it there and try again."},
        {"kyt",
         ": Kyt there has them open in its main window, which may be hidden behind its crew summary. Please close Kyt "
         "there, or open another crew member in its main window, and try again."},
        {"kytpackageimport", ": a package import there is bringing in their data. Please try again once it has ended."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        kyttest::CrewLockHolder other(DataFolder(), QStringLiteral("Ann"), QString::fromLatin1(c.program));
        ASSERT_TRUE(other.Held());
        kytdb::CrewMemberLock probe(DataFolder(), QStringLiteral("Ann"));
        ASSERT_TRUE(probe.HeldElsewhere());
        const qsizetype told = Messages().size();
        prompts->AnswerMessage(kytOK);
        Select(1);
        window->mnuDelete_Lst->trigger();
        ASSERT_EQ(Messages().size(), told + 1) << Messages().join(u'|').toStdString();
        EXPECT_EQ(Messages().back(), probe.HeldByText() + QString::fromLatin1(c.advice));
        const auto message = prompts->RecordsOf(kyt::PromptKind::Message).back();
        EXPECT_EQ(message.icon, kytExclamation);
        EXPECT_EQ(message.title, "Delete Pilot");
        EXPECT_EQ(Names(), QStringList({"Ann"}));
        EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files, QDir::Name), before);
        EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Ann.60D"), days);
    }
}

// In a folder this program may only view (a read-only mount, a folder this user may not write), a delete or a
// rename says so and what to do before anything is asked or tried; the row and the files stay.
TEST_F(frmPilotSumTest, ADeleteOrRenameInAFolderOnlyViewedSaysSoAndWhatToDo) {
    MakeCrewMember("Ann");
    Open();
    const QStringList before = QDir(DataFolder()).entryList(QDir::Files, QDir::Name);
    const struct {
        const char* title;
        std::function<void()> command;
    } cases[] = {
        {"Delete Pilot", [this] { window->mnuDelete_Lst->trigger(); }},
        {"Rename",
         [this] {
             window->StartRename();
             EXPECT_FALSE(Grid().IsEditing()) << "told before a name is typed";
             EXPECT_TRUE(Grid().CellLocked(1, 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const qsizetype told = Messages().size();
        Select(1);
        prompts->AnswerMessage(kytOK);
        {
            const kyttest::FolderRefusingWrites refusing(DataFolder());
            c.command();
        }
        ASSERT_EQ(Messages().size(), told + 1) << "nothing asked: " << Messages().join(u'|').toStdString();
        const auto message = prompts->RecordsOf(kyt::PromptKind::Message).back();
        EXPECT_EQ(message.text, kyttest::ViewOnlyChangeText(DataFolder()));
        EXPECT_EQ(message.title, c.title);
        EXPECT_EQ(message.icon, kytExclamation);
        EXPECT_EQ(Names(), QStringList({"Ann"}));
        EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files, QDir::Name), before);
    }
}

TEST_F(frmPilotSumTest, TheDeleteKeyOnAnEmptyGridAsksNothing) {
    Open();
    SetAdminPassword();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    emit Grid().keyPressed(&key);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(frmPilotSumTest, ARefusedAdministratorCancelsTheRename) {
    MakeCrewMember("Ann");
    Open();
    SetAdminPassword();
    RefuseAdministrator();
    Select(1);
    window->StartRename();
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_TRUE(Grid().CellLocked(1, 1));

    Grid().ClearSelection();
    Grid().ClearCurrentCell();
    prompts->AnswerMessage(kytOK);
    window->StartRename();
    EXPECT_EQ(Messages(), QStringList({"Please select a pilot to rename, and then try again."}));
}

TEST_F(frmPilotSumTest, RenameRefusesNamesTheLibraryRefusesAndKeepsTheOldName) {
    MakeCrewMember("Ann");
    MakeCrewMember("Bob");
    Open();
    for (const QString& name : {QString(), QStringLiteral("Admin"), QStringLiteral("Bob"), QStringLiteral("A/B")}) {
        const QString reason = Database().Pilots()->NewNameIsValid(name);
        ASSERT_FALSE(reason.isEmpty()) << name.toStdString();
        prompts->AnswerMessage(kytOK);
        Select(1);
        window->StartRename();
        TypeNewName(name);
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_EQ(Messages().back(), reason + "\rPlease try again.") << name.toStdString();
        EXPECT_EQ(Grid().CellText(1, 1), "Ann") << name.toStdString();
        EXPECT_TRUE(Grid().CellLocked(1, 1));
    }
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Ann")));
}

TEST_F(frmPilotSumTest, RenameInLetterCaseOnlyRenamesNothingAndAnotherNameRenamesTheFiles) {
    MakeCrewMember("Ann");
    Open();
    Select(1);
    window->StartRename();
    TypeNewName("ANN");
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(Grid().CellText(1, 1), "Ann");
    EXPECT_EQ(Database().Pilots()->Item(1)->Name(), "Ann");

    window->StartRename();
    TypeNewName("Anna");
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(Grid().CellText(1, 1), "Anna");
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Anna")));
    EXPECT_FALSE(QFile::exists(DataFolder() + "Ann.60D"));
    EXPECT_TRUE(QFile::exists(DataFolder() + "Anna.60D"));
}

// Another program may hold the crew member, or a crew member of the new name it is making or opening: either way
// the user is told who holds it, and no file moves.
TEST_F(frmPilotSumTest, ARenameOfACrewMemberOpenInAnotherProgramNamesWhoHasThemOpen) {
    MakeCrewMember("Ann");
    Open();
    const QStringList before = QDir(DataFolder()).entryList(QDir::Files, QDir::Name);
    for (const char* held : {"Ann", "Anna"}) {
        SCOPED_TRACE(held);
        kyttest::CrewLockHolder other(DataFolder(), QString::fromLatin1(held));
        ASSERT_TRUE(other.Held());
        const qsizetype told = Messages().size();
        prompts->AnswerMessage(kytOK);
        Select(1);
        window->StartRename();
        // Another program holding the crew member is told before a name is typed.
        if (Grid().IsEditing()) TypeNewName("Anna");
        EXPECT_EQ(Grid().IsEditing(), false);
        ASSERT_EQ(Messages().size(), told + 1);
        const QString text = Messages().back();
        EXPECT_TRUE(text.contains(QStringLiteral("'") + held + QStringLiteral("' is in use on the computer '")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Please close it there and try again.")));
        EXPECT_EQ(Grid().CellText(1, 1), "Ann");
        EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files, QDir::Name), before);
    }
}

// Out of inodes, the crew member's lock file cannot be made: a rename and a delete say first that nothing was done,
// then why, and change nothing.
TEST_F(frmPilotSumTest, ARenameOrDeleteWhoseLockFileCannotBeMadeSaysItWasNotDone) {
    MakeCrewMember("Ann");
    Open();
    const QString lockName = kytdb::CrewMemberLock::FileName(QStringLiteral("Ann"));
    QFile::remove(DataFolder() + lockName);
    const QStringList before = QDir(DataFolder()).entryList(QDir::Files, QDir::Name);
    const struct {
        const char* title;
        const char* notDone;
        std::function<void()> command;
    } cases[] = {
        {"Rename", "'Ann' was not renamed: ",
         [this] {
             prompts->AnswerMessage(kytOK);
             window->StartRename();
             TypeNewName("Zed");
         }},
        {"Delete Pilot", "'Ann' was not deleted: ",
         [this] {
             prompts->AnswerMessage(kytYes);
             prompts->AnswerMessage(kytOK);
             window->mnuDelete_Lst->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const qsizetype told = Messages().size();
        Select(1);
        {
            const kyttest::RefusedSteps::RefusedOpens full(
                [&](const QString& path, int) { return path.endsWith(u'/' + lockName) ? ENOSPC : 0; }, true);
            c.command();
        }
        ASSERT_GT(Messages().size(), told);
        const QString text = Messages().back();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.notDone) +
                                    QStringLiteral("'Ann' is open for viewing only: the lock file '")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("' could not be made (") +
                                  kytdb::ErrorDescriptions::SystemReason(ENOSPC) +
                                  QStringLiteral("), so this program changes none of their files")))
            << text.toStdString();
        QApplication::processEvents();
        EXPECT_EQ(Names(), QStringList({"Ann"}));
        EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files, QDir::Name), before);
    }
}

// A name longer than the crew table holds is not cut: the limit is told, and the name comes back in the editor as
// typed, for the user to shorten; the rename then goes ahead without asking the administrator again.
TEST_F(frmPilotSumTest, ARenameToANameTooLongIsToldAndGivenBackAsTyped) {
    MakeCrewMember("Ann");
    Open();
    Database().Administrator()->SetPassword(QStringLiteral("boss"));
    prompts->AnswerModal([](QDialog& dialog) {
        auto& password = static_cast<frmSecurity&>(dialog);
        password.txt(1)->setText(QStringLiteral("boss"));
        password.cmdOK->click();
    });
    const QString typed = QStringLiteral("Annabel Wilhelmina Smythe");
    prompts->AnswerMessage(kytOK);
    Select(1);
    window->StartRename();
    TypeNewName(typed);
    EXPECT_EQ(Messages(), QStringList({Database().Pilots()->NewNameIsValid(typed) + "\rPlease try again."}));
    EXPECT_EQ(Grid().CellText(1, 1), "Ann");
    QApplication::processEvents();
    ASSERT_TRUE(Grid().IsEditing());
    const QLineEdit* editor = NameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), typed);
    Screenshot(*window, QStringLiteral("frmPilotSum-name-given-back"));
    TypeNewName(QStringLiteral("Annabel Smythe"));
    EXPECT_EQ(Grid().CellText(1, 1), "Annabel Smythe");
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Annabel Smythe")));
    EXPECT_TRUE(prompts->PendingAnswers().isEmpty()) << "the administrator was asked once";
    EXPECT_EQ(Messages().size(), 1);
}

TEST_F(frmPilotSumTest, ARenameThatFailsOnOneFileLeavesTheCrewMemberWholeUnderItsOldName) {
    MakeCrewMember("Ann");
    Open();
    const QStringList before = QDir(DataFolder()).entryList(QDir::Files, QDir::Name);
    // A file already under the new name for one of the crew member's files: that one cannot be renamed.
    kyttest::WriteAll(DataFolder() + "Zed.60C", "not Ann's");
    prompts->AnswerMessage(kytOK);
    Select(1);
    window->StartRename();
    TypeNewName("Zed");
    // The library's reason follows the general text.
    EXPECT_EQ(Messages(), QStringList({"An unexpected error occurred while copying the file.\rError occurred renaming "
                                       "'Ann' to 'Zed' in '" +
                                       DataFolder() + "': the file 'Zed.60C' exists"}));
    EXPECT_EQ(Grid().CellText(1, 1), "Ann");
    QStringList after = QDir(DataFolder()).entryList(QDir::Files, QDir::Name);
    after.removeAll("Zed.60C");
    EXPECT_EQ(after, before);
    EXPECT_EQ(kyttest::ReadAll(DataFolder() + "Zed.60C"), "not Ann's");
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Ann")));
}

// A folder at a name one of the crew member's files would take is told as a folder, not as a file.
TEST_F(frmPilotSumTest, ARenameOntoAFolderAtACrewFilesNameTellsItAsAFolder) {
    MakeCrewMember("Ann");
    Open();
    ASSERT_TRUE(QDir(DataFolder()).mkdir(QStringLiteral("Adams.60C")));
    prompts->AnswerMessage(kytOK);
    Select(1);
    window->StartRename();
    TypeNewName("Adams");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].endsWith(QStringLiteral(": the folder 'Adams.60C' exists")))
        << Messages()[0].toStdString();
    EXPECT_EQ(Grid().CellText(1, 1), "Ann");
    EXPECT_TRUE(Database().Pilots()->Exists(QStringLiteral("Ann")));
}

TEST_F(frmPilotSumTest, AHeaderClickSortsAsTextAndTogglesOnTheSameColumnOnly) {
    for (const char* name : {"nine", "Ten", "eleven"}) MakeCrewMember(name);
    Open();
    window->SortByColumn(1);
    EXPECT_EQ(Names(), QStringList({"eleven", "nine", "Ten"}));
    window->SortByColumn(1);
    EXPECT_EQ(Names(), QStringList({"Ten", "nine", "eleven"}));
    window->SortByColumn(1);
    EXPECT_EQ(Names(), QStringList({"eleven", "nine", "Ten"}));
    window->SortByColumn(2);
    window->SortByColumn(1);
    EXPECT_EQ(Names(), QStringList({"eleven", "nine", "Ten"}));
    // The sort is not kept: the next fill shows the crew in the collection's order again.
    window->RefreshList();
    QStringList collectionOrder;
    const auto pilots = Database().Pilots()->All();
    for (const auto& pilot : *pilots) collectionOrder << pilot->Name();
    EXPECT_EQ(Names(), collectionOrder);
}

TEST_F(frmPilotSumTest, PasswordChangesAlwaysAskTheOldPassword) {
    MakeCrewMember("Ann");
    Open();
    Grid().ClearSelection();
    Grid().ClearCurrentCell();
    prompts->AnswerMessage(kytOK);
    window->ChangePilotPassword();
    EXPECT_EQ(Messages(), QStringList({"Please select a pilot to change the password for."}));

    // Even where an earlier opening used the administrator's password, a wrong old password is refused.
    SetAdminPassword();
    prompts->AnswerModal([](QDialog& dialog) {
        auto& change = static_cast<frmSecurity&>(dialog);
        change.txt(1)->setText("wrong");
        change.txt(2)->setText("new");
        change.txt(3)->setText("new");
        change.cmdOK->click();
        change.cmdCancel->click();
    });
    prompts->AnswerMessage(kytOK);
    window->ChangeAdminPassword();
    EXPECT_EQ(Messages().back(), "The original password is incorrect, please try again.");
    EXPECT_TRUE(Database().Administrator()->PasswordMatches("boss"));
}

TEST_F(frmPilotSumTest, CommandsOnAllCrewAskTheAdministratorFirst) {
    int exports = 0;
    frmPilotSum::LaterWindows later;
    later.faidExport = [&](QWidget*) { ++exports; };
    later.exportAllData = [&](QWidget*) { ++exports; };
    Open(later);
    SetAdminPassword();
    RefuseAdministrator();
    window->FaidExport();
    RefuseAdministrator();
    window->ExportAllData();
    EXPECT_EQ(exports, 0);
    Database().Administrator()->SetPassword(QString());
    window->FaidExport();
    window->ExportAllData();
    EXPECT_EQ(exports, 2);
}

TEST_F(frmPilotSumTest, EntriesWhoseWindowsAreNotPartOfTheProgramStayDisabled) {
    int opened = 0;
    frmPilotSum::LaterWindows later;
    later.archive = [&](QWidget*) { ++opened; };
    Open(later);
    window->Form_Activate();
    EXPECT_TRUE(window->mnuArchive->isEnabled());
    for (QAction* item : {window->mnuFaidExport, window->mnuExportAllData, window->mnuEditAircraft,
                          window->mnuEditOptions, window->mnuNotifications, window->mnuContents_Lst})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(window->mnuReports->menuAction()->isVisible());
    ASSERT_EQ(window->mnuReport->UBound(), 4);
    EXPECT_EQ(window->mnuReport->Item(1)->text(), "Pilot Summary");
    for (int item = 1; item <= 4; ++item) EXPECT_TRUE(window->mnuReport->Item(item)->isEnabled()) << item;
    window->Archive();
    EXPECT_EQ(opened, 1);
}

TEST_F(frmPilotSumTest, TheChecksDueComeUpAtTheFirstActivationOnly) {
    MakeCrewMember("Ann");
    const auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
    settings->CurrencyChecks()->Add(QStringLiteral("Medical"))->setExpiryDate(QStringLiteral("2024-03-01"));
    settings->Save();
    Open();
    QString shown;
    prompts->AnswerModal([&](QDialog& dialog) {
        shown = dialog.objectName();
        dialog.accept();
    });
    window->Form_Activate();
    window->Form_Activate();
    EXPECT_EQ(shown, "frmCurrencyChk");
    EXPECT_EQ(prompts->Records().size(), 1u);
    prompts->AnswerModal([](QDialog& dialog) { dialog.accept(); });
    window->mnuCurrency->trigger();
    EXPECT_EQ(prompts->Records().size(), 2u);
}

TEST_F(frmPilotSumTest, NothingDueIsToldOnlyWhenAskedFromTheMenu) {
    MakeCrewMember("Ann");
    Open();
    window->Form_Activate();
    EXPECT_TRUE(prompts->Records().empty());
    prompts->AnswerMessage(kytOK);
    window->mnuCurrency->trigger();
    EXPECT_EQ(Messages(), QStringList({"All pilots are up to date."}));
    EXPECT_EQ(prompts->Records().back().title, "Currency");
}

TEST_F(frmPilotSumTest, AnEmptyFolderOffersTheNewCrewMemberDialogAndShowsNoCrew) {
    Open();
    prompts->AnswerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmNewPilot");
        dialog.reject();
    });
    window->DisplayNewPilotScreenIfNoPilotsExist();
    EXPECT_EQ(Grid().RowCount(), 0);
    EXPECT_EQ(window->lblCrewCount->text(), "No crew members.");
    kyttest::KytWidgetTest::Screenshot(*window, "frmPilotSumEmpty");
}

// An empty folder only viewed, as the start has told, offers no crew member to make: nothing is asked or told again.
TEST_F(frmPilotSumTest, AnEmptyFolderOnlyViewedOffersNoNewCrewMember) {
    {
        const kyttest::FolderTakingNoLocks viewer(DataFolder());
        Database().OpenDatabase(DataFolder());
        Open();
        window->DisplayNewPilotScreenIfNoPilotsExist();
    }
    EXPECT_TRUE(prompts->Records().empty());
    Database().OpenDatabase(DataFolder());
}

TEST_F(frmPilotSumTest, TheFirstCrewMemberMadeInAnEmptyFolderIsListed) {
    Open();
    prompts->AnswerModal([](QDialog& dialog) {
        auto& newPilot = dynamic_cast<frmNewPilot&>(dialog);
        newPilot.txtName->setText("Ann");
        newPilot.cmdOK->click();
    });
    window->DisplayNewPilotScreenIfNoPilotsExist();
    ASSERT_EQ(Grid().RowCount(), 1);
    EXPECT_EQ(Grid().CellText(1, 1), "Ann");
}

TEST_F(frmPilotSumTest, TheSummaryComesBackFromTheMainWindowRefilled) {
    MakeCrewMember("Ann");
    PilotSummaryWindows summary;
    summary.Load();
    summary.ShowPilotSummary();
    frmPilotSum& shown = *summary.Window();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.grdPilotSum->RowCount(), 1);
    shown.hide();
    summary.ShowMainWindow();
    MakeCrewMember("Bob");
    summary.ShowPilotSummary();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.grdPilotSum->RowCount(), 2);
}

}  // namespace

namespace {

// File > Delete while another program holds the folder's lock past the wait deletes nothing and says so; File > New
// of the same name then leaves no change behind that a later refresh would finish over the crew member.
TEST_F(frmPilotSumTest, ADeleteThroughABusyFolderLeavesNothingThatALaterRefreshUndoes) {
    MakeCrewMember("Ben Carter");
    Open();
    // The other program lets go as soon as this one has given up waiting once.
    kyttest::BusyFolderOnce other(DataFolder());
    ASSERT_TRUE(other.Held());
    Select(1);
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    window->mnuDelete_Lst->trigger();
    prompts->AnswerModal([](QDialog& dialog) {
        auto& newPilot = dynamic_cast<frmNewPilot&>(dialog);
        newPilot.txtName->setText("Ben Carter");
        newPilot.cmdOK->click();
        if (newPilot.isVisible()) newPilot.reject();
    });
    prompts->AnswerMessage(kytOK);
    window->mnuNew_Lst->trigger();
    window->mnuRefresh_Lst->trigger();

    ASSERT_GE(Messages().size(), 2);
    // The cause and what to do, not a doubt about the folder's permissions.
    EXPECT_EQ(Messages()[1], QStringLiteral("'Ben Carter' was not deleted: ") + kytdb::SharedFilesLock::BusyText());
    EXPECT_EQ(Names(), QStringList({"Ben Carter"}));
    for (const char* extension : {".60D", ".60C", ".60R"})
        EXPECT_TRUE(QFileInfo::exists(DataFolder() + "Ben Carter" + extension)) << extension;
    EXPECT_EQ(QDir(DataFolder()).entryList({".kyt-*"}, QDir::Dirs | QDir::Hidden), QStringList());
}

// What the wait sign in force showed each time a change waited for another program's change of the shared files:
// the pointer's shape, or none.
class WaitsSeen {
public:
    WaitsSeen() {
        m_program = kytdb::SharedFilesLock::SetWaitSign(nullptr);
        kytdb::SharedFilesLock::SetWaitSign([this]() -> std::shared_ptr<void> {
            auto sign = m_program ? m_program() : nullptr;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shapes.push_back(cursor ? std::optional(cursor->shape()) : std::nullopt);
            if (whileWaiting) whileWaiting();
            return sign;
        });
    }
    ~WaitsSeen() { kytdb::SharedFilesLock::SetWaitSign(m_program); }
    WaitsSeen(const WaitsSeen&) = delete;
    WaitsSeen& operator=(const WaitsSeen&) = delete;

    std::vector<std::optional<Qt::CursorShape>> shapes;
    // What happens while a change waits: the other program's change may end.
    std::function<void()> whileWaiting;

private:
    kytdb::SharedFilesLock::WaitSign m_program;
};

// A delete through a folder that another program keeps busy for longer than the wait waits once, with the program's
// hourglass shown, and says the folder is busy; nothing changes. A New that meets the folder busy shows the
// hourglass while it waits too, and goes on once the other program's change ends.
TEST_F(frmPilotSumTest, ADeleteOrNewThroughABusyFolderWaitsOnceWithTheHourglass) {
    MakeCrewMember("Ann");
    Open();
    kytdb::LockFile other(DataFolder() + kytdb::SharedFilesLock::FileName());
    ASSERT_EQ(other.Take(), kytdb::LockFile::State::Held);
    const auto before = kyttest::FolderBytes(DataFolder());
    WaitsSeen waits;
    Select(1);
    prompts->AnswerMessage(kytYes);
    prompts->AnswerMessage(kytOK);
    window->mnuDelete_Lst->trigger();
    EXPECT_EQ(waits.shapes, (std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor}));
    EXPECT_EQ(Messages().back(), QStringLiteral("'Ann' was not deleted: ") + kytdb::SharedFilesLock::BusyText());
    EXPECT_EQ(Names(), QStringList({"Ann"}));
    EXPECT_EQ(kyttest::FolderBytes(DataFolder()), before);

    waits.shapes.clear();
    waits.whileWaiting = [&other] { other.Release(); };
    prompts->AnswerModal([](QDialog& dialog) {
        auto& newPilot = dynamic_cast<frmNewPilot&>(dialog);
        newPilot.txtName->setText("Bob");
        newPilot.cmdOK->click();
    });
    window->mnuNew_Lst->trigger();
    EXPECT_EQ(waits.shapes, (std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor}));
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob"}));
}

// A rename through a folder busy past the wait says so and what to do, and keeps the old name.
TEST_F(frmPilotSumTest, ARenameThroughABusyFolderSaysSoAndKeepsTheName) {
    MakeCrewMember("Ben Carter");
    Open();
    kyttest::BusyFolderOnce other(DataFolder());
    ASSERT_TRUE(other.Held());
    Select(1);
    prompts->AnswerMessage(kytOK);
    window->StartRename();
    TypeNewName("Ben");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], QStringLiteral("'Ben Carter' was not renamed: ") + kytdb::SharedFilesLock::BusyText());
    EXPECT_EQ(prompts->Records().back().title, "Rename");
    EXPECT_EQ(Names(), QStringList({"Ben Carter"}));
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "Ben Carter.60D"));
}

}  // namespace
