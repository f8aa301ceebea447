#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "kyt/app/MainWindows.h"
#include "kyt/app/Main_module.h"
#include "kyt/dialogs/frmSecurity.h"
#include "kyt/mainwindow/ProgramMainWindows.h"
#include "kyt/mainwindow/frmMain.h"
#include "kyt/summary/PilotSummaryWindows.h"
#include "kyt/summary/SummaryColumns.h"
#include "kyt/summary/frmPilotSum.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

const QString kBen = QStringLiteral("Ben Carter");
const QString kAlice = QStringLiteral("Alice Walker");

// Every road that shows a crew member, on the program's own main windows: Ben has a password, Alice none, and the
// administrator one or none. Ben's password must be asked on each road, whatever the administrator's state.
class CrewPasswordRoadsTest : public kyttest::KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        MakeCrewMember(kAlice);
        MakeCrewMember(kBen);
        Database().Pilots()->Item(kBen)->SetPassword(QStringLiteral("demo"));
        Database().UserLicenceAgreement()->Agree();
        m_programsFolder = Main_module::DataFolder();
        Main_module::setDataFolder(DataFolder());
        windows = std::make_shared<ProgramMainWindows>([] { return std::make_unique<PilotSummaryWindows>(); });
        MainWindows::Install(windows);
        windows->Load();
    }
    void TearDown() override {
        summary.reset();
        windows->Unload();
        MainWindows::Install(nullptr);
        windows.reset();
        Main_module::setDataFolder(m_programsFolder);
        KytWidgetTest::TearDown();
    }

    frmMain& Main() { return *windows->MainWindow(); }
    QString Shown() { return Main().Pilot() ? Main().Pilot()->Name() : QString(); }

    // The next password prompt gets the entry, or Cancel when it is empty; records whose prompt it was.
    void AnswerPassword(const QString& entry) {
        prompts->AnswerModal([this, entry](QDialog& dialog) {
            auto& prompt = static_cast<frmSecurity&>(dialog);
            askedFor << prompt.windowTitle();
            if (entry.isEmpty()) return prompt.cmdCancel->click();
            prompt.txt(1)->setText(entry);
            prompt.cmdOK->click();
        });
    }
    void OpenAliceWithoutAPrompt() {
        const size_t before = prompts->Records().size();
        ASSERT_TRUE(MainWindows::Current().OpenPilot(kAlice));
        EXPECT_EQ(prompts->Records().size(), before) << "a crew member without a password opens at once";
    }
    void OpenBenFromTheCrewSummary() {
        summary = std::make_unique<frmPilotSum>();
        summary->Form_Load();
        SelectBen();
        summary->OpenSelectedPilot();
    }
    void SelectBen() {
        auto& grid = *summary->grdPilotSum;
        for (int row = 1; row <= grid.RowCount(); ++row) {
            if (grid.CellText(row, 1) == kBen) grid.setCurrentCell(row, 1);
        }
    }
    // The file dialog picks Ben, whose password prompt gets the entry.
    void OpenBenFromTheFileDialog(const QString& entry, const std::function<void()>& command) {
        prompts->AnswerOpenFile(DataFolder() + kBen + QStringLiteral(".60D"));
        AnswerPassword(entry);
        command();
    }

    std::shared_ptr<ProgramMainWindows> windows;
    std::unique_ptr<frmPilotSum> summary;
    QStringList askedFor;

private:
    QString m_programsFolder;
};

TEST_F(CrewPasswordRoadsTest, EveryRoadToACrewMemberAsksTheirPasswordWhetherOrNotTheAdministratorHasOne) {
    const struct {
        const char* road;
        std::function<void(const QString& entry)> open;
    } roads[] = {
        {"the command line",
         [this](const QString& entry) {
             AnswerPassword(entry);
             Main_module::Startup(DataFolder() + kBen + QStringLiteral(".60D"));
         }},
        {"the crew summary",
         [this](const QString& entry) {
             AnswerPassword(entry);
             OpenBenFromTheCrewSummary();
         }},
        {"File > Open after a crew member without a password",
         [this](const QString& entry) { OpenBenFromTheFileDialog(entry, [this] { Main().mnuOpen->trigger(); }); }},
        {"the toolbar's Open",
         [this](const QString& entry) {
             OpenBenFromTheFileDialog(entry, [this] { Main().ToolbarButton(QStringLiteral("Open"))->trigger(); });
         }},
        {"the crew member's panel",
         [this](const QString& entry) {
             OpenBenFromTheFileDialog(entry, [this] { emit Main().pnlPilotName->Click(); });
         }},
    };
    for (const QString& administrator : {QString(), QStringLiteral("boss")}) {
        Database().Administrator()->SetPassword(administrator);
        for (const auto& road : roads) {
            const QString what =
                QString::fromLatin1(road.road) + QStringLiteral(", administrator's password '") + administrator + u'\'';
            askedFor.clear();
            // Each road starts from a crew member without a password, and Ben refused first stays out.
            OpenAliceWithoutAPrompt();
            road.open(QString());
            EXPECT_EQ(askedFor, QStringList{"Enter Password - " + kBen}) << what.toStdString();
            EXPECT_NE(Shown(), kBen) << what.toStdString();
            // Then let in with his own password.
            OpenAliceWithoutAPrompt();
            road.open(QStringLiteral("demo"));
            EXPECT_EQ(Shown(), kBen) << what.toStdString();
            EXPECT_FALSE(Main().Controller().UsedAdminPassword()) << what.toStdString();
            summary.reset();
        }
    }
}

TEST_F(CrewPasswordRoadsTest, ChangePasswordRefusesAWrongOldPasswordWhetherOrNotTheAdministratorHasOne) {
    for (const QString& administrator : {QString(), QStringLiteral("boss")}) {
        Database().Administrator()->SetPassword(administrator);
        OpenAliceWithoutAPrompt();
        OpenBenFromTheFileDialog(QStringLiteral("demo"), [this] { Main().mnuOpen->trigger(); });
        ASSERT_EQ(Shown(), kBen);
        prompts->AnswerModal([](QDialog& dialog) {
            auto& change = static_cast<frmSecurity&>(dialog);
            change.txt(2)->setText(QStringLiteral("hijack"));
            change.txt(3)->setText(QStringLiteral("hijack"));
            change.cmdOK->click();
            if (change.isVisible()) change.cmdCancel->click();
        });
        prompts->AnswerMessage(kytOK);
        Main().mnuChangePassword->trigger();
        EXPECT_EQ(prompts->Records().back().text, "The original password is incorrect, please try again.");
        const auto ben = Database().Pilots()->Item(kBen);
        EXPECT_TRUE(ben->PasswordMatches(QStringLiteral("demo"))) << administrator.toStdString();
        EXPECT_FALSE(ben->PasswordMatches(QStringLiteral("hijack"))) << administrator.toStdString();
    }
}

// Another program, a process of its own, renames Ben away (or deletes him) and makes a new Ben with a password and a
// remark of his own.
void RemakeBenElsewhere(const QString& folder, bool rename) {
    const pid_t other = fork();
    if (other == 0) {
        int status = 1;
        try {
            kytdb::KytDatabase database;
            database.OpenDatabase(folder);
            if (rename) {
                database.Pilots()->Rename(kBen, QStringLiteral("Ben Away"));
            } else {
                database.Pilots()->Delete(database.Pilots()->Item(kBen));
            }
            const auto ben = database.Pilots()->Add(kBen);
            ben->setPassword(QStringLiteral("new"));
            ben->Save();
            ben->Days()->Item(45000.0)->setRemarks(QStringLiteral("the new Ben's"));
            database.CloseDatabase();
            status = 0;
        } catch (...) {
        }
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::map<QString, std::string> BensFiles(const QString& folder) {
    std::map<QString, std::string> bens;
    for (const auto& [name, bytes] : kyttest::TreeBytes(folder, false)) {
        if (name.startsWith(kBen + u'.')) bens[name] = bytes;
    }
    return bens;
}

// The windows' roads from a crew summary read before another program renamed or deleted Ben and made a new Ben: each
// is refused before any password is asked, telling what became of the Ben read and never to try again, with nothing
// held while the message waits, and changes none of the new Ben's files; the summary then lists the folder as read
// again, Ben's row still selected, and the new Ben's own password opens him. Each road in a folder of its own, Ben
// renamed or deleted.
class StaleCrewMemberRoadsTest : public CrewPasswordRoadsTest,
                                 public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(StaleCrewMemberRoadsTest, NoWindowActsOnANewCrewMemberOfTheNameFromWhatItRead) {
    const auto& [rename, index] = GetParam();
    const QString happened =
        (rename ? u'\'' + kBen + QStringLiteral("' was renamed 'Ben Away' in another program")
                : u'\'' + kBen + QStringLiteral("' was deleted in another program, or their files replaced there")) +
        QStringLiteral("; the name '") + kBen + QStringLiteral("' now holds a crew member made there");
    const struct {
        const char* road;
        std::function<void()> run;
        QString told;
    } roads[] = {
        {"the crew summary's Delete",
         [this] {
             prompts->AnswerMessage(kytYes);
             prompts->AnswerMessage(kytOK);
             summary->DeleteSelectedPilot();
         },
         u'\'' + kBen + QStringLiteral("' was not deleted: ") + happened},
        {"the crew summary's Open",
         [this] {
             prompts->AnswerMessage(kytOK);
             summary->OpenSelectedPilot();
         },
         happened},
        {"File > Open",
         [this] {
             prompts->AnswerOpenFile(DataFolder() + kBen + QStringLiteral(".60D"));
             prompts->AnswerMessage(kytOK);
             Main().mnuOpen->trigger();
         },
         happened},
        {"the crew summary's Change Password",
         [this] {
             prompts->AnswerMessage(kytOK);
             summary->mnuChangePilotPassword->trigger();
         },
         happened},
    };
    const auto& road = roads[index];
    SCOPED_TRACE(std::string(rename ? "renamed" : "deleted") + ", then " + road.road);
    OpenAliceWithoutAPrompt();
    summary = std::make_unique<frmPilotSum>();
    summary->Form_Load();
    RemakeBenElsewhere(DataFolder(), rename);
    const auto before = BensFiles(DataFolder());
    const size_t told = prompts->Records().size();
    QStringList heldWhileTold;
    prompts->WhileMessageShows([&](const PromptRequest&) {
        for (const QString& name : {kBen, QStringLiteral("Ben Away")}) {
            const QString lockFile = kytdb::CrewMemberLock::PathOf(DataFolder(), name);
            if (kytdb::LockFile::Look(lockFile) != kytdb::LockFile::State::Free) heldWhileTold << name;
        }
    });
    SelectBen();
    road.run();
    prompts->WhileMessageShows(nullptr);
    ASSERT_GT(prompts->Records().size(), told);
    EXPECT_EQ(prompts->Records().back().text, road.told);
    EXPECT_FALSE(road.told.contains(QStringLiteral("try again")));
    EXPECT_EQ(heldWhileTold, QStringList());
    EXPECT_EQ(askedFor, QStringList());
    EXPECT_NE(Shown(), kBen);
    EXPECT_EQ(BensFiles(DataFolder()), before);

    // The list as read again, without another refresh: the new Ben, and the one read under his new name. (File >
    // Open is the main window's, with the summary hidden, which comes back refilled.)
    if (index == 2) summary->RefreshList();
    const auto& grid = *summary->grdPilotSum;
    QStringList listed;
    for (int row = 1; row <= grid.RowCount(); ++row) listed << grid.CellText(row, 1);
    EXPECT_EQ(listed, rename ? QStringList({kAlice, QStringLiteral("Ben Away"), kBen}) : QStringList({kAlice, kBen}));
    EXPECT_EQ(summary->lblCrewCount->text(), SummaryColumns::CrewCountText(static_cast<int>(listed.size())));
    ASSERT_GT(grid.SelectedRow(), 0);
    EXPECT_EQ(grid.CellText(grid.SelectedRow(), 1), kBen);
    AnswerPassword(QStringLiteral("new"));
    summary->OpenSelectedPilot();
    ASSERT_EQ(Shown(), kBen);
    EXPECT_EQ(Main().Pilot()->Days()->Item(45000.0)->Remarks(), "the new Ben's");
}

INSTANTIATE_TEST_SUITE_P(RenamedOrDeletedElsewhere, StaleCrewMemberRoadsTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, 4)));
}  // namespace
