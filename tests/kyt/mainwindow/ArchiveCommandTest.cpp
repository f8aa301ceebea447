/*
 * Opens windows from the main window's menus and toolbar and checks that a remark still being
 * typed is stored before such a window appears. The scripted answers run while the modal window is
 * open, so what they read from the library is what that window would find. The archive test goes a
 * step further: it restores an older copy of the files and expects the main window to show the
 * restored day afterwards.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "kyt/app/Main_module.h"
#include "kyt/panes/RemarksPane.h"
#include "kyt/transfer/frmArchive.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/settings/PilotSettings.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"

namespace {

using ArchiveCommandTest = kyttest::MainWindowTest;

// The day shown may be replaced by a restore: it is stored before the window opens, and what the files then hold
// is what the main window shows after it.
TEST_F(ArchiveCommandTest, ARestoreAfterUnsavedEditsShowsTheRestoredDay) {
    kyt::Main_module::setDataFolder(DataFolder());
    MakeCrewMember(QStringLiteral("Ann"));
    auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
    settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
    settings->Save();
    LoadWindow();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
    // The day is asked from the controller, so the remarks written and read through the library
    // belong to the day on screen.
    const double day = Controller().WorkingDate();
    Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(day)->setRemarks(QStringLiteral("Backed up"));
    // The backup is a plain copy of the crew member's files, made after "Backed up" was stored and
    // before anything else is typed. It therefore holds the older remark that the restore has to
    // bring back.
    QTemporaryDir backup;
    for (const QString& name : QDir(DataFolder()).entryList({QStringLiteral("Ann.*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(DataFolder() + name, backup.filePath(name)));
    // The remark was written past the window, so the day is shown again before the user's typing
    // is imitated.
    ASSERT_TRUE(Controller().RedisplayWorkingDate());
    auto* remarks = dynamic_cast<kyt::RemarksPane*>(window->RemarksPane);
    ASSERT_NE(remarks, nullptr);
    remarks->txtRemarks->setText(QStringLiteral("Not backed up"));

    QString caption;
    // Queued before the command is triggered, because a modal window returns control only once it
    // is closed. The checks inside run while it is open.
    prompts->AnswerModal([&](QDialog& dialog) {
        auto& archive = static_cast<kyt::frmArchive&>(dialog);
        caption = archive.windowTitle();
        // At this moment the typed remark must already be in the library, though nobody saved the
        // day.
        EXPECT_EQ(Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(day)->Remarks(),
                  QStringLiteral("Not backed up"));
        archive.tabArchive->setCurrentIndex(kyt::frmArchive::kRestoreTab);
        archive.cmbRestoreFrom->setEditText(backup.path());
        // Turns off the question before overwriting, so the only message left to answer is the one
        // at the end.
        archive.chkPromptOnOverwriteRestore->setChecked(false);
        prompts->AnswerMessage(kyt::kytOK);
        archive.cmdRestore->click();
        archive.cmdClose->click();
    });
    window->mnuArchive->trigger();
    EXPECT_EQ(caption, QStringLiteral("Archive / Transfer Data - Ann"));
    EXPECT_EQ(prompts->RecordsOf(kyt::PromptKind::Message).back().text,
              QStringLiteral("The archiving has been successfully completed."));
    // The pane is read after the window has closed: the main window has to reload the day, or it
    // would still show the typed text and could store it over the restored files.
    EXPECT_EQ(remarks->txtRemarks->text(), QStringLiteral("Backed up"));
}

}  // namespace

namespace {

using StoreFirstCommandTest = kyttest::MainWindowTest;

// The commands whose windows read the crew member's stored data store the day shown first: a remark typed and not
// yet stored is in the files when the window opens.
TEST_F(StoreFirstCommandTest, TheSummaryOfExperienceAndTheExportStoreTheDayShownFirst) {
    kyt::Main_module::setDataFolder(DataFolder());
    MakeCrewMember(QStringLiteral("Ann"));
    auto settings = Database().Pilots()->Item(QStringLiteral("Ann"))->Settings();
    settings->setLastEntryDate(kytdb::OleDate::FromDate(QDate(2024, 3, 10)));
    settings->setPastExperienceReferenceDate(kytdb::OleDate::FromDate(QDate(2024, 3, 1)));
    settings->Save();
    LoadWindow();
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), true, false));
    const double day = Controller().WorkingDate();
    auto* remarks = dynamic_cast<kyt::RemarksPane*>(window->RemarksPane);
    ASSERT_NE(remarks, nullptr);
    // Two of these lead to the same summary, by menu and by toolbar button, and both ways have to
    // store first.
    const std::vector<std::pair<const char*, QAction*>> commands{
        {"View > Summary of Experience", window->mnuSummaryOfExperience},
        {"the summary's toolbar button", window->ToolbarButton(QStringLiteral("AircraftCheck"))},
        {"File > Export Data", window->mnuFileDataExport},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        // The text differs per command, so a remark stored in an earlier round cannot pass for
        // this one.
        const QString typed = QStringLiteral("Typed before ") + QString::fromLatin1(what);
        remarks->txtRemarks->setText(typed);
        QString stored;
        prompts->AnswerModal([&](QDialog& dialog) {
            stored = Database().Pilots()->Item(QStringLiteral("Ann"))->Days()->Item(day)->Remarks();
            // Closes the window without using it; only the state at its opening matters.
            dialog.reject();
        });
        command->trigger();
        // The text stays empty when no window opened at all, so this also proves that the command
        // showed one.
        EXPECT_EQ(stored, typed);
    }
}

}  // namespace
