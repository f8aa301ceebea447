/*
 * Compares converted markdown with the exact RTF expected, then renders RTF into a QTextDocument
 * and checks what a reader would see. The first test looks at the conversion alone; the later ones
 * read the rendered document back, chiefly through Paragraphs. Text that a user typed goes through
 * EscapeText before it joins the markdown and is converted, so its marks show as characters while
 * those around it still format.
 */
#include "kyt/toolkit/MarkdownToRTF.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "kyt/toolkit/RtfRenderer.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

TEST(MarkdownToRTFTest, ConvertFollowsItsStepsInOrder) {
    struct Case {
        const char* what;
        QString markdown;
        QString rtf;
    };
    // After a line break two leading spaces give \li300 and four give \li600; spaces beyond that
    // stay as text. Six spaces thus become \li600 and two kept spaces, three become \li300 and
    // one, and the extra space in the expected string ends the control word. The \li0 after an
    // inner \par clears the previous indent, which is how E returns to the margin.
    const std::vector<Case> cases{
        {"the three-line example", "Rule\r\n  **(a)** at base\r\n    _see 5.1_",
         "{Rule\\par\\li0 \\li300 {\\b (a)} at base\\par\\li0 \\li600 {\\i see 5.1}\\par}"},
        {"two bold ranges on one line", "**a**b**c**", "{{\\b a}b{\\b c}\\par}"},
        {"four asterisks stay", "x****y", "{x****y\\par}"},
        {"a lone bold mark stays", "a ** b", "{a ** b\\par}"},
        {"an unpaired underscore stays", "file_name", "{file_name\\par}"},
        {"an underscore pairs across lines", "a_b and\r\nc_d", "{a{\\i b and\\par\\li0 c}d\\par}"},
        {"bold across lines", "**one\r\ntwo**", "{{\\b one\\par\\li0 two}\\par}"},
        {"six spaces keep two", "x\r\n      y", "{x\\par\\li0 \\li600   y\\par}"},
        {"three spaces keep one", "x\r\n   y", "{x\\par\\li0 \\li300  y\\par}"},
        {"nested indents", "A\r\n  B\r\n    C\r\n  D\r\nE",
         "{A\\par\\li0 \\li300 B\\par\\li0 \\li600 C\\par\\li0 \\li300 D\\par\\li0 E\\par}"},
        {"a first line keeps its spaces", "  x", "{  x\\par}"},
        {"a lone line feed is no break", "a\nb", "{a\nb\\par}"},
        {"backslashes and braces are escaped", "a\\b{c}", "{a\\\\b\\{c\\}\\par}"},
        {"empty", "", "{\\par}"},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkdownToRTF::Convert(c.markdown), c.rtf) << c.what;
    // Marks are found wherever they are, paired in the order they come.
    EXPECT_EQ(MarkdownToRTF::Convert("**a** and _b_ and **c**"), "{{\\b a} and {\\i b} and {\\b c}\\par}");
}

// One paragraph of a rendered document: its text, its left indent in twips and its bold and italic runs.
struct Paragraph {
    QString text;
    int indent;
    QStringList bold;
    QStringList italic;
};

std::vector<Paragraph> Paragraphs(const QTextDocument& document) {
    std::vector<Paragraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // At 96 pixels to the inch a pixel is 15 twips, so a margin of 20 reads as 300. The cast
        // comes first and drops any fraction of a pixel.
        Paragraph paragraph{block.text(), static_cast<int>(block.blockFormat().leftMargin()) * 15, {}, {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().fontWeight() == QFont::Bold) paragraph.bold << fragment.text();
            if (fragment.charFormat().fontItalic()) paragraph.italic << fragment.text();
        }
        paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

TEST(RtfRendererTest, TheConvertedTextShowsWithItsBoldItalicAndIndents) {
    QTextDocument document;
    RtfRenderer::Render(MarkdownToRTF::Convert("Rule\r\n  **(a)** at base\r\n    _see 5.1_\r\n      deeper"),
                        &document);
    const auto paragraphs = Paragraphs(document);
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[0].text, "Rule");
    EXPECT_EQ(paragraphs[0].indent, 0);
    EXPECT_EQ(paragraphs[1].text, "(a) at base");
    EXPECT_EQ(paragraphs[1].indent, 300);
    EXPECT_EQ(paragraphs[1].bold, QStringList{"(a)"});
    EXPECT_TRUE(paragraphs[1].italic.isEmpty());
    EXPECT_EQ(paragraphs[2].text, "see 5.1");
    EXPECT_EQ(paragraphs[2].indent, 600);
    EXPECT_EQ(paragraphs[2].italic, QStringList{"see 5.1"});
    EXPECT_EQ(paragraphs[3].text, "  deeper");
    EXPECT_EQ(paragraphs[3].indent, 600);
}

TEST(RtfRendererTest, EmptyParagraphsStayAndControlsItDoesNotKnowAreSkipped) {
    QTextDocument document;
    // The space after a control word ends it and is not text. Of the two spaces after \fs20 the
    // second is therefore kept, which gives "two three". The second \par closes an empty
    // paragraph, and the last one adds no fourth.
    RtfRenderer::Render("{one\\par\\par two\\fs20  \\b0 three\\par}", &document);
    const auto paragraphs = Paragraphs(document);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[1].text, "");
    EXPECT_EQ(paragraphs[2].text, "two three");
    // Unbalanced closing braces and a dangling backslash do no harm.
    RtfRenderer::Render("}}{\\b x}}\\", &document);
    // Rendering again into the same document replaces what the first call put there.
    EXPECT_EQ(document.toPlainText(), "x");
}

// A text of the library holds a base's name as typed; the name is made literal where the text is shown.
TEST(RtfRendererTest, ANameInALibraryTextShowsAsTypedBesideTheMarksOfTheText) {
    const QString name = "Alice_Springs *Base* {1}\\b";
    const QString text = "Rule\r\n  **(a)** in " + name + " _note_ and " + name;
    QTextDocument document;
    // Only the name is escaped, as escaping the whole text would make its own marks literal too.
    // Left as typed, the underscore in the first name would pair with the one that opens _note_.
    // The replacement works on a copy because text is const.
    RtfRenderer::Render(MarkdownToRTF::Convert(QString(text).replace(name, MarkdownToRTF::EscapeText(name))),
                        &document);
    const auto paragraphs = Paragraphs(document);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1].text, "(a) in " + name + " note and " + name);
    EXPECT_EQ(paragraphs[1].bold, QStringList{"(a)"});
    EXPECT_EQ(paragraphs[1].italic, QStringList{"note"});
}

TEST(RtfRendererTest, EscapedUserTextShowsAsTyped) {
    const QString typed = "C:\\Crew {new} **not bold** _not italic_\r\n  second line";
    QTextDocument document;
    RtfRenderer::Render(MarkdownToRTF::Convert("Base: " + MarkdownToRTF::EscapeText(typed)), &document);
    const auto paragraphs = Paragraphs(document);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].text, "Base: C:\\Crew {new} **not bold** _not italic_");
    EXPECT_TRUE(paragraphs[0].bold.isEmpty());
    EXPECT_TRUE(paragraphs[0].italic.isEmpty());
    // Line breaks the user typed stay line breaks.
    EXPECT_EQ(paragraphs[1].indent, 300);
}

}  // namespace
