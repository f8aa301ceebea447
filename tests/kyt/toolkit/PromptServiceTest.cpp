#include "kyt/toolkit/PromptService.h"

#include <gtest/gtest-spi.h>
#include <QDialog>
#include <QPrinter>

#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

class PromptServiceTest : public kyttest::KytWidgetTest {};

TEST_F(PromptServiceTest, EveryPromptIsRecordedAndAnsweredFromTheScript) {
    prompts->AnswerMessage(kytNo);
    prompts->AnswerInput(QString("Carol"));
    prompts->AnswerInput(std::nullopt);
    prompts->AnswerSaveFile("/tmp/export.csv");
    prompts->AnswerPrint(true);
    EXPECT_EQ(Prompts().MsgBox("Delete it?", kytYesNo | kytQuestion | kytDefaultButton2, "Logbook"), kytNo);
    EXPECT_EQ(Prompts().InputBox("New name:", "", "Alice"), QString("Carol"));
    EXPECT_EQ(Prompts().InputBox("New name:"), std::nullopt);
    EXPECT_EQ(Prompts().GetSaveFileName(nullptr, "Export", "/tmp", "Text (*.csv)"), "/tmp/export.csv");
    QPrinter printer;
    EXPECT_TRUE(Prompts().PrintDialog(printer, nullptr, "Logbook"));

    const auto& records = prompts->Records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].text, "Delete it?");
    EXPECT_EQ(records[0].title, "Logbook");
    EXPECT_EQ(records[0].icon, kytQuestion);
    EXPECT_EQ(records[0].buttons, kytYesNo);
    EXPECT_EQ(records[0].defaultButton, 2);
    // No title of its own: the program's.
    EXPECT_EQ(records[1].title, "Kyt");
    EXPECT_EQ(records[1].detail, "Alice");
    EXPECT_EQ(records[3].filter, "Text (*.csv)");
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Input).size(), 2u);
}

TEST_F(PromptServiceTest, TheClockIsTheTests) {
    EXPECT_EQ(Prompts().Now(), StartTime());
    prompts->SetNow(StartTime().addDays(1));
    EXPECT_EQ(Prompts().Now().date(), QDate(2024, 3, 16));
}

TEST_F(PromptServiceTest, AnUnexpectedPromptFailsTheTestAndIsCancelledAtOnce) {
    MsgBoxResult result = kytOK;
    EXPECT_NONFATAL_FAILURE(result = Prompts().MsgBox("Save changes?", kytYesNoCancel), "unexpected prompt");
    EXPECT_EQ(result, kytCancel);
    prompts->AnswerFolder("/tmp");
    std::optional<QString> typed;
    EXPECT_NONFATAL_FAILURE(typed = Prompts().InputBox("Password:"), "the script answers a folder dialog next");
    EXPECT_EQ(typed, std::nullopt);
    EXPECT_EQ(Prompts().BrowseForFolder(nullptr, "Folder"), "/tmp");
}

TEST_F(PromptServiceTest, AModalWindowThatIsNeverAnsweredFailsInsteadOfHanging) {
    QDialog dialog;
    dialog.setObjectName("frmForgotten");
    prompts->SetModalTimeoutMs(100);
    prompts->AnswerModal(nullptr);
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = Prompts().ShowModal(dialog), "the script never closed the modal window");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // With no answer at all the window is not even shown.
    EXPECT_NONFATAL_FAILURE(result = Prompts().ShowModal(dialog), "unexpected prompt: modal window \"frmForgotten\"");
    EXPECT_EQ(result, QDialog::Rejected);
}

}  // namespace
