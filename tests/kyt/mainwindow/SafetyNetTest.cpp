#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KYT_LEAK_CHECKS 1
#endif
#endif
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "kyt/mainwindow/LogbookTab.h"
#include "kyt/notifications/frmNotification.h"
#include "kyt/panes/RemarksPane.h"
#include "kyt/setup/frmAircraft.h"
#include "kyt/setup/frmGlobalOptions.h"
#include "kyt/setup/frmSetup.h"
#include "kyt/setup/frmSummaryItemSetup.h"
#include "kyt/transfer/frmArchive.h"
#include "kyt/transfer/frmDataExport.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"
#include "tests/kyt/support/FolderRefusingWrites.h"

using namespace kyt;
using kyttest::FolderRefusingWrites;

namespace {

// Qt's own event handling is built without exception cleanup: an error that unwinds through it to the net leaves
// a few of Qt's small objects behind, which the leak checker would count against the test.
class QtUnwindingLeaks {
public:
#ifdef KYT_LEAK_CHECKS
    QtUnwindingLeaks() {
        __lsan_disable();
    }
    ~QtUnwindingLeaks() {
        __lsan_enable();
    }
#endif
};

// How a case's folder fails: it refuses writes, or another program holds the lock of its shared files.
enum class Failure { RefusesWrites, SharedFilesLocked };

// Clicks as the user does: through the application, so that what the handler lets through meets the program's net.
void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the command as an event of its own, as a menu command or a timer runs.
void AsEvent(const std::function<void()>& command) {
    QMetaObject::invokeMethod(qApp, command, Qt::QueuedConnection);
    QApplication::processEvents();
}

// One window's command that writes, on a folder that fails: the window opens and takes what the user typed
// (`open`), the command runs (`command`, after answering any question of its own), and `kept` tells whether the
// typed values are still in the window. `folder` is where the command writes, the data folder unless given.
struct NetCase {
    const char* what;
    bool sharedFiles;
    std::function<std::shared_ptr<QWidget>()> open;
    std::function<void(QWidget&)> command;
    std::function<bool(QWidget&)> kept;
    std::function<QString()> folder = {};
    // The answers to the command's own questions, before the error is told.
    std::vector<MsgBoxResult> questions = {};
    // The answer to the message that tells the error: OK, or No where it asks whether to go on without the change.
    MsgBoxResult told = kytOK;
};

// The main window on crew member Ann, with a stored logbook entry on the working date (10 March 2024).
class SafetyNetTest : public kyttest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const double day = kytdb::OleDate::FromDate(QDate(2024, 3, 10));
        MakeAnnFlyingOn(day, {day});
    }

    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }

    // The main window shown on Ann's day, a remark typed on its "Day Hours" tab.
    std::shared_ptr<QWidget> OpenMainWindow(int tab, bool typeRemark = true) {
        LoadWindow();
        EXPECT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
        Controller().setUsedAdminPassword(true);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (typeRemark) Remarks()->setText(QStringLiteral("typed remark"));
        window->ShowTab(tab);
        return std::shared_ptr<QWidget>(window.get(), [](QWidget*) {});
    }
    QLineEdit* Remarks() { return dynamic_cast<RemarksPane&>(*window->RemarksPane).txtRemarks; }
    bool RemarkKept() { return Remarks()->text() == QStringLiteral("typed remark"); }

    // The aircraft register with its one stored row's type retyped.
    static std::shared_ptr<QWidget> OpenRegister() {
        auto dialog = std::make_shared<frmAircraft>();
        dialog->show();
        TypeInRegister(*dialog);
        return dialog;
    }
    static void TypeInRegister(frmAircraft& dialog) {
        dialog.grdAircraft->setCellText(RegisterRow(dialog), 1, QStringLiteral("C182"));
        dialog.grdAircraft->setCurrentCell(RegisterRow(dialog), 1);
    }
    static int RegisterRow(frmAircraft& dialog) {
        for (int row = 1; row <= dialog.grdAircraft->RowCount(); ++row)
            if (dialog.grdAircraft->CellText(row, 2) == QStringLiteral("VH-SGL")) return row;
        return 0;
    }
    static bool RegisterKept(QWidget& window) {
        auto& dialog = static_cast<frmAircraft&>(window);
        return dialog.isVisible() && dialog.grdAircraft->CellText(RegisterRow(dialog), 1) == QStringLiteral("C182");
    }

    // The register opened modally by a command of the main window (the next prompt): OK is pressed in it, and
    // whether the window stayed open with what was typed is noted before it is cancelled.
    void AnswerRegisterWithOK() {
        prompts->AnswerModal([this](QDialog& dialog) {
            auto& register_ = static_cast<frmAircraft&>(dialog);
            TypeInRegister(register_);
            // The row that the logbook's quick entry adds needs its type.
            const int last = register_.grdAircraft->RowCount();
            if (register_.grdAircraft->CellText(last, 1).isEmpty())
                register_.grdAircraft->setCellText(last, 1, QStringLiteral("PA31"));
            Click(register_.cmdOK);
            m_modalKept = RegisterKept(register_);
            register_.reject();
        });
    }

    std::vector<NetCase> Cases();

    // Runs the case on its failing folder and checks what the net promises.
    void Check(const NetCase& c, Failure failure) {
        // Each case answers its own prompts.
        prompts = std::make_shared<kyttest::ScriptedPromptService>();
        prompts->SetNow(StartTime());
        PromptService::Install(prompts);
        const auto opened = c.open();
        ASSERT_TRUE(opened);
        const QString folder = c.folder ? c.folder() : DataFolder();
        const std::size_t before = prompts->RecordsOf(PromptKind::Message).size();
        {
            std::unique_ptr<FolderRefusingWrites> refusing;
            std::unique_ptr<kytdb::LockFile> lock;
            if (failure == Failure::RefusesWrites) {
                refusing = std::make_unique<FolderRefusingWrites>(folder);
            } else {
                lock = std::make_unique<kytdb::LockFile>(QDir(folder).filePath(kytdb::SharedFilesLock::FileName()));
                ASSERT_EQ(lock->Take(), kytdb::LockFile::State::Held);
            }
            for (MsgBoxResult answer : c.questions) prompts->AnswerMessage(answer);
            prompts->AnswerMessage(c.told);
            const QtUnwindingLeaks unwinding;
            c.command(*opened);
        }
        const auto messages = prompts->RecordsOf(PromptKind::Message);
        std::vector<PromptRequest> errors;
        for (std::size_t i = before; i < messages.size(); ++i)
            if (messages[i].icon == kytCritical || messages[i].icon == kytExclamation) errors.push_back(messages[i]);
        EXPECT_EQ(errors.size(), 1u) << "the error is told once";
        EXPECT_TRUE(prompts->PendingAnswers().isEmpty()) << prompts->PendingAnswers().join(u',').toStdString();
        EXPECT_TRUE(c.kept(*opened)) << "what was typed stays in the window";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no hourglass left, after a wait for the lock too";
        bool running = false;
        AsEvent([&running] { running = true; });
        EXPECT_TRUE(running) << "the program goes on";
        window.reset();
    }

    bool m_modalKept = false;
    QTemporaryDir output;
};

std::vector<NetCase> SafetyNetTest::Cases() {
    const auto mainWindowKept = [this](QWidget& w) { return w.isVisible() && RemarkKept(); };
    return {
        {"main window Save", false, [this] { return OpenMainWindow(0); },
         [this](QWidget&) { AsEvent([this] { window->mnuSave->trigger(); }); }, mainWindowKept},
        {"main window Close",
         false,
         [this] { return OpenMainWindow(0); },
         [](QWidget& w) { w.close(); },
         mainWindowKept,
         {},
         {},
         kytNo},
        {"logbook tab Delete key",
         false,
         [this] { return OpenMainWindow(1); },
         [this](QWidget&) {
             window->grdLogbook->setCurrentCell(1, 3);
             QTest::keyClick(window->grdLogbook->View(), Qt::Key_Delete);
         },
         [this](QWidget& w) { return w.isVisible() && RemarkKept() && window->grdLogbook->RowCount() == 1; },
         {},
         {kytYes}},
        {"logbook tab Delete button",
         false,
         [this] { return OpenMainWindow(1); },
         [this](QWidget&) {
             window->grdLogbook->setCurrentCell(1, 3);
             Click(window->cmdLogbookDelete);
         },
         [this](QWidget& w) { return w.isVisible() && window->grdLogbook->RowCount() == 1; },
         {},
         {kytYes}},
        {"aircraft register OK", true, [] { return OpenRegister(); },
         [](QWidget& w) { Click(static_cast<frmAircraft&>(w).cmdOK); }, RegisterKept},
        {"aircraft register close box", true, [] { return OpenRegister(); }, [](QWidget& w) { w.close(); },
         RegisterKept},
        {"aircraft register Delete",
         true,
         [this] {
             auto spare = Database().Aircraft()->Add(QStringLiteral("VH-SPR"));
             spare->setTheType(QStringLiteral("C182"));
             spare->Save();
             return OpenRegister();
         },
         [](QWidget& w) {
             auto& dialog = static_cast<frmAircraft&>(w);
             for (int row = 1; row <= dialog.grdAircraft->RowCount(); ++row)
                 if (dialog.grdAircraft->CellText(row, 2) == QStringLiteral("VH-SPR"))
                     dialog.grdAircraft->setCurrentCell(row, 1);
             Click(dialog.cmdDelete);
         },
         RegisterKept,
         {},
         {kytYes}},
        {"aircraft register from Edit > Aircraft", false,
         [this] {
             AnswerRegisterWithOK();
             return OpenMainWindow(1, false);
         },
         [this](QWidget&) { AsEvent([this] { window->mnuAircraft->trigger(); }); },
         [this](QWidget& w) { return w.isVisible() && m_modalKept; }},
        {"aircraft register from the logbook's quick entry", false,
         [this] {
             prompts->AnswerMessage(kytYes);
             AnswerRegisterWithOK();
             return OpenMainWindow(1, false);
         },
         [this](QWidget&) {
             ASSERT_TRUE(window->grdLogbook->StartEdit(1, 3));
             auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
             if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget())) editor = combo->lineEdit();
             ASSERT_NE(editor, nullptr);
             editor->setText(QStringLiteral("VH-NEW"));
             window->grdLogbook->CommitEdit();
         },
         [this](QWidget& w) { return w.isVisible() && m_modalKept; }},
        {"setup OK", false,
         [this] {
             auto dialog = std::make_shared<frmSetup>();
             dialog->Initialize(Ann(), true);
             dialog->show();
             return dialog;
         },
         [](QWidget& w) { Click(static_cast<frmSetup&>(w).cmdOK); }, [](QWidget& w) { return w.isVisible(); }},
        {"options OK", false,
         [] {
             auto dialog = std::make_shared<frmGlobalOptions>();
             dialog->show();
             return dialog;
         },
         [](QWidget& w) { Click(static_cast<frmGlobalOptions&>(w).cmdOK); }, [](QWidget& w) { return w.isVisible(); }},
        {"summary columns OK", false,
         [] {
             auto dialog = std::make_shared<frmSummaryItemSetup>();
             dialog->Form_Load();
             dialog->show();
             dialog->grdSummaryItemsSetup->setCellChecked(1, 2, false);
             return dialog;
         },
         [](QWidget& w) { Click(static_cast<frmSummaryItemSetup&>(w).cmdOK); },
         [](QWidget& w) {
             auto& dialog = static_cast<frmSummaryItemSetup&>(w);
             return dialog.isVisible() && dialog.grdSummaryItemsSetup->RowCount() > 0 &&
                    !dialog.grdSummaryItemsSetup->CellChecked(1, 2);
         }},
        {"notification OK", false,
         [this] {
             auto dialog = std::make_shared<frmNotification>();
             dialog->Load(Database().Notifications()->Add());
             dialog->show();
             dialog->cmbTitle->setEditText(QStringLiteral("Fuel policy"));
             dialog->optMemo->click();
             dialog->txtMemo->setPlainText(QStringLiteral("Read it."));
             return dialog;
         },
         [](QWidget& w) { Click(static_cast<frmNotification&>(w).cmdOK); },
         [](QWidget& w) {
             auto& dialog = static_cast<frmNotification&>(w);
             return dialog.isVisible() && dialog.txtMemo->toPlainText() == QStringLiteral("Read it.");
         }},
        {"archive Backup", false,
         [this] {
             auto dialog = std::make_shared<frmArchive>();
             dialog->setPilotToArchive(QStringLiteral("Ann"));
             dialog->show();
             dialog->cmbBackupTo->setEditText(output.path());
             return dialog;
         },
         [](QWidget& w) { Click(static_cast<frmArchive&>(w).cmdBackup); },
         [this](QWidget& w) {
             auto& dialog = static_cast<frmArchive&>(w);
             return dialog.isVisible() && dialog.cmbBackupTo->currentText() == output.path();
         },
         [this] { return output.path(); }},
        {"export Export", false,
         [this] {
             auto dialog = std::make_shared<frmDataExport>();
             dialog->Initialize(Ann());
             dialog->show();
             dialog->txtExportLocation->setText(output.filePath(QStringLiteral("times.csv")));
             return dialog;
         },
         [](QWidget& w) { Click(static_cast<frmDataExport&>(w).cmdExport); },
         [this](QWidget& w) {
             auto& dialog = static_cast<frmDataExport&>(w);
             return dialog.isVisible() && dialog.txtExportLocation->text() == output.filePath("times.csv");
         },
         [this] { return output.path(); }},
    };
}

TEST_F(SafetyNetTest, ACommandThatCannotWriteIsToldOnceAndTheWindowKeepsWhatWasTyped) {
    for (const NetCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Check(c, Failure::RefusesWrites);
    }
}

// Another program that holds the shared files' lock past the wait, for the aircraft register's commands: each waits
// some seconds, and the other windows' saves of shared files meet the same error as a refused write.
TEST_F(SafetyNetTest, ACommandOnTheSharedFilesWhileAnotherProgramHoldsThemIsToldOnce) {
    for (const NetCase& c : Cases()) {
        if (!c.sharedFiles) continue;
        SCOPED_TRACE(c.what);
        Check(c, Failure::SharedFilesLocked);
    }
}

}  // namespace
