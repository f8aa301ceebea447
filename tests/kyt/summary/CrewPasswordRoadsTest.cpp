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
#include "kyt/summary/frmPilotSum.h"
#include "kyt/toolkit/ClickablePanel.h"
#include "kytdb/api/Administrator.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/records/UserLicenceAgreement.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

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
        auto& grid = *summary->grdPilotSum;
        for (int row = 1; row <= grid.RowCount(); ++row) {
            if (grid.CellText(row, 1) == kBen) grid.setCurrentCell(row, 1);
        }
        summary->OpenSelectedPilot();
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

}  // namespace
