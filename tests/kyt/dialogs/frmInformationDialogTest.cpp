/*
 * Checks the information window: the icons chosen by its style, its text as plain text or
 * Markdown, the ways to close it and its layout when resized. Initialize comes first in each test
 * and sets title, text, style and format. Icons and text can then be read without showing the
 * window, while closing is tested through ShowModal with a queued handler and the layout on the
 * shown window.
 */
#include "kyt/dialogs/frmInformationDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "kyt/toolkit/PromptService.h"
#include "kyt/toolkit/Twips.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

class frmInformationDialogTest : public kyttest::KytWidgetTest {};

TEST_F(frmInformationDialogTest, TheStyleChoosesTheIcons) {
    struct Case {
        int32_t style;
        bool info;
        bool warning;
    };
    // The style is read by its bits: 64 gives the information icon, and 16 or 32, alone or
    // together as 48, the warning icon. So 80, which is 64 + 16, shows both, and 0 shows neither.
    const std::vector<Case> cases{{64, true, false}, {48, false, true}, {16, false, true},
                                  {32, false, true}, {0, false, false}, {80, true, true}};
    for (const Case& c : cases) {
        frmInformationDialog dialog;
        dialog.Initialize("Information", "text", c.style, kytPlainText);
        EXPECT_EQ(dialog.imgInfo->isVisibleTo(&dialog), c.info) << c.style;
        EXPECT_EQ(dialog.imgWarning->isVisibleTo(&dialog), c.warning) << c.style;
    }
}

TEST_F(frmInformationDialogTest, PlainTextShowsAsWrittenAndMarkdownFormatted) {
    frmInformationDialog plain;
    plain.Initialize("Flight Total", "**Not bold**\r\n  _plain_", kytInformation, kytPlainText);
    EXPECT_EQ(plain.windowTitle(), "Flight Total");
    // The Markdown signs and the leading blanks stay in plain text. The pair \r\n counts as one
    // line break and comes back as \n.
    EXPECT_EQ(plain.rtbInfo->toPlainText(), "**Not bold**\n  _plain_");

    frmInformationDialog formatted;
    formatted.Initialize("Warning", "Rule\r\n  **(a)** at base\r\n    _see 5.1_", kytExclamation, kytMarkdown);
    // The signs and the leading blanks are gone from the text; the indentation is kept as a margin
    // of the paragraph instead.
    EXPECT_EQ(formatted.rtbInfo->toPlainText(), "Rule\n(a) at base\nsee 5.1");
    // Blocks count from 0, so this is the line "(a) at base". Its two leading blanks became a left
    // margin of 300 twips, which is 20 pixels at 15 twips each.
    const QTextBlock second = formatted.rtbInfo->document()->findBlockByNumber(1);
    EXPECT_EQ(Twips::FromPixels(static_cast<int>(second.blockFormat().leftMargin())), 300);
    Screenshot(formatted, "frmInformationDialog");
}

TEST_F(frmInformationDialogTest, AnotherFormatIsRefusedBeforeAnythingShows) {
    frmInformationDialog dialog;
    // Format 2 is neither of the two known ones, and Initialize throws for it. The code is cast
    // because 0x8004000E is too large for a positive int32_t.
    kyttest::ExpectKytError([&] { dialog.Initialize("Information", "text", 64, 2); }, static_cast<int32_t>(0x8004000E),
                            "Invalid argument Text format 2");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(frmInformationDialogTest, OkEnterEscapeAndSpaceCloseIt) {
    struct Case {
        const char* what;
        std::function<void(frmInformationDialog&)> close;
    };
    // The keys go to different widgets, as the focus may be in the text, on the button or on the
    // window. The window has to act on Return and Space even when the text box receives them
    // first.
    const std::vector<Case> cases{
        {"OK clicked", [](frmInformationDialog& d) { QTest::mouseClick(d.cmdOk, Qt::LeftButton); }},
        {"Enter", [](frmInformationDialog& d) { QTest::keyClick(d.rtbInfo, Qt::Key_Return); }},
        {"Escape", [](frmInformationDialog& d) { QTest::keyClick(d.cmdOk, Qt::Key_Escape); }},
        {"Space in the text", [](frmInformationDialog& d) { QTest::keyClick(d.rtbInfo->viewport(), Qt::Key_Space); }},
        {"Space on the window", [](frmInformationDialog& d) { QTest::keyClick(&d, Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        frmInformationDialog dialog;
        dialog.Initialize("Information", "text", 64, kytPlainText);
        // The handler may refer to the local dialog and case because ShowModal runs it before it
        // returns.
        prompts->AnswerModal([&](QDialog&) { c.close(dialog); });
        // Each way of closing gives Accepted, even Escape, which a plain QDialog turns into
        // Rejected.
        EXPECT_EQ(Prompts().ShowModal(dialog), QDialog::Accepted) << c.what;
        EXPECT_FALSE(dialog.isVisible()) << c.what;
    }
    // A modal window is recorded with its class name as the text and its window title as the
    // title.
    EXPECT_EQ(prompts->Records().back().text, "frmInformationDialog");
    EXPECT_EQ(prompts->Records().back().title, "Information");
}

TEST_F(frmInformationDialogTest, WideningMovesTheBandAndTheButtonButNotTheIcons) {
    frmInformationDialog dialog;
    dialog.Initialize("Information", "text", 80, kytPlainText);
    dialog.show();
    EXPECT_EQ(Twips::WindowWidth(dialog), 9315);
    EXPECT_EQ(Twips::Geometry(*dialog.rtbInfo), (Twips::Rect{900, 300, 8235, 5055}));
    // Widened by 67 pixels (1005 twips), then heightened as much.
    Twips::SetWindowSize(dialog, 10320, 6255);
    // The window grew from 9315 to 10320 twips, by 1005, and the text box by the same amount: 8235
    // + 1005 = 9240.
    EXPECT_EQ(Twips::Geometry(*dialog.rtbInfo).width, 9240);
    EXPECT_EQ(Twips::Geometry(*dialog.picBottomBanner).width, 10440);
    EXPECT_EQ(Twips::Geometry(*dialog.cmdOk).left, 8925);
    EXPECT_EQ(Twips::Geometry(*dialog.imgInfo).left, 60);
    EXPECT_EQ(Twips::Geometry(*dialog.imgWarning).left, 120);
    Twips::SetWindowSize(dialog, 10320, 7260);
    // The height grew from 6255 to 7260, again by 1005, so the text box goes from 5055 to 6060 and
    // the band moves down with the lower edge.
    EXPECT_EQ(Twips::Geometry(*dialog.rtbInfo).height, 6060);
    EXPECT_EQ(Twips::Geometry(*dialog.picBottomBanner).top, 6525);
}

}  // namespace
