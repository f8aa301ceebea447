/*
 * Turns a rich-text string into blocks and formatted text of a QTextDocument in one pass from left
 * to right. Render sorts the characters and hands each backslash to ReadControl, which reports to
 * the same Builder. The Builder holds the current formatting and gathers text in a run, so the
 * order it keeps is: write the run first, then change the formatting. Finish has to come last, or
 * the text gathered since the last change is lost.
 */
#include "kyt/toolkit/RtfRenderer.h"

#include <QStack>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "kyt/toolkit/Twips.h"

namespace kyt::RtfRenderer {
namespace {

struct CharacterState {
    bool bold = false;
    bool italic = false;
};

// Builds the document as the text is read: characters gather into a run that is written out whenever the
// formatting or the paragraph changes.
class Builder {
public:
    explicit Builder(QTextDocument* document) : m_cursor(document) {}

    void Text(QChar c) {
        if (m_pendingParagraph) {
            Flush();
            m_cursor.insertBlock();
            m_pendingParagraph = false;
        }
        m_run += c;
    }

    // Only notes the break: its block is made by the next character or the next break, so
    // "a\par\par b" gives "a", an empty paragraph and "b".
    void Paragraph() {
        Flush();
        // A paragraph break that nothing follows makes no empty paragraph at the end.
        if (m_pendingParagraph) m_cursor.insertBlock();
        // insertBlock copies the format of the block before it, so the indent is set anew even for
        // an empty paragraph.
        ApplyIndent();
        m_pendingParagraph = true;
    }

    void OpenGroup() {
        Flush();
        m_stack.push(m_state);
    }

    void CloseGroup() {
        Flush();
        // A closing brace without an opening one leaves the formatting as it is.
        if (!m_stack.isEmpty()) m_state = m_stack.pop();
    }

    void ControlWord(const QString& word, bool hasParameter, int parameter) {
        if (word == u"par") {
            Paragraph();
            return;
        }
        // The run so far belongs to the old formatting and must be written before the state
        // changes.
        Flush();
        const bool on = !hasParameter || parameter != 0;
        if (word == u"b") m_state.bold = on;
        if (word == u"i") m_state.italic = on;
        if (word == u"li") m_indent = hasParameter ? parameter : 0;
        if (word == u"pard") m_indent = 0;
        if (word == u"tab") Text(u'\t');
        // A line separator breaks the line inside the same block, so no new paragraph begins.
        if (word == u"line") Text(QChar(QChar::LineSeparator));
    }

    void Finish() {
        Flush();
        // While a break is pending the cursor still stands in the finished paragraph: in "\li720
        // a\par\pard" the new indent of 0 would otherwise overwrite that paragraph's 48 pixels.
        if (!m_pendingParagraph) ApplyIndent();
    }

private:
    void Flush() {
        if (m_run.isEmpty()) return;
        ApplyIndent();
        QTextCharFormat format;
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        m_cursor.insertText(m_run, format);
        m_run.clear();
    }

    void ApplyIndent() {
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setLeftMargin(Twips::ToPixels(m_indent));
        m_cursor.setBlockFormat(block);
    }

    QTextCursor m_cursor;
    CharacterState m_state;
    QStack<CharacterState> m_stack;
    int m_indent = 0;
    QString m_run;
    // A break was read whose block does not exist yet; the run is empty as long as this holds.
    bool m_pendingParagraph = false;
};

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads the control word or symbol after the backslash at i; returns the position after it.
qsizetype ReadControl(const QString& rtf, qsizetype i, Builder& builder) {
    const qsizetype n = rtf.size();
    qsizetype j = i + 1;
    if (j >= n) return j;
    const QChar c = rtf[j];
    if (c == u'\\' || c == u'{' || c == u'}') {
        builder.Text(c);
        return j + 1;
    }
    if (c == u'\'') {
        bool ok = false;
        const int code = rtf.mid(j + 1, 2).toInt(&ok, 16);
        // Both digits must be there; "\'e9" gives 233, the character U+00E9.
        if (ok && j + 2 < n) builder.Text(QChar(code));
        return std::min(j + 3, n);
    }
    if (!IsAsciiLetter(c)) return j + 1;  // another control symbol: skipped
    const qsizetype wordStart = j;
    while (j < n && IsAsciiLetter(rtf[j])) ++j;
    const QString word = rtf.mid(wordStart, j - wordStart);
    const qsizetype numberStart = j;
    if (j < n && rtf[j] == u'-') ++j;
    while (j < n && IsAsciiDigit(rtf[j])) ++j;
    const bool hasParameter = j > numberStart && IsAsciiDigit(rtf[j - 1]);
    // A minus without digits is no parameter: it is given back and read as text.
    if (!hasParameter) j = numberStart;
    const int parameter = hasParameter ? rtf.mid(numberStart, j - numberStart).toInt() : 0;
    if (j < n && rtf[j] == u' ') ++j;  // the blank that ends a control word belongs to it
    builder.ControlWord(word, hasParameter, parameter);
    return j;
}

}  // namespace

void Render(const QString& rtf, QTextDocument* document) {
    document->clear();
    Builder builder(document);
    qsizetype i = 0;
    while (i < rtf.size()) {
        const QChar c = rtf[i];
        if (c == u'\\') {
            i = ReadControl(rtf, i, builder);
            continue;
        }
        if (c == u'{') {
            builder.OpenGroup();
        } else if (c == u'}') {
            builder.CloseGroup();
        } else if (c != u'\r' && c != u'\n') {
            builder.Text(c);
        }
        ++i;
    }
    builder.Finish();
}

}  // namespace kyt::RtfRenderer
