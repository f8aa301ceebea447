/*
 * Checks which files are passed to the desktop for opening and which message the user gets
 * otherwise. The tests write small files into the data folder, give the prompt recorder its
 * answers before each call, then compare the return value and the newest record. No real viewer is
 * started, since the recorder answers in the desktop's place.
 */
#include <QFile>

#include "kyt/app/DocumentOpener.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class DocumentOpenerTest : public kyttest::KytWidgetTest {};

// Being present is not enough: a folder is reported as not found, and run.sh exists but is refused
// for its type.
TEST_F(DocumentOpenerTest, OnlyAnExistingDocumentIsHandedToTheDesktop) {
    const QString document = DataFolder() + "manual.PDF";
    const QString program = DataFolder() + "run.sh";
    kyttest::WriteAll(document, "%PDF");
    kyttest::WriteAll(program, "#!/bin/sh\n");
    const struct {
        const char* what;
        QString path;
        const char* message;  // nullptr: handed on
    } cases[] = {
        {"document", document, nullptr},
        {"missing", DataFolder() + "gone.pdf", "The file '%1' could not be found."},
        {"folder", DataFolder(), "The file '%1' could not be found."},
        {"not a document", program,
         "There is no associated application for viewing the document '%1'. Please ensure the appropriate "
         "application is installed and then try again."},
    };
    for (const auto& c : cases) {
        // Each row prepares just the answer it should use up: an opened document for the first, a
        // message for the others.
        if (c.message == nullptr) prompts->AnswerOpenDocument(true);
        if (c.message != nullptr) prompts->AnswerMessage(kytOK);
        EXPECT_EQ(DocumentOpener::OpenDocument(nullptr, c.path), c.message == nullptr) << c.what;
        if (c.message != nullptr) {
            EXPECT_EQ(prompts->Records().back().text, QString::fromLatin1(c.message).arg(c.path)) << c.what;
            EXPECT_EQ(prompts->Records().back().icon, kytCritical) << c.what;
        }
    }
    // One of the four rows may reach the desktop; the refused ones must stop before that.
    EXPECT_EQ(prompts->RecordsOf(PromptKind::OpenDocument).size(), 1u);
}

TEST_F(DocumentOpenerTest, ADocumentWithoutAProgramForItSaysWhichProgramIsMissing) {
    const QString word = DataFolder() + "notice.docx";
    kyttest::WriteAll(word, "doc");
    // False stands for a desktop that could not open the file. The opener then shows a message
    // picked by extension, hence the second answer.
    prompts->AnswerOpenDocument(false);
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(DocumentOpener::OpenDocument(nullptr, word));
    EXPECT_EQ(prompts->Records().back().text,
              "A Microsoft Word or compatible viewer must be installed to view the Word document '" + word + "'.");
    // The extension counts in any letter case; a file without one is no document.
    const QString pdf = DataFolder() + "notice.PDF";
    const QString bare = DataFolder() + "notice";
    kyttest::WriteAll(pdf, "%PDF");
    kyttest::WriteAll(bare, "text");
    prompts->AnswerOpenDocument(false);
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(DocumentOpener::OpenDocument(nullptr, pdf));
    EXPECT_TRUE(prompts->Records().back().text.startsWith("Adobe Acrobat or PDF reader must be installed"));
    // No answer for opening is prepared this time, as a file without an extension is to be refused
    // before the desktop is asked.
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(DocumentOpener::OpenDocument(nullptr, bare));
    EXPECT_TRUE(prompts->Records().back().text.startsWith("There is no associated application"));
}

}  // namespace
