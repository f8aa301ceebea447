/*
 * Checks that the export command is enabled once a crew member is open, and that its dialog starts
 * with the data folder as export location.
 */
#include <QLineEdit>

#include "kyt/app/Main_module.h"
#include "kyt/transfer/frmDataExport.h"
#include "tests/kyt/mainwindow/MainWindowTest.h"

namespace {

using ExportDataCommandTest = kyttest::MainWindowTest;

TEST_F(ExportDataCommandTest, ExportDataOpensTheExportOfTheCrewMemberShown) {
    kyt::Main_module::setDataFolder(DataFolder());
    MakeCrewMember(QStringLiteral("Ann"));
    LoadWindow();
    const bool passwordChecked = true;
    ASSERT_TRUE(Controller().OpenPilot(QStringLiteral("Ann"), passwordChecked, false));
    // Filled while the dialog is open and compared after the trigger returns; if no dialog appears
    // it stays empty and the comparison fails.
    QString shown;
    prompts->AnswerModal([&shown](QDialog& dialog) {
        shown = dialog.objectName() + u' ' + static_cast<kyt::frmDataExport&>(dialog).txtExportLocation->text();
        dialog.reject();
    });
    EXPECT_TRUE(window->mnuFileDataExport->isEnabled());
    window->mnuFileDataExport->trigger();
    EXPECT_EQ(shown, QStringLiteral("frmDataExport ") + DataFolder());
}

}  // namespace
