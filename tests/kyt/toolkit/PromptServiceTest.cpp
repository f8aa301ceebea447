#include "kyt/toolkit/PromptService.h"

#include <gtest/gtest-spi.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include "kyt/toolkit/QtPromptService.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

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

// A name typed without a suffix gets its filter's, as QFileDialog::setDefaultSuffix gives it, whichever service
// answered: a PDF export typed "day-record" writes "day-record.pdf", which a viewer offers to open.
TEST_F(PromptServiceTest, ANameChosenToSaveToWithoutASuffixGetsItsFiltersOne) {
    const struct {
        const char* filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"PDF files (*.pdf)", "/tmp/day-record", "/tmp/day-record.pdf"},
        {"HTML files (*.html *.htm)", "/tmp/day-record", "/tmp/day-record.html"},
        {"Text (*.csv);;All (*)", "/tmp/crew", "/tmp/crew.csv"},
        {"*.txt", "/tmp/notes", "/tmp/notes.txt"},
        // A dot in the name is a suffix typed, as in QFileDialog; one in a folder's name is not.
        {"PDF files (*.pdf)", "/tmp/day-record.PDF", "/tmp/day-record.PDF"},
        {"PDF files (*.pdf)", "/tmp/notes.txt", "/tmp/notes.txt"},
        {"PDF files (*.pdf)", "/tmp/v1.2/day-record", "/tmp/v1.2/day-record.pdf"},
        // No one suffix in the filter, or no file named (a folder): as typed.
        {"All (*)", "/tmp/day-record", "/tmp/day-record"},
        {"Crew files (*.60?)", "/tmp/Ann", "/tmp/Ann"},
        {"", "/tmp/day-record", "/tmp/day-record"},
        {"PDF files (*.pdf)", "", ""},
        {"PDF files (*.pdf)", "/tmp", "/tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
        prompts->AnswerSaveFile(QString::fromUtf8(c.typed));
        EXPECT_EQ(Prompts().GetSaveFileName(nullptr, "Export PDF", "/tmp", QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.saved));
    }
    // Printed to a file, the PDF gets its suffix too; a printer that writes no file is left as it is.
    QPrinter printer;
    prompts->AnswerPrintToFile("/tmp/day-record");
    EXPECT_TRUE(Prompts().PrintDialog(printer, nullptr, "Print"));
    EXPECT_EQ(printer.outputFileName(), "/tmp/day-record.pdf");
    QPrinter toPrinter;
    prompts->AnswerPrint(true);
    EXPECT_TRUE(Prompts().PrintDialog(toPrinter, nullptr, "Print"));
    EXPECT_EQ(toPrinter.outputFileName(), "");
}

// The dialog asked before it replaced the file named as typed; a file that the suffix names is replaced only when the
// user says so, and No asks for the name again, from the one with its suffix.
TEST_F(PromptServiceTest, AFileThatTheSuffixNamesIsReplacedOnlyWhenTheUserSaysSo) {
    QTemporaryDir dir;
    const QString typed = QDir(dir.path()).filePath("day-record");
    kyttest::WriteAll(typed + ".pdf", "kept");
    const QString question = "'" + typed + ".pdf' already exists. Replace it?";
    prompts->AnswerSaveFile(typed);
    prompts->AnswerMessage(kytNo);
    prompts->AnswerSaveFile(typed + "-2");
    EXPECT_EQ(Prompts().GetSaveFileName(nullptr, "Export PDF", dir.path(), "PDF files (*.pdf)"), typed + "-2.pdf");
    const auto dialogs = prompts->RecordsOf(PromptKind::SaveFile);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].detail, typed + ".pdf");
    const auto asked = prompts->RecordsOf(PromptKind::Message);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, question);
    EXPECT_EQ(asked[0].title, "Export PDF");
    EXPECT_EQ(asked[0].defaultButton, 2);
    prompts->AnswerSaveFile(typed);
    prompts->AnswerMessage(kytYes);
    EXPECT_EQ(Prompts().GetSaveFileName(nullptr, "Export PDF", dir.path(), "PDF files (*.pdf)"), typed + ".pdf");
    // The same for a print to a file: No shows the print dialog again, Cancel there prints nothing.
    QPrinter printer;
    prompts->AnswerPrintToFile(typed);
    prompts->AnswerMessage(kytNo);
    prompts->AnswerPrint(false);
    EXPECT_FALSE(Prompts().PrintDialog(printer, nullptr, "Print"));
    EXPECT_EQ(prompts->RecordsOf(PromptKind::Message).back().text, question);
    EXPECT_EQ(kyttest::ReadAll(typed + ".pdf"), "kept");
}

// The program's own dialog adds the suffix itself, before its question on a file it would replace.
TEST_F(PromptServiceTest, TheProgramsSaveDialogAddsTheSuffixToANameTypedWithoutOne) {
    QTemporaryDir dir;
    PromptService::Install(std::make_shared<QtPromptService>());
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        shown = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name != nullptr) name->setText("day-record");
        // As its Save button does: QFileDialog::accept, reached through the base.
        static_cast<QDialog*>(dialog)->accept();
    });
    const QString chosen =
        Prompts().GetSaveFileName(nullptr, "Export PDF", QDir(dir.path()).filePath("Report.pdf"), "PDF files (*.pdf)");
    PromptService::Install(prompts);
    EXPECT_EQ(shown, QDir(dir.path()).absolutePath());
    EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("day-record.pdf"));
}

}  // namespace
